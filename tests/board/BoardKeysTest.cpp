// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <vector>

#include "BoardKeys.h"

namespace {

// One key press: the key, its modifiers and the text it types.
struct TPress {
    // A Qt::Key value. Presses built by Typed carry Key_unknown, so the reader has nothing but
    // Text to know them by.
    int Key;
    // Shift and the keypad flag change no result in the cases, while Ctrl, Alt or Meta leave a key
    // to the window. Ctrl with Home or End is the exception: it goes to a corner, A8 or H1.
    Qt::KeyboardModifiers Modifiers;
    // Empty for presses built by Key.
    QString Text;
};

// The UTF-16 literal carries Cyrillic letters and the en dash unchanged, and must end in a zero,
// since no length is passed.
TPress Typed(const char16_t* Text) {
    return {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(Text)};
}

// For keys known by their code alone, such as arrows, Return or Backspace: the text stays null, so
// nothing can be added to the typed move by it.
TPress Key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    return {Key, Modifiers, QString()};
}

// X is the file and Y the rank, both counted from 0: A1 is (0, 0), E4 is (4, 3) and H8 is (7, 7).
TBoardKeyAction FocusOn(int X, int Y) {
    return {TBoardCommand::Focus, {X, Y}, {}};
}

// For commands that name no square: (-1, -1) lies off the board, so it can't be mistaken for A1,
// which is (0, 0).
TBoardKeyAction Only(TBoardCommand Command) {
    return {Command, {-1, -1}, {}};
}

// Text is the move exactly as it was typed, with Cyrillic letters and long dashes kept: the reader
// does not turn them into Latin here.
TBoardKeyAction Play(const char16_t* Text) {
    return {TBoardCommand::Play, {-1, -1}, QString::fromUtf16(Text)};
}

// Nothing is the default action, which the cases expect whenever a key is left to the window. It
// is declared first, and the others are whole actions too, so a case compares the square and text
// along with the command.
const TBoardKeyAction Nothing{},
    Typing = Only(TBoardCommand::Typing), Click = Only(TBoardCommand::Click),
    PutBack = Only(TBoardCommand::PutBack), Erase = Only(TBoardCommand::Erase),
    Clear = Only(TBoardCommand::Clear);

} // namespace

// One slot walks a table of key sequences, then checks Reset on a reader of its own. Rows are
// independent of each other, so a new key rule needs just a new row.
class BoardKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void ReadsEachPress();
};

// Each case presses its keys in turn on one reader, the focus square staying where the case
// puts it, and checks what the last press asks for.
void BoardKeysTest::ReadsEachPress() {
    const struct {
        // Shown when the row fails. All rows run inside one test function, so this is what tells
        // them apart.
        const char* Name;
        // Handed to each press of the row unchanged, even after a press that asked to move the
        // focus. Arrows stop at the edge and don't wrap: Left from (4, 1) gives (3, 1), but from
        // (0, 4) it gives (0, 4) again.
        TPoint Focus;
        // Order matters, because the reader gathers text between presses. With e, 5, Backspace, 4
        // the text goes "e", "e5", "e", "e4", and the last press asks for (4, 3). With e, Left, 4
        // the arrow drops the "e", so the 4 stands alone and the answer is Typing.
        std::vector<TPress> Presses;
        // The answer to the last press. The focus moves when the whole typed text is one square:
        // "e4" gives Focus, while "e2e4" and "ef2" give Typing. A p speaks the pieces and leaves
        // "e2e" as it was, but after "exd6e." it belongs to the text.
        TBoardKeyAction Wanted;
    } cases[] = {
        {"left", {4, 1}, {Key(Qt::Key_Left)}, FocusOn(3, 1)},
        {"right", {4, 1}, {Key(Qt::Key_Right)}, FocusOn(5, 1)},
        {"up goes toward rank 8", {4, 1}, {Key(Qt::Key_Up)}, FocusOn(4, 2)},
        {"down", {4, 1}, {Key(Qt::Key_Down)}, FocusOn(4, 0)},
        {"left stops at file A", {0, 4}, {Key(Qt::Key_Left)}, FocusOn(0, 4)},
        {"right stops at file H", {7, 4}, {Key(Qt::Key_Right)}, FocusOn(7, 4)},
        {"up stops at rank 8", {2, 7}, {Key(Qt::Key_Up)}, FocusOn(2, 7)},
        {"down stops at rank 1", {2, 0}, {Key(Qt::Key_Down)}, FocusOn(2, 0)},
        {"keypad arrow", {4, 1}, {Key(Qt::Key_Left, Qt::KeypadModifier)}, FocusOn(3, 1)},
        {"shift arrow", {4, 1}, {Key(Qt::Key_Up, Qt::ShiftModifier)}, FocusOn(4, 2)},
        {"space", {4, 1}, {Key(Qt::Key_Space)}, Click},
        {"return", {4, 1}, {Key(Qt::Key_Return)}, Click},
        {"keypad enter", {4, 1}, {Key(Qt::Key_Enter, Qt::KeypadModifier)}, Click},
        {"escape", {4, 1}, {Key(Qt::Key_Escape)}, PutBack},
        {"ctrl arrow is the window's", {4, 1}, {Key(Qt::Key_Left, Qt::ControlModifier)}, Nothing},
        {"alt letter is the window's", {4, 1}, {{Qt::Key_E, Qt::AltModifier, "e"}}, Nothing},
        {"meta space is the window's", {4, 1}, {Key(Qt::Key_Space, Qt::MetaModifier)}, Nothing},
        {"tab is the window's", {4, 1}, {Key(Qt::Key_Tab)}, Nothing},
        {"file letter waits", {4, 1}, {Typed(u"e")}, Typing},
        {"two letters are no square", {4, 1}, {Typed(u"e"), Typed(u"f"), Typed(u"2")}, Typing},
        {"e4", {0, 0}, {Typed(u"e"), Typed(u"4")}, FocusOn(4, 3)},
        {"E4", {0, 0}, {{Qt::Key_E, Qt::ShiftModifier, "E"}, Typed(u"4")}, FocusOn(4, 3)},
        {"a1", {4, 1}, {Typed(u"a"), Typed(u"1")}, FocusOn(0, 0)},
        {"h8", {4, 1}, {Typed(u"h"), Typed(u"8")}, FocusOn(7, 7)},
        {"keypad digit",
         {4, 1},
         {Typed(u"c"), {Qt::Key_5, Qt::KeypadModifier, "5"}},
         FocusOn(2, 4)},
        {"russian layout у4", {0, 0}, {Typed(u"у"), Typed(u"4")}, FocusOn(4, 3)},
        {"russian layout Ф1", {4, 1}, {Typed(u"Ф"), Typed(u"1")}, FocusOn(0, 0)},
        {"russian layout р8", {4, 1}, {Typed(u"р"), Typed(u"8")}, FocusOn(7, 7)},
        {"russian layout и2", {4, 1}, {Typed(u"и"), Typed(u"2")}, FocusOn(1, 1)},
        {"shift before the digit",
         {0, 0},
         {Typed(u"e"), Key(Qt::Key_Shift, Qt::ShiftModifier), {Qt::Key_4, Qt::ShiftModifier, "4"}},
         FocusOn(4, 3)},
        {"shift alone is the window's", {4, 1}, {Key(Qt::Key_Shift, Qt::ShiftModifier)}, Nothing},
        {"home", {4, 1}, {Key(Qt::Key_Home)}, FocusOn(0, 1)},
        {"end", {4, 1}, {Key(Qt::Key_End)}, FocusOn(7, 1)},
        {"page up", {4, 1}, {Key(Qt::Key_PageUp)}, FocusOn(4, 7)},
        {"page down", {4, 5}, {Key(Qt::Key_PageDown)}, FocusOn(4, 0)},
        {"ctrl home is A8", {4, 1}, {Key(Qt::Key_Home, Qt::ControlModifier)}, FocusOn(0, 7)},
        {"ctrl end is H1", {4, 1}, {Key(Qt::Key_End, Qt::ControlModifier)}, FocusOn(7, 0)},
        {"alt home is the window's", {4, 1}, {Key(Qt::Key_Home, Qt::AltModifier)}, Nothing},
        {"a move typed, then enter",
         {4, 1},
         {Typed(u"e"), Typed(u"2"), Typed(u"e"), Typed(u"4"), Key(Qt::Key_Return)},
         Play(u"e2e4")},
        {"algebraic with shift",
         {4, 1},
         {{Qt::Key_N, Qt::ShiftModifier, "N"}, Typed(u"f"), Typed(u"3"), Key(Qt::Key_Enter)},
         Play(u"Nf3")},
        {"castling",
         {4, 1},
         {Typed(u"O"), Typed(u"-"), Typed(u"O"), Key(Qt::Key_Return)},
         Play(u"O-O")},
        {"russian layout move kept as typed",
         {4, 1},
         {Typed(u"Т"), Typed(u"а"), Typed(u"3"), Key(Qt::Key_Return)},
         Play(u"Та3")},
        {"a square typed, then enter",
         {4, 1},
         {Typed(u"e"), Typed(u"4"), Key(Qt::Key_Return)},
         Play(u"e4")},
        {"the second square of a move",
         {4, 1},
         {Typed(u"e"), Typed(u"2"), Typed(u"e"), Typed(u"4")},
         Typing},
        {"digit alone", {4, 1}, {Typed(u"4")}, Typing},
        {"rank 9 is no move character", {4, 1}, {Typed(u"e"), Typed(u"9")}, Nothing},
        {"letter i is no move character", {4, 1}, {Typed(u"i")}, Nothing},
        {"backspace takes one back",
         {4, 1},
         {Typed(u"e"), Typed(u"5"), Key(Qt::Key_Backspace)},
         Erase},
        {"backspace then the right rank",
         {4, 1},
         {Typed(u"e"), Typed(u"5"), Key(Qt::Key_Backspace), Typed(u"4")},
         FocusOn(4, 3)},
        {"backspace with nothing typed is the window's", {4, 1}, {Key(Qt::Key_Backspace)}, Nothing},
        {"escape clears the typed text", {4, 1}, {Typed(u"N"), Key(Qt::Key_Escape)}, Clear},
        {"escape after clearing puts back",
         {4, 1},
         {Typed(u"N"), Key(Qt::Key_Escape), Key(Qt::Key_Escape)},
         PutBack},
        {"enter after clearing clicks",
         {4, 1},
         {Typed(u"N"), Key(Qt::Key_Escape), Key(Qt::Key_Return)},
         Click},
        {"space drops the typed text",
         {4, 1},
         {Typed(u"e"), Key(Qt::Key_Space), Key(Qt::Key_Return)},
         Click},
        {"an arrow drops the typed text",
         {4, 1},
         {Typed(u"e"), Key(Qt::Key_Left), Typed(u"4")},
         Typing},
        {"enter plays only once",
         {4, 1},
         {Typed(u"e"), Typed(u"4"), Key(Qt::Key_Return), Key(Qt::Key_Return)},
         Click},
        {"p", {4, 1}, {Typed(u"p")}, Only(TBoardCommand::SpeakPieces)},
        {"l", {4, 1}, {Typed(u"l")}, Only(TBoardCommand::SpeakLastMoves)},
        {"s", {4, 1}, {Typed(u"s")}, Only(TBoardCommand::SpeakState)},
        {"m", {4, 1}, {Typed(u"m")}, Only(TBoardCommand::SpeakMoves)},
        {"P with shift",
         {4, 1},
         {{Qt::Key_P, Qt::ShiftModifier, "P"}},
         Only(TBoardCommand::SpeakPieces)},
        {"russian з", {4, 1}, {Typed(u"з")}, Only(TBoardCommand::SpeakPieces)},
        {"russian д", {4, 1}, {Typed(u"д")}, Only(TBoardCommand::SpeakLastMoves)},
        {"russian ы", {4, 1}, {Typed(u"ы")}, Only(TBoardCommand::SpeakState)},
        {"russian ь", {4, 1}, {Typed(u"ь")}, Only(TBoardCommand::SpeakMoves)},
        {"a speaking key keeps the typed text",
         {4, 1},
         {Typed(u"e"), Typed(u"2"), Typed(u"e"), Typed(u"p"), Typed(u"4"), Key(Qt::Key_Return)},
         Play(u"e2e4")},
        {"en-passant mark",
         {4, 1},
         {Typed(u"e"), Typed(u"x"), Typed(u"d"), Typed(u"6"), Typed(u"e"), Typed(u"."), Typed(u"p"),
          Typed(u"."), Key(Qt::Key_Return)},
         Play(u"exd6e.p.")},
        {"p after a square's e is the speaking key",
         {4, 1},
         {Typed(u"e"), Typed(u"2"), Typed(u"e"), Typed(u"p")},
         Only(TBoardCommand::SpeakPieces)},
        {"dashes of every length",
         {4, 1},
         {Typed(u"e"), Typed(u"2"), Typed(u"–"), Typed(u"e"), Typed(u"4"), Key(Qt::Key_Return)},
         Play(u"e2–e4")},
        {"ctrl p is the window's", {4, 1}, {{Qt::Key_P, Qt::ControlModifier, "p"}}, Nothing},
    };
    for (const auto& c : cases) {
        // A new reader for each row, since typed text outlives a press. Shared, the "ef2" left by
        // one row would turn the next row's "e4" into "ef2e4", and Typing would come back in place
        // of Focus.
        TBoardKeys keys;
        // Starts equal to Nothing, so a row needs at least one press to prove anything.
        TBoardKeyAction got;
        // Each answer overwrites the one before, so the earlier presses serve to build up the
        // reader's state.
        for (const TPress& press : c.Presses)
            got = keys.Read(press.Key, press.Modifiers, press.Text, c.Focus);
        // A failure leaves the function at once: the rows after it and the Reset check below don't
        // run.
        QVERIFY2(got == c.Wanted, c.Name);
    }
    // Reset forgets the typed text, which Typed shows until then.
    TBoardKeys keys;
    // The answer is dropped here; the press is made to put "e" into the reader.
    keys.Read(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("e"), {0, 0});
    QCOMPARE(keys.Typed(), QStringLiteral("e"));
    keys.Reset();
    QVERIFY(keys.Typed().isEmpty());
    // The 4 must count as a lone digit. Had the "e" survived Reset, the text would be "e4" and the
    // answer Focus on (4, 3).
    QVERIFY(keys.Read(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("4"), {0, 0}) == Typing);
}

// No GUI application is needed, as keys reach the reader as plain values and not as window events.
QTEST_GUILESS_MAIN(BoardKeysTest)
#include "BoardKeysTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <vector>

#include "BoardKeys.h"

namespace {

// One key press: the key, its modifiers and the text it types.
struct TPress {
    int Key;
    // The cases expect Shift and the keypad flag to leave a press usable, while Ctrl, Alt or Meta
    // gives Nothing even when the text is a file letter, as with Alt and "e".
    Qt::KeyboardModifiers Modifiers;
    QString Text;
};

// The key code is left unknown, so the reader can find the letter or digit only in the text. That
// is how a Cyrillic "у" followed by "4" can be expected to reach e4.
TPress Typed(const char16_t* Text) {
    return {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(Text)};
}

// The text stays empty, so arrows, Space, Enter and Escape must be told by their key code alone.
TPress Key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    return {Key, Modifiers, QString()};
}

// Both coordinates count from 0, file first: e4 is {4, 3} and h8 is {7, 7}.
TBoardKeyAction FocusOn(int x, int y) {
    return {TBoardCommand::Focus, {x, y}};
}

// Nothing is the default-made action, which the cases expect for a press the board leaves to the
// window and for a digit with no letter waiting.
const TBoardKeyAction Nothing{}, Typing{TBoardCommand::Typing}, Click{TBoardCommand::Click},
    PutBack{TBoardCommand::PutBack};

} // namespace

class BoardKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void readsEachPress();
};

// Each case presses its keys in turn on one reader, the focus square staying where the case
// puts it, and checks what the last press asks for.
void BoardKeysTest::readsEachPress() {
    const struct {
        const char* name;
        TPoint focus;
        // Keep at least one press in each case: with none, the result stays default-made and would
        // match Nothing without the reader being asked.
        std::vector<TPress> presses;
        TBoardKeyAction wanted;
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
        {"a later letter wins", {4, 1}, {Typed(u"e"), Typed(u"f"), Typed(u"2")}, FocusOn(5, 1)},
        {"digit alone", {4, 1}, {Typed(u"4")}, Nothing},
        {"rank 9", {4, 1}, {Typed(u"e"), Typed(u"9")}, Nothing},
        {"rank 0", {4, 1}, {Typed(u"e"), Typed(u"0")}, Nothing},
        {"letter i", {4, 1}, {Typed(u"i")}, Nothing},
        {"second digit", {4, 1}, {Typed(u"e"), Typed(u"4"), Typed(u"5")}, Nothing},
        {"arrow between", {4, 1}, {Typed(u"e"), Key(Qt::Key_Left), Typed(u"4")}, Nothing},
        {"other key between", {4, 1}, {Typed(u"e"), Typed(u"x"), Typed(u"4")}, Nothing},
    };
    for (const auto& c : cases) {
        // A new reader for each case keeps a letter left waiting, as by "file letter waits", from
        // joining the next case's digit.
        TBoardKeys keys;
        TBoardKeyAction got;
        // Earlier results are overwritten. In "arrow between" the Left would give {3, 1}, but only
        // the Nothing after "4" is compared, which shows that the arrow dropped the "e".
        for (const TPress& press : c.presses)
            got = keys.Read(press.Key, press.Modifiers, press.Text, c.focus);
        // A failed check returns from the whole function, so later cases and the Reset check don't
        // run; the name tells which case stopped it.
        QVERIFY2(got == c.wanted, c.name);
    }
    // Reset forgets a waiting letter.
    TBoardKeys keys;
    keys.Read(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("e"), {0, 0});
    keys.Reset();
    // Without the Reset this "4" would complete e4 and ask for {4, 3}, as the "e4" case does from
    // the same focus square.
    QVERIFY(keys.Read(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("4"), {0, 0}) == Nothing);
}

// No GUI application is needed, since the reader is handed plain values and no widget or window is
// made.
QTEST_GUILESS_MAIN(BoardKeysTest)
#include "BoardKeysTest.moc"

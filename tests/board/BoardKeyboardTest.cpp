// SPDX-License-Identifier: GPL-3.0-or-later
// Playing on the board with the keyboard: focus square, typed square names, the focus frame.
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "BoardControl.h"
#include "FenReader.h"
#include "FocusedBoard.h"
#include "SkinFixture.h"

Q_DECLARE_METATYPE(TLastMove)

namespace {

using TKeyboardFixture = TFocusedBoard;

void SetBoard(TBoardControl& Board, const char* Fen) {
    TFenPosition position;
    std::string error;
    QVERIFY2(ParseFen(Fen, position, error), error.c_str());
    Board.SetPosition(position.Board);
}

// Types C as a key of the layout that has it: QTest types Latin-1 only.
void TypeCharacter(TBoardControl& Board, QChar C) {
    if (C.unicode() < 0x80) {
        QTest::keyClick(&Board, C.toLatin1());
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
    QApplication::sendEvent(&Board, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
    QApplication::sendEvent(&Board, &release);
}

// Presses the keys of Script, separated by blanks: a word ("e4", "Nf3") is typed, and
// Space, Enter, Esc, Bksp, Up, Down, Left and Right press those keys.
void Keys(TBoardControl& Board, const QString& Script) {
    static const QHash<QString, Qt::Key> named{
        {"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return},  {"Esc", Qt::Key_Escape},
        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},     {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right}, {"Bksp", Qt::Key_Backspace}};
    for (const QString& word : Script.split(u' ', Qt::SkipEmptyParts)) {
        if (named.contains(word))
            QTest::keyClick(&Board, named[word]);
        else
            for (const QChar c : word) TypeCharacter(Board, c);
    }
}

std::uint16_t At(const TBoardControl& Board, int X, int Y) {
    return Board.Position().GetSquare({X, Y}).Value();
}

bool SameLastMove(const TLastMove& M, int FromX, int FromY, int ToX, int ToY) {
    return M.FromX == FromX && M.FromY == FromY && M.ToX == ToX && M.ToY == ToY;
}

QRgb Rgb(QRgb Pixel) {
    return Pixel & 0xFFFFFF;
}

QImage Painted(TBoardControl& Board) {
    return Board.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage OnScreen(QWidget& Window) {
    return Window.screen()
        ->grabWindow(Window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

constexpr std::uint16_t WhitePawn = 0x101, WhiteKnight = 0x103, WhiteRook = 0x102;
const QRgb Black = qRgb(0, 0, 0), Yellow = qRgb(255, 255, 0);

} // namespace

class BoardKeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void KeysMakeMoves_data();
    void KeysMakeMoves();
    void EscapeAndSpaceAgainPutThePieceBack();
    void IllegalTargetIsRefused();
    void AnotherWhitePieceIsPickedInstead();
    void WhileTheComputerIsToMoveKeysReadButPlayNothing();
    void KeysSayWhatTheyDidOrWhyNot();
    void SpeakingKeys();
    void KeysDoNothingWhileTheMouseDrags();
    void HeldSpaceDoesNotRepeat();
    void OtherKeysAreLeftToTheWindow();
    void FocusSquareStartsOnE2AndStays();
    void MousePressMovesTheFocusSquare();
    void KeyboardDropShowsTheWholeMoveAtOnce();
    void FocusFrameOnBothSkins();
    void FocusFrameShowsOnlyForTheKeyboard();
};

// The moves the keys make: picked and dropped by arrows, square names, Space and Enter, or
// typed and Enter (an earlier pick gives way to a typed move, and a square alone with a
// piece picked drops it there).
void BoardKeyboardTest::KeysMakeMoves_data() {
    QTest::addColumn<QString>("fen"); // empty: the initial position
    QTest::addColumn<QString>("keys");
    QTest::addColumn<TLastMove>("move");
    QTest::addColumn<std::uint16_t>("piece"); // on the target afterwards
    const struct {
        const char* Name;
        const char* Fen; // null: the initial position
        const char* Keys;
        TLastMove Move;
        std::uint16_t Piece;
    } rows[] = {
        {"E2-E4 by arrows", nullptr, "Space Up Up Space", {4, 1, 4, 3}, WhitePawn},
        {"E2-E4 by names and Enter", nullptr, "e2 Enter e4 Enter", {4, 1, 4, 3}, WhitePawn},
        {"G1-F3", nullptr, "g1 Space f3 Space", {6, 0, 5, 2}, WhiteKnight},
        {"a capture",
         "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1",
         "e4 Space Up Left Space",
         {4, 3, 3, 4},
         WhitePawn},
        {"a rook along its file",
         "4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
         "a1 Space a7 Space",
         {0, 0, 0, 6},
         WhiteRook},
        {"typed coordinates", nullptr, "e2e4 Enter", {4, 1, 4, 3}, WhitePawn},
        {"typed with a dash", nullptr, "e2-e4 Enter", {4, 1, 4, 3}, WhitePawn},
        {"typed algebraic pawn", nullptr, "e4 Enter", {4, 1, 4, 3}, WhitePawn},
        {"typed algebraic knight", nullptr, "Nf3 Enter", {6, 0, 5, 2}, WhiteKnight},
        {"typed on the russian layout", nullptr, "Та3 Enter", {6, 0, 5, 2}, WhiteKnight},
        {"typo mended", nullptr, "Nf4 Bksp 3 Enter", {6, 0, 5, 2}, WhiteKnight},
        {"a pick gives way", nullptr, "b1 Space Nf3 Enter", {6, 0, 5, 2}, WhiteKnight},
        {"a square alone drops the pick", nullptr, "g1 Space h3 Enter", {6, 0, 7, 2}, WhiteKnight},
        {"typed castling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O Enter", {4, 0, 6, 0}, 0x106},
        {"typed promotion", "8/4P2k/8/8/8/8/8/4K3 w - - 0 1", "e8=Q Enter", {4, 6, 4, 7}, 0x105},
        {"typed en passant with its mark",
         "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         "exd6e.p. Enter",
         {4, 4, 3, 5},
         WhitePawn},
    };
    for (const auto& r : rows)
        QTest::newRow(r.Name) << QString::fromLatin1(r.Fen) << QString::fromUtf8(r.Keys) << r.Move
                              << r.Piece;
}

// Each move goes the way of two clicks: the move is made from the position before it, the
// piece leaves its square for the target, the hand-off is raised and UserMoved signalled
// once, and nothing is left picked or typed.
void BoardKeyboardTest::KeysMakeMoves() {
    QFETCH(QString, fen);
    QFETCH(QString, keys);
    QFETCH(TLastMove, move);
    QFETCH(std::uint16_t, piece);
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    if (!fen.isEmpty()) SetBoard(b, qPrintable(fen));
    const TChessPosition before = b.Position();
    QSignalSpy moved(&b, &TBoardControl::UserMoved);
    Keys(b, keys);
    QVERIFY(b.ComputerToMove());
    QVERIFY(SameLastMove(b.LastMove(), move.FromX, move.FromY, move.ToX, move.ToY));
    QCOMPARE(At(b, move.ToX, move.ToY), piece);
    QCOMPARE(At(b, move.FromX, move.FromY) & 0xFF, 0);
    QCOMPARE(moved.count(), 1);
    QVERIFY(b.PositionBeforeMove() == before);
    QVERIFY(b.TypedText().isEmpty());
    QCOMPARE(b.PickedSquare(), (TPoint{-1, -1}));
}

void BoardKeyboardTest::EscapeAndSpaceAgainPutThePieceBack() {
    for (const char* putBack : {"Esc", "Space"}) {
        TKeyboardFixture f;
        TBoardControl& b = *f.Board;
        Keys(b, "g1 Space");
        QCOMPARE(b.PickedSquare(), (TPoint{6, 0}));
        Keys(b, QString::fromLatin1(putBack));
        QCOMPARE(b.PickedSquare(), (TPoint{-1, -1}));
        QVERIFY(SameLastMove(b.LastMove(), -1, -1, -1, -1));
        // Nothing is left picked: a Space on a target now picks nothing and moves nothing.
        Keys(b, "f3 Space");
        QVERIFY(!b.ComputerToMove());
        QVERIFY(b.Position() == TChessPosition());
    }
    // Escape with nothing picked changes nothing.
    TKeyboardFixture f;
    Keys(*f.Board, "Esc");
    QVERIFY(SameLastMove(f.Board->LastMove(), -1, -1, -1, -1));
}

void BoardKeyboardTest::IllegalTargetIsRefused() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    QSignalSpy moved(&b, &TBoardControl::UserMoved);
    Keys(b, "e2 Space e5 Space");
    QVERIFY(!b.ComputerToMove());
    QCOMPARE(b.PickedSquare(), (TPoint{4, 1}));
    QVERIFY(b.Position() == TChessPosition());
    QCOMPARE(moved.count(), 0);
    // The pick survives, as after a click on an illegal target.
    Keys(b, "e3 Space");
    QVERIFY(b.ComputerToMove());
    QCOMPARE(At(b, 4, 2), WhitePawn);
}

void BoardKeyboardTest::AnotherWhitePieceIsPickedInstead() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    Keys(b, "e2 Space Left Space");
    QCOMPARE(b.PickedSquare(), (TPoint{3, 1}));
    QVERIFY(!b.ComputerToMove());
    // A White piece that cannot move picks nothing and leaves the pick.
    Keys(b, "a1 Space");
    QCOMPARE(b.PickedSquare(), (TPoint{3, 1}));
}

// The focus moves and the speaking keys answer while the computer is to move; a pick, a put
// back or a typed move changes nothing and is refused aloud.
void BoardKeyboardTest::WhileTheComputerIsToMoveKeysReadButPlayNothing() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    Keys(b, "e2 Space e4 Space");
    QVERIFY(b.ComputerToMove());
    const TChessPosition after = b.Position();
    QSignalSpy said(&b, &TBoardControl::Say);
    const struct {
        const char* Keys;
        TPoint Focus;
        const char16_t* Spoken; // null: nothing
    } cases[] = {
        {"Left", {3, 3}, nullptr},
        {"Up", {3, 4}, nullptr},
        {"d2", {3, 1}, nullptr},
        {"Space", {3, 1}, u"ход компьютера"},
        {"Enter", {3, 1}, u"ход компьютера"},
        {"Esc", {3, 1}, nullptr},
        {"d2d4 Enter", {3, 1}, u"ход компьютера"},
        {"m", {3, 1}, u"ход компьютера"},
    };
    for (const auto& c : cases) {
        said.clear();
        Keys(b, QString::fromLatin1(c.Keys));
        QVERIFY2(b.FocusSquare() == c.Focus, c.Keys);
        QVERIFY2(b.Position() == after, c.Keys);
        QVERIFY2(SameLastMove(b.LastMove(), 4, 1, 4, 3), c.Keys);
        QVERIFY2(b.ComputerToMove(), c.Keys);
        QCOMPARE(said.count(), c.Spoken ? 1 : 0);
        if (c.Spoken) QCOMPARE(said[0][0].toString(), QString::fromUtf16(c.Spoken));
    }
    said.clear();
    Keys(b, "p");
    QCOMPARE(said.count(), 1);
    QVERIFY(said[0][0].toString().contains(QStringLiteral("пешки A2, B2, C2, D2, F2, G2, H2, E4")));
}

// What the keys say, in order: a pick and a put-back by any key, and why a pick, a drop or a
// typed move did nothing; the board stays as it was then.
void BoardKeyboardTest::KeysSayWhatTheyDidOrWhyNot() {
    const char* const afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1";
    const struct {
        const char* Fen; // null: the initial position
        const char* Keys;
        QStringList Spoken;
    } cases[] = {
        {nullptr, "e2 Space", {"взята фигура: E2, белая пешка"}},
        {nullptr,
         "e2 Enter Esc",
         {"взята фигура: E2, белая пешка", "фигура возвращена: E2, белая пешка"}},
        {nullptr,
         "g1 Space Space",
         {"взята фигура: G1, белый конь", "фигура возвращена: G1, белый конь"}},
        {nullptr,
         "g1 Space b1 Space",
         {"взята фигура: G1, белый конь", "взята фигура: B1, белый конь"}},
        {nullptr, "e4 Space", {"пустое поле"}},
        {nullptr, "e7 Enter", {"это фигура чёрных"}},
        {nullptr, "a1 Space", {"у ладьи A1 нет ходов"}},
        {afterE4, "d1 Space d3 Space", {"взята фигура: D1, белый ферзь", "ферзь D1 туда не ходит"}},
        {"4r2k/8/8/8/8/8/R7/4K3 w - - 0 1",
         "a2 Space a5 Space",
         {"взята фигура: A2, белая ладья", "король под шахом"}},
        {nullptr, "e2e5 Enter", {"пешка E2 не ходит на E5"}},
        {nullptr, "Qh5 Enter", {"ферзь D1 не ходит на H5"}},
        {nullptr, "Rh5 Enter", {"ни одна ладья не ходит на H5"}},
        {nullptr, "e7e5 Enter", {"на E7 фигура чёрных"}},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2 Enter", {"туда могут пойти кони B1 и F3"}},
        {nullptr, "Nx-- Enter", {"неверный ход"}},
        {nullptr, "Nf Esc", {"набранный ход стёрт"}},
    };
    for (const auto& c : cases) {
        TKeyboardFixture f;
        TBoardControl& b = *f.Board;
        if (c.Fen) SetBoard(b, c.Fen);
        QSignalSpy said(&b, &TBoardControl::Say);
        Keys(b, QString::fromUtf8(c.Keys));
        QStringList spoken;
        for (const QList<QVariant>& call : said) spoken << call[0].toString();
        QVERIFY2(spoken == c.Spoken, qPrintable(QString::fromUtf8(c.Keys) +
                                                QStringLiteral(" said ") + spoken.join(u'|')));
        QVERIFY2(!b.ComputerToMove(), c.Keys);
        QVERIFY2(b.TypedText().isEmpty(), c.Keys);
    }
}

// p and m are answered by the board; l and s are asked of the game. None of them moves the
// focus or drops what was typed.
void BoardKeyboardTest::SpeakingKeys() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    QSignalSpy said(&b, &TBoardControl::Say);
    QSignalSpy asked(&b, &TBoardControl::Asked);
    Keys(b, "g1 m з");
    QCOMPARE(said.count(), 2);
    QCOMPARE(said[0][0].toString(), QStringLiteral("конь G1: F3, H3"));
    QVERIFY(said[1][0].toString().startsWith(QStringLiteral("Белые: король E1, ферзь D1")));
    Keys(b, "Left ь");
    QCOMPARE(said[2][0].toString(), QStringLiteral("у слона F1 нет ходов"));
    Keys(b, "e2e l s");
    QCOMPARE(asked.count(), 2);
    QCOMPARE(asked[0][0].value<TBoardCommand>(), TBoardCommand::SpeakLastMoves);
    QCOMPARE(asked[1][0].value<TBoardCommand>(), TBoardCommand::SpeakState);
    QCOMPARE(b.TypedText(), QStringLiteral("e2e"));
    QCOMPARE(b.FocusSquare(), (TPoint{4, 1}));
    Keys(b, "4 Enter");
    QVERIFY(b.ComputerToMove());
}

void BoardKeyboardTest::KeysDoNothingWhileTheMouseDrags() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    QTest::mousePress(&b, Qt::LeftButton, {}, b.SquareRect(6, 0).center());
    QVERIFY(b.Dragging());
    Keys(b, "Esc f3 Space");
    QVERIFY(b.Dragging());
    QCOMPARE(b.PickedSquare(), (TPoint{6, 0}));
    QVERIFY(!b.ComputerToMove());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, b.SquareRect(6, 0).center());
}

void BoardKeyboardTest::HeldSpaceDoesNotRepeat() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    QTest::keyPress(&b, Qt::Key_Space);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(&b, &repeat);
    QTest::keyRelease(&b, Qt::Key_Space);
    QCOMPARE(b.PickedSquare(), (TPoint{4, 1}));
}

void BoardKeyboardTest::OtherKeysAreLeftToTheWindow() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Taken;
    } cases[] = {{Qt::Key_Left, Qt::ControlModifier, false},
                 {Qt::Key_N, Qt::ControlModifier, false},
                 {Qt::Key_F1, Qt::NoModifier, false},
                 {Qt::Key_Left, Qt::NoModifier, true},
                 {Qt::Key_Space, Qt::NoModifier, true}};
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.Key, c.Modifiers);
        QApplication::sendEvent(&b, &event);
        QCOMPARE(event.isAccepted(), c.Taken);
    }
}

void BoardKeyboardTest::FocusSquareStartsOnE2AndStays() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    QCOMPARE(b.FocusSquare(), (TPoint{4, 1}));
    Keys(b, "Right Right Up");
    QCOMPARE(b.FocusSquare(), (TPoint{6, 2}));
    b.ClearLastMove();
    b.SetPosition(TChessPosition());
    f.Board->clearFocus();
    b.setFocus(Qt::TabFocusReason);
    QCOMPARE(b.FocusSquare(), (TPoint{6, 2}));
}

void BoardKeyboardTest::MousePressMovesTheFocusSquare() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    QTest::mouseClick(&b, Qt::LeftButton, {}, b.SquareRect(2, 5).center());
    QCOMPARE(b.FocusSquare(), (TPoint{2, 5}));
    // Not while the computer is to move, and not with the right button.
    Keys(b, "e2 Space e4 Space");
    QTest::mouseClick(&b, Qt::LeftButton, {}, b.SquareRect(0, 0).center());
    QTest::mouseClick(&b, Qt::RightButton, {}, b.SquareRect(0, 7).center());
    QCOMPARE(b.FocusSquare(), (TPoint{4, 3}));
}

// The screen shows the whole move as soon as the key is pressed.
void BoardKeyboardTest::KeyboardDropShowsTheWholeMoveAtOnce() {
    const struct {
        const char* Name;
        const char* Fen;
        const char* Keys;
        QPoint Emptied[2];
        QPoint Filled;
        int Mark;
    } cases[] = {
        {"castling",
         "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
         "e1 Space g1 Space",
         {{7, 0}, {4, 0}},
         {5, 0},
         6 + 1},
        {"en passant",
         "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         "e5 Space d6 Space",
         {{3, 4}, {4, 4}},
         {3, 5},
         6 + 0},
    };
    for (const auto& c : cases) {
        TKeyboardFixture f;
        TBoardControl& b = *f.Board;
        QVERIFY(QTest::qWaitForWindowExposed(&f.Panel));
        SetBoard(b, c.Fen);
        Keys(b, QString::fromLatin1(c.Keys));
        QVERIFY2(b.ComputerToMove(), c.Name);
        QCoreApplication::processEvents();
        const QImage screen = OnScreen(f.Panel);
        for (const QPoint square : c.Emptied) {
            const int blue = qBlue(screen.pixel(b.SquareRect(square.x(), square.y()).center()));
            QVERIFY2(blue == 100 || blue == 200, c.Name);
        }
        QCOMPARE(Rgb(screen.pixel(b.SquareRect(c.Filled.x(), c.Filled.y()).center())),
                 Rgb(SkinFixture::Mark(c.Mark)));
    }
}

// Black, yellow, yellow and black rings from two pixels inside the focus square, on the
// marble and the wood skin; the square's outermost pixels, where the red frames go, and its
// middle are left as they were.
void BoardKeyboardTest::FocusFrameOnBothSkins() {
    for (const char* skin : {"Marble", "Wood"}) {
        TKeyboardFixture f;
        TBoardControl& b = *f.Board;
        b.SetSkin(QString::fromLatin1(skin));
        QVERIFY(QTest::qWaitForWindowActive(&f.Panel));
        Keys(b, "Right");
        QVERIFY2(b.FocusFrameShown(), skin);
        const QImage framed = Painted(b);
        b.clearFocus();
        const QImage plain = Painted(b);
        const QRect f2 = b.SquareRect(5, 1);
        const QRgb rings[] = {Rgb(Black), Rgb(Yellow), Rgb(Yellow), Rgb(Black)};
        for (int inset = 2; inset < 6; ++inset)
            for (const QPoint p : {QPoint(f2.center().x(), f2.top() + inset),
                                   QPoint(f2.left() + inset, f2.center().y()),
                                   QPoint(f2.right() - inset, f2.bottom() - inset)})
                QCOMPARE(Rgb(framed.pixel(p)), rings[inset - 2]);
        for (const QPoint p : {f2.topLeft(), f2.bottomRight(), QPoint(f2.left() + 1, f2.top() + 1),
                               f2.center(), QPoint(f2.left() + 6, f2.center().y())})
            QCOMPARE(framed.pixel(p), plain.pixel(p));
        // Only the focus square is framed.
        const QRect e2 = b.SquareRect(4, 1);
        QCOMPARE(framed.pixel(e2.center().x(), e2.top() + 3),
                 plain.pixel(e2.center().x(), e2.top() + 3));
    }
}

// The frame shows once the keyboard is used: focus by Tab or a key pressed; a click on the
// board hides it, and so does the focus going elsewhere, but not the window going inactive.
void BoardKeyboardTest::FocusFrameShowsOnlyForTheKeyboard() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    QVERIFY(QTest::qWaitForWindowActive(&f.Panel));
    QVERIFY(b.FocusFrameShown());
    QTest::mouseClick(&b, Qt::LeftButton, {}, b.SquareRect(4, 4).center());
    QVERIFY(b.hasFocus());
    QVERIFY(!b.FocusFrameShown());
    Keys(b, "Up");
    QVERIFY(b.FocusFrameShown());
    QFocusEvent inactive(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&b, &inactive);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&b, &back);
    QVERIFY(b.FocusFrameShown());
    QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&b, &away);
    QFocusEvent clicked(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&b, &clicked);
    QVERIFY(!b.FocusFrameShown());
    // Without the focus no frame is drawn, whatever the keys did before.
    Keys(b, "Up");
    QVERIFY(b.FocusFrameShown());
    b.clearFocus();
    QVERIFY(!b.FocusFrameShown());
}

QTEST_MAIN(BoardKeyboardTest)
#include "BoardKeyboardTest.moc"

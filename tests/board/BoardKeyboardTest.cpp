// SPDX-License-Identifier: GPL-3.0-or-later
// Playing on the board with the keyboard: focus square, typed square names, the focus frame.
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "BoardControl.h"
#include "FenReader.h"
#include "FocusedBoard.h"
#include "SkinFixture.h"

namespace {

using TKeyboardFixture = TFocusedBoard;

void SetBoard(TBoardControl& Board, const char* Fen) {
    TFenPosition position;
    std::string error;
    QVERIFY2(ParseFen(Fen, position, error), error.c_str());
    Board.SetPosition(position.Board);
}

// Presses the keys of Script, separated by blanks: a square's name ("e4") is typed, and
// Space, Enter, Esc, Up, Down, Left and Right press those keys.
void Keys(TBoardControl& Board, const QString& Script) {
    static const QHash<QString, Qt::Key> named{{"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return},
                                               {"Esc", Qt::Key_Escape},  {"Up", Qt::Key_Up},
                                               {"Down", Qt::Key_Down},   {"Left", Qt::Key_Left},
                                               {"Right", Qt::Key_Right}};
    for (const QString& word : Script.split(u' ', Qt::SkipEmptyParts)) {
        if (named.contains(word))
            QTest::keyClick(&Board, named[word]);
        else
            QTest::keyClicks(&Board, word);
    }
}

std::uint16_t At(const TBoardControl& Board, int x, int y) {
    return Board.Position().GetSquare({x, y}).Value();
}

bool SameLastMove(const TLastMove& m, int FromX, int FromY, int ToX, int ToY) {
    return m.FromX == FromX && m.FromY == FromY && m.ToX == ToX && m.ToY == ToY;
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
    void keysMakeMoves();
    void escapeAndSpaceAgainPutThePieceBack();
    void illegalTargetIsRefused();
    void anotherWhitePieceIsPickedInstead();
    void keysDoNothingWhileTheComputerIsToMove();
    void keysDoNothingWhileTheMouseDrags();
    void heldSpaceDoesNotRepeat();
    void otherKeysAreLeftToTheWindow();
    void focusSquareStartsOnE2AndStays();
    void mousePressMovesTheFocusSquare();
    void keyboardDropShowsTheWholeMoveAtOnce();
    void focusFrameOnBothSkins();
    void focusFrameShowsOnlyForTheKeyboard();
};

// Each move goes through the path of two clicks: the move is made, the hand-off raised and
// UserMoved signalled once.
void BoardKeyboardTest::keysMakeMoves() {
    const struct {
        const char* name;
        const char* fen; // null: the initial position
        const char* keys;
        TLastMove move;
        std::uint16_t piece; // on the target afterwards
    } cases[] = {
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
    };
    for (const auto& c : cases) {
        TKeyboardFixture f;
        TBoardControl& b = *f.Board;
        if (c.fen) SetBoard(b, c.fen);
        QSignalSpy moved(&b, &TBoardControl::UserMoved);
        Keys(b, QString::fromLatin1(c.keys));
        QVERIFY2(b.ComputerToMove(), c.name);
        QVERIFY2(SameLastMove(b.LastMove(), c.move.FromX, c.move.FromY, c.move.ToX, c.move.ToY),
                 c.name);
        QCOMPARE(At(b, c.move.ToX, c.move.ToY), c.piece);
        QCOMPARE(At(b, c.move.FromX, c.move.FromY) & 0xFF, 0);
        QCOMPARE(moved.count(), 1);
    }
}

void BoardKeyboardTest::escapeAndSpaceAgainPutThePieceBack() {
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

void BoardKeyboardTest::illegalTargetIsRefused() {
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

void BoardKeyboardTest::anotherWhitePieceIsPickedInstead() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    Keys(b, "e2 Space Left Space");
    QCOMPARE(b.PickedSquare(), (TPoint{3, 1}));
    QVERIFY(!b.ComputerToMove());
    // A White piece that cannot move picks nothing and leaves the pick.
    Keys(b, "a1 Space");
    QCOMPARE(b.PickedSquare(), (TPoint{3, 1}));
}

void BoardKeyboardTest::keysDoNothingWhileTheComputerIsToMove() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    Keys(b, "e2 Space e4 Space");
    QVERIFY(b.ComputerToMove());
    const TChessPosition after = b.Position();
    const TPoint focus = b.FocusSquare();
    for (const char* keys : {"Left", "Up", "d2", "Space", "Enter", "Esc", "d2 Space d4 Space"}) {
        Keys(b, QString::fromLatin1(keys));
        QVERIFY2(b.FocusSquare() == focus, keys);
        QVERIFY2(b.Position() == after, keys);
        QVERIFY2(SameLastMove(b.LastMove(), 4, 1, 4, 3), keys);
        QVERIFY2(b.ComputerToMove(), keys);
    }
    // A file letter typed meanwhile is forgotten.
    Keys(b, "c");
    b.ClearLastMove();
    Keys(b, "4");
    QCOMPARE(b.FocusSquare(), focus);
}

void BoardKeyboardTest::keysDoNothingWhileTheMouseDrags() {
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

void BoardKeyboardTest::heldSpaceDoesNotRepeat() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    QTest::keyPress(&b, Qt::Key_Space);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(&b, &repeat);
    QTest::keyRelease(&b, Qt::Key_Space);
    QCOMPARE(b.PickedSquare(), (TPoint{4, 1}));
}

void BoardKeyboardTest::otherKeysAreLeftToTheWindow() {
    TKeyboardFixture f;
    TBoardControl& b = *f.Board;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    } cases[] = {{Qt::Key_Left, Qt::ControlModifier, false},
                 {Qt::Key_N, Qt::ControlModifier, false},
                 {Qt::Key_F1, Qt::NoModifier, false},
                 {Qt::Key_Left, Qt::NoModifier, true},
                 {Qt::Key_Space, Qt::NoModifier, true}};
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&b, &event);
        QCOMPARE(event.isAccepted(), c.taken);
    }
}

void BoardKeyboardTest::focusSquareStartsOnE2AndStays() {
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

void BoardKeyboardTest::mousePressMovesTheFocusSquare() {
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
void BoardKeyboardTest::keyboardDropShowsTheWholeMoveAtOnce() {
    const struct {
        const char* name;
        const char* fen;
        const char* keys;
        QPoint emptied[2];
        QPoint filled;
        int mark;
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
        SetBoard(b, c.fen);
        Keys(b, QString::fromLatin1(c.keys));
        QVERIFY2(b.ComputerToMove(), c.name);
        QCoreApplication::processEvents();
        const QImage screen = OnScreen(f.Panel);
        for (const QPoint square : c.emptied) {
            const int blue = qBlue(screen.pixel(b.SquareRect(square.x(), square.y()).center()));
            QVERIFY2(blue == 100 || blue == 200, c.name);
        }
        QCOMPARE(Rgb(screen.pixel(b.SquareRect(c.filled.x(), c.filled.y()).center())),
                 Rgb(SkinFixture::Mark(c.mark)));
    }
}

// Black, yellow, yellow and black rings from two pixels inside the focus square, on the
// marble and the wood skin; the square's outermost pixels, where the red frames go, and its
// middle are left as they were.
void BoardKeyboardTest::focusFrameOnBothSkins() {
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
void BoardKeyboardTest::focusFrameShowsOnlyForTheKeyboard() {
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

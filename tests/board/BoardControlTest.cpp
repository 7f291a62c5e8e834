// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMouseEvent>
#include <QScreen>
#include <QtTest>
#include <functional>

#include "BoardControl.h"
#include "FenReader.h"
#include "SkinFixture.h"

namespace {

// A control that counts its repaints.
class TCountingBoard : public TBoardControl {
  public:
    using TBoardControl::TBoardControl;
    // Qt may merge several update() requests into one paint event, so the tests compare this count
    // with an earlier reading using > and do not expect exact numbers.
    int Paints = 0;

  protected:
    void paintEvent(QPaintEvent* Event) override {
        ++Paints;
        // The base class still does the real painting, so pictures taken from a counting board
        // show what a plain board would show.
        TBoardControl::paintEvent(Event);
    }
};

// A shown parent panel holding a board with the test skin of 40-pixel cells.
struct TBoardFixture {
    QWidget Panel;
    // Owned by Panel through Qt's parent link and deleted with it, so the pointer is good for as
    // long as the fixture lives.
    TCountingBoard* Board;

    // At the default 361 x 325 a square is 45.125 x 40.625 pixels, so neither side divides evenly
    // and the rounding of square edges comes into play. The skin picture goes in before the panel
    // is shown, so the first paint already uses it.
    explicit TBoardFixture(QSize Size = QSize(361, 325)) {
        Panel.resize(Size);
        Board = new TCountingBoard(&Panel);
        Board->Skin->UsePicture(SkinFixture::Picture(40));
        Panel.show();
    }
};

// Sets up the board from a FEN line with White to move.
void SetBoard(TBoardControl& Board, const char* Fen) {
    // Just the Board part of the parsed line reaches the control. QVERIFY2 returns from the
    // function it stands in, so after a bad FEN the calling test goes on with the position it had
    // before.
    TFenPosition position;
    std::string error;
    QVERIFY2(ParseFen(Fen, position, error), error.c_str());
    Board.SetPosition(position.Board);
}

// Columns count 0 to 7 from a to h and rows 0 to 7 from White's side up, so (4, 1) is e2. The
// point is in board coordinates, and since the board sits at (0, 0) in its panel it is also valid
// in a picture of the panel.
QPoint Centre(const TBoardControl& Board, int X, int Y) {
    return Board.SquareRect(X, Y).center();
}

void Press(TBoardControl& Board, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    // QTest takes a null point, (0, 0), to mean the centre of the widget. To aim at the top-left
    // corner, use another pixel of that square.
    QTest::mousePress(&Board, Button, {}, At);
}

void Release(TBoardControl& Board, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mouseRelease(&Board, Button, {}, At);
}

// A pointer move with the given buttons held, sent straight to the board.
void Move(TBoardControl& Board, QPoint At, Qt::MouseButtons Buttons = Qt::NoButton) {
    // A move event names no button of its own; the held ones travel in Buttons. QTest::mouseMove
    // has no argument for them, which is why the event is built by hand.
    QMouseEvent event(QEvent::MouseMove, QPointF(At), QPointF(Board.mapToGlobal(At)), Qt::NoButton,
                      Buttons, {});
    // sendEvent returns after the board has handled the event, so its state can be checked on the
    // next line. A repaint the move asks for still waits for the event loop.
    QApplication::sendEvent(&Board, &event);
}

// The release decides the move, so the target is given to both the move and the release. On a
// refused press the other two events are still sent, which lets tests drag pieces that cannot be
// picked.
void Drag(TBoardControl& Board, int FromX, int FromY, int ToX, int ToY) {
    Press(Board, Centre(Board, FromX, FromY));
    Move(Board, Centre(Board, ToX, ToY), Qt::LeftButton);
    Release(Board, Centre(Board, ToX, ToY));
}

// Press and release fall on the same square with no move event between. A first click therefore
// ends its own drag and leaves the piece picked; on a second click the release makes the move.
void Click(TBoardControl& Board, int X, int Y) {
    Press(Board, Centre(Board, X, Y));
    Release(Board, Centre(Board, X, Y));
}

// Tests for an empty square mask this value with 0xFF and expect 0, which leaves the high byte
// open. Tests for a piece compare the full value.
std::uint16_t At(const TBoardControl& Board, int X, int Y) {
    return Board.Position().GetSquare({X, Y}).Value();
}

// The four numbers tell the state apart: all -1 is idle, an origin with a target of -1 is a picked
// piece, and four real coordinates are a finished move, such as 4, 1, 4, 3 for e2 to e4.
bool SameLastMove(const TLastMove& M, int FromX, int FromY, int ToX, int ToY) {
    return M.FromX == FromX && M.FromY == FromY && M.ToX == ToX && M.ToY == ToY;
}

// What the screen shows of Window: the last picture painted and flushed.
QImage OnScreen(QWidget& Window) {
    // Nothing is painted here, so a repaint that was never asked for shows up as an outdated
    // picture. Painted cannot reveal that.
    return Window.screen()
        ->grabWindow(Window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The board as painted, one pixel per control pixel.
QImage Painted(TBoardControl& Board) {
    // grab() runs the paint code itself, so the picture is current even when no repaint was
    // requested, and on a counting board it raises Paints as well.
    return Board.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The low byte numbers the kind of piece from 1, and 0x100 is set on these White ones. The skin
// fixture's marks follow the same order: Mark(6 + kind - 1) for White, so the knight, 0x103, has
// Mark(8), and Mark(0) is the Black pawn.
constexpr std::uint16_t WhitePawn = 0x101, WhiteKnight = 0x103, WhiteRook = 0x102,
                        WhiteQueen = 0x105, WhiteKing = 0x106;

} // namespace

// Qt Test calls the private slots in the order declared. A slot whose name ends in _data is not a
// test of its own but supplies the rows for the slot of the same name, so the two must be renamed
// together.
class BoardControlTest : public QObject {
    Q_OBJECT
  private slots:
    void StartsIdleWithInitialPosition();
    void FillsItsParentAndFollowsItsSize();
    void SquareRectTable();
    void SquareAtMatchesPaintedSquares_data();
    void SquareAtMatchesPaintedSquares();
    void SquareAtTable_data();
    void SquareAtTable();
    void DragMakesMove();
    void TwoClicksMakeMove();
    void RightPressDoesNothingAndDoesNotRepaint();
    void PressWhileComputerToMoveIsRefused();
    void PressWithoutLegalMoveKeepsEarlierPick();
    void DropOnIllegalSquareKeepsPick();
    void ReleaseOutsideBoardMakesNoMove();
    void RightReleaseOverTargetWhileDraggingMakesMove();
    void ReleaseWhileWaitingChangesNothing();
    void ClearLastMoveReturnsToIdle();
    void DraggingKingTwoSquaresCastles();
    void PawnReachingLastRowBecomesQueen();
    void EnPassantRemovesPassedPawn();
    void TooSmallControlPicksAndMovesNothing();
    void PointerMovesRepaint();
    void RefusedDropRepaintsAtOnce();
    void ReleaseRepaintsOnlyWhenItMoves();
    void DropShowsTheWholeMoveAtOnce();
    void RepaintRequests();
    void UserMovedComesOncePerLegalMove();
    void SetPositionKeepsTheHandOff();
    void PaintsTilesPiecesAndFrames();
    void PaintsDraggedPieceUnderPointer();
    void SetSkinRepaintsAndKeepsBoardOnUnknownName();
    void WithoutSkinShowsRedBackground();
    void SetSkinSwitchesPictures();
};

void BoardControlTest::StartsIdleWithInitialPosition() {
    QWidget panel;
    TBoardControl board(&panel);
    QVERIFY(SameLastMove(board.LastMove(), -1, -1, -1, -1));
    QVERIFY(!board.ComputerToMove());
    QVERIFY(!board.Dragging());
    QVERIFY(board.Position() == TChessPosition());
    // Checked first because the next line dereferences it, and a failed QVERIFY leaves the test.
    QVERIFY(board.Skin != nullptr);
    QCOMPARE(board.Skin->CellWidth, 74); // the marble skin
}

void BoardControlTest::FillsItsParentAndFollowsItsSize() {
    TBoardFixture f;
    QCOMPARE(f.Board->geometry(), QRect(0, 0, 361, 325));
    // No events are processed between the resize and the check, so the board has to follow its
    // parent within the resize itself.
    f.Panel.resize(546, 300);
    QCOMPARE(f.Board->geometry(), QRect(0, 0, 546, 300));
}

void BoardControlTest::SquareRectTable() {
    TBoardFixture f;
    // Edges are rounded down from the exact fraction: column 7 starts at 7 * 361 / 8 = 315.875, so
    // at 315. It runs to pixel 360 and is 46 wide where the others are 45, which leaves no
    // uncovered strip on the right.
    const int lefts[8] = {0, 45, 90, 135, 180, 225, 270, 315};
    for (int x = 0; x < 8; ++x) QCOMPARE(f.Board->SquareRect(x, 3).left(), lefts[x]);
    QCOMPARE(f.Board->SquareRect(7, 3).right(), 360);
    QCOMPARE(f.Board->SquareRect(2, 7).top(), 0);
    QCOMPARE(f.Board->SquareRect(2, 7).bottom(), 39);
    // Row 0 is at the bottom: 7 * 325 / 8 = 284.375 gives a top of 284, and the row ends on the
    // last pixel, 324.
    QCOMPARE(f.Board->SquareRect(2, 0).top(), 284);
    QCOMPARE(f.Board->SquareRect(2, 0).bottom(), 324);
}

void BoardControlTest::SquareAtMatchesPaintedSquares_data() {
    QTest::addColumn<QSize>("size");
    // 8 x 8 is the smallest control with a pixel for each square, and at 15 x 9 squares differ in
    // width by a large share of their size. The other sizes cover uneven and ordinary divisions.
    for (const QSize size : {QSize(361, 325), QSize(367, 331), QSize(8, 8), QSize(15, 9),
                             QSize(546, 300), QSize(1920, 1080)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())))
            << size;
}

// Every pixel of the control finds the square painted over it.
void BoardControlTest::SquareAtMatchesPaintedSquares() {
    QFETCH(QSize, size);
    QWidget panel;
    panel.resize(size);
    // The panel already has its size and is never shown, so the board must take its geometry while
    // it is being constructed.
    TBoardControl board(&panel);
    // One pixel row and one pixel column are walked instead of the whole area: at 1920 x 1080 that
    // is 3000 probes, not two million. The 0.5 aims at the middle of a pixel, away from its edges.
    for (int px = 0; px < size.width(); ++px) {
        const TPoint square = board.SquareAt(QPointF(px + 0.5, 0.5));
        // Must come before SquareRect, which would otherwise be asked for square -1.
        QVERIFY(square.X >= 0);
        QVERIFY2(board.SquareRect(square.X, square.Y).contains(px, 0),
                 qPrintable(QString::number(px)));
    }
    for (int py = 0; py < size.height(); ++py) {
        const TPoint square = board.SquareAt(QPointF(0.5, py + 0.5));
        QVERIFY(square.Y >= 0);
        QVERIFY2(board.SquareRect(square.X, square.Y).contains(0, py),
                 qPrintable(QString::number(py)));
    }
}

void BoardControlTest::SquareAtTable_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    const QSize standard(361, 325);
    QTest::newRow("top-left") << standard << QPointF(0, 0) << 0 << 7;
    QTest::newRow("last pixel of a") << standard << QPointF(44.9, 39.9) << 0 << 7;
    QTest::newRow("first pixel of b") << standard << QPointF(45, 40) << 1 << 6;
    QTest::newRow("right edge is h") << standard << QPointF(360, 210) << 7 << 2;
    QTest::newRow("bottom edge is row 0") << standard << QPointF(100, 324) << 2 << 0;
    QTest::newRow("row 0 starts at 284") << standard << QPointF(100, 284) << 2 << 0;
    // Squares of a fixed 40 pixels would start row 0 at 280. With the exact 40.625 it starts at
    // 284, so 283 still belongs to row 1.
    QTest::newRow("row 1 ends at 283") << standard << QPointF(100, 283) << 2 << 1;
    // At 367 wide column h starts at 7 * 367 / 8 = 321.125, so at 321. A fixed width of 45 would
    // start it at 315 and put 318 and 320 on the wrong square.
    QTest::newRow("367 wide, x 318 is g") << QSize(367, 325) << QPointF(318, 10) << 6 << 7;
    QTest::newRow("367 wide, x 320 is g") << QSize(367, 325) << QPointF(320, 10) << 6 << 7;
    QTest::newRow("367 wide, x 321 is h") << QSize(367, 325) << QPointF(321, 10) << 7 << 7;
    QTest::newRow("left of the board") << standard << QPointF(-5, 100) << -1 << -1;
    // Turning -0.5 into an integer cuts it to 0, which would look like column a, so a point left
    // of the board has to be told apart before such a rounding.
    QTest::newRow("just left of the board") << standard << QPointF(-0.5, 100) << -1 << -1;
    QTest::newRow("above the board") << standard << QPointF(100, -3) << -1 << -1;
    // The last pixels are 360 and 324, so 361 and 325 are the first points outside and must not be
    // clamped to the edge squares.
    QTest::newRow("right of the board") << standard << QPointF(361, 100) << -1 << -1;
    QTest::newRow("below the board") << standard << QPointF(100, 325) << -1 << -1;
    // With fewer than 8 pixels along either side some squares would have no pixel, so the whole
    // control answers -1, -1, even in the direction that is long enough.
    QTest::newRow("too narrow") << QSize(7, 325) << QPointF(3, 100) << -1 << -1;
    QTest::newRow("too low") << QSize(361, 7) << QPointF(100, 3) << -1 << -1;
    QTest::newRow("empty") << QSize(0, 0) << QPointF(0, 0) << -1 << -1;
}

void BoardControlTest::SquareAtTable() {
    QFETCH(QSize, size);
    QFETCH(QPointF, point);
    QFETCH(int, column);
    QFETCH(int, row);
    QWidget panel;
    panel.resize(size);
    TBoardControl board(&panel);
    const TPoint square = board.SquareAt(point);
    QCOMPARE(square.X, column);
    QCOMPARE(square.Y, row);
}

void BoardControlTest::DragMakesMove() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Press(b, Centre(b, 4, 1));
    QVERIFY(b.Dragging());
    QVERIFY(SameLastMove(b.LastMove(), 4, 1, -1, -1));
    Move(b, Centre(b, 4, 3), Qt::LeftButton);
    QVERIFY(b.Dragging());
    QCOMPARE(At(b, 4, 1), WhitePawn); // not moved before the release
    Release(b, Centre(b, 4, 3));
    QVERIFY(!b.Dragging());
    QVERIFY(b.ComputerToMove());
    QVERIFY(SameLastMove(b.LastMove(), 4, 1, 4, 3));
    QCOMPARE(At(b, 4, 3), WhitePawn);
    QCOMPARE(At(b, 4, 1) & 0xFF, 0);
    // e2 to e4 passes e3, which is (4, 2). It is recorded although no Black pawn stands ready to
    // capture there. The extra parentheses keep the comma in the braces from splitting the macro's
    // arguments.
    QCOMPARE(b.Position().EnPassant, (TPoint{4, 2}));
}

void BoardControlTest::TwoClicksMakeMove() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Click(b, 6, 0);
    QVERIFY(!b.Dragging());
    QVERIFY(!b.ComputerToMove());
    // The release on the knight's own square ends the drag but not the pick, and this is what the
    // second click builds on.
    QVERIFY(SameLastMove(b.LastMove(), 6, 0, -1, -1));
    Click(b, 5, 2);
    QVERIFY(b.ComputerToMove());
    QVERIFY(SameLastMove(b.LastMove(), 6, 0, 5, 2));
    QCOMPARE(At(b, 5, 2), WhiteKnight);
    QCOMPARE(At(b, 6, 0) & 0xFF, 0);
}

void BoardControlTest::RightPressDoesNothingAndDoesNotRepaint() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    // A window that is not yet exposed gets no paint events, so counts taken earlier would say
    // nothing about the board.
    QVERIFY(QTest::qWaitForWindowExposed(&f.Panel));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QCoreApplication::processEvents();
        // Read after processEvents has worked off the pending paints, so a higher count later can
        // come just from the press.
        const int paints = f.Board->Paints;
        Press(b, Centre(b, 4, 1), button);
        QCoreApplication::processEvents();
        QVERIFY(!b.Dragging());
        QVERIFY(SameLastMove(b.LastMove(), -1, -1, -1, -1));
        QCOMPARE(f.Board->Paints, paints);
        Release(b, Centre(b, 4, 1), button);
    }
    // A left press on an empty square picks nothing but repaints.
    QCoreApplication::processEvents();
    const int paints = f.Board->Paints;
    Press(b, Centre(b, 4, 4));
    QVERIFY(SameLastMove(b.LastMove(), -1, -1, -1, -1));
    // Keeps processing events until the paint arrives or the time limit runs out; the update is
    // queued, not painted inside the press.
    QTRY_VERIFY(f.Board->Paints > paints);
    Release(b, Centre(b, 4, 4));
}

void BoardControlTest::PressWhileComputerToMoveIsRefused() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Drag(b, 4, 1, 4, 3);
    QVERIFY(b.ComputerToMove());
    // A copy, so it keeps the old position whatever the board does afterwards.
    const TChessPosition before = b.Position();
    Press(b, Centre(b, 3, 1));
    QVERIFY(!b.Dragging());
    QVERIFY(SameLastMove(b.LastMove(), 4, 1, 4, 3));
    // d4 is a legal target for the d2 pawn, so this release would make a move if the press had
    // been accepted.
    Release(b, Centre(b, 3, 3));
    QVERIFY(b.Position() == before);
    QVERIFY(SameLastMove(b.LastMove(), 4, 1, 4, 3));
}

void BoardControlTest::PressWithoutLegalMoveKeepsEarlierPick() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Click(b, 6, 0);
    // An empty square, a Black piece, a White piece that cannot move.
    for (const QPoint square : {QPoint(4, 4), QPoint(4, 6), QPoint(0, 0), QPoint(3, 0)}) {
        // The knight picked on g1 can go to f3 and h3 here, e2 being taken by its own pawn. None
        // of the four squares is a target, so the releases make no move either.
        Press(b, Centre(b, square.x(), square.y()));
        QVERIFY(!b.Dragging());
        QVERIFY(SameLastMove(b.LastMove(), 6, 0, -1, -1));
        Release(b, Centre(b, square.x(), square.y()));
        QVERIFY(SameLastMove(b.LastMove(), 6, 0, -1, -1));
    }
    QVERIFY(b.Position() == TChessPosition());
    QVERIFY(!b.ComputerToMove());
}

void BoardControlTest::DropOnIllegalSquareKeepsPick() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Drag(b, 4, 1, 4, 4);
    QVERIFY(!b.Dragging());
    QVERIFY(!b.ComputerToMove());
    // e2 to e5 is three rows, which no pawn may go. The origin stays and the target remains -1.
    QVERIFY(SameLastMove(b.LastMove(), 4, 1, -1, -1));
    QVERIFY(b.Position() == TChessPosition());
    // The pick survives: a click on a legal target makes the move.
    Click(b, 4, 2);
    QVERIFY(b.ComputerToMove());
    QCOMPARE(At(b, 4, 2), WhitePawn);
}

void BoardControlTest::ReleaseOutsideBoardMakesNoMove() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    // Each release lies beside a legal target of the piece: a3 for the b1 knight and the a2
    // pawn, h3 for the h2 pawn.
    const struct {
        int FromX, FromY;
        QPoint Release;
    } cases[] = {
        {1, 0, QPoint(-5, Centre(b, 0, 2).y())},  // just left of a3
        {1, 0, QPoint(-44, Centre(b, 0, 2).y())}, // a square-width left of a3
        {7, 1, QPoint(361, Centre(b, 7, 2).y())}, // just right of h3
        {0, 1, QPoint(Centre(b, 0, 2).x(), 325)}, // below the board
    };
    for (const auto& c : cases) {
        // The cases share one board: a new press replaces the pick left by the case before, and
        // the position stays the initial one throughout.
        Press(b, Centre(b, c.FromX, c.FromY));
        QVERIFY(b.Dragging());
        Move(b, c.Release, Qt::LeftButton);
        Release(b, c.Release);
        QVERIFY(!b.Dragging());
        QVERIFY(!b.ComputerToMove());
        QVERIFY(SameLastMove(b.LastMove(), c.FromX, c.FromY, -1, -1));
        QVERIFY(b.Position() == TChessPosition());
    }
    // Just above a8, which the a1 rook may reach on an open file.
    SetBoard(b, "8/8/6k1/8/8/8/8/R3K3 w - - 0 1");
    Press(b, Centre(b, 0, 0));
    QVERIFY(b.Dragging());
    // Cut towards zero, -3 would count as the top row, and a8 is a legal square for this rook. No
    // move event comes first, so the release's own point has to be judged.
    Release(b, QPoint(Centre(b, 0, 7).x(), -3));
    QVERIFY(!b.ComputerToMove());
    QCOMPARE(At(b, 0, 0), WhiteRook);
}

void BoardControlTest::RightReleaseOverTargetWhileDraggingMakesMove() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Press(b, Centre(b, 4, 1));
    Move(b, Centre(b, 4, 3), Qt::LeftButton);
    // The drag began with the left button, yet the release of the right one completes it. The left
    // release that follows finds the computer to move and changes nothing.
    Release(b, Centre(b, 4, 3), Qt::RightButton);
    QVERIFY(b.ComputerToMove());
    QCOMPARE(At(b, 4, 3), WhitePawn);
    Release(b, Centre(b, 4, 3));
    QVERIFY(SameLastMove(b.LastMove(), 4, 1, 4, 3));
}

void BoardControlTest::ReleaseWhileWaitingChangesNothing() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Drag(b, 6, 0, 5, 2);
    QVERIFY(b.ComputerToMove());
    const TChessPosition after = b.Position();
    // Release over another legal-looking target of the old origin.
    Release(b, Centre(b, 7, 2));
    Release(b, Centre(b, 5, 2), Qt::RightButton);
    QVERIFY(b.Position() == after);
    QVERIFY(SameLastMove(b.LastMove(), 6, 0, 5, 2));
    QVERIFY(b.ComputerToMove());
}

// After e2 to e4 White moves again with no Black move between, which shows that the raised flag
// holds the user back and that clearing the last move lowers it.
void BoardControlTest::ClearLastMoveReturnsToIdle() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Drag(b, 4, 1, 4, 3);
    b.ClearLastMove();
    QVERIFY(SameLastMove(b.LastMove(), -1, -1, -1, -1));
    QVERIFY(!b.ComputerToMove());
    QVERIFY(!b.Dragging());
    // White may move again (the controller would have replied in between).
    Drag(b, 3, 1, 3, 3);
    QVERIFY(b.ComputerToMove());
    QCOMPARE(At(b, 3, 3), WhitePawn);
}

void BoardControlTest::DraggingKingTwoSquaresCastles() {
    // King's target, then the rook's old and new columns: to g1 the rook goes from h1 to f1, to c1
    // from a1 to d1.
    const struct { int ToX, RookFrom, RookTo; } cases[] = {{6, 7, 5}, {2, 0, 3}};
    for (const auto& c : cases) {
        // A fresh board per case, because after the first castling the computer is to move and a
        // second drag would be refused.
        TBoardFixture f;
        TBoardControl& b = *f.Board;
        SetBoard(b, "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
        Drag(b, 4, 0, c.ToX, 0);
        QVERIFY(b.ComputerToMove());
        QCOMPARE(At(b, c.ToX, 0), WhiteKing);
        QCOMPARE(At(b, c.RookTo, 0), WhiteRook);
        QCOMPARE(At(b, c.RookFrom, 0) & 0xFF, 0);
        QCOMPARE(At(b, 4, 0) & 0xFF, 0);
        // A king that has moved may castle on neither side, so both entries must be 0 whichever
        // way it went.
        QCOMPARE(b.Position().CastlingRights[0], 0);
        QCOMPARE(b.Position().CastlingRights[1], 0);
    }
}

void BoardControlTest::PawnReachingLastRowBecomesQueen() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    SetBoard(b, "r6k/1P6/8/8/8/8/8/4K3 w - - 0 1");
    Drag(b, 1, 6, 1, 7);
    QVERIFY(b.ComputerToMove());
    QCOMPARE(At(b, 1, 7), WhiteQueen);
    QCOMPARE(At(b, 1, 6) & 0xFF, 0);
    // Taking onto the last row promotes too.
    b.ClearLastMove();
    // Setting a position leaves the computer to move, so without the ClearLastMove above both
    // clicks would be refused.
    SetBoard(b, "r6k/1P6/8/8/8/8/8/4K3 w - - 0 1");
    Click(b, 1, 6);
    Click(b, 0, 7);
    QCOMPARE(At(b, 0, 7), WhiteQueen);
}

void BoardControlTest::EnPassantRemovesPassedPawn() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    SetBoard(b, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    Drag(b, 4, 4, 3, 5);
    QVERIFY(b.ComputerToMove());
    QCOMPARE(At(b, 3, 5), WhitePawn);
    // The captured pawn stood on d5, not on the target d6, so it has to be removed separately from
    // the move itself.
    QCOMPARE(At(b, 3, 4) & 0xFF, 0);
}

void BoardControlTest::TooSmallControlPicksAndMovesNothing() {
    for (const QSize size : {QSize(7, 325), QSize(361, 7), QSize(0, 0), QSize(1, 1)}) {
        TBoardFixture f(size);
        TBoardControl& b = *f.Board;
        // Runs from one pixel before the control to one past its longer side, so points inside, on
        // the edges and outside are tried in both directions.
        for (int px = -1; px <= std::max(size.width(), size.height()); ++px) {
            Press(b, QPoint(px, px));
            Move(b, QPoint(px, 0), Qt::LeftButton);
            Release(b, QPoint(0, px));
        }
        QVERIFY(!b.Dragging());
        QVERIFY(!b.ComputerToMove());
        QVERIFY(SameLastMove(b.LastMove(), -1, -1, -1, -1));
        QVERIFY(b.Position() == TChessPosition());
        b.grab(); // paints without failing
    }
}

void BoardControlTest::PointerMovesRepaint() {
    TBoardFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Panel));
    QCoreApplication::processEvents();
    const int paints = f.Board->Paints;
    // No button is held and nothing is picked, so plain hovering has to repaint too.
    Move(*f.Board, QPoint(100, 100));
    QTRY_VERIFY(f.Board->Paints > paints);
}

// Without the repaint the screen would keep the piece where it was dropped until the
// pointer moved, as if the refused move had been made.
void BoardControlTest::RefusedDropRepaintsAtOnce() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Panel));
    Press(b, Centre(b, 4, 1));
    Move(b, Centre(b, 4, 5), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The press and the move have asked for repaints of their own. They are worked off just above,
    // so the count can rise only through the release.
    const int paints = f.Board->Paints;
    Release(b, Centre(b, 4, 5));
    QTRY_VERIFY(f.Board->Paints > paints);
    QVERIFY(!b.Dragging());
}

// A release that makes a move repaints at once; one that ends no drag leaves the screen
// as it is until the pointer moves or ClearLastMove runs.
void BoardControlTest::ReleaseRepaintsOnlyWhenItMoves() {
    const struct {
        const char* Name;
        // Brings the board into the state in which the release is to arrive; the pending paints it
        // causes are worked off before counting starts.
        std::function<void(TBoardControl&)> Before;
        QPoint Release; // square
        bool Moves;
    } cases[] = {
        {"legal drop",
         [](TBoardControl& B) {
             Press(B, Centre(B, 4, 1));
             Move(B, Centre(B, 4, 3), Qt::LeftButton);
         },
         {4, 3},
         true},
        {"second click on a target",
         [](TBoardControl& B) {
             Click(B, 6, 0);
             Press(B, Centre(B, 5, 2));
         },
         {5, 2},
         true},
        {"release while idle", [](TBoardControl&) {}, {4, 3}, false},
        {"release while picked", [](TBoardControl& B) { Click(B, 6, 0); }, {4, 4}, false},
        {"release while waiting", [](TBoardControl& B) { Drag(B, 4, 1, 4, 3); }, {3, 3}, false},
    };
    for (const auto& c : cases) {
        TBoardFixture f;
        TBoardControl& b = *f.Board;
        QVERIFY(QTest::qWaitForWindowExposed(&f.Panel));
        c.Before(b);
        // One case starts with the computer already to move. The flag must then still be raised
        // after the release, although that release made no move.
        const bool waiting = b.ComputerToMove();
        QCoreApplication::processEvents();
        const int paints = f.Board->Paints;
        Release(b, Centre(b, c.Release.x(), c.Release.y()));
        QCoreApplication::processEvents();
        QVERIFY2((f.Board->Paints > paints) == c.Moves, c.Name);
        QCOMPARE(b.ComputerToMove(), c.Moves || waiting);
        if (c.Moves) continue;
        // A repaint asked for here is handled as the release's would have been.
        b.update();
        QCoreApplication::processEvents();
        // Proves that a requested paint would have arrived within one processEvents call, so the
        // unchanged count above means that none was requested.
        QVERIFY2(f.Board->Paints > paints, c.Name);
    }
}

// What the screen shows after a drop with no pointer movement since: the whole move, the
// castling's rook on its new square and the pawn taken en passant gone.
void BoardControlTest::DropShowsTheWholeMoveAtOnce() {
    const struct {
        const char* Name;
        const char* Fen;
        QPoint From, To;
        // Squares that must show a bare tile: the origin of the move and the square of the second
        // piece involved, h1 for the castling rook and d5 for the captured pawn.
        QPoint Emptied[2];
        QPoint Filled;
        int Mark; // the piece now on filled
    } cases[] = {
        {"castling",
         "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
         {4, 0},
         {6, 0},
         {{7, 0}, {4, 0}},
         {5, 0},
         6 + 1},
        {"en passant",
         "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         {4, 4},
         {3, 5},
         {{3, 4}, {4, 4}},
         {3, 5},
         6 + 0},
    };
    for (const auto& c : cases) {
        TBoardFixture f;
        TBoardControl& b = *f.Board;
        QVERIFY(QTest::qWaitForWindowExposed(&f.Panel));
        SetBoard(b, c.Fen);
        Press(b, Centre(b, c.From.x(), c.From.y()));
        Move(b, Centre(b, c.To.x(), c.To.y()), Qt::LeftButton);
        // Brings the dragging picture to the screen first. If the release then asked for no
        // repaint, that old picture would stay and the checks below would fail.
        QCoreApplication::processEvents();
        Release(b, Centre(b, c.To.x(), c.To.y()));
        QVERIFY2(b.ComputerToMove(), c.Name);
        QCoreApplication::processEvents();
        const QImage screen = OnScreen(f.Panel);
        for (const QPoint square : c.Emptied) {
            // In the test skin a blue of 100 or 200 is a tile, while pieces have 40. The red frame
            // lies on a square's outermost pixels and does not reach the centre.
            const int blue = qBlue(screen.pixel(Centre(b, square.x(), square.y())));
            QVERIFY2(blue == 100 || blue == 200, c.Name);
        }
        QCOMPARE(screen.pixel(Centre(b, c.Filled.x(), c.Filled.y())) & 0xFFFFFF,
                 SkinFixture::Mark(c.Mark) & 0xFFFFFF);
    }
}

// SetSkin, SetPosition and ClearLastMove repaint, whatever they find; a press while the computer is
// to move is refused without a repaint, and pointer moves repaint then too.
void BoardControlTest::RepaintRequests() {
    // The two presses expect no paint because the computer is to move; in the idle state a left
    // press repaints even when it picks nothing.
    const struct {
        const char* Name;
        std::function<void(TBoardControl&)> Action;
        bool Repaints;
    } cases[] = {
        {"SetSkin Wood", [](TBoardControl& B) { B.SetSkin(QStringLiteral("Wood")); }, true},
        {"SetSkin unknown", [](TBoardControl& B) { B.SetSkin(QStringLiteral("Granite")); }, true},
        {"ClearLastMove", [](TBoardControl& B) { B.ClearLastMove(); }, true},
        {"SetPosition", [](TBoardControl& B) { B.SetPosition(TChessPosition()); }, true},
        {"left press", [](TBoardControl& B) { Press(B, Centre(B, 3, 1)); }, false},
        {"right press", [](TBoardControl& B) { Press(B, Centre(B, 3, 1), Qt::RightButton); },
         false},
        {"pointer move", [](TBoardControl& B) { Move(B, Centre(B, 3, 3)); }, true},
    };
    for (const auto& c : cases) {
        TBoardFixture f;
        TBoardControl& b = *f.Board;
        QVERIFY(QTest::qWaitForWindowExposed(&f.Panel));
        Drag(b, 4, 1, 4, 3); // the computer is to move
        QCoreApplication::processEvents();
        const int paints = f.Board->Paints;
        c.Action(b);
        QCoreApplication::processEvents();
        // Compared as equal truths, so an unexpected repaint fails a case just as an absent one
        // does.
        QVERIFY2((f.Board->Paints > paints) == c.Repaints, c.Name);
        QVERIFY2(!b.Dragging(), c.Name);
    }
}

// UserMoved comes once for each legal move, when the move is on the position and the flag
// is raised; picks, refused drops and releases while waiting send nothing.
void BoardControlTest::UserMovedComesOncePerLegalMove() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    int moves = 0;
    bool stateFirst = false;
    // Within one thread the slot runs inside the emit, so stateFirst records what a receiver finds
    // at that moment and not the state after the drag.
    connect(&b, &TBoardControl::UserMoved, this, [&] {
        ++moves;
        stateFirst = b.ComputerToMove() && At(b, 4, 3) == WhitePawn;
    });
    // Three ways to send nothing: a drag from the empty e5, a pawn dropped three rows ahead, and a
    // pick of the knight without a move.
    Drag(b, 4, 4, 4, 5);
    Drag(b, 4, 1, 4, 4);
    Click(b, 6, 0);
    QCOMPARE(moves, 0);
    Drag(b, 4, 1, 4, 3);
    QCOMPARE(moves, 1);
    QVERIFY(stateFirst);
    // f3 would be a legal knight move, but after e2 to e4 the board waits for the computer, so
    // this release and the drag below add no signal.
    Release(b, Centre(b, 5, 2));
    Drag(b, 3, 1, 3, 3);
    QCOMPARE(moves, 1);
}

// A position set from outside is shown at once; the last move and the hand-off stay.
void BoardControlTest::SetPositionKeepsTheHandOff() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Drag(b, 4, 1, 4, 3);
    b.SetPosition(TChessPosition());
    QVERIFY(b.Position() == TChessPosition());
    QVERIFY(SameLastMove(b.LastMove(), 4, 1, 4, 3));
    QVERIFY(b.ComputerToMove());
    const QImage image = Painted(b);
    // e2 holds its pawn again although it is still the origin of the last move; the frame does not
    // hide the piece.
    QCOMPARE(image.pixel(b.SquareRect(4, 1).center()) & 0xFFFFFF, SkinFixture::Mark(6) & 0xFFFFFF);
    // e4 is empty in the position just set, and as 4 + 3 is odd it is a light tile.
    QCOMPARE(qBlue(image.pixel(b.SquareRect(4, 3).center())), 200);
}

void BoardControlTest::PaintsTilesPiecesAndFrames() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Drag(b, 4, 1, 4, 3);
    const QImage image = Painted(b);
    QCOMPARE(image.size(), QSize(361, 325));
    // Blue tells the parts apart: 100 dark tile, 200 light tile, 40 piece, 0 red frame.
    const auto blue = [&image](int X, int Y) { return qBlue(image.pixel(X, Y)); };
    const QRect a3 = b.SquareRect(0, 2), b3 = b.SquareRect(1, 2);
    QCOMPARE(blue(a3.left() + 1, a3.top() + 1), 100); // a-file squares of even rank sum are dark
    QCOMPARE(blue(b3.left() + 1, b3.top() + 1), 200);
    const QRect g1 = b.SquareRect(6, 0);
    QCOMPARE(image.pixel(g1.center()) & 0xFFFFFF, SkinFixture::Mark(6 + 2) & 0xFFFFFF);
    const QRect e7 = b.SquareRect(4, 6);
    QCOMPARE(image.pixel(e7.center()) & 0xFFFFFF, SkinFixture::Mark(0) & 0xFFFFFF);
    // Both squares of the move are outlined on their outermost pixels, and only there.
    for (const QRect square : {b.SquareRect(4, 1), b.SquareRect(4, 3)}) {
        for (const QPoint p : {square.topLeft(), square.topRight(), square.bottomLeft(),
                               square.bottomRight(), QPoint(square.center().x(), square.top()),
                               QPoint(square.left(), square.center().y())})
            QCOMPARE(image.pixel(p) & 0xFFFFFF, 0xFF0000u);
        // One pixel further in is no longer red, so the frame is a single pixel thick; the next
        // line checks that it does not spill into the square to the right.
        QVERIFY(image.pixel(square.left() + 1, square.top() + 1) != qRgb(255, 0, 0));
        QVERIFY(image.pixel(square.right() + 1, square.top() + 1) != qRgb(255, 0, 0));
    }
    QCOMPARE(image.pixel(b.SquareRect(4, 3).center()) & 0xFFFFFF, SkinFixture::Mark(6) & 0xFFFFFF);
    QCOMPARE(blue(b.SquareRect(4, 1).center().x(), b.SquareRect(4, 1).center().y()), 200);
}

void BoardControlTest::PaintsDraggedPieceUnderPointer() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    Press(b, Centre(b, 6, 0));
    const QPoint pointer(200, 150);
    Move(b, pointer, Qt::LeftButton);
    const QImage image = Painted(b);
    // The picked square shows its tile, framed; the knight follows the pointer.
    const QRect g1 = b.SquareRect(6, 0);
    // While dragged, the knight is not drawn on its origin, so the dark tile of g1 is visible at
    // the centre.
    QCOMPARE(qBlue(image.pixel(g1.center())), 100);
    QCOMPARE(image.pixel(g1.topLeft()) & 0xFFFFFF, 0xFF0000u);
    // Square size 45 x 40: the 40-pixel knight at (200 - 22 + 2, 150 - 20).
    const QRect knight(180, 130, 40, 40);
    const QRgb mark = SkinFixture::Mark(6 + 2) & 0xFFFFFF;
    QCOMPARE(image.pixel(knight.topLeft()) & 0xFFFFFF, mark);
    QCOMPARE(image.pixel(knight.topRight()) & 0xFFFFFF, mark);
    // The neighbouring pixels must differ, which fixes the knight's place to the pixel and also
    // shows that it is not stretched to the 45-pixel square.
    QVERIFY((image.pixel(knight.left() - 1, knight.top()) & 0xFFFFFF) != mark);
    QVERIFY((image.pixel(knight.right() + 1, knight.top()) & 0xFFFFFF) != mark);
    QVERIFY((image.pixel(knight.left(), knight.top() - 1) & 0xFFFFFF) != mark);
    // The pointer is over e5, which the knight cannot reach from g1, so this ends the drag without
    // a move.
    Release(b, pointer);
}

void BoardControlTest::SetSkinRepaintsAndKeepsBoardOnUnknownName() {
    TBoardFixture f;
    TBoardControl& b = *f.Board;
    const QImage before = Painted(b);
    b.SetSkin(QStringLiteral("NoSuchSkin"));
    // Painted renders afresh, so equality shows that the old skin is still in use. That an unknown
    // name asks for a repaint as well is checked in RepaintRequests.
    QCOMPARE(Painted(b), before);
}

void BoardControlTest::WithoutSkinShowsRedBackground() {
    TBoardFixture f;
    // A null picture leaves nothing to draw tiles or pieces from, so both far corners and the
    // middle must be plain red.
    f.Board->Skin->UsePicture(QImage());
    const QImage image = Painted(*f.Board);
    for (const QPoint p : {QPoint(0, 0), QPoint(180, 160), QPoint(360, 324)})
        QCOMPARE(image.pixel(p) & 0xFFFFFF, 0xFF0000u);
}

void BoardControlTest::SetSkinSwitchesPictures() {
    QWidget panel;
    panel.resize(361, 325);
    // Built without the fixture, which would replace the board's own skin with the test picture.
    TBoardControl board(&panel);
    const QImage marble = Painted(board);
    board.SetSkin(QStringLiteral("Wood"));
    QCOMPARE(board.Skin->CellWidth, 67);
    QVERIFY(Painted(board) != marble);
    // Upper case finds the marble skin too, and the picture must return pixel for pixel, with
    // nothing left over from Wood.
    board.SetSkin(QStringLiteral("MARBLE"));
    QCOMPARE(board.Skin->CellWidth, 74);
    QCOMPARE(Painted(board), marble);
}

// Supplies main with a QApplication, which widgets need. The moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(BoardControlTest)
#include "BoardControlTest.moc"

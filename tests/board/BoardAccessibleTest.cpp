// SPDX-License-Identifier: GPL-3.0-or-later
// The board as screen readers see it: a table of 64 named cells, and the events it sends.
#include <QAccessible>
#include <QtTest>
#include <algorithm>
#include <utility>
#include <vector>

#include "AccessibilityOn.h"
#include "BoardAccessState.h"
#include "BoardAccessible.h"
#include "BoardControl.h"
#include "FenReader.h"
#include "FocusedBoard.h"
#include "SkinFixture.h"

namespace {

// One accessibility event as a screen reader would get it: its type, the child it names
// and that object's name and states at the time.
struct TSeenEvent {
    QAccessible::Event Type;
    int Child;
    QString Name;
    bool Focused, Selected;
};

std::vector<TSeenEvent> Seen;

void Catch(QAccessibleEvent* Event) {
    QAccessibleInterface* iface = Event->accessibleInterface();
    if (!iface || !qobject_cast<TBoardControl*>(Event->object())) return;
    Seen.push_back({Event->type(), Event->child(), iface->text(QAccessible::Name),
                    iface->state().focused != 0, iface->state().selected != 0});
}

// The events of Type seen, as child indices.
QList<int> Children(QAccessible::Event Type) {
    QList<int> children;
    for (const TSeenEvent& seen : Seen)
        if (seen.Type == Type) children.append(seen.Child);
    return children;
}

// A shown, active panel with a board that has the focus by Tab; the events seen are
// forgotten once the focus has settled.
struct TAccessibleFixture : TFocusedBoard {
    QAccessibleInterface* Table;

    TAccessibleFixture() {
        QCoreApplication::processEvents();
        Table = QAccessible::queryAccessibleInterface(Board);
        Seen.clear();
    }

    QAccessibleInterface* Cell(TPoint Square) const {
        return Table->child(TBoardAccessible::CellIndex(Square));
    }
};

void SetBoard(TBoardControl& Board, const char* Fen) {
    TFenPosition position;
    std::string error;
    QVERIFY2(ParseFen(Fen, position, error), error.c_str());
    Board.SetPosition(position.Board);
}

void Keys(TBoardControl& Board, const char* Typed, QList<Qt::Key> Pressed = {}) {
    QTest::keyClicks(&Board, QString::fromLatin1(Typed));
    for (Qt::Key key : Pressed) QTest::keyClick(&Board, key);
}

int Index(int X, int Y) {
    return TBoardAccessible::CellIndex({X, Y});
}

} // namespace

class BoardAccessibleTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void TableOf64NamedCells();
    void CellsAreStableAndPlaced();
    void NamesFollowTheMoves();
    void NamesFollowSetPosition();
    void FocusChildFollowsTheArrows();
    void OnlyTheFocusedCellShowsWhileTheBoardHasTheFocus();
    void RanksHaveHeadersAndFilesNone();
    void FocusSettlesOnTheSquare();
    void PickedCellIsSelected();
    void PressActionClicksTheSquare();
    void CellsEndWithTheBoard();
    void TableReadsOnlyTheStateItIsHanded();
};

void BoardAccessibleTest::initTestCase() {
    QVERIFY(AccessibilityOn::Catch(Catch));
}

void BoardAccessibleTest::TableOf64NamedCells() {
    TAccessibleFixture f;
    QAccessibleInterface* table = f.Table;
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Доска"));
    QCOMPARE(table->childCount(), 64);
    QAccessibleTableInterface* grid = table->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 8);
    QCOMPARE(grid->columnCount(), 8);
    QCOMPARE(grid->columnDescription(0), QStringLiteral("A"));
    QCOMPARE(grid->rowDescription(0), QStringLiteral("8"));
    QCOMPARE(grid->rowDescription(7), QStringLiteral("1"));
    // Rank 8 first, as the board is drawn; file A first in each row.
    const struct {
        int Index;
        const char16_t* Name;
    } named[] = {
        {0, u"A8, чёрная ладья"}, {1, u"B8, чёрный конь"},   {2, u"C8, чёрный слон"},
        {3, u"D8, чёрный ферзь"}, {4, u"E8, чёрный король"}, {8, u"A7, чёрная пешка"},
        {36, u"E4, пусто"},       {52, u"E2, белая пешка"},  {56, u"A1, белая ладья"},
        {59, u"D1, белый ферзь"}, {60, u"E1, белый король"}, {61, u"F1, белый слон"},
        {62, u"G1, белый конь"},  {63, u"H1, белая ладья"},
    };
    for (const auto& n : named) {
        QAccessibleInterface* cell = table->child(n.Index);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), QString::fromUtf16(n.Name));
    }
    for (int i = 0; i < 64; ++i) {
        QAccessibleInterface* cell = table->child(i);
        const QString square = QString(QChar(u'A' + i % 8)) + QChar(u'8' - i / 8);
        QVERIFY2(cell->text(QAccessible::Name).startsWith(square + QStringLiteral(", ")),
                 qPrintable(square));
        QCOMPARE(grid->cellAt(i / 8, i % 8), cell);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), i / 8);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), i % 8);
        QCOMPARE(cell->tableCellInterface()->table(), table);
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->indexOfChild(cell), i);
    }
    QVERIFY(!table->child(64));
    QVERIFY(!table->child(-1));
    QVERIFY(!grid->cellAt(8, 0));
}

// A cell is the same object at each asking, covers its painted square on the screen, and
// is what lies under a point of that square.
void BoardAccessibleTest::CellsAreStableAndPlaced() {
    TAccessibleFixture f;
    TBoardControl& b = *f.Board;
    QAccessibleInterface* e2 = f.Cell({4, 1});
    QCOMPARE(f.Table->child(Index(4, 1)), e2);
    QVERIFY(QAccessible::uniqueId(e2) != 0);
    const QRect square = b.SquareRect(4, 1);
    QCOMPARE(e2->rect(), QRect(b.mapToGlobal(square.topLeft()), square.size()));
    const QPoint inside = b.mapToGlobal(square.topLeft() + QPoint(2, 2));
    QCOMPARE(f.Table->childAt(inside.x(), inside.y()), e2);
    const QPoint outside = b.mapToGlobal(QPoint(-3, 5));
    QVERIFY(!f.Table->childAt(outside.x(), outside.y()));
}

// A move renames exactly the cells whose contents changed, and tells a screen reader so.
void BoardAccessibleTest::NamesFollowTheMoves() {
    const struct {
        const char* Name;
        const char* Fen; // null: the initial position
        const char* From;
        const char* To;
        QList<int> Renamed;
        std::vector<std::pair<int, const char16_t*>> Names;
    } cases[] = {
        {"E2-E4",
         nullptr,
         "e2",
         "e4",
         {Index(4, 3), Index(4, 1)},
         {{Index(4, 1), u"E2, пусто"}, {Index(4, 3), u"E4, белая пешка"}}},
        {"castling",
         "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
         "e1",
         "g1",
         {Index(7, 0), Index(5, 0), Index(6, 0), Index(4, 0)},
         {{Index(4, 0), u"E1, пусто"},
          {Index(5, 0), u"F1, белая ладья"},
          {Index(6, 0), u"G1, белый король"},
          {Index(7, 0), u"H1, пусто"}}},
        {"en passant",
         "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         "e5",
         "d6",
         {Index(3, 5), Index(3, 4), Index(4, 4)},
         {{Index(3, 5), u"D6, белая пешка"},
          {Index(3, 4), u"D5, пусто"},
          {Index(4, 4), u"E5, пусто"}}},
        {"promotion",
         "7k/1P6/8/8/8/8/8/4K3 w - - 0 1",
         "b7",
         "b8",
         {Index(1, 7), Index(1, 6)},
         {{Index(1, 7), u"B8, белый ферзь"}, {Index(1, 6), u"B7, пусто"}}},
    };
    for (const auto& c : cases) {
        TAccessibleFixture f;
        TBoardControl& b = *f.Board;
        if (c.Fen) SetBoard(b, c.Fen);
        Seen.clear();
        Keys(b, c.From, {Qt::Key_Space});
        Keys(b, c.To, {Qt::Key_Space});
        QVERIFY2(b.ComputerToMove(), c.Name);
        QList<int> renamed = Children(QAccessible::NameChanged);
        std::sort(renamed.begin(), renamed.end());
        QList<int> wanted = c.Renamed;
        std::sort(wanted.begin(), wanted.end());
        QCOMPARE(renamed, wanted);
        for (const auto& [index, name] : c.Names)
            QCOMPARE(f.Table->child(index)->text(QAccessible::Name), QString::fromUtf16(name));
    }
}

// A position set from outside renames the cells that differ, and only those: not the
// squares whose only difference is the colour byte left on an emptied square.
void BoardAccessibleTest::NamesFollowSetPosition() {
    TAccessibleFixture f;
    TBoardControl& b = *f.Board;
    SetBoard(b, "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    // The 32 pieces of the initial position but for the kings and the h1 rook went.
    QCOMPARE(Children(QAccessible::NameChanged).size(), 29);
    QCOMPARE(f.Cell({0, 0})->text(QAccessible::Name), QStringLiteral("A1, пусто"));
    Seen.clear();
    TChessPosition same = b.Position();
    same.Squares[3 * 8 + 3].Color = 1; // d4 stays empty
    b.SetPosition(same);
    QVERIFY(Children(QAccessible::NameChanged).isEmpty());
    b.SetPosition(TChessPosition());
    QCOMPARE(Children(QAccessible::NameChanged).size(), 29);
    QCOMPARE(f.Cell({0, 0})->text(QAccessible::Name), QStringLiteral("A1, белая ладья"));
}

// The focus square's cell is the focus child while the board has the focus, and each move
// of the focus square tells a screen reader so; a move against the edge tells nothing.
void BoardAccessibleTest::FocusChildFollowsTheArrows() {
    TAccessibleFixture f;
    TBoardControl& b = *f.Board;
    QCOMPARE(f.Table->focusChild(), f.Cell({4, 1}));
    QTest::keyClick(&b, Qt::Key_Right);
    QTest::keyClick(&b, Qt::Key_Up);
    Keys(b, "a3");
    QTest::keyClick(&b, Qt::Key_Left);
    QCOMPARE(Children(QAccessible::Focus), (QList<int>{Index(5, 1), Index(5, 2), Index(0, 2)}));
    for (const TSeenEvent& seen : Seen) QVERIFY2(seen.Focused, qPrintable(seen.Name));
    QCOMPARE(Seen.back().Name, QStringLiteral("A3, пусто"));
    QCOMPARE(f.Table->focusChild(), f.Cell({0, 2}));
    QVERIFY(f.Cell({0, 2})->state().focused);
    QVERIFY(!f.Cell({4, 1})->state().focused);
    QVERIFY(f.Cell({4, 1})->state().focusable);
    // Without the keyboard focus no cell is focused, and moves tell nothing.
    b.clearFocus();
    Seen.clear();
    QVERIFY(!f.Table->focusChild());
    QVERIFY(!f.Cell({0, 2})->state().focused);
    QTest::keyClick(&b, Qt::Key_Right);
    QCoreApplication::processEvents();
    QVERIFY(Children(QAccessible::Focus).isEmpty());
}

// A screen reader that reads a whole row on a change of rank reads the cells that show: while
// the board has the focus that is the focused cell alone, which follows the focus square.
void BoardAccessibleTest::OnlyTheFocusedCellShowsWhileTheBoardHasTheFocus() {
    TAccessibleFixture f;
    TBoardControl& b = *f.Board;
    const auto showing = [&] {
        QList<int> cells;
        for (int i = 0; i < 64; ++i)
            if (!f.Table->child(i)->state().offscreen && !f.Table->child(i)->state().invisible)
                cells.append(i);
        return cells;
    };
    QCOMPARE(showing(), QList<int>{Index(4, 1)});
    QTest::keyClick(&b, Qt::Key_Up);
    QCOMPARE(showing(), QList<int>{Index(4, 2)});
    QTest::keyClick(&b, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(showing(), QList<int>{Index(7, 0)});
    // Without the focus every cell shows, as the board does.
    b.clearFocus();
    QCOMPARE(showing().size(), 64);
}

// Each rank's cells share one row header named after the rank, which is no child of the
// table and cannot be focused or pressed; the files have no headers.
void BoardAccessibleTest::RanksHaveHeadersAndFilesNone() {
    TAccessibleFixture f;
    for (int i = 0; i < 64; ++i) {
        QAccessibleTableCellInterface* cell = f.Table->child(i)->tableCellInterface();
        const QList<QAccessibleInterface*> headers = cell->rowHeaderCells();
        QCOMPARE(headers.size(), 1);
        QAccessibleInterface* header = headers[0];
        QCOMPARE(header, f.Table->child(i / 8 * 8)->tableCellInterface()->rowHeaderCells()[0]);
        QCOMPARE(header->text(QAccessible::Name), QString(QChar(u'8' - i / 8)));
        QCOMPARE(header->role(), QAccessible::RowHeader);
        QCOMPARE(header->tableCellInterface()->rowIndex(), i / 8);
        QCOMPARE(header->parent(), f.Table);
        QCOMPARE(f.Table->indexOfChild(header), -1);
        QVERIFY(!header->state().focusable);
        QVERIFY(!header->actionInterface());
        QVERIFY(cell->columnHeaderCells().isEmpty());
    }
}

// When the board gets the focus, the square's cell gets it last, after the board's own
// focus event, so that a screen reader ends on the square.
void BoardAccessibleTest::FocusSettlesOnTheSquare() {
    TAccessibleFixture f;
    TBoardControl& b = *f.Board;
    QTest::keyClick(&b, Qt::Key_Down);
    b.clearFocus();
    Seen.clear();
    b.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(!Seen.empty());
    QCOMPARE(Seen.back().Type, QAccessible::Focus);
    QCOMPARE(Seen.back().Child, Index(4, 0));
    QCOMPARE(Seen.back().Name, QStringLiteral("E1, белый король"));
}

// The picked square's cell is selected, and the pick's changes tell a screen reader so,
// whether the keys or the mouse made them.
void BoardAccessibleTest::PickedCellIsSelected() {
    TAccessibleFixture f;
    TBoardControl& b = *f.Board;
    QAccessibleTableInterface* grid = f.Table->tableInterface();
    Keys(b, "", {Qt::Key_Space});
    QCOMPARE(Children(QAccessible::SelectionAdd), (QList<int>{Index(4, 1)}));
    QVERIFY(Seen.back().Selected);
    QVERIFY(f.Cell({4, 1})->state().selected);
    QCOMPARE(grid->selectedCellCount(), 1);
    QCOMPARE(grid->selectedCells(), (QList<QAccessibleInterface*>{f.Cell({4, 1})}));
    QVERIFY(f.Cell({4, 1})->tableCellInterface()->isSelected());
    // Another White piece takes the pick over.
    Seen.clear();
    Keys(b, "d2", {Qt::Key_Space});
    QCOMPARE(Children(QAccessible::SelectionRemove), (QList<int>{Index(4, 1)}));
    QCOMPARE(Children(QAccessible::SelectionAdd), (QList<int>{Index(3, 1)}));
    QVERIFY(!f.Cell({4, 1})->state().selected);
    // Escape puts it back.
    Seen.clear();
    Keys(b, "", {Qt::Key_Escape});
    QCOMPARE(Children(QAccessible::SelectionRemove), (QList<int>{Index(3, 1)}));
    QCOMPARE(grid->selectedCellCount(), 0);
    // A mouse pick selects too, and the move leaves nothing selected.
    Seen.clear();
    QTest::mousePress(&b, Qt::LeftButton, {}, b.SquareRect(6, 0).center());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, b.SquareRect(5, 2).center());
    QCOMPARE(Children(QAccessible::SelectionAdd), (QList<int>{Index(6, 0)}));
    QCOMPARE(Children(QAccessible::SelectionRemove), (QList<int>{Index(6, 0)}));
    QVERIFY(b.ComputerToMove());
    QVERIFY(grid->selectedCells().isEmpty());
    for (int i = 0; i < 64; ++i) QVERIFY(!f.Table->child(i)->state().selected);
}

// A cell's Press action clicks its square, as Space there does.
void BoardAccessibleTest::PressActionClicksTheSquare() {
    TAccessibleFixture f;
    TBoardControl& b = *f.Board;
    QAccessibleActionInterface* g1 = f.Cell({6, 0})->actionInterface();
    QVERIFY(g1);
    QCOMPARE(g1->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    g1->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(b.PickedSquare(), (TPoint{6, 0}));
    f.Cell({5, 2})->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(b.ComputerToMove());
    QCOMPARE(b.Position().GetSquare({5, 2}).Piece, cpKnight);
    QCOMPARE(b.FocusSquare(), (TPoint{4, 1})); // the keys' square stays
}

// The cells have no object of their own: they must go when the board goes.
void BoardAccessibleTest::CellsEndWithTheBoard() {
    QList<QAccessible::Id> ids;
    {
        TAccessibleFixture f;
        for (int i = 0; i < 64; ++i) ids.append(QAccessible::uniqueId(f.Table->child(i)));
        QCOMPARE(QAccessible::accessibleInterface(ids[10]), f.Table->child(10));
    }
    for (QAccessible::Id id : ids) QVERIFY(!QAccessible::accessibleInterface(id));
}

// Any widget that hands over a board's state is seen as the table, read from that state
// alone; a press comes back as the state's signal, and the cells end with the state.
void BoardAccessibleTest::TableReadsOnlyTheStateItIsHanded() {
    { TBoardControl first(nullptr); } // the first board installs the table's factory
    QWidget plain;
    QVERIFY(QAccessible::queryAccessibleInterface(&plain)->role() != QAccessible::Table);
    QWidget host;
    host.resize(320, 320);
    auto* state = new TBoardAccessState(&host);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&host);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->childCount(), 64);
    TFenPosition fen;
    std::string error;
    QVERIFY2(ParseFen("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", fen, error), error.c_str());
    state->Show(fen.Board, {0, 0});
    QAccessibleInterface* a1 = table->child(Index(0, 0));
    QCOMPARE(a1->text(QAccessible::Name), QStringLiteral("A1, белая ладья"));
    QCOMPARE(table->child(Index(4, 1))->text(QAccessible::Name), QStringLiteral("E2, пусто"));
    QVERIFY(a1->state().selected);
    QCOMPARE(table->tableInterface()->selectedCells(), (QList<QAccessibleInterface*>{a1}));
    QCOMPARE(a1->rect().size(), QSize(40, 40));
    QList<TPoint> pressed;
    connect(state, &TBoardAccessState::Pressed, this, [&](TPoint S) { pressed.append(S); });
    table->child(Index(5, 2))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pressed, (QList<TPoint>{{5, 2}}));
    delete state;
    QVERIFY(!a1->isValid());
    QVERIFY(a1->text(QAccessible::Name).isEmpty());
}

QTEST_MAIN(BoardAccessibleTest)
#include "BoardAccessibleTest.moc"

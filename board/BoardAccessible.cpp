// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardAccessible.h"

#include <QCoreApplication>

#include "BoardCellAccessible.h"
#include "BoardGeometry.h"

namespace {

// Must equal the size of FCells, because child() checks an index against this bound before using
// it on the array.
constexpr int CellCount = 64;

// Sends an event of Type for the cell of Square on Board.
void NotifyCell(QWidget* Board, QAccessible::Event Type, TPoint Square) {
    // The state's board pointer is null once the widget is gone, and an event needs an object to
    // be about.
    if (!Board) return;
    QAccessibleEvent event(Board, Type);
    // Qt finds the cell by passing this index to child() of the board's table, so it must follow
    // the same row * 8 + column numbering.
    event.setChild(TBoardAccessible::CellIndex(Square));
    QAccessible::updateAccessibility(&event);
}

// True when a screen reader would name the two squares alike.
bool SameContents(TChessSquare A, TChessSquare B) {
    // For empty squares only Piece counts, so a difference in the other data of two empty squares
    // sends no event.
    if (A.Piece == cpEmpty || B.Piece == cpEmpty) return A.Piece == B.Piece;
    return A == B;
}

} // namespace

TBoardAccessible::TBoardAccessible(TBoardAccessState* AState)
    : QAccessibleWidget(AState->Board(), QAccessible::Table), FState(AState) {}

// The cells have no object of their own, so the cache keeps them until they are deleted.
TBoardAccessible::~TBoardAccessible() {
    for (TBoardCellAccessible* cell : FCells)
        if (cell) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    for (TBoardCellAccessible* header : FRankHeaders)
        if (header) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
}

QAccessibleInterface* TBoardAccessible::Factory(const QString&, QObject* Object) {
    if (!Object || !Object->isWidgetType()) return nullptr;
    // Looking at direct children only keeps a window that merely contains the board somewhere
    // below it from being taken for the table.
    auto* state = Object->findChild<TBoardAccessState*>(QString(), Qt::FindDirectChildrenOnly);
    return state ? new TBoardAccessible(state) : nullptr;
}

void TBoardAccessible::NotifyFocus(const TBoardAccessState& State) {
    // Moving the focus square while the keyboard focus is elsewhere sends nothing, so a reader is
    // not pulled away from the control in use.
    if (State.Focused()) NotifyCell(State.Board(), QAccessible::Focus, State.FocusSquare());
}

void TBoardAccessible::NotifyPick(const TBoardAccessState& State, TPoint Before, TPoint After) {
    if (Before == After) return;
    // The old square is released before the new one is announced. A negative X means no square:
    // going from none to E2 (X 4, Y 1) sends only SelectionAdd, for child 6 * 8 + 4 = 52.
    if (Before.X >= 0) NotifyCell(State.Board(), QAccessible::SelectionRemove, Before);
    if (After.X >= 0) NotifyCell(State.Board(), QAccessible::SelectionAdd, After);
}

// State must already hold the new position when this is called, with Before a copy of the old one.
// After E2-E4, for example, cells 52 and 36 are announced and the other 62 are silent.
void TBoardAccessible::NotifySquares(const TBoardAccessState& State, const TChessPosition& Before) {
    for (int i = 0; i < CellCount; ++i) {
        const TPoint square = CellSquare(i);
        if (!SameContents(Before.GetSquare(square), State.Position().GetSquare(square)))
            NotifyCell(State.Board(), QAccessible::NameChanged, square);
    }
}

QString TBoardAccessible::text(QAccessible::Text Type) const {
    // The default name applies only while the widget has no accessible name of its own, and is
    // translated at each call.
    if (Type == QAccessible::Name && widget()->accessibleName().isEmpty())
        return QCoreApplication::translate("TBoardAccessible", "Доска");
    return QAccessibleWidget::text(Type);
}

int TBoardAccessible::childCount() const {
    return CellCount;
}

QAccessibleInterface* TBoardAccessible::child(int Index) const {
    if (Index < 0 || Index >= CellCount) return nullptr;
    // The array is mutable so that this const method can fill it; later calls return the same
    // cell, which lets indexOfChild compare pointers.
    if (!FCells[Index]) {
        FCells[Index] = new TBoardCellAccessible(FState, CellSquare(Index));
        QAccessible::registerAccessibleInterface(FCells[Index]);
    }
    return FCells[Index];
}

QAccessibleInterface* TBoardAccessible::RankHeader(int Y) const {
    if (Y < 0 || Y > 7) return nullptr;
    if (!FRankHeaders[Y]) {
        // The X of -1 stands for no file. Headers are kept apart from the cells: childCount does
        // not include them and indexOfChild answers -1 for them.
        FRankHeaders[Y] =
            new TBoardCellAccessible(FState, {-1, Y}, TBoardCellAccessible::TKind::RankHeader);
        QAccessible::registerAccessibleInterface(FRankHeaders[Y]);
    }
    return FRankHeaders[Y];
}

int TBoardAccessible::indexOfChild(const QAccessibleInterface* Child) const {
    for (int i = 0; i < CellCount; ++i)
        if (FCells[i] && FCells[i] == Child) return i;
    return -1;
}

// X and Y are screen coordinates.
QAccessibleInterface* TBoardAccessible::childAt(int X, int Y) const {
    const QWidget* board = widget();
    if (!board) return nullptr;
    // SquareAt works in the widget's own coordinates, hence the mapping from the screen. A point
    // that yields a negative X gives null instead of a wrong cell index.
    const TPoint square =
        BoardGeometry::SquareAt(*board, QPointF(board->mapFromGlobal(QPoint(X, Y))));
    return square.X >= 0 ? child(CellIndex(square)) : nullptr;
}

QAccessibleInterface* TBoardAccessible::focusChild() const {
    // FState is tested first because it becomes null when the state object is destroyed, which can
    // happen while this table still exists.
    return FState && FState->Focused() ? child(CellIndex(FState->FocusSquare())) : nullptr;
}

void* TBoardAccessible::interface_cast(QAccessible::InterfaceType Type) {
    // The cast matters because the class has two bases: the caller turns the void pointer straight
    // back into a table interface, so it must point at that base's part of the object.
    if (Type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
}

QAccessibleInterface* TBoardAccessible::caption() const {
    return nullptr;
}

QAccessibleInterface* TBoardAccessible::summary() const {
    return nullptr;
}

QAccessibleInterface* TBoardAccessible::cellAt(int Row, int Column) const {
    // Row and column are checked separately because child() alone would accept a bad pair: row 0,
    // column 8 would become index 8, the cell of A7.
    if (Row < 0 || Row > 7 || Column < 0 || Column > 7) return nullptr;
    return child(Row * 8 + Column);
}

int TBoardAccessible::selectedCellCount() const {
    // At most one square is picked, so the count is 0 or 1 and must agree with the list from
    // selectedCells.
    return FState && FState->PickedSquare().X >= 0 ? 1 : 0;
}

QList<QAccessibleInterface*> TBoardAccessible::selectedCells() const {
    if (!FState || FState->PickedSquare().X < 0) return {};
    const TPoint picked = FState->PickedSquare();
    return {child(CellIndex(picked))};
}

// The file letter.
QString TBoardAccessible::columnDescription(int Column) const {
    if (Column < 0 || Column > 7) return {};
    return QString(QChar(u'A' + Column));
}

// The rank digit.
QString TBoardAccessible::rowDescription(int Row) const {
    if (Row < 0 || Row > 7) return {};
    // Rows run down from rank 8, so the digit falls as the row grows: row 0 gives 8 and row 6
    // gives 2.
    return QString(QChar(u'8' - Row));
}

int TBoardAccessible::selectedColumnCount() const {
    return 0;
}

int TBoardAccessible::selectedRowCount() const {
    return 0;
}

int TBoardAccessible::columnCount() const {
    return 8;
}

int TBoardAccessible::rowCount() const {
    return 8;
}

QList<int> TBoardAccessible::selectedColumns() const {
    return {};
}

QList<int> TBoardAccessible::selectedRows() const {
    return {};
}

bool TBoardAccessible::isColumnSelected(int) const {
    return false;
}

bool TBoardAccessible::isRowSelected(int) const {
    return false;
}

// Whole rows and columns are never selected: a pick is one square.
bool TBoardAccessible::selectRow(int) {
    return false;
}

bool TBoardAccessible::selectColumn(int) {
    return false;
}

bool TBoardAccessible::unselectRow(int) {
    return false;
}

bool TBoardAccessible::unselectColumn(int) {
    return false;
}

// The table's shape never changes.
void TBoardAccessible::modelChange(QAccessibleTableModelChangeEvent*) {}

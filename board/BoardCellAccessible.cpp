// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardCellAccessible.h"

#include <QWidget>
#include <QWindow>

#include "BoardAccessible.h"
#include "BoardControl.h"
#include "SquareNames.h"

// Answers a screen reader's questions about one square by reading the board at the moment of each
// call, so nothing here has to be refreshed when the position, focus or pick changes. The only
// state is the fixed square and a guarded pointer to the board. That pointer turns null when the
// board is destroyed, and the methods that use it then return empty or invalid answers. Row and
// column come from the table's own mapping, and the press action goes back to the board as a
// click.
TBoardCellAccessible::TBoardCellAccessible(TBoardControl* ABoard, TPoint ASquare)
    : Board(ABoard), FSquare(ASquare) {}

bool TBoardCellAccessible::isValid() const {
    return !Board.isNull();
}

QObject* TBoardCellAccessible::object() const {
    // A cell has no QObject, which is why its events are sent through the board with a child
    // index.
    return nullptr;
}

QWindow* TBoardCellAccessible::window() const {
    // The handle is null until the top-level window has a native window.
    return Board ? Board->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TBoardCellAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* TBoardCellAccessible::parent() const {
    // Gives the board's table, the same object that table() returns.
    return Board ? QAccessible::queryAccessibleInterface(Board.data()) : nullptr;
}

QAccessibleInterface* TBoardCellAccessible::child(int) const {
    return nullptr;
}

int TBoardCellAccessible::childCount() const {
    return 0;
}

int TBoardCellAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QString TBoardCellAccessible::text(QAccessible::Text Type) const {
    // Only the name is provided; other kinds of text are empty.
    if (Type != QAccessible::Name || !Board) return {};
    return SquareNames::Cell(FSquare, Board->Position().GetSquare(FSquare));
}

void TBoardCellAccessible::setText(QAccessible::Text, const QString&) {}

// The painted square in screen coordinates.
QRect TBoardCellAccessible::rect() const {
    if (!Board) return {};
    const QRect square = Board->SquareRect(FSquare.X, FSquare.Y);
    // Only the corner needs converting to screen coordinates, as the size is the same in both.
    return QRect(Board->mapToGlobal(square.topLeft()), square.size());
}

QAccessible::Role TBoardCellAccessible::role() const {
    return QAccessible::Cell;
}

QAccessible::State TBoardCellAccessible::state() const {
    QAccessible::State state;
    if (!Board) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    state.readOnly = true;
    // The board keeps its focus square even without the keyboard focus, so both conditions are
    // needed.
    state.focused = Board->hasFocus() && Board->FocusSquare() == FSquare;
    state.selected = isSelected();
    state.invisible = !Board->isVisible();
    return state;
}

void* TBoardCellAccessible::interface_cast(QAccessible::InterfaceType Type) {
    // Each interface is a separate base with its own address, so the conversion must come before
    // the pointer turns into void*.
    if (Type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    if (Type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

bool TBoardCellAccessible::isSelected() const {
    // With nothing picked up the board reports (-1, -1), which equals no cell's square.
    return Board && Board->PickedSquare() == FSquare;
}

QList<QAccessibleInterface*> TBoardCellAccessible::columnHeaderCells() const {
    return {};
}

QList<QAccessibleInterface*> TBoardCellAccessible::rowHeaderCells() const {
    return {};
}

int TBoardCellAccessible::columnIndex() const {
    return TBoardAccessible::CellColumn(FSquare);
}

int TBoardCellAccessible::rowIndex() const {
    return TBoardAccessible::CellRow(FSquare);
}

int TBoardCellAccessible::columnExtent() const {
    return 1;
}

int TBoardCellAccessible::rowExtent() const {
    return 1;
}

QAccessibleInterface* TBoardCellAccessible::table() const {
    return parent();
}

QStringList TBoardCellAccessible::actionNames() const {
    return {pressAction()};
}

void TBoardCellAccessible::doAction(const QString& Name) {
    // Other action names are ignored. The board may still refuse the click, for instance while the
    // computer is to move.
    if (Board && Name == pressAction()) Board->ClickSquare(FSquare);
}

QStringList TBoardCellAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

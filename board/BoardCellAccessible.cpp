// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardCellAccessible.h"

#include <QWidget>
#include <QWindow>

#include "BoardAccessible.h"
#include "BoardGeometry.h"
#include "SquareNames.h"

// Answers a screen reader's questions about one square or one rank header. A cell stores just its
// square and kind and reads the position, pick and focus from the shared TBoardAccessState on each
// call, so a change on the board needs no update here. Methods that read that state check Board()
// first, since the cell may outlive the board. Control flows back to the board through doAction
// alone, whose press ends in TBoardControl::ClickSquare.
TBoardCellAccessible::TBoardCellAccessible(TBoardAccessState* AState, TPoint ASquare, TKind AKind)
    : FState(AState), FSquare(ASquare), FKind(AKind) {}

bool TBoardCellAccessible::isValid() const {
    return Board() != nullptr;
}

QObject* TBoardCellAccessible::object() const {
    return nullptr;
}

QWindow* TBoardCellAccessible::window() const {
    QWidget* board = Board();
    // The handle is taken from the top-level widget, because a child widget usually has no native
    // window of its own.
    return board ? board->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TBoardCellAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* TBoardCellAccessible::parent() const {
    QWidget* board = Board();
    return board ? QAccessible::queryAccessibleInterface(board) : nullptr;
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
    if (Type != QAccessible::Name || !Board()) return {};
    // Y counts from 0, so Y = 3 gives "4"; the sum yields a digit just while Y stays within 0 to
    // 7.
    if (FKind == TKind::RankHeader) return QString(QChar(u'1' + FSquare.Y));
    return SquareNames::Cell(FSquare, FState->Position().GetSquare(FSquare));
}

void TBoardCellAccessible::setText(QAccessible::Text, const QString&) {}

// The painted square in screen coordinates; a header has no place of its own.
QRect TBoardCellAccessible::rect() const {
    QWidget* board = Board();
    if (!board || FKind != TKind::Square) return {};
    // The control's own size is used here, not the device-pixel size that painting uses, so that
    // mapToGlobal gets widget coordinates.
    const QRect square = BoardGeometry::SquareRect(board->size(), FSquare.X, FSquare.Y);
    return QRect(board->mapToGlobal(square.topLeft()), square.size());
}

QAccessible::Role TBoardCellAccessible::role() const {
    return FKind == TKind::RankHeader ? QAccessible::RowHeader : QAccessible::Cell;
}

QAccessible::State TBoardCellAccessible::state() const {
    QAccessible::State state;
    QWidget* board = Board();
    if (!board) {
        state.invalid = true;
        return state;
    }
    state.readOnly = true;
    state.invisible = !board->isVisible();
    // A header leaves with the flags set so far: it can be neither focused nor selected.
    if (FKind != TKind::Square) return state;
    state.focusable = true;
    state.selectable = true;
    state.focused = FState->Focused() && FState->FocusSquare() == FSquare;
    state.selected = isSelected();
    // Relies on focused being set above. With the board focused on E2, E2 stays on screen and D2
    // is offscreen; without board focus neither is.
    state.offscreen = FState->Focused() && !state.focused;
    return state;
}

void* TBoardCellAccessible::interface_cast(QAccessible::InterfaceType Type) {
    // The caller gets a bare void pointer, so each cast must name the exact base: the bases lie at
    // different addresses within the object.
    if (Type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    if (Type == QAccessible::ActionInterface && FKind == TKind::Square)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

bool TBoardCellAccessible::isSelected() const {
    // With nothing picked the board hands over (-1, -1), which equals no real square.
    return Board() && FKind == TKind::Square && FState->PickedSquare() == FSquare;
}

QList<QAccessibleInterface*> TBoardCellAccessible::columnHeaderCells() const {
    return {};
}

// The table's header of this cell's rank; none for a header.
QList<QAccessibleInterface*> TBoardCellAccessible::rowHeaderCells() const {
    // With the board gone parent() is null, and the cast passes that null on to the check below.
    auto* table = dynamic_cast<TBoardAccessible*>(parent());
    if (!table || FKind != TKind::Square) return {};
    return {table->RankHeader(FSquare.Y)};
}

// A rank header stands before column 0.
int TBoardCellAccessible::columnIndex() const {
    return FKind == TKind::RankHeader ? -1 : TBoardAccessible::CellColumn(FSquare);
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
    if (FKind != TKind::Square) return {};
    return {pressAction()};
}

void TBoardCellAccessible::doAction(const QString& Name) {
    // Legality is not checked here; ClickSquare decides, and refuses aloud while the computer is
    // to move.
    if (Board() && FKind == TKind::Square && Name == pressAction()) FState->Press(FSquare);
}

QStringList TBoardCellAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

// SPDX-License-Identifier: GPL-3.0-or-later
// One cell of the board's table as a screen reader sees it: a square named after itself and
// what stands on it, or the header of a rank.
#pragma once

#include <QAccessible>
#include <QPointer>

#include "BoardAccessState.h"
#include "ChessPosition.h"

// A cell made and owned by the board's accessible table, read from the board's state
// (TBoardAccessState). A square's cell is named after the position ("E4, белая пешка"); it is
// focused while it holds the focus square of a board that has the keyboard focus, and selected
// while its piece is picked up; while the board has the focus only the focused cell is showing, so
// that a screen reader that reads a whole row on a change of rank reads the square alone. Its one
// action, Press, asks the board to click the square as Space does. A rank's header is named after
// the rank ("4") and is no child of the table; the files have none, since the file letter begins
// every square's name and a screen reader speaks a new column's header before the square on each
// step sideways.
class TBoardCellAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
  public:
    // What a cell stands for: a square, or the header of a rank.
    enum class TKind { Square, RankHeader };

    // The cell of ASquare; for a rank header only its Y counts.
    TBoardCellAccessible(TBoardAccessState* AState, TPoint ASquare, TKind AKind = TKind::Square);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int X, int Y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int Index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QString text(QAccessible::Text Type) const override;
    void setText(QAccessible::Text Type, const QString& Text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

    QStringList actionNames() const override;
    void doAction(const QString& Name) override;
    QStringList keyBindingsForAction(const QString& Name) const override;

  private:
    QPointer<TBoardAccessState> FState;

    // The board widget; null once it is gone.
    QWidget* Board() const { return FState ? FState->Board() : nullptr; }
    TPoint FSquare;
    TKind FKind;
};

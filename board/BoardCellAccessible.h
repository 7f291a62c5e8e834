// SPDX-License-Identifier: GPL-3.0-or-later
// One square of the board as a screen reader sees it: a table cell named after the square
// and what stands on it.
#pragma once

#include <QAccessible>
#include <QPointer>

#include "ChessPosition.h"

class TBoardControl;

// The cell of one square, made and owned by the board's accessible table. Its name follows
// the position ("E4, белая пешка"); it is focused while it holds the focus square of a
// board that has the keyboard focus, and selected while its piece is picked up. Its one
// action, Press, clicks the square as Space does.
class TBoardCellAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
  public:
    TBoardCellAccessible(TBoardControl* ABoard, TPoint ASquare);

    // The board's square of this cell.
    TPoint Square() const { return FSquare; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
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
    QPointer<TBoardControl> Board;
    TPoint FSquare;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a screen reader sees it: a table of 8 x 8 cells named "Доска", and the
// events that tell a screen reader what changed on it.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <array>

#include "BoardAccessState.h"
#include "ChessPosition.h"

class TBoardCellAccessible;

// The accessible table of a board widget, read from the state it hands over
// (TBoardAccessState). Row 0 is rank 8 and column 0 file A, as the
// board is drawn; cell (row, column) is child row * 8 + column. The focus child is the
// focus square's cell while the board has the keyboard focus; the selected cell is the
// picked square's. The cells are made when first asked for and live as long as the table;
// so do the header cells of the ranks, which carry their digits.
class TBoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit TBoardAccessible(TBoardAccessState* AState);
    ~TBoardAccessible() override;

    // Makes the table of a widget that has a TBoardAccessState child; null for any other
    // object (a factory for QAccessible::installFactory).
    static QAccessibleInterface* Factory(const QString& ClassName, QObject* Object);
    // The table row of Square (rank 8 is row 0).
    static int CellRow(TPoint Square) { return 7 - Square.Y; }
    // The table column of Square (file A is column 0).
    static int CellColumn(TPoint Square) { return Square.X; }
    // The child index of Square's cell.
    static int CellIndex(TPoint Square) { return CellRow(Square) * 8 + CellColumn(Square); }
    // The square of child Index (0 .. 63).
    static TPoint CellSquare(int Index) { return {Index % 8, 7 - Index / 8}; }

    // The header cell of rank Y (0 .. 7: rank 1 .. 8), made when first asked for.
    QAccessibleInterface* RankHeader(int Y) const;

    // Tells a screen reader that the focus square's cell has the focus, when the board has.
    static void NotifyFocus(const TBoardAccessState& State);
    // Tells a screen reader that the picked square went from Before to After ((-1, -1): none).
    static void NotifyPick(const TBoardAccessState& State, TPoint Before, TPoint After);
    // Tells a screen reader which cells changed their names from Before to State's position.
    static void NotifySquares(const TBoardAccessState& State, const TChessPosition& Before);

    QString text(QAccessible::Text Type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int Index) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* childAt(int X, int Y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int Row, int Column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int Column) const override;
    QString rowDescription(int Row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int Column) const override;
    bool isRowSelected(int Row) const override;
    bool selectRow(int Row) override;
    bool selectColumn(int Column) override;
    bool unselectRow(int Row) override;
    bool unselectColumn(int Column) override;
    void modelChange(QAccessibleTableModelChangeEvent* Event) override;

  private:
    // What the board shows; null once the board is going.
    QPointer<TBoardAccessState> FState;
    // The registered cells by child index; null until first asked for.
    mutable std::array<TBoardCellAccessible*, 64> FCells{};
    // The registered headers of the ranks, by Y; null until first asked for.
    mutable std::array<TBoardCellAccessible*, 8> FRankHeaders{};
};

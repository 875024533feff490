// The grid of a data window: shows the table's rows, lets the user pick one and widen a column.
#pragma once

#include "core/shell/GridColumn.h"
#include "ui/shell/TGridDelegate.h"

#include <QTableView>

namespace tb {

class TGridModel;
class TRowsModel;

// A double click on a cell widens its column by 60 and selects whole rows from then on; a double click
// on the grid outside the cells switches between whole-row and single-cell selection. The grid never
// edits: the windows edit through their fields. Choosing a row only asks the window to move there
// (rowChosen); the window's rules decide, and the model then reports where the cursor stands. Scrolled to
// its top over a cursor that opened on its last rows, the grid loads the rows before and keeps showing
// the same rows.
class TDataGrid final : public QTableView {
    Q_OBJECT
public:
    static constexpr int kWidenBy = 60;

    explicit TDataGrid(QWidget* parent = nullptr);

    // Shows the model's rows with its column widths and hidden columns, and follows its current row.
    void setGridModel(TGridModel* model);
    TGridModel* gridModel() const { return m_model; }
    // Shows rows held as data (no cursor to follow), with the same column widths and hidden columns.
    void setRowsModel(TRowsModel* model);
    TGridDelegate* gridDelegate() const { return m_delegate; }

    // Paints cells and the empty part of the grid in these colours.
    void setColors(const GridColors& colors);
    const GridColors& colors() const { return m_delegate->colors(); }

    // The width a column opens with: its heading and its widest expected value whole, at least its
    // description's width.
    int neededWidth(const GridColumn& def) const;

    // Makes this row the grid's current one without reporting it as the user's choice; -1 clears it.
    void showPosition(int position);

signals:
    // The user made this row current (click or keys).
    void rowChosen(int position);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyColumnSpecs(const std::vector<GridColumn>& columns);
    void reachedTop(int value);
    int firstShownColumn() const;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

    TGridModel* m_model = nullptr;
    TGridDelegate* m_delegate;
    bool m_syncing = false;  // moving the current row for the cursor, not for the user
};

}  // namespace tb

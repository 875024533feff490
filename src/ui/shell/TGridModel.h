// The rows of a data window's table as its grid shows them: chosen columns, formatted money and dates.
#pragma once

#include "core/shell/GridColumn.h"
#include "storage/Listeners.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

namespace tb {

class TableCursor;

// Reads the cursor only for the rows a view asks for, so a grid over a large table opens at once.
// The model keeps the row count it had at its last reset: after the cursor is reopened, refreshed or has
// posted or deleted a row, call reload(). Rows the cursor loads by itself (a cursor opened at its end
// reading the rows before or after the loaded ones) reach the view at once: the model takes the cursor's
// rowsLoaded and rowsAppended notices. The view asks for the rows after through fetchMore().
// Nothing the view asks of the model throws: a row that cannot be read (the file locked by another copy of
// the program) shows empty cells, and the failure is told once, through readFailed, after the view has
// finished what it was doing. Until the next reload the model shows only the rows the cursor holds in
// memory and reads nothing more, so a locked file costs one wait rather than one per cell.
class TGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFetchBlock = 512;  // fewest rows loaded at once when the view reaches its top

    // Throws DbError(Misuse) when a column names no column of the cursor's table.
    TGridModel(TableCursor* cursor, std::vector<GridColumn> columns, QObject* parent = nullptr);

    TableCursor* tableCursor() const { return m_cursor; }
    void setTableCursor(TableCursor* cursor);
    const std::vector<GridColumn>& columns() const { return m_columns; }
    const GridColumn& columnAt(int column) const { return m_columns[size_t(column)]; }
    // Index of the grid column showing a table column, or -1.
    int gridColumnOf(const QString& tableColumn) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows for a stored value.
    static QString formatValue(const GridColumn& def, const QVariant& value);
    // What a cell of the column answers for `role` (its text, its check box, its alignment); `stored`
    // gives its stored value, read only for the roles that show it.
    static QVariant cellData(const GridColumn& def, int role, const std::function<QVariant()>& stored);
    // The widest text the column is expected to show, by its format (an amount of "999,999,999.99", the
    // short date of 28 December 2000); for text, `chars` characters; empty when only the heading counts.
    static QString widestValue(const GridColumn& def);

    // Shows the cursor's rows afresh, then tells the view where the cursor stands.
    void reload();
    // True while the cursor has rows before the loaded ones; fetchEarlier() loads a block of them (as many
    // as are loaded, at least kFetchBlock) in front of the rows shown and returns how many came.
    bool canFetchEarlier() const;
    int fetchEarlier();
    // The rows after the loaded ones, read when the view reaches its bottom.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Tells the view that the cursor moved (emits currentRowChanged with the cursor's position).
    void cursorMoved();
    // Every move of the cursor, this one's and any later one's, reaches the view (currentRowChanged).
    void followCursor();

signals:
    // The cursor's current row; -1 when there is none.
    void currentRowChanged(int position);
    // The rows could not be read (or fetched); `message` says why in the user's words. Once per reload.
    void readFailed(const QString& message);

private:
    // The stored value of a cell; invalid once a read failed.
    QVariant storedValue(const QModelIndex& index) const;
    // Runs a read of the cursor; a storage error stops further reads and is told (once).
    bool reading(const std::function<void()>& read) const;
    void resolveColumns();
    void watchLoads();
    void rowsLoaded(int added);
    void rowsAppended(int added);

    TableCursor* m_cursor;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_tableCols;  // table column index of each grid column
    int m_rows = 0;
    bool m_following = false;
    mutable bool m_readFailed = false;  // since the last reload
    Listeners<TableCursor&, int>::Subscription m_loadsHeard;
    Listeners<TableCursor&, int>::Subscription m_appendsHeard;
    Listeners<TableCursor&>::Subscription m_movesHeard;                // the cursor's count at the last reset
};

}  // namespace tb

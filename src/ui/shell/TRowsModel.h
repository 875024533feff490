// Rows the rules read as data (GridRows), shown by a data grid as it shows a table's rows.
#pragma once

#include "core/shell/GridRows.h"
#include "core/shell/PagedRows.h"

#include <QAbstractTableModel>

namespace tb {

// The same formats, alignments and check boxes as TGridModel, over rows held in memory: for a list that
// is no table's cursor (a window's own list, newest first). Nothing is read here; setRows shows new rows.
class TRowsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TRowsModel(std::vector<GridColumn> columns, QObject* parent = nullptr);

    const std::vector<GridColumn>& columns() const { return m_columns; }
    // Shows these rows (their columns are the model's own; the rows' values follow them in order).
    void setRows(const GridRows& rows);
    // Shows rows read a page at a time as the grid asks for them (a list too long to hold); the rules keep
    // `rows` and must let the model go of it (setPagedRows(nullptr)) before they drop it.
    void setPagedRows(PagedRows* rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A page of rows could not be read: said once, after the grid has asked.
    void readFailed(const QString& why);

private:
    std::vector<GridColumn> m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    PagedRows* m_paged = nullptr;
};

}  // namespace tb

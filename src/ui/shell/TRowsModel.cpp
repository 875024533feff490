#include "ui/shell/TRowsModel.h"

#include "ui/shell/TGridModel.h"

namespace tb {

TRowsModel::TRowsModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

void TRowsModel::setRows(const GridRows& rows) {
    beginResetModel();
    m_rows = rows.rows;
    endResetModel();
}

int TRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant TRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const std::vector<QVariant>& row = m_rows[size_t(index.row())];
    const size_t column = size_t(index.column());
    return TGridModel::cellData(m_columns[column], role, [&] { return column < row.size() ? row[column] : QVariant(); });
}

QVariant TRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount() || role != Qt::DisplayRole) return {};
    return m_columns[size_t(section)].header;
}

Qt::ItemFlags TRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace tb

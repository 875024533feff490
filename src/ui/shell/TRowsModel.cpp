/*
 * A read-only table model over one of two sources: a copied list of rows or a PagedRows source
 * read on demand. setRows and setPagedRows each reset the model and drop the other source, and
 * cells are formatted through TGridModel::cellData with this model's columns.
 */
#include "ui/shell/TRowsModel.h"

#include "ui/shell/TGridModel.h"

#include <limits>

namespace tb {

TRowsModel::TRowsModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

void TRowsModel::setRows(const GridRows& rows) {
    beginResetModel();
    m_paged = nullptr;
    m_rows = rows.rows;
    endResetModel();
}

void TRowsModel::setPagedRows(PagedRows* rows) {
    beginResetModel();
    m_rows.clear();
    m_paged = rows;
    endResetModel();
}

int TRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A paged count above the int range is clamped to INT_MAX rows.
    return m_paged ? int(std::min<qint64>(m_paged->count(), std::numeric_limits<int>::max())) : int(m_rows.size());
}

int TRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant TRowsModel::data(const QModelIndex& index, int role) const {
    // Indexes past the current rows or columns answer an empty value instead of reading out of
    // range.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const size_t column = size_t(index.column());
    const std::vector<QVariant>* row = nullptr;
    if (m_paged) {
        // The paged row may come back null, and any failure the source reports is passed on
        // through readFailed.
        row = m_paged->row(index.row());
        if (const QString failure = m_paged->takeFailure(); !failure.isEmpty()) {
            // Told after the grid has finished asking, never from inside its painting.
            auto* self = const_cast<TRowsModel*>(this);
            QMetaObject::invokeMethod(self, [self, failure] { emit self->readFailed(failure); }, Qt::QueuedConnection);
        }
    } else {
        row = &m_rows[size_t(index.row())];
    }
    // A missing row, or one shorter than the columns, gives an invalid stored value.
    return TGridModel::cellData(m_columns[column], role, [&] { return row && column < row->size() ? (*row)[column] : QVariant(); });
}

QVariant TRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount() || role != Qt::DisplayRole) return {};
    return m_columns[size_t(section)].header;
}

Qt::ItemFlags TRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // No ItemIsEditable, so cells can be selected but not edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace tb

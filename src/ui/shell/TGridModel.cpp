/*
 * Presents a TableCursor's rows to a grid view: the cursor holds the rows, and the model mirrors
 * their count in m_rows. For each GridColumn it turns stored values into display text, a check
 * state or an alignment. It listens to the cursor's loads and appends, and to its moves when
 * following, and inserts rows at the top or bottom, or resets when the counts disagree. Reads go
 * through reading, which stops further reads after a DbError and reports the failure once, later.
 * reload and setTableCursor clear the failure and report the current row.
 */
#include "ui/shell/TGridModel.h"

#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "storage/DbError.h"
#include "storage/TableCursor.h"

#include <algorithm>

namespace tb {

TGridModel::TGridModel(TableCursor* cursor, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_cursor(cursor), m_columns(std::move(columns)) {
    resolveColumns();
    m_rows = m_cursor ? m_cursor->count() : 0;
    watchLoads();
}

// All three handles are cleared before listening again, so a new cursor or followCursor replaces
// the old listeners.
void TGridModel::watchLoads() {
    m_loadsHeard.reset();
    m_appendsHeard.reset();
    m_movesHeard.reset();
    if (!m_cursor) return;
    m_loadsHeard = m_cursor->rowsLoaded.listen([this](TableCursor&, int added) { rowsLoaded(added); });
    m_appendsHeard = m_cursor->rowsAppended.listen([this](TableCursor&, int added) { rowsAppended(added); });
    if (m_following)
        m_movesHeard = m_cursor->scrolled.listen([this](TableCursor& c) { emit currentRowChanged(c.position()); });
}

// Rows added at the end are inserted there. Example: m_rows 100, added 50, count 150 gives rows
// 100 to 149. Any mismatch goes to rowsLoaded(-1), which resets.
void TGridModel::rowsAppended(int added) {
    const int now = m_cursor ? m_cursor->count() : 0;
    if (added > 0 && m_rows + added == now) {
        beginInsertRows({}, m_rows, now - 1);
        m_rows = now;
        endInsertRows();
        return;
    }
    rowsLoaded(-1);
}

// Rows read before the current ones are inserted at the top. Example: m_rows 100, added 50, count
// 150 gives rows 0 to 49. When added is not positive or the count disagrees, the whole model is
// reset.
void TGridModel::rowsLoaded(int added) {
    const int now = m_cursor ? m_cursor->count() : 0;
    if (added > 0 && m_rows + added == now) {
        beginInsertRows({}, 0, added - 1);
        m_rows = now;
        endInsertRows();
        return;
    }
    beginResetModel();
    m_rows = now;
    endResetModel();
}

bool TGridModel::canFetchEarlier() const {
    return m_cursor && m_cursor->isOpen() && m_cursor->hasRowsBefore();
}

// Returns how many rows were read, or 0 when there is nothing earlier or a read has failed. The
// rows reach the view through the rowsLoaded listener, not from here.
int TGridModel::fetchEarlier() {
    if (!canFetchEarlier() || m_readFailed) return 0;
    int added = 0;
    // As many as are loaded already: reading back to the first of a million rows stays a few reads.
    reading([&] { added = m_cursor->fetchBefore(std::max(kFetchBlock, m_cursor->count())); });
    return added;
}

bool TGridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_cursor && m_cursor->isOpen() && m_cursor->hasRowsAfter();
}

void TGridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent) || m_readFailed) return;
    // The block size doubles what is loaded: 200 rows read 200 more, then 400. The new rows arrive
    // through rowsAppended.
    reading([&] { m_cursor->fetchAfter(std::max(kFetchBlock, m_cursor->count())); });
}

// Returns true when the read succeeded. m_readFailed is set from this const method, and later
// calls return false at once, so only the first failure is reported. Exceptions other than DbError
// pass through.
bool TGridModel::reading(const std::function<void()>& read) const {
    if (m_readFailed) return false;
    QString message;
    try {
        read();
        return true;
    } catch (const DbError& e) {
        message = storageFailureText(e);
    }
    m_readFailed = true;
    // Told once the view is done: the window shows it in a modal box, which must not open in a paint.
    auto* self = const_cast<TGridModel*>(this);
    QMetaObject::invokeMethod(self, [self, message] { emit self->readFailed(message); }, Qt::QueuedConnection);
    return false;
}

// Maps the grid column to its table column through m_tableCols. A read that fails here leaves
// value an invalid QVariant.
QVariant TGridModel::storedValue(const QModelIndex& index) const {
    const int column = m_tableCols[size_t(index.column())];
    // After a failed read the rows already in memory still show; the others stay empty.
    if (m_readFailed) return m_cursor->heldValueAt(index.row(), column).value_or(QVariant());
    QVariant value;
    reading([&] { value = m_cursor->valueAt(index.row(), column); });
    return value;
}

// With no cursor every grid column maps to -1.
void TGridModel::resolveColumns() {
    m_tableCols.assign(m_columns.size(), -1);
    if (!m_cursor) return;
    for (size_t i = 0; i < m_columns.size(); ++i) m_tableCols[i] = m_cursor->table().require(m_columns[i].column);
}

// Swaps the cursor inside a reset, clears any failure, listens to the new cursor, then reports its
// current row.
void TGridModel::setTableCursor(TableCursor* cursor) {
    beginResetModel();
    m_cursor = cursor;
    resolveColumns();
    m_rows = m_cursor ? m_cursor->count() : 0;
    m_readFailed = false;
    watchLoads();
    endResetModel();
    cursorMoved();
}

// Returns -1 when no grid column shows that table column.
int TGridModel::gridColumnOf(const QString& tableColumn) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].column == tableColumn) return int(i);
    return -1;
}

int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int TGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

// A meaning function overrides every format, null values included. Otherwise null gives empty
// text. Money uses the column's picture when it has one. A stored date that does not parse shows
// empty.
QString TGridModel::formatValue(const GridColumn& def, const QVariant& value) {
    if (def.meaning) return def.meaning(value);
    if (value.isNull()) return {};
    switch (def.format) {
    case GridColumn::Text:
        return value.toString();
    case GridColumn::Masked:
        return value.toString().isEmpty() ? QString() : QStringLiteral("********");
    case GridColumn::Money:
        return def.picture.isEmpty() ? moneyText(value.toDouble()) : formatPicture(value.toDouble(), def.picture);
    case GridColumn::Price:
        return priceText(value.toDouble());
    case GridColumn::Quantity:
        return quantityText(value.toDouble());
    case GridColumn::Date: {
        const QDateTime dt = fromStoredDateTime(value.toString());
        return dt.isValid() ? shortDate(dt.date()) : QString();
    }
    case GridColumn::DateTime: {
        const QDateTime dt = fromStoredDateTime(value.toString());
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    }
    case GridColumn::Bool:
        return {};  // shown by its check box
    case GridColumn::Integer:
        return QString::number(value.toLongLong());
    }
    return value.toString();
}

// Gives sample text for sizing a column. Date and DateTime use a moment whose day, month and time
// fields all have two digits. When chars is longer than the sample, the sample becomes that many
// 'n's: chars 12 against Integer's 8 digits gives 12 'n's. Text and Bool rely on chars alone.
QString TGridModel::widestValue(const GridColumn& def) {
    // Every digit is drawn as wide as the widest one in most fonts; nines and eights are used to be sure.
    const QDateTime late(QDate(2000, 12, 28), QTime(23, 58, 58));
    QString widest;
    switch (def.format) {
    case GridColumn::Money:
        widest = formatValue(def, 999999999.99);
        break;
    case GridColumn::Price:
        widest = priceText(99999.9999);
        break;
    case GridColumn::Quantity:
        widest = quantityText(99999.999999);
        break;
    case GridColumn::Date:
        widest = shortDate(late.date());
        break;
    case GridColumn::DateTime:
        widest = shortDateLongTime(late);
        break;
    case GridColumn::Integer:
        widest = QStringLiteral("99999999");
        break;
    case GridColumn::Masked:
        widest = QStringLiteral("********");
        break;
    case GridColumn::Text:
    case GridColumn::Bool:
        break;
    }
    // Text of an average width: mostly lower-case letters.
    if (def.chars > widest.size()) widest = QString(def.chars, QLatin1Char('n'));
    return widest;
}

// Returns nothing with no cursor, or for a row or column outside the model.
QVariant TGridModel::data(const QModelIndex& index, int role) const {
    if (!m_cursor || !index.isValid() || index.row() >= m_rows || index.column() >= columnCount()) return {};
    return cellData(m_columns[size_t(index.column())], role, [&] { return storedValue(index); });
}

// The value is read through stored only for the roles that need it, so alignment and other roles
// read nothing. A Bool column shows only its check, ticked when the value is non-zero.
QVariant TGridModel::cellData(const GridColumn& def, int role, const std::function<QVariant()>& stored) {
    switch (role) {
    case Qt::DisplayRole:
        if (def.format == GridColumn::Bool) return {};
        return formatValue(def, stored());
    case Qt::CheckStateRole:
        if (def.format != GridColumn::Bool) return {};
        return stored().toLongLong() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (def.align) return int(def.align);
        if (def.format == GridColumn::Money || def.format == GridColumn::Price || def.format == GridColumn::Quantity ||
            def.format == GridColumn::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Only horizontal display headers have text; rows have no header.
QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return m_columns[size_t(section)].header;
    return {};
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The windows edit through their fields; the grid only shows and chooses rows.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Counts the rows again and clears the failure, so reads resume, then reports the current row.
void TGridModel::reload() {
    beginResetModel();
    m_rows = m_cursor ? m_cursor->count() : 0;
    m_readFailed = false;
    endResetModel();
    cursorMoved();
}

// Reports -1 when there is no cursor.
void TGridModel::cursorMoved() { emit currentRowChanged(m_cursor ? m_cursor->position() : -1); }

// Listens again so the cursor's moves now emit currentRowChanged.
void TGridModel::followCursor() {
    m_following = true;
    watchLoads();
}

}  // namespace tb

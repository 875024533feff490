#include "storage/TableCursor.h"

#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <algorithm>
#include <cstring>

namespace tb {

namespace {

constexpr int kBlock = 64;          // rows read at once
constexpr int kCacheLimit = 4096;   // rows kept in memory before the cache starts over

// Storage classes in the engine's sort order: null, numbers, text, blobs.
int storageRank(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        return 1;
    case QMetaType::QByteArray:
        return 3;
    default:
        return 2;
    }
}

// Compares two stored values the way the engine orders them (binary text order).
int compareStored(const QVariant& a, const QVariant& b) {
    const int ra = storageRank(a);
    const int rb = storageRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1: {
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const QByteArray x = a.toString().toUtf8(), y = b.toString().toUtf8();
        const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        if (c != 0) return c < 0 ? -1 : 1;
        return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
    }
    default: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        if (c != 0) return c < 0 ? -1 : 1;
        return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
    }
    }
}

// What a value becomes when stored in a column of the given type, so that the edit buffer reads like a
// stored row.
QVariant normalised(ColType type, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (type) {
    case ColType::Id:
    case ColType::Integer:
    case ColType::Boolean:
        if (v.typeId() == QMetaType::Bool) return QVariant(qint64(v.toBool() ? 1 : 0));
        if (v.typeId() == QMetaType::Double) return QVariant(qint64(v.toDouble()));
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 n = v.toString().trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : v;
        }
        return QVariant(v.toLongLong());
    case ColType::Number:
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(d) : v;
        }
        return QVariant(v.toDouble());
    case ColType::DateTime:
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (v.typeId() == QMetaType::QDate)
            return QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
        return QVariant(v.toString());
    case ColType::Blob:
        return QVariant(v.toByteArray());
    case ColType::Text:
    case ColType::LongText:
        if (v.typeId() == QMetaType::QString) return v;
        if (v.typeId() == QMetaType::Double) return QVariant(QString::number(v.toDouble(), 'g', 15));
        return QVariant(v.toString());
    }
    return v;
}

// Moving away from a row being edited would leave the edit buffer over another row, and the next post()
// would write it there; the edit must be posted or cancelled first.
void refuseWhileEditing(bool editing, const char* what) {
    if (editing)
        throw DbError(DbError::Kind::Misuse, 0,
                      QStringLiteral("%1: post or cancel the edited row first").arg(QLatin1String(what)));
}

}  // namespace

TableCursor::TableCursor(Database& db, const TableDef& table) : m_db(&db), m_table(&table) {
    QStringList cols;
    for (const auto& c : table.columns()) cols << QLatin1Char('"') + c.name + QLatin1Char('"');
    m_selectList = cols.join(QStringLiteral(", "));
}

TableCursor::TableCursor(Database& db, const QString& tableName) : TableCursor(db, Schema::table(tableName)) {}

void TableCursor::prepareOpen(const Filter& filter, const QString& order) {
    // Check names before anything changes.
    QVariantList params;
    const QString where = whereClause(*m_table, filter, params);
    const std::vector<int> orderCols = parseOrder(*m_table, order);
    m_filter = filter;
    m_order = order;
    m_orderCols = orderCols;
    m_where = where;
    m_whereParams = params;
    m_cache.clear();
    m_buffer.clear();
    m_state = State::Browse;
}

void TableCursor::open(const Filter& filter, const QString& order) {
    prepareOpen(filter, order);
    try {
        loadKeys();
    } catch (...) {
        close();
        throw;
    }
    m_pos = m_keys.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_keys.empty();
    scrolled();
}

void TableCursor::openAtEnd(const Filter& filter, const QString& order, int rows) {
    prepareOpen(filter, order);
    try {
        loadTail(std::max(1, rows));
    } catch (...) {
        close();
        throw;
    }
    m_pos = int(m_keys.size()) - 1;
    m_eof = true;
    m_bof = m_keys.empty();
    scrolled();
}

void TableCursor::close() {
    m_state = State::Inactive;
    m_headMissing = false;
    m_keys.clear();
    m_keys.shrink_to_fit();
    m_cache.clear();
    m_buffer.clear();
    m_pos = -1;
    m_bof = m_eof = true;
}

void TableCursor::loadKeys() {
    QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(m_table->name());
    if (!m_where.isEmpty()) sql += QStringLiteral(" WHERE ") + m_where;
    sql += QStringLiteral(" ORDER BY ") + orderClause(*m_table, m_orderCols);
    Statement st = m_db->prepare(sql);
    st.bindAll(m_whereParams);
    std::vector<qint64> keys;
    keys.reserve(m_keys.size() > 0 ? m_keys.size() + 16 : 256);
    while (st.step()) keys.push_back(st.int64(0));
    m_keys.swap(keys);
    m_headMissing = false;
}

// The last `rows` rows in view, read backwards from the end of the index so that the cost does not depend
// on how many rows come before them.
void TableCursor::loadTail(int rows) {
    QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(m_table->name());
    if (!m_where.isEmpty()) sql += QStringLiteral(" WHERE ") + m_where;
    sql += QStringLiteral(" ORDER BY ") + orderClause(*m_table, m_orderCols, true) + QStringLiteral(" LIMIT ?");
    Statement st = m_db->prepare(sql);
    QVariantList params = m_whereParams;
    params << qint64(rows) + 1;  // one more tells whether rows are left before
    st.bindAll(params);
    std::vector<qint64> keys;
    keys.reserve(size_t(rows) + 1);
    while (st.step()) keys.push_back(st.int64(0));
    m_headMissing = int(keys.size()) > rows;
    if (m_headMissing) keys.pop_back();
    std::reverse(keys.begin(), keys.end());
    m_keys.swap(keys);
}

int TableCursor::fetchBefore(int rows) {
    requireBrowse("fetchBefore");
    if (!m_headMissing || rows <= 0) return 0;
    const int before = count();
    if (m_keys.empty()) {
        fetchAll();
        return count() - before;
    }
    // Read on backwards from the first loaded row, which must come back first: if it does not, rows were
    // added or removed elsewhere and everything is read afresh.
    QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(m_table->name());
    if (!m_where.isEmpty()) sql += QStringLiteral(" WHERE ") + m_where;
    sql += QStringLiteral(" ORDER BY ") + orderClause(*m_table, m_orderCols, true) + QStringLiteral(" LIMIT ? OFFSET ?");
    Statement st = m_db->prepare(sql);
    QVariantList params = m_whereParams;
    params << qint64(rows) + 2 << qint64(before) - 1;
    st.bindAll(params);
    std::vector<qint64> got;
    got.reserve(size_t(rows) + 2);
    while (st.step()) got.push_back(st.int64(0));
    if (got.empty() || got.front() != m_keys.front()) {
        fetchAll();
        return count() - before;
    }
    const bool more = int(got.size()) > rows + 1;
    if (more) got.pop_back();
    std::vector<qint64> keys;
    keys.reserve(got.size() - 1 + m_keys.size());
    keys.insert(keys.end(), got.rbegin(), got.rend() - 1);
    keys.insert(keys.end(), m_keys.begin(), m_keys.end());
    const int added = int(got.size()) - 1;
    m_keys.swap(keys);
    m_headMissing = more;
    if (m_pos >= 0) m_pos += added;
    rowsLoaded(added);
    return added;
}

void TableCursor::fetchAll() {
    requireBrowse("fetchAll");
    if (!m_headMissing) return;
    const std::vector<qint64> loaded = m_keys;
    const qint64 current = (m_pos >= 0 && m_pos < int(m_keys.size())) ? m_keys[size_t(m_pos)] : 0;
    loadKeys();
    const size_t added = m_keys.size() >= loaded.size() ? m_keys.size() - loaded.size() : 0;
    if (m_keys.size() >= loaded.size() && std::equal(loaded.begin(), loaded.end(), m_keys.begin() + qsizetype(added))) {
        if (m_pos >= 0) m_pos += int(added);
        rowsLoaded(int(added));
        return;
    }
    // Rows were written elsewhere since the last rows were read: place the current row again.
    const auto it = current == 0 ? m_keys.end() : std::find(m_keys.begin(), m_keys.end(), current);
    if (it != m_keys.end())
        m_pos = int(it - m_keys.begin());
    else
        m_pos = m_keys.empty() ? -1 : std::clamp(m_pos + int(added), 0, int(m_keys.size()) - 1);
    rowsLoaded(-1);
}

void TableCursor::rowsLoaded(int added) {
    if (added != 0 && afterRowsLoaded) afterRowsLoaded(*this, added);
}

int TableCursor::countRows(Database& db, const TableDef& table, const Filter& filter) {
    QVariantList params;
    const QString where = whereClause(table, filter, params);
    QString sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table.name());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return int(db.scalar(sql, params).toLongLong());
}

const TableCursor::Row* TableCursor::rowAt(int position) const {
    if (position < 0 || position >= int(m_keys.size())) return nullptr;
    const qint64 id = m_keys[size_t(position)];
    auto it = m_cache.constFind(id);
    if (it != m_cache.constEnd()) return &it.value();
    if (m_cache.size() > kCacheLimit) m_cache.clear();
    // Read a block around the row: grids and navigation ask for neighbours next.
    const int from = std::max(0, position - kBlock / 4);
    const int to = std::min(int(m_keys.size()), from + kBlock);
    QVariantList ids;
    for (int p = from; p < to; ++p) {
        const qint64 k = m_keys[size_t(p)];
        if (k == id || !m_cache.contains(k)) ids << k;
    }
    QStringList marks;
    marks.reserve(ids.size());
    for (int i = 0; i < ids.size(); ++i) marks << QStringLiteral("?");
    Statement st = m_db->prepare(QStringLiteral("SELECT rowid, %1 FROM \"%2\" WHERE rowid IN (%3)")
                                     .arg(m_selectList, m_table->name(), marks.join(QLatin1Char(','))));
    st.bindAll(ids);
    const int n = m_table->columnCount();
    while (st.step()) {
        Row row(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) row[size_t(c)] = st.value(c + 1);
        m_cache.insert(st.int64(0), std::move(row));
    }
    it = m_cache.constFind(id);
    return it != m_cache.constEnd() ? &it.value() : nullptr;
}

// Every written row is kept for the view; the cache starts over when full, so that a long session of
// saves does not grow without end.
void TableCursor::cacheRow(qint64 id, Row row) {
    if (m_cache.size() > kCacheLimit) m_cache.clear();
    m_cache.insert(id, std::move(row));
}

void TableCursor::scrolled() {
    if (afterScroll) afterScroll(*this);
}

void TableCursor::requireBrowse(const char* what) const {
    if (m_state == State::Inactive)
        throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("%1: cursor is not open").arg(QLatin1String(what)));
}

void TableCursor::first() {
    requireBrowse("first");
    refuseWhileEditing(isEditing(), "first");
    fetchAll();
    m_pos = m_keys.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_keys.empty();
    scrolled();
}

void TableCursor::last() {
    requireBrowse("last");
    refuseWhileEditing(isEditing(), "last");
    m_pos = int(m_keys.size()) - 1;
    m_eof = true;
    m_bof = m_keys.empty();
    scrolled();
}

void TableCursor::next() {
    requireBrowse("next");
    refuseWhileEditing(isEditing(), "next");
    if (m_pos + 1 < int(m_keys.size())) {
        ++m_pos;
        m_bof = false;
        m_eof = false;
        scrolled();
    } else {
        m_eof = true;
    }
}

void TableCursor::prior() {
    requireBrowse("prior");
    refuseWhileEditing(isEditing(), "prior");
    // Each read back doubles the rows loaded, so stepping back through a long history stays cheap.
    if (m_pos == 0 && m_headMissing) fetchBefore(std::max(kTailRows, count()));
    if (m_pos > 0) {
        --m_pos;
        m_bof = false;
        m_eof = false;
        scrolled();
    } else {
        m_bof = true;
    }
}

bool TableCursor::moveTo(int position) {
    requireBrowse("moveTo");
    refuseWhileEditing(isEditing(), "moveTo");
    if (position < 0 || position >= int(m_keys.size())) return false;
    m_pos = position;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

bool TableCursor::moveToRowId(qint64 rowId) {
    refuseWhileEditing(isEditing(), "moveToRowId");
    auto it = std::find(m_keys.begin(), m_keys.end(), rowId);
    if (it == m_keys.end() && m_headMissing) {
        fetchAll();
        it = std::find(m_keys.begin(), m_keys.end(), rowId);
    }
    if (it == m_keys.end()) return false;
    return moveTo(int(it - m_keys.begin()));
}

bool TableCursor::locate(const Keys& keys) {
    requireBrowse("locate");
    refuseWhileEditing(isEditing(), "locate");
    Filter f = m_filter;
    for (const auto& [col, val] : keys) f.push_back({col, FilterOp::Eq, val});
    QVariantList params;
    const QString where = whereClause(*m_table, f, params);
    QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(m_table->name());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderClause(*m_table, m_orderCols) + QStringLiteral(" LIMIT 1");
    const QVariant id = m_db->scalar(sql, params);
    if (!id.isValid()) return false;
    return moveToRowId(id.toLongLong());
}

QVariant TableCursor::value(int column) const {
    if (column < 0 || column >= m_table->columnCount()) return {};
    if (isEditing()) return m_buffer[size_t(column)];
    const Row* r = rowAt(m_pos);
    return r ? (*r)[size_t(column)] : QVariant();
}

QVariant TableCursor::value(const QString& column) const { return value(m_table->require(column)); }

QDateTime TableCursor::dateTime(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull()) return {};
    QDateTime dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(v.toString(), Qt::ISODate);
    return dt;
}

bool TableCursor::isNull(const QString& column) const {
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

QVariant TableCursor::valueAt(int position, int column) const {
    // An edited row shows its edit at its place; a new row is not in the view until it is posted.
    if (m_state == State::Edit && position == m_pos) return value(column);
    const Row* r = rowAt(position);
    return (r && column >= 0 && column < int(r->size())) ? (*r)[size_t(column)] : QVariant();
}

qint64 TableCursor::rowId() const {
    if (m_state == State::Insert || m_pos < 0 || m_pos >= int(m_keys.size())) return 0;
    return m_keys[size_t(m_pos)];
}

void TableCursor::append() {
    requireBrowse("append");
    if (isEditing()) cancel();
    m_buffer.assign(size_t(m_table->columnCount()), QVariant());
    m_modified.assign(size_t(m_table->columnCount()), false);
    m_state = State::Insert;
    if (onNewRecord) onNewRecord(*this);
}

void TableCursor::edit() {
    requireBrowse("edit");
    if (isEditing()) return;
    // The row is read afresh: another window may have changed it (a balance moved by a transaction)
    // since it was shown, and an edit must start from what is stored.
    if (m_pos >= 0 && m_pos < int(m_keys.size())) m_cache.remove(m_keys[size_t(m_pos)]);
    const Row* r = rowAt(m_pos);
    if (!r) throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("edit: no current row"));
    m_buffer = *r;
    m_modified.assign(size_t(m_table->columnCount()), false);
    m_state = State::Edit;
}

void TableCursor::setValue(const QString& column, const QVariant& v) {
    const int c = m_table->require(column);
    if (!isEditing()) throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("setValue outside editing: %1").arg(column));
    if (m_table->columns()[size_t(c)].type == ColType::Id) return;  // the engine numbers rows
    m_buffer[size_t(c)] = normalised(m_table->columns()[size_t(c)].type, v);
    m_modified[size_t(c)] = true;
}

bool TableCursor::isModified(const QString& column) const {
    const int c = m_table->require(column);
    return isEditing() && m_modified[size_t(c)];
}

bool TableCursor::post() {
    if (!isEditing()) return true;
    if (beforePost && !beforePost(*this)) return false;
    const int n = m_table->columnCount();
    qint64 id = 0;
    const int oldPos = m_pos;
    if (m_state == State::Insert) {
        QStringList cols, marks;
        QVariantList params;
        for (int c = 0; c < n; ++c) {
            const ColumnDef& def = m_table->columns()[size_t(c)];
            if (def.type == ColType::Id) continue;
            cols << QLatin1Char('"') + def.name + QLatin1Char('"');
            marks << QStringLiteral("?");
            params << m_buffer[size_t(c)];
        }
        m_db->run(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(m_table->name(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  params);
        id = m_db->lastInsertRowId();
    } else {
        id = m_keys[size_t(m_pos)];
        QStringList sets;
        QVariantList params;
        for (int c = 0; c < n; ++c) {
            if (!m_modified[size_t(c)]) continue;
            sets << QLatin1Char('"') + m_table->columns()[size_t(c)].name + QStringLiteral("\" = ?");
            params << m_buffer[size_t(c)];
        }
        if (!sets.isEmpty()) {
            params << id;
            m_db->run(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(m_table->name(), sets.join(QStringLiteral(", "))),
                      params);
        }
        m_keys.erase(m_keys.begin() + m_pos);
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_cache.remove(id);
    placeAfterWrite(id, oldPos);
    if (afterPost) afterPost(*this);
    scrolled();
    return true;
}

bool TableCursor::sortsBefore(const Row& a, qint64 aId, const Row& b, qint64 bId) const {
    for (int c : m_orderCols) {
        const int r = compareStored(a[size_t(c)], b[size_t(c)]);
        if (r != 0) return r < 0;
    }
    return aId < bId;
}

void TableCursor::placeAfterWrite(qint64 id, int fallback) {
    // Does the written row still pass the filter?
    QVariantList params{id};
    QString sql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(m_selectList, m_table->name());
    if (!m_where.isEmpty()) sql += QStringLiteral(" AND ") + m_where;
    params << m_whereParams;
    Statement st = m_db->prepare(sql);
    st.bindAll(params);
    if (!st.step()) {
        m_pos = m_keys.empty() ? -1 : std::clamp(fallback, 0, int(m_keys.size()) - 1);
        m_bof = m_eof = m_keys.empty();
        return;
    }
    Row row(static_cast<size_t>(m_table->columnCount()));
    for (int c = 0; c < m_table->columnCount(); ++c) row[size_t(c)] = st.value(c);
    if (m_headMissing) {
        const Row* firstLoaded = m_keys.empty() ? nullptr : rowAt(0);
        if (!firstLoaded || !sortsBefore(*firstLoaded, m_keys.front(), row, id)) {
            // Its place may lie among the rows not loaded: read them all (the written row with them).
            loadKeys();
            const auto it = std::find(m_keys.begin(), m_keys.end(), id);
            m_pos = it != m_keys.end() ? int(it - m_keys.begin()) : std::clamp(fallback, 0, int(m_keys.size()) - 1);
            cacheRow(id, std::move(row));
            m_bof = m_eof = false;
            rowsLoaded(-1);
            return;
        }
    }
    // Binary search for its place among the rows in view.
    int lo = 0, hi = int(m_keys.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const Row* r = rowAt(mid);
        if (r && sortsBefore(*r, m_keys[size_t(mid)], row, id))
            lo = mid + 1;
        else
            hi = mid;
    }
    m_keys.insert(m_keys.begin() + lo, id);
    cacheRow(id, std::move(row));
    m_pos = lo;
    m_bof = m_eof = false;
}

void TableCursor::cancel() {
    if (!isEditing()) return;
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    if (m_pos >= int(m_keys.size())) m_pos = int(m_keys.size()) - 1;
    scrolled();
}

void TableCursor::remove() {
    requireBrowse("remove");
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (isEditing()) cancel();
    if (m_pos < 0) return;
    const qint64 id = m_keys[size_t(m_pos)];
    m_db->run(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(m_table->name()), {id});
    m_keys.erase(m_keys.begin() + m_pos);
    m_cache.remove(id);
    if (m_keys.empty() && m_headMissing) {
        // The last loaded row went: the rows before it come in, and the new last row is current.
        loadTail(kTailRows);
        m_pos = int(m_keys.size()) - 1;
        rowsLoaded(-1);
    }
    if (m_pos >= int(m_keys.size())) m_pos = int(m_keys.size()) - 1;
    m_bof = m_eof = m_keys.empty();
    scrolled();
}

void TableCursor::setOrder(const QString& order) {
    requireBrowse("setOrder");
    const std::vector<int> cols = parseOrder(*m_table, order);
    const qint64 current = rowId();
    m_order = order;
    m_orderCols = cols;
    loadKeys();
    const auto it = current == 0 ? m_keys.end() : std::find(m_keys.begin(), m_keys.end(), current);
    if (it != m_keys.end()) {
        m_pos = int(it - m_keys.begin());
        m_bof = m_eof = false;
    } else {
        m_pos = m_keys.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_keys.empty();
    }
    scrolled();
}

void TableCursor::refresh() {
    requireBrowse("refresh");
    if (isEditing()) cancel();
    const qint64 current = rowId();
    const int oldPos = m_pos;
    m_cache.clear();
    if (m_headMissing) {
        // The same number of last rows again; everything when the current row is no longer among them.
        loadTail(std::max(int(m_keys.size()), 1));
        const auto it = current == 0 ? m_keys.end() : std::find(m_keys.begin(), m_keys.end(), current);
        if (it == m_keys.end()) loadKeys();
    } else {
        loadKeys();
    }
    if (current != 0 && moveToRowId(current)) return;
    m_pos = m_keys.empty() ? -1 : std::clamp(oldPos, 0, int(m_keys.size()) - 1);
    m_bof = m_eof = m_keys.empty();
    scrolled();
}

}  // namespace tb

/*
 * Moves a cursor over one table's rows as they appear through a filter and an order. The view's
 * row ids are kept in m_keys in view order, either all of them or a window, with m_headMissing and
 * m_tailMissing marking rows not loaded at each end. ViewKeys answers every key query (all, head,
 * tail, before or after a key), the window grows through fetchBefore and fetchAfter or is rebuilt
 * around the current row, and column values are read lazily in blocks into m_cache, keyed by row
 * id. Navigation only moves m_pos and refuses to run while an edit is pending. Listeners learn of
 * changes through rowsLoaded, rowsAppended and scrolled, and open or openAtEnd must come before
 * any call that checks requireBrowse.
 */
#include "storage/TableCursor.h"

#include "storage/DbError.h"
#include "storage/Schema.h"

#include <algorithm>

namespace tb {

namespace {

constexpr int kBlock = 64;          // rows read at once
constexpr int kCacheLimit = 4096;   // rows kept in memory before the cache starts over

}  // namespace

// Moving away from a row being edited would leave the edit buffer over another row, and the next post()
// would write it there; the edit must be posted or cancelled first.
void TableCursor::refuseWhileEditing(bool editing, const char* what) {
    // Code 0 is used because no engine call failed.
    if (editing)
        throw DbError(DbError::Kind::Misuse, 0,
                      QStringLiteral("%1: post or cancel the edited row first").arg(QLatin1String(what)));
}

TableCursor::TableCursor(Database& db, const TableDef& table) : m_db(&db), m_table(&table) {
    QStringList cols;
    // Each column name is double-quoted; the list is built once and reused by every row read.
    for (const auto& c : table.columns()) cols << QLatin1Char('"') + c.name + QLatin1Char('"');
    m_selectList = cols.join(QStringLiteral(", "));
}

TableCursor::TableCursor(Database& db, const QString& tableName) : TableCursor(db, Schema::table(tableName)) {}

void TableCursor::prepareOpen(const Filter& filter, const QString& order) {
    // Check names before anything changes.
    std::vector<int> orderCols = parseOrder(*m_table, order);
    // If building the view throws, every member below still holds its old value.
    ViewKeys view(*m_db, *m_table, filter, orderCols);
    m_filter = filter;
    m_order = order;
    m_orderCols = std::move(orderCols);
    m_view = std::move(view);
    // Cached rows and any edit buffer are dropped; the cursor comes out in browse state even if an
    // edit was pending.
    m_cache.clear();
    m_buffer.clear();
    m_state = State::Browse;
}

void TableCursor::open(const Filter& filter, const QString& order) {
    prepareOpen(filter, order);
    // An unwindowed cursor holds every key of the view, which decides how setOrder and refresh
    // reload later.
    m_windowed = false;
    try {
        loadKeys();
    } catch (...) {
        // After a failed load the cursor is closed instead of being left with the new view and
        // stale keys.
        close();
        throw;
    }
    standOnFirst();
    tellScrolled();
}

void TableCursor::openAtEnd(const Filter& filter, const QString& order, int rows) {
    prepareOpen(filter, order);
    m_windowed = true;
    try {
        // At least one row is asked for, even if rows is zero or negative.
        loadTail(std::max(1, rows));
    } catch (...) {
        close();
        throw;
    }
    standOnLast();
    tellScrolled();
}

void TableCursor::close() {
    m_state = State::Inactive;
    m_windowed = m_headMissing = m_tailMissing = false;
    m_keys.clear();
    // Gives back the memory a full key list may have held.
    m_keys.shrink_to_fit();
    m_cache.clear();
    m_buffer.clear();
    m_view.reset();
    m_pos = -1;
    m_bof = m_eof = true;
}

// ---- the loaded window ----

void TableCursor::loadKeys() {
    m_keys = m_view->all();
    m_headMissing = m_tailMissing = false;
}

void TableCursor::loadHead(int rows) {
    // For rows 50, 51 ids mean more rows follow: the flag is set and the 51st id is dropped.
    std::vector<qint64> keys = m_view->head(rows + 1);  // one more tells whether rows are left after
    m_tailMissing = int(keys.size()) > rows;
    if (m_tailMissing) keys.pop_back();
    m_keys.swap(keys);
    m_headMissing = false;
}

// The last `rows` rows in view, read backwards from the end of the index so that the cost does not depend
// on how many rows come before them.
void TableCursor::loadTail(int rows) {
    std::vector<qint64> keys = m_view->tail(rows + 1);
    // For rows 50, 51 ids mean more rows come before: the earliest id, at the front, is dropped.
    m_headMissing = int(keys.size()) > rows;
    if (m_headMissing) keys.erase(keys.begin());
    m_keys.swap(keys);
    m_tailMissing = false;
}

int TableCursor::loadAround(qint64 rowId, const ViewKeys::Key& key, bool inView, int before, int after) {
    // Each side asks for one extra row to learn whether more lie beyond; above comes back nearest
    // first and is reversed when copied in.
    std::vector<qint64> above = m_view->before(key, rowId, before + 1);
    std::vector<qint64> below = m_view->after(key, rowId, after + 1);
    const bool headMissing = int(above.size()) > before;
    const bool tailMissing = int(below.size()) > after;
    if (headMissing) above.pop_back();
    if (tailMissing) below.pop_back();
    std::vector<qint64> keys;
    keys.reserve(above.size() + below.size() + 1);
    keys.insert(keys.end(), above.rbegin(), above.rend());
    // A row that has left the view still places the window by its key, but is not itself included.
    if (inView) keys.push_back(rowId);
    keys.insert(keys.end(), below.begin(), below.end());
    m_keys.swap(keys);
    m_headMissing = headMissing;
    m_tailMissing = tailMissing;
    // The index of rowId in the new window, or where it would stand when not in view; with 3 rows
    // above, this is 3.
    return int(above.size());
}

int TableCursor::reopenAt(qint64 rowId, int before, int after) {
    // Still in view: the window is centred on the row at its current place.
    if (const std::optional<ViewKeys::Key> key = m_view->keyOf(rowId))
        return loadAround(rowId, *key, true, before, after);
    // Gone from the view: its last known place, when the row is still held, else the end.
    const auto held = m_cache.constFind(rowId);
    if (held != m_cache.constEnd()) {
        const int at = loadAround(rowId, m_view->keyOfRow(held.value()), false, before, after);
        // The row's old place can equal count() when nothing follows it, so it is clamped to the
        // last row; an empty window gives -1.
        return std::min(at, count() - 1);
    }
    // Otherwise the end of the view is loaded, at least as many rows as were asked for around the
    // row.
    loadTail(std::max(kTailRows, before + after));
    return count() - 1;
}

void TableCursor::reloadWindow(int moreBefore, int moreAfter) {
    if (m_keys.empty()) {
        loadTail(kTailRows);
        m_pos = count() - 1;
    } else {
        // The anchor is clamped so a position of -1, or one past the end, anchors on an edge row.
        const int anchor = std::clamp(m_pos, 0, count() - 1);
        const int before = std::max(kTailRows, anchor + moreBefore);
        // Keeps the loaded span and widens the side being fetched; anchor 40 of 100 rows with
        // moreAfter 20 asks for 40 before and 79 after, or kTailRows on a side where that is
        // larger.
        const int after = std::max(kTailRows, count() - anchor - 1 + moreAfter);
        const int at = reopenAt(m_keys[size_t(anchor)], before, after);
        // A cursor standing before the first row, at -1, stays there.
        if (m_pos >= 0) m_pos = at;
    }
    // -1 tells listeners the whole window changed, not a count of rows added in front.
    tellRowsLoaded(-1);
}

bool TableCursor::endUnchanged(bool last) const {
    if (m_keys.empty()) return true;
    // Only the single end row is read: the end counts as unchanged if that id equals the loaded
    // edge; an empty view gives false.
    const std::vector<qint64> end = last ? m_view->tail(1) : m_view->head(1);
    return !end.empty() && end.front() == (last ? m_keys.back() : m_keys.front());
}

// As many rows from the end as are loaded (at least a block), read from the end of the index: when they
// reach the loaded rows they join them, so that going to the first row after scrolling up keeps what was
// read; else they replace them.
void TableCursor::loadEnd(bool last) {
    const int rows = std::max(kTailRows, count());
    std::vector<qint64> end = last ? m_view->tail(rows + 1) : m_view->head(rows + 1);
    if (!m_keys.empty()) {
        const qint64 edge = last ? m_keys.back() : m_keys.front();
        // If the loaded edge is among the rows read from the end, the rows between are joined to
        // the window instead of replacing it.
        const auto it = std::find(end.begin(), end.end(), edge);
        if (it != end.end()) {
            if (last) {
                // With end [5,6,7,8] and the loaded last row 6, it points at 6 and added is 2, so
                // 7 and 8 are appended.
                const int added = int(end.end() - it) - 1;
                m_keys.insert(m_keys.end(), it + 1, end.end());
                m_tailMissing = false;
                tellRowsAppended(added);
            } else {
                const int added = int(it - end.begin());
                m_keys.insert(m_keys.begin(), end.begin(), it);
                m_headMissing = false;
                // Rows added in front shift every position, so m_pos moves by their count to stay
                // on the same row.
                if (m_pos >= 0) m_pos += added;
                tellRowsLoaded(added);
            }
            return;
        }
    }
    // The extra row asked for means more rows lie beyond; it is dropped from the far side, the
    // front for a tail read and the back for a head read.
    const bool more = int(end.size()) > rows;
    if (more) {
        if (last)
            end.erase(end.begin());
        else
            end.pop_back();
    }
    m_keys.swap(end);
    m_headMissing = last && more;
    m_tailMissing = !last && more;
    tellRowsLoaded(-1);
}

int TableCursor::fetchBefore(int rows) {
    requireBrowse("fetchBefore");
    return fetchMore(false, rows);
}

int TableCursor::fetchAfter(int rows) {
    requireBrowse("fetchAfter");
    return fetchMore(true, rows);
}

int TableCursor::fetchMore(bool last, int rows) {
    bool& missing = last ? m_tailMissing : m_headMissing;
    // Returns 0 when that side is already complete or no rows are asked for.
    if (!missing || rows <= 0) return 0;
    const int before = count();
    // The window reaches the view's other end: rows added there elsewhere mean the window is out of date.
    // It is read afresh, except under an edit, whose row must stay where it is.
    const bool otherEndMissing = last ? m_headMissing : m_tailMissing;
    const bool moved = !isEditing() && !otherEndMissing && !endUnchanged(!last);
    const qint64 edge = m_keys.empty() ? 0 : (last ? m_keys.back() : m_keys.front());
    // No edge key, whether because the view moved or the window is empty, sends the call to a full
    // rebuild around the current row.
    const std::optional<ViewKeys::Key> edgeKey = moved || m_keys.empty() ? std::nullopt : m_view->keyOf(edge);
    if (!edgeKey) {
        // Under an edit the window must not be rebuilt, so nothing is fetched.
        if (isEditing()) return 0;
        if (last)
            reloadWindow(0, rows);
        else
            reloadWindow(rows, 0);
        // Counts the net change in window size, which after a rebuild can differ from the rows
        // asked for.
        return count() - before;
    }
    std::vector<qint64> got = last ? m_view->after(*edgeKey, edge, rows + 1) : m_view->before(*edgeKey, edge, rows + 1);
    const bool more = int(got.size()) > rows;
    if (more) got.pop_back();
    const int added = int(got.size());
    // The flag now says whether rows are still left beyond the new edge.
    missing = more;
    if (last) {
        m_keys.insert(m_keys.end(), got.begin(), got.end());
        tellRowsAppended(added);
    } else {
        // Read nearest first, the rows go in before the first one in the view's order.
        m_keys.insert(m_keys.begin(), got.rbegin(), got.rend());
        if (m_pos >= 0) m_pos += added;
        tellRowsLoaded(added);
    }
    return added;
}

void TableCursor::fetchAll() {
    requireBrowse("fetchAll");
    if (!m_headMissing && !m_tailMissing) return;
    // A copy of the loaded ids, used to test whether the full list only extends them.
    const std::vector<qint64> loaded = m_keys;
    const bool reachedEnd = !m_tailMissing;
    // 0 stands for no current row, as in rowId.
    const qint64 current = (m_pos >= 0 && m_pos < int(m_keys.size())) ? m_keys[size_t(m_pos)] : 0;
    loadKeys();
    const size_t added = m_keys.size() >= loaded.size() ? m_keys.size() - loaded.size() : 0;
    // The cheap case: the window had reached the end and the loaded ids are the last ids of the
    // full list; loaded [7,8,9] against a full [1..9] gives added 6, and the position shifts by 6.
    if (reachedEnd && m_keys.size() >= loaded.size() &&
        std::equal(loaded.begin(), loaded.end(), m_keys.begin() + qsizetype(added))) {
        if (m_pos >= 0) m_pos += int(added);
        tellRowsLoaded(int(added));
        return;
    }
    // Rows were written elsewhere since the last rows were read, or rows after came too: place the
    // current row again.
    const auto it = current == 0 ? m_keys.end() : std::find(m_keys.begin(), m_keys.end(), current);
    if (it != m_keys.end())
        m_pos = int(it - m_keys.begin());
    else
        m_pos = m_keys.empty() ? -1 : std::clamp(m_pos + int(added), 0, int(m_keys.size()) - 1);
    tellRowsLoaded(-1);
}

void TableCursor::tellRowsLoaded(int added) {
    // A zero count is not announced; -1 passes through as a full change.
    if (added != 0) rowsLoaded.notify(*this, added);
}

void TableCursor::tellRowsAppended(int added) {
    // Only a positive number of appended rows is announced.
    if (added > 0) rowsAppended.notify(*this, added);
}

int TableCursor::countRows(Database& db, const TableDef& table, const Filter& filter) {
    QVariantList params;
    const QString where = whereClause(table, filter, params);
    // Counts straight from the table with the view's WHERE clause; no cursor is needed.
    QString sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table.name());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return int(db.scalar(sql, params).toLongLong());
}

// ---- rows ----

const TableCursor::Row* TableCursor::rowAt(int position) const {
    if (position < 0 || position >= int(m_keys.size())) return nullptr;
    const qint64 id = m_keys[size_t(position)];
    auto it = m_cache.constFind(id);
    if (it != m_cache.constEnd()) return &it.value();
    // The whole cache is dropped at once rather than row by row; a pointer returned earlier is
    // good only until the cache changes.
    if (m_cache.size() > kCacheLimit) m_cache.clear();
    // Read a block around the row: grids and navigation ask for neighbours next.
    const int from = std::max(0, position - kBlock / 4);
    const int to = std::min(int(m_keys.size()), from + kBlock);
    QVariantList ids;
    for (int p = from; p < to; ++p) {
        const qint64 k = m_keys[size_t(p)];
        // Rows already cached are not read again.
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
        // Column 0 is rowid, so table column c is result column c+1; values are typed by what the
        // cell holds.
        for (int c = 0; c < n; ++c) row[size_t(c)] = st.value(c + 1);
        m_cache.insert(st.int64(0), std::move(row));
    }
    it = m_cache.constFind(id);
    // A row deleted elsewhere after its id was loaded is not read back, and the result is null.
    return it != m_cache.constEnd() ? &it.value() : nullptr;
}

// Every written row is kept for the view; the cache starts over when full, so that a long session of
// saves does not grow without end.
void TableCursor::cacheRow(qint64 id, Row row) {
    if (m_cache.size() > kCacheLimit) m_cache.clear();
    m_cache.insert(id, std::move(row));
}

void TableCursor::tellScrolled() {
    scrolled.notify(*this);
}

void TableCursor::requireBrowse(const char* what) const {
    // Only the Inactive state is refused; Edit and Insert pass.
    if (m_state == State::Inactive)
        throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("%1: cursor is not open").arg(QLatin1String(what)));
}

// ---- navigation ----

void TableCursor::standOnFirst() {
    // An empty view leaves m_pos at -1 with both bof and eof set.
    m_pos = m_keys.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_keys.empty();
}

void TableCursor::standOnLast() {
    m_pos = int(m_keys.size()) - 1;
    m_eof = true;
    m_bof = m_keys.empty();
}

void TableCursor::first() {
    requireBrowse("first");
    refuseWhileEditing(isEditing(), "first");
    // Reads the head of the view so that index 0 is the view's first row.
    if (m_headMissing) loadEnd(false);
    standOnFirst();
    tellScrolled();
}

void TableCursor::last() {
    requireBrowse("last");
    refuseWhileEditing(isEditing(), "last");
    if (m_tailMissing) loadEnd(true);
    standOnLast();
    tellScrolled();
}

void TableCursor::next() {
    requireBrowse("next");
    refuseWhileEditing(isEditing(), "next");
    // At the last loaded row with more beyond, a block is fetched first; if none arrive, eof is
    // set and no scrolled notice goes out.
    if (m_pos + 1 >= count() && m_tailMissing) fetchAfter(kTailRows);
    if (m_pos + 1 < int(m_keys.size())) {
        ++m_pos;
        m_bof = false;
        m_eof = false;
        tellScrolled();
    } else {
        m_eof = true;
    }
}

void TableCursor::prior() {
    requireBrowse("prior");
    refuseWhileEditing(isEditing(), "prior");
    // A fetch before shifts m_pos by the rows added, so the step back below lands on the row just
    // before.
    if (m_pos == 0 && m_headMissing) fetchBefore(kTailRows);
    if (m_pos > 0) {
        --m_pos;
        m_bof = false;
        m_eof = false;
        tellScrolled();
    } else {
        m_bof = true;
    }
}

bool TableCursor::moveTo(int position) {
    requireBrowse("moveTo");
    refuseWhileEditing(isEditing(), "moveTo");
    // Only positions inside the loaded window are accepted.
    if (position < 0 || position >= int(m_keys.size())) return false;
    m_pos = position;
    m_bof = m_eof = false;
    tellScrolled();
    return true;
}

bool TableCursor::moveToRowId(qint64 rowId) {
    refuseWhileEditing(isEditing(), "moveToRowId");
    const auto it = std::find(m_keys.begin(), m_keys.end(), rowId);
    if (it != m_keys.end()) return moveTo(int(it - m_keys.begin()));
    // With every key loaded, an id not found is not in the view; a closed cursor also stops here,
    // its keys empty and both flags false.
    if (!m_headMissing && !m_tailMissing) return false;
    // Not loaded: a window around it, when it is in view at all.
    const std::optional<ViewKeys::Key> key = m_view->keyOf(rowId);
    if (!key) return false;
    // The window is replaced by one around the row, and the earlier keys are dropped.
    const int at = loadAround(rowId, *key, true, kTailRows, kTailRows);
    tellRowsLoaded(-1);
    return moveTo(at);
}

bool TableCursor::locate(const Keys& keys) {
    requireBrowse("locate");
    refuseWhileEditing(isEditing(), "locate");
    Filter f = m_filter;
    // The key conditions are added to the cursor's own filter, so only a row in view can match and
    // the first in view order wins.
    for (const auto& [col, val] : keys) f.push_back({col, FilterOp::Eq, val});
    QVariantList params;
    const QString where = whereClause(*m_table, f, params);
    QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(m_table->name());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderClause(*m_table, m_orderCols) + QStringLiteral(" LIMIT 1");
    const QVariant id = m_db->scalar(sql, params);
    // No matching row gives an invalid value.
    if (!id.isValid()) return false;
    return moveToRowId(id.toLongLong());
}

bool TableCursor::locatePrefix(const QString& column, const QString& prefix) {
    requireBrowse("locatePrefix");
    refuseWhileEditing(isEditing(), "locatePrefix");
    const qint64 id = m_view->firstWithPrefix(m_table->require(column), prefix);
    // 0 means no row has that prefix.
    return id != 0 && moveToRowId(id);
}

void TableCursor::setOrder(const QString& order) {
    requireBrowse("setOrder");
    std::vector<int> cols = parseOrder(*m_table, order);
    ViewKeys view(*m_db, *m_table, m_filter, cols);
    const qint64 current = rowId();
    m_order = order;
    m_orderCols = std::move(cols);
    m_view = std::move(view);
    bool found = false;
    if (m_windowed) {
        // The rows around the current one in the new order: never every row number of the view.
        const std::optional<ViewKeys::Key> key = current == 0 ? std::nullopt : m_view->keyOf(current);
        found = key.has_value();
        if (found)
            m_pos = loadAround(current, *key, true, kTailRows, kTailRows);
        else
            loadHead(kTailRows);
        tellRowsLoaded(-1);
    } else {
        loadKeys();
        // An unwindowed cursor reloads every key and searches for the current row.
        const auto it = current == 0 ? m_keys.end() : std::find(m_keys.begin(), m_keys.end(), current);
        found = it != m_keys.end();
        if (found) m_pos = int(it - m_keys.begin());
    }
    if (found) {
        m_bof = m_eof = false;
    } else {
        standOnFirst();
    }
    tellScrolled();
}

void TableCursor::refresh() {
    requireBrowse("refresh");
    // A pending edit or insert is discarded, not posted.
    if (isEditing()) cancel();
    const qint64 current = rowId();
    const int oldPos = m_pos;
    if (m_windowed && (m_headMissing || m_tailMissing) && !m_keys.empty()) {
        // As many rows around the current one as were loaded; up to the end when the end was loaded.
        const int anchor = std::clamp(oldPos, 0, count() - 1);
        // Reloads as many rows as were around the anchor; 120 loaded with the anchor at 20 gives
        // 20 before and 99 after, and a side whose end was loaded keeps at least kTailRows so rows
        // added there show.
        int before = anchor, after = count() - anchor - 1;
        if (!m_headMissing) before = std::max(before, kTailRows);
        if (!m_tailMissing) after = std::max(after, kTailRows);
        const int at = reopenAt(m_keys[size_t(anchor)], before, after);
        // The cache is cleared so that values are read afresh.
        m_cache.clear();
        m_pos = m_keys.empty() ? -1 : at;
        m_bof = m_eof = m_keys.empty();
        tellScrolled();
        return;
    }
    m_cache.clear();
    if (m_headMissing || m_tailMissing) loadTail(kTailRows);  // nothing was loaded
    else loadKeys();
    // moveToRowId repositions and notifies; if the row is gone, the old index is clamped instead.
    if (current != 0 && moveToRowId(current)) return;
    m_pos = m_keys.empty() ? -1 : std::clamp(oldPos, 0, int(m_keys.size()) - 1);
    m_bof = m_eof = m_keys.empty();
    tellScrolled();
}

// ---- values ----

QVariant TableCursor::value(int column) const {
    if (column < 0 || column >= m_table->columnCount()) return {};
    // While editing, the buffer answers with the values not yet posted.
    if (isEditing()) return m_buffer[size_t(column)];
    const Row* r = rowAt(m_pos);
    return r ? (*r)[size_t(column)] : QVariant();
}

QVariant TableCursor::value(const QString& column) const { return value(m_table->require(column)); }

QDateTime TableCursor::dateTime(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull()) return {};
    // Text in the form the binding uses is tried first, then ISO 8601.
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

std::optional<QVariant> TableCursor::heldValueAt(int position, int column) const {
    if (m_state == State::Edit && position == m_pos)
        return column >= 0 && column < int(m_buffer.size()) ? m_buffer[size_t(column)] : QVariant();
    // Never reads the database: nullopt means the row is not in the cache.
    if (position < 0 || position >= int(m_keys.size())) return std::nullopt;
    const auto it = m_cache.constFind(m_keys[size_t(position)]);
    if (it == m_cache.constEnd()) return std::nullopt;
    return (column >= 0 && column < int(it->size())) ? (*it)[size_t(column)] : QVariant();
}

qint64 TableCursor::rowId() const {
    // 0 means no row: during an insert, or when the position is outside the window.
    if (m_state == State::Insert || m_pos < 0 || m_pos >= int(m_keys.size())) return 0;
    return m_keys[size_t(m_pos)];
}

}  // namespace tb

// The table cursor's editing: the edit buffer, writing a row and placing it in the loaded rows, deleting.
#include "storage/DbError.h"
#include "storage/StoredValue.h"
#include "storage/TableCursor.h"

#include <algorithm>

namespace tb {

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
    if (m_pos < 0 || m_pos >= int(m_keys.size())) throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("edit: no current row"));
    m_cache.remove(m_keys[size_t(m_pos)]);
    const Row* r = rowAt(m_pos);
    // Deleted by another connection since the rows were loaded: there is nothing left to edit.
    if (!r) throw DbError(DbError::Kind::RowGone, 0, QStringLiteral("edit: the row is no longer stored"));
    m_buffer = *r;
    m_modified.assign(size_t(m_table->columnCount()), false);
    m_state = State::Edit;
}

void TableCursor::setValue(const QString& column, const QVariant& v) {
    const int c = m_table->require(column);
    if (!isEditing()) throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("setValue outside editing: %1").arg(column));
    if (m_table->columns()[size_t(c)].type == ColType::Id) return;  // the engine numbers rows
    m_buffer[size_t(c)] = storedForm(m_table->columns()[size_t(c)].type, v);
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
            // No row changed: another connection deleted it meanwhile, and the edit has nowhere to go.
            if (m_db->run(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(m_table->name(), sets.join(QStringLiteral(", "))),
                          params) == 0)
                throw DbError(DbError::Kind::RowGone, 0, QStringLiteral("post: the row is no longer stored"));
        }
        m_keys.erase(m_keys.begin() + m_pos);
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_cache.remove(id);
    placeAfterWrite(id, oldPos);
    if (afterPost) afterPost(*this);
    tellScrolled();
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
    if (!m_view->where().isEmpty()) sql += QStringLiteral(" AND ") + m_view->where();
    params << m_view->whereParams();
    Statement st = m_db->prepare(sql);
    st.bindAll(params);
    if (!st.step()) {
        if (m_keys.empty() && (m_headMissing || m_tailMissing)) {
            // The only loaded row left the view: the last rows come in.
            loadTail(kTailRows);
            tellRowsLoaded(-1);
            fallback = count() - 1;
        }
        m_pos = m_keys.empty() ? -1 : std::clamp(fallback, 0, int(m_keys.size()) - 1);
        m_bof = m_eof = m_keys.empty();
        return;
    }
    Row row(static_cast<size_t>(m_table->columnCount()));
    for (int c = 0; c < m_table->columnCount(); ++c) row[size_t(c)] = st.value(c);
    // Its place may lie among the rows not loaded, before or after the loaded ones: the rows around it
    // are read instead.
    // (A row read for the view may drop the other rows held: each is compared as soon as it is read.)
    const auto sortsBeforeRow = [&](int position, bool loadedFirst) {
        const Row* r = m_keys.empty() ? nullptr : rowAt(position);
        if (!r) return false;
        return loadedFirst ? sortsBefore(*r, m_keys[size_t(position)], row, id) : sortsBefore(row, id, *r, m_keys[size_t(position)]);
    };
    const bool beforeLoaded = m_headMissing && !sortsBeforeRow(0, true);
    const bool afterLoaded = m_tailMissing && !sortsBeforeRow(count() - 1, false);
    if (beforeLoaded || afterLoaded) {
        const ViewKeys::Key key = m_view->keyOfRow(row);
        cacheRow(id, std::move(row));
        m_pos = loadAround(id, key, true, kTailRows, kTailRows);
        m_bof = m_eof = false;
        tellRowsLoaded(-1);
        return;
    }
    // Binary search for its place among the loaded rows.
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
    tellScrolled();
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
    // The last loaded row: its place tells which rows come in after it is gone.
    std::optional<ViewKeys::Key> place;
    if (count() == 1 && (m_headMissing || m_tailMissing))
        if (const Row* r = rowAt(m_pos)) place = m_view->keyOfRow(*r);
    m_db->run(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(m_table->name()), {id});
    m_keys.erase(m_keys.begin() + m_pos);
    m_cache.remove(id);
    if (m_keys.empty() && (m_headMissing || m_tailMissing)) {
        // The rows next to it come in, and the row that followed it (else the new last row) is current.
        if (place) {
            m_pos = loadAround(id, *place, false, kTailRows, kTailRows);
        } else {
            loadTail(kTailRows);
            m_pos = count() - 1;
        }
        tellRowsLoaded(-1);
    } else if (m_pos >= count() && m_tailMissing) {
        fetchAfter(kTailRows);  // the row that followed was not loaded yet
    }
    if (m_pos >= int(m_keys.size())) m_pos = int(m_keys.size()) - 1;
    m_bof = m_eof = m_keys.empty();
    tellScrolled();
}

}  // namespace tb

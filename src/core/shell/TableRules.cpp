/*
 * Backs a window that edits one table of the signed-on user's database. openTable makes a
 * connection and a cursor and hooks the cursor's new-row and before-post steps to newRecord,
 * checkRow and the optional stamp columns. Saving and deleting then run inside a transaction, and
 * any storage error becomes a refusal. The other calls check for a cursor first and do nothing
 * without one. Helpers parse typed amounts and days.
 */
#include "core/shell/TableRules.h"

#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

namespace tb {

TableRules::~TableRules() = default;

bool TableRules::openTable(const QString& table, const Filter& filter, const QString& order, const Stamps& stamps) {
    // The cursor is built on *m_db, so it is dropped before the connection it reads.
    m_cursor.reset();
    m_db.reset();
    m_stamps = stamps;
    m_db = connectUserDatabase(m_state);
    if (!m_db) return false;
    m_cursor = std::make_unique<TableCursor>(*m_db, table);
    m_cursor->onNewRecord = [this](TableCursor& c) {
        // A new row gets the subclass's defaults first; the created stamp is set afterwards, when
        // a column for it is named.
        newRecord(c);
        if (!m_stamps.created.isEmpty()) c.setValue(m_stamps.created, stamp());
    };
    m_cursor->beforePost = [this](TableCursor& c) {
        // The hook can only answer yes or no, so the refusal is kept in m_refusal for
        // postInTransaction to return. Only a row that passes gets its updated stamp.
        m_refusal = checkRow(c);
        if (!m_refusal.ok) return false;
        if (!m_stamps.updated.isEmpty()) c.setValue(m_stamps.updated, stamp());
        return true;
    };
    try {
        m_cursor->open(filter, order);
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_cursor.reset();
    }
    return m_cursor != nullptr;
}

void TableRules::reopenWith(const Filter& filter) {
    if (!m_cursor) return;
    const qint64 current = m_cursor->rowId();
    m_cursor->open(filter, m_cursor->order());
    // A rowId of 0 means there was no current row; otherwise the reopened cursor is moved back to
    // the same row.
    if (current) m_cursor->moveToRowId(current);
}

void TableRules::close() {
    m_cursor.reset();
    m_db.reset();
}

Outcome TableRules::cancel() {
    if (TableCursor* c = cursor(); c && c->isEditing()) {
        c->cancel();
        // The cancelled row is read again as stored before the window is told the row changed.
        c->invalidate(c->rowId());
    }
    rowChanged();
    return Outcome::done();
}

Outcome TableRules::save() {
    if (!m_cursor || !m_cursor->isEditing()) return Outcome::done();
    return postInTransaction();
}

Outcome TableRules::postInTransaction(const std::function<void(Database&, TableCursor&)>& edit) {
    if (!m_cursor) return Outcome::done();
    // Cleared first, so a refusal left over from an earlier save is never returned for this one.
    m_refusal = Outcome::done();
    try {
        Transaction tx(*m_db);
        if (edit) edit(*m_db, *m_cursor);
        // A row refused by checkRow returns that refusal before commit, so the edit made above is
        // not kept.
        if (!m_cursor->post()) return m_refusal;
        tx.commit();
    } catch (const DbError& e) {
        // Nothing was kept. What the user typed stays, to be saved again once the file takes it, or
        // cancelled; a row that left editing is shown as stored.
        if (!m_cursor->isEditing()) m_cursor->refresh();
        return Outcome::refused(saveFailedPrefix() + storageFailureText(e));
    }
    rowChanged();
    return Outcome::done();
}

bool TableRules::dropUnposted() {
    // Only an unsaved new row is dropped; a stored row being edited is left as it is.
    if (!m_cursor || m_cursor->state() != TableCursor::State::Insert) return false;
    cancel();
    return true;
}

Outcome TableRules::removeStored(const std::function<void(Database&)>& dependents) {
    if (!m_cursor) return Outcome::refused({});
    try {
        Transaction tx(*m_db);
        // Dependent rows go in the same transaction as the row itself, so both are committed
        // together.
        if (dependents) dependents(*m_db);
        m_cursor->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_cursor->refresh();
        rowChanged();
        return Outcome::refused(deleteFailedPrefix() + storageFailureText(e));
    }
    rowChanged();
    return Outcome::done();
}

bool TableRules::startEditing() {
    if (!m_cursor) return false;
    if (m_cursor->isEditing()) return true;
    if (m_cursor->isEmpty()) return false;
    m_cursor->edit();
    return true;
}

bool TableRules::carriedBy(const QString& table, const QString& userColumn, const QString& column,
                           const QString& stored) {
    const QString value = stored.trimmed();
    // A blank value is carried by nothing, and so is any value when no database is open.
    if (!m_db || value.isEmpty()) return false;
    const TableDef& def = Schema::table(table);
    auto count = [&](const QString& v) {
        return TableCursor::countRows(*m_db, def, {{userColumn, FilterOp::Eq, m_state.USER_ID}, {column, FilterOp::Eq, v}});
    };
    try {
        if (count(value) > 0) return true;
        // A value stored with blanks around it is carried as it was stored.
        return stored != value && count(stored) > 0;
    } catch (const DbError&) {
        return false;  // a table that cannot be read does not stand in the way
    }
}

// The current local time, in the form dates are stored.
QString TableRules::stamp() { return toStoredDateTime(QDateTime::currentDateTime()); }

std::optional<double> TableRules::typedAmount(const QString& text) {
    // A blank field counts as 0. For example, "  " gives 0.0, while "abc" gives nothing.
    if (text.trimmed().isEmpty()) return 0.0;
    bool ok = false;
    const double v = parseNumber(text, &ok);
    if (!ok) return std::nullopt;
    return v;
}

Outcome TableRules::notAnAmount(const QString& caption, const QString& column) {
    return Outcome::refused(caption + QStringLiteral(" must be an amount, such as 1250.00"), column);
}

std::optional<QDateTime> TableRules::typedDay(const QString& text) {
    const QDate d = parseShortDate(text);
    if (!d.isValid()) return std::nullopt;
    // A typed day becomes midnight of that day; text that does not parse gives nothing.
    return QDateTime(d, QTime(0, 0));
}

}  // namespace tb

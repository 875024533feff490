#include "core/transactions/TransactionRules.h"

#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "core/shell/TransactionNumber.h"
#include "storage/DbError.h"
#include "storage/Transaction.h"

namespace tb {

std::function<Filter(const AppState&)> TransactionFamily::ofUser(const QString& userColumn) {
    return [userColumn](const AppState& state) { return Filter{{userColumn, FilterOp::Eq, state.USER_ID}}; };
}

QString TransactionFamily::order(std::initializer_list<QString> columns) {
    return orderOf(columns);
}

TransactionRules::TransactionRules(AppState& state, Asker& ask, TransactionFamily family)
    : m_state(state), m_ask(ask), m_family(std::move(family)) {}

TransactionRules::~TransactionRules() = default;

Filter TransactionRules::rowFilter() const { return m_family.rows ? m_family.rows(m_state) : Filter{}; }

// ---- open and close ----

Outcome TransactionRules::open() {
    close();
    m_pending.clear();
    m_status.clear();
    m_sort = 0;
    m_nextNumber = 1;
    opening();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_rows = std::make_unique<TableCursor>(*m_db, m_family.table);
    m_rowMoves = m_rows->scrolled.listen([this](TableCursor&) {
        if (!m_quiet) rowChanged();
    });
    try {
        Quiet quiet(*this);
        // Only the newest rows are read at first: the window opens on them, and decades of older ones are
        // read when the user goes up to them.
        m_rows->openAtEnd(rowFilter(), m_family.orders.front());
        if (!m_rows->isEmpty()) m_nextNumber = m_rows->text(m_family.number).trimmed().toLongLong() + 1;
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_rows.reset();
    }
    loadLists();
    if (!m_rows) return Outcome::done();
    if (m_rows->isEmpty()) return newRow();
    {
        Quiet quiet(*this);
        firstRow();
    }
    rowChanged();
    return {true, {}, Outcome::Channel::None, m_family.firstField};
}

void TransactionRules::close() {
    m_rowMoves = {};
    m_rows.reset();
    m_db.reset();
    m_modified = false;
}

// ---- new rows and editing ----

QString TransactionRules::takeNumber() {
    // The highest number stored may have grown since the window opened (another session of the user).
    qint64 next = m_nextNumber;
    try {
        const QString stored =
            nextTransactionNumber(*m_db, m_family.table, m_family.user, m_family.number, m_state.USER_ID, m_family.archive);
        next = std::max(next, stored.trimmed().toLongLong());
    } catch (const DbError&) {
    }
    const QString number = transactionNumberAfter(next - 1);
    if (!number.isEmpty()) m_nextNumber = next + 1;
    return number;
}

Outcome TransactionRules::newRow() {
    if (!m_rows) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_rows->isEditing()) m_rows->cancel();
    return startRow();
}

Outcome TransactionRules::startRow() {
    const QString number = takeNumber();
    if (number.isEmpty()) return refuse(Outcome::refused(m_family.numbersUsedUp));
    prepareNewRow();
    TableCursor& c = *m_rows;
    {
        Quiet quiet(*this);
        c.append();
    }
    c.setValue(m_family.user, m_state.USER_ID);
    c.setValue(m_family.number, number);
    m_startedAt = QDateTime::currentDateTime();
    c.setValue(m_family.created, toStoredDateTime(m_startedAt));
    fillNewRow();
    return {true, {}, Outcome::Channel::None, newRowField()};
}

bool TransactionRules::beginEditing() {
    if (!m_rows) return false;
    if (m_rows->isEditing()) return true;
    if (m_rows->isEmpty()) {
        newRow();
        return m_rows->isEditing();
    }
    m_rows->edit();
    return true;
}

bool TransactionRules::touch() {
    if (!beginEditing()) return false;
    m_modified = true;
    m_fieldFocused = true;
    return true;
}

bool TransactionRules::hasPendingEdit() {
    // A refused save is saved again, to be refused again while it is not corrected.
    return m_rows && m_rows->isEditing() && (m_modified || !m_pending.isEmpty());
}

Outcome TransactionRules::typeAmount(const QString& column, const QString& text, const AmountWords& words) {
    double value = 0;
    QString message;
    if (!TypedInput::amount(text, words, value, message)) return refuse(Outcome::refused(message, column));
    m_rows->setValue(column, value);
    return Outcome::done();
}

Outcome TransactionRules::typeDate(const QString& column, const QString& text, const QString& refusal) {
    QDateTime typed = TypedInput::dateTime(text);
    if (!TypedInput::dateInRange(typed.date())) return refuse(Outcome::refused(refusal, column));
    // A date alone changes the day; the time of day the row had stays.
    if (const QDateTime was = m_rows->dateTime(column); text.trimmed().size() <= 10 && was.isValid()) typed.setTime(was.time());
    m_rows->setValue(column, toStoredDateTime(typed));
    return Outcome::done();
}

// ---- the pending error ----

Outcome TransactionRules::refuse(Outcome o) {
    m_pending = m_rows && m_rows->isEditing() ? o.message : QString();
    m_status = m_family.refusalsOnStatusLine || o.channel == Outcome::Channel::StatusLine ? o.message : QString();
    return o;
}

Outcome TransactionRules::cancel() {
    if (!m_rows) return Outcome::done();
    // Nothing is left to save: the window may close again.
    m_pending.clear();
    m_status.clear();
    if (m_rows->isEditing()) {
        Quiet quiet(*this);
        m_rows->cancel();
    }
    rowChanged();
    return Outcome::done();
}

Outcome TransactionRules::canClose() {
    if (m_pending.isEmpty()) return Outcome::done();
    m_status = m_pending;
    return Outcome::refusedOnStatus(m_pending);
}

// ---- save and delete ----

Outcome TransactionRules::save() {
    if (!m_rows || !m_rows->isEditing()) return Outcome::done();
    m_status.clear();
    Outcome o;
    try {
        o = checkRow();
        if (o.ok) {
            Transaction tx(*m_db);
            o = writeRow();
            if (o.ok) tx.commit();
        }
    } catch (const DbError& e) {
        // The transaction took everything back. A row the cursor already took for written is read again.
        if (!m_rows->isEditing()) {
            m_rows->refresh();
            rowChanged();
        }
        o = Outcome::refused(m_family.notSaved + storageFailureText(e));
    }
    if (!o.ok) return refuse(o);
    committed();
    m_fieldFocused = false;
    m_pending.clear();
    m_status.clear();
    rowSaved();
    return Outcome::done();
}

Outcome TransactionRules::deleteCurrent() {
    if (!m_rows) return Outcome::done();
    const bool inserting = isNewRow();
    if (!inserting && (m_rows->isEmpty() || m_rows->position() < 0)) return Outcome::done();
    if (const std::optional<Outcome> stop = askDelete(inserting)) return *stop;
    // A new row is not stored yet: it is simply dropped. A stored row goes as it is stored, not as edited.
    cancel();
    return inserting ? Outcome::done() : removeStored();
}

// ---- order, search, refresh ----

Outcome TransactionRules::setSortIndex(int order) {
    if (!m_rows || order < 0 || order >= int(m_family.orders.size())) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_rows->isEditing()) return Outcome::done();
    {
        Quiet quiet(*this);
        m_rows->setOrder(m_family.orders[size_t(order)]);
    }
    m_sort = order;
    // The row shown may be another when the one shown before is not among the rows read in the new order.
    rowChanged();
    return Outcome::done();
}

Outcome TransactionRules::findIn(int order, const QString& prefix, bool* found) {
    if (found) *found = false;
    if (const Outcome o = setSortIndex(order); !o.ok || !m_rows || m_rows->isEditing()) return o;
    if (order < 0 || order >= int(m_family.searched.size())) return Outcome::done();
    const QString column = m_family.searched[size_t(order)];
    const TableDef& table = m_rows->table();
    // The rows whose column begins with the prefix follow each other in the column's order, starting at
    // the first value not below the prefix: when that value does not begin with it, no row does.
    Filter f = rowFilter();
    f.push_back({column, FilterOp::Ge, prefix});
    QVariantList params;
    const QString where = whereClause(table, f, params);
    const QString sql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 ORDER BY %4, %1 LIMIT 1")
                            .arg(table.quoted(column), table.name(), where, table.quoted(m_family.user));
    QVariant first;
    try {
        first = m_db->scalar(sql, params);
    } catch (const DbError&) {
        return Outcome::done();
    }
    if (!first.isValid() || !first.toString().startsWith(prefix, Qt::CaseSensitive)) return Outcome::done();
    // The first row with that value in the window's own order.
    const bool moved = m_rows->locate({{column, first}});
    if (found) *found = moved;
    return Outcome::done();
}

void TransactionRules::reread(qint64 id) {
    {
        Quiet quiet(*this);
        if (m_rows->isEditing()) m_rows->cancel();
        m_rows->refresh();
        if (id != 0) m_rows->moveToRowId(id);
    }
    loadLists();
    rowChanged();
}

Outcome TransactionRules::refresh() {
    if (!m_rows || !m_db) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    reread(m_rows->isEditing() ? 0 : m_rows->rowId());
    return Outcome::done();
}

}  // namespace tb

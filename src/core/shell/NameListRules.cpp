#include "core/shell/NameListRules.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
QString quotedTable(const TableDef& t) { return QLatin1Char('"') + t.name() + QLatin1Char('"'); }
}  // namespace

NameListRules::~NameListRules() = default;

Outcome NameListRules::open() {
    close();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_rows = std::make_unique<TableCursor>(*m_db, m_list.table);
    m_rows->onNewRecord = [this](TableCursor& c) {
        c.setValue(m_list.nameColumn, QString());
        c.setValue(m_list.descriptionColumn, QString());
        for (const QString& flag : m_list.flagColumns) c.setValue(flag, false);
        for (const auto& [column, value] : m_list.defaults) c.setValue(column, value);
        c.setValue(m_list.createdColumn, now());
    };
    m_rows->beforePost = [this](TableCursor& c) { return beforePost(c); };
    try {
        // The list is shared by every user of the file: no user filter.
        m_rows->open({}, m_list.order);
    } catch (const DbError&) {
        m_rows.reset();
    }
    return Outcome::done();
}

void NameListRules::close() {
    m_rows.reset();
    m_db.reset();
    m_changed = false;
}

Outcome NameListRules::newRow() {
    if (!m_rows) return Outcome::done();
    if (hasPendingEdit()) {
        const Outcome o = save();
        if (!o.ok) return o;
    }
    m_rows->append();
    m_changed = false;
    return {true, {}, Outcome::Channel::None, m_list.nameColumn};
}

bool NameListRules::startEditing() {
    if (!m_rows) return false;
    if (m_rows->isEditing()) return true;
    if (m_rows->isEmpty()) return false;
    m_rows->edit();
    return true;
}

void NameListRules::store(const QString& column, const QVariant& value) {
    m_rows->setValue(column, value);
    m_changed = true;
}

Outcome NameListRules::setField(const QString& column, const QString& text) {
    const bool flag = m_list.flagColumns.contains(column);
    if (!flag && column != m_list.nameColumn && column != m_list.descriptionColumn) return Outcome::done();
    if (!startEditing()) return Outcome::done();
    // Names are stored as typed; whether a name may be empty or repeated is the list's own rule.
    store(column, flag ? QVariant(ticked(text)) : QVariant(text));
    return Outcome::done();
}

bool NameListRules::beforePost(TableCursor& c) {
    m_refusal = checkRow(c);
    if (!m_refusal.ok) return false;
    c.setValue(m_list.updatedColumn, now());
    return true;
}

Outcome NameListRules::save() {
    if (!m_rows || !m_rows->isEditing()) return Outcome::done();
    m_refusal = Outcome::done();
    try {
        Transaction tx(*m_db);
        if (!m_rows->post()) return m_refusal;
        tx.commit();
    } catch (const DbError& e) {
        // What the user typed stays to be saved again; a row that left editing is shown as stored.
        if (!m_rows->isEditing()) m_rows->refresh();
        return Outcome::refused(m_list.saveFailed + storageFailureText(e));
    }
    m_changed = false;
    return Outcome::done();
}

Outcome NameListRules::cancel() {
    m_changed = false;
    return DataRules::cancel();
}

Outcome NameListRules::refresh() {
    cancel();
    return DataRules::refresh();
}

QString NameListRules::storedName() {
    const TableDef& t = m_rows->table();
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(t.quoted(m_list.nameColumn), quotedTable(t));
    return m_db->scalar(sql, {m_rows->rowId()}).toString();
}

bool NameListRules::nameTaken(const QString& name, bool ignoringBlanks) {
    const TableDef& t = m_rows->table();
    const QString column = ignoringBlanks ? QStringLiteral("trim(%1)").arg(t.quoted(m_list.nameColumn))
                                          : t.quoted(m_list.nameColumn);
    const QString sql =
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND rowid <> ?)").arg(quotedTable(t), column);
    return m_db->scalar(sql, {ignoringBlanks ? name.trimmed() : name, m_rows->rowId()}).toLongLong() != 0;
}

bool NameListRules::inUse(const QString& name) {
    if (!m_db) return false;
    for (const auto& [table, column] : m_list.namedBy) {
        try {
            if (TableCursor::countRows(*m_db, Schema::table(table), {{column, FilterOp::Eq, name}}) > 0) return true;
        } catch (const DbError&) {
            if (m_list.unreadableKeepsName) return true;
        }
    }
    return false;
}

Outcome NameListRules::deleteCurrent() {
    if (!m_rows || (m_rows->isEmpty() && !m_rows->isEditing())) return Outcome::refused({});
    return deleteKey(m_rows->text(m_list.nameColumn));
}

Outcome NameListRules::deleteNamed(const QString& name) {
    if (!m_rows) return Outcome::done();
    if (m_rows->state() == TableCursor::State::Insert) {
        // Not stored yet: nothing can carry it.
        cancel();
        return Outcome::done();
    }
    if (m_rows->isEmpty()) return Outcome::done();
    // The name the row is stored under is the one other rows may carry, whatever the field shows.
    const QString stored = storedName();
    if (inUse(stored) || (name != stored && inUse(name))) {
        m_ask.ok(m_list.inUseMessage);
        return Outcome::refused({});
    }
    if (!m_ask.yes(m_list.deleteQuestion + name + QStringLiteral(" ?"))) return Outcome::refused({});
    cancel();
    try {
        Transaction tx(*m_db);
        m_rows->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_rows->refresh();
        return Outcome::refused(m_list.deleteFailed + storageFailureText(e));
    }
    return Outcome::done();
}

}  // namespace tb

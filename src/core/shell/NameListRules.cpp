/*
 * Holds the editing rules of a name list that every user of the file shares, driven by a NameList
 * description. A changed flag tracks typing since a row was shown or saved: store sets it, while a
 * successful save, cancel, close and a new row clear it. A delete goes through deleteNamed, which
 * drops an unposted row, refuses while another table still carries the name, asks for confirmation
 * and then removes the stored row. storedName and nameTaken query the database by rowid, so they
 * see the posted row, not the edit buffer.
 */
#include "core/shell/NameListRules.h"

#include "core/shell/Asker.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

namespace tb {

namespace {
// Double quotes make the table name an SQL identifier in the hand-built queries below.
QString quotedTable(const TableDef& t) { return QLatin1Char('"') + t.name() + QLatin1Char('"'); }
}  // namespace

Outcome NameListRules::open() {
    // Closing first also clears the changed flag left by an earlier table.
    close();
    // The list is shared by every user of the file: no user filter.
    openTable(m_list.table, {}, m_list.order, {m_list.createdColumn, m_list.updatedColumn});
    return Outcome::done();
}

void NameListRules::newRecord(TableCursor& c) {
    c.setValue(m_list.nameColumn, QString());
    c.setValue(m_list.descriptionColumn, QString());
    for (const QString& flag : m_list.flagColumns) c.setValue(flag, false);
    // Defaults are applied after the flags are cleared, so a default given for a flag column wins.
    for (const auto& [column, value] : m_list.defaults) c.setValue(column, value);
}

void NameListRules::close() {
    TableRules::close();
    m_changed = false;
}

Outcome NameListRules::newRow() {
    if (!cursor()) return Outcome::done();
    // A pending edit that fails to save returns its refusal, and no row is appended.
    if (const Outcome o = savePending(); !o.ok) return o;
    cursor()->append();
    m_changed = false;
    return {true, {}, Outcome::Channel::None, m_list.nameColumn};
}

void NameListRules::store(const QString& column, const QVariant& value) {
    cursor()->setValue(column, value);
    m_changed = true;
}

Outcome NameListRules::setField(const QString& column, const QString& text) {
    const bool flag = m_list.flagColumns.contains(column);
    if (!flag && column != m_list.nameColumn && column != m_list.descriptionColumn) return Outcome::done();
    // When editing cannot start, nothing is stored and the changed flag stays as it was.
    if (!startEditing()) return Outcome::done();
    // Names are stored as typed; whether a name may be empty or repeated is the list's own rule.
    store(column, flag ? QVariant(ticked(text)) : QVariant(text));
    return Outcome::done();
}

Outcome NameListRules::save() {
    const Outcome saved = TableRules::save();
    // A failed save keeps the flag set, so the typing still counts as changed.
    if (saved.ok) m_changed = false;
    return saved;
}

Outcome NameListRules::cancel() {
    m_changed = false;
    return TableRules::cancel();
}

Outcome NameListRules::refresh() {
    // The pending edit is cancelled first so that the reread does not keep it.
    cancel();
    return DataRules::refresh();
}

QString NameListRules::storedName() {
    const TableDef& t = cursor()->table();
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(t.quoted(m_list.nameColumn), quotedTable(t));
    return database()->scalar(sql, {cursor()->rowId()}).toString();
}

bool NameListRules::nameTaken(const QString& name, bool ignoringBlanks) {
    const TableDef& t = cursor()->table();
    const QString column = ignoringBlanks ? QStringLiteral("trim(%1)").arg(t.quoted(m_list.nameColumn))
                                          : t.quoted(m_list.nameColumn);
    const QString sql =
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND rowid <> ?)").arg(quotedTable(t), column);
    // The current rowid is excluded, so a row never clashes with itself. With trimming on, " Rent
    // " matches a stored "Rent ".
    return database()->scalar(sql, {ignoringBlanks ? name.trimmed() : name, cursor()->rowId()}).toLongLong() != 0;
}

bool NameListRules::inUse(const QString& name) {
    if (!database()) return false;
    for (const auto& [table, column] : m_list.namedBy) {
        try {
            if (TableCursor::countRows(*database(), Schema::table(table), {{column, FilterOp::Eq, name}}) > 0) return true;
        } catch (const DbError&) {
            // When unreadableKeepsName is false, an unreadable table is passed over and the loop
            // goes on to the next one.
            if (m_list.unreadableKeepsName) return true;
        }
    }
    return false;
}

Outcome NameListRules::deleteCurrent() {
    const TableCursor* c = cursor();
    if (!c || (c->isEmpty() && !c->isEditing())) return Outcome::refused({});
    return deleteKey(c->text(m_list.nameColumn));
}

Outcome NameListRules::deleteNamed(const QString& name) {
    if (!cursor()) return Outcome::done();
    // Not stored yet: nothing can carry it.
    if (dropUnposted()) return Outcome::done();
    if (cursor()->isEmpty()) return Outcome::done();
    // The name the row is stored under is the one other rows may carry, whatever the field shows.
    const QString stored = storedName();
    // Both names are checked. For example, stored "Rent" with "Rents" typed is refused if either
    // name is in use.
    if (inUse(stored) || (name != stored && inUse(name))) {
        m_ask.ok(m_list.inUseMessage);
        return Outcome::refused({});
    }
    if (!m_ask.yes(m_list.deleteQuestion + name + QStringLiteral(" ?"))) return Outcome::refused({});
    // The pending edit is dropped before removal, so the stored row itself is what is deleted.
    cancel();
    return removeStored();
}

}  // namespace tb

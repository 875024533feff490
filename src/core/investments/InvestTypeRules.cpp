#include "core/investments/InvestTypeRules.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace T = col::InvestType;

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
QString quotedTable(const TableDef& t) { return QLatin1Char('"') + t.name() + QLatin1Char('"'); }
}  // namespace

InvestTypeRules::~InvestTypeRules() = default;

const FieldTable& InvestTypeRules::fields() {
    static const FieldTable table = {
        {.column = T::VTTYPE, .caption = QStringLiteral("Investment Type Name"),
         .hint = QStringLiteral("Enter Investment Type Name"), .wide = true, .objectName = QStringLiteral("Edit1")},
        {.column = T::VTDESC, .caption = QStringLiteral("Investment Type Description"),
         .hint = QStringLiteral("Enter Investment Type Description"), .wide = true,
         .objectName = QStringLiteral("Edit2")},
    };
    return table;
}

std::vector<GridColumn> InvestTypeRules::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("Type"), T::VTTYPE, G::Text, {}, false, 120},
        {QStringLiteral("Description"), T::VTDESC, G::Text, {}, false, 220},
        {QStringLiteral("Date Created"), T::DateCreated, G::DateTime, {}, false, 140},
        {QStringLiteral("Last Updated"), T::LastUpdated, G::DateTime},
    };
}

Outcome InvestTypeRules::open() {
    close();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_types = std::make_unique<TableCursor>(*m_db, T::kTable);
    m_types->onNewRecord = [](TableCursor& c) { c.setValue(T::DateCreated, now()); };
    m_types->beforePost = [this](TableCursor& c) { return beforePost(c); };
    try {
        // The list is shared by every user of the file: no user filter.
        m_types->open({}, T::VTTYPE);
    } catch (const DbError&) {
        m_types.reset();
    }
    return Outcome::done();
}

void InvestTypeRules::close() {
    m_types.reset();
    m_db.reset();
}

Outcome InvestTypeRules::newRow() {
    if (!m_types) return Outcome::done();
    if (m_types->isEditing()) {
        const Outcome o = save();
        if (!o.ok) return o;
    }
    m_types->append();
    return {true, {}, Outcome::Channel::None, T::VTTYPE};
}

Outcome InvestTypeRules::setField(const QString& column, const QString& text) {
    if (!m_types) return Outcome::done();
    if (!m_types->isEditing()) {
        if (m_types->isEmpty()) return Outcome::done();
        m_types->edit();
    }
    if (column == T::VTTYPE || column == T::VTDESC) m_types->setValue(column, text);
    return Outcome::done();
}

QString InvestTypeRules::storedName(qint64 rowId) {
    const TableDef& t = Schema::table(T::kTable);
    return m_db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(t.quoted(T::VTTYPE), quotedTable(t)),
                        {rowId})
        .toString();
}

bool InvestTypeRules::beforePost(TableCursor& c) {
    const QString name = c.text(T::VTTYPE);
    // The transaction window lists types by name: a nameless or repeated one could not be told apart.
    if (name.trimmed().isEmpty()) {
        m_refusal = Outcome::refused(QStringLiteral("      Investment Type Name must be entered."), T::VTTYPE);
        return false;
    }
    const TableDef& t = c.table();
    const bool taken = c.database()
                           .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE trim(%2) = ? AND rowid <> ?)")
                                       .arg(quotedTable(t), t.quoted(T::VTTYPE)),
                                   {name.trimmed(), c.rowId()})
                           .toLongLong() != 0;
    if (taken) {
        m_refusal = Outcome::refused(QStringLiteral("      Investment Type - ") + name + QStringLiteral(" already present."),
                                     T::VTTYPE);
        return false;
    }
    // Transactions carry the name itself: renaming it here would leave them with a type that is gone.
    if (c.state() == TableCursor::State::Edit) {
        const QString before = storedName(c.rowId());
        if (name != before && inUse(before)) {
            m_refusal = Outcome::refused(QStringLiteral("      Investment Transactions Present - Cannot Change the Type Name."),
                                         T::VTTYPE);
            return false;
        }
    }
    c.setValue(T::LastUpdated, now());
    return true;
}

Outcome InvestTypeRules::save() {
    if (!m_types || !m_types->isEditing()) return Outcome::done();
    m_refusal = Outcome::done();
    try {
        Transaction tx(*m_db);
        if (!m_types->post()) return m_refusal;
        tx.commit();
    } catch (const DbError& e) {
        if (m_types->isEditing()) m_types->cancel();
        m_types->refresh();
        return Outcome::refused(e.message());
    }
    return Outcome::done();
}

Outcome InvestTypeRules::deleteCurrent() {
    if (!m_types || (m_types->isEmpty() && !m_types->isEditing())) return Outcome::refused({});
    return deleteKey(m_types->text(T::VTTYPE));
}

bool InvestTypeRules::inUse(const QString& name) {
    if (!m_db) return false;
    // Archived transactions are still shown in the archive inquiries under their type.
    const std::pair<QString, QString> users[] = {
        {col::InvestTransact::kTable, col::InvestTransact::VRTYPE},
        {col::InvestTranArch::kTable, col::InvestTranArch::VRTYPE},
    };
    try {
        for (const auto& [table, column] : users)
            if (TableCursor::countRows(*m_db, Schema::table(table), {{column, FilterOp::Eq, name}}) > 0) return true;
    } catch (const DbError&) {
        // a table that cannot be read does not stand in the way
    }
    return false;
}

Outcome InvestTypeRules::deleteRow(const QString& name) {
    if (!m_types) return Outcome::done();
    if (m_types->state() == TableCursor::State::Insert) {
        // Not stored yet: nothing can carry it.
        m_types->cancel();
        return Outcome::done();
    }
    if (m_types->isEmpty()) return Outcome::done();
    // The name the row is stored under is the one transactions may carry, whatever the field shows.
    const QString stored = storedName(m_types->rowId());
    if (inUse(stored) || (name != stored && inUse(name))) {
        m_ask.ok(kInvestTypeInUse);
        return Outcome::refused({});
    }
    if (!m_ask.yes(kInvestTypeDeleteQuestion + name + QStringLiteral(" ?"))) return Outcome::refused({});
    if (m_types->isEditing()) m_types->cancel();
    try {
        Transaction tx(*m_db);
        m_types->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_types->refresh();
        return Outcome::refused(e.message());
    }
    return Outcome::done();
}

Outcome InvestTypeRules::deleteButton(const QString& nameField) { return deleteRow(nameField.trimmed()); }

Outcome InvestTypeRules::deleteKey(const QString& nameField) { return deleteRow(nameField); }

}  // namespace tb

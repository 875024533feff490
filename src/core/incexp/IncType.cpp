#include "core/incexp/IncType.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
}  // namespace

IncType::~IncType() = default;

const FieldTable& IncType::fields() {
    using K = FieldSpec::Kind;
    static const FieldTable table = {
        {.column = QStringLiteral("ITTYPE"), .caption = QStringLiteral("Income Type Name"),
         .hint = QStringLiteral("Enter Income Type Name")},
        {.column = QStringLiteral("ITDESC"), .caption = QStringLiteral("Income Type Description"),
         .hint = QStringLiteral("Enter income Type Description")},
        {.column = QStringLiteral("ITFEDTAX"), .caption = QStringLiteral("Federal Income Tax"), .kind = K::Check,
         .objectName = QStringLiteral("CHKFEDTAX")},
        {.column = QStringLiteral("ITSTETAX"), .caption = QStringLiteral("State Income Tax"), .kind = K::Check,
         .objectName = QStringLiteral("CHKSTETAX")},
        {.column = QStringLiteral("ITOTHTAX"), .caption = QStringLiteral("Other Income Tax"), .kind = K::Check,
         .objectName = QStringLiteral("CHKOTHTAX")},
    };
    return table;
}

std::vector<GridColumn> IncType::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("No."), QStringLiteral("ID"), G::Integer, {}, true, 0},
        {QStringLiteral("Type"), QStringLiteral("ITTYPE"), G::Text, {}, false, 100},
        {QStringLiteral("Description"), QStringLiteral("ITDESC"), G::Text, {}, false, 150},
        {QStringLiteral("Fed Tax"), QStringLiteral("ITFEDTAX"), G::Bool},
        {QStringLiteral("State Tax"), QStringLiteral("ITSTETAX"), G::Bool},
        {QStringLiteral("Other"), QStringLiteral("ITOTHTAX"), G::Bool},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime, {}, false, 100},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), G::DateTime, {}, false, 100},
    };
}

Outcome IncType::open() {
    close();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_types = std::make_unique<TableCursor>(*m_db, QStringLiteral("IncomeType"));
    try {
        // No user filter: every user of the file shares the list. Stored order.
        m_types->open();
    } catch (const DbError&) {
        m_types.reset();
    }
    m_dirty = false;
    return Outcome::done();
}

void IncType::close() {
    m_types.reset();
    m_db.reset();
    m_dirty = false;
}

bool IncType::startEditing() {
    if (!m_types) return false;
    if (m_types->isEditing()) return true;
    if (m_types->isEmpty()) return false;
    m_types->edit();
    return true;
}

Outcome IncType::newRow() {
    if (!m_types) return Outcome::done();
    if (m_types->isEditing() && m_dirty) {
        const Outcome o = save();
        if (!o.ok) return o;
    }
    m_types->append();
    m_types->setValue(QStringLiteral("ITTYPE"), QString());
    m_types->setValue(QStringLiteral("ITDESC"), QString());
    for (const char* flag : {"ITFEDTAX", "ITSTETAX", "ITOTHTAX"}) m_types->setValue(QString::fromLatin1(flag), false);
    m_types->setValue(QStringLiteral("DateCreated"), now());
    m_dirty = false;
    return {true, {}, Outcome::Channel::None, QStringLiteral("ITTYPE")};
}

Outcome IncType::refresh() {
    cancel();
    return DataRules::refresh();
}

Outcome IncType::setField(const QString& column, const QString& text) {
    const bool flag = column == QLatin1String("ITFEDTAX") || column == QLatin1String("ITSTETAX") ||
                      column == QLatin1String("ITOTHTAX");
    if (!flag && column != QLatin1String("ITTYPE") && column != QLatin1String("ITDESC")) return Outcome::done();
    if (!startEditing()) return Outcome::done();
    if (flag)
        m_types->setValue(column, text == QLatin1String("1"));
    else
        m_types->setValue(column, text);
    m_dirty = true;
    return Outcome::done();
}

Outcome IncType::save() {
    if (!m_types || !m_types->isEditing()) return Outcome::done();
    // Incomes name their type and the income window looks the type's tax flags up by it: an empty
    // name or one that two types share would make that ambiguous.
    const QString name = m_types->text(QStringLiteral("ITTYPE"));
    if (name.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("      Enter an Income Type Name."), QStringLiteral("ITTYPE"));
    try {
        Transaction tx(*m_db);
        TableCursor same(*m_db, m_types->table());
        same.open({{QStringLiteral("ITTYPE"), FilterOp::Eq, name}});
        const qint64 self = m_types->rowId();
        for (int i = 0; i < same.count(); ++i)
            if (same.rowIdAt(i) != self)
                return Outcome::refused(QStringLiteral("      Income Type - ") + name + QStringLiteral(" - already present."),
                                        QStringLiteral("ITTYPE"));
        m_types->setValue(QStringLiteral("LastUpdated"), now());
        m_types->post();
        tx.commit();
    } catch (const DbError& e) {
        if (!m_types->isEditing()) m_types->refresh();
        return Outcome::refused(QStringLiteral("      The Income Type was not saved: ") + e.message());
    }
    m_dirty = false;
    return Outcome::done();
}

Outcome IncType::cancel() {
    if (m_types && m_types->isEditing()) m_types->cancel();
    m_dirty = false;
    return Outcome::done();
}

bool IncType::inUse(const QString& name) {
    try {
        return TableCursor::countRows(*m_db, Schema::table(QStringLiteral("Income")),
                                      {{QStringLiteral("INTYPE"), FilterOp::Eq, name}}) > 0;
    } catch (const DbError&) {
        return true;  // not known to be free: kept
    }
}

Outcome IncType::deleteCurrent() {
    if (!m_types) return Outcome::done();
    if (m_types->state() == TableCursor::State::Insert) {
        cancel();
        return Outcome::done();
    }
    // The stored type is the one deleted and checked, whatever was typed over it meanwhile.
    if (m_types->isEditing()) cancel();
    if (m_types->isEmpty()) return Outcome::done();
    const QString name = m_types->text(QStringLiteral("ITTYPE"));
    if (inUse(name)) return Outcome::refused(kIncomeTypeInUse);
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Income Type - ") + name + QStringLiteral(" ?")))
        return Outcome::refused({});
    try {
        Transaction tx(*m_db);
        m_types->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_types->refresh();
        return Outcome::refused(QStringLiteral("      The Income Type was not deleted: ") + e.message());
    }
    return Outcome::done();
}

}  // namespace tb

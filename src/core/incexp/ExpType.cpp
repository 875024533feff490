#include "core/incexp/ExpType.h"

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

ExpType::~ExpType() = default;

const FieldTable& ExpType::fields() {
    static const FieldTable table = {
        {.column = QStringLiteral("ETTYPE"), .caption = QStringLiteral("Expense Type Name"),
         .hint = QStringLiteral("Enter Expense Type Name"), .wide = true},
        {.column = QStringLiteral("ETDESC"), .caption = QStringLiteral("Expense Type Description"),
         .hint = QStringLiteral("Enter Expense Type Description"), .wide = true},
        {.column = QStringLiteral("ETMAXAMT"), .caption = QStringLiteral("Expense Type Max Amount:"),
         .hint = QStringLiteral("Enter Expense Type Max Amount"), .kind = FieldSpec::Kind::Money},
        {.column = QStringLiteral("ETTOTLFLG"), .caption = QStringLiteral("Exclude Expense Type in Transaction Totals"),
         .hint = QStringLiteral("Do Not include this Expense Type in Calculating Totals"),
         .kind = FieldSpec::Kind::Check},
    };
    return table;
}

std::vector<GridColumn> ExpType::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("Type"), QStringLiteral("ETTYPE"), G::Text, {}, false, 100},
        {QStringLiteral("Description"), QStringLiteral("ETDESC"), G::Text, {}, false, 150},
        {QStringLiteral("Max Amount"), QStringLiteral("ETMAXAMT"), G::Money, {}, false, 80},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime, {}, false, 80},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), G::DateTime},
    };
}

Outcome ExpType::open() {
    close();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_types = std::make_unique<TableCursor>(*m_db, QStringLiteral("ExpenseType"));
    m_types->onNewRecord = [](TableCursor& c) {
        c.setValue(QStringLiteral("ETTOTLFLG"), false);
        c.setValue(QStringLiteral("ETMAXAMT"), 0.0);
        c.setValue(QStringLiteral("DateCreated"), now());
    };
    m_types->beforePost = [](TableCursor& c) {
        c.setValue(QStringLiteral("LastUpdated"), now());
        return true;
    };
    try {
        // The list is shared by every user of the file: no user filter.
        m_types->open({}, QStringLiteral("ETTYPE"));
    } catch (const DbError&) {
        m_types.reset();
    }
    return Outcome::done();
}

void ExpType::close() {
    m_types.reset();
    m_db.reset();
}

Outcome ExpType::newRow() {
    if (!m_types) return Outcome::done();
    if (m_types->isEditing()) {
        const Outcome o = save();
        if (!o.ok) return o;
    }
    m_types->append();
    return {true, {}, Outcome::Channel::None, QStringLiteral("ETTYPE")};
}

Outcome ExpType::setField(const QString& column, const QString& text) {
    if (!m_types) return Outcome::done();
    if (!m_types->isEditing()) {
        if (m_types->isEmpty()) return Outcome::done();
        m_types->edit();
    }
    if (column == QLatin1String("ETMAXAMT")) {
        bool ok = true;
        const double v = text.trimmed().isEmpty() ? 0.0 : parseNumber(text, &ok);
        if (!ok) return Outcome::refused(kExpTypeMaxNotNumber, column);
        m_types->setValue(column, v);
    } else if (column == QLatin1String("ETTOTLFLG")) {
        m_types->setValue(column, ticked(text));
    } else if (column == QLatin1String("ETTYPE") || column == QLatin1String("ETDESC")) {
        // Names are stored as typed: an empty or repeated name is the user's affair.
        m_types->setValue(column, text);
    }
    return Outcome::done();
}

Outcome ExpType::save() {
    if (!m_types || !m_types->isEditing()) return Outcome::done();
    try {
        Transaction tx(*m_db);
        m_types->post();
        tx.commit();
    } catch (const DbError& e) {
        if (!m_types->isEditing()) m_types->refresh();
        return Outcome::refused(e.message());
    }
    return Outcome::done();
}

Outcome ExpType::refresh() {
    if (m_types && m_types->isEditing()) m_types->cancel();
    return DataRules::refresh();
}

Outcome ExpType::deleteCurrent() {
    if (!m_types || (m_types->isEmpty() && !m_types->isEditing())) return Outcome::refused({});
    return deleteKey(m_types->text(QStringLiteral("ETTYPE")));
}

bool ExpType::inUse(const QString& name) {
    if (!m_db) return false;
    try {
        return TableCursor::countRows(*m_db, Schema::table(QStringLiteral("Expenses")),
                                      {{QStringLiteral("EXTYPE"), FilterOp::Eq, name}}) > 0;
    } catch (const DbError&) {
        return false;
    }
}

Outcome ExpType::deleteRow(const QString& name) {
    if (!m_types) return Outcome::done();
    if (m_types->state() == TableCursor::State::Insert) {
        // Not stored yet: nothing can name it.
        m_types->cancel();
        return Outcome::done();
    }
    if (m_types->isEmpty()) return Outcome::done();
    // The row goes with the name it is stored under: that is the name expenses may carry, whatever the
    // name field shows after an unsaved change.
    const TableDef& t = m_types->table();
    const QString storedName =
        m_db->scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(t.quoted(QStringLiteral("ETTYPE")), t.name()),
                     {m_types->rowId()})
            .toString();
    if (inUse(storedName) || (name != storedName && inUse(name))) {
        m_ask.ok(kExpTypeInUse);
        return Outcome::refused({});
    }
    if (!m_ask.yes(kExpTypeDeleteQuestion + name + QStringLiteral(" ?"))) return Outcome::refused({});
    m_types->cancel();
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

Outcome ExpType::deleteButton(const QString& nameField) { return deleteRow(nameField.trimmed()); }

// The key deletes like the button: a question whose answer changed nothing would only mislead.
Outcome ExpType::deleteKey(const QString& nameField) { return deleteRow(nameField); }

}  // namespace tb

#include "core/contacts/PayRee.h"

#include "core/contacts/PayeeCodes.h"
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

namespace P = col::PayerPayee;

namespace {

QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

const QString kOrder = QStringLiteral("PYUSER;PYPAYNAME");

}  // namespace

PayRee::~PayRee() = default;

const FieldTable& PayRee::fields() {
    static const FieldTable table = {
        {.column = P::PYBOOKID, .caption = QStringLiteral("Company Address Book"), .readOnly = true,
         .objectName = QStringLiteral("Edit1")},
        {.column = P::PYPAYNAME, .caption = QStringLiteral("Payer/Payee Name"), .readOnly = true,
         .objectName = QStringLiteral("Edit2")},
        {.column = P::PYPAYNAM2, .caption = QStringLiteral("Payer/Payee Name Description"),
         .objectName = QStringLiteral("Edit3")},
        {.column = P::PYFREQ, .caption = QStringLiteral("Payer / Payee Frequency:"),
         .kind = FieldSpec::Kind::Choice, .objectName = QStringLiteral("CMBPAYFREQ"), .choices = frequencies()},
    };
    return table;
}

std::vector<GridColumn> PayRee::gridColumns() {
    using G = GridColumn;
    const auto kind = [](const QVariant& code) {
        for (PayType t : {PayType::Payer, PayType::Payee, PayType::Both})
            if (code.toString() == typeCode(t)) return typeText(t).mid(4);  // "Payer", "Payee", "Both"
        return code.toString();
    };
    return {
        {QStringLiteral("No."), P::ID, G::Integer, {}, true},
        {QStringLiteral("User"), P::PYUSER, G::Text, {}, true},
        {.header = QStringLiteral("Type"), .column = P::PYPAYTYPE, .meaning = kind},
        {.header = QStringLiteral("Book ID"), .column = P::PYBOOKID, .chars = 10},
        {.header = QStringLiteral("Name"), .column = P::PYPAYNAME, .chars = 20},
        {QStringLiteral("Description"), P::PYPAYNAM2, G::Text, {}, true},
        {QStringLiteral("Frequency"), P::PYFREQ},
        {QStringLiteral("Date Created"), P::DateCreated, G::DateTime},
        {QStringLiteral("Last Update"), P::LastUpdate, G::DateTime},
    };
}

Outcome PayRee::open() {
    close();
    skipMark = false;
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_payees = std::make_unique<TableCursor>(*m_db, P::kTable);
    m_payees->onNewRecord = [](TableCursor& c) { c.setValue(P::DateCreated, now()); };
    m_payees->beforePost = [this](TableCursor& c) { return beforePost(c); };
    try {
        m_payees->open({{P::PYUSER, FilterOp::Eq, m_state.USER_ID}}, kOrder);
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_payees.reset();
    }
    return Outcome::done();
}

void PayRee::close() {
    m_payees.reset();
    m_db.reset();
}

QString PayRee::typeCode(PayType t) {
    switch (t) {
    case PayType::Payer:
        return payee::kPayer;
    case PayType::Payee:
        return payee::kPayee;
    case PayType::Both:
        return payee::kBoth;
    }
    return payee::kPayee;
}

QString PayRee::typeText(PayType t) {
    switch (t) {
    case PayType::Payer:
        return QStringLiteral("0 - Payer");
    case PayType::Payee:
        return QStringLiteral("1 - Payee");
    case PayType::Both:
        return QStringLiteral("2 - Both");
    }
    return {};
}

QStringList PayRee::frequencies() {
    return {QStringLiteral("1 / Week"), QStringLiteral("1 / Month"), QStringLiteral("1 / Year"),
            QStringLiteral("biweekly"), QStringLiteral("bimonthly"), QStringLiteral("biyearly"),
            QStringLiteral("quarterly"), QStringLiteral("iregularly")};
}

void PayRee::rowChanged(const std::function<void(PayType)>& showType) {
    // Every move is followed, also between two rows of the same name, so the buttons never show the type
    // of the row before.
    if (!m_payees || (m_payees->isEmpty() && !m_payees->isEditing())) return;
    const QString code = m_payees->text(P::PYPAYTYPE);
    skipMark = true;
    for (PayType t : {PayType::Payer, PayType::Payee, PayType::Both})
        if (code == typeCode(t)) payType = t;
    if (showType) showType(payType);
    skipMark = false;
}

Outcome PayRee::typeChosen(PayType t) {
    if (skipMark) return Outcome::done();
    payType = t;
    // The titles are crossed on purpose: the payer button names the group " Payee " and the other way round.
    switch (t) {
    case PayType::Payer:
        groupCaption = QStringLiteral(" Payee ");
        break;
    case PayType::Payee:
        groupCaption = QStringLiteral(" Payer ");
        break;
    case PayType::Both:
        groupCaption = QStringLiteral(" Both ");
        break;
    }
    if (!m_payees) return Outcome::done();
    // With no row the choice only waits for the next insert.
    if (!m_payees->isEditing()) {
        if (m_payees->isEmpty()) return Outcome::done();
        m_payees->edit();
    }
    m_payees->setValue(P::PYPAYTYPE, typeCode(t));
    return Outcome::done();
}

Outcome PayRee::newRow() {
    if (!m_payees) return Outcome::done();
    if (m_payees->isEditing()) {
        const Outcome pending = save();
        if (!pending.ok) return pending;
    }
    m_state.PRSELECT_FLG = false;
    if (selectCompany) selectCompany();
    // A row left inserted without a contact would have no name, which cannot be typed, and no owner:
    // without a choice nothing is added.
    if (!m_state.PRSELECT_FLG) return Outcome::done();
    m_payees->append();
    m_payees->setValue(P::PYUSER, m_state.USER_ID);
    m_payees->setValue(P::PYBOOKID, m_state.PRBOOKID);
    m_payees->setValue(P::PYPAYTYPE, typeCode(payType));
    m_payees->setValue(P::PYPAYNAME, m_state.PRCOMPANY);
    m_payees->setValue(P::PYPAYNAM2, m_state.PRCOMPANY2);
    m_payees->setValue(P::PYFREQ, QString());
    m_state.PRSELECT_FLG = false;
    return {true, {}, Outcome::Channel::None, P::PYPAYNAME};
}

Outcome PayRee::setField(const QString& column, const QString& text) {
    if (column != P::PYPAYNAM2 && column != P::PYFREQ) return Outcome::refused({});
    if (!m_payees || (m_payees->isEmpty() && !m_payees->isEditing())) return Outcome::done();
    if (column == P::PYFREQ && !text.isEmpty() && !frequencies().contains(text))
        return Outcome::refused({}, QStringLiteral("CMBPAYFREQ"));
    if (!m_payees->isEditing()) m_payees->edit();
    m_payees->setValue(column, text);
    return Outcome::done();
}

bool PayRee::beforePost(TableCursor& c) {
    // A payer/payee belongs to the signed-on user whichever way it was made, so it stays in his list.
    c.setValue(P::PYUSER, m_state.USER_ID);
    c.setValue(P::LastUpdate, now());
    return true;
}

Outcome PayRee::save() {
    if (!m_payees || !m_payees->isEditing()) return Outcome::done();
    try {
        Transaction tx(*m_db);
        if (!m_payees->post()) return Outcome::refused({});
        tx.commit();
    } catch (const DbError& e) {
        // Nothing was kept: show the rows as they are stored.
        if (m_payees->isEditing()) m_payees->cancel();
        m_payees->refresh();
        rowChanged();
        return Outcome::refused(e.message());
    }
    return Outcome::done();
}

Outcome PayRee::cancel() {
    if (m_payees && m_payees->isEditing()) m_payees->cancel();
    rowChanged();
    return Outcome::done();
}

bool PayRee::namedBy(const QString& table, const QString& userColumn, const QString& nameColumn) {
    // The stored name is what transactions carry; an empty one is what a transaction without a payer or
    // payee holds, so it names nobody.
    const QString stored = m_payees->text(P::PYPAYNAME);
    const QString name = stored.trimmed();
    if (name.isEmpty()) return false;
    const TableDef& def = Schema::table(table);
    auto count = [&](const QString& value) {
        return TableCursor::countRows(
            *m_db, def, {{userColumn, FilterOp::Eq, m_state.USER_ID}, {nameColumn, FilterOp::Eq, value}});
    };
    try {
        if (count(name) > 0) return true;
        // A name stored with blanks around it is carried by transactions as it was stored.
        return stored != name && count(stored) > 0;
    } catch (const DbError&) {
        return false;  // a table that cannot be read does not stand in the way
    }
}

Outcome PayRee::deleteCurrent() {
    if (!m_payees) return Outcome::refused({});
    if (m_payees->state() == TableCursor::State::Insert) {
        // A payer/payee never posted is simply dropped.
        m_payees->cancel();
        rowChanged();
        return Outcome::done();
    }
    if (m_payees->isEmpty()) return Outcome::refused({});
    // The stored row decides, not an edit not yet posted.
    if (m_payees->isEditing()) {
        m_payees->cancel();
        rowChanged();
    }
    if (namedBy(QStringLiteral("Expenses"), QStringLiteral("EXUSER"), QStringLiteral("EXPAYEE"))) {
        m_ask.ok(kPayeeExpensesPresent);
        return Outcome::refused({});
    }
    if (namedBy(QStringLiteral("Income"), QStringLiteral("INUSER"), QStringLiteral("INPAYER"))) {
        m_ask.ok(kPayerIncomePresent);
        return Outcome::refused({});
    }
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Payer or Payee - ") +
                   m_payees->text(P::PYPAYNAME) + QStringLiteral(" ?")))
        return Outcome::refused({});
    try {
        Transaction tx(*m_db);
        m_payees->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_payees->refresh();
        rowChanged();
        return Outcome::refused(e.message());
    }
    rowChanged();
    return Outcome::done();
}

}  // namespace tb

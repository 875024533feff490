/*
 * Implements the payer/payee window's rules: the form and grid it shows, opening only the
 * signed-on user's rows, keeping the type option buttons in step with the current row, and the
 * checks before a delete. rowChanged sets skipMark while it moves the buttons, so the buttons' own
 * reports through typeChosen are ignored. A real user choice retitles the group and writes the
 * type code into the row. New rows are filled from a chosen company by fillFromCompany, and
 * checkRow stamps the user id again before each save.
 */
#include "core/contacts/PayRee.h"

#include "core/contacts/PayeeCodes.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "storage/Columns.h"

namespace tb {

namespace P = col::PayerPayee;

const DataView& PayRee::view() {
    using G = GridColumn;
    // Turns a stored type code into a grid word: typeText gives "0 - Payer", and mid(4) drops the
    // "0 - " to leave "Payer". A code that matches none of the three is shown as stored.
    const auto kind = [](const QVariant& code) {
        for (PayType t : {PayType::Payer, PayType::Payee, PayType::Both})
            if (code.toString() == typeCode(t)) return typeText(t).mid(4);  // "Payer", "Payee", "Both"
        return code.toString();
    };
    // Built once on the first call; every caller gets the same object.
    static const DataView view{
        .fields =
            {
                {.column = P::PYBOOKID, .caption = QStringLiteral("Company Address Book"), .readOnly = true},
                {.column = P::PYPAYNAME, .caption = QStringLiteral("Payer/Payee Name"), .readOnly = true},
                {.column = P::PYPAYNAM2, .caption = QStringLiteral("Payer/Payee Name Description")},
                {.column = P::PYFREQ, .caption = QStringLiteral("Payer / Payee Frequency:"),
                 .kind = FieldSpec::Kind::Choice, .choices = frequencies()},
            },
        .grid =
            {
                {QStringLiteral("No."), P::ID, G::Integer, {}, true},
                {QStringLiteral("User"), P::PYUSER, G::Text, {}, true},
                {.header = QStringLiteral("Type"), .column = P::PYPAYTYPE, .meaning = kind},
                {.header = QStringLiteral("Book ID"), .column = P::PYBOOKID, .chars = 10},
                {.header = QStringLiteral("Name"), .column = P::PYPAYNAME, .chars = 20},
                {QStringLiteral("Description"), P::PYPAYNAM2, G::Text, {}, true},
                {QStringLiteral("Frequency"), P::PYFREQ},
                {QStringLiteral("Date Created"), P::DateCreated, G::DateTime},
                {QStringLiteral("Last Update"), P::LastUpdate, G::DateTime},
            },
    };
    return view;
}

Outcome PayRee::open() {
    // Closing first lets a reopen start from nothing, and clearing the mark keeps a leftover mark
    // from swallowing the user's first button click.
    close();
    skipMark = false;
    // Filtered on the signed-on user and ordered by user, then name.
    openTable(P::kTable, {{P::PYUSER, FilterOp::Eq, m_state.USER_ID}}, orderOf({P::PYUSER, P::PYPAYNAME}),
              {P::DateCreated, P::LastUpdate});
    return Outcome::done();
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
    // Reached only by a value outside the three enumerators; such a value falls back to the payee
    // code.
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
    const TableCursor* c = cursor();
    // With no cursor, or an empty list and no insert under way, there is no row to follow, so the
    // buttons keep their state.
    if (!c || (c->isEmpty() && !c->isEditing())) return;
    const QString code = c->text(P::PYPAYTYPE);
    skipMark = true;
    // A code that matches none of the three leaves payType as it was.
    for (PayType t : {PayType::Payer, PayType::Payee, PayType::Both})
        if (code == typeCode(t)) payType = t;
    if (showType) showType(payType);
    // Cleared once the buttons are placed, so the user's later clicks count again.
    skipMark = false;
}

Outcome PayRee::typeChosen(PayType t) {
    // This is the echo of rowChanged's own button change, not a choice by the user.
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
    // With no row the choice only waits for the next insert.
    if (!startEditing()) return Outcome::done();
    cursor()->setValue(P::PYPAYTYPE, typeCode(t));
    return Outcome::done();
}

QString PayRee::fillFromCompany(TableCursor& c, const CompanyChoice& company) {
    c.setValue(P::PYUSER, m_state.USER_ID);
    c.setValue(P::PYBOOKID, company.bookId);
    c.setValue(P::PYPAYTYPE, typeCode(payType));
    c.setValue(P::PYPAYNAME, company.company);
    c.setValue(P::PYPAYNAM2, company.company2);
    // The frequency starts empty, which setField also accepts as a value.
    c.setValue(P::PYFREQ, QString());
    return P::PYPAYNAME;
}

Outcome PayRee::setField(const QString& column, const QString& text) {
    // Only the description and the frequency can be typed; any other column is refused without a
    // message.
    if (column != P::PYPAYNAM2 && column != P::PYFREQ) return Outcome::refused({});
    const TableCursor* c = cursor();
    // Nothing is being shown or inserted, so the text is accepted and dropped.
    if (!c || (c->isEmpty() && !c->isEditing())) return Outcome::done();
    // Only an entry of frequencies() passes: "1 / Month" is taken, "monthly" is refused with
    // CMBPAYFREQ in the outcome. An empty text clears the frequency.
    if (column == P::PYFREQ && !text.isEmpty() && !frequencies().contains(text))
        return Outcome::refused({}, QStringLiteral("CMBPAYFREQ"));
    // Puts the row in edit mode before the value is written.
    startEditing();
    cursor()->setValue(column, text);
    return Outcome::done();
}

Outcome PayRee::checkRow(TableCursor& c) {
    // A payer/payee belongs to the signed-on user whichever way it was made, so it stays in his list.
    c.setValue(P::PYUSER, m_state.USER_ID);
    return Outcome::done();
}

Outcome PayRee::cancel() {
    if (TableCursor* c = cursor(); c && c->isEditing()) c->cancel();
    // Puts the buttons back to the type of the row as stored, after its edit is dropped.
    rowChanged();
    return Outcome::done();
}

Outcome PayRee::deleteCurrent() {
    TableCursor* c = cursor();
    if (!c) return Outcome::refused({});
    // A payer/payee never posted is simply dropped.
    if (dropUnposted()) return Outcome::done();
    // An empty list has nothing stored to delete.
    if (c->isEmpty()) return Outcome::refused({});
    // The stored row decides, not an edit not yet posted.
    if (c->isEditing()) {
        c->cancel();
        rowChanged();
    }
    // The stored name is what transactions carry.
    const QString name = c->text(P::PYPAYNAME);
    // Expenses are checked before incomes, so a name carried by both only shows the expense
    // warning.
    if (carriedBy(col::Expenses::kTable, col::Expenses::EXUSER, col::Expenses::EXPAYEE, name)) {
        m_ask.ok(kPayeeExpensesPresent);
        return Outcome::refused({});
    }
    if (carriedBy(col::Income::kTable, col::Income::INUSER, col::Income::INPAYER, name)) {
        m_ask.ok(kPayerIncomePresent);
        return Outcome::refused({});
    }
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Payer or Payee - ") + name + QStringLiteral(" ?")))
        return Outcome::refused({});
    return removeStored();
}

}  // namespace tb

/*
 * Rules of the credit card window over the CreditCards table, built on a base class whose cursor,
 * editing and deletion helpers it uses. open shows only the signed-on user's cards; a new row is
 * filled from a chosen company with a zero balance. setField checks and converts typed values.
 * checkRow refuses a card number that another of the user's cards already has. deleteCurrent
 * refuses a card that expenses still name or whose balance is not zero.
 */
#include "core/banking/CredCard.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"

namespace tb {

namespace R = col::CreditCards;

const DataView& CredCard::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    // Book and bank are read-only fields, so a card keeps the company it was made from.
    static const DataView view{
        .fields =
            {
                {.column = R::CRBOOKID, .caption = QStringLiteral("Company Address Book"), .readOnly = true},
                {.column = R::CRBANK, .caption = QStringLiteral("Company Bank Name"), .readOnly = true},
                {.column = R::CREDCDNAME, .caption = QStringLiteral("Credit Card Name")},
                {.column = R::CREDCARDNO, .caption = QStringLiteral("Credit Card Number")},
                {.column = R::CREDDESC, .caption = QStringLiteral("Credit Card Description"), .wide = true},
                {.column = R::CRMAXAMT, .caption = QStringLiteral("Credit Card Max Amt."), .kind = K::Money},
                {.column = R::CREXPDATE, .caption = QStringLiteral("Expiration Date"), .kind = K::Date},
                {.column = R::CRBALNCE, .caption = QStringLiteral("Credit Card Balance"), .kind = K::Money},
            },
        // The book and the bank are in the fields above the grid.
        .grid =
            {
                {QStringLiteral("Book ID"), R::CRBOOKID, G::Text, {}, true},
                {QStringLiteral("Credit Bank"), R::CRBANK, G::Text, {}, true},
                {.header = QStringLiteral("Card Name"), .column = R::CREDCDNAME, .chars = 20},
                {.header = QStringLiteral("Card Number"), .column = R::CREDCARDNO, .chars = 19},
                {.header = QStringLiteral("Description"), .column = R::CREDDESC, .chars = 20},
                {QStringLiteral("Maximum Amount"), R::CRMAXAMT, G::Money},
                {QStringLiteral("Balance"), R::CRBALNCE, G::Money},
                {QStringLiteral("Expiration"), R::CREXPDATE, G::Date},
                {QStringLiteral("Date Created"), R::DateCreated, G::DateTime},
                {QStringLiteral("Last Updated"), R::LastUpdated, G::DateTime},
            },
    };
    return view;
}

Outcome CredCard::open() {
    close();
    // Opens only the signed-on user's cards, sorted by card name.
    openTable(R::kTable, {{R::CRUSER, FilterOp::Eq, m_state.USER_ID}}, orderOf({R::CRUSER, R::CREDCDNAME}),
              {R::DateCreated, R::LastUpdated});
    return Outcome::done();
}

QString CredCard::fillFromCompany(TableCursor& c, const CompanyChoice& company) {
    // The new card takes the company's book, its company name as the bank and its second name as
    // the card name, with a zero balance. The card number is not set here, and its column is
    // returned.
    c.setValue(R::CRUSER, m_state.USER_ID);
    c.setValue(R::CRBOOKID, company.bookId);
    c.setValue(R::CRBANK, company.company);
    c.setValue(R::CREDCDNAME, company.company2);
    c.setValue(R::CREDDESC, company.company + QStringLiteral(" Description"));
    c.setValue(R::CRBALNCE, 0.0);
    c.setValue(R::CREXPDATE, stamp());
    return R::CREDCARDNO;
}

Outcome CredCard::setField(const QString& column, const QString& text) {
    if (!cursor()) return Outcome::done();
    const bool amount = column == R::CRMAXAMT || column == R::CRBALNCE;
    // Only six columns accept typing; any other, such as book or bank, is refused with no message.
    const bool plain = column == R::CREDCDNAME || column == R::CREDCARDNO ||
                       column == R::CREDDESC;
    if (!amount && !plain && column != R::CREXPDATE) return Outcome::refused({});
    // With no row shown and none being made, typing is ignored rather than refused.
    if (cursor()->isEmpty() && !cursor()->isEditing()) return Outcome::done();
    QVariant value = text;
    if (amount) {
        // Amounts go through typedAmount; text it cannot read is refused with the field's caption
        // and column, and the row is left unchanged.
        const std::optional<double> v = typedAmount(text);
        if (!v)
            return notAnAmount(column == R::CRMAXAMT ? QStringLiteral("      Credit Card Max Amt.")
                                                     : QStringLiteral("      Credit Card Balance"),
                               column);
        value = *v;
    } else if (column == R::CREXPDATE) {
        const std::optional<QDateTime> day = typedDay(text);
        if (!day) return Outcome::refused(QStringLiteral("      Expiration Date must be a date"), column);
        value = *day;
    }
    // The row is put into editing only after the value has passed its checks, and before the value
    // is set.
    startEditing();
    cursor()->setValue(column, value);
    return Outcome::done();
}

Outcome CredCard::checkRow(TableCursor& c) {
    // The card number is how expenses, voids and the expense window's card list find a card: a second
    // card with the same number would take the other's charges.
    const QString number = c.text(R::CREDCARDNO);
    // A blank number is not checked, so several cards may have none.
    if (!number.trimmed().isEmpty()) {
        Filter same{{R::CRUSER, FilterOp::Eq, m_state.USER_ID},
                    {R::CREDCARDNO, FilterOp::Eq, number}};
        const qint64 self = c.rowId();
        TableCursor others(c.database(), c.table());
        others.open(same, orderOf({R::CRUSER, R::CREDCARDNO}));
        for (int i = 0; i < others.count(); ++i) {
            // The row being checked is found among the matches by its row id and skipped, so
            // posting a card again with its own number passes.
            if (others.rowIdAt(i) != self)
                return Outcome::refused(QStringLiteral("      Credit Card No. - ") + number +
                                            QStringLiteral(" already present."),
                                        R::CREDCARDNO);
        }
    }
    // A card belongs to the signed-on user whichever way it was made, so it stays in his list.
    c.setValue(R::CRUSER, m_state.USER_ID);
    return Outcome::done();
}

Outcome CredCard::deleteCurrent() {
    TableCursor* c = cursor();
    if (!c) return Outcome::refused({});
    // A card never posted is simply dropped.
    if (dropUnposted()) return Outcome::done();
    if (c->isEmpty()) return Outcome::refused({});
    // The stored card decides, not an edit not yet posted.
    if (c->isEditing()) c->cancel();
    // The stored number is what expenses name.
    if (carriedBy(col::Expenses::kTable, col::Expenses::EXUSER, col::Expenses::EXCRDCDNO, c->text(R::CREDCARDNO))) {
        m_ask.ok(kCardExpensesPresent);
        return Outcome::refused({});
    }
    // A card with any balance left is refused without a message.
    if (!moneyIsZero(c->number(R::CRBALNCE))) return Outcome::refused({});
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Credit Card Account - ") +
                   c->text(R::CREDCDNAME) + QStringLiteral(" ?")))
        return Outcome::refused({});
    // The stored row is removed only after the user confirms.
    return removeStored();
}

}  // namespace tb

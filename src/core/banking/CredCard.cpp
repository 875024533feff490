#include "core/banking/CredCard.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace R = col::CreditCards;

namespace {

QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

const QString kOrder = QStringLiteral("CRUSER;CREDCDNAME");

}  // namespace

CredCard::~CredCard() = default;

const FieldTable& CredCard::fields() {
    using K = FieldSpec::Kind;
    static const FieldTable table = {
        {.column = R::CRBOOKID, .caption = QStringLiteral("Company Address Book"), .readOnly = true,
         .objectName = QStringLiteral("Edit1")},
        {.column = R::CRBANK, .caption = QStringLiteral("Company Bank Name"), .readOnly = true,
         .objectName = QStringLiteral("Edit2")},
        {.column = R::CREDCDNAME, .caption = QStringLiteral("Credit Card Name"), .objectName = QStringLiteral("Edit3")},
        {.column = R::CREDCARDNO, .caption = QStringLiteral("Credit Card Number"), .objectName = QStringLiteral("Edit4")},
        {.column = R::CREDDESC, .caption = QStringLiteral("Credit Card Description"), .wide = true,
         .objectName = QStringLiteral("Edit5")},
        {.column = R::CRMAXAMT, .caption = QStringLiteral("Credit Card Max Amt."), .kind = K::Money,
         .objectName = QStringLiteral("Edit6")},
        {.column = R::CREXPDATE, .caption = QStringLiteral("Expiration Date"), .kind = K::Date,
         .objectName = QStringLiteral("DateEdit1")},
        {.column = R::CRBALNCE, .caption = QStringLiteral("Credit Card Balance"), .kind = K::Money,
         .objectName = QStringLiteral("Edit7")},
    };
    return table;
}

std::vector<GridColumn> CredCard::gridColumns() {
    using G = GridColumn;
    // The book and the bank are in the fields above the grid.
    return {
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
    };
}

Outcome CredCard::open() {
    close();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_cards = std::make_unique<TableCursor>(*m_db, R::kTable);
    m_cards->onNewRecord = [](TableCursor& c) { c.setValue(R::DateCreated, now()); };
    m_cards->beforePost = [this](TableCursor& c) { return beforePost(c); };
    try {
        m_cards->open({{R::CRUSER, FilterOp::Eq, m_state.USER_ID}}, kOrder);
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_cards.reset();
    }
    return Outcome::done();
}

void CredCard::close() {
    m_cards.reset();
    m_db.reset();
}

Outcome CredCard::newRow() {
    if (!m_cards) return Outcome::done();
    if (m_cards->isEditing()) {
        const Outcome pending = save();
        if (!pending.ok) return pending;
    }
    m_state.PRSELECT_FLG = false;
    if (selectCompany) selectCompany();
    // A row left inserted without a contact would have no owner and no bank, and once posted it would
    // never be listed again: without a choice nothing is added.
    if (!m_state.PRSELECT_FLG) return Outcome::done();
    m_cards->append();
    m_cards->setValue(R::CRUSER, m_state.USER_ID);
    m_cards->setValue(R::CRBOOKID, m_state.PRBOOKID);
    m_cards->setValue(R::CRBANK, m_state.PRCOMPANY);
    m_cards->setValue(R::CREDCDNAME, m_state.PRCOMPANY2);
    m_cards->setValue(R::CREDDESC, m_state.PRCOMPANY + QStringLiteral(" Description"));
    m_cards->setValue(R::CRBALNCE, 0.0);
    m_cards->setValue(R::CREXPDATE, now());
    m_state.PRSELECT_FLG = false;
    return {true, {}, Outcome::Channel::None, R::CREDCARDNO};
}

Outcome CredCard::setField(const QString& column, const QString& text) {
    if (!m_cards) return Outcome::done();
    const bool amount = column == R::CRMAXAMT || column == R::CRBALNCE;
    const bool plain = column == R::CREDCDNAME || column == R::CREDCARDNO ||
                       column == R::CREDDESC;
    if (!amount && !plain && column != R::CREXPDATE) return Outcome::refused({});
    if (m_cards->isEmpty() && !m_cards->isEditing()) return Outcome::done();
    if (amount) {
        bool ok = false;
        const double v = text.trimmed().isEmpty() ? 0.0 : parseNumber(text, &ok);
        if (!text.trimmed().isEmpty() && !ok) {
            const bool max = column == R::CRMAXAMT;
            return Outcome::refused((max ? QStringLiteral("      Credit Card Max Amt.") : QStringLiteral("      Credit Card Balance")) +
                                        QStringLiteral(" must be an amount, such as 1250.00"),
                                    column);
        }
        if (!m_cards->isEditing()) m_cards->edit();
        m_cards->setValue(column, v);
    } else if (column == R::CREXPDATE) {
        const QDate d = parseShortDate(text);
        if (!d.isValid())
            return Outcome::refused(QStringLiteral("      Expiration Date must be a date"), column);
        if (!m_cards->isEditing()) m_cards->edit();
        m_cards->setValue(column, QDateTime(d, QTime(0, 0)));
    } else {
        if (!m_cards->isEditing()) m_cards->edit();
        m_cards->setValue(column, text);
    }
    return Outcome::done();
}

bool CredCard::beforePost(TableCursor& c) {
    // The card number is how expenses, voids and the expense window's card list find a card: a second
    // card with the same number would take the other's charges.
    const QString number = c.text(R::CREDCARDNO);
    if (!number.trimmed().isEmpty()) {
        Filter same{{R::CRUSER, FilterOp::Eq, m_state.USER_ID},
                    {R::CREDCARDNO, FilterOp::Eq, number}};
        const qint64 self = c.rowId();
        TableCursor others(c.database(), c.table());
        others.open(same, QStringLiteral("CRUSER;CREDCARDNO"));
        for (int i = 0; i < others.count(); ++i) {
            if (others.rowIdAt(i) != self) {
                m_refusal = Outcome::refused(QStringLiteral("      Credit Card No. - ") + number +
                                                 QStringLiteral(" already present."),
                                             R::CREDCARDNO);
                return false;
            }
        }
    }
    // A card belongs to the signed-on user whichever way it was made, so it stays in his list.
    c.setValue(R::CRUSER, m_state.USER_ID);
    c.setValue(R::LastUpdated, now());
    return true;
}

Outcome CredCard::save() {
    if (!m_cards || !m_cards->isEditing()) return Outcome::done();
    m_refusal = Outcome::done();
    try {
        Transaction tx(*m_db);
        if (!m_cards->post()) return m_refusal;
        tx.commit();
    } catch (const DbError& e) {
        // Nothing was kept: show the rows as they are stored.
        if (m_cards->isEditing()) m_cards->cancel();
        m_cards->refresh();
        return Outcome::refused(e.message());
    }
    return Outcome::done();
}

bool CredCard::usedByExpenses() {
    // The stored number is what expenses name; an empty one is what an expense without a card holds,
    // so it names no card.
    const QString stored = m_cards->text(R::CREDCARDNO);
    const QString number = stored.trimmed();
    if (number.isEmpty()) return false;
    const TableDef& expenses = Schema::table(QStringLiteral("Expenses"));
    auto count = [&](const QString& value) {
        return TableCursor::countRows(*m_db, expenses,
                                      {{QStringLiteral("EXUSER"), FilterOp::Eq, m_state.USER_ID},
                                       {QStringLiteral("EXCRDCDNO"), FilterOp::Eq, value}});
    };
    try {
        if (count(number) > 0) return true;
        // A number stored with blanks around it is named by expenses as it was stored.
        return stored != number && count(stored) > 0;
    } catch (const DbError&) {
        return false;  // a table that cannot be read does not stand in the way
    }
}

Outcome CredCard::deleteCurrent() {
    if (!m_cards) return Outcome::refused({});
    if (m_cards->state() == TableCursor::State::Insert) {
        // A card never posted is simply dropped.
        m_cards->cancel();
        return Outcome::done();
    }
    if (m_cards->isEmpty()) return Outcome::refused({});
    // The stored card decides, not an edit not yet posted.
    if (m_cards->isEditing()) m_cards->cancel();
    if (usedByExpenses()) {
        m_ask.ok(kCardExpensesPresent);
        return Outcome::refused({});
    }
    if (!moneyIsZero(m_cards->number(R::CRBALNCE))) return Outcome::refused({});
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Credit Card Account - ") +
                   m_cards->text(R::CREDCDNAME) + QStringLiteral(" ?")))
        return Outcome::refused({});
    try {
        Transaction tx(*m_db);
        m_cards->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_cards->refresh();
        return Outcome::refused(e.message());
    }
    return Outcome::done();
}

}  // namespace tb

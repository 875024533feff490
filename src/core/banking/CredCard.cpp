#include "core/banking/CredCard.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace {

QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

const QString kOrder = QStringLiteral("CRUSER;CREDCDNAME");

}  // namespace

CredCard::~CredCard() = default;

void CredCard::onShow() { OpenDataBase(); }

void CredCard::onClose() { close(); }

bool CredCard::OpenDataBase() {
    close();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return true;
    m_cards = std::make_unique<TableCursor>(*m_db, QStringLiteral("CreditCards"));
    m_cards->onNewRecord = [](TableCursor& c) { c.setValue(QStringLiteral("DateCreated"), now()); };
    m_cards->beforePost = [this](TableCursor& c) { return beforePost(c); };
    try {
        m_cards->open({{QStringLiteral("CRUSER"), FilterOp::Eq, m_state.USER_ID}}, kOrder);
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_cards.reset();
    }
    return true;
}

void CredCard::close() {
    m_cards.reset();
    m_db.reset();
}

Outcome CredCard::addFromCompanyContact(const std::function<void()>& showCompanySelection) {
    if (!m_cards) return Outcome::done();
    if (m_cards->isEditing()) {
        const Outcome pending = save();
        if (!pending.ok) return pending;
    }
    m_state.PRSELECT_FLG = false;
    if (showCompanySelection) showCompanySelection();
    // A row left inserted without a contact would have no owner and no bank, and once posted it would
    // never be listed again: without a choice nothing is added.
    if (!m_state.PRSELECT_FLG) return Outcome::done();
    m_cards->append();
    m_cards->setValue(QStringLiteral("CRUSER"), m_state.USER_ID);
    m_cards->setValue(QStringLiteral("CRBOOKID"), m_state.PRBOOKID);
    m_cards->setValue(QStringLiteral("CRBANK"), m_state.PRCOMPANY);
    m_cards->setValue(QStringLiteral("CREDCDNAME"), m_state.PRCOMPANY2);
    m_cards->setValue(QStringLiteral("CREDDESC"), m_state.PRCOMPANY + QStringLiteral(" Description"));
    m_cards->setValue(QStringLiteral("CRBALNCE"), 0.0);
    m_cards->setValue(QStringLiteral("CREXPDATE"), now());
    m_state.PRSELECT_FLG = false;
    return {true, {}, Outcome::Channel::None, QStringLiteral("Edit4")};
}

Outcome CredCard::setField(const QString& column, const QString& text) {
    if (!m_cards) return Outcome::done();
    const bool amount = column == QLatin1String("CRMAXAMT") || column == QLatin1String("CRBALNCE");
    const bool plain = column == QLatin1String("CREDCDNAME") || column == QLatin1String("CREDCARDNO") ||
                       column == QLatin1String("CREDDESC");
    if (!amount && !plain && column != QLatin1String("CREXPDATE")) return Outcome::refused({});
    if (m_cards->isEmpty() && !m_cards->isEditing()) return Outcome::done();
    if (amount) {
        bool ok = false;
        const double v = text.trimmed().isEmpty() ? 0.0 : parseNumber(text, &ok);
        if (!text.trimmed().isEmpty() && !ok) {
            const bool max = column == QLatin1String("CRMAXAMT");
            return Outcome::refused((max ? QStringLiteral("      Credit Card Max Amt.") : QStringLiteral("      Credit Card Balance")) +
                                        QStringLiteral(" must be an amount, such as 1250.00"),
                                    max ? QStringLiteral("Edit6") : QStringLiteral("Edit7"));
        }
        if (!m_cards->isEditing()) m_cards->edit();
        m_cards->setValue(column, v);
    } else if (column == QLatin1String("CREXPDATE")) {
        const QDate d = parseShortDate(text);
        if (!d.isValid())
            return Outcome::refused(QStringLiteral("      Expiration Date must be a date"), QStringLiteral("DateEdit1"));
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
    const QString number = c.text(QStringLiteral("CREDCARDNO"));
    if (!number.trimmed().isEmpty()) {
        Filter same{{QStringLiteral("CRUSER"), FilterOp::Eq, m_state.USER_ID},
                    {QStringLiteral("CREDCARDNO"), FilterOp::Eq, number}};
        const qint64 self = c.rowId();
        TableCursor others(c.database(), c.table());
        others.open(same, QStringLiteral("CRUSER;CREDCARDNO"));
        for (int i = 0; i < others.count(); ++i) {
            if (others.rowIdAt(i) != self) {
                m_refusal = Outcome::refused(QStringLiteral("      Credit Card No. - ") + number +
                                                 QStringLiteral(" already present."),
                                             QStringLiteral("Edit4"));
                return false;
            }
        }
    }
    // A card belongs to the signed-on user whichever way it was made, so it stays in his list.
    c.setValue(QStringLiteral("CRUSER"), m_state.USER_ID);
    c.setValue(QStringLiteral("LastUpdated"), now());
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

void CredCard::cancel() {
    if (m_cards && m_cards->isEditing()) m_cards->cancel();
}

bool CredCard::usedByExpenses() {
    // The stored number is what expenses name; an empty one is what an expense without a card holds,
    // so it names no card.
    const QString stored = m_cards->text(QStringLiteral("CREDCARDNO"));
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

Outcome CredCard::deleteButton() {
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
    if (!moneyIsZero(m_cards->number(QStringLiteral("CRBALNCE")))) return Outcome::refused({});
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Credit Card Account - ") +
                   m_cards->text(QStringLiteral("CREDCDNAME")) + QStringLiteral(" ?")))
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

QStringList CredCard::gridColumns() {
    return {QStringLiteral("CRBOOKID"),   QStringLiteral("CRBANK"),   QStringLiteral("CREDCDNAME"),
            QStringLiteral("CREDCARDNO"), QStringLiteral("CREDDESC"), QStringLiteral("CRMAXAMT"),
            QStringLiteral("CRBALNCE"),   QStringLiteral("CREXPDATE"), QStringLiteral("DateCreated"),
            QStringLiteral("LastUpdated")};
}

QStringList CredCard::gridHeaders() {
    // Every header but the last two is the name of the column it shows without its two-letter prefix.
    const QStringList cols = gridColumns();
    QStringList headers;
    for (int i = 0; i < cols.size() - 2; ++i) headers << cols[i].mid(2);
    headers << QStringLiteral("Date Created") << QStringLiteral("Last Updated");
    return headers;
}

}  // namespace tb

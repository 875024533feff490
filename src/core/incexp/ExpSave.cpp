// The save of the expense window's rules (ExpMain): the steps that check a row and derive its columns
// before the shared save writes it with every bank balance it moves.
#include "core/banking/BankBalance.h"
#include "core/incexp/ExpMain.h"
#include "core/shell/AppState.h"
#include "core/shell/Money.h"

namespace tb {

namespace E = col::Expenses;

// ---- save ----

Outcome ExpMain::checkRow() {
    TableCursor& c = *m_rows;
    const bool inserting = c.state() == TableCursor::State::Insert;

    // 1. The date the expense is keyed by, and the bank book picked.
    if (!TypedInput::dateInRange(c.dateTime(ExpField::CheckDate).date()))
        return Outcome::refused(kExpDateInvalid, ExpField::CheckDate);
    if (m_bankBook) c.setValue(E::EXBKBOOKID, *m_bankBook);

    // 2. An amount.
    const double amount = c.number(E::EXAMOUNT);
    if (moneyLess(amount, 0)) return Outcome::refused(kExpAmountNegative, ExpField::Amount);
    if (moneyIsZero(amount) && !m_duplicate) return Outcome::refused(kExpAmountMissing, ExpField::Amount);

    // 3. The bank account, and enough money on it. Without any open account nothing could be charged:
    // an expense stored then would never have left any account. An expense kept on an account the list
    // no longer offers (closed since) needs no other account: an edit that moves no money is saved on it,
    // and one that would move money is refused when the money moves. A voided expense gave its amount
    // back when it was voided: it charges nothing, whatever is changed.
    const bool keepsItsAccount = !inserting && m_accountIndex < 0 && !m_oldAccount.isEmpty() &&
                                 c.text(E::EXBKACCNT) == m_oldAccount;
    BankAccountEntry* bank = nullptr;
    if (!keepsItsAccount) {
        if (m_accounts.empty()) return Outcome::refusedOnStatus(kExpNoBankAccounts, ExpField::BankList);
        if (m_accountIndex < 0 || m_accountIndex >= int(m_accounts.size()))
            return Outcome::refusedOnStatus(kExpSelectBank, ExpField::BankList);
        bank = &m_accounts[size_t(m_accountIndex)];
        c.setValue(E::EXBKACCNT, bank->account);
        c.setValue(E::EXBKBANK, bank->bank);
    }
    if (!c.boolean(E::EXCHKVOID)) {
        // The window's copy follows what is stored, so money moved by another window since is counted.
        const std::optional<double> stored = openAccountBalance(*m_db, m_state.USER_ID, c.text(E::EXBKACCNT));
        if (stored && bank) bank->balance = *stored;
        const std::optional<double> available = stored ? stored : (bank ? std::optional<double>(bank->balance) : std::nullopt);
        if (available && moneyGreater(amount, *available)) {
            if (inserting) {
                m_duplicate = false;
                c.cancel();
            }
            return Outcome::refusedOnStatus(kExpExceedsBalance, ExpField::Amount);
        }
    }

    // 4, 5. The payee.
    if (!m_payeeFree && !m_payees.empty()) {
        if (m_payeeIndex < 0 || m_payeeIndex >= int(m_payees.size()))
            return Outcome::refusedOnStatus(kExpSelectPayee, ExpField::PayeeList);
        const PayeeEntry& payee = m_payees[size_t(m_payeeIndex)];
        if (!payeeOnFile(payee))
            return Outcome::refusedOnStatus(QStringLiteral("Payee ") + payee.name +
                                                QStringLiteral(" is no longer on file. Select another Payee or "
                                                               "Double Click to Enter Payee."),
                                            ExpField::PayeeList);
        c.setValue(E::EXPAYEE, payee.name);
        c.setValue(E::EXBOOKID, payee.book);
    }
    if (m_payeeFree && c.text(E::EXPAYEE).trimmed().isEmpty())
        return Outcome::refusedOnStatus(kExpEnterPayee, ExpField::PayeeFree);

    // 6. The card, and the check status (for every expense: "Issue Check" means the same with or
    // without a card).
    if (m_cardIndex >= 0 && m_cardIndex < int(m_cards.size())) {
        const ExpCardEntry& card = m_cards[size_t(m_cardIndex)];
        c.setValue(E::EXCRBOOKID, card.book);
        c.setValue(E::EXCRDCDNO, card.number);
        c.setValue(E::EXCRDNAME, card.name());
        c.setValue(E::EXCRDCOMP, card.company());
    }
    c.setValue(E::EXCHKPRINT, checkStatusAfter(m_issueCheck, c.text(E::EXCHKPRINT),
                                                              c.text(E::EXCHKNO)));
    return Outcome::done();
}

double ExpMain::movedAmount(const TableCursor& row) const {
    return row.boolean(E::EXCHKVOID) ? 0.0 : -row.number(E::EXAMOUNT);
}

void ExpMain::takeStoredMarks(const TableCursor& stored, TableCursor& row) {
    if (stored.boolean(E::EXCHKVOID) != row.boolean(E::EXCHKVOID)) row.setValue(E::EXCHKVOID, stored.value(E::EXCHKVOID));
}

void ExpMain::rowSaved() {
    // What the next save of this row compares with.
    m_oldAmount = m_rows->number(E::EXAMOUNT);
    m_oldAccount = m_rows->text(E::EXBKACCNT);
    m_oldBank = m_rows->text(E::EXBKBANK);
    m_oldBook = m_rows->text(E::EXBKBOOKID);
    if (const int t = typeIndex(); t >= 0) m_lastType = t;
    m_bankNameLabel.clear();
}

QString ExpMain::checkStatusAfter(bool issueCheck, const QString& before, const QString& checkNo) {
    const QString number = checkNo.trimmed();
    const bool given = !number.isEmpty();
    const bool cash = number.compare(QLatin1String("CASH"), Qt::CaseInsensitive) == 0;
    const bool empty = before.isEmpty();
    const bool waiting = before == CheckStatus::Waiting;
    const bool manual = before == CheckStatus::Manual;
    if (issueCheck) {
        if (empty && !given) return CheckStatus::Waiting;
        if ((empty || waiting) && given && !cash) return CheckStatus::Manual;
        return before;
    }
    if (empty) return given ? CheckStatus::Manual : QString();
    if ((waiting || manual) && !given) return QString();
    return before;
}

}  // namespace tb

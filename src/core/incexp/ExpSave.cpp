// The save of the expense window's rules (ExpMain): the steps that check a row, derive its columns and
// write it with every bank balance it moves in one transaction.
#include "core/banking/BankBalance.h"
#include "core/incexp/ExpMain.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/DbError.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

QString accountGone(const QString& account) {
    return QStringLiteral("Bank Account ") + account +
           QStringLiteral(" is closed or no longer on file. Select another Bank Account.");
}
}  // namespace

// ---- save ----

Outcome ExpMain::save() {
    if (!m_rows || !m_rows->isEditing()) return Outcome::done();
    m_status.clear();
    Outcome o;
    try {
        o = runSave();
    } catch (const DbError& e) {
        // The transaction took everything back. A row written before the failure is read again as stored.
        if (!m_rows->isEditing()) {
            m_rows->refresh();
            rowChanged();
        }
        o = Outcome::refused(e.message());
    }
    return o.ok ? o : refuse(o);
}

Outcome ExpMain::runSave() {
    TableCursor& c = *m_rows;
    const bool inserting = c.state() == TableCursor::State::Insert;

    // 1. Derived columns.
    const QDateTime when = c.dateTime(QStringLiteral("EXCHKDATE"));
    if (!when.isValid() || when.date() < kEarliestCheckDate || when.date() > kLatestCheckDate)
        return Outcome::refused(kExpDateInvalid, ExpField::CheckDate);
    c.setValue(QStringLiteral("EXYRMNTH"), yearMonthKey(when.date()));
    if (m_bankBook) c.setValue(QStringLiteral("EXBKBOOKID"), *m_bankBook);

    // 2. An amount.
    const double amount = c.number(QStringLiteral("EXAMOUNT"));
    if (moneyLess(amount, 0)) return Outcome::refused(kExpAmountNegative, ExpField::Amount);
    if (moneyIsZero(amount) && !m_duplicate) return Outcome::refused(kExpAmountMissing, ExpField::Amount);

    // 3. The bank account, and enough money on it. Without any open account nothing could be charged:
    // an expense stored then would never have left any account. An expense kept on an account the list
    // no longer offers (closed since) needs no other account: an edit that moves no money is saved on it,
    // and one that would move money is refused when the money moves. A voided expense gave its amount
    // back when it was voided: it charges nothing, whatever is changed.
    const bool voided = !inserting && c.boolean(QStringLiteral("EXCHKVOID"));
    const bool keepsItsAccount = !inserting && m_accountIndex < 0 && !m_oldAccount.isEmpty() &&
                                 c.text(QStringLiteral("EXBKACCNT")) == m_oldAccount;
    BankAccountEntry* bank = nullptr;
    if (!keepsItsAccount) {
        if (m_accounts.empty()) return Outcome::refusedOnStatus(kExpNoBankAccounts, ExpField::BankList);
        if (m_accountIndex < 0 || m_accountIndex >= int(m_accounts.size()))
            return Outcome::refusedOnStatus(kExpSelectBank, ExpField::BankList);
        bank = &m_accounts[size_t(m_accountIndex)];
        c.setValue(QStringLiteral("EXBKACCNT"), bank->account);
        c.setValue(QStringLiteral("EXBKBANK"), bank->bank);
    }
    const QString account = c.text(QStringLiteral("EXBKACCNT"));
    if (!voided) {
        // The window's copy follows what is stored, so money moved by another window since is counted.
        const std::optional<double> stored = openAccountBalance(*m_db, m_state.USER_ID, account);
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
        c.setValue(QStringLiteral("EXPAYEE"), payee.name);
        c.setValue(QStringLiteral("EXBOOKID"), payee.book);
    }
    if (m_payeeFree && c.text(QStringLiteral("EXPAYEE")).trimmed().isEmpty())
        return Outcome::refusedOnStatus(kExpEnterPayee, ExpField::PayeeFree);

    // 6. The card, and the check status (for every expense: "Issue Check" means the same with or
    // without a card).
    if (m_cardIndex >= 0 && m_cardIndex < int(m_cards.size())) {
        const ExpCardEntry& card = m_cards[size_t(m_cardIndex)];
        c.setValue(QStringLiteral("EXCRBOOKID"), card.book);
        c.setValue(QStringLiteral("EXCRDCDNO"), card.number);
        c.setValue(QStringLiteral("EXCRDNAME"), card.name());
        c.setValue(QStringLiteral("EXCRDCOMP"), card.company());
    }
    c.setValue(QStringLiteral("EXCHKPRINT"), checkStatusAfter(m_issueCheck, c.text(QStringLiteral("EXCHKPRINT")),
                                                              c.text(QStringLiteral("EXCHKNO"))));
    if (m_fieldFocused) c.setValue(QStringLiteral("LastUpdate"), now());

    // 7, 8, 9. The balances and the row, together. Money moves only on open accounts: the account
    // charged, and the one a moved expense leaves, must both take their part, or nothing is saved.
    struct Change {
        QString account;
        double delta;
        bool picked;  // the account the user picked for the row, rather than the one it was on
    };
    std::vector<Change> changes;
    if (!voided) {
        if (inserting) {
            changes.push_back({account, -amount, true});
        } else if (account == m_oldAccount) {
            changes.push_back({account, m_oldAmount - amount, false});
        } else {
            changes.push_back({account, -amount, true});
            changes.push_back({m_oldAccount, m_oldAmount, false});
        }
    }
    std::vector<std::pair<QString, double>> balances;
    Transaction tx(*m_db);
    for (const Change& ch : changes) {
        if (ch.account.isEmpty() || moneyIsZero(ch.delta)) continue;
        const BankMove move = moveBankBalance(*m_db, m_state, ch.account, ch.delta);
        if (!move.moved())
            return Outcome::refusedOnStatus(ch.picked ? accountGone(ch.account) : bankMoveRefusal(ch.account, move.status),
                                            ExpField::BankList);
        balances.emplace_back(ch.account, move.balance);
    }
    c.post();
    tx.commit();

    // 10. What the next save of this row compares with; every balance shown as stored now.
    for (const auto& [account, balance] : balances) setAccountBalance(account, balance);
    reloadBalances();
    if (const int i = findAccount(m_accounts, account); i >= 0) showBalance(i);
    m_duplicate = false;
    m_oldAmount = amount;
    m_oldAccount = c.text(QStringLiteral("EXBKACCNT"));
    m_oldBank = c.text(QStringLiteral("EXBKBANK"));
    m_oldBook = c.text(QStringLiteral("EXBKBOOKID"));
    if (const int t = typeIndex(); t >= 0) m_lastType = t;
    m_fieldFocused = false;
    m_bankNameLabel.clear();
    m_pending.clear();
    m_status.clear();
    return Outcome::done();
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

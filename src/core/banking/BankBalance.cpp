/*
 * Changes, reads and explains the balances of a user's bank accounts for transactions.
 * moveBankBalance finds the open row carrying an account number and either refuses or writes the
 * new balance with its update time. With the money-market option on, that balance is also passed
 * to the matching investment account. openAccountBalance reads an open account's stored balance,
 * and the refusal builders turn an unmoved BankMove into the message a window shows.
 */
#include "core/banking/BankBalance.h"

#include "core/banking/BankCodes.h"
#include "core/banking/MoneyMarketSync.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QDateTime>

namespace tb {

namespace B = col::BankAccounts;

BankMove moveBankBalance(Database& db, const AppState& state, const QString& account, double delta) {
    TableCursor banks(db, B::kTable);
    banks.open({{B::BKUSER, FilterOp::Eq, state.USER_ID}, {B::BKACCNT, FilterOp::Eq, account}},
               orderOf({B::BKUSER, B::BKACCNT}));
    BankMove move;
    // When no row carries the number, the move keeps its default Missing status.
    if (banks.isEmpty()) return move;
    // Several rows may carry the number (an old account closed, a new one opened under it): the open one.
    int open = -1;
    // The loop stops on the first open row and leaves the cursor on it, which the balance read and
    // the edit below rely on. For example, rows closed, open, open give open = 1.
    for (int i = 0; i < banks.count() && open < 0; ++i) {
        banks.moveTo(i);
        if (banks.text(B::BKSTATUS) == bank::kOpen) open = i;
    }
    if (open < 0) {
        move.status = BankMove::Status::Closed;
        return move;
    }
    // For example, a stored 120.00 with a delta of -150.00 gives -30.00.
    const double balance = banks.number(B::BKBALNCE) + delta;
    // Only a charge that ends below zero is checked, and only with the option on.
    if (state.USEINVSTACCNTMM_FLG && delta < 0 && moneyLess(balance, 0.0)) {
        const QString investAccount = investAccountOfMoneyMarket(db, state, account);
        // An empty result means no investment account names this bank account, so the move goes
        // ahead even below zero.
        if (!investAccount.isEmpty()) {
            move.status = BankMove::Status::MoneyMarketShort;
            move.investAccount = investAccount;
            return move;
        }
    }
    banks.edit();
    banks.setValue(B::BKBALNCE, balance);
    banks.setValue(B::LastUpdated, toStoredDateTime(QDateTime::currentDateTime()));
    banks.post();
    // The sync gets the balance just posted, so the investment account matches the bank row.
    if (state.USEINVSTACCNTMM_FLG) SynchBankInvstAccnts(db, state, account, balance);
    move.status = BankMove::Status::Moved;
    move.balance = balance;
    return move;
}

std::optional<double> openAccountBalance(Database& db, const QString& user, const QString& account) {
    TableCursor banks(db, B::kTable);
    banks.open({{B::BKUSER, FilterOp::Eq, user},
                {B::BKSTATUS, FilterOp::Eq, bank::kOpen},
                {B::BKACCNT, FilterOp::Eq, account}},
               orderOf({B::BKUSER, B::BKACCNT}));
    if (banks.isEmpty()) return std::nullopt;
    return banks.number(B::BKBALNCE);
}

QString moneyMarketShortRefusal(const QString& account, const QString& investAccount) {
    return QStringLiteral("Bank Account ") + account + QStringLiteral(" is the Money Market of Investment Account ") +
           investAccount + QStringLiteral(": its balance cannot go below zero.");
}

QString bankMoveRefusal(const QString& account, const BankMove& move) {
    if (move.status == BankMove::Status::MoneyMarketShort) return moneyMarketShortRefusal(account, move.investAccount);
    // Every status other than MoneyMarketShort and Closed, Missing included, gets the
    // no-longer-on-file text below.
    if (move.status == BankMove::Status::Closed)
        return QStringLiteral("Bank Account ") + account + QStringLiteral(" is closed. Reopen it to change this transaction.");
    return QStringLiteral("Bank Account ") + account +
           QStringLiteral(" is closed or no longer on file. No money can be moved on it.");
}

}  // namespace tb

#include "core/banking/BankBalance.h"

#include "core/banking/MoneyMarketSync.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QDateTime>

namespace tb {

BankMove moveBankBalance(Database& db, const AppState& state, const QString& account, double delta) {
    TableCursor banks(db, QStringLiteral("BankAccounts"));
    banks.open({{QStringLiteral("BKUSER"), FilterOp::Eq, state.USER_ID}, {QStringLiteral("BKACCNT"), FilterOp::Eq, account}},
               QStringLiteral("BKUSER;BKACCNT"));
    BankMove move;
    if (banks.isEmpty()) return move;
    // Several rows may carry the number (an old account closed, a new one opened under it): the open one.
    int open = -1;
    for (int i = 0; i < banks.count() && open < 0; ++i) {
        banks.moveTo(i);
        if (banks.text(QStringLiteral("BKSTATUS")) == QLatin1String("A")) open = i;
    }
    if (open < 0) {
        move.status = BankMove::Status::Closed;
        return move;
    }
    const double balance = banks.number(QStringLiteral("BKBALNCE")) + delta;
    banks.edit();
    banks.setValue(QStringLiteral("BKBALNCE"), balance);
    banks.setValue(QStringLiteral("LastUpdated"), toStoredDateTime(QDateTime::currentDateTime()));
    banks.post();
    if (state.USEINVSTACCNTMM_FLG) SynchBankInvstAccnts(db, state, account, balance);
    move.status = BankMove::Status::Moved;
    move.balance = balance;
    return move;
}

std::optional<double> openAccountBalance(Database& db, const QString& user, const QString& account) {
    TableCursor banks(db, QStringLiteral("BankAccounts"));
    banks.open({{QStringLiteral("BKUSER"), FilterOp::Eq, user},
                {QStringLiteral("BKSTATUS"), FilterOp::Eq, QStringLiteral("A")},
                {QStringLiteral("BKACCNT"), FilterOp::Eq, account}},
               QStringLiteral("BKUSER;BKACCNT"));
    if (banks.isEmpty()) return std::nullopt;
    return banks.number(QStringLiteral("BKBALNCE"));
}

QString bankMoveRefusal(const QString& account, BankMove::Status status) {
    if (status == BankMove::Status::Closed)
        return QStringLiteral("Bank Account ") + account + QStringLiteral(" is closed. Reopen it to change this transaction.");
    return QStringLiteral("Bank Account ") + account +
           QStringLiteral(" is closed or no longer on file. No money can be moved on it.");
}

}  // namespace tb

/*
 * Holds two helpers for saving a transaction. moveBankBalance changes an account's balance, and
 * nextTransactionNumber hands out a user's next transaction number. Both read through a
 * TableCursor on the caller's connection.
 */
#include "core/incexp/BankCharge.h"

#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/MoneyMarketSync.h"
#include "core/shell/TextHelpers.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QDateTime>

namespace tb {

std::optional<double> moveBankBalance(Database& db, const AppState& state, const QString& account, double delta) {
    TableCursor banks(db, QStringLiteral("BankAccounts"));
    banks.open({{QStringLiteral("BKUSER"), FilterOp::Eq, state.USER_ID},
                {QStringLiteral("BKSTATUS"), FilterOp::Eq, QStringLiteral("A")},
                {QStringLiteral("BKACCNT"), FilterOp::Eq, account}},
               QStringLiteral("BKUSER;BKACCNT"));
    // No active account of this user has that number, so nothing is written.
    if (banks.isEmpty()) return std::nullopt;
    // For example, a balance of 500 with a delta of -120 is stored as 380.
    const double balance = banks.number(QStringLiteral("BKBALNCE")) + delta;
    banks.edit();
    banks.setValue(QStringLiteral("BKBALNCE"), balance);
    banks.setValue(QStringLiteral("LastUpdated"), toStoredDateTime(QDateTime::currentDateTime()));
    banks.post();
    // The sync gets the balance just posted.
    if (state.USEINVSTACCNTMM_FLG) SynchBankInvstAccnts(db, state, account, balance);
    return balance;
}

QString nextTransactionNumber(Database& db, const QString& table, const QString& userColumn,
                              const QString& numberColumn, const QString& user) {
    TableCursor rows(db, table);
    rows.open({{userColumn, FilterOp::Eq, user}}, userColumn + QLatin1Char(';') + numberColumn);
    qint64 highest = 0;
    if (!rows.isEmpty()) {
        // Rows are ordered by user and number, so the last one is taken as the highest.
        rows.last();
        // Trimmed because the number is stored padded. Text that does not parse reads as 0, so the
        // next number is 1.
        highest = rows.text(numberColumn).trimmed().toLongLong();
    }
    // For example, a highest number of 41 gives RPad("42").
    return RPad(QString::number(highest + 1));
}

}  // namespace tb

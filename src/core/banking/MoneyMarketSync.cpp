/*
 * Finds one row of the signed-on user's investment accounts or open bank accounts by the
 * money-market link and either reads its investment account number or writes a new balance into
 * it. Both synch functions hand the cursor they opened to writeBalance, which edits the row,
 * stamps the time and posts it. They never create a row.
 */
#include "core/banking/MoneyMarketSync.h"

#include "core/banking/BankCodes.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QDateTime>

namespace tb {

namespace B = col::BankAccounts;
namespace V = col::InvestAccounts;

namespace {

// Writes the balance on the row the cursor found, with the time it changed; false when it found none.
bool writeBalance(TableCursor& found, const QString& balanceColumn, const QString& updatedColumn, double balance) {
    // No matching row means nothing is edited and nothing is stamped.
    if (found.isEmpty()) return false;
    found.edit();
    found.setValue(balanceColumn, balance);
    found.setValue(updatedColumn, toStoredDateTime(QDateTime::currentDateTime()));
    // The result of post is the result of the whole sync, so a refused post also reads as false.
    return found.post();
}

}  // namespace

bool SynchBankInvstAccnts(Database& db, const AppState& state, const QString& WrkInvstAccnt, double WrkBalance) {
    TableCursor accounts(db, V::kTable);
    accounts.open({{V::VAUSER, FilterOp::Eq, state.USER_ID},
                   {V::VAMONYMK, FilterOp::Eq, WrkInvstAccnt.trimmed()}},
                  orderOf({V::VAUSER, V::VAMONYMK}));
    // Only the row the cursor stands on is written, even if more than one matched.
    return writeBalance(accounts, V::VAMNYMKBALC, V::LastUpdate, WrkBalance);
}

QString investAccountOfMoneyMarket(Database& db, const AppState& state, const QString& bankAccount) {
    TableCursor accounts(db, V::kTable);
    accounts.open({{V::VAUSER, FilterOp::Eq, state.USER_ID},
                   {V::VAMONYMK, FilterOp::Eq, bankAccount.trimmed()}},
                  orderOf({V::VAUSER, V::VAMONYMK}));
    // Returns an empty string rather than failing when no account names this bank account.
    return accounts.isEmpty() ? QString() : accounts.text(V::VAACCOUNT);
}

bool SynchBankAccnttoInvstMM(Database& db, const AppState& state, const QString& WrkBankAccnt, double WrkBalance) {
    TableCursor banks(db, B::kTable);
    // The bank account number is matched as given, without trimming, and only among accounts in
    // the open status.
    banks.open({{B::BKUSER, FilterOp::Eq, state.USER_ID},
                {B::BKSTATUS, FilterOp::Eq, bank::kOpen},
                {B::BKACCNT, FilterOp::Eq, WrkBankAccnt}},
               orderOf({B::BKUSER, B::BKACCNT}));
    return writeBalance(banks, B::BKBALNCE, B::LastUpdated, WrkBalance);
}

}  // namespace tb

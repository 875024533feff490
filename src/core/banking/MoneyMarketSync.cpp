#include "core/banking/MoneyMarketSync.h"

#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QDateTime>

namespace tb {

bool SynchBankInvstAccnts(Database& db, const AppState& state, const QString& WrkInvstAccnt, double WrkBalance) {
    TableCursor accounts(db, QStringLiteral("InvestAccounts"));
    accounts.open({{QStringLiteral("VAUSER"), FilterOp::Eq, state.USER_ID},
                   {QStringLiteral("VAMONYMK"), FilterOp::Eq, WrkInvstAccnt.trimmed()}},
                  QStringLiteral("VAUSER;VAMONYMK"));
    if (accounts.isEmpty()) return false;
    accounts.edit();
    accounts.setValue(QStringLiteral("VAMNYMKBALC"), WrkBalance);
    accounts.setValue(QStringLiteral("LastUpdate"), toStoredDateTime(QDateTime::currentDateTime()));
    return accounts.post();
}

bool SynchBankAccnttoInvstMM(Database& db, const AppState& state, const QString& WrkBankAccnt, double WrkBalance) {
    TableCursor banks(db, QStringLiteral("BankAccounts"));
    banks.open({{QStringLiteral("BKUSER"), FilterOp::Eq, state.USER_ID},
                {QStringLiteral("BKSTATUS"), FilterOp::Eq, QStringLiteral("A")},
                {QStringLiteral("BKACCNT"), FilterOp::Eq, WrkBankAccnt}},
               QStringLiteral("BKUSER;BKACCNT"));
    if (banks.isEmpty()) return false;
    banks.edit();
    banks.setValue(QStringLiteral("BKBALNCE"), WrkBalance);
    banks.setValue(QStringLiteral("LastUpdated"), toStoredDateTime(QDateTime::currentDateTime()));
    return banks.post();
}

}  // namespace tb

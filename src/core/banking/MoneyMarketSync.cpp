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

bool SynchBankInvstAccnts(Database& db, const AppState& state, const QString& WrkInvstAccnt, double WrkBalance) {
    TableCursor accounts(db, V::kTable);
    accounts.open({{V::VAUSER, FilterOp::Eq, state.USER_ID},
                   {V::VAMONYMK, FilterOp::Eq, WrkInvstAccnt.trimmed()}},
                  QStringLiteral("VAUSER;VAMONYMK"));
    if (accounts.isEmpty()) return false;
    accounts.edit();
    accounts.setValue(V::VAMNYMKBALC, WrkBalance);
    accounts.setValue(V::LastUpdate, toStoredDateTime(QDateTime::currentDateTime()));
    return accounts.post();
}

bool SynchBankAccnttoInvstMM(Database& db, const AppState& state, const QString& WrkBankAccnt, double WrkBalance) {
    TableCursor banks(db, B::kTable);
    banks.open({{B::BKUSER, FilterOp::Eq, state.USER_ID},
                {B::BKSTATUS, FilterOp::Eq, bank::kOpen},
                {B::BKACCNT, FilterOp::Eq, WrkBankAccnt}},
               QStringLiteral("BKUSER;BKACCNT"));
    if (banks.isEmpty()) return false;
    banks.edit();
    banks.setValue(B::BKBALNCE, WrkBalance);
    banks.setValue(B::LastUpdated, toStoredDateTime(QDateTime::currentDateTime()));
    return banks.post();
}

}  // namespace tb

#include "core/banking/BankAccountList.h"

#include "core/banking/BankCodes.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/TableCursor.h"

namespace tb {

namespace B = col::BankAccounts;

std::vector<BankAccountEntry> loadOpenAccounts(Database& db, const QString& user) {
    std::vector<BankAccountEntry> out;
    try {
        TableCursor t(db, B::kTable);
        t.open({{B::BKUSER, FilterOp::Eq, user},
                {B::BKSTATUS, FilterOp::Eq, bank::kOpen}},
               QStringLiteral("BKUSER;BKBANK;BKACCNT"));
        for (int i = 0; i < t.count(); ++i) {
            t.moveTo(i);
            out.push_back({t.text(B::BKACCNT), t.text(B::BKBANK),
                           t.text(B::BKBOOKID), t.number(B::BKBALNCE)});
        }
    } catch (const DbError&) {
        out.clear();
    }
    return out;
}

int findAccount(const std::vector<BankAccountEntry>& list, const QString& account) {
    if (account.isEmpty()) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].account == account) return int(i);
    return -1;
}

}  // namespace tb

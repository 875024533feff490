#include "core/banking/BankAccountList.h"

#include "storage/DbError.h"
#include "storage/TableCursor.h"

namespace tb {

std::vector<BankAccountEntry> loadOpenAccounts(Database& db, const QString& user) {
    std::vector<BankAccountEntry> out;
    try {
        TableCursor t(db, QStringLiteral("BankAccounts"));
        t.open({{QStringLiteral("BKUSER"), FilterOp::Eq, user},
                {QStringLiteral("BKSTATUS"), FilterOp::Eq, QStringLiteral("A")}},
               QStringLiteral("BKUSER;BKBANK;BKACCNT"));
        for (int i = 0; i < t.count(); ++i) {
            t.moveTo(i);
            out.push_back({t.text(QStringLiteral("BKACCNT")), t.text(QStringLiteral("BKBANK")),
                           t.text(QStringLiteral("BKBOOKID")), t.number(QStringLiteral("BKBALNCE"))});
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

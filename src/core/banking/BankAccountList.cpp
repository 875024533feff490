/*
 * Reads the signed-on user's open bank accounts into a list and finds an account in such a list by
 * number. The rows come through readList, filtered on user and open status, and the lookup goes
 * through findEntry on the account field.
 */
#include "core/banking/BankAccountList.h"

#include "core/banking/BankCodes.h"
#include "storage/Columns.h"
#include "core/shell/ListReader.h"

namespace tb {

namespace B = col::BankAccounts;

std::vector<BankAccountEntry> loadOpenAccounts(Database& db, const QString& user) {
    return readList<BankAccountEntry>(db, B::kTable, {{B::BKUSER, FilterOp::Eq, user}, {B::BKSTATUS, FilterOp::Eq, bank::kOpen}},
                                      orderOf({B::BKUSER, B::BKBANK, B::BKACCNT}), [](TableCursor& t) {
                                          // Each row becomes one entry holding account, bank, book
                                          // and balance, in the same order as the struct's fields.
                                          return BankAccountEntry{t.text(B::BKACCNT), t.text(B::BKBANK), t.text(B::BKBOOKID),
                                                                  t.number(B::BKBALNCE)};
                                      });
}

int findAccount(const std::vector<BankAccountEntry>& list, const QString& account) {
    return findEntry(list, &BankAccountEntry::account, account);
}

}  // namespace tb

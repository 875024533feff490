/*
 * Builds and searches the list of payer or payee names that a transaction window offers.
 * loadPayees reads the user's rows without those marked only for the other side, and findPayee
 * then looks up a name in that list.
 */
#include "core/contacts/PayeeList.h"

#include "core/contacts/PayRee.h"
#include "storage/Columns.h"
#include "core/shell/ListReader.h"

namespace tb {

namespace P = col::PayerPayee;

std::vector<PayeeEntry> loadPayees(Database& db, const QString& user, PayeeSide side) {
    // A payee list leaves out the names that are payers only, a payer list the payees only.
    const QString otherSideOnly = PayRee::typeCode(side == PayeeSide::Payees ? PayRee::PayType::Payer
                                                                             : PayRee::PayType::Payee);
    // For PayeeSide::Payees, otherSideOnly is the payer code "0", so rows marked "1" (payee) and
    // "2" (both) are kept.
    return readList<PayeeEntry>(db, P::kTable, {{P::PYUSER, FilterOp::Eq, user}, {P::PYPAYTYPE, FilterOp::Ne, otherSideOnly}},
                                orderOf({P::PYUSER, P::PYPAYTYPE, P::PYPAYNAME}),
                                [](TableCursor& t) { return PayeeEntry{t.text(P::PYPAYNAME), t.text(P::PYBOOKID)}; });
}

int findPayee(const std::vector<PayeeEntry>& list, const QString& name, const QString& book) {
    if (name.isEmpty()) return -1;
    int found = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name != name) continue;
        if (list[i].book == book) return int(i);
        // The first entry with the name is kept as a fallback. For [A in book1, A in book2],
        // looking up A with book2 gives 1, and with book3 gives 0.
        if (found < 0) found = int(i);
    }
    return found;
}

}  // namespace tb

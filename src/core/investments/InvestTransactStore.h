// Reads and writes the user's investment transactions: one by row number or by number, a holding's in date
// order, and the writing of one row.
#pragma once

#include "core/investments/InvestTransaction.h"

#include <optional>
#include <vector>

namespace tb {

class Database;

// Every call runs on the caller's connection, inside the caller's transaction.
class InvestTransactStore final {
public:
    static std::optional<InvestTransaction> load(Database& db, qint64 id);
    // The user's transaction with this number, if any.
    static std::optional<InvestTransaction> byNumber(Database& db, const QString& user, const QString& tran);
    // The transactions of a holding in date and number order: all, or those dated on or after `fromKey`.
    static std::vector<InvestTransaction> ofHolding(Database& db, const QString& user, const HoldingKey& h,
                                                    const QString& fromKey = {});
    // The other side of a transfer between two of the user's accounts: the rows of the opposite transfer
    // reason ("Transfer From" for a "Transfer To" and the other way round) with the same name, date and
    // quantity in another account, in number order.
    static std::vector<InvestTransaction> transferPartners(Database& db, const InvestTransaction& t);
    // Writes a new row and sets its `id`.
    static void insert(Database& db, InvestTransaction& t);
    static void update(Database& db, const InvestTransaction& t);
    static void remove(Database& db, qint64 id);
};

}  // namespace tb

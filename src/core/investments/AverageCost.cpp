/*
 * Reads a holding's average cost per share from its history. The newest row that isn't a price
 * point, taken by date key and then by history number, already carries the shares held and their
 * cost, so the average is one division.
 */
#include "core/investments/AverageCost.h"

#include "core/investments/HoldingHistory.h"
#include "core/investments/InvestReason.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace H = col::InvestHistory;

std::optional<double> AverageCost::ComputeAverageCost(Database& db, const QString& user, const HoldingKey& h) {
    const TableDef& t = Schema::table(H::kTable);
    const auto c = [&t](const QString& name) { return t.quoted(name); };
    // The last row made from a transaction carries the shares held and what they cost.
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2 FROM \"%3\" WHERE %4 = ? AND %5 = ? AND %6 = ? AND %7 = ? "
                                             "AND %8 <> ? ORDER BY %9 DESC, %10 DESC LIMIT 1")
                                  .arg(c(H::VHPQTY), c(H::VHAMOUNT), t.name(), c(H::VHUSER), c(H::VHNAME), c(H::VHCOMPANY),
                                       c(H::VHACCOUNT), c(H::VHTRANTYPE), c(H::VHYRMNTHDY))
                                  .arg(c(H::VHTRAN)));
    st.bindAll({user, h.name, h.company, h.account, kChartReason});
    if (!st.step()) return std::nullopt;
    const double quantity = st.real(0);
    // Fewer shares than kQuantityEpsilon count as none, which also keeps the division away from
    // zero. Example: 40 shares costing 500.00 give 12.50.
    if (quantity < HoldingHistory::kQuantityEpsilon) return std::nullopt;
    return st.real(1) / quantity;
}

QString AverageCost::label(std::optional<double> cost) {
    return cost ? moneyText(*cost) : QString();
}

}  // namespace tb

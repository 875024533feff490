// The average cost per share of a holding, as the transaction window shows it beside "Average Cost":
// what the shares still held cost, divided by their number.
#pragma once

#include "core/investments/InvestTransaction.h"

#include <QString>

#include <optional>

namespace tb {

class Database;

class AverageCost final {
public:
    // Purchases (and every other reason that brings shares in) add their quantity and amount; a sale or a
    // transfer out takes its shares away at the average cost of the shares held then, so selling part of a
    // holding leaves its average cost as it was. A split spreads the same cost over its new number of shares. Read
    // from the holding's history, which posting keeps in step with its transactions; nothing when no
    // share is held.
    static std::optional<double> ComputeAverageCost(Database& db, const QString& user, const HoldingKey& holding);
    // The label's text: "###,###,###,###.##", empty when nothing is held.
    static QString label(std::optional<double> cost);
};

}  // namespace tb

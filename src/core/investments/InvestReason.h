// The nine reasons an investment transaction can have, in the order the reason list offers them, with
// the direction each moves a holding.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tb {

enum class InvestReason { Purchase, Sell, Split, Dividend, SplitOff, Rename, Merger, TransferFrom, TransferTo };

// The stored texts ("Purchase", "Sell", "Split", "Dividend", "Split Off", "Rename", "Merger",
// "Transfer From", "Transfer To"), in list order.
const QStringList& investReasonTexts();
QString investReasonText(InvestReason reason);
// The reason a stored text names; nothing for a text that is none of the nine.
std::optional<InvestReason> investReasonFrom(const QString& text);

// A sale and a transfer out take shares away: their signed price and amount are negative.
inline bool isOutgoing(InvestReason r) { return r == InvestReason::Sell || r == InvestReason::TransferFrom; }
inline int reasonSign(InvestReason r) { return isOutgoing(r) ? -1 : 1; }
// A split states the holding's new number of shares; what the holding cost stays as it was.
inline bool restatesQuantity(InvestReason r) { return r == InvestReason::Split; }
// Only buying and selling move money through the account's money-market fund.
inline bool movesMoneyMarket(InvestReason r) { return r == InvestReason::Purchase || r == InvestReason::Sell; }

// The reason a price point of the history carries.
inline const QString kChartReason = QStringLiteral("Chart");

}  // namespace tb

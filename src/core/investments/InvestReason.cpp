/*
 * Maps the nine reasons to their stored texts and back by their position in one static list, so
 * the list must keep the enum's order.
 */
#include "core/investments/InvestReason.h"

namespace tb {

const QStringList& investReasonTexts() {
    static const QStringList texts{QStringLiteral("Purchase"),      QStringLiteral("Sell"),   QStringLiteral("Split"),
                                   QStringLiteral("Dividend"),      QStringLiteral("Split Off"),
                                   QStringLiteral("Rename"),        QStringLiteral("Merger"),
                                   QStringLiteral("Transfer From"), QStringLiteral("Transfer To")};
    return texts;
}

QString investReasonText(InvestReason reason) { return investReasonTexts().at(int(reason)); }

std::optional<InvestReason> investReasonFrom(const QString& text) {
    // An exact, case-sensitive match with no trimming: " Sell" names no reason.
    const int i = investReasonTexts().indexOf(text);
    if (i < 0) return std::nullopt;
    return InvestReason(i);
}

}  // namespace tb

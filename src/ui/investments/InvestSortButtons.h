// The " Sort " buttons of the investment list windows (the transactions and the history), in the order of
// their rules' Sort: number, date, company, name. The object names are the ones stored layouts and tests know.
#pragma once

#include <QStringList>

namespace tb {

inline const QStringList kInvestSortCaptions{QStringLiteral("Transaction No."), QStringLiteral("Transaction Date"),
                                             QStringLiteral("Transaction Company"), QStringLiteral("Investment Name")};
inline const QStringList kInvestSortNames{QStringLiteral("RDTRANNO"), QStringLiteral("RDDATE"), QStringLiteral("RDCOMP"),
                                          QStringLiteral("RDINVNAME")};

}  // namespace tb

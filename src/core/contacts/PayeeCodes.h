// The codes of a payer/payee's kind (PYPAYTYPE): whom incomes come from, whom expenses go to, or both.
// Every rule that reads or writes the column spells them from here.
#pragma once

#include <QString>

namespace tb::payee {

inline const QString kPayer = QStringLiteral("0");  // incomes only
inline const QString kPayee = QStringLiteral("1");  // expenses only
inline const QString kBoth = QStringLiteral("2");

}  // namespace tb::payee

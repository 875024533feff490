// Expense search: the transaction search over the expense window.
#pragma once

#include "core/incexp/ExpMain.h"
#include "core/transactions/TrnFind.h"

namespace tb {

inline const QString kExpFindBadNumber = QStringLiteral("Transaction No. must be a whole number of at most 10 digits.");

class ExpTrnFind final : public TrnFind {
public:
    explicit ExpTrnFind(ExpMain& expenses) : TrnFind(expenses, kExpFindBadNumber, true) {}
};

}  // namespace tb

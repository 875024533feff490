// Expense Transaction Search: finds an expense by number, payee, year-month or bank name and moves the
// expense window to it.
#pragma once

#include "core/incexp/ExpTrnFind.h"
#include "ui/incexp/TTrnFind.h"

namespace tb {

class TExpTrnFind1 final : public TTrnFind {
    Q_OBJECT
public:
    explicit TExpTrnFind1(ExpMain& expenses, QWidget* parent = nullptr)
        : TTrnFind(m_find, QStringLiteral("Expense Transaction Search"), false, parent), m_find(expenses) {}

private:
    ExpTrnFind m_find;
};

}  // namespace tb

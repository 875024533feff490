// Income Transaction Search: moves the income window to the first income with a given number, payer,
// year-month or bank name.
#pragma once

#include "core/incexp/IncTrnFind.h"
#include "ui/incexp/TTrnFind.h"

namespace tb {

class TIncTrnFind1 final : public TTrnFind {
    Q_OBJECT
public:
    explicit TIncTrnFind1(IncMain& income, QWidget* parent = nullptr)
        : TTrnFind(m_find, QStringLiteral("Income Transaction Search"), true, parent), m_find(income) {}

private:
    IncTrnFind m_find;
};

}  // namespace tb

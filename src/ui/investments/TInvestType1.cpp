#include "ui/investments/TInvestType1.h"

namespace tb {

TInvestType1::TInvestType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TNameListWindow(state, host, QStringLiteral("Investment Type Maintenance"),
                      QStringLiteral("entering_investment_types.htm"), parent),
      m_rules(state, asker()) {
    setWindowTitle(QStringLiteral("Type of Investment"));
    // Wide enough for both date stamps at the usual date size.
    resize(700, 480);
    build(m_rules, QStringLiteral("Delete Investment Type"), InvestTypeRules::fields(), InvestTypeRules::gridColumns());
    // A new type takes both fields, so its name is checked even when left empty.
    m_newRowTakesAllFields = true;
}

}  // namespace tb

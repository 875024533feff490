#include "ui/investments/TInvestType1.h"

namespace tb {

const WindowLook TInvestType1::kLook{.title = QStringLiteral("Investment Type Maintenance"),
                                     .caption = QStringLiteral("Type of Investment"),
                                     .helpPage = QStringLiteral("entering_investment_types.htm"),
                                     // Wide enough for both date stamps at the usual date size.
                                     .size = {700, 480}};

TInvestType1::TInvestType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, kLook, parent) {
    build(m_rules, QStringLiteral("Delete Investment Type"), InvestTypeRules::fields(), InvestTypeRules::gridColumns());
    // A new type takes both fields, so its name is checked even when left empty.
    m_newRowTakesAllFields = true;
}

}  // namespace tb

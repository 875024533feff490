#include "ui/incexp/TIncType1.h"

#include "storage/Columns.h"

#include <QCheckBox>

namespace tb {

const WindowLook& TIncType1::look() {
    static const WindowLook s{.title = QStringLiteral("Income Type Maintenance"),
                              .caption = QStringLiteral("Define Types of Income Sources"),
                              .helpPage = QStringLiteral("creating_and_maint_incexp_type.htm"),
                              .size = {720, 520}};
    return s;
}

TIncType1::TIncType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TNameListWindow(state, host, look(), parent),
      m_rules(state, asker()) {
    // The button and the key both delete the type as stored.
    build(m_rules, QStringLiteral("Delete Income Type"), IncType::fields(), IncType::gridColumns());
    federalTaxBox = checkBox(col::IncomeType::ITFEDTAX);
    stateTaxBox = checkBox(col::IncomeType::ITSTETAX);
    otherTaxBox = checkBox(col::IncomeType::ITOTHTAX);
}

}  // namespace tb

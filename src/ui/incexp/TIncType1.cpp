#include "ui/incexp/TIncType1.h"

#include "storage/Columns.h"

#include <QCheckBox>

namespace tb {

TIncType1::TIncType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TNameListWindow(state, host, QStringLiteral("Income Type Maintenance"),
                      QStringLiteral("creating_and_maint_incexp_type.htm"), parent),
      m_rules(state, asker()) {
    setWindowTitle(QStringLiteral("Define Types of Income Sources"));
    resize(720, 520);
    // The button and the key both delete the type as stored.
    build(m_rules, QStringLiteral("Delete Income Type"), IncType::fields(), IncType::gridColumns());
    federalTaxBox = checkBox(col::IncomeType::ITFEDTAX);
    stateTaxBox = checkBox(col::IncomeType::ITSTETAX);
    otherTaxBox = checkBox(col::IncomeType::ITOTHTAX);
}

}  // namespace tb

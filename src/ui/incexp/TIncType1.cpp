/*
 * Builds the income-type maintenance window: build() lays out the IncType fields and grid with a
 * delete action, then the three withholding check boxes are looked up in that form by their
 * IncomeType columns.
 */
#include "ui/incexp/TIncType1.h"

#include "storage/Columns.h"

#include <QCheckBox>

namespace tb {

const WindowLook TIncType1::kLook{.title = QStringLiteral("Income Type Maintenance"),
                                  .caption = QStringLiteral("Define Types of Income Sources"),
                                  .helpPage = QStringLiteral("creating_and_maint_incexp_type.htm"),
                                  .size = {720, 520}};

TIncType1::TIncType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, kLook, parent) {
    // The button and the key both delete the type as stored.
    build(m_rules, QStringLiteral("Delete Income Type"), IncType::fields(), IncType::gridColumns());
    // These lookups read the form made by build(), so they must come after it.
    federalTaxBox = form().checkBox(col::IncomeType::ITFEDTAX);
    stateTaxBox = form().checkBox(col::IncomeType::ITSTETAX);
    otherTaxBox = form().checkBox(col::IncomeType::ITOTHTAX);
}

}  // namespace tb

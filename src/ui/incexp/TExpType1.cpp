#include "ui/incexp/TExpType1.h"

#include "storage/Columns.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tb {

const WindowLook TExpType1::kLook{.title = QStringLiteral("Expense Type Maintenance"),
                                  .caption = QStringLiteral("Define Types of Expense Sources"),
                                  .helpPage = QStringLiteral("creating_and_maint_incexp_type.htm"),
                                  .size = {700, 520}};

TExpType1::TExpType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, kLook, parent) {
    build(m_rules, QStringLiteral("Delete Expense Type"), ExpType::fields(), ExpType::gridColumns());
    maximumEdit = form().lineEdit(col::ExpenseType::ETMAXAMT);
    excludeBox = form().checkBox(col::ExpenseType::ETTOTLFLG);
    // A new type takes every field, in the form's order; the first refused stops the save there.
    m_newRowTakesAllFields = true;
}

}  // namespace tb

#include "ui/incexp/TExpType1.h"

#include "storage/Columns.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tb {

const WindowLook& TExpType1::look() {
    static const WindowLook s{.title = QStringLiteral("Expense Type Maintenance"),
                              .caption = QStringLiteral("Define Types of Expense Sources"),
                              .helpPage = QStringLiteral("creating_and_maint_incexp_type.htm"),
                              .size = {700, 520}};
    return s;
}

TExpType1::TExpType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TNameListWindow(state, host, look(), parent),
      m_rules(state, asker()) {
    build(m_rules, QStringLiteral("Delete Expense Type"), ExpType::fields(), ExpType::gridColumns());
    maximumEdit = lineEdit(col::ExpenseType::ETMAXAMT);
    excludeBox = checkBox(col::ExpenseType::ETTOTLFLG);
    // A new type takes every field, in the form's order; the first refused stops the save there.
    m_newRowTakesAllFields = true;
}

}  // namespace tb

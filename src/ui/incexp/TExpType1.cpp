#include "ui/incexp/TExpType1.h"

#include "ui/shell/TDataGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

TExpType1::TExpType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TDataWindow(state, host, nullptr, QStringLiteral("Expense Type Maintenance"),
                  QStringLiteral("creating_and_maint_incexp_type.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    setRules(m_rules);
    setWindowTitle(QStringLiteral("Define Types of Expense Sources"));
    resize(700, 520);

    navigator = makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit,
                               Nav::Post, Nav::Cancel, Nav::Refresh});
    navigator->setObjectName(QStringLiteral("BindNavigator1"));
    // The button deletes under the name the field shows, trimmed.
    deleteButton = makeDeleteButton(QStringLiteral("Delete Expense Type"), [this] {
        act([this] { return m_rules.deleteButton(nameEdit->text()); });
    });

    QHBoxLayout* toolRow = centredToolRow(deleteButton, navigator);

    QGridLayout* form = buildForm(ExpType::fields());
    nameEdit = lineEdit(QStringLiteral("ETTYPE"));
    descriptionEdit = lineEdit(QStringLiteral("ETDESC"));
    maximumEdit = lineEdit(QStringLiteral("ETMAXAMT"));
    excludeBox = checkBox(QStringLiteral("ETTOTLFLG"));

    addStampRow(form, createdLabel, updatedLabel, QStringLiteral("DateCreated"), QStringLiteral("LastUpdated"));

    grid = makeGrid(ExpType::gridColumns(), [this] { gridDeleteKey(); });

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addWidget(grid, 1);

    // A new type takes every field, in the form's order; the first refused stops the save there.
    m_newRowTakesAllFields = true;
}

void TExpType1::gridDeleteKey() {
    act([this] { return m_rules.deleteKey(nameEdit->text()); });
}

}  // namespace tb

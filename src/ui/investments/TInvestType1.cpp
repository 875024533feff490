#include "ui/investments/TInvestType1.h"

#include "storage/Columns.h"
#include "ui/shell/TDataGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace T = col::InvestType;

TInvestType1::TInvestType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TDataWindow(state, host, nullptr, QStringLiteral("Investment Type Maintenance"),
                  QStringLiteral("entering_investment_types.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    setRules(m_rules);
    setWindowTitle(QStringLiteral("Type of Investment"));
    resize(600, 480);

    navigator = makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit,
                               Nav::Post, Nav::Cancel, Nav::Refresh});
    navigator->setObjectName(QStringLiteral("BindNavigator1"));
    // The button deletes under the name the field shows, trimmed.
    deleteButton = makeDeleteButton(QStringLiteral("Delete Investment Type"), [this] {
        act([this] { return m_rules.deleteButton(nameEdit->text()); });
    });
    deleteButton->setObjectName(QStringLiteral("DeleteBtn"));

    QHBoxLayout* toolRow = centredToolRow(deleteButton, navigator);

    QGridLayout* form = buildForm(InvestTypeRules::fields());
    nameEdit = lineEdit(T::VTTYPE);
    descriptionEdit = lineEdit(T::VTDESC);

    addStampRow(form, createdLabel, updatedLabel, T::DateCreated, T::LastUpdated);

    grid = makeGrid(InvestTypeRules::gridColumns(), [this] { gridDeleteKey(); });

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addWidget(grid, 1);

    // A new type takes both fields, so its name is checked even when left empty.
    m_newRowTakesAllFields = true;
}

void TInvestType1::gridDeleteKey() {
    act([this] { return m_rules.deleteKey(nameEdit->text()); });
}

}  // namespace tb

#include "ui/incexp/TIncType1.h"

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

TIncType1::TIncType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TDataWindow(state, host, nullptr, QStringLiteral("Income Type Maintenance"),
                  QStringLiteral("creating_and_maint_incexp_type.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    setRules(m_rules);
    setWindowTitle(QStringLiteral("Define Types of Income Sources"));
    resize(720, 520);

    navigator = makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit,
                               Nav::Post, Nav::Cancel, Nav::Refresh});
    navigator->setObjectName(QStringLiteral("BindNavigator1"));
    deleteButton = makeDeleteButton(QStringLiteral("Delete Income Type"));

    QHBoxLayout* toolRow = centredToolRow(deleteButton, navigator);

    QGridLayout* form = buildForm(IncType::fields());
    nameEdit = lineEdit(QStringLiteral("ITTYPE"));
    descriptionEdit = lineEdit(QStringLiteral("ITDESC"));
    federalTaxBox = checkBox(QStringLiteral("ITFEDTAX"));
    stateTaxBox = checkBox(QStringLiteral("ITSTETAX"));
    otherTaxBox = checkBox(QStringLiteral("ITOTHTAX"));

    addStampRow(form, createdLabel, updatedLabel, QStringLiteral("DateCreated"), QStringLiteral("LastUpdated"));

    grid = makeGrid(IncType::gridColumns(), [this] { deleteCurrent(); });

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addWidget(grid, 1);
}

}  // namespace tb

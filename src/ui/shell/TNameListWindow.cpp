#include "ui/shell/TNameListWindow.h"

#include "ui/shell/TDataGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

TNameListWindow::TNameListWindow(AppState& state, MainWindowHost& host, const WindowLook& look, QWidget* parent)
    : TDataWindow(state, host, nullptr, look, parent) {}

void TNameListWindow::build(NameListRules& rules, const QString& deleteHint, const FieldTable& fields,
                            const std::vector<GridColumn>& columns) {
    m_list = &rules;
    setRules(rules);
    const NameList& list = rules.list();

    makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit, Nav::Post,
                   Nav::Cancel, Nav::Refresh});
    makeDeleteButton(deleteHint, [this] { act([this] { return m_list->deleteButton(nameEdit->text()); }); });
    QHBoxLayout* toolRow = centredToolRow();

    m_form = buildForm(fields);
    const FormWidgets& form = m_form;
    nameEdit = form.lineEdit(list.nameColumn);
    descriptionEdit = form.lineEdit(list.descriptionColumn);
    addStampRow(form.layout, list.createdColumn, list.updatedColumn);

    makeGrid(columns, [this] { gridDeleteKey(); });

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(form.layout);
    top->addWidget(grid, 1);
}

void TNameListWindow::gridDeleteKey() {
    act([this] { return m_list->deleteKey(nameEdit->text()); });
}

}  // namespace tb

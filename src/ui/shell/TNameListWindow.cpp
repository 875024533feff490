/*
 * Lays out a name-list window from its NameListRules. The delete button, the grid's Delete key and
 * refused moves are all handed to those rules.
 */
#include "ui/shell/TNameListWindow.h"

#include "ui/shell/TDataGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace tb {

TNameListWindow::TNameListWindow(AppState& state, MainWindowHost& host, const WindowLook& look, QWidget* parent)
    : TDataWindow(state, host, nullptr, look, parent) {}

// m_list is set before any lambda below can run. The delete lambda reads nameEdit only when
// clicked, so the assignment further down is already in place by then.
void TNameListWindow::build(NameListRules& rules) {
    m_list = &rules;
    setRules(rules);
    const NameList& list = rules.list();
    m_newRowTakesAllFields = list.newRowTakesAllFields;

    makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit, Nav::Post,
                   Nav::Cancel, Nav::Refresh});
    makeDeleteButton(list.deleteHint, [this] { act([this] { return m_list->deleteButton(nameEdit->text()); }); });
    QHBoxLayout* toolRow = centredToolRow();

    const FormWidgets& form = buildForm(list.fields);
    nameEdit = form.lineEdit(list.nameColumn);
    descriptionEdit = form.lineEdit(list.descriptionColumn);
    addStampRow(form.layout, list.createdColumn, list.updatedColumn);

    makeGrid(list.grid, [this] { gridDeleteKey(); });

    stackWithGrid({toolRow, form.layout});
}

// When the list sets refusedMoveKeepsTyping, a refused move only calls showRow() and skips the
// base window's handling.
void TNameListWindow::choiceRefused() {
    if (m_list->list().refusedMoveKeepsTyping) showRow();
    else TDataWindow::choiceRefused();
}

void TNameListWindow::gridDeleteKey() {
    act([this] { return m_list->deleteKey(nameEdit->text()); });
}

}  // namespace tb

// A window over a list of names shared by every user of the file (expense, income, investment types): the
// delete button beside the navigator, the form with its stamps, and the grid, over a NameListRules.
#pragma once

#include "core/shell/NameListRules.h"
#include "ui/shell/TDataWindow.h"

class QLineEdit;

namespace tb {

class TNameListWindow : public TDataWindow {
    Q_OBJECT
public:
    QLineEdit* nameEdit = nullptr;
    QLineEdit* descriptionEdit = nullptr;

    // The Delete key in the grid: the rules' key rule on the name field's text as it is.
    void gridDeleteKey();

protected:
    TNameListWindow(AppState& state, MainWindowHost& host, const WindowLook& look, QWidget* parent);

    // Lays the window out over its rules, top to bottom: the delete button (its hint given; it runs the
    // rules' button rule on the name field's text) and the navigator, the described form with the
    // stamps under it, and the grid. The subclass takes its further fields from form().
    void build(NameListRules& rules, const QString& deleteHint, const FieldTable& fields,
               const std::vector<GridColumn>& columns);
    const FormWidgets& form() const { return m_form; }

private:
    NameListRules* m_list = nullptr;
    FormWidgets m_form;
};

}  // namespace tb

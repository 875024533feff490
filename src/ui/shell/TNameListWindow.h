// A window over a list of names shared by every user of the file (expense, income, investment types): the
// delete button beside the navigator, the form with its stamps, and the grid, all as the list describes
// them (NameList), over its NameListRules.
#pragma once

#include "core/shell/NameListRules.h"
#include "ui/shell/TDataWindow.h"
#include "ui/shell/TRulesWindow.h"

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

    // Lays the window out over its rules, top to bottom: the delete button (it runs the rules' button rule
    // on the name field's text) and the navigator, the described form with the stamps under it, and the grid.
    void build(NameListRules& rules);
    void choiceRefused() override;

private:
    NameListRules* m_list = nullptr;
};

// The window of one list (`TNameListWindowOf<ExpType>`), looking as the list describes it.
template <class Rules>
class TNameListWindowOf final : public TRulesWindow<Rules, TNameListWindow> {
public:
    explicit TNameListWindowOf(AppState& state, MainWindowHost& host, QWidget* parent = nullptr)
        : TRulesWindow<Rules, TNameListWindow>(state, host, Rules::list().look, parent) {
        this->build(this->m_rules);
    }
};

}  // namespace tb

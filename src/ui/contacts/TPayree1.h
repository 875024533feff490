// Payer / Payee Maintenance: the names incomes come from and expenses go to, each added from a company
// contact and marked payer, payee or both, with how often money moves.
#pragma once

#include "core/contacts/PayRee.h"
#include "ui/shell/TSecondaryWindow.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace tb {

class TGridModel;

class TPayree1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TPayree1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    // Shows the company selection window modally (set by the main window); a chosen contact sets
    // PRSELECT_FLG and the PRBOOKID/PRCOMPANY/PRCOMPANY2 fields of the state.
    std::function<void()> showCompanySelection;

    PayRee& rules() { return m_rules; }

    QLineEdit* Edit1;  // address book (from the contact)
    QLineEdit* Edit2;  // name (from the contact)
    QLineEdit* Edit3;  // name description
    QGroupBox* GRPCHKPERPAGE;
    QRadioButton* RDPAYER;
    QRadioButton* RDPAYEE;
    QRadioButton* RDBOTH;
    QComboBox* CMBPAYFREQ;
    QLabel* Label20;
    QLabel* Label21;
    QToolButton* DeleteBtn;
    QToolBar* BindNavigator1;
    TDataGrid* Grid1;

    // The user's actions, as the buttons call them.
    void insert();  // the navigator's insert: a payer/payee from a company contact
    void DeleteBtnClick();
    bool post();
    void cancel();
    void startEditing();
    void refresh();
    void navigate(int how);  // 0 first, 1 prior, 2 next, 3 last

protected:
    void onShown() override;
    bool onClosing() override;

private:
    // The current row changed: the option buttons follow it, then the fields.
    void rowMoved();
    void showRow();
    void report(const Outcome& o);

    PayRee m_rules;
    TGridModel* m_model = nullptr;
    bool m_loading = false;
    bool m_descriptionEdited = false;
};

}  // namespace tb

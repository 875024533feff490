// Payer / Payee Maintenance: the names incomes come from and expenses go to, each added from a company
// contact and marked payer, payee or both, with how often money moves.
#pragma once

#include "core/contacts/PayRee.h"
#include "ui/shell/TDataWindow.h"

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

class TPayree1 final : public TDataWindow {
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

protected:
    void onShown() override;
    bool onClosing() override;

    TableCursor* cursor() const override { return const_cast<PayRee&>(m_rules).payees(); }
    // The option buttons follow the row, then the fields.
    void showRow() override;
    Outcome writeField(const QString& column, const QString& text) override { return m_rules.setField(column, text); }
    Outcome saveRow() override { return m_rules.save(); }
    void cancelRow() override { m_rules.cancel(); }
    void insertRow() override { insert(); }
    void choiceRefused() override;

private:
    void showType();

    PayRee m_rules;
};

}  // namespace tb

// Bank Accounts: the user's accounts in a grid and one account in fields, with its type, balance and status.
#pragma once

#include "core/banking/BankMain.h"
#include "ui/shell/TDataWindow.h"

#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace tb {

class TGridModel;

class TBankMain1 final : public TDataWindow {
    Q_OBJECT
public:
    TBankMain1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    // Shows the company selection window modally (set by the main window).
    std::function<void()> showCompanySelection;

    BankMain& rules() { return m_rules; }

    QLineEdit* Edit1;  // bank name
    QLineEdit* Edit2;  // account number
    QLineEdit* Edit3;  // description
    QLineEdit* Edit4;  // balance
    QDateEdit* DateEdit1;
    QGroupBox* GRPBKTYPE;
    QRadioButton* RDSAVE;
    QRadioButton* RDCHECK;
    QRadioButton* RDCD;
    QRadioButton* RDOTHER;
    QLabel* Label20;
    QLabel* Label21;
    QCheckBox* CHKVIEW;
    QCheckBox* CHKSTATUS;
    QToolButton* DeleteBtn;
    QToolButton* BkMenu1;
    QToolButton* BKAddBtn;
    QToolBar* BindNavigator2;
    TDataGrid* Grid1;
    QMenu* PopupMenu1;
    QAction* mnuCompContSel;
    QAction* mnuTranFndbetBnkAcc;
    QAction* mnuSetupChkPrnt;
    QAction* mnuPrntChck;
    QAction* mnuChkRecon;
    QAction* mnuVoidChck;

    // The user's actions, as the buttons and keys call them.
    void BKAddBtnClick();
    void DeleteBtnClick();
    void gridDeleteKey();

protected:
    void onShown() override;
    bool onClosing() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TableCursor* cursor() const override { return const_cast<BankMain&>(m_rules).bank(); }
    void showRow() override;
    Outcome writeField(const QString& column, const QString& text) override { return m_rules.setField(column, text); }
    Outcome saveRow() override { return m_rules.save(); }
    void cancelRow() override { m_rules.cancel(); }
    void rowMoved() override { m_rules.rowChanged(); }
    void deleteRow() override { gridDeleteKey(); }

private:
    BankMain m_rules;
};

}  // namespace tb

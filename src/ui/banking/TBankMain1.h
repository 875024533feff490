// Bank Accounts: the user's accounts in a grid and one account in fields, with its type, balance and status.
#pragma once

#include "core/banking/BankMain.h"
#include "ui/shell/TRulesWindow.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QRadioButton;
class QToolButton;

namespace tb {

class TBankMain1 final : public TRulesWindow<BankMain> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TBankMain1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    QGroupBox* typeGroup;
    QRadioButton* savingsButton;
    QRadioButton* checkingButton;
    QRadioButton* cdButton;
    QRadioButton* loanButton;
    QCheckBox* showAllBox;
    QCheckBox* closeAccountBox;
    QToolButton* menuButton;
    QToolButton* addButton;
    QMenu* bankingMenu;
    QAction* companyContactAction;
    QAction* transferAction;
    QAction* checkSetupAction;
    QAction* printChecksAction;
    QAction* reconcileAction;
    QAction* voidCheckAction;

    // The Delete key in the grid: every refusal says why.
    void gridDeleteKey();
    // The menu's window of `command`, opened for the account in view.
    void openForAccount(Command command);

protected:
    void onShown() override;
    void showRow() override;
    // Activated again: the balances other windows moved meanwhile (transfers, voids, transactions) are read
    // again, unless an account is being edited here.
    bool event(QEvent* event) override;
};

}  // namespace tb

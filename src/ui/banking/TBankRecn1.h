// Check Reconciliation: the checks written on one bank account, Select to mark the one in view as cleared
// by the bank or UnSelect to take the mark back, and the total still outstanding beside the account.
#pragma once

#include "core/banking/BankRecn.h"
#include "ui/shell/TRulesWindow.h"

class QLabel;
class QToolButton;

namespace tb {

class TBankRecn1 final : public TRulesWindow<BankRecn> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    // `winSizes` remembers where the window was left (under "BankRecn1"); may be null.
    TBankRecn1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);

    // Opened for a bank account: its checks are listed (at once when the window is open already).
    void openFor(const WindowSubject& subject) override;

    QToolButton* selectButton = nullptr;
    QToolButton* helpButton = nullptr;
    QLabel* bankLabel = nullptr;
    QLabel* accountLabel = nullptr;
    QLabel* checkLabel = nullptr;
    QLabel* unreconciledLabel = nullptr;
    QLabel* totalLabel = nullptr;

protected:
    void showRow() override;
};

}  // namespace tb

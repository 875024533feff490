// Void Check: the expenses paid from one bank account, Select to void the one in view or UnSelect to take
// its void back, and a status bar with the account, the check and its state.
#pragma once

#include "core/banking/BankVoid.h"
#include "ui/shell/TRulesWindow.h"

class QLabel;
class QToolButton;

namespace tb {

class TBankVoid1 final : public TRulesWindow<BankVoid> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TBankVoid1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    // Opened for a bank account: its expenses are listed (at once when the window is open already).
    void openFor(const WindowSubject& subject) override;

    QToolButton* selectButton = nullptr;
    QToolButton* helpButton = nullptr;
    QLabel* bankLabel = nullptr;
    QLabel* accountLabel = nullptr;
    QLabel* checkLabel = nullptr;
    QLabel* amountLabel = nullptr;
    QLabel* stateLabel = nullptr;

protected:
    void showRow() override;
};

}  // namespace tb

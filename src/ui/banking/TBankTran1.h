// Bank Transfer: the account to transfer from and the one to transfer to, each with its bank, number and
// balance, the amount, OK, and the transfers made so far, newest first.
#pragma once

#include "core/banking/BankTran.h"
#include "ui/shell/TSecondaryWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tb {

class TDataGrid;
class TRowsModel;

class TBankTran1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TBankTran1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    BankTran& rules() { return m_rules; }

    // Opened for a bank account: it is the account to transfer from.
    void openFor(const WindowSubject& subject) override;

    QComboBox* fromList = nullptr;
    QComboBox* toList = nullptr;
    QLineEdit* fromBankEdit = nullptr;
    QLineEdit* fromAccountEdit = nullptr;
    QLineEdit* toBankEdit = nullptr;
    QLineEdit* toAccountEdit = nullptr;
    QLabel* fromBalanceLabel = nullptr;
    QLabel* toBalanceLabel = nullptr;
    QLineEdit* amountEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* helpButton = nullptr;
    TDataGrid* transfersGrid = nullptr;

protected:
    void onShown() override;
    bool onClosing() override;

private:
    // Reads the accounts and transfers for the subject's account.
    void openRules();
    void fillLists();
    void showSides();
    void transfer();

    BankTran m_rules;
    TRowsModel* m_transfers = nullptr;
};

}  // namespace tb

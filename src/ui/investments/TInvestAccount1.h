// Investment Account Maintenance: the user's investment accounts in a grid and one account in fields,
// opened from the brokerage company's contact, with its balances, type and status.
#pragma once

#include "core/investments/InvestAccountRules.h"
#include "ui/shell/TRulesWindow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace tb {

class TInvestAccount1 final : public TRulesWindow<InvestAccountRules> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TInvestAccount1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);


    QLineEdit* bookEdit;     // from the company contact
    QLineEdit* companyEdit;  // from the company contact
    QLineEdit* accountTypeEdit;
    QLineEdit* accountNumberEdit;
    QLineEdit* descriptionEdit;
    QLineEdit* moneyMarketAccountEdit;
    QLineEdit* moneyMarketBalanceEdit;
    QLineEdit* balanceEdit;
    QLineEdit* originalAccountEdit;
    QDateEdit* startDateEdit;
    QDateEdit* closeDateEdit;  // blank while the account has no close date
    QComboBox* retirementList;
    QPlainTextEdit* commentsEdit;
    QCheckBox* closeAccountBox;
    QToolButton* recalculateButton;
    QToolButton* allAccountsButton;

protected:
    void onShown() override;
    void showRow() override;

private:
    void showAllAccountsState();

};

}  // namespace tb

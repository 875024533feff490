// Investment Account Maintenance: the user's investment accounts in a grid and one account in fields,
// opened from the brokerage company's contact, with its balances, type and status.
#pragma once

#include "core/investments/InvestAccountRules.h"
#include "ui/shell/TRulesWindow.h"

class QCheckBox;
class QToolButton;

namespace tb {

class TInvestAccount1 final : public TRulesWindow<InvestAccountRules> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TInvestAccount1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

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

// Income Transaction Maintenance: the user's incomes in a grid and one income in fields, with its
// withholdings, the account it was deposited to and its distribution over investments.
#pragma once

#include "core/incexp/IncMain.h"
#include "ui/transactions/TBankTransactionWindow.h"
#include "ui/shell/TRulesWindow.h"

class QListWidget;

namespace tb {

class TIncDist1;

class TIncMain1 final : public TRulesWindow<IncMain, TBankTransactionWindow> {
    Q_OBJECT
public:
    // `winSizes` keeps the window's geometry under "IncMain1" and the distribution window's under
    // "IncDist1"; it may be null.
    static const WindowLook kLook;
    TIncMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);

    TIncDist1* distributionWindow() const { return m_dist; }

    QToolButton* detailButton;
    QLineEdit* grossEdit;
    QLineEdit* netEdit;  // worked out from the gross and the withholdings
    QLineEdit* federalEdit;
    QLineEdit* stateEdit;
    QLineEdit* otherEdit;
    QDateEdit* checkDateEdit;
    QDateEdit* depositDateEdit;
    QCheckBox* taxableBox;
    QCheckBox* excludeBox;
    QListWidget* distributionList;

    // The Detail button: the distribution of the current income, saved first.
    void showDistribution();

protected:
    void showRow() override;
    bool onClosing() override;

private:
    void showDistributionList();

    TIncDist1* m_dist;
};

}  // namespace tb

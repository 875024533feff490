// "Investment Progress Inquiry" (`InvstPsl1` / `InvstPIQ1`) and "Investment Account Progress Inquiry"
// (`InvstASl1` / `InvstAIQ1`): a run of months and an investment or an account, and the window that draws
// its progress as lines above its rows. One result window serves the whole run: OK brings it forward with
// the new choice.
#pragma once

#include "core/inquiries/InvestProgress.h"
#include "ui/shell/TSecondaryWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tb {

class TChartView;
class TDataGrid;
class TRowsModel;

enum class ProgressOf { Investment, Account };

class TInvstProgressSel1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TInvstProgressSel1(AppState& state, MainWindowHost& host, ProgressOf of, QWidget* parent = nullptr);

    QLineEdit* fromYearEdit = nullptr;
    QComboBox* fromMonthList = nullptr;
    QLineEdit* toYearEdit = nullptr;
    QComboBox* toMonthList = nullptr;
    QComboBox* subjectList = nullptr;  // the investment's name or the account's number
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    ProgressChoice choice() const;
    void showResult();

protected:
    void onShown() override;
    bool onClosing() override;

private:
    ProgressOf m_of;
    InvestProgress m_investments;
    AccountProgress m_accounts;
};

class TInvstProgress1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TInvstProgress1(AppState& state, MainWindowHost& host, ProgressOf of, QWidget* parent = nullptr);

    void openFor(const WindowSubject& subject) override;

    TChartView* chart = nullptr;
    TDataGrid* rowGrid = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    void recompute();

protected:
    void onShown() override;
    bool onClosing() override;

private:
    ProgressOf m_of;
    InvestProgress m_investment;
    AccountProgress m_account;
    ProgressChoice m_choice;
    TRowsModel* m_rows = nullptr;
};

}  // namespace tb

// "Investment Summary Inquiry" and "Investment Account History Inquiry": the selection of a day (and of an
// account), and the result window each OK opens — what every holding was worth that day, the totals by the
// grouping chosen with their shares, and the pie "Investment Distribution".
#pragma once

#include "core/inquiries/InvestOnDay.h"
#include "ui/shell/TSecondaryWindow.h"

#include <array>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

class TChartView;
class TDataGrid;
class TRowsModel;

// The selection: over all accounts (`InvstQSl1`) or in one (`InvstAsl2`).
class TInvstOnDaySel1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TInvstOnDaySel1(AppState& state, MainWindowHost& host, bool oneAccount, QWidget* parent = nullptr);

    QLineEdit* yearEdit = nullptr;
    QLineEdit* monthEdit = nullptr;
    QLineEdit* dayEdit = nullptr;
    QCalendarWidget* calendar = nullptr;
    QComboBox* accountList = nullptr;  // one account only
    std::array<QRadioButton*, 3> groupingButtons{};
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    InvestDayChoice choice() const;
    // Checks the day and opens a result window for it.
    void showResult();

protected:
    void onShown() override;
    bool onClosing() override;

private:
    bool m_oneAccount;
    InvestOnDay m_rules;
};

// The result (`InvstSIQVw1`, `InvstAVw1`), one per request.
class TInvstOnDay1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TInvstOnDay1(AppState& state, MainWindowHost& host, bool oneAccount, QWidget* parent = nullptr);

    void openFor(const WindowSubject& subject) override;

    TChartView* chart = nullptr;
    QLabel* totalLabel = nullptr;
    TDataGrid* groupGrid = nullptr;
    TDataGrid* holdingGrid = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    const InvestOnDay& rules() const { return m_rules; }
    void recompute();

protected:
    void onShown() override;
    bool onClosing() override;

private:
    InvestOnDay m_rules;
    InvestDayChoice m_choice;
    TRowsModel* m_holdings = nullptr;
    TRowsModel* m_groups = nullptr;
};

}  // namespace tb

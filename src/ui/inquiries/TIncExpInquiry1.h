// "Income Inquiry Selection" / "Expense Inquiry Selection" and the result window each OK opens: a range of
// months broken down by type, payer or payee, or bank account, with the rows, the group totals and the pie.
#pragma once

#include "core/inquiries/IncExpBreakdown.h"
#include "ui/shell/TSecondaryWindow.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

class TChartView;
class TDataGrid;
class TRowsModel;

class TIncExpInqSel1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TIncExpInqSel1(AppState& state, MainWindowHost& host, InquirySide side, QWidget* parent = nullptr);

    QLineEdit* fromYearEdit = nullptr;
    QComboBox* fromMonthList = nullptr;
    QLineEdit* toYearEdit = nullptr;
    QComboBox* toMonthList = nullptr;
    std::array<QRadioButton*, 3> groupingButtons{};
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    BreakdownChoice choice() const;
    // Checks the choice and opens a result window for it.
    void showResult();

protected:
    void onShown() override;

private:
    InquirySide m_side;
};

class TIncExpInq1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TIncExpInq1(AppState& state, MainWindowHost& host, InquirySide side, QWidget* parent = nullptr);
    ~TIncExpInq1() override;

    // The range and grouping chosen in the selection window.
    void openFor(const WindowSubject& subject) override;

    TDataGrid* rowGrid = nullptr;
    TDataGrid* groupGrid = nullptr;
    QLabel* totalLabel = nullptr;
    TChartView* chart = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    const IncExpBreakdown& rules() const { return m_rules; }
    void recompute();

protected:
    void onShown() override;
    bool onClosing() override;

private:
    IncExpBreakdown m_rules;
    BreakdownChoice m_choice;
    TRowsModel* m_rows = nullptr;
    TRowsModel* m_groups = nullptr;
};

}  // namespace tb

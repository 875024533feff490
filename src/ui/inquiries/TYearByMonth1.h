// "Year Inquiry by Month": a year's income and expenses month by month, in a table and as two lines.
#pragma once

#include "core/inquiries/IncExpInquiries.h"
#include "ui/shell/TSecondaryWindow.h"

class QComboBox;
class QPushButton;

namespace tb {

class TChartView;
class TDataGrid;
class TRowsModel;

class TYearByMonth1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TYearByMonth1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    QComboBox* yearList = nullptr;
    TDataGrid* monthGrid = nullptr;
    TChartView* chart = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    // Reads the year chosen and shows its months, chart and totals.
    void recompute();

protected:
    void onShown() override;
    bool onClosing() override;

private:
    YearByMonth m_rules;
    TRowsModel* m_months = nullptr;
};

}  // namespace tb

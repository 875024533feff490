// The selection window of a report (the income and expense reports, the investment reports): what its
// description offers — years and months, an order, Detail or Summary, an account or investment list, a check
// box — and OK to check the choice and open the report's preview.
#pragma once

#include "core/reports/MonthReport.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

class TReportPreview;

class TMonthReport1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TMonthReport1(AppState& state, MainWindowHost& host, std::unique_ptr<MonthReport> report, QWidget* parent = nullptr);
    ~TMonthReport1() override;

    MonthReport& report() { return *m_report; }
    // The choice as the window's fields hold it.
    ReportChoice choice() const;
    // OK: the report checked and prepared, and its preview opened (returned); nullptr when refused.
    TReportPreview* preview();
    TReportPreview* openPreview() const;

    QLineEdit* fromYearEdit = nullptr;  // none in a report without months
    QComboBox* fromMonthList = nullptr;
    QLineEdit* toYearEdit = nullptr;  // none in a window of one month
    QComboBox* toMonthList = nullptr;
    QList<QRadioButton*> sortButtons;
    QRadioButton* summaryButton = nullptr;
    QRadioButton* detailButton = nullptr;
    QComboBox* entryList = nullptr;  // the account or investment, when the report has a list
    QCheckBox* checkBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

protected:
    void onShown() override;
    bool onClosing() override;

private:
    std::unique_ptr<MonthReport> m_report;
    QPointer<TReportPreview> m_preview;
};

}  // namespace tb

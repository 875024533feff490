// The selection window of a report of months (the five income and expense reports): years and months, the
// order and the form its description offers, and OK to check the choice and open the report's preview.
#pragma once

#include "core/reports/MonthReport.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

class TReportPreview;

class TIncExpReport1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TIncExpReport1(AppState& state, MainWindowHost& host, std::unique_ptr<MonthReport> report, QWidget* parent = nullptr);
    ~TIncExpReport1() override;

    MonthReport& report() { return *m_report; }
    // The choice as the window's fields hold it.
    ReportChoice choice() const;
    // OK: the report checked and prepared, and its preview opened (returned); nullptr when refused.
    TReportPreview* preview();
    TReportPreview* openPreview() const;

    QLineEdit* fromYearEdit = nullptr;
    QComboBox* fromMonthList = nullptr;
    QLineEdit* toYearEdit = nullptr;  // none in a window of one month
    QComboBox* toMonthList = nullptr;
    QList<QRadioButton*> sortButtons;
    QRadioButton* summaryButton = nullptr;
    QRadioButton* detailButton = nullptr;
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

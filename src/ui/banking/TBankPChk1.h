// Print Bank Account Checks: the range of year-months, the first check number, margins, font size and the
// trial run; Print opens the run in the print preview, from which it goes to a printer or a PDF; the checks
// are marked printed once it has.
#pragma once

#include "core/banking/CheckRun.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tb {

class TReportPreview;

class TBankPChk1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TBankPChk1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);
    ~TBankPChk1() override;

    BankPChk& rules() { return m_rules; }
    void openFor(const WindowSubject& subject) override;
    // Print: the run checked and prepared, and its preview opened (returned); nullptr when refused.
    TReportPreview* print();

    QLineEdit* fromYearEdit = nullptr;
    QLineEdit* fromMonthEdit = nullptr;
    QLineEdit* toYearEdit = nullptr;
    QLineEdit* toMonthEdit = nullptr;
    QLineEdit* firstNumberEdit = nullptr;
    QSpinBox* xMarginBox = nullptr;
    QSpinBox* yMarginBox = nullptr;
    QCheckBox* trialBox = nullptr;
    QComboBox* fontSizeList = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;
    QLabel* runLabel = nullptr;
    QLabel* bankLabel = nullptr;
    QLabel* accountLabel = nullptr;
    QLabel* bookLabel = nullptr;

protected:
    void onShown() override;
    bool onClosing() override;

private:
    BankPChk m_rules;
    QPointer<TReportPreview> m_preview;
};

}  // namespace tb

// "Quick Month Inquiry": a month's income, expenses and what is left, and the same from January to it.
#pragma once

#include "core/inquiries/IncExpInquiries.h"
#include "ui/shell/TSecondaryWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tb {

class TQuickMonth1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TQuickMonth1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    QLineEdit* yearEdit = nullptr;
    QComboBox* monthList = nullptr;
    QLabel* monthHeading = nullptr;
    QLabel* yearHeading = nullptr;
    QLineEdit* monthIncomeEdit = nullptr;
    QLineEdit* yearIncomeEdit = nullptr;
    QLineEdit* monthExpenseEdit = nullptr;
    QLineEdit* yearExpenseEdit = nullptr;
    QLineEdit* monthDifferenceEdit = nullptr;
    QLineEdit* yearDifferenceEdit = nullptr;
    QCheckBox* withExcludedIncomeBox = nullptr;
    QCheckBox* withExcludedExpenseBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    // Reads the figures for the year and month chosen and shows them.
    void recompute();

protected:
    void onShown() override;
    bool onClosing() override;

private:
    QuickMonth m_rules;
};

}  // namespace tb

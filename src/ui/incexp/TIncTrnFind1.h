// Income Transaction Search: moves the income window to the first income with a given number, payer,
// year-month or bank name.
#pragma once

#include "core/incexp/IncTrnFind.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

class AppState;

class TIncTrnFind1 final : public QDialog {
    Q_OBJECT
public:
    // Searches the rows of the income window whose rules are `income`; shown modeless by its Find button.
    explicit TIncTrnFind1(IncMain& income, QWidget* parent = nullptr);

    IncTrnFind& rules() { return m_rules; }

    // Run before a search: the income window hands over what was typed; false cancels the search.
    std::function<bool()> beforeSearch;
    // Run by the Help button.
    std::function<void()> showHelp;

    QRadioButton* RDTRAN;
    QRadioButton* RDPAYER;
    QRadioButton* RDDATE;
    QRadioButton* RDBANK;
    QLineEdit* NumberEdit;
    QLineEdit* PayerEdit;
    QLineEdit* DateEdit;
    QLineEdit* BankEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // OK: searches, then closes.
    void OKBtnClick();
    // Leaving the number field: the number padded to ten characters.
    void padNumberField();

signals:
    // A search ran; the income window shows where it stands and any refusal.
    void searched(const Outcome& outcome);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(IncTrnFind::Choice c, bool focusField);

    IncTrnFind m_rules;
};

}  // namespace tb

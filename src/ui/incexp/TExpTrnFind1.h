// Expense Transaction Search: finds an expense by number, payee, year-month or bank name and moves the
// expense window to it.
#pragma once

#include "core/incexp/ExpTrnFind.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

class ExpMain;

// Shown modeless by the expense window's Find button; closes after each search.
class TExpTrnFind1 final : public QDialog {
    Q_OBJECT
public:
    explicit TExpTrnFind1(ExpMain& expenses, QWidget* parent = nullptr);

    ExpTrnFind& rules() { return m_rules; }
    // Runs before a search (the expense window puts what the user typed into its row); false stops it.
    std::function<bool()> prepare;

    QRadioButton* RadioNumber;
    QRadioButton* RadioPayer;
    QRadioButton* RadioDate;
    QRadioButton* RadioBank;
    QLineEdit* NumberEdit;
    QLineEdit* PayerEdit;
    QLineEdit* DateEdit;
    QLineEdit* BankEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    void OKBtnClick();
    // Leaving the number field.
    void numberLeft();

signals:
    // A search ran (or was refused): the expense window shows where it stands now.
    void searched(const tb::Outcome& outcome);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(ExpTrnFind::Choice c);

    ExpTrnFind m_rules;
};

}  // namespace tb

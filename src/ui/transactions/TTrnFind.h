// Transaction Search: the dialog both transaction windows show from their Find button, to move to the first
// row with a given number, payee or payer, year-month or bank name.
#pragma once

#include "core/transactions/TrnFind.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

// Shown modeless; closes after each search, except when the number can be no transaction's.
class TTrnFind : public QDialog {
    Q_OBJECT
public:
    // `clickChoosesAll`: a click in any field chooses its search (otherwise only in the date and bank
    // fields; typing in the number or payer field always does).
    TTrnFind(std::unique_ptr<TrnFind> rules, const QString& title, bool clickChoosesAll, QWidget* parent = nullptr);
    ~TTrnFind() override;

    TrnFind& rules() { return *m_rules; }
    // Runs the search as the transaction window's action (what was typed there is written first) and
    // returns what the search came to.
    std::function<Outcome()> runSearch;
    // Run by the Help button.
    std::function<void()> showHelp;

    QRadioButton* numberButton;
    QRadioButton* payerButton;
    QRadioButton* dateButton;
    QRadioButton* bankButton;
    QLineEdit* numberEdit;
    QLineEdit* payerEdit;
    QLineEdit* dateEdit;
    QLineEdit* bankEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QPushButton* helpButton;

    // OK: searches, then closes.
    void ok();
    // Leaving the number field: the number padded to ten characters.
    void numberLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(TrnFind::Choice c, bool focusField);

    std::unique_ptr<TrnFind> m_rules;
    const bool m_clickChoosesAll;
};

}  // namespace tb

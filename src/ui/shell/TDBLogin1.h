// The sign-on dialog: the user types his ID and password; OK signs on, Cancel leads to Create New User.
#pragma once

#include "core/shell/DBLogin.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tb {

class AppState;
class Asker;

class TDBLogin1 final : public QDialog {
    Q_OBJECT
public:
    TDBLogin1(AppState& state, Asker& ask, QWidget* parent = nullptr);

    QLabel* instructionLabel;
    QLabel* userIdLabel;
    QLineEdit* userIdEdit;
    QLabel* passwordLabel;
    QLineEdit* passwordEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QPushButton* helpButton;
    QLabel* statusLabel;  // the sign-on status line

    // Shows the dialog modally and answers QDialog::Accepted (OK) or Rejected (Cancel). The dialog may be
    // on the screen before anyone asks (the program shows it first and builds the main window behind it):
    // an OK or Cancel given then is the answer to the first question, so no keystroke is lost.
    int ask();

public slots:
    void okClicked();
    void cancelClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // Esc and the close box act as Cancel
    void done(int result) override;

private:
    AppState& m_state;
    Asker& m_ask;
    DBLogin m_rules;
    bool m_asking = false;
    std::optional<int> m_earlyAnswer;
};

}  // namespace tb

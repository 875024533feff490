// The sign-on dialog: the user types his ID and password; OK signs on, Cancel leads to Create New User.
#pragma once

#include "core/shell/DBLogin.h"

#include <QDialog>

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

public slots:
    void okClicked();
    void cancelClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // Esc and the close box act as Cancel

private:
    AppState& m_state;
    Asker& m_ask;
    DBLogin m_rules;
};

}  // namespace tb

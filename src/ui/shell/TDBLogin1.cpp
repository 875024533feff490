/*
 * Builds the modal sign-on dialog and hands each decision to `m_rules`: showing asks it which
 * password to fill in and where the focus goes, OK asks it to check the ID and password, and
 * Cancel tells it the user gave up. Messages the `AppState` signals land in the status line. An OK
 * or Cancel given before `ask()` runs is kept by `done()` and returned by the next `ask()` without
 * opening the dialog again.
 */
#include "ui/shell/TDBLogin1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/StartupTrace.h"
#include "ui/shell/DialogButtonRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

TDBLogin1::TDBLogin1(AppState& state, Asker& ask, QWidget* parent)
    : QDialog(parent), m_state(state), m_ask(ask), m_rules(state) {
    setWindowTitle(QStringLiteral("Enter User ID & Password"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    instructionLabel = new QLabel(QStringLiteral("Enter User ID and Password. Click OK."));
    userIdLabel = new QLabel(QStringLiteral("Enter User ID:"));
    userIdEdit = new QLineEdit;
    userIdEdit->setObjectName(QStringLiteral("UserID"));
    userIdEdit->setToolTip(QStringLiteral("Enter User ID"));
    passwordLabel = new QLabel(QStringLiteral("Enter Password:"));
    passwordEdit = new QLineEdit;
    passwordEdit->setObjectName(QStringLiteral("Password"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setToolTip(QStringLiteral("Enter correct password"));
    QHBoxLayout* buttons = okCancelHelpRow(okButton, cancelButton, helpButton);
    cancelButton->setToolTip(QStringLiteral("Click Cancel to Create New User."));
    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel->setFrameShape(QFrame::StyledPanel);
    statusLabel->setMinimumHeight(22);
    // The buttons take no part in Enter: the fields do it themselves.
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    helpButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(userIdLabel, 0, 0);
    grid->addWidget(userIdEdit, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(passwordEdit, 1, 1);
    auto* top = new QVBoxLayout(this);
    top->addWidget(instructionLabel);
    top->addLayout(grid);
    top->addLayout(buttons);
    top->addWidget(statusLabel);
    setMinimumWidth(380);

    connect(okButton, &QPushButton::clicked, this, &TDBLogin1::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &TDBLogin1::cancelClicked);
    connect(userIdEdit, &QLineEdit::returnPressed, this, &TDBLogin1::okClicked);
    connect(passwordEdit, &QLineEdit::returnPressed, this, &TDBLogin1::okClicked);
    // The status line of the sign-on routines and of a data window that could not connect.
    connect(&m_state, &AppState::signOnStatus, this, [this](const QString& message, bool focusPassword) {
        statusLabel->setText(message);
        if (focusPassword) passwordEdit->setFocus();
    });
}

void TDBLogin1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activation sees whatever ID is already in the field, which is empty on the first show.
    const DBLogin::Activation a = m_rules.activate(userIdEdit->text());
    passwordEdit->setText(a.password);
    if (a.focusPassword) {
        passwordEdit->setFocus();
        passwordEdit->selectAll();
    } else {
        userIdEdit->setFocus();
    }
}

void TDBLogin1::okClicked() {
    startup::mark("sign-on OK");
    const Outcome o = m_rules.ok(userIdEdit->text(), passwordEdit->text());
    if (!o.ok) {
        // A refusal keeps the dialog open: the message goes through the asker and the focus
        // returns to the user ID.
        m_ask.ok(o.message);
        userIdEdit->setFocus();
        return;
    }
    accept();
}

void TDBLogin1::cancelClicked() {
    // The rules hear of the cancel before the dialog closes, so they act on it whichever way the
    // dialog is left.
    m_rules.cancel();
    QDialog::reject();
}

// Routing Esc and the close box here makes them run `m_rules.cancel()` too, not only close the
// dialog.
void TDBLogin1::reject() { cancelClicked(); }

int TDBLogin1::ask() {
    // An answer given early is returned once and then cleared, so a second `ask()` shows the
    // dialog again.
    if (m_earlyAnswer) {
        const int answer = *m_earlyAnswer;
        m_earlyAnswer.reset();
        return answer;
    }
    m_asking = true;
    const int answer = exec();
    m_asking = false;
    return answer;
}

void TDBLogin1::done(int result) {
    // While `exec()` runs, the result goes back through it. Outside it, the result is kept for the
    // next `ask()`, and a later answer overwrites an earlier one.
    if (!m_asking) m_earlyAnswer = result;
    QDialog::done(result);
}

}  // namespace tb

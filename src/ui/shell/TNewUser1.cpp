/*
 * Shows the Create New User form and passes each button to a NewUser rules object. OK hands the
 * rules the three typed fields, and Cancel or closing the window runs their cancel. On success the
 * dialog closes first, and only then does onCreated get the ID and password now held in the state.
 */
#include "ui/shell/TNewUser1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "ui/shell/DialogButtonRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

TNewUser1::TNewUser1(AppState& state, Asker& ask, SetOptions& options, QWidget* parent)
    : QDialog(parent), m_state(state), m_ask(ask), m_rules(state, ask, options) {
    setWindowTitle(QStringLiteral("Create New User"));
    explanationLabel = new QLabel;
    explanationLabel->setWordWrap(true);
    userIdLabel = new QLabel(QStringLiteral("Enter New User Name or ID:"));
    userIdEdit = new QLineEdit;
    userIdEdit->setObjectName(QStringLiteral("UserId"));
    passwordLabel = new QLabel(QStringLiteral("Enter New User Password:"));
    passwordEdit = new QLineEdit;
    passwordEdit->setObjectName(QStringLiteral("Password"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    confirmPasswordLabel = new QLabel(QStringLiteral("Confirm New User Password:"));
    confirmPasswordEdit = new QLineEdit;
    confirmPasswordEdit->setObjectName(QStringLiteral("ConfPassword"));
    confirmPasswordEdit->setEchoMode(QLineEdit::Password);
    QHBoxLayout* buttons = okCancelHelpRow(okButton, cancelButton, helpButton);
    okButton->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(userIdLabel, userIdEdit);
    form->addRow(passwordLabel, passwordEdit);
    form->addRow(confirmPasswordLabel, confirmPasswordEdit);
    auto* top = new QVBoxLayout(this);
    top->addWidget(explanationLabel);
    top->addLayout(form);
    top->addLayout(buttons);
    explanationLabel->setMinimumHeight(110);
    explanationLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMinimumSize(520, 300);

    connect(okButton, &QPushButton::clicked, this, &TNewUser1::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &TNewUser1::cancelClicked);
    connect(helpButton, &QPushButton::clicked, this, &TNewUser1::helpClicked);
}

// The rules' onShow runs before the explanation is read, so the label shows the text as it stands
// after onShow; onShown then runs, and focus lands on the user ID.
void TNewUser1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_rules.onShow();
    explanationLabel->setText(m_rules.explanation());
    if (onShown) onShown();
    userIdEdit->setFocus();
}

void TNewUser1::okClicked() {
    const Outcome o = m_rules.ok(userIdEdit->text(), passwordEdit->text(), confirmPasswordEdit->text());
    if (!o.ok) {
        // A refusal may name a field by object name ("UserId", "Password" or "ConfPassword", set
        // in the constructor); findChild finds that edit and focuses it.
        if (!o.focus.isEmpty()) {
            if (auto* w = findChild<QLineEdit*>(o.focus)) w->setFocus();
        }
        return;
    }
    // Copied from the state, not from the edits, before the password fields are cleared and the
    // dialog is closed.
    const QString id = m_state.USER_ID;
    const QString pw = m_state.PASSWORD;
    passwordEdit->clear();
    confirmPasswordEdit->clear();
    // Closed first: the sign-on that follows must not find this window still open.
    done(QDialog::Accepted);
    if (onCreated) onCreated(id, pw);
}

// Calls QDialog::reject directly, because the overridden reject() leads back here and calling it
// would loop.
void TNewUser1::cancelClicked() {
    m_rules.cancel();
    QDialog::reject();
}

// Escape and the window's close button also go through the rules' cancel.
void TNewUser1::reject() { cancelClicked(); }

void TNewUser1::helpClicked() { m_state.DisplayHelpHTM(QStringLiteral("user_maintenance.htm")); }

}  // namespace tb

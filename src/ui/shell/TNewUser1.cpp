#include "ui/shell/TNewUser1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"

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
    Label4 = new QLabel;
    Label4->setWordWrap(true);
    Label1 = new QLabel(QStringLiteral("Enter New User Name or ID:"));
    UserId = new QLineEdit;
    UserId->setObjectName(QStringLiteral("UserId"));
    Label2 = new QLabel(QStringLiteral("Enter New User Password:"));
    Password = new QLineEdit;
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Label3 = new QLabel(QStringLiteral("Confirm New User Password:"));
    ConfPassword = new QLineEdit;
    ConfPassword->setObjectName(QStringLiteral("ConfPassword"));
    ConfPassword->setEchoMode(QLineEdit::Password);
    OKBtn = new QPushButton(QStringLiteral("OK"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    HelpBtn = new QPushButton(QStringLiteral("Help"));
    OKBtn->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(Label1, UserId);
    form->addRow(Label2, Password);
    form->addRow(Label3, ConfPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label4);
    top->addLayout(form);
    top->addLayout(buttons);
    Label4->setMinimumHeight(110);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMinimumSize(520, 300);

    connect(OKBtn, &QPushButton::clicked, this, &TNewUser1::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewUser1::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TNewUser1::HelpBtnClick);
}

void TNewUser1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_rules.onShow();
    Label4->setText(m_rules.explanation());
    if (onShown) onShown();
    UserId->setFocus();
}

void TNewUser1::OKBtnClick() {
    const Outcome o = m_rules.ok(UserId->text(), Password->text(), ConfPassword->text());
    if (!o.ok) {
        if (!o.focus.isEmpty()) {
            if (auto* w = findChild<QLineEdit*>(o.focus)) w->setFocus();
        }
        return;
    }
    const QString id = m_state.USER_ID;
    const QString pw = m_state.PASSWORD;
    Password->clear();
    ConfPassword->clear();
    // Closed first: the sign-on that follows must not find this window still open.
    done(QDialog::Accepted);
    if (onCreated) onCreated(id, pw);
}

void TNewUser1::CancelBtnClick() {
    m_rules.cancel();
    QDialog::reject();
}

void TNewUser1::reject() { CancelBtnClick(); }

void TNewUser1::HelpBtnClick() { m_state.DisplayHelpHTM(QStringLiteral("user_maintenance.htm")); }

}  // namespace tb

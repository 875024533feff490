#include "ui/shell/TDBLogin1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/StartupTrace.h"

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

    Label3 = new QLabel(QStringLiteral("Enter User ID and Password. Click OK."));
    Label1 = new QLabel(QStringLiteral("Enter User ID:"));
    UserID = new QLineEdit;
    UserID->setObjectName(QStringLiteral("UserID"));
    UserID->setToolTip(QStringLiteral("Enter User ID"));
    Label2 = new QLabel(QStringLiteral("Enter Password:"));
    Password = new QLineEdit;
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setToolTip(QStringLiteral("Enter correct password"));
    OKBtn = new QPushButton(QStringLiteral("OK"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setToolTip(QStringLiteral("Click Cancel to Create New User."));
    HelpBtn = new QPushButton(QStringLiteral("Help"));
    Label4 = new QLabel;
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFrameShape(QFrame::StyledPanel);
    Label4->setMinimumHeight(22);
    // The buttons take no part in Enter: the fields do it themselves.
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    HelpBtn->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(UserID, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Password, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label3);
    top->addLayout(grid);
    top->addLayout(buttons);
    top->addWidget(Label4);
    setMinimumWidth(380);

    connect(OKBtn, &QPushButton::clicked, this, &TDBLogin1::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDBLogin1::CancelBtnClick);
    connect(UserID, &QLineEdit::returnPressed, this, &TDBLogin1::OKBtnClick);
    connect(Password, &QLineEdit::returnPressed, this, &TDBLogin1::OKBtnClick);
    // The status line of the sign-on routines and of a data window that could not connect.
    connect(&m_state, &AppState::signOnStatus, this, [this](const QString& message, bool focusPassword) {
        Label4->setText(message);
        if (focusPassword) Password->setFocus();
    });
}

void TDBLogin1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const DBLogin::Activation a = m_rules.activate(UserID->text());
    Password->setText(a.password);
    if (a.focusPassword) {
        Password->setFocus();
        Password->selectAll();
    } else {
        UserID->setFocus();
    }
}

void TDBLogin1::OKBtnClick() {
    startup::mark("sign-on OK");
    const Outcome o = m_rules.ok(UserID->text(), Password->text());
    if (!o.ok) {
        m_ask.ok(o.message);
        UserID->setFocus();
        return;
    }
    accept();
}

void TDBLogin1::CancelBtnClick() {
    m_rules.cancel();
    QDialog::reject();
}

void TDBLogin1::reject() { CancelBtnClick(); }

}  // namespace tb

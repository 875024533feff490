#include "ui/banking/TCredCard1.h"

#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook& TCredCard1::look() {
    static const WindowLook s{.title = QStringLiteral("Credit Card Maintenance"),
                              .helpPage = QStringLiteral("creating_and_maintaining_credit.htm"),
                              .size = {680, 600}};
    return s;
}

TCredCard1::TCredCard1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TDataWindow(state, host, nullptr, look(), parent),
      m_rules(state, asker()) {
    setRules(m_rules);

    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete Credit Card"));

    QHBoxLayout* toolRow = centredToolRow();

    QGridLayout* form = buildForm(CredCard::fields());
    bookEdit = lineEdit(QStringLiteral("CRBOOKID"));
    bankEdit = lineEdit(QStringLiteral("CRBANK"));
    cardNameEdit = lineEdit(QStringLiteral("CREDCDNAME"));
    cardNumberEdit = lineEdit(QStringLiteral("CREDCARDNO"));
    descriptionEdit = lineEdit(QStringLiteral("CREDDESC"));
    limitEdit = lineEdit(QStringLiteral("CRMAXAMT"));
    expiryEdit = dateEdit(QStringLiteral("CREXPDATE"));
    balanceEdit = lineEdit(QStringLiteral("CRBALNCE"));

    addStampRow(form, QStringLiteral("DateCreated"), QStringLiteral("LastUpdated"));

    makeGrid(CredCard::gridColumns());

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 8, 16, 8);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addWidget(grid, 1);
}

void TCredCard1::onShown() {
    m_rules.selectCompany = [this] { return host().selectCompany(); };
    const bool was = m_loading;
    m_loading = true;
    expiryEdit->setDate(QDate::currentDate());
    m_loading = was;
    TDataWindow::onShown();
}

}  // namespace tb

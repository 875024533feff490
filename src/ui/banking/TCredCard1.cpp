#include "ui/banking/TCredCard1.h"

#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"

#include "storage/Columns.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace R = col::CreditCards;

const WindowLook TCredCard1::kLook{.title = QStringLiteral("Credit Card Maintenance"),
                                   .helpPage = QStringLiteral("creating_and_maintaining_credit.htm"),
                                   .size = {680, 600}};

TCredCard1::TCredCard1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, nullptr, kLook, parent) {
    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete Credit Card"));

    QHBoxLayout* toolRow = centredToolRow();

    const FormWidgets form = buildForm(CredCard::fields());
    bookEdit = form.lineEdit(R::CRBOOKID);
    bankEdit = form.lineEdit(R::CRBANK);
    cardNameEdit = form.lineEdit(R::CREDCDNAME);
    cardNumberEdit = form.lineEdit(R::CREDCARDNO);
    descriptionEdit = form.lineEdit(R::CREDDESC);
    limitEdit = form.lineEdit(R::CRMAXAMT);
    expiryEdit = form.dateEdit(R::CREXPDATE);
    balanceEdit = form.lineEdit(R::CRBALNCE);

    addStampRow(form.layout, R::DateCreated, R::LastUpdated);

    makeGrid(CredCard::gridColumns());

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 8, 16, 8);
    top->addLayout(toolRow);
    top->addLayout(form.layout);
    top->addWidget(grid, 1);
}

void TCredCard1::onShown() {
    const bool was = m_loading;
    m_loading = true;
    expiryEdit->setDate(QDate::currentDate());
    m_loading = was;
    TDataWindow::onShown();
}

}  // namespace tb

#include "ui/contacts/TPayree1.h"

#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook& TPayree1::look() {
    static const WindowLook s{.title = QStringLiteral("Payer / Payee Maintenance"),
                              .helpPage = QStringLiteral("creating_and_maintaining_payer.htm"),
                              .size = {680, 560}};
    return s;
}

TPayree1::TPayree1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TDataWindow(state, host, nullptr, look(), parent),
      m_rules(state, asker()) {
    setRules(m_rules);

    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete Payer / Payee"));

    QHBoxLayout* toolRow = centredToolRow();

    QGridLayout* form = buildForm(PayRee::fields());
    bookEdit = lineEdit(QStringLiteral("PYBOOKID"));
    nameEdit = lineEdit(QStringLiteral("PYPAYNAME"));
    descriptionEdit = lineEdit(QStringLiteral("PYPAYNAM2"));
    frequencyList = comboBox(QStringLiteral("PYFREQ"));

    typeGroup = new QGroupBox(PayRee::kGroupCaption);
    typeGroup->setObjectName(QStringLiteral("GRPCHKPERPAGE"));
    typeGroup->setToolTip(QStringLiteral("Select Payer, Payee or Both for Income and Expense Transactions"));
    payerButton = new QRadioButton(PayRee::typeText(PayRee::PayType::Payer));
    payeeButton = new QRadioButton(PayRee::typeText(PayRee::PayType::Payee));
    bothButton = new QRadioButton(PayRee::typeText(PayRee::PayType::Both));
    payerButton->setObjectName(QStringLiteral("RDPAYER"));
    payeeButton->setObjectName(QStringLiteral("RDPAYEE"));
    bothButton->setObjectName(QStringLiteral("RDBOTH"));
    payeeButton->setChecked(true);  // before the buttons report changes
    auto* options = new QHBoxLayout(typeGroup);
    const std::pair<QRadioButton*, PayRee::PayType> buttons[] = {{payerButton, PayRee::PayType::Payer},
                                                                 {payeeButton, PayRee::PayType::Payee},
                                                                 {bothButton, PayRee::PayType::Both}};
    for (const auto& [button, type] : buttons) {
        options->addWidget(button);
        const PayRee::PayType t = type;
        connect(button, &QRadioButton::toggled, this, [this, t](bool on) {
            if (!on) return;
            // Buttons put in step with a row come back here under the skip mark and change nothing.
            actInPlace([this, t] { return m_rules.typeChosen(t); });
            typeGroup->setTitle(m_rules.groupCaption);
        });
    }
    // The type group stands beside the frequency list, under the description.
    form->addWidget(typeGroup, form->rowCount(), 0, 2, 1);

    addStampRow(form, QStringLiteral("DateCreated"), QStringLiteral("LastUpdate"));

    makeGrid(PayRee::gridColumns());

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 8, 16, 8);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addWidget(grid, 1);
}

void TPayree1::onShown() {
    m_rules.selectCompany = [this] { return host().selectCompany(); };
    TDataWindow::onShown();
}

void TPayree1::showRow() {
    m_rules.rowChanged([this](PayRee::PayType t) {
        switch (t) {
        case PayRee::PayType::Payer: payerButton->setChecked(true); break;
        case PayRee::PayType::Payee: payeeButton->setChecked(true); break;
        case PayRee::PayType::Both: bothButton->setChecked(true); break;
        }
    });
    TDataWindow::showRow();
    typeGroup->setTitle(m_rules.groupCaption);
}

}  // namespace tb

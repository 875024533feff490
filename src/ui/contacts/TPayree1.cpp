#include "ui/contacts/TPayree1.h"

#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"

#include "storage/Columns.h"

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

namespace P = col::PayerPayee;

const WindowLook TPayree1::kLook{.title = QStringLiteral("Payer / Payee Maintenance"),
                                 .helpPage = QStringLiteral("creating_and_maintaining_payer.htm"),
                                 .size = {680, 560}};

TPayree1::TPayree1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, nullptr, kLook, parent) {
    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete Payer / Payee"));

    QHBoxLayout* toolRow = centredToolRow();

    const FormWidgets form = buildForm(PayRee::fields());
    bookEdit = form.lineEdit(P::PYBOOKID);
    nameEdit = form.lineEdit(P::PYPAYNAME);
    descriptionEdit = form.lineEdit(P::PYPAYNAM2);
    frequencyList = form.comboBox(P::PYFREQ);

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
    form.layout->addWidget(typeGroup, form.layout->rowCount(), 0, 2, 1);

    addStampRow(form.layout, P::DateCreated, P::LastUpdate);

    makeGrid(PayRee::gridColumns());

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 8, 16, 8);
    top->addLayout(toolRow);
    top->addLayout(form.layout);
    top->addWidget(grid, 1);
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

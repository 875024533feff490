/*
 * Builds Payer / Payee Maintenance from PayRee's view: generated form fields, a group of three
 * radio buttons for the pay type, a stamp row and a grid. A button turned on by the user tells the
 * rules the chosen type and then re-reads the group's title from the rules' groupCaption. On each
 * row change the rules set the matching button through a callback before the base window fills the
 * fields, and the title is read again last.
 */
#include "ui/contacts/TPayree1.h"

#include "storage/Columns.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace tb {

namespace P = col::PayerPayee;

const WindowLook TPayree1::kLook{.title = QStringLiteral("Payer / Payee Maintenance"),
                                 .helpPage = QStringLiteral("creating_and_maintaining_payer.htm"),
                                 .size = {680, 560}};

TPayree1::TPayree1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, nullptr, kLook, parent) {
    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete Payer / Payee"));

    const FormWidgets& form = buildForm(PayRee::view().fields);

    typeGroup = new QGroupBox(PayRee::kGroupCaption);
    typeGroup->setObjectName(QStringLiteral("GRPCHKPERPAGE"));
    typeGroup->setToolTip(QStringLiteral("Select Payer, Payee or Both for Income and Expense Transactions"));
    payerButton = new QRadioButton(PayRee::typeText(PayRee::PayType::Payer));
    payeeButton = new QRadioButton(PayRee::typeText(PayRee::PayType::Payee));
    bothButton = new QRadioButton(PayRee::typeText(PayRee::PayType::Both));
    payerButton->setObjectName(QStringLiteral("RDPAYER"));
    payeeButton->setObjectName(QStringLiteral("RDPAYEE"));
    bothButton->setObjectName(QStringLiteral("RDBOTH"));
    // Checked before any toggled connection exists, so this default sends nothing to the rules.
    payeeButton->setChecked(true);  // before the buttons report changes
    auto* options = new QHBoxLayout(typeGroup);
    const std::pair<QRadioButton*, PayRee::PayType> buttons[] = {{payerButton, PayRee::PayType::Payer},
                                                                 {payeeButton, PayRee::PayType::Payee},
                                                                 {bothButton, PayRee::PayType::Both}};
    for (const auto& [button, type] : buttons) {
        options->addWidget(button);
        // A plain copy of the bound value, which the lambda captures by value.
        const PayRee::PayType t = type;
        connect(button, &QRadioButton::toggled, this, [this, t](bool on) {
            // Switching buttons also toggles the one turned off; only the button turned on acts.
            if (!on) return;
            // Buttons put in step with a row come back here under the skip mark and change nothing.
            actInPlace([this, t] { return m_rules.typeChosen(t); });
            // Read after every choice, since the rules may give the group a different caption for
            // each type.
            typeGroup->setTitle(m_rules.groupCaption);
        });
    }
    // The type group stands beside the frequency list, under the description.
    form.layout->addWidget(typeGroup, form.layout->rowCount(), 0, 2, 1);

    addStampRow(form.layout, P::DateCreated, P::LastUpdate);
    makeGrid(PayRee::view().grid);
    stackWithGrid({centredToolRow(), form.layout});
}

void TPayree1::showRow() {
    // The rules decide which type the row holds and call back to check the matching button; that
    // check fires toggled, which arrives under the skip mark.
    m_rules.rowChanged([this](PayRee::PayType t) {
        switch (t) {
        case PayRee::PayType::Payer: payerButton->setChecked(true); break;
        case PayRee::PayType::Payee: payeeButton->setChecked(true); break;
        case PayRee::PayType::Both: bothButton->setChecked(true); break;
        }
    });
    TDataWindow::showRow();
    // Taken after the fields are shown, so the title matches the row now shown.
    typeGroup->setTitle(m_rules.groupCaption);
}

}  // namespace tb

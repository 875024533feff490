/*
 * Builds the Void Check window over BankVoid rules: a navigator, Select and Help buttons, the form
 * and grid that BankVoid::view() describes, and a five-label status bar. openFor hands the
 * subject's bank, key and "book" values to the rules. showRow refreshes the labels and the Select
 * button from the rules for the row in view, and Select runs toggleVoid through act.
 */
#include "ui/banking/TBankVoid1.h"

#include "core/banking/BankMain.h"
#include "core/shell/AppState.h"
#include "ui/banking/CheckWindowParts.h"

#include <QStyle>
#include <QVBoxLayout>

namespace tb {

const WindowLook TBankVoid1::kLook{.title = QStringLiteral("Bank Account Check Void"),
                                   .caption = QStringLiteral("Void Check"),
                                   .helpPage = QStringLiteral("creating_and_maintain_bank_accnt.htm"),
                                   .size = {760, 520}};

TBankVoid1::TBankVoid1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, nullptr, kLook, parent) {
    setObjectName(QStringLiteral("BankVoid1"));
    // The navigator only moves through and refreshes rows; this window adds and deletes none.
    makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Refresh});
    selectButton = toolButton(QStringLiteral("dialog-ok"), QStyle::SP_DialogApplyButton, QStringLiteral("Select"),
                              QStringLiteral("Select Check to Void or UnVoid. Double Grid Column to Expand Column."),
                              QStringLiteral("SelectBtn"));
    helpButton = toolButton(QStringLiteral("help-contents"), QStyle::SP_DialogHelpButton, QStringLiteral("Help"),
                            QStringLiteral("Help with Check Void."), QStringLiteral("HelpBtn"));
    const FormWidgets& form = buildForm(BankVoid::view().fields);
    makeGrid(BankVoid::view().grid);
    // checkwindow::statusBar fills these five labels, and the indexes below must follow the order
    // in which it creates them.
    std::array<QLabel*, 5> labels{};
    QHBoxLayout* bar = checkwindow::statusBar(labels);
    bankLabel = labels[0];
    accountLabel = labels[1];
    checkLabel = labels[2];
    amountLabel = labels[3];
    stateLabel = labels[4];
    stackWithGrid({checkwindow::toolRow(navigator, selectButton, helpButton), form.layout});
    // The bar goes below everything stackWithGrid built. The static_cast assumes that the window's
    // layout is a QVBoxLayout and does not check it.
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);

    connect(selectButton, &QToolButton::clicked, this, [this] { act([this] { return m_rules.toggleVoid(); }); });
    connect(helpButton, &QToolButton::clicked, this, [this] { this->state().DisplayHelpHTM(helpPage()); });
}

void TBankVoid1::openFor(const WindowSubject& subject) {
    TRulesWindow::openFor(subject);
    // Only a bank-account subject changes the account; any other subject leaves the rules as they
    // were.
    if (subject.kind != kBankAccountSubject) return;
    m_rules.setAccount(subject.value(QStringLiteral("bank")).toString(), subject.key,
                       subject.value(QStringLiteral("book")).toString());
    if (!isListed()) return;  // opened when shown
    // Open already: the other account's expenses are listed now.
    detachCursor();
    m_rules.close();
    TRulesWindow::onShown();
}

void TBankVoid1::showRow() {
    TRulesWindow::showRow();
    bankLabel->setText(m_rules.PRBKBANK);
    accountLabel->setText(m_rules.PRBKACCNT);
    checkLabel->setText(m_rules.checkNumberText());
    amountLabel->setText(m_rules.amountText());
    stateLabel->setText(m_rules.stateText());
    selectButton->setText(m_rules.buttonText());
    // Select is enabled only when a cursor exists and has rows. Its caption comes from buttonText,
    // so it follows the state of the check in view.
    selectButton->setEnabled(m_rules.cursor() && !m_rules.cursor()->isEmpty());
}

}  // namespace tb

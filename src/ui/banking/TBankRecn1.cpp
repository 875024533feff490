/*
 * Builds the Check Reconciliation window over TRulesWindow<BankRecn> from the shared tool row and
 * five-label status bar of CheckWindowParts. openFor hands the subject's bank, account and book to
 * m_rules. Select runs m_rules.toggleReconciled through act. showRow copies the account, check
 * number, outstanding total and the button's text and state from m_rules into the labels.
 */
#include "ui/banking/TBankRecn1.h"

#include "core/banking/BankMain.h"
#include "core/shell/AppState.h"
#include "ui/banking/CheckWindowParts.h"

#include <QStyle>
#include <QVBoxLayout>

namespace tb {

const WindowLook TBankRecn1::kLook{.title = QStringLiteral("Bank Account Reconciliation"),
                                   .caption = QStringLiteral("Check Reconciliation"),
                                   .helpPage = QStringLiteral("creating_and_maintain_bank_accnt.htm"),
                                   .geometryName = QStringLiteral("BankRecn1"),
                                   .size = {760, 520}};

TBankRecn1::TBankRecn1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TRulesWindow(state, host, winSizes, kLook, parent) {
    setObjectName(QStringLiteral("BankRecn1"));
    makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Refresh});
    selectButton = toolButton(QStringLiteral("dialog-ok"), QStyle::SP_DialogApplyButton, QStringLiteral("Select"),
                              QStringLiteral("Select Check to Reconcile or UnReconcile"), QStringLiteral("SelectBtn"));
    helpButton = toolButton(QStringLiteral("help-contents"), QStyle::SP_DialogHelpButton, QStringLiteral("Help"),
                            QStringLiteral("Help with Check Reconciliation."), QStringLiteral("HelpBtn"));
    const FormWidgets& form = buildForm(BankRecn::view().fields);
    makeGrid(BankRecn::view().grid);
    // Filled by statusBar as Label1 to Label5, so the indexes below fix which label shows what.
    std::array<QLabel*, 5> labels{};
    QHBoxLayout* bar = checkwindow::statusBar(labels);
    bankLabel = labels[0];
    accountLabel = labels[1];
    checkLabel = labels[2];
    unreconciledLabel = labels[3];
    totalLabel = labels[4];
    unreconciledLabel->setText(QStringLiteral("Unreconciled"));
    stackWithGrid({checkwindow::toolRow(navigator, selectButton, helpButton), form.layout});
    // The status bar goes below everything stackWithGrid stacked; the static_cast takes the
    // window's layout to be the QVBoxLayout that call set.
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);

    connect(selectButton, &QToolButton::clicked, this, [this] { act([this] { return m_rules.toggleReconciled(); }); });
    connect(helpButton, &QToolButton::clicked, this, [this] { this->state().DisplayHelpHTM(helpPage()); });
}

void TBankRecn1::openFor(const WindowSubject& subject) {
    TRulesWindow::openFor(subject);
    if (subject.kind != kBankAccountSubject) return;
    m_rules.setAccount(subject.value(QStringLiteral("bank")).toString(), subject.key,
                       subject.value(QStringLiteral("book")).toString());
    if (!isListed()) return;  // opened when shown
    // Open already: the other account's checks are listed now.
    detachCursor();
    m_rules.close();
    TRulesWindow::onShown();
}

void TBankRecn1::showRow() {
    TRulesWindow::showRow();
    bankLabel->setText(m_rules.PRBKBANK);
    accountLabel->setText(m_rules.PRBKACCNT);
    checkLabel->setText(m_rules.checkNumberText());
    totalLabel->setText(m_rules.outstandingText());
    selectButton->setText(m_rules.buttonText());
    // Select is usable only when m_rules.canToggle() allows it for the check in view.
    selectButton->setEnabled(m_rules.canToggle());
}

}  // namespace tb

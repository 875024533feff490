/*
 * Builds the Bank Accounts window over TRulesWindow<BankMain>. It has a navigator whose insert
 * starts from a company contact, and a Banking menu whose items open other windows for the account
 * in view. It also has the form and grid from BankMain::view(), the account-type radios, and the
 * Show All and Close checkboxes. User changes to the radios and boxes go into m_rules, and showRow
 * copies m_rules back into them. m_loading is the shared guard: while it is set, the checkbox
 * handlers return at once, so changes made by code are not taken for the user's.
 */
#include "ui/banking/TBankMain1.h"

#include "storage/Columns.h"
#include "storage/TableCursor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace tb {

namespace B = col::BankAccounts;

const WindowLook TBankMain1::kLook{.title = QStringLiteral("Bank Account Maintenance"),
                                   .caption = QStringLiteral("Bank Accounts"),
                                   .helpPage = QStringLiteral("creating_and_maintain_bank_accnt.htm"),
                                   .size = {475, 640}};

TBankMain1::TBankMain1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, nullptr, kLook, parent) {
    // New accounts come only from a company contact: the navigator's insert button, the "+" of every data
    // window, starts with choosing one.
    makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit, Nav::Post,
                   Nav::Cancel});
    navigatorAction(Nav::Insert)->setToolTip(QStringLiteral("Add Bank Account from Company Contact"));
    // The insert action's button, looked up in the navigator; qobject_cast yields nullptr if that
    // widget is not a QToolButton.
    addButton = qobject_cast<QToolButton*>(navigator->widgetForAction(navigatorAction(Nav::Insert)));
    // The button is silent where the Delete key explains.
    makeDeleteButton(QStringLiteral("Delete Bank Account"), [this] { act([this] { return m_rules.deleteButton(); }); });
    menuButton = toolButton(QStringLiteral("open-menu"), QStyle::SP_FileDialogListView, QStringLiteral("Banking"),
                            QStringLiteral("Banking Menu"), QStringLiteral("BankMenuBtn"));
    bankingMenu = new QMenu(this);
    companyContactAction = bankingMenu->addAction(QStringLiteral("Company Contact Select"));
    transferAction = bankingMenu->addAction(QStringLiteral("Transfer Funds between Bank Accounts"));
    checkSetupAction = bankingMenu->addAction(QStringLiteral("Setup Check Print"));
    printChecksAction = bankingMenu->addAction(QStringLiteral("Print Checks"));
    reconcileAction = bankingMenu->addAction(QStringLiteral("Check Reconciliation"));
    voidCheckAction = bankingMenu->addAction(QStringLiteral("Void Check"));
    // Each item opens its window for the account in view.
    const std::pair<QAction*, Command> accountWindows[] = {{transferAction, Command::BankTransfer},
                                                           {checkSetupAction, Command::CheckSetup},
                                                           {printChecksAction, Command::PrintChecks},
                                                           {reconcileAction, Command::CheckReconciliation},
                                                           {voidCheckAction, Command::VoidCheck}};
    // The init-capture copies each command into its own lambda, so each item opens its own window
    // kind, e.g. Void Check passes Command::VoidCheck to openForAccount.
    for (const auto& [action, command] : accountWindows)
        connect(action, &QAction::triggered, this, [this, command = command] { openForAccount(command); });
    // Runs the same insert as the navigator's insert button.
    connect(companyContactAction, &QAction::triggered, this, &TDataWindow::insert);
    // QMenu::popup takes a global position, so the menu opens at the same screen point wherever
    // the window is.
    connect(menuButton, &QToolButton::clicked, this, [this] { bankingMenu->popup(QPoint(150, 150)); });

    const FormWidgets& form = buildForm(BankMain::view().fields);

    typeGroup = new QGroupBox;
    savingsButton = new QRadioButton(QStringLiteral("Savings"));
    checkingButton = new QRadioButton(QStringLiteral("Checking"));
    cdButton = new QRadioButton(QStringLiteral("CD"));
    loanButton = new QRadioButton(QStringLiteral("Liability (Loan)"));
    checkingButton->setChecked(true);
    auto* typeRow = new QHBoxLayout(typeGroup);
    auto* types = new QButtonGroup(this);
    // Ids run 0 to 3 in the order savings, checking, CD, loan; the idClicked handler casts the id
    // straight to BankMain::AccountType, so this order has to follow that enum's numbering, e.g.
    // clicking CD gives AccountType(2).
    int id = 0;
    for (QRadioButton* r : {savingsButton, checkingButton, cdButton, loanButton}) {
        typeRow->addWidget(r);
        types->addButton(r, id++);
    }
    // idClicked comes only from a click, not from setChecked, so showRow setting a radio does not
    // start editing.
    connect(types, &QButtonGroup::idClicked, this, [this](int which) {
        m_rules.type = BankMain::AccountType(which);
        startEditing();
    });

    showAllBox = new QCheckBox(QStringLiteral("Show All Bank Accounts"));
    showAllBox->setToolTip(QStringLiteral("Show All Bank Accounts including Closed Accounts."));
    closeAccountBox = new QCheckBox(QStringLiteral("Close Bank Account"));
    closeAccountBox->setObjectName(QStringLiteral("CHKSTATUS"));
    closeAccountBox->setToolTip(QStringLiteral("Close Bank Account Displayed."));
    nameField(B::BKSTATUS, closeAccountBox);
    connect(showAllBox, &QCheckBox::toggled, this, [this](bool on) {
        // onShown unchecks this box under m_loading; the guard keeps that from reaching m_rules
        // through act.
        if (m_loading) return;
        act([this, on] {
            m_rules.setShowAll(on);
            return Outcome::done();
        });
    });
    connect(closeAccountBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading) return;
        actInPlace([this, on] { return m_rules.setCloseAccount(on); });
        // The box is set again from m_rules.closeAccount, so a refused close flips it back:
        // ticked, refused, closeAccount still false, box unchecked. m_loading keeps that
        // setChecked from re-entering this handler.
        m_loading = true;
        closeAccountBox->setChecked(m_rules.closeAccount);
        m_loading = false;
    });

    makeStampLabels(B::DateCreated, B::LastUpdated);
    makeGrid(BankMain::view().grid, [this] { gridDeleteKey(); });

    auto* checks = new QHBoxLayout;
    checks->addWidget(showAllBox);
    checks->addWidget(closeAccountBox);

    // The window is narrow: its two stamps do not fit side by side.
    stackWithGrid({centredToolRow({menuButton}), form.layout, typeGroup, checks, stampLines()});
}

// Each showing resets the width to 475 keeping the height, dates the creation field today, and
// turns Show All off in both the box and m_rules before the base class shows the data.
void TBankMain1::onShown() {
    resize(475, height());
    m_loading = true;
    form().dateEdit(B::BKCRTDATE)->setDate(QDate::currentDate());
    showAllBox->setChecked(false);
    m_loading = false;
    m_rules.showAll = false;
    TDataWindow::onShown();
}

void TBankMain1::showRow() {
    TDataWindow::showRow();
    // Held for the rest of the function and restored on exit, so closeAccountBox's toggled handler
    // ignores the setChecked below.
    const QScopedValueRollback<bool> loading(m_loading, true);
    switch (m_rules.type) {
    case BankMain::AccountType::Savings: savingsButton->setChecked(true); break;
    case BankMain::AccountType::Checking: checkingButton->setChecked(true); break;
    case BankMain::AccountType::CD: cdButton->setChecked(true); break;
    case BankMain::AccountType::Liability: loanButton->setChecked(true); break;
    }
    closeAccountBox->setChecked(m_rules.closeAccount);
}

// Reads again only on activation while rows are listed and no action is running; with no cursor,
// or a row being edited, nothing is refreshed. The event always goes on to the base class.
bool TBankMain1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isListed() && !isActing()) {
        const TableCursor* c = cursor();
        if (c && !c->isEditing()) refresh();
    }
    return TRulesWindow::event(event);
}

// subject is filled inside the act lambda; an empty one becomes a refusal with its message, and
// only a non-empty one opens the window for command.
void TBankMain1::openForAccount(Command command) {
    WindowSubject subject;
    act([&] {
        subject = m_rules.accountSubject();
        return subject.isEmpty() ? Outcome::refused(QStringLiteral("Choose a Bank Account first.")) : Outcome::done();
    });
    if (!subject.isEmpty()) host().openWindow(command, subject);
}

void TBankMain1::gridDeleteKey() {
    act([this] { return m_rules.deleteKey(); });
}

}  // namespace tb

/*
 * Builds the Bank Transfer window and keeps it in step with its BankTran rules: the widgets show
 * what the rules hold and pass the user's actions to them. Opening (openFor while listed, or
 * onShown) runs openRules, which opens the rules for the subject, then fillLists loads both combo
 * boxes and showSides copies the from and to indexes, bank, account, balance and transfer rows out
 * of the rules. Choosing an entry, pressing OK or pressing Return runs one rules call through
 * perform and then redraws both sides from the rules, not from the combo boxes.
 */
#include "ui/banking/TBankTran1.h"

#include "core/banking/BankMain.h"
#include "core/shell/AppState.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TRowsModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace tb {

const WindowLook TBankTran1::kLook{.title = QStringLiteral("Bank Transfer"),
                                   .helpPage = QStringLiteral("creating_and_maintain_bank_accnt.htm"),
                                   .size = {640, 480}};

namespace {
// Builds one of the four bank and account fields, which only showSides fills, so the user cannot
// type in them.
QLineEdit* readOnlyField(const char* name, const char* hint) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(QString::fromLatin1(hint));
    e->setReadOnly(true);
    return e;
}
}  // namespace

TBankTran1::TBankTran1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state, asker()) {
    setObjectName(QStringLiteral("BankTran1"));
    fromList = new QComboBox;
    // The object names of both lists and of the amount field come from BankTran's constants rather
    // than being typed here.
    fromList->setObjectName(BankTran::kFromList);
    fromList->setToolTip(QStringLiteral("Bank Account to Transfer From"));
    toList = new QComboBox;
    toList->setObjectName(BankTran::kToList);
    toList->setToolTip(QStringLiteral("Bank Account to Transfer To"));
    fromBankEdit = readOnlyField("Edit1", "Bank Name");
    fromAccountEdit = readOnlyField("Edit2", "Bank Account");
    toBankEdit = readOnlyField("Edit3", "Bank Name");
    toAccountEdit = readOnlyField("Edit4", "Bank Account");
    fromBalanceLabel = new QLabel;
    fromBalanceLabel->setObjectName(QStringLiteral("Label5"));
    toBalanceLabel = new QLabel;
    toBalanceLabel->setObjectName(QStringLiteral("Label6"));
    for (QLabel* l : {fromBalanceLabel, toBalanceLabel}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountEdit = new QLineEdit;
    amountEdit->setObjectName(BankTran::kAmountField);
    amountEdit->setToolTip(QStringLiteral("Amount to Transfer"));
    amountEdit->setAlignment(Qt::AlignRight);
    okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setDefault(true);
    helpButton = new QPushButton(QStringLiteral("Help"));
    statusText = new QLabel;
    statusText->setObjectName(QStringLiteral("StatusLabel"));
    statusText->setWordWrap(true);

    // The two sides side by side, each a list over its bank, number and balance.
    auto* sides = new QGridLayout;
    sides->setHorizontalSpacing(10);
    // Lays out one side in its own grid column (caption, list, bank, account, then a Balance row).
    // Stretch 1 on each column makes both halves widen equally.
    const auto side = [sides](int column, const char* caption, QComboBox* list, QLineEdit* bank, QLineEdit* account,
                              QLabel* balance) {
        sides->addWidget(new QLabel(QString::fromLatin1(caption)), 0, column);
        sides->addWidget(list, 1, column);
        sides->addWidget(bank, 2, column);
        sides->addWidget(account, 3, column);
        auto* balanceRow = new QHBoxLayout;
        balanceRow->addWidget(new QLabel(QStringLiteral("Balance:")));
        balanceRow->addWidget(balance, 1);
        sides->addLayout(balanceRow, 4, column);
        sides->setColumnStretch(column, 1);
    };
    side(0, "From Bank Account", fromList, fromBankEdit, fromAccountEdit, fromBalanceLabel);
    side(1, "To Bank Account", toList, toBankEdit, toAccountEdit, toBalanceLabel);

    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(new QLabel(QStringLiteral("Amount to Transfer:")));
    amountRow->addWidget(amountEdit);
    amountRow->addStretch(1);
    amountRow->addWidget(okButton);
    amountRow->addWidget(helpButton);

    // The grid's columns come from BankTran::transferColumns(), and showSides replaces all of its
    // rows after every change.
    m_transfers = new TRowsModel(BankTran::transferColumns(), this);
    transfersGrid = new TDataGrid;
    transfersGrid->setObjectName(QStringLiteral("TransfersGrid"));
    transfersGrid->setRowsModel(m_transfers);
    registerGrid(transfersGrid);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->addLayout(sides);
    column->addLayout(amountRow);
    column->addWidget(statusText);
    column->addWidget(new QLabel(QStringLiteral("Transfers made, newest first:")));
    column->addWidget(transfersGrid, 1);

    // activated fires only on a user choice, not on setCurrentIndex, so the showSides call here
    // cannot re-enter this handler. showSides runs whether or not perform succeeds, which puts the
    // list back on the rules' own index when a choice is refused.
    connect(fromList, &QComboBox::activated, this, [this](int i) {
        perform([this, i] { return m_rules.chooseFrom(i); });
        showSides();
    });
    connect(toList, &QComboBox::activated, this, [this](int i) {
        perform([this, i] { return m_rules.chooseTo(i); });
        showSides();
    });
    connect(okButton, &QPushButton::clicked, this, &TBankTran1::transfer);
    // Return in the amount field transfers exactly as OK does.
    connect(amountEdit, &QLineEdit::returnPressed, this, &TBankTran1::transfer);
    connect(helpButton, &QPushButton::clicked, this, [this] { this->state().DisplayHelpHTM(helpPage()); });
}

void TBankTran1::openFor(const WindowSubject& subject) {
    TSecondaryWindow::openFor(subject);
    // An open window reloads at once for the new subject; otherwise onShown does the loading when
    // the window appears.
    if (isListed()) openRules();
}

void TBankTran1::onShown() { openRules(); }

bool TBankTran1::onClosing() {
    // Closing is never refused: the rules are closed and true lets the window go.
    m_rules.close();
    return true;
}

void TBankTran1::openRules() {
    statusText->clear();
    amountEdit->clear();
    const WindowSubject& s = subject();
    // A bank-account subject opens the rules on its key and its "bank" value; any other subject
    // opens them with no arguments.
    perform([this, &s] {
        return s.kind == kBankAccountSubject ? m_rules.open(s.key, s.value(QStringLiteral("bank")).toString())
                                             : m_rules.open();
    });
    // The lists are refilled even when the open fails, so they show whatever entries the rules
    // then hold.
    fillLists();
    amountEdit->setFocus();
}

void TBankTran1::fillLists() {
    // Both lists get the same entries, so an index names the same account in either one. This is
    // what lets showSides set both lists from the rules' indexes.
    const QStringList entries = m_rules.entries();
    for (QComboBox* list : {fromList, toList}) {
        list->clear();
        list->addItems(entries);
    }
    showSides();
}

void TBankTran1::showSides() {
    // Setting the index from code does not emit activated, so this cannot loop back into
    // chooseFrom or chooseTo.
    fromList->setCurrentIndex(m_rules.from());
    toList->setCurrentIndex(m_rules.to());
    fromBankEdit->setText(m_rules.bankOf(m_rules.from()));
    fromAccountEdit->setText(m_rules.accountOf(m_rules.from()));
    fromBalanceLabel->setText(m_rules.balanceOf(m_rules.from()));
    toBankEdit->setText(m_rules.bankOf(m_rules.to()));
    toAccountEdit->setText(m_rules.accountOf(m_rules.to()));
    toBalanceLabel->setText(m_rules.balanceOf(m_rules.to()));
    // The transfer rows are read again on every redraw, so a transfer just made appears at once.
    m_transfers->setRows(m_rules.transfers());
}

void TBankTran1::transfer() {
    statusText->clear();
    const QString amount = amountEdit->text();
    // The amount is copied before the call. The field is cleared only when perform reports
    // success, so a refused amount stays in place for correcting. Both sides are redrawn either
    // way.
    if (perform([this, amount] { return m_rules.transfer(amount); })) amountEdit->clear();
    showSides();
}

}  // namespace tb

/*
 * Expense Transaction Maintenance on the shared bank transaction window: build() lays out
 * ExpMain's fields and grid together with a find dialog over the same rules, then the card, check,
 * bank and exclusion widgets are looked up from the generated form. Filling lists, showing rows
 * and the first-paint move go to the rules, and changes the code makes to widgets run under
 * m_loading, not as the user's. The event filter adds the bank list's hints and clears the card on
 * a double click or Delete.
 */
#include "ui/incexp/TExpMain1.h"

#include "core/incexp/ExpTrnFind.h"
#include "storage/Columns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace tb {

namespace E = col::Expenses;

const WindowLook TExpMain1::kLook{.title = QStringLiteral("Expense Transaction Maintenance"),
                                  .helpPage = QStringLiteral("entering_expense_transactions.htm"),
                                  .geometryName = QStringLiteral("ExpMain1"),
                                  .size = {940, 740}};

TExpMain1::TExpMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TRulesWindow(state, host, winSizes, kLook, parent) {
    build(m_rules,
          {ExpMain::view().fields, ExpMain::view().grid, QStringLiteral("Payee"), {}, QStringLiteral("Find Expense Transactions"),
           QStringLiteral("Duplicate Current Expense Transaction"), E::LastUpdate,
           QStringLiteral("Expense Transaction Search"), false},
          std::make_unique<ExpTrnFind>(m_rules));
    amountEdit = form().lineEdit(ExpField::Amount);
    checkNumberEdit = form().lineEdit(E::EXCHKNO);
    checkDateEdit = form().dateEdit(ExpField::CheckDate);
    cardList = form().comboBox(E::EXCRDCDNO);
    cardNameEdit = form().lineEdit(E::EXCRDNAME);
    issueCheckBox = form().checkBox(ExpField::IssueCheck);
    excludeBox = form().checkBox(E::EXTOTLFLG);
    bankNameLabel = new QLabel;
    bankNameLabel->setObjectName(QStringLiteral("BankNameLabel"));
    bankNameLabel->setFrameShape(QFrame::StyledPanel);
    // The label is stacked with the bank column's editor; showRow shows exactly one of the two.
    stackOn(E::EXBKBANK, bankNameLabel);
    sideColumn()->addStretch(1);
    connect(cardList, &QComboBox::activated, this,
            [this](int i) { actOnRow([this, i] { return m_rules.pickCard(i), Outcome::done(); }); });
}

void TExpMain1::fillLists() {
    TBankTransactionWindow::fillLists();
    // The base fill runs first and outside the mark; only the card list refill is made under it.
    const QScopedValueRollback<bool> loading(m_loading, true);
    cardList->clear();
    for (const ExpCardEntry& c : m_rules.cards()) cardList->addItem(c.number);
}

void TExpMain1::showRow() {
    TBankTransactionWindow::showRow();
    const QScopedValueRollback<bool> loading(m_loading, true);
    cardList->setCurrentIndex(m_rules.cardIndex());
    issueCheckBox->setChecked(m_rules.issueCheck());
    bankNameLabel->setText(m_rules.bankNameLabel());
    // An empty label text hides the label and shows bankNameEdit; any text shows the label and
    // hides the edit.
    bankNameLabel->setVisible(!m_rules.bankNameLabel().isEmpty());
    bankNameEdit->setVisible(m_rules.bankNameLabel().isEmpty());
}

void TExpMain1::onShown() {
    {
        // The scope ends before the base onShown runs, so only today's check date is set under the
        // mark.
        const QScopedValueRollback<bool> loading(m_loading, true);
        checkDateEdit->setDate(QDate::currentDate());
    }
    TBankTransactionWindow::onShown();
    // With many expenses the window opens on the last ones, once it has been painted.
    m_firstPaint = true;
    update();
}

void TExpMain1::paintEvent(QPaintEvent* event) {
    TBankTransactionWindow::paintEvent(event);
    if (!m_firstPaint) return;
    m_firstPaint = false;
    // The zero timer runs firstPaint after paintEvent returns, not inside the paint.
    QTimer::singleShot(0, this, [this] { act([this] { return m_rules.firstPaint(), Outcome::done(); }); });
}

bool TExpMain1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // While the bank list has the focus its hint shows the picked account's book and bank.
    if (watched == bankList && type == QEvent::FocusIn)
        bankList->setToolTip(m_rules.accountIndex() >= 0 ? m_rules.bankListHint() : kBankListHint);
    // Leaving the list puts the general hint back.
    if (watched == bankList && type == QEvent::FocusOut) bankList->setToolTip(kBankListHint);
    const bool clearCard = watched == cardList && (type == QEvent::MouseButtonDblClick ||
                                                   (type == QEvent::KeyPress &&
                                                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete));
    if (clearCard) {
        actOnRow([this] { return m_rules.clearCard(), Outcome::done(); });
        // Returning true consumes the event, so Delete or the double click does not reach the
        // combo box.
        return true;
    }
    // All other events go to the base window's filter.
    return TBankTransactionWindow::eventFilter(watched, event);
}

}  // namespace tb

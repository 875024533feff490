/*
 * A shared builder and behaviour for transaction windows whose rules are BankTransactionRules. A
 * subclass constructor calls build() once. build() runs the base buildFrame(), adds the Find and
 * Duplicate buttons, binds the form widgets, and lays the free payee edit over the payee list's
 * cell. It also sends each list choice through actOnRow() to a rules method and creates the find
 * dialog. showRow() refills the lists when their sizes differ from the rules' lists, then sets
 * each widget from the rules. The event filter turns keys and double clicks on the payee widgets
 * into switches between the list and the free field. activated() re-reads the balances.
 */
#include "ui/transactions/TBankTransactionWindow.h"

#include "core/shell/AppState.h"
#include "core/shell/TypedInput.h"
#include "ui/shell/TDataGrid.h"
#include "ui/transactions/TTrnFind.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace tb {

namespace {
// actOnRow() and act() expect an Outcome; this wraps a rules call that returns nothing as one that
// is done.
Outcome doing(const std::function<void()>& f) {
    f();
    return Outcome::done();
}
}  // namespace

void TBankTransactionWindow::build(BankTransactionRules& rules, const Parts& parts, std::unique_ptr<TrnFind> find) {
    m_rules = &rules;
    // Four sort captions: for example, a payeeWord of "Payee" gives "Transaction Payee" as the
    // third.
    buildFrame(rules, {.fields = parts.fields,
                       .columns = parts.columns,
                       .sortCaptions = {QStringLiteral("Transaction No."), QStringLiteral("Transaction Date"),
                                        QStringLiteral("Transaction ") + parts.payeeWord,
                                        QStringLiteral("Bank Account / Check No.")},
                       .sortHint = parts.sortHint,
                       .createdColumn = rules.family().created,
                       .updatedColumn = parts.stampUpdated});
    const BankTransactionRules::Columns& cols = rules.columns();

    findButton = toolButton(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView, QStringLiteral("Find"),
                            parts.findHint);
    duplicateButton =
        toolButton(QStringLiteral("edit-copy"), QStyle::SP_FileIcon, QStringLiteral("Duplicate"), parts.duplicateHint);
    connect(findButton, &QToolButton::clicked, this, &TBankTransactionWindow::find);
    connect(duplicateButton, &QToolButton::clicked, this, &TBankTransactionWindow::duplicate);
    toolRow()->addWidget(findButton);
    toolRow()->addWidget(duplicateButton);

    numberEdit = form().lineEdit(rules.family().number);
    typeList = form().comboBox(cols.type);
    descriptionEdit = form().lineEdit(cols.description);
    payeeList = form().comboBox(cols.payee);
    payeeEdit = form().lineEdit(cols.freePayee);
    payeeBookEdit = form().lineEdit(cols.payeeBook);
    bankList = form().comboBox(cols.account);
    bankNameEdit = form().lineEdit(cols.bank);
    // The free payee edit shares the payee list's cell and starts hidden; showRow() decides which
    // of the two shows.
    stackOn(cols.payee, payeeEdit);
    // Each list's user choice goes to its rules method with the chosen index. QComboBox::activated
    // fires only on user choices, so the setCurrentIndex calls in showRow() do not re-enter the
    // rules.
    const auto pick = [this](QComboBox* list, void (BankTransactionRules::*rule)(int)) {
        connect(list, &QComboBox::activated, this,
                [this, rule](int i) { actOnRow([this, rule, i] { return doing([&] { (m_rules->*rule)(i); }); }); });
    };
    pick(typeList, &BankTransactionRules::pickType);
    pick(payeeList, &BankTransactionRules::pickPayee);
    pick(bankList, &BankTransactionRules::pickAccount);
    // Every form field is filtered, for the focus flag and the payee keys; date fields are limited
    // to TypedInput's range.
    for (const FieldSpec& f : parts.fields) {
        form().widget(f.column)->installEventFilter(this);
        if (f.kind == FieldSpec::Kind::Date) form().dateEdit(f.column)->setDateRange(TypedInput::earliestDate(), TypedInput::latestDate());
    }

    balanceLabel = new QLabel;
    balanceLabel->setObjectName(QStringLiteral("BalanceLabel"));
    QFont bold = balanceLabel->font();
    bold.setBold(true);
    balanceLabel->setFont(bold);
    stampRow()->addWidget(balanceLabel);
    // Made small, the window still shows a few rows.
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + 5 * grid->verticalHeader()->defaultSectionSize());
    makeEditMenu({descriptionEdit, payeeEdit}, {descriptionEdit, payeeEdit});

    // The dialog owns the search rules. runSearch sends the search through actOnRow() and hands
    // the outcome back, so ok() can see a rejected number.
    m_find = new TTrnFind(std::move(find), parts.findTitle, parts.findClickChoosesAll, this);
    m_find->runSearch = [this] {
        Outcome o;
        actOnRow([this, &o] { return o = m_find->rules().search(); });
        return o;
    };
    m_find->showHelp = [this] { state().DisplayHelpHTM(helpPage()); };
}

void TBankTransactionWindow::stackOn(const QString& column, QWidget* widget) {
    int row = 0, col = 0, rows = 0, cols = 0;
    // The cell (row, column and spans) of the column's own widget is read, and `widget` is moved
    // into that same cell.
    form().layout->getItemPosition(form().layout->indexOf(form().widget(column)), &row, &col, &rows, &cols);
    form().layout->removeWidget(widget);
    form().layout->addWidget(widget, row, col, rows, cols);
    widget->hide();
}

// ---- lists and the row ----

void TBankTransactionWindow::fillLists() {
    // The flag is raised for the refill and restored to its earlier value when the scope ends.
    const QScopedValueRollback<bool> loading(m_loading, true);
    typeList->clear();
    typeList->addItems(m_rules->typeNames());
    bankList->clear();
    // Items go in the rules' own order, so the indexes from typeIndex(), accountIndex() and
    // payeeIndex() match them.
    for (const BankAccountEntry& a : m_rules->accounts()) bankList->addItem(a.account);
    payeeList->clear();
    for (const PayeeEntry& p : m_rules->payees()) payeeList->addItem(p.name);
}

void TBankTransactionWindow::showRow() {
    TTransactionWindow::showRow();
    const QScopedValueRollback<bool> loading(m_loading, true);
    // Lists the rules read again (a refresh, an account that left the open accounts) show as they are now.
    if (bankList->count() != int(m_rules->accounts().size()) || payeeList->count() != int(m_rules->payees().size()) ||
        typeList->count() != int(m_rules->typeNames().size()))
        fillLists();
    const TableCursor* c = cursor();
    // A row counts as present when the cursor is open and either editing or not empty; otherwise
    // the number and payee text are blank.
    const bool has = c && c->isOpen() && (c->isEditing() || !c->isEmpty());
    const BankTransactionRules::Columns& cols = m_rules->columns();
    numberEdit->setText(has ? c->text(m_rules->family().number).trimmed() : QString());
    typeList->setCurrentIndex(m_rules->typeIndex());
    bankList->setCurrentIndex(m_rules->accountIndex());
    const bool free = m_rules->payeeFree();
    // In free mode the list has no selection (-1), and the edit takes its place with the row's
    // payee text.
    payeeList->setCurrentIndex(free ? -1 : m_rules->payeeIndex());
    payeeEdit->setText(has ? c->text(cols.payee) : QString());
    payeeList->setVisible(!free);
    payeeEdit->setVisible(free);
    balanceLabel->setText(m_rules->bankBalanceText());
    // Duplicate needs a current row, so it is disabled on an empty or missing cursor.
    duplicateButton->setEnabled(c && !c->isEmpty());
}

// ---- the user's actions ----

void TBankTransactionWindow::find() {
    // There is no dialog before build() runs.
    if (!m_find) return;
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void TBankTransactionWindow::duplicate() {
    // Focus moves to the description only when the duplicate action succeeded.
    if (actOnRow([this] { return m_rules->duplicate(); })) descriptionEdit->setFocus();
}

void TBankTransactionWindow::setPayeeFree(bool free) {
    actOnRow([this, free] { return doing([&] { m_rules->setPayeeFree(free); }); });
    (m_rules->payeeFree() ? static_cast<QWidget*>(payeeEdit) : payeeList)->setFocus();
}

bool TBankTransactionWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only a flag of the rules': the next save stamps the row's update time.
    if (type == QEvent::FocusIn) m_rules->fieldFocused();
    // The payee keys are Insert on the list (switch to the free field), Escape on either widget
    // (switch back to the list) and Delete on the list (clear the payee); each handled key is
    // consumed.
    const bool onPayee = watched == payeeList || watched == payeeEdit;
    if (type == QEvent::KeyPress && onPayee) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == payeeList && key == Qt::Key_Insert) {
            setPayeeFree(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            setPayeeFree(false);
            return true;
        }
        if (watched == payeeList && key == Qt::Key_Delete) {
            actOnRow([this] { return doing([this] { m_rules->clearPayee(); }); });
            return true;
        }
    }
    // A double click on either payee widget flips between the list and the free field.
    if (type == QEvent::MouseButtonDblClick && onPayee) {
        setPayeeFree(!m_rules->payeeFree());
        return true;
    }
    // All other events go to the base, which tracks the paste target.
    return TTransactionWindow::eventFilter(watched, event);
}

void TBankTransactionWindow::activated() {
    const TableCursor* c = cursor();
    if (c && c->isEditing()) {
        // What the user is typing stays in the fields: only the balance is read again (the rules keep the
        // balances last read when the file cannot be read).
        m_rules->reloadBalances();
        balanceLabel->setText(m_rules->bankBalanceText());
        return;
    }
    // When no edit is in progress, the reload runs as an ordinary action through act().
    act([this] { return doing([this] { m_rules->reloadBalances(); }); });
}

// ---- closing ----

bool TBankTransactionWindow::onClosing() {
    // The find dialog is hidden with the window before the base decides on closing.
    if (m_find) m_find->hide();
    return TTransactionWindow::onClosing();
}

}  // namespace tb

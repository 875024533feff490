/*
 * Shared layout and behaviour of the income and expense transaction windows. build() must run
 * once, before anything else: it stores the TransactionRules and creates the tool row, form, sort
 * box, stamp and balance labels, grid, edit menu and find dialog. It also wires list picks, sort
 * clicks and key and mouse events to the rules, mostly inside actOnRow so each change goes through
 * the window's row handling. showRow() copies the rules' state back onto the widgets while
 * m_loading is set. The payee has two widgets stacked in one form cell, a list and a free-text
 * edit, and the rules' payeeFree flag picks which one shows.
 */
#include "ui/incexp/TTransactionWindow.h"

#include "core/shell/TypedInput.h"
#include "core/shell/AppState.h"
#include "ui/incexp/TTrnFind.h"
#include "ui/shell/TDataGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace {
// Adapts a rule that returns nothing to actOnRow, which takes an Outcome; the result is always
// done.
Outcome doing(const std::function<void()>& f) {
    f();
    return Outcome::done();
}
}  // namespace

void TTransactionWindow::build(TransactionRules& rules, const Parts& parts, std::unique_ptr<TrnFind> find) {
    // Every handler wired below goes through m_rules, so it is set first.
    m_rules = &rules;
    setRules(rules);
    resize(parts.size);
    const TransactionRules::Columns& cols = rules.columns();
    // The lambda writes into statusLabel, which is only created further down in build().
    statusLine = [this](const QString& text) { statusLabel->setText(text); };

    // The delete button stands for the navigator's own: one control for one meaning.
    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete current Transaction Record"));
    findButton = toolButton(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView, QStringLiteral("Find"),
                            parts.findHint);
    duplicateButton =
        toolButton(QStringLiteral("edit-copy"), QStyle::SP_FileIcon, QStringLiteral("Duplicate"), parts.duplicateHint);
    connect(findButton, &QToolButton::clicked, this, &TTransactionWindow::find);
    connect(duplicateButton, &QToolButton::clicked, this, &TTransactionWindow::duplicate);
    m_toolRow = new QHBoxLayout;
    m_toolRow->addWidget(deleteButton);
    m_toolRow->addWidget(navigator);
    m_toolRow->addStretch();
    m_toolRow->addWidget(findButton);
    m_toolRow->addWidget(duplicateButton);

    m_form = buildForm(parts.fields);
    numberEdit = lineEdit(cols.number);
    typeList = comboBox(cols.type);
    descriptionEdit = lineEdit(cols.description);
    payeeList = comboBox(cols.payee);
    payeeEdit = lineEdit(cols.freePayee);
    payeeBookEdit = lineEdit(cols.payeeBook);
    bankList = comboBox(cols.account);
    bankNameEdit = lineEdit(cols.bank);
    // The free payee edit takes the payee list's grid cell and starts hidden; showRow shows one of
    // the two.
    stackOn(cols.payee, payeeEdit);
    // activated fires only on the user's picks, so setting the current index in showRow never
    // calls a rule back.
    const auto pick = [this](QComboBox* list, void (TransactionRules::*rule)(int)) {
        connect(list, &QComboBox::activated, this,
                [this, rule](int i) { actOnRow([this, rule, i] { return doing([&] { (m_rules->*rule)(i); }); }); });
    };
    pick(typeList, &TransactionRules::pickType);
    pick(payeeList, &TransactionRules::pickPayee);
    pick(bankList, &TransactionRules::pickAccount);
    for (const FieldSpec& f : parts.fields) {
        // Every form field is filtered, so each focus-in reaches the rules and the payee widgets'
        // keys and double-clicks are caught.
        fieldWidget(f.column)->installEventFilter(this);
        // Date fields accept only dates between TypedInput's earliest and latest.
        if (f.kind == FieldSpec::Kind::Date) dateEdit(f.column)->setDateRange(TypedInput::earliestDate(), TypedInput::latestDate());
    }

    sortGroup = new QGroupBox(QStringLiteral(" Sort "));
    sortGroup->setToolTip(parts.sortHint);
    auto* sorts = new QVBoxLayout(sortGroup);
    auto* sortIds = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("Transaction No."), QStringLiteral("Transaction Date"),
                                QStringLiteral("Transaction ") + parts.payeeWord, QStringLiteral("Bank Account / Check No.")};
    // Each radio's id is its index and is cast straight to TransactionRules::Sort, so the captions
    // stand in the order of the Sort values they name.
    for (int i = 0; i < 4; ++i) {
        sortButtons[size_t(i)] = new QRadioButton(captions[i]);
        sorts->addWidget(sortButtons[size_t(i)]);
        sortIds->addButton(sortButtons[size_t(i)], i);
    }
    connect(sortIds, &QButtonGroup::idClicked, this, [this](int id) { chooseSort(TransactionRules::Sort(id)); });

    makeStampLabels(QStringLiteral("DateCreated"), parts.stampUpdated);
    balanceLabel = new QLabel;
    balanceLabel->setObjectName(QStringLiteral("BalanceLabel"));
    QFont bold = balanceLabel->font();
    bold.setBold(true);
    balanceLabel->setFont(bold);
    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel->setFrameShape(QFrame::StyledPanel);
    statusLabel->setMinimumHeight(statusLabel->fontMetrics().height() + 6);
    makeGrid(parts.columns);
    grid->setToolTip(QStringLiteral("Double Click Grid Column to enlarge"));
    // Made small, the window still shows a few rows.
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + 5 * grid->verticalHeader()->defaultSectionSize());

    // The menu pops up only over the description and payee fields; its actions act on whichever of
    // them has a selection.
    editMenu = new QMenu(this);
    connect(editMenu->addAction(QStringLiteral("Copy")), &QAction::triggered, this, &TTransactionWindow::copy);
    connect(editMenu->addAction(QStringLiteral("Cut")), &QAction::triggered, this, &TTransactionWindow::cut);
    connect(editMenu->addAction(QStringLiteral("Paste")), &QAction::triggered, this, &TTransactionWindow::paste);
    for (QLineEdit* e : {descriptionEdit, payeeEdit}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QLineEdit::customContextMenuRequested, this,
                [this, e](const QPoint& at) { editMenu->popup(e->mapToGlobal(at)); });
    }

    m_side = new QVBoxLayout;
    m_side->addWidget(sortGroup);
    auto* body = new QHBoxLayout;
    body->addLayout(m_form, 3);
    body->addSpacing(8);
    body->addLayout(m_side, 1);
    auto* stamps = new QHBoxLayout;
    stamps->addWidget(createdLabel, 1);
    stamps->addWidget(updatedLabel, 1);
    stamps->addWidget(balanceLabel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(m_toolRow);
    top->addLayout(body);
    top->addLayout(stamps);
    top->addWidget(grid, 1);
    top->addWidget(statusLabel);

    // The find rules are moved into the dialog, which belongs to this window.
    m_find = new TTrnFind(std::move(find), parts.findTitle, parts.findClickChoosesAll, this);
    // The search runs through actOnRow, so a row being typed is dealt with first; o keeps its
    // default value if the action never runs.
    m_find->runSearch = [this] {
        Outcome o;
        actOnRow([this, &o] { return o = m_find->rules().search(); });
        return o;
    };
    m_find->showHelp = [this] { state().DisplayHelpHTM(helpPage()); };
}

// Looks up the grid cell and span of the column's widget and puts `widget` in the same cell,
// hidden. removeWidget comes first so the widget is not also left where buildForm placed it.
void TTransactionWindow::stackOn(const QString& column, QWidget* widget) {
    int row = 0, col = 0, rows = 0, cols = 0;
    m_form->getItemPosition(m_form->indexOf(fieldWidget(column)), &row, &col, &rows, &cols);
    m_form->removeWidget(widget);
    m_form->addWidget(widget, row, col, rows, cols);
    widget->hide();
}

// ---- lists and the row ----

void TTransactionWindow::fillLists() {
    // m_loading is true during the refill and goes back to its old value on scope exit, so the
    // window can tell these changes from the user's.
    const QScopedValueRollback<bool> loading(m_loading, true);
    typeList->clear();
    typeList->addItems(m_rules->typeNames());
    bankList->clear();
    for (const BankAccountEntry& a : m_rules->accounts()) bankList->addItem(a.account);
    payeeList->clear();
    for (const PayeeEntry& p : m_rules->payees()) payeeList->addItem(p.name);
}

// The lists are read once the rules are open.
void TTransactionWindow::opened() { fillLists(); }

void TTransactionWindow::showRow() {
    TDataWindow::showRow();
    const QScopedValueRollback<bool> loading(m_loading, true);
    // Lists the rules read again (a refresh, an account that left the open accounts) show as they are now.
    if (bankList->count() != int(m_rules->accounts().size()) || payeeList->count() != int(m_rules->payees().size()) ||
        typeList->count() != int(m_rules->typeNames().size()))
        fillLists();
    const TableCursor* c = cursor();
    // has means an open cursor on a stored row or on a row being typed; without one, the number
    // and payee text are blank.
    const bool has = c && c->isOpen() && (c->isEditing() || !c->isEmpty());
    const TransactionRules::Columns& cols = m_rules->columns();
    numberEdit->setText(has ? c->text(cols.number).trimmed() : QString());
    typeList->setCurrentIndex(m_rules->typeIndex());
    bankList->setCurrentIndex(m_rules->accountIndex());
    const bool free = m_rules->payeeFree();
    // With a free payee the list shows no entry, since the name is in payeeEdit.
    payeeList->setCurrentIndex(free ? -1 : m_rules->payeeIndex());
    payeeEdit->setText(has ? c->text(cols.payee) : QString());
    payeeList->setVisible(!free);
    payeeEdit->setVisible(free);
    balanceLabel->setText(m_rules->bankBalanceText());
    statusLabel->setText(m_rules->statusLine());
    // The radio follows the rules' sort, so a sort set elsewhere shows here too.
    sortButtons[size_t(m_rules->sort())]->setChecked(true);
    // Duplicate needs a stored row to copy.
    duplicateButton->setEnabled(c && !c->isEmpty());
}

bool TTransactionWindow::hasUnsavedChanges() const {
    const TableCursor* c = cursor();
    // Changes count as unsaved only while a row is being edited, and then only if a widget holds
    // an edit or the rules hold one not yet applied.
    return c && c->isEditing() && (hasEdits() || m_rules->hasPendingEdit());
}

// ---- the user's actions ----

void TTransactionWindow::chooseSort(TransactionRules::Sort s) {
    // A refused change puts the radio button back on the order in force.
    if (!actOnRow([this, s] { return m_rules->setSort(s); })) sortButtons[size_t(m_rules->sort())]->setChecked(true);
}

// The dialog is non-modal: showing, raising and activating it brings one already open to the front
// instead of opening a second.
void TTransactionWindow::find() {
    if (!m_find) return;
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void TTransactionWindow::duplicate() {
    // Focus goes to the description only when the duplicate was made.
    if (actOnRow([this] { return m_rules->duplicate(); })) descriptionEdit->setFocus();
}

// Focus then goes to whichever payee widget the rules say is shown, even when the change was
// refused.
void TTransactionWindow::setPayeeFree(bool free) {
    actOnRow([this, free] { return doing([&] { m_rules->setPayeeFree(free); }); });
    (m_rules->payeeFree() ? static_cast<QWidget*>(payeeEdit) : payeeList)->setFocus();
}

void TTransactionWindow::copy() {
    // Both fields when both have a selection, the description first.
    for (QLineEdit* e : {descriptionEdit, payeeEdit})
        if (e->hasSelectedText()) e->copy();
}

// Cut skips a hidden field, so the hidden payee edit keeps its text.
void TTransactionWindow::cut() {
    for (QLineEdit* e : {descriptionEdit, payeeEdit})
        if (e->hasSelectedText() && !e->isHidden()) e->cut();
}

// Pastes into the description or payee field that last had focus, or into the description before
// either has had it.
void TTransactionWindow::paste() { (m_pasteTarget ? m_pasteTarget : descriptionEdit)->paste(); }

bool TTransactionWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        // Every focus-in on a filtered field is told to the rules.
        m_rules->fieldFocused();
        if (watched == descriptionEdit || watched == payeeEdit) m_pasteTarget = static_cast<QLineEdit*>(watched);
    }
    const bool onPayee = watched == payeeList || watched == payeeEdit;
    // Insert on the list switches to free text, Escape on either widget goes back to the list,
    // Delete on the list clears the payee; each key is consumed.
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
    // A double-click on either payee widget swaps between the list and free text.
    if (type == QEvent::MouseButtonDblClick && onPayee) {
        setPayeeFree(!m_rules->payeeFree());
        return true;
    }
    return TDataWindow::eventFilter(watched, event);
}

bool TTransactionWindow::event(QEvent* event) {
    // Each activation rereads the balances, so the label shows postings made in other windows.
    // isListed() and m_rules guard against activations before build() or while the window is not
    // listed.
    if (event->type() == QEvent::WindowActivate && isListed() && m_rules) {
        m_rules->reloadBalances();
        balanceLabel->setText(m_rules->bankBalanceText());
    }
    return TDataWindow::event(event);
}

// ---- closing ----

bool TTransactionWindow::settlePendingEdit() {
    // A refused save stays until it is corrected or cancelled: its message shows again.
    if (!m_rules->pendingError().isEmpty()) {
        // canClose() supplies the outcome whose message report() shows again.
        report(m_rules->canClose());
        return false;
    }
    return TDataWindow::settlePendingEdit();
}

bool TTransactionWindow::onClosing() {
    // The find dialog is hidden first, so it does not stay open over a closed window.
    if (m_find) m_find->hide();
    return TDataWindow::onClosing();
}

}  // namespace tb

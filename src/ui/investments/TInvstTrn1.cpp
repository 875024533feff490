#include "ui/investments/TInvstTrn1.h"

#include "storage/Columns.h"
#include "storage/TableCursor.h"
#include "ui/shell/TDataGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace C = col::InvestTransact;

namespace {
Outcome nothing() { return Outcome::done(); }
}  // namespace

const WindowSpec& TInvstTrn1::spec() {
    static const WindowSpec s{.title = QStringLiteral("Investment Transaction Maintenance"),
                              .helpPage = QStringLiteral("investment_transaction_maintenan.htm"),
                              .geometryName = QStringLiteral("InvstTrn1"),
                              .size = {980, 810}};
    return s;
}

TInvstTrn1::TInvstTrn1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TDataWindow(state, host, winSizes, spec(), parent),
      m_rules(state, asker()) {
    setRules(m_rules);
    statusLine = [this](const QString& text) { statusLabel->setText(text); };

    // ---- tool bar ----
    makeNavigator();
    deleteButton = toolButton(QStringLiteral("edit-delete"), QStyle::SP_TrashIcon, QStringLiteral("Delete"),
                              QStringLiteral("Delete current Transaction Record"), QStringLiteral("DeleteBtn"));
    findButton = toolButton(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView, QStringLiteral("Find"),
                            QStringLiteral("Find Investment Transactions"), QStringLiteral("FindBtn"));
    renameButton = toolButton(QStringLiteral("edit-rename"), QStyle::SP_FileDialogDetailedView, QStringLiteral("Rename"),
                              QStringLiteral("Rename a Stock or Investment"), QStringLiteral("RenameBtn"));
    mergeButton = toolButton(QStringLiteral("merge"), QStyle::SP_FileDialogListView, QStringLiteral("Merge"),
                             QStringLiteral("Merge Two Stocks, Funds or Investments"), QStringLiteral("MergeBtn"));
    historyButton = toolButton(QStringLiteral("document-open-recent"), QStyle::SP_FileDialogInfoView, QStringLiteral("History"),
                               QStringLiteral("View Investment History Transactions"), QStringLiteral("InvstHistBtn"));
    synchronizeButton =
        toolButton(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload, QStringLiteral("Synchronize"),
                   QStringLiteral("Sychronize History Record Quantities with Purchase/Sale for current Transaction"),
                   QStringLiteral("PurchSyncBtn"));
    bypassButton = toolButton(QStringLiteral("dialog-ok"), QStyle::SP_DialogNoButton, QStringLiteral("Symbol Check"),
                              kInvestBypassHint, QStringLiteral("InvestSkipBtn"));
    bypassButton->setCheckable(true);
    // The find and history windows, and renaming and merging, come with their own windows; until then the
    // buttons are shown but cannot be used.
    for (QToolButton* b : {findButton, renameButton, mergeButton, historyButton}) b->setEnabled(false);
    connect(deleteButton, &QToolButton::clicked, this, &TDataWindow::deleteCurrent);
    connect(synchronizeButton, &QToolButton::clicked, this, &TInvstTrn1::synchronize);
    connect(bypassButton, &QToolButton::clicked, this, &TInvstTrn1::toggleBypass);
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(deleteButton);
    toolRow->addWidget(navigator);
    toolRow->addStretch();
    for (QToolButton* b : {findButton, renameButton, mergeButton, historyButton, synchronizeButton, bypassButton})
        toolRow->addWidget(b);

    // ---- form ----
    QGridLayout* form = buildForm(InvestTransactionRules::fields());
    numberEdit = lineEdit(C::VRTRAN);
    typeList = comboBox(C::VRTYPE);
    companyEdit = lineEdit(C::VRCOMPANY);
    accountList = comboBox(C::VRACCOUNT);
    nameList = comboBox(C::VRNAME);
    descriptionEdit = lineEdit(C::VRDESC);
    quantityEdit = lineEdit(C::VRPQTY);
    priceEdit = lineEdit(C::VRPRICE);
    fractionEdit = lineEdit(C::VRFRACTION);
    symbolEdit = lineEdit(C::VRSYMBOL);
    originalSymbolEdit = lineEdit(C::VRSYMBORG);
    transactionDateEdit = dateEdit(C::VRPRDATE);
    rateEdit = lineEdit(C::VRRATE);
    commissionEdit = lineEdit(C::VRCOMMSION);
    reasonList = comboBox(C::VRTRANTYPE);
    totalEdit = lineEdit(C::VRAMOUNT);
    transactionDateEdit->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    for (QLineEdit* e : {quantityEdit, priceEdit, rateEdit}) e->setAlignment(Qt::AlignRight);
    // A name on no list yet is typed in the list's own field.
    nameList->setEditable(true);
    nameList->setInsertPolicy(QComboBox::NoInsert);
    connect(nameList->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_loading) m_rules.setField(C::VRNAME, text);
    });
    connect(nameList, &QComboBox::activated, this,
            [this](int i) { actOnRow([this, i] { return m_rules.setField(C::VRNAME, nameList->itemText(i)); }); });
    // A pick shows at once what follows from it: the company and money market, the total.
    for (QComboBox* list : {accountList, reasonList, typeList})
        connect(list, &QComboBox::activated, this, [this] { actOnRow(nothing); });
    // Leaving a number shows the total it makes (or why it cannot be used).
    for (QLineEdit* e : {quantityEdit, priceEdit, fractionEdit})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!m_loading && !e->isReadOnly() && hasEdits()) actOnRow(nothing);
        });
    for (QWidget* w : {static_cast<QWidget*>(descriptionEdit), static_cast<QWidget*>(quantityEdit),
                       static_cast<QWidget*>(symbolEdit), static_cast<QWidget*>(nameList->lineEdit())})
        w->installEventFilter(this);

    // ---- side column: order and what the holding stands at ----
    sortGroup = new QGroupBox(QStringLiteral(" Sort "));
    sortGroup->setObjectName(QStringLiteral("GRPSORT"));
    auto* sorts = new QVBoxLayout(sortGroup);
    auto* sortIds = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("Transaction No."), QStringLiteral("Transaction Date"),
                                QStringLiteral("Transaction Company"), QStringLiteral("Investment Name")};
    const QString names[] = {QStringLiteral("RDTRANNO"), QStringLiteral("RDDATE"), QStringLiteral("RDCOMP"),
                             QStringLiteral("RDINVNAME")};
    for (int i = 0; i < 4; ++i) {
        sortButtons[size_t(i)] = new QRadioButton(captions[i]);
        sortButtons[size_t(i)]->setObjectName(names[i]);
        sorts->addWidget(sortButtons[size_t(i)]);
        sortIds->addButton(sortButtons[size_t(i)], i);
    }
    connect(sortIds, &QButtonGroup::idClicked, this, [this](int id) { chooseSort(InvestTransactionRules::Sort(id)); });

    QFont bold = font();
    bold.setBold(true);
    const auto valueLabel = [&bold](const QString& name) {
        auto* l = new QLabel;
        l->setObjectName(name);
        l->setFont(bold);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    averageCostLabel = valueLabel(QStringLiteral("Label18"));
    moneyMarketLabel = valueLabel(QStringLiteral("Label19"));
    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Average Cost")), 0, 0);
    figures->addWidget(averageCostLabel, 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("Money Market")), 1, 0);
    figures->addWidget(moneyMarketLabel, 1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(sortGroup);
    side->addSpacing(12);
    side->addLayout(figures);
    side->addStretch(1);

    makeStampLabels(C::DateCreated, C::LastUpdated);
    createdLabel->setObjectName(QStringLiteral("Label20"));
    updatedLabel->setObjectName(QStringLiteral("Label21"));
    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("Label23"));
    statusLabel->setFrameShape(QFrame::StyledPanel);
    statusLabel->setMinimumHeight(statusLabel->fontMetrics().height() + 6);
    makeGrid(InvestTransactionRules::gridColumns());
    grid->setToolTip(QStringLiteral("Double Click Grid Column to enlarge"));

    editMenu = new QMenu(this);
    connect(editMenu->addAction(QStringLiteral("Copy")), &QAction::triggered, this, &TInvstTrn1::copy);
    connect(editMenu->addAction(QStringLiteral("Cut")), &QAction::triggered, this, &TInvstTrn1::cut);
    connect(editMenu->addAction(QStringLiteral("Paste")), &QAction::triggered, this, &TInvstTrn1::paste);
    for (QLineEdit* e : {descriptionEdit, quantityEdit, symbolEdit, nameList->lineEdit()}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QLineEdit::customContextMenuRequested, this, [this, e](const QPoint& at) {
            m_pasteTarget = e;
            editMenu->popup(e->mapToGlobal(at));
        });
    }

    auto* body = new QHBoxLayout;
    body->addLayout(form, 3);
    body->addSpacing(8);
    body->addLayout(side, 1);
    auto* stamps = new QHBoxLayout;
    stamps->addWidget(createdLabel, 1);
    stamps->addWidget(updatedLabel, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(body);
    top->addLayout(stamps);
    top->addWidget(grid, 1);
    top->addWidget(statusLabel);
}

// ---- lists and the row ----

void TInvstTrn1::fillLists() {
    const bool was = m_loading;
    m_loading = true;
    typeList->clear();
    typeList->addItems(m_rules.typeNames());
    accountList->clear();
    for (const InvestAccountEntry& a : m_rules.accounts()) accountList->addItem(a.account);
    nameList->clear();
    for (const InvestNameEntry& n : m_rules.names()) nameList->addItem(n.name);
    m_loading = was;
}

void TInvstTrn1::opened() { fillLists(); }

void TInvstTrn1::showRow() {
    const bool was = m_loading;
    m_loading = true;
    // Lists the rules read again (a new name after a post) show as they are now.
    if (accountList->count() != int(m_rules.accounts().size()) || nameList->count() != int(m_rules.names().size()) ||
        typeList->count() != int(m_rules.typeNames().size()))
        fillLists();
    TDataWindow::showRow();
    const TableCursor* c = m_rules.cursor();
    const bool has = c && c->isOpen() && (c->isEditing() || !c->isEmpty());
    numberEdit->setText(has ? c->text(C::VRTRAN).trimmed() : QString());
    nameList->setEditText(has ? c->text(C::VRNAME) : QString());
    // A posted purchase or sale keeps its numbers until the quantity is double-clicked.
    for (QLineEdit* e : {quantityEdit, priceEdit, fractionEdit}) e->setReadOnly(m_rules.locked());
    accountList->setEnabled(m_rules.holdingEditable() || !has);
    nameList->setEnabled(m_rules.holdingEditable() || !has);
    averageCostLabel->setText(m_rules.averageCostText());
    moneyMarketLabel->setText(m_rules.moneyMarketText());
    statusLabel->setText(m_rules.statusLine());
    sortButtons[size_t(m_rules.sort())]->setChecked(true);
    bypassButton->setChecked(m_rules.bypass());
    bypassButton->setToolTip(m_rules.bypassHint());
    bypassButton->setIcon(style()->standardIcon(m_rules.bypass() ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
    deleteButton->setEnabled(has);
    synchronizeButton->setEnabled(has && !m_rules.holding().name.isEmpty());
    m_loading = was;
}

// ---- the user's actions ----

void TInvstTrn1::chooseSort(InvestTransactionRules::Sort s) {
    // A refused change puts the radio button back on the order in force.
    if (!actOnRow([this, s] { return m_rules.setSort(s); })) sortButtons[size_t(m_rules.sort())]->setChecked(true);
}

void TInvstTrn1::synchronize() { actOnRow([this] { return m_rules.synchronize(); }); }

void TInvstTrn1::toggleBypass() {
    actOnRow([this] {
        m_rules.toggleBypass();
        return Outcome::done();
    });
}

void TInvstTrn1::copy() {
    for (QLineEdit* e : {descriptionEdit, quantityEdit, symbolEdit, nameList->lineEdit()})
        if (e->hasSelectedText()) e->copy();
}

void TInvstTrn1::cut() {
    // The name is only copied: a cut would change a posted row's holding.
    for (QLineEdit* e : {descriptionEdit, quantityEdit, symbolEdit})
        if (e->hasSelectedText() && !e->isReadOnly()) e->cut();
}

void TInvstTrn1::paste() {
    QLineEdit* target = m_pasteTarget ? m_pasteTarget : descriptionEdit;
    if (target->isReadOnly() || !target->isEnabled()) return;
    target->paste();
    if (target == nameList->lineEdit()) m_rules.setField(C::VRNAME, target->text());
}

bool TInvstTrn1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit* e : {descriptionEdit, quantityEdit, symbolEdit, nameList->lineEdit()})
            if (watched == e) m_pasteTarget = e;
    if (watched == quantityEdit && event->type() == QEvent::MouseButtonDblClick && m_rules.locked()) {
        actOnRow([this] {
            m_rules.unlock();
            return Outcome{true, {}, Outcome::Channel::None, C::VRPQTY};
        });
        return true;
    }
    return TDataWindow::eventFilter(watched, event);
}

void TInvstTrn1::resizeEvent(QResizeEvent* event) {
    TDataWindow::resizeEvent(event);
    // The grid takes about a third of the window, the fields the rest.
    grid->setFixedHeight(qMax(120, event->size().height() * 30 / 100));
}

bool TInvstTrn1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isListed() && m_rules.cursor()) {
        m_rules.reloadLists();
        const bool was = m_loading;
        m_loading = true;
        // The lists are filled again only while no row is being edited: a pick not yet posted stays shown.
        if (!m_rules.cursor()->isEditing()) showRow();
        averageCostLabel->setText(m_rules.averageCostText());
        moneyMarketLabel->setText(m_rules.moneyMarketText());
        m_loading = was;
    }
    return TDataWindow::event(event);
}

// ---- closing ----

bool TInvstTrn1::hasUnsavedChanges() const {
    const TableCursor* c = cursor();
    return c && c->isEditing() && (hasEdits() || TDataWindow::rules().hasPendingEdit());
}

bool TInvstTrn1::settlePendingEdit() {
    // A refused post stays until it is corrected or cancelled: its message shows again.
    if (!m_rules.pendingError().isEmpty()) {
        report(m_rules.canClose());
        return false;
    }
    return TDataWindow::settlePendingEdit();
}

}  // namespace tb

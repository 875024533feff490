#include "ui/investments/TInvstTrn1.h"

#include "core/shell/MainCommands.h"
#include "storage/Columns.h"
#include "storage/TableCursor.h"
#include "ui/investments/InvestSortButtons.h"
#include "ui/investments/TInvstFind1.h"
#include "ui/investments/TInvstHistView1.h"
#include "ui/investments/TInvstRegroup1.h"
#include "ui/shell/TDataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace C = col::InvestTransact;

namespace {
Outcome nothing() { return Outcome::done(); }
}  // namespace

const WindowLook TInvstTrn1::kLook{.title = QStringLiteral("Investment Transaction Maintenance"),
                                   .helpPage = QStringLiteral("investment_transaction_maintenan.htm"),
                                   .geometryName = QStringLiteral("InvstTrn1"),
                                   .size = {980, 810}};

TInvstTrn1::TInvstTrn1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TRulesWindow(state, host, winSizes, kLook, parent) {
    buildFrame(m_rules, {.fields = InvestTransactionRules::view().fields,
                         .columns = InvestTransactionRules::view().grid,
                         .sortCaptions = kInvestSortCaptions,
                         .sortNames = kInvestSortNames,
                         .sortGroupName = QStringLiteral("GRPSORT"),
                         .deleteName = QStringLiteral("DeleteBtn"),
                         .createdColumn = C::DateCreated,
                         .updatedColumn = C::LastUpdated});

    // ---- tool bar ----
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
    // A button whose window the program does not have is shown greyed, as its menu command and tile are.
    connect(renameButton, &QToolButton::clicked, this, &TInvstTrn1::showRename);
    connect(mergeButton, &QToolButton::clicked, this, &TInvstTrn1::showMerge);
    connect(findButton, &QToolButton::clicked, this, &TInvstTrn1::showFind);
    // The history of the holding in view, beside this window.
    connect(historyButton, &QToolButton::clicked, this, &TInvstTrn1::showHistoryView);
    connect(synchronizeButton, &QToolButton::clicked, this, &TInvstTrn1::synchronize);
    connect(bypassButton, &QToolButton::clicked, this, &TInvstTrn1::toggleBypass);
    for (QToolButton* b : {findButton, renameButton, mergeButton, historyButton, synchronizeButton, bypassButton})
        toolRow()->addWidget(b);

    // ---- form ----
    numberEdit = form().lineEdit(C::VRTRAN);
    typeList = form().comboBox(C::VRTYPE);
    companyEdit = form().lineEdit(C::VRCOMPANY);
    accountList = form().comboBox(C::VRACCOUNT);
    nameList = form().comboBox(C::VRNAME);
    descriptionEdit = form().lineEdit(C::VRDESC);
    quantityEdit = form().lineEdit(C::VRPQTY);
    priceEdit = form().lineEdit(C::VRPRICE);
    fractionEdit = form().lineEdit(C::VRFRACTION);
    symbolEdit = form().lineEdit(C::VRSYMBOL);
    originalSymbolEdit = form().lineEdit(C::VRSYMBORG);
    transactionDateEdit = form().dateEdit(C::VRPRDATE);
    rateEdit = form().lineEdit(C::VRRATE);
    commissionEdit = form().lineEdit(C::VRCOMMSION);
    reasonList = form().comboBox(C::VRTRANTYPE);
    totalEdit = form().lineEdit(C::VRAMOUNT);
    transactionDateEdit->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    for (QLineEdit* e : {quantityEdit, priceEdit, rateEdit}) e->setAlignment(Qt::AlignRight);
    // A name on no list yet is typed in the list's own field.
    nameList->setEditable(true);
    nameList->setInsertPolicy(QComboBox::NoInsert);
    connect(nameList->lineEdit(), &QLineEdit::textEdited, this, &TInvstTrn1::nameTyped);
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
    // The name is only copied: a cut would change a posted row's holding.
    makeEditMenu({descriptionEdit, quantityEdit, symbolEdit, nameList->lineEdit()}, {descriptionEdit, quantityEdit, symbolEdit});

    // ---- side column: what the holding stands at ----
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
    averageCostLabel = valueLabel(QStringLiteral("AverageCostLabel"));
    moneyMarketLabel = valueLabel(QStringLiteral("MoneyMarketLabel"));
    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Average Cost")), 0, 0);
    figures->addWidget(averageCostLabel, 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("Money Market")), 1, 0);
    figures->addWidget(moneyMarketLabel, 1, 1);
    sideColumn()->addSpacing(12);
    sideColumn()->addLayout(figures);
    sideColumn()->addStretch(1);
}

// ---- lists and the row ----

void TInvstTrn1::fillLists() {
    const QScopedValueRollback<bool> loading(m_loading, true);
    typeList->clear();
    typeList->addItems(m_rules.typeNames());
    accountList->clear();
    for (const InvestAccountEntry& a : m_rules.accounts()) accountList->addItem(a.account);
    nameList->clear();
    for (const InvestNameEntry& n : m_rules.names()) nameList->addItem(n.name);
}

void TInvstTrn1::showRow() {
    const QScopedValueRollback<bool> loading(m_loading, true);
    // Lists the rules read again (a new name after a post) show as they are now.
    if (accountList->count() != int(m_rules.accounts().size()) || nameList->count() != int(m_rules.names().size()) ||
        typeList->count() != int(m_rules.typeNames().size()))
        fillLists();
    TTransactionWindow::showRow();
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
    bypassButton->setChecked(m_rules.bypass());
    bypassButton->setToolTip(m_rules.bypassHint());
    bypassButton->setIcon(style()->standardIcon(m_rules.bypass() ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
    deleteButton->setEnabled(has);
    synchronizeButton->setEnabled(has && !m_rules.holding().name.isEmpty());
    for (QToolButton* b : {historyButton, renameButton, mergeButton}) b->setEnabled(has && !m_rules.holding().name.isEmpty());
    if (m_historyView) m_historyView->showHistory();
}

// ---- the user's actions ----

void TInvstTrn1::nameTyped(const QString& text) {
    if (m_loading) return;
    QLineEdit* field = nameList->lineEdit();
    const int at = field->cursorPosition();
    actOnRow([this, text] { return m_rules.setField(C::VRNAME, text); });
    // The row shown again holds the name as typed: the cursor stays where the user is typing.
    if (field->text() == text) field->setCursorPosition(at);
}

void TInvstTrn1::synchronize() { actOnRow([this] { return m_rules.synchronize(); }); }

void TInvstTrn1::toggleBypass() {
    actOnRow([this] {
        m_rules.toggleBypass();
        return Outcome::done();
    });
}

void TInvstTrn1::pasted(QLineEdit* field) {
    if (field == nameList->lineEdit()) nameTyped(field->text());
}

bool TInvstTrn1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == quantityEdit && event->type() == QEvent::MouseButtonDblClick && m_rules.locked()) {
        actOnRow([this] {
            m_rules.unlock();
            return Outcome{true, {}, Outcome::Channel::None, C::VRPQTY};
        });
        return true;
    }
    return TTransactionWindow::eventFilter(watched, event);
}

void TInvstTrn1::resizeEvent(QResizeEvent* event) {
    TTransactionWindow::resizeEvent(event);
    // The grid takes about a third of the window, the fields the rest.
    grid->setFixedHeight(qMax(120, event->size().height() * 30 / 100));
}

void TInvstTrn1::activated() {
    const TableCursor* c = m_rules.cursor();
    if (!c) return;
    if (!c->isEditing()) {
        act([this] { return m_rules.reloadLists(), Outcome::done(); });
        return;
    }
    // While a row is edited the lists and fields stay as they are (a pick not yet posted stays shown):
    // only the labels are read again. The rules leave them empty when the file cannot be read.
    m_rules.reloadLists();
    averageCostLabel->setText(m_rules.averageCostText());
    moneyMarketLabel->setText(m_rules.moneyMarketText());
}

void TInvstTrn1::showFind() {
    if (!m_find)
        m_find = new TInvstFind1(state(), host(), TInvstFind1::kTransactionsLook,
                                 [this](FindBy by, const QString& prefix) { return findIn(InvstFind::sortIndexOf(by), prefix); },
                                 this);
    m_find->setAsker(&asker());
    m_find->showAgain();
}

void TInvstTrn1::showHistoryView() {
    if (!m_historyView)
        m_historyView = new TInvstHistView1(state(), host(), m_rules, [this](NavButton b) {
            if (b == NavButton::Refresh) refresh();
            else navigate(b);
        }, this);
    m_historyView->showAgain();
}

bool TInvstTrn1::onClosing() {
    // The windows that work on this window's rows go first.
    for (QWidget* w : std::initializer_list<QWidget*>{m_historyView, m_find, m_rename, m_merge})
        if (w) w->close();
    return TTransactionWindow::onClosing();
}

void TInvstTrn1::showRename() {
    // What is typed is saved first: the rename starts from the holding as stored.
    if (!actOnRow([] { return Outcome::done(); }) || m_rules.holding().name.isEmpty()) return;
    if (!m_rename) {
        m_rename = new TInvstRenm1(state(), host(), this);
        m_rename->setAsker(&asker());  // asks the way this window does
        m_rename->changed = [this] { refresh(); };
    }
    m_rename->setHolding(m_rules.holding());
    m_rename->showAgain();
}

void TInvstTrn1::showMerge() {
    if (!actOnRow([] { return Outcome::done(); }) || m_rules.holding().name.isEmpty()) return;
    // The holdings of a company and account follow each other in company order: the one to merge is among them.
    if (m_rules.sort() != InvestTransactionRules::Sort::Company) {
        asker().ok(kMergeSortByCompany);
        chooseSort(int(InvestTransactionRules::Sort::Company));
    }
    if (!m_merge) {
        m_merge = new TInvstMerg1(state(), host(), this);
        m_merge->setAsker(&asker());
        m_merge->changed = [this] { refresh(); };
    }
    m_merge->setHolding(m_rules.holding());
    m_merge->showAgain();
}

}  // namespace tb

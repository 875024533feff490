/*
 * Builds the investment history window on TRulesWindow over InvestHistoryRules. buildFrame
 * supplies the form and the sorted grid. A tool row holds find, latest-only, new chart record, one
 * or all quotes and a reason filter, and a second grid below the history grid lists the
 * transactions of the holding in view. Quote runs are long jobs: the progress widget follows the
 * rules' quote job, and each price recorded reaches quotesChanged through the rules' callback.
 * showRow keeps the side grid, the read-only state and the buttons in step with the rules. A
 * subject of kind holding selects that holding when the window opens.
 */
#include "ui/investments/TInvstHist1.h"

#include "core/shell/MainCommands.h"
#include "storage/Columns.h"
#include "storage/TableCursor.h"
#include "ui/investments/InvestSortButtons.h"
#include "ui/investments/TInvstFind1.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"
#include "ui/shell/TJobProgress.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace H = col::InvestHistory;

const WindowLook TInvstHist1::kLook{.title = QStringLiteral("Investment Transaction History"),
                                    .caption = QStringLiteral("Investment History"),
                                    .helpPage = QStringLiteral("investment_history_transactions.htm"),
                                    .geometryName = QStringLiteral("InvstHist1"),
                                    .size = {1000, 840}};

TInvstHist1::TInvstHist1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TRulesWindow(state, host, winSizes, kLook, parent) {
    setObjectName(QStringLiteral("InvstHist1"));
    // The sort buttons use the same captions and object names as the other investment list
    // windows.
    buildFrame(m_rules, {.fields = InvestHistoryRules::view().fields,
                         .columns = InvestHistoryRules::view().grid,
                         .sortCaptions = kInvestSortCaptions,
                         .sortNames = kInvestSortNames,
                         .sortGroupName = QStringLiteral("GRPSORT"),
                         .deleteName = QStringLiteral("DeleteBtn"),
                         .createdColumn = H::DateCreated,
                         .updatedColumn = H::LastUpdated});
    deleteButton->setToolTip(QStringLiteral("Delete current Transaction Record"));

    // ---- tool bar ----
    findButton = toolButton(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView, QStringLiteral("Find"),
                            QStringLiteral("Find Investment History Transactions"), QStringLiteral("FindBtn"));
    connect(findButton, &QToolButton::clicked, this, &TInvstHist1::showFind);
    latestButton = toolButton(QStringLiteral("go-last"), QStyle::SP_MediaSkipForward, QStringLiteral("Latest"),
                              QStringLiteral("View Latest History Records"), QStringLiteral("TQryBtn"));
    // The button's toggled state reaches setLatestOnly as on. showRow then sets it back from the
    // rules' latestOnly, so a refused change does not stay checked.
    latestButton->setCheckable(true);
    chartButton = toolButton(QStringLiteral("list-add"), QStyle::SP_FileDialogNewFolder, QStringLiteral("Chart"),
                             QStringLiteral("Create New Chart Record"), QStringLiteral("ChartBtn"));
    quoteButton = toolButton(QStringLiteral("emblem-downloads"), QStyle::SP_ArrowDown, QStringLiteral("Quote"),
                             QStringLiteral("Get Latest Stock Price Quote for current Stock or Fund"), QStringLiteral("QuoteBtn"));
    allQuotesButton = toolButton(QStringLiteral("emblem-synchronizing"), QStyle::SP_BrowserReload, QStringLiteral("All Quotes"),
                                 QStringLiteral("Get Latest Stock Price Quotes  for All Accounts"), QStringLiteral("QuoteBtn2"));
    reasonFilterList = new QComboBox;
    reasonFilterList->setObjectName(QStringLiteral("CMBFILTER"));
    reasonFilterList->setToolTip(QStringLiteral("Select Transaction for Item"));
    reasonFilterList->addItems(InvestHistoryRules::reasonFilters());
    reasonFilterList->setCurrentText(m_rules.reasonFilter());
    for (QWidget* w : std::initializer_list<QWidget*>{findButton, latestButton, chartButton, quoteButton, reasonFilterList,
                                                      allQuotesButton})
        toolRow()->addWidget(w);

    connect(latestButton, &QToolButton::clicked, this,
            [this](bool on) { act([this, on] { return m_rules.setLatestOnly(on); }); });
    connect(chartButton, &QToolButton::clicked, this, [this] { insert(); });
    // activated fires only on the user's choice, not on setCurrentText, so showRow resetting the
    // list does not act again.
    connect(reasonFilterList, &QComboBox::activated, this, [this](int i) {
        const QString entry = reasonFilterList->itemText(i);
        act([this, entry] { return m_rules.setReasonFilter(entry); });
    });
    // Shared by both quote buttons. The progress widget's stop button cancels the quote run
    // through act.
    const auto followQuotes = [this] {
        quoteProgress->follow(m_rules.quoteJob(), [this] {
            act([this] {
                m_rules.cancelQuotes();
                return Outcome::done();
            });
        });
    };
    connect(quoteButton, &QToolButton::clicked, this, [this, followQuotes] {
        // The progress is followed only when actOnRow reports success, so a quote request that was
        // refused starts no following.
        if (actOnRow([this] { return m_rules.quoteHolding(); })) followQuotes();
    });
    connect(allQuotesButton, &QToolButton::clicked, this, [this, followQuotes] {
        if (actOnRow([this] { return m_rules.quoteAll(); })) followQuotes();
    });
    // Every price the rules record reaches quotesChanged. The destructor clears this callback.
    m_rules.quotesChanged = [this] { quotesChanged(); };

    // ---- form ----
    descriptionEdit = form().lineEdit(H::VHDESC);
    priceEdit = form().lineEdit(H::VHPRICE);
    fractionEdit = form().lineEdit(H::VHFRACTION);
    symbolEdit = form().lineEdit(H::VHSYMBOL);
    transactionDateEdit = form().dateEdit(H::VHPRDATE);
    transactionDateEdit->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    // The fraction is checked as it is typed: a wrong character says so at once.
    connect(fractionEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // m_loading keeps text placed by showRow from being checked as if typed. actInPlace
        // applies the check to the field as it stands.
        if (!m_loading) actInPlace([this, text] { return m_rules.setField(H::VHFRACTION, text); });
    });
    makeEditMenu({descriptionEdit, form().lineEdit(H::VHNAME)}, {descriptionEdit});

    // ---- the holding's transactions beneath the history, the quote run beside the status line ----
    transactionsGrid = makeSideGrid(InvestHistoryRules::transactionColumns(), QStringLiteral("Grid2"));
    auto* grids = new QSplitter(Qt::Vertical);
    grids->setObjectName(QStringLiteral("GridSplitter"));
    auto* top = static_cast<QVBoxLayout*>(layout());
    // The history grid that buildFrame placed in the top layout moves into the splitter. The
    // splitter goes in at the grid's old index with stretch 1, so it takes the grid's place.
    const int gridAt = top->indexOf(grid);
    grids->addWidget(grid);
    grids->addWidget(transactionsGrid);
    // With stretch 3 and 2, the history grid grows three parts for every two of the transactions
    // grid.
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 2);
    top->insertWidget(gridAt, grids, 1);
    quoteProgress = new TJobProgress(QStringLiteral("QuoteProgress"), QStringLiteral("CancelQuotesBtn"),
                                     QStringLiteral("Stop asking; the prices already recorded are kept"));
    // The quote progress sits just below the status line.
    top->insertWidget(top->indexOf(statusLabel) + 1, quoteProgress);
}

TInvstHist1::~TInvstHist1() {
    // A quote run stopped as the rules let go must not report to a window going away.
    m_rules.quotesChanged = nullptr;
}

void TInvstHist1::openFor(const WindowSubject& subject) {
    TRulesWindow::openFor(subject);
    // The subject is shown at once only while the rules have a cursor to select it in.
    if (m_rules.cursor()) showSubject();
}

void TInvstHist1::opened() {
    TRulesWindow::opened();
    // Clearing what the side grid last showed makes the next showRow read the transactions again.
    m_holdingShown = {};
    m_transactionsShown = nullptr;
    showSubject();
}

bool TInvstHist1::onClosing() {
    // The find window works on this window's rows: it goes first.
    if (m_find) m_find->close();
    return TTransactionWindow::onClosing();
}

void TInvstHist1::showSubject() {
    const WindowSubject& s = subject();
    // Subjects of any other kind leave the window on whatever it shows.
    if (s.kind != QStringLiteral("holding")) return;
    // The holding is keyed by the subject's company, its account and the subject's own key.
    const HoldingKey holding{s.value(QStringLiteral("company")).toString(), s.value(QStringLiteral("account")).toString(), s.key};
    act([this, holding] { return m_rules.showHolding(holding); });
}

void TInvstHist1::showRow() {
    TTransactionWindow::showRow();
    // The transactions beneath are read again only when the holding in view changed.
    TableCursor* transactions = m_rules.holdingTransactions();
    // Either a different cursor or a different holding triggers a reread. Moving between rows of
    // the same holding keeps the side grid as it is.
    if (transactions != m_transactionsShown || m_rules.holding() != m_holdingShown) {
        showSideGrid(transactionsGrid, transactions);
        m_transactionsShown = transactions;
        m_holdingShown = m_rules.holding();
    }
    const TableCursor* c = m_rules.cursor();
    // A row is in view when the cursor is open and either has rows or is editing a new row.
    const bool has = c && c->isOpen() && (c->isEditing() || !c->isEmpty());
    // Only a price point is typed into; every other row follows from its transaction.
    const bool typed = m_rules.pricePointInView();
    for (QLineEdit* e : {descriptionEdit, priceEdit, fractionEdit, symbolEdit}) e->setReadOnly(!typed);
    transactionDateEdit->setReadOnly(!typed);
    const bool quoting = m_rules.isQuoting();
    // A chart record needs a row and a holding with a name.
    chartButton->setEnabled(has && !m_rules.holding().name.isEmpty());
    quoteButton->setEnabled(has && !quoting && !m_rules.isNewRow());
    // All quotes needs only a cursor, not a current row, but no run may be in progress.
    allQuotesButton->setEnabled(c && !quoting);
    deleteButton->setEnabled(has);
    latestButton->setChecked(m_rules.latestOnly());
    reasonFilterList->setCurrentText(m_rules.reasonFilter());
    // The quote text fills the status only while it is empty, so a message already shown is kept.
    if (!m_rules.quoteText().isEmpty() && statusLabel->text().isEmpty()) statusLabel->setText(m_rules.quoteText());
}

void TInvstHist1::quotesChanged() {
    // A price recorded changed the rows: the grid and the row in view are read again; typing goes on.
    if (!m_rules.cursor() || m_rules.cursor()->isEditing()) {
        statusLabel->setText(m_rules.quoteText());
        return;
    }
    // The rows are marked as acted on, the grid model reloads, and then showRow rereads the row in
    // view and the side grid.
    showRowsAsActed();
    grid->gridModel()->reload();
    showRow();
    statusLabel->setText(m_rules.quoteText());
    // When every quote has completed and no run remains, the summary window opens.
    if (m_rules.allQuotesCompleted() && !m_rules.isQuoting()) {
        // What the new prices made of the investments is seen in the summary.
        host().openWindow(Command::InvestSummary, {});
    }
}

void TInvstHist1::showFind() {
    // The find window is created once, parented to this window. Its search calls findIn with the
    // sort index for the chosen FindBy and the typed prefix.
    if (!m_find)
        m_find = new TInvstFind1(state(), host(), TInvstFind1::kHistoryLook,
                                 [this](FindBy by, const QString& prefix) { return findIn(InvstFind::sortIndexOf(by), prefix); },
                                 this);
    // The asker is handed over again on each showing, before the window is shown.
    m_find->setAsker(&asker());
    m_find->showAgain();
}

}  // namespace tb

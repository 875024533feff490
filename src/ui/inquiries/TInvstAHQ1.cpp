/*
 * Builds a read-only window over the archived investment history on top of TRulesWindow's frame,
 * which supplies the form and the main grid. It adds a side grid of the transactions of the
 * holding in view, a navigator for that grid, a find button and a latest-only toggle. The
 * constructor takes the frame's layout apart and rebuilds it: the main grid goes on the left, and
 * the form body above the side grid goes on the right. showRow reads the side grid again only when
 * the rules' holding or its cursor changed, and it enables the buttons by the cursor's state. One
 * TInvstFind1 is created on first use and searches through findIn by sort index.
 */
#include "ui/inquiries/TInvstAHQ1.h"

#include "storage/Columns.h"
#include "storage/TableCursor.h"
#include "ui/investments/InvestSortButtons.h"
#include "ui/investments/TInvstFind1.h"
#include "ui/shell/TDataGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace A = col::InvestHistArch;

const WindowLook TInvstAHQ1::kLook{.title = QStringLiteral("Sold Security Archive History Inquiry"),
                                   .caption = QStringLiteral("Archived Investment Transaction History Inquiry"),
                                   .helpPage = QStringLiteral("sold_security_archive_inquiry.htm"),
                                   .geometryName = QStringLiteral("InvstAHQ1"),
                                   .size = {820, 714}};

TInvstAHQ1::TInvstAHQ1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TRulesWindow(state, host, winSizes, kLook, parent) {
    setObjectName(QStringLiteral("InvstAHQ1"));
    // The steps below rework the frame that this call builds from the archive view's fields and
    // columns.
    buildFrame(m_rules, {.fields = ArchivedHistoryRules::view().fields,
                         .columns = ArchivedHistoryRules::view().grid,
                         .sortCaptions = kInvestSortCaptions,
                         .sortNames = kInvestSortNames,
                         .sortGroupName = QStringLiteral("GRPSORT"),
                         .sortHint = QStringLiteral("Sort all Investment Transactions by Date, Account, etc."),
                         .deleteName = QStringLiteral("DeleteBtn"),
                         .createdColumn = A::DateCreated,
                         .updatedColumn = A::LastUpdated});
    deleteButton->setToolTip(QStringLiteral("Delete current Archive Transaction Record"));
    // Nothing is typed here: the navigator only moves through the rows and reads them again.
    for (Nav typing : {Nav::Insert, Nav::Edit, Nav::Post, Nav::Cancel})
        if (QAction* a = navigatorAction(typing)) a->setVisible(false);
    navigator->setMinimumWidth(0);

    // ---- tool bar: the archived transactions' own navigator, find, latest rows ----
    transactionsGrid = makeSideGrid(ArchivedHistoryRules::transactionColumns(), QStringLiteral("Grid2"));
    transactionsGrid->setToolTip(QStringLiteral("Double Click Grid Column to enlarge"));
    transactionsNavigator = makeSideNavigator(transactionsGrid, QStringLiteral("BindNavigator2"));
    findButton = toolButton(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView, QStringLiteral("Find"),
                            QStringLiteral("Find Archived Investment Transactions"), QStringLiteral("FindBtn"));
    connect(findButton, &QToolButton::clicked, this, &TInvstAHQ1::showFind);
    latestButton = toolButton(QStringLiteral("go-last"), QStyle::SP_MediaSkipForward, QStringLiteral("Latest"),
                              QStringLiteral("View Latest History Records"), QStringLiteral("TQryBtn"));
    latestButton->setCheckable(true);
    connect(latestButton, &QToolButton::clicked, this,
            [this](bool on) { act([this, on] { return m_rules.setLatestOnly(on); }); });
    // The three tools are inserted in order before the row's last item. With 5 items, for example,
    // they land at 4, 5 and 6, and the last item moves to 7.
    const int stretchAt = toolRow()->count() - 1;
    toolRow()->insertWidget(stretchAt, transactionsNavigator);
    toolRow()->insertWidget(stretchAt + 1, findButton);
    toolRow()->insertWidget(stretchAt + 2, latestButton);

    // ---- the history on the left; the row in view above its holding's transactions on the right ----
    holdingLabel = new QLabel;
    holdingLabel->setObjectName(QStringLiteral("HoldingLabel"));
    auto* top = static_cast<QVBoxLayout*>(layout());
    // The layout that holds the side column is taken out of the top layout and unparented. A
    // layout can have only one parent, and it is re-added to the detail panel below.
    auto* body = qobject_cast<QLayout*>(sideColumn()->parent());
    top->removeItem(body);
    body->setParent(nullptr);
    // The panel is half the window: the stamps go one under the other.
    QLayout* stampsBeside = stampRow();
    // The row is removed from the top layout before it is deleted, so the top layout keeps no
    // pointer to it. It is deleted only after stampLines has built the vertical version.
    top->removeItem(stampsBeside);
    QVBoxLayout* stamps = stampLines();
    delete stampsBeside;
    // The grid's old index is kept so the holding label and the splitter take its place.
    const int gridAt = top->indexOf(grid);
    top->removeWidget(grid);
    auto* detail = new QWidget;
    detail->setObjectName(QStringLiteral("DetailPanel"));
    auto* detailColumn = new QVBoxLayout(detail);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->addLayout(body);
    detailColumn->addLayout(stamps);
    detailColumn->addStretch();
    auto* right = new QSplitter(Qt::Vertical);
    right->setObjectName(QStringLiteral("DetailSplitter"));
    right->addWidget(detail);
    right->addWidget(transactionsGrid);
    // The form and stamps get three parts of any extra height, and the transactions get two.
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    auto* grids = new QSplitter(Qt::Horizontal);
    grids->setObjectName(QStringLiteral("GridSplitter"));
    grids->addWidget(grid);
    grids->addWidget(right);
    grids->setStretchFactor(0, 1);
    grids->setStretchFactor(1, 1);
    top->insertWidget(gridAt, holdingLabel);
    // The splitter gets stretch 1, so it takes the window's extra height.
    top->insertWidget(gridAt + 1, grids, 1);
}

void TInvstAHQ1::opened() {
    TRulesWindow::opened();
    // Clearing both values makes the first showRow after opening always read the side grid.
    m_holdingShown = {};
    m_transactionsShown = nullptr;
}

bool TInvstAHQ1::onClosing() {
    // The find window works on this window's rows: it goes first.
    if (m_find) m_find->close();
    return TTransactionWindow::onClosing();
}

void TInvstAHQ1::showRow() {
    TTransactionWindow::showRow();
    // The transactions beside are read again only when the holding in view changed.
    TableCursor* transactions = m_rules.holdingTransactions();
    // Either change triggers a reload. For example, the same cursor with a different holding still
    // reloads.
    if (transactions != m_transactionsShown || m_rules.holding() != m_holdingShown) {
        showSideGrid(transactionsGrid, transactions);
        m_transactionsShown = transactions;
        m_holdingShown = m_rules.holding();
    }
    holdingLabel->setText(m_rules.holdingLabel());
    const TableCursor* c = m_rules.cursor();
    // Delete needs an open, non-empty cursor, while find and latest need only a cursor.
    const bool has = c && c->isOpen() && !c->isEmpty();
    deleteButton->setEnabled(has);
    findButton->setEnabled(c != nullptr);
    latestButton->setEnabled(c != nullptr);
    // The check mark is set from the rules each time a row is shown, not from the click alone.
    latestButton->setChecked(m_rules.latestOnly());
}

void TInvstAHQ1::showFind() {
    // The find window is created once, as a child of this window, and reused afterwards. The asker
    // is set again before each show.
    if (!m_find)
        m_find = new TInvstFind1(state(), host(), TInvstFind1::kArchiveLook,
                                 [this](FindBy by, const QString& prefix) { return findIn(InvstFind::sortIndexOf(by), prefix); },
                                 this);
    m_find->setAsker(&asker());
    m_find->showAgain();
}

}  // namespace tb

/*
 * Shows and maintains the investment summary through InvstSum rules, which use a quote client
 * built from the install settings. The navigator, the four action buttons and the two order
 * buttons each run a rules call through act, and the window refreshes itself with showState. A
 * quote run reports back through quotesChanged, which repaints the grid and calls showState again.
 * AppState's INVSTSUM_FLG is true from construction until destruction. showState is the single
 * place that decides what is enabled, based on whether the rules have a cursor and whether quotes
 * are being fetched.
 */
#include "ui/investments/TInvstSum1.h"

#include "core/shell/AppState.h"
#include "core/shell/InstallSettings.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TJobProgress.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tb {

const WindowLook TInvstSum1::kLook{.title = QStringLiteral("Investment Summary Maintenance"),
                                   .caption = QStringLiteral("Investment Summary"),
                                   .helpPage = QStringLiteral("investment_summary_maintenance.htm"),
                                   .size = {920, 560},
                                   // Closer to the main window's top than the other windows: this one wants the
                                   // height for its grid.
                                   .topOffset = 20};

TInvstSum1::TInvstSum1(AppState& state, MainWindowHost& host, const InstallSettings& settings, QWidget* parent)
    : TDataWindow(state, host, nullptr, kLook, parent),
      m_quoteClient(settings),
      m_rules(state, asker(), m_quoteClient) {
    setRules(m_rules);
    setObjectName(QStringLiteral("InvstSum1"));
    // Unlike the other windows this one is made anew each time: nothing of it stays once it is closed.
    setAttribute(Qt::WA_DeleteOnClose, true);
    // The flag stays set for the window's life; the destructor clears it, and WA_DeleteOnClose
    // makes that happen on close.
    state.INVSTSUM_FLG = true;

    makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Delete, Nav::Refresh});

    const auto button = [this](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setToolTip(hint);
        // With autoDefault off, Enter does not press any of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    recalculateButton = button(QStringLiteral("TCalcBtn"), QStringLiteral("Recalulate Totals"),
                               QStringLiteral("Add up the bank, money market and investment balances again"));
    rebuildButton = button(QStringLiteral("TReBldBtn"), QStringLiteral("Rebuild Summary file from Investment History"),
                           QStringLiteral("Build the summary again from the latest row of every holding's history"));
    quotesButton = button(QStringLiteral("TGetQteBtn"), QStringLiteral("Get Latest Stock Price Quotes"),
                          QStringLiteral("Ask the quote server for the latest price of every symbol; you can go on "
                                         "working or cancel while it runs"));
    resetHistoryButton =
        button(QStringLiteral("TResetHstBtn"), QStringLiteral("Reset Latest History Records"),
               QStringLiteral("Mark the last history row of every holding as its latest, recalculate the account "
                              "balances and rebuild the summary"));
    connect(recalculateButton, &QPushButton::clicked, this, [this] { act([this] { return m_rules.recalculateTotals(); }); });
    connect(rebuildButton, &QPushButton::clicked, this, [this] { act([this] { return m_rules.rebuild(); }); });
    connect(resetHistoryButton, &QPushButton::clicked, this, [this] { act([this] { return m_rules.resetHistory(); }); });
    connect(quotesButton, &QPushButton::clicked, this, [this] {
        // The progress follows the job the rules report after act. Its Cancel also goes through
        // act, so the window's state is shown again after cancelling.
        act([this] { return m_rules.startQuotes(); });
        quoteProgress->follow(m_rules.quoteJob(), [this] {
            act([this] {
                m_rules.cancelQuotes();
                return Outcome::done();
            });
        });
    });

    orderGroup = new QGroupBox(QStringLiteral(" Summary Order"));
    orderGroup->setObjectName(QStringLiteral("GroupBox1"));
    byNameRadio = new QRadioButton(QStringLiteral("By Name "));
    byNameRadio->setObjectName(QStringLiteral("RDNAME"));
    byNameRadio->setToolTip(QStringLiteral("One row per investment, adding up every account that holds it"));
    byNameCompanyRadio = new QRadioButton(QStringLiteral("By Name/Company"));
    byNameCompanyRadio->setObjectName(QStringLiteral("RDCOMPANY"));
    byNameCompanyRadio->setToolTip(QStringLiteral("One row per investment and account"));
    // This is only the starting look; showState checks the button for whatever order the rules
    // hold.
    byNameCompanyRadio->setChecked(true);
    auto* orders = new QButtonGroup(this);
    orders->addButton(byNameRadio);
    orders->addButton(byNameCompanyRadio);
    auto* orderRow = new QHBoxLayout(orderGroup);
    orderRow->addWidget(byNameRadio);
    orderRow->addWidget(byNameCompanyRadio);
    // Only the user's click changes the order (and rebuilds); the window setting the buttons does not.
    connect(byNameRadio, &QRadioButton::clicked, this,
            [this] { act([this] { return m_rules.chooseOrder(InvstSum::Order::ByName); }); });
    connect(byNameCompanyRadio, &QRadioButton::clicked, this,
            [this] { act([this] { return m_rules.chooseOrder(InvstSum::Order::ByNameCompany); }); });

    quoteProgress = new TJobProgress(QStringLiteral("QuoteProgress"), QStringLiteral("CancelQuotesBtn"),
                                     QStringLiteral("Stop asking for quotes; the prices already found are kept"));
    quoteResultLabel = new QLabel;
    quoteResultLabel->setObjectName(QStringLiteral("QuoteResultLabel"));
    // The callback is set only once the quote widgets it ends up reading exist; the destructor
    // clears it.
    m_rules.quotesChanged = [this] { quotesReported(); };

    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel->setFrameShape(QFrame::StyledPanel);
    // The minimum height keeps one line of room even when the text is empty.
    statusLabel->setMinimumHeight(statusLabel->fontMetrics().height() + 6);
    // A long line is cut rather than widening the window; its whole text is the label's hint.
    statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    makeGrid(InvstSum::gridColumns());

    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(navigator);
    toolRow->addStretch();
    toolRow->addWidget(orderGroup);

    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* b : {recalculateButton, rebuildButton, quotesButton, resetHistoryButton}) buttonRow->addWidget(b);
    buttonRow->addStretch();

    auto* quoteRow = new QHBoxLayout;
    quoteRow->addWidget(quoteProgress, 1);
    quoteRow->addWidget(quoteResultLabel, 1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 8, 16, 8);
    top->addLayout(toolRow);
    top->addLayout(buttonRow);
    top->addWidget(grid, 1);
    top->addLayout(quoteRow);
    top->addWidget(statusLabel);
    showState();
}

TInvstSum1::~TInvstSum1() {
    // The run's reports must not reach a window going away.
    m_rules.quotesChanged = nullptr;
    // This clears the flag the constructor set; state() is still valid here.
    state().INVSTSUM_FLG = false;
}

void TInvstSum1::onShown() {
    // The base does its own showing first, so showState reads the rules after that.
    TDataWindow::onShown();
    showState();
}

// Called after each act, so every button's result reaches the status and the enabled states.
void TInvstSum1::acted() { showState(); }

void TInvstSum1::quotesReported() {
    // A row written by the run is read again when the grid paints it.
    grid->viewport()->update();
    showState();
}

void TInvstSum1::showState() {
    statusLabel->setText(m_rules.statusText());
    // The same text goes in the hint, because a long status is cut in the label.
    statusLabel->setToolTip(m_rules.statusText());
    (m_rules.order() == InvstSum::Order::ByName ? byNameRadio : byNameCompanyRadio)->setChecked(true);

    const bool quoting = m_rules.isQuoting();
    quoteResultLabel->setText(m_rules.quoteResultText());
    // The result is hidden while quoting and whenever the text is empty. For example, with a run
    // going and a result left from an earlier run, it stays hidden until the run ends.
    quoteResultLabel->setVisible(!quoting && !m_rules.quoteResultText().isEmpty());

    // While the run writes its prices, nothing may replace or remove the rows it writes them to.
    const bool open = m_rules.cursor() != nullptr;
    // Rebuild, reset, a new quote run and the order choice need an open cursor and no quote run
    // going.
    for (QWidget* w : std::initializer_list<QWidget*>{rebuildButton, resetHistoryButton, quotesButton, orderGroup})
        w->setEnabled(open && !quoting);
    // Recalculating only needs a cursor; it is still allowed during a quote run.
    recalculateButton->setEnabled(open);
    // The navigator may have no Delete action; if it does, Delete follows the same rule as
    // rebuild.
    if (QAction* remove = navigatorAction(Nav::Delete)) remove->setEnabled(open && !quoting);
}

}  // namespace tb

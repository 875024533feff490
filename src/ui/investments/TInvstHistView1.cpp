/*
 * Builds a window over the transaction window's InvestTransactionRules: a navigator whose buttons
 * call that window's move function, a reason filter, a price-history button, a grid on a
 * TGridModel and a status line. Showing the window tells the rules to follow history and loads the
 * holding's history into the grid. Closing takes the cursor off the model and stops the following.
 * showHistory is the one refresh path: the grid, the status and the filter are all read back from
 * the rules, and it does nothing while the window is hidden.
 */
#include "ui/investments/TInvstHistView1.h"

#include "core/investments/InvestTransactionRules.h"
#include "core/shell/MainCommands.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/NavigatorButtons.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook TInvstHistView1::kLook{.title = QStringLiteral("Investment Transaction History"),
                                        .caption = QStringLiteral("Investment History Transactions"),
                                        .helpPage = QStringLiteral("investment_history_transactions.htm"),
                                        .size = {900, 420}};

TInvstHistView1::TInvstHistView1(AppState& state, MainWindowHost& host, InvestTransactionRules& rules,
                                 std::function<void(NavButton)> move, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(rules), m_move(std::move(move)) {
    setObjectName(QStringLiteral("InvstHistView1"));
    navigator = new QToolBar;
    navigator->setObjectName(QStringLiteral("BindNavigator1"));
    // Refresh is one of the five buttons. Each forwards its NavButton to m_move, so if no move
    // function was given, clicks do nothing.
    for (NavButton b : {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last, NavButton::Refresh})
        addNavButton(navigator, b, this, [this, b] {
            if (m_move) m_move(b);
        });
    reasonFilterList = new QComboBox;
    reasonFilterList->setObjectName(QStringLiteral("CMBFILTER"));
    reasonFilterList->setToolTip(QStringLiteral("Select Transaction for Item"));
    reasonFilterList->addItems(InvestTransactionRules::historyReasons());
    // The current text is set before the activated connection, and QComboBox emits activated only
    // on a user's choice, so this line and the same call in showHistory never feed back into
    // setHistoryReason.
    reasonFilterList->setCurrentText(m_rules.historyReason());
    connect(reasonFilterList, &QComboBox::activated, this, [this](int i) {
        const QString entry = reasonFilterList->itemText(i);
        // showHistory runs whatever setHistoryReason returns and sets the combo back to the rules'
        // reason, so a reason the rules did not take is shown again while the window is visible.
        perform([this, entry] { return m_rules.setHistoryReason(entry); });
        showHistory();
    });
    // The price points of the holding are recorded in the history window.
    priceHistoryButton = new QToolButton;
    priceHistoryButton->setObjectName(QStringLiteral("PriceHistoryBtn"));
    priceHistoryButton->setText(QStringLiteral("Price History"));
    priceHistoryButton->setToolTip(QStringLiteral("Record Prices of this Investment in the Investment History"));
    priceHistoryButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    priceHistoryButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(priceHistoryButton, &QToolButton::clicked, this, [this] {
        const HoldingKey& h = m_rules.holding();
        // An empty name means no holding is in view, so no history window is opened.
        if (h.name.isEmpty()) return;
        // The subject has the shape TInvstHist1::openFor reads: key "holding" with the name, and
        // "account" and "company" as values.
        this->host().openWindow(Command::InvestHistory,
                                {QStringLiteral("holding"), h.name,
                                 {{QStringLiteral("account"), h.account}, {QStringLiteral("company"), h.company}}});
    });

    grid = new TDataGrid;
    grid->setObjectName(QStringLiteral("Grid1"));
    // The model starts with no table cursor; showHistory gives it the holding's history.
    m_model = new TGridModel(nullptr, InvestTransactionRules::historyColumns(), this);
    grid->setGridModel(m_model);
    registerGrid(grid);
    statusText = new QLabel;
    statusText->setObjectName(QStringLiteral("StatusLabel"));
    statusText->setFrameShape(QFrame::StyledPanel);

    auto* tools = new QHBoxLayout;
    tools->addWidget(navigator);
    tools->addWidget(reasonFilterList);
    tools->addWidget(priceHistoryButton);
    tools->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->addLayout(tools);
    column->addWidget(grid, 1);
    column->addWidget(statusText);
}

void TInvstHistView1::onShown() {
    perform([this] {
        // The lambda always reports done; the history is loaded after perform returns.
        m_rules.followHistory(true);
        return Outcome::done();
    });
    showHistory();
}

bool TInvstHistView1::onClosing() {
    // The model lets go of the rules' history cursor before the rules stop following history.
    m_model->setTableCursor(nullptr);
    m_rules.followHistory(false);
    return true;
}

void TInvstHistView1::changeEvent(QEvent* event) {
    // The base class handles the event first; the status is only read again when the window
    // becomes the active one.
    TSecondaryWindow::changeEvent(event);
    // Activated: what the status says is checked again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) statusText->setText(m_rules.historyStatus());
}

void TInvstHistView1::showHistory() {
    // While hidden nothing is loaded; onShown calls this again once the window is shown.
    if (!isVisible()) return;
    // The cursor is set again on each call, because the rules may give a different one for another
    // row; reload then reads it.
    m_model->setTableCursor(m_rules.holdingHistory());
    m_model->reload();
    statusText->setText(m_rules.historyStatus());
    reasonFilterList->setCurrentText(m_rules.historyReason());
}

}  // namespace tb

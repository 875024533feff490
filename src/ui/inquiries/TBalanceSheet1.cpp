/*
 * Builds the balance sheet window: a bank grid with its own navigator, an investment grid, their
 * total labels and the OK, Print, Cancel and Help buttons, all fed from the BalanceSheet rules
 * held in m_rules. display has the rules recompute through perform, then showLists copies the
 * rules' lists, totals and status line into the two row models and the labels. print asks the
 * rules whether printing is allowed and starts a preview from the rules' job. The preview is held
 * in a QPointer, so a preview that has been closed and destroyed reads as null. A print request
 * can arrive before the window is shown, so openFor may only set a flag, which onShown uses after
 * its own display.
 */
#include "ui/inquiries/TBalanceSheet1.h"

#include "core/shell/AppState.h"
#include "ui/shell/NavigatorButtons.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TReportPreview.h"
#include "ui/shell/TRowsModel.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tb {

const WindowLook TBalanceSheet1::kLook{.title = QStringLiteral("Balance Sheet"),
                                       .helpPage = QStringLiteral("balance_sheet.htm"),
                                       .size = {940, 620}};

namespace {

QPushButton* button(const QString& text, const QString& hint) {
    auto* b = new QPushButton(text);
    b->setToolTip(hint);
    return b;
}

QLabel* heading(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TBalanceSheet1::TBalanceSheet1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state) {
    setObjectName(QStringLiteral("BalncShet1"));

    bankNavigator = new QToolBar;
    bankNavigator->setObjectName(QStringLiteral("BankNavigator"));
    // Each button goes through moveBankRow, which clamps the row. Prior with no current row
    // computes -1 - 1 = -2 and lands on row 0, and Next on the last row stays there.
    addNavButton(bankNavigator, NavButton::First, this, [this] { moveBankRow(0); });
    addNavButton(bankNavigator, NavButton::Prior, this, [this] { moveBankRow(bankGrid->currentIndex().row() - 1); });
    addNavButton(bankNavigator, NavButton::Next, this, [this] { moveBankRow(bankGrid->currentIndex().row() + 1); });
    addNavButton(bankNavigator, NavButton::Last, this, [this] { moveBankRow(m_bankRows->rowCount() - 1); });

    // Both models are children of the window. Each is set on its grid before the grid is
    // registered.
    m_bankRows = new TRowsModel(BalanceSheet::bankColumns(), this);
    bankGrid = new TDataGrid;
    bankGrid->setObjectName(QStringLiteral("BankGrid"));
    bankGrid->setRowsModel(m_bankRows);
    registerGrid(bankGrid);
    m_investRows = new TRowsModel(BalanceSheet::investColumns(), this);
    investGrid = new TDataGrid;
    investGrid->setObjectName(QStringLiteral("InvestGrid"));
    investGrid->setRowsModel(m_investRows);
    registerGrid(investGrid);

    okButton = button(QStringLiteral("OK"), QStringLiteral("Display Balance Sheet"));
    okButton->setDefault(true);
    printButton = button(QStringLiteral("Print"), QStringLiteral("Print Balance Sheet"));
    cancelButton = button(QStringLiteral("Cancel"), QStringLiteral("Close Window"));
    helpButton = new QPushButton(QStringLiteral("Help"));

    bankTotalLabel = new QLabel;
    bankTotalLabel->setObjectName(QStringLiteral("BankTotalLabel"));
    investTotalLabel = new QLabel;
    investTotalLabel->setObjectName(QStringLiteral("InvestTotalLabel"));
    investTotalLabel->setToolTip(QStringLiteral("Money Market Totals Included"));
    // This creates statusText, which the layout below and display use, so it must come first.
    makeStatusText();

    auto* bankHead = new QHBoxLayout;
    bankHead->addWidget(heading(QStringLiteral("Bank Accounts")));
    bankHead->addWidget(bankNavigator);
    bankHead->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {okButton, printButton, cancelButton, helpButton}) buttons->addWidget(b);

    auto* totals = new QHBoxLayout;
    totals->addWidget(bankTotalLabel);
    totals->addSpacing(40);
    totals->addWidget(investTotalLabel);
    totals->addStretch(1);

    // Each grid gets stretch 1, so the two grids share any extra height equally.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->addLayout(bankHead);
    column->addWidget(bankGrid, 1);
    column->addWidget(heading(QStringLiteral("Investment Accounts")));
    column->addWidget(investGrid, 1);
    column->addLayout(buttons);
    column->addLayout(totals);
    column->addWidget(statusText);

    connect(okButton, &QPushButton::clicked, this, &TBalanceSheet1::display);
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(helpButton, &QPushButton::clicked, this, [this] { this->state().DisplayHelpHTM(helpPage()); });
}

TBalanceSheet1::~TBalanceSheet1() {
    // The preview paints from the rules' lists: it goes first.
    delete m_preview.data();
}

// This is null when no preview was started or the last one is gone, because QPointer clears
// itself.
TReportPreview* TBalanceSheet1::openPreview() const { return m_preview; }

void TBalanceSheet1::openFor(const WindowSubject& subject) {
    TSecondaryWindow::openFor(subject);
    if (subject.kind != kPrintSubject) return;
    // A window already on the screen prints what it shows; one about to be shown prints once it has
    // displayed the balance sheet. Asked once: a later show from the menu only displays.
    if (isListed()) print();
    else m_printOnShow = true;
}

void TBalanceSheet1::onShown() {
    display();
    // std::exchange reads and clears the flag in one step. A print request therefore prints only
    // on the first show after it.
    if (std::exchange(m_printOnShow, false)) print();
}

bool TBalanceSheet1::onClosing() {
    // The preview is closed before the rules close. showLists then refills the grids and labels
    // from the rules as they stand after close. Returning true lets the window close.
    if (m_preview) m_preview->close();
    m_rules.close();
    showLists();
    return true;
}

void TBalanceSheet1::display() {
    applyColors();
    // The old status is cleared first, so a message seen afterwards comes from this run. perform's
    // result is not checked, and the lists are shown again either way.
    statusText->clear();
    perform([this] { return m_rules.display(); });
    showLists();
}

void TBalanceSheet1::showLists() {
    m_bankRows->setRows(m_rules.bankAccounts());
    m_investRows->setRows(m_rules.investAccounts());
    bankTotalLabel->setText(m_rules.bankTotalText());
    investTotalLabel->setText(m_rules.investTotalText());
    // An empty status line leaves whatever perform may have put into statusText.
    if (!m_rules.statusLine().isEmpty()) statusText->setText(m_rules.statusLine());
    if (m_bankRows->rowCount() > 0) bankGrid->showPosition(0);
}

void TBalanceSheet1::moveBankRow(int position) {
    // With no rows, the upper bound would be -1, below the lower bound of 0, which std::clamp does
    // not allow. The method returns first instead.
    if (m_bankRows->rowCount() == 0) return;
    bankGrid->showPosition(std::clamp(position, 0, m_bankRows->rowCount() - 1));
}

TReportPreview* TBalanceSheet1::print() {
    // Any earlier preview is closed before a new one replaces it in m_preview.
    if (m_preview) m_preview->close();
    // A refused check returns nullptr and leaves no preview open.
    if (!perform([this] { return m_rules.checkPrintable(); })) return nullptr;
    // The report is stamped with the current date, time and USER_ID, and the font multiplier is
    // passed as an int.
    const ReportStamp stamp{QDate::currentDate(), QTime::currentTime(), state().USER_ID};
    m_preview = TReportPreview::start(m_rules.job(stamp, int(state().MULTPLYFONT)), this);
    return m_preview;
}

}  // namespace tb

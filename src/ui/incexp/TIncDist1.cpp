/*
 * Builds the income-distribution window: a navigator, a form over the IncomeDetail columns, a grid
 * and three status labels, all driven by the IncDist rules in m_rules. showFor() points the rules
 * at one income (number, gross, year-month) and opens them. opened() fills the investment list
 * from the rules, and showRow() copies the rules' current investment, symbol, amount, total and
 * difference onto the widgets. Picking an investment and entering the amount field are passed on
 * to the rules. A close that goes through emits distributionClosed with the income's number.
 */
#include "ui/incexp/TIncDist1.h"

#include "ui/shell/TDataGrid.h"

#include "storage/Columns.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tb {

namespace D = col::IncomeDetail;

const WindowLook TIncDist1::kLook{.title = QStringLiteral("Income Transaction Distribution Maintenance"),
                                  .caption = QStringLiteral("Income Transaction Distribution"),
                                  .helpPage = QStringLiteral("entering_income_transactions.htm"),
                                  .geometryName = QStringLiteral("IncDist1"),
                                  .size = {720, 480}};

TIncDist1::TIncDist1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TRulesWindow(state, host, winSizes, kLook, parent) {
    // The navigator only moves, inserts, deletes, posts and cancels; it has no edit or refresh
    // buttons.
    makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Post, Nav::Cancel});
    const FormWidgets form = buildForm(IncDist::view().fields);
    tranEdit = form.lineEdit(D::IDICTRAN);
    investmentList = form.comboBox(D::IDINVSTNAM);
    amountEdit = form.lineEdit(D::IDAMOUNT);
    taxableBox = form.checkBox(D::IDTAX);
    // The filter tells the rules each time the amount field takes focus; see eventFilter.
    amountEdit->installEventFilter(this);
    // The symbol of the investment picked, over the list at the right.
    symbolLabel = new QLabel;
    symbolLabel->setObjectName(QStringLiteral("SymbolLabel"));
    form.layout->addWidget(symbolLabel, 0, 1, Qt::AlignRight);
    // activated fires only on the user's picks, not on setCurrentIndex in showRow, so showing a
    // row never re-picks its investment.
    connect(investmentList, &QComboBox::activated, this, [this](int i) {
        // pickInvestment returns nothing, so the comma expression hands actOnRow a done outcome.
        actOnRow([this, i] { return m_rules.pickInvestment(i), Outcome::done(); });
    });

    makeGrid(IncDist::view().grid);
    // Header height plus four row heights keeps at least four rows visible however small the
    // window is made.
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + 4 * grid->verticalHeader()->defaultSectionSize());
    amountLabel = new QLabel;
    totalLabel = new QLabel;
    diffLabel = new QLabel;
    auto* status = new QHBoxLayout;
    for (QLabel* l : {amountLabel, totalLabel, diffLabel}) {
        l->setFrameShape(QFrame::StyledPanel);
        status->addWidget(l, 1);
    }
    auto* top = new QVBoxLayout(this);
    top->addWidget(navigator);
    top->addLayout(form.layout);
    top->addWidget(grid, 1);
    top->addLayout(status);
}

bool TIncDist1::showFor(const QString& tran, double gross, const QString& yearMonth) {
    if (isListed()) {
        // Asked again for the income already open, the window is only shown again and the rules
        // are left as they are.
        if (m_rules.tran() == tran) {
            showAgain();
            return true;
        }
        close();
        // Still listed after close() means the closing question kept the old income, and nothing
        // else opens.
        if (isListed()) return false;
    }
    // forIncome only says which income to use; open() reads its lines.
    m_rules.forIncome(tran, gross, yearMonth);
    // Nothing to distribute over, or a file that cannot be read: the window is not shown, and the user is
    // told why.
    if (!act([this] { return m_rules.open(); })) return false;
    show();
    raise();
    return true;
}

void TIncDist1::opened() {
    investmentList->clear();
    for (const IncDist::Investment& i : m_rules.investments()) investmentList->addItem(i.name);
}

void TIncDist1::showRow() {
    TDataWindow::showRow();
    // -1 clears the list while the rules are closed, since there is then no investment to show.
    investmentList->setCurrentIndex(m_rules.isOpen() ? m_rules.investmentIndex() : -1);
    symbolLabel->setText(m_rules.symbolText());
    amountLabel->setText(m_rules.amountText());
    totalLabel->setText(m_rules.totalText());
    diffLabel->setText(m_rules.diffText());
}

bool TIncDist1::onClosing() {
    // A window that never opened closes at once and emits nothing.
    if (!m_rules.isOpen()) return true;
    // The number is taken before the base close runs, so the signal carries the income this window
    // was on.
    const QString tran = m_rules.tran();
    if (!TDataWindow::onClosing()) {
        // When the base refuses, the rows are shown again as the last action left them and the
        // window stays open.
        showRowsAsActed();
        return false;
    }
    emit distributionClosed(tran);
    return true;
}

bool TIncDist1::eventFilter(QObject* watched, QEvent* event) {
    // Only focus-in is acted on; every event still reaches the base filter.
    if (watched == amountEdit && event->type() == QEvent::FocusIn) m_rules.enterAmount();
    return TDataWindow::eventFilter(watched, event);
}

}  // namespace tb

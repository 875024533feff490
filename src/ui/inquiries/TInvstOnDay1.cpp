/*
 * Builds the two windows of the investment-on-a-day inquiry: a selection window and a result
 * window. The selection window gathers a year, month and day from three fields or the calendar, a
 * grouping and, in the one-account form, an account. The result window shows holdings, group
 * totals and a chart for that choice. The selection checks its choice inside perform, then asks
 * the host to open a result window and passes the choice as a window subject; the result rebuilds
 * it with InvestDayChoice::fromSubject and recomputes. Each window holds its own InvestOnDay
 * object and closes it when the window closes, and the bool given to each constructor picks the
 * one-account or all-accounts form.
 */
#include "ui/inquiries/TInvstOnDay1.h"

#include "core/shell/AppState.h"
#include "core/shell/MainCommands.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TChartView.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TRowsModel.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace tb {

namespace {

// Returns one of two function-local statics chosen by the flag, so each look is built once and the
// returned reference stays valid for the rest of the program.
const WindowLook& selectionLook(bool oneAccount) {
    static const WindowLook all{.title = QStringLiteral("Investment Summary Inquiry"),
                                .helpPage = QStringLiteral("investment_history_inquiry.htm"), .size = {551, 394}};
    static const WindowLook one{.title = QStringLiteral("Investment Account History Inquiry"),
                                .helpPage = QStringLiteral("investment_account_history_inqui.htm"), .size = {556, 378}};
    return oneAccount ? one : all;
}

// Builds a text field with the given object name and tooltip; the length limit caps how many
// characters can be typed (4 for the year, 2 for month and day) but does not make them digits.
QLineEdit* dayField(const QString& name, const QString& hint, int digits) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setToolTip(hint);
    field->setMaxLength(digits);
    return field;
}

}  // namespace

// ---- the selection ----

TInvstOnDaySel1::TInvstOnDaySel1(AppState& state, MainWindowHost& host, bool oneAccount, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, selectionLook(oneAccount), parent), m_oneAccount(oneAccount), m_rules(state) {
    setObjectName(oneAccount ? QStringLiteral("InvstAsl2") : QStringLiteral("InvstQSl1"));
    yearEdit = dayField(QStringLiteral("SCYEAR"), QStringLiteral("Enter Year"), 4);
    monthEdit = dayField(QStringLiteral("SCMONTH"), QStringLiteral("Enter Month"), 2);
    dayEdit = dayField(QStringLiteral("SCDAY"), QStringLiteral("Enter Month"), 2);
    calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("Calendar1"));
    auto* groups = new QGroupBox(QStringLiteral(" Sort by "));
    groups->setObjectName(QStringLiteral("GRPSORT"));
    groups->setToolTip(QStringLiteral("Sort by Bank Account"));
    auto* groupColumn = new QVBoxLayout(groups);
    // Only the third caption depends on the form; its object name RDACCNT and its position stay
    // the same, so choice() maps it to the same grouping value in both forms.
    const QStringList captions{QStringLiteral("Investment Type"), QStringLiteral("Investment Name"),
                               oneAccount ? QStringLiteral("Investment Amount") : QStringLiteral("Investment Account")};
    const QStringList names{QStringLiteral("RDTYPE"), QStringLiteral("RDNAME"), QStringLiteral("RDACCNT")};
    const QStringList hints{QStringLiteral("Sort by Type"), QStringLiteral("Sort by Payee"), QString()};
    // The index of each button is its grouping value, because choice() casts the checked button's
    // index to InvestDayChoice::Grouping, so reordering these lists changes which grouping each
    // button selects.
    for (int i = 0; i < 3; ++i) {
        groupingButtons[size_t(i)] = new QRadioButton(captions[i]);
        groupingButtons[size_t(i)]->setObjectName(names[i]);
        groupingButtons[size_t(i)]->setToolTip(hints[i]);
        groupColumn->addWidget(groupingButtons[size_t(i)]);
    }
    // Checking the first button means a grouping is already chosen before the user touches the
    // group box.
    groupingButtons[0]->setChecked(true);
    makeStatusText();
    QHBoxLayout* buttons = okCancelHelp(okButton, cancelButton, helpButton, oneAccount ? QStringLiteral("Display Investment Account Summary") : QStringLiteral("Display Investment Summary"), QStringLiteral("Help with Investment Summary"));
    okButton->setDefault(true);

    auto* day = new QHBoxLayout;
    day->addWidget(new QLabel(QStringLiteral("Enter Year/Month:")));
    day->addWidget(yearEdit);
    day->addWidget(monthEdit);
    day->addWidget(dayEdit);
    auto* column = new QVBoxLayout(this);
    column->addLayout(day);
    if (oneAccount) {
        accountList = new QComboBox;
        accountList->setObjectName(QStringLiteral("CMBINVSTACCNT"));
        accountList->setEditable(true);
        accountList->setToolTip(QStringLiteral("Select Investment Account to Display"));
        auto* account = new QHBoxLayout;
        account->addWidget(new QLabel(QStringLiteral("Select Investment Account")));
        account->addWidget(accountList, 1);
        column->addLayout(account);
    }
    auto* middle = new QHBoxLayout;
    middle->addWidget(calendar, 1);
    middle->addWidget(groups);
    column->addLayout(middle, 1);
    column->addWidget(statusText);
    column->addLayout(buttons);

    // A day picked on the calendar fills the three fields.
    connect(calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        // Numbers are written without zero padding, the same way onShown fills the fields, so a
        // pick of the seventh day gives 7, not 07.
        yearEdit->setText(QString::number(d.year()));
        monthEdit->setText(QString::number(d.month()));
        dayEdit->setText(QString::number(d.day()));
    });
    // OK validates and asks the host for a result window; this window does not close itself here.
    connect(okButton, &QPushButton::clicked, this, &TInvstOnDaySel1::showResult);
}

// Each show resets the fields and the calendar to today, which discards an earlier entry, and in
// the one-account form it reloads the account list.
void TInvstOnDaySel1::onShown() {
    const QDate today = QDate::currentDate();
    yearEdit->setText(QString::number(today.year()));
    monthEdit->setText(QString::number(today.month()));
    dayEdit->setText(QString::number(today.day()));
    calendar->setSelectedDate(today);
    if (accountList) {
        // Clearing first keeps repeated shows from adding the same numbers again.
        accountList->clear();
        // The result of perform is not checked; when no numbers are added, the count test below
        // leaves the list without a current item.
        perform([&] {
            accountList->addItems(m_rules.accountNumbers());
            return Outcome::done();
        });
        if (accountList->count() > 0) accountList->setCurrentIndex(0);
    }
}

bool TInvstOnDaySel1::onClosing() {
    m_rules.close();
    return true;
}

// Copies the raw text of the three day fields without checking it; checking is left to
// InvestOnDay::check in showResult.
InvestDayChoice TInvstOnDaySel1::choice() const {
    InvestDayChoice c;
    c.year = yearEdit->text();
    c.month = monthEdit->text();
    c.day = dayEdit->text();
    // The loop keeps the last checked button; because the buttons are exclusive, at most one is
    // checked.
    for (size_t i = 0; i < groupingButtons.size(); ++i)
        if (groupingButtons[i]->isChecked()) c.grouping = InvestDayChoice::Grouping(i);
    // Trimmed so that an entry of only spaces counts as empty in showResult; in the all-accounts
    // form the account keeps its default.
    if (accountList) c.account = accountList->currentText().trimmed();
    return c;
}

// Validation runs inside perform, so a refusal stops here before any window opens; in the
// one-account form an empty account is refused first, naming CMBINVSTACCNT, before the day is
// checked.
void TInvstOnDaySel1::showResult() {
    const InvestDayChoice c = choice();
    if (!perform([&] {
            if (m_oneAccount && c.account.isEmpty())
                return Outcome::refused(QStringLiteral("Select an Investment Account to Display."), QStringLiteral("CMBINVSTACCNT"));
            return InvestOnDay::check(c);
        }))
        return;
    // The command picks which result form the host opens, and subject() carries the choice to that
    // window's openFor.
    host().openWindow(m_oneAccount ? Command::InvestAccountDayResult : Command::InvestDayResult, c.subject());
}

// ---- the result ----

TInvstOnDay1::TInvstOnDay1(AppState& state, MainWindowHost& host, bool oneAccount, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr,
                       oneAccount ? WindowLook{.title = QStringLiteral("Investment Account History Inquiry"),
                                               .helpPage = QStringLiteral("investment_account_history_inqui.htm"), .size = {914, 564}}
                                  : WindowLook{.title = QStringLiteral("Investment Summary Inquiry"),
                                               .helpPage = QStringLiteral("investment_history_inquiry.htm"), .size = {914, 564}},
                       parent),
      m_rules(state) {
    setObjectName(oneAccount ? QStringLiteral("InvstAVw1") : QStringLiteral("InvstSIQVw1"));
    chart = new TChartView(QStringLiteral("DistributionChart"));
    totalLabel = new QLabel;
    totalLabel->setObjectName(QStringLiteral("Label1"));
    totalLabel->setAlignment(Qt::AlignCenter);
    // The group grid gets its model only in recompute, because its columns come from the computed
    // groups.
    groupGrid = new TDataGrid;
    groupGrid->setObjectName(QStringLiteral("Grid2"));
    registerGrid(groupGrid);
    // The holdings model is made once with columns fixed by the form, so recompute only replaces
    // its rows.
    m_holdings = new TRowsModel(InvestOnDay::holdingColumns(oneAccount), this);
    holdingGrid = new TDataGrid;
    holdingGrid->setObjectName(QStringLiteral("Grid1"));
    holdingGrid->setRowsModel(m_holdings);
    registerGrid(holdingGrid);
    makeStatusText();
    QHBoxLayout* buttons = okCancelHelp(okButton, cancelButton, helpButton, oneAccount ? QStringLiteral("Display Account Details") : QStringLiteral("Recalculate"));

    auto* pie = new QWidget;
    auto* pieColumn = new QVBoxLayout(pie);
    pieColumn->setContentsMargins(0, 0, 0, 0);
    pieColumn->addWidget(totalLabel);
    pieColumn->addWidget(chart, 1);
    auto* top = new QSplitter(Qt::Horizontal);
    top->addWidget(pie);
    top->addWidget(groupGrid);
    // Initial splitter shares: the second is the rest of the look's 914 width, 914 - 540 = 374 for
    // the group grid; below, 564 - 297 = 267 goes to the holding grid.
    top->setSizes({540, 914 - 540});
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(top);
    split->addWidget(holdingGrid);
    split->setSizes({297, 564 - 297});
    auto* column = new QVBoxLayout(this);
    column->addWidget(split, 1);
    column->addWidget(statusText);
    column->addLayout(buttons);

    // In the result window OK recomputes with the stored choice rather than opening another
    // window.
    connect(okButton, &QPushButton::clicked, this, &TInvstOnDay1::recompute);
}

// The base class handles the subject first; a subject of another kind is ignored and the old
// choice stays. When isListed() is false the computation is left to onShown.
void TInvstOnDay1::openFor(const WindowSubject& subject) {
    TSecondaryWindow::openFor(subject);
    if (subject.kind != kInvestDaySubject) return;
    m_choice = InvestDayChoice::fromSubject(subject);
    if (isListed()) recompute();
}

// Every show recomputes, so the figures come from the data as it is when the window appears.
void TInvstOnDay1::onShown() { recompute(); }

bool TInvstOnDay1::onClosing() {
    m_rules.close();
    return true;
}

// The status is cleared first so an old message does not outlive a new run; a failed compute
// returns before any widget is touched, leaving the previous results in view.
void TInvstOnDay1::recompute() {
    statusText->clear();
    if (!perform([&] { return m_rules.compute(m_choice); })) return;
    m_holdings->setRows(m_rules.holdings());
    // The group columns can differ between runs, so the old model is deleted and a new one is
    // built with this run's columns before its rows are set.
    delete m_groups;
    m_groups = new TRowsModel(m_rules.groups().columns, this);
    groupGrid->setRowsModel(m_groups);
    m_groups->setRows(m_rules.groups());
    totalLabel->setText(m_rules.totalText());
    chart->show(m_rules.chart());
    // An empty holdings list still updates the grids, label and chart, then adds a note that names
    // the trimmed year, month and day as they were typed.
    if (m_rules.holdings().rows.empty())
        statusText->setText(QStringLiteral("No investment held a value on or before %1/%2/%3.")
                                .arg(m_choice.year.trimmed(), m_choice.month.trimmed(), m_choice.day.trimmed()));
}

}  // namespace tb

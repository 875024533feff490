/*
 * Builds the two windows of the monthly income or expense breakdown. The selection window collects
 * a from-year and from-month, a to-year and to-month, and one of three groupings into a
 * BreakdownChoice. IncExpBreakdown checks that choice, then the host is asked to open the matching
 * result command with the choice as its subject. The result window decodes the subject in openFor
 * and computes on show, or at once if it is already listed. recompute has the rules compute, then
 * rebuilds the row and group models, the total, the chart and the caption. The row model reads the
 * rules' rows as pages, so it is detached from them before every compute, on closing and on
 * destruction.
 */
#include "ui/inquiries/TIncExpInquiry1.h"

#include "core/reports/MonthReport.h"
#include "core/shell/AppState.h"
#include "core/shell/MainCommands.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TChartView.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TRowsModel.h"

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

// Entries are indexed from 0, while BreakdownChoice months run from 1 to 12. choice() therefore
// adds 1, and onShown subtracts 1.
QComboBox* monthList(const QString& name, const QString& hint) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->addItems(reportMonthNames());
    list->setToolTip(hint);
    return list;
}

// The field is limited to four characters. The text is passed on as typed; checking it is left to
// IncExpBreakdown::check.
QLineEdit* yearField(const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMaxLength(4);
    field->setToolTip(QStringLiteral("Enter Year to View Total Income and Expenses"));
    return field;
}

// The function-local statics are built once, on the first call. The reference returned stays valid
// for the window base for the program's life.
const WindowLook& resultLook(InquirySide side) {
    static const WindowLook income{.title = QStringLiteral("Income Monthy Inquiry"), .helpPage = QStringLiteral("income_inquiry.htm"),
                                   .size = {900, 620}};
    static const WindowLook expense{.title = QStringLiteral("Expense Monthy Inquiry"), .helpPage = QStringLiteral("expense_inquiry.htm"),
                                    .size = {900, 620}};
    return side == InquirySide::Income ? income : expense;
}

}  // namespace

// ---- the selection ----

TIncExpInqSel1::TIncExpInqSel1(AppState& state, MainWindowHost& host, InquirySide side, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, IncExpBreakdown::form(side).look, parent), m_side(side) {
    const BreakdownForm& form = IncExpBreakdown::form(side);
    setObjectName(side == InquirySide::Income ? QStringLiteral("IncInqSel1") : QStringLiteral("ExpInqSel1"));
    fromYearEdit = yearField(QStringLiteral("FromYear"));
    fromMonthList = monthList(QStringLiteral("FromMonth"), form.fromMonthHint);
    toYearEdit = yearField(QStringLiteral("ToYear"));
    toMonthList = monthList(QStringLiteral("ToMonth"), form.toMonthHint);
    auto* groups = new QGroupBox(QStringLiteral(" Sort by "));
    auto* groupColumn = new QVBoxLayout(groups);
    // Exactly three radio buttons fill the three array slots. Because they share one group box, Qt
    // keeps them mutually exclusive.
    for (int i = 0; i < 3; ++i) {
        groupingButtons[size_t(i)] = new QRadioButton(form.groupings.value(i));
        groupingButtons[size_t(i)]->setObjectName(QStringLiteral("Grouping%1").arg(i + 1));
        groupingButtons[size_t(i)]->setToolTip(form.groupingHints.value(i));
        groupColumn->addWidget(groupingButtons[size_t(i)]);
    }
    // Checking the first button at start means choice() always finds one checked grouping.
    groupingButtons[0]->setChecked(true);
    makeStatusText();
    QHBoxLayout* buttons = okCancelHelp(okButton, cancelButton, helpButton, form.okHint, form.helpHint);
    okButton->setDefault(true);

    auto* range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("From Year/Month:")), 0, 0);
    range->addWidget(fromYearEdit, 0, 1);
    range->addWidget(fromMonthList, 0, 2);
    range->addWidget(new QLabel(QStringLiteral("To Year/Month:")), 1, 0);
    range->addWidget(toYearEdit, 1, 1);
    range->addWidget(toMonthList, 1, 2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(range);
    column->addWidget(groups);
    column->addStretch();
    column->addWidget(statusText);
    column->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &TIncExpInqSel1::showResult);
}

void TIncExpInqSel1::onShown() {
    // Each show resets both ranges to the current year and month. In month 3, for example, both
    // years read the current year and both lists take index 2.
    const QDate today = QDate::currentDate();
    for (QLineEdit* year : {fromYearEdit, toYearEdit}) year->setText(QString::number(today.year()));
    for (QComboBox* month : {fromMonthList, toMonthList}) month->setCurrentIndex(today.month() - 1);
}

BreakdownChoice TIncExpInqSel1::choice() const {
    BreakdownChoice c;
    c.fromYear = fromYearEdit->text();
    c.fromMonth = fromMonthList->currentIndex() + 1;
    c.toYear = toYearEdit->text();
    c.toMonth = toMonthList->currentIndex() + 1;
    // The grouping is the index of the checked button: 0, 1 or 2.
    for (size_t i = 0; i < groupingButtons.size(); ++i)
        if (groupingButtons[i]->isChecked()) c.grouping = BreakdownChoice::Grouping(i);
    return c;
}

void TIncExpInqSel1::showResult() {
    const BreakdownChoice c = choice();
    // A refused check opens nothing.
    if (!perform([&] { return IncExpBreakdown::check(c); })) return;
    // The side picks the income or the expense result command. The subject carries the whole
    // choice to the new window.
    host().openWindow(m_side == InquirySide::Income ? Command::IncomeInquiryResult : Command::ExpenseInquiryResult, c.subject(m_side));
}

// ---- the result ----

TIncExpInq1::TIncExpInq1(AppState& state, MainWindowHost& host, InquirySide side, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, resultLook(side), parent), m_rules(state, side) {
    setObjectName(side == InquirySide::Income ? QStringLiteral("IncInq1") : QStringLiteral("ExpInq1"));
    // This empty-column model means m_rows is never null before the first recompute; onClosing
    // uses it without a check.
    m_rows = new TRowsModel({}, this);
    rowGrid = new TDataGrid;
    rowGrid->setObjectName(QStringLiteral("RowGrid"));
    registerGrid(rowGrid);
    groupGrid = new TDataGrid;
    groupGrid->setObjectName(QStringLiteral("GroupGrid"));
    registerGrid(groupGrid);
    totalLabel = new QLabel;
    totalLabel->setObjectName(QStringLiteral("TotalLabel"));
    totalLabel->setAlignment(Qt::AlignCenter);
    chart = new TChartView(QStringLiteral("ShareChart"));
    makeStatusText();
    QHBoxLayout* buttons = okCancelHelp(okButton, cancelButton, helpButton, QStringLiteral("Recalculate"));

    auto* totals = new QWidget;
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(0, 0, 0, 0);
    totalsColumn->addWidget(groupGrid, 1);
    totalsColumn->addWidget(totalLabel);
    // The group grid and total sit on the left, the chart on the right, which takes any extra
    // width. The vertical splitter below gives extra height to this lower half.
    auto* lower = new QSplitter(Qt::Horizontal);
    lower->addWidget(totals);
    lower->addWidget(chart);
    lower->setStretchFactor(1, 1);
    lower->setSizes({400, 500});
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(rowGrid);
    split->addWidget(lower);
    split->setStretchFactor(1, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(split, 1);
    column->addWidget(statusText);
    column->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &TIncExpInq1::recompute);
}

TIncExpInq1::~TIncExpInq1() {
    // The grid lets go of the rows before the rules drop them.
    if (m_rows) m_rows->setPagedRows(nullptr);
}

void TIncExpInq1::openFor(const WindowSubject& subject) {
    TSecondaryWindow::openFor(subject);
    // Subjects of other kinds only reach the base class.
    if (subject.kind != kBreakdownSubject) return;
    m_choice = BreakdownChoice::fromSubject(subject);
    // A window already listed computes now. Otherwise onShown does it.
    if (isListed()) recompute();
}

void TIncExpInq1::onShown() { recompute(); }

bool TIncExpInq1::onClosing() {
    // The model lets go of the rows before the rules close.
    m_rows->setPagedRows(nullptr);
    m_rules.close();
    return true;
}

void TIncExpInq1::recompute() {
    statusText->clear();
    // The model is detached before compute replaces the rules' rows. It stays detached if compute
    // is refused.
    m_rows->setPagedRows(nullptr);
    if (!perform([&] { return m_rules.compute(m_choice); })) return;
    // A new model for the rows' columns (they differ between incomes and expenses only by side).
    delete m_rows;
    m_rows = new TRowsModel(m_rules.rows().columns(), this);
    connect(m_rows, &TRowsModel::readFailed, this, [this](const QString& why) { statusText->setText(inquiryReadFailure(QStringLiteral("rows"), why)); });
    rowGrid->setRowsModel(m_rows);
    m_rows->setPagedRows(&m_rules.rows());
    // On the first run m_groups is null, and deleting null does nothing.
    delete m_groups;
    m_groups = new TRowsModel(m_rules.groups().columns, this);
    groupGrid->setRowsModel(m_groups);
    m_groups->setRows(m_rules.groups());
    totalLabel->setText(m_rules.totalText());
    chart->show(m_rules.chart());
    setWindowTitle(m_rules.caption());
    // When there are no rows, this message is written after any read-failure text, so it is the
    // one shown.
    if (m_rules.rows().count() == 0) statusText->setText(QStringLiteral("Nothing in this range."));
}

}  // namespace tb

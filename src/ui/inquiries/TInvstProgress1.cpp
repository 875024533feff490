/*
 * Builds the selection and result windows for two progress inquiries, one over a single investment
 * and one over a single investment account, with ProgressOf choosing which at construction. The
 * selection takes a starting and an ending year and month and a subject from a list filled by
 * InvestProgress or AccountProgress. It checks them with checkProgress inside perform and asks the
 * host to open a result, carrying the choice as a subject. The result turns that subject back into
 * a ProgressChoice, computes it with the rules object matching its ProgressOf, and shows a chart
 * above a grid. Each window holds one object of each rules type and closes both when it closes.
 */
#include "ui/inquiries/TInvstProgress1.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace tb {

namespace {

// Picks one of two statics, so the returned reference stays valid; Account gets the second look.
const WindowLook& selectionLook(ProgressOf of) {
    static const WindowLook investment{.title = QStringLiteral("Investment Progress Inquiry"),
                                       .caption = QStringLiteral("Investments Progress Inquiry Selection"),
                                       .helpPage = QStringLiteral("investment_progress_inquiry.htm"), .size = {479, 381}};
    static const WindowLook account{.title = QStringLiteral("Investment Account Inquiry"),
                                    .caption = QStringLiteral("Investment Account Progress Inquiry Selection"),
                                    .helpPage = QStringLiteral("investment_account_inquiry.htm"), .size = {477, 377}};
    return of == ProgressOf::Investment ? investment : account;
}

// Built the same way as selectionLook, but these looks set no caption.
const WindowLook& resultLook(ProgressOf of) {
    static const WindowLook investment{.title = QStringLiteral("Investment Progress Inquiry"),
                                       .helpPage = QStringLiteral("investment_progress_inquiry.htm"), .size = {860, 600}};
    static const WindowLook account{.title = QStringLiteral("Investment Account Progress Inquiry"),
                                    .helpPage = QStringLiteral("investment_account_inquiry.htm"), .size = {860, 600}};
    return of == ProgressOf::Investment ? investment : account;
}

// Items come from reportMonthNames in order, and choice() turns an index into a month by adding
// one, so index 0 is read as month 1.
QComboBox* monthList(const QString& name, const QString& hint) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->addItems(reportMonthNames());
    list->setToolTip(hint);
    return list;
}

// Caps the year at four characters; its content is checked only by checkProgress.
QLineEdit* yearField(const QString& name, const QString& hint) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMaxLength(4);
    field->setToolTip(hint);
    return field;
}

}  // namespace

// ---- the selection ----

TInvstProgressSel1::TInvstProgressSel1(AppState& state, MainWindowHost& host, ProgressOf of, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, selectionLook(of), parent), m_of(of), m_investments(state), m_accounts(state) {
    const bool investment = of == ProgressOf::Investment;
    setObjectName(investment ? QStringLiteral("InvstPsl1") : QStringLiteral("InvstASl1"));
    fromYearEdit = yearField(QStringLiteral("SCFRYEAR"), QStringLiteral("Enter Year to View Investment Progress"));
    fromMonthList = monthList(QStringLiteral("LISTFRMONTH"), QStringLiteral("Select Start Month to View Investment Progress"));
    toYearEdit = yearField(QStringLiteral("SCTOYEAR"), QStringLiteral("Enter Year to end View Investment Progress"));
    toMonthList = monthList(QStringLiteral("LISTTOMONTH"), QStringLiteral("Select End Month to View Investment Progress"));
    subjectList = new QComboBox;
    subjectList->setObjectName(investment ? QStringLiteral("CMBINVSTNAME") : QStringLiteral("CMBINVSTACCNT"));
    subjectList->setEditable(true);
    subjectList->setToolTip(QStringLiteral("Select Investment to View Progress"));
    makeStatusText();
    QHBoxLayout* buttons = okCancelHelp(okButton, cancelButton, helpButton, QStringLiteral("Display Investment Progress"), QStringLiteral("Help with Investment Progress"));
    okButton->setDefault(true);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("From Year/Month:")), 0, 0);
    form->addWidget(fromYearEdit, 0, 1);
    form->addWidget(fromMonthList, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("To Year/Month:")), 1, 0);
    form->addWidget(toYearEdit, 1, 1);
    form->addWidget(toMonthList, 1, 2);
    form->addWidget(new QLabel(investment ? QStringLiteral("Select investment to Display:")
                                          : QStringLiteral("Select investment Account to Display:")),
                    2, 0, 1, 3);
    form->addWidget(subjectList, 3, 0, 1, 3);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addStretch();
    column->addWidget(statusText);
    column->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &TInvstProgressSel1::showResult);
}

void TInvstProgressSel1::onShown() {
    // Clearing before the fill keeps repeated shows from adding names twice; only the list for
    // this window's subject is read, and the result of perform is not checked.
    subjectList->clear();
    perform([&] {
        subjectList->addItems(m_of == ProgressOf::Investment ? m_investments.investmentNames() : m_accounts.accountNumbers());
        return Outcome::done();
    });
    if (subjectList->count() > 0) subjectList->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    fromYearEdit->setText(QString::number(today.year()));
    toYearEdit->setText(QString::number(today.year()));
    // The defaults run from the first month to the current month of the current year: a month of 5
    // from QDate selects index 4, the fifth name.
    fromMonthList->setCurrentIndex(0);
    toMonthList->setCurrentIndex(today.month() - 1);
    fromYearEdit->setFocus();
}

// Both rules objects are closed, even though only one was used to fill the list.
bool TInvstProgressSel1::onClosing() {
    m_investments.close();
    m_accounts.close();
    return true;
}

// The month lists are zero based and become 1 to 12 by adding one; the years stay raw text and the
// subject is trimmed.
ProgressChoice TInvstProgressSel1::choice() const {
    return {fromYearEdit->text(), fromMonthList->currentIndex() + 1, toYearEdit->text(), toMonthList->currentIndex() + 1,
            subjectList->currentText().trimmed()};
}

// The refusal text handed to checkProgress depends on the subject, so one check serves both forms.
void TInvstProgressSel1::showResult() {
    const ProgressChoice c = choice();
    const bool investment = m_of == ProgressOf::Investment;
    if (!perform([&] {
            return checkProgress(c, investment ? QStringLiteral("Select an Investment to Display.")
                                               : QStringLiteral("Select an Investment Account to Display."));
        }))
        return;
    // The subject kind written here is one of the two that the result's openFor accepts.
    host().openWindow(investment ? Command::InvestProgressResult : Command::AccountProgressResult,
                      c.asSubject(investment ? kInvestProgressSubject : kAccountProgressSubject));
}

// ---- the result ----

TInvstProgress1::TInvstProgress1(AppState& state, MainWindowHost& host, ProgressOf of, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, resultLook(of), parent), m_of(of), m_investment(state), m_account(state) {
    setObjectName(of == ProgressOf::Investment ? QStringLiteral("InvstPIQ1") : QStringLiteral("InvstAIQ1"));
    chart = new TChartView(QStringLiteral("ProgressChart"));
    // The model starts with no columns; recompute replaces it once a run supplies them.
    m_rows = new TRowsModel({}, this);
    rowGrid = new TDataGrid;
    rowGrid->setObjectName(QStringLiteral("Grid1"));
    registerGrid(rowGrid);
    makeStatusText();
    QHBoxLayout* buttons = okCancelHelp(okButton, cancelButton, helpButton, QStringLiteral("Display Investment Progress"));
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(chart);
    split->addWidget(rowGrid);
    split->setSizes({360, 240});
    auto* column = new QVBoxLayout(this);
    column->addWidget(split, 1);
    column->addWidget(statusText);
    column->addLayout(buttons);

    // OK recomputes in place with the stored choice.
    connect(okButton, &QPushButton::clicked, this, &TInvstProgress1::recompute);
}

// Either progress kind is accepted; which rules object computes it is decided by m_of in
// recompute. When isListed() is false the computation is left to onShown.
void TInvstProgress1::openFor(const WindowSubject& subject) {
    TSecondaryWindow::openFor(subject);
    if (subject.kind != kInvestProgressSubject && subject.kind != kAccountProgressSubject) return;
    m_choice = ProgressChoice::fromSubject(subject);
    if (isListed()) recompute();
}

void TInvstProgress1::onShown() { recompute(); }

bool TInvstProgress1::onClosing() {
    m_investment.close();
    m_account.close();
    return true;
}

// The status is cleared first; a failed compute returns before the grid or chart changes.
void TInvstProgress1::recompute() {
    statusText->clear();
    const bool investment = m_of == ProgressOf::Investment;
    if (!perform([&] { return investment ? m_investment.compute(m_choice) : m_account.compute(m_choice); })) return;
    // Investment runs show the rows of InvestProgress and account runs show the days of
    // AccountProgress.
    const GridRows& rows = investment ? m_investment.rows() : m_account.days();
    // The model is rebuilt each run because its columns come from the result.
    delete m_rows;
    m_rows = new TRowsModel(rows.columns, this);
    rowGrid->setRowsModel(m_rows);
    m_rows->setRows(rows);
    // A run with nothing in it says so, in place of the last chart.
    const ChartDescription d = investment ? m_investment.chart() : m_account.chart();
    chart->show(d);
    // An empty note leaves the status line cleared.
    statusText->setText(d.note);
}

}  // namespace tb

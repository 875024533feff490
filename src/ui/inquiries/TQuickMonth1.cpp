/*
 * Shows income, expenses and their difference as month figures and year figures, computed by a
 * QuickMonth object from a typed year, a month list and two check boxes that add transactions
 * excluded from totals. The window sets itself to the current year and month when shown and
 * recomputes then, when a month is picked and when OK is pressed. The six figure fields are read
 * only and change only after a successful compute.
 */
#include "ui/inquiries/TQuickMonth1.h"

#include "core/reports/MonthReport.h"
#include "core/shell/AppState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook TQuickMonth1::kLook{.title = QStringLiteral("Quick Mothly Balance for Year."),
                                     .caption = QStringLiteral("Quick Month Inquiry"),
                                     .helpPage = QStringLiteral("quick_monthly_incexp_inquiry.htm"),
                                     .size = {520, 300}};

namespace {

// Figure fields are read only and right aligned; only recompute writes to them.
QLineEdit* figureField(const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    return field;
}

}  // namespace

TQuickMonth1::TQuickMonth1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state) {
    setObjectName(QStringLiteral("QuickMonth1"));
    yearEdit = new QLineEdit;
    yearEdit->setObjectName(QStringLiteral("Year"));
    yearEdit->setMaxLength(4);
    yearEdit->setToolTip(QStringLiteral("Enter Year to View Total Income and Expenses"));
    monthList = new QComboBox;
    monthList->setObjectName(QStringLiteral("Month"));
    monthList->addItems(reportMonthNames());
    monthList->setToolTip(QStringLiteral("Select Final Month to View Total Income and Expenses"));
    monthHeading = new QLabel;
    monthHeading->setObjectName(QStringLiteral("MonthHeading"));
    yearHeading = new QLabel;
    yearHeading->setObjectName(QStringLiteral("YearHeading"));
    monthIncomeEdit = figureField(QStringLiteral("MonthIncome"));
    yearIncomeEdit = figureField(QStringLiteral("YearIncome"));
    monthExpenseEdit = figureField(QStringLiteral("MonthExpenses"));
    yearExpenseEdit = figureField(QStringLiteral("YearExpenses"));
    monthDifferenceEdit = figureField(QStringLiteral("MonthDifference"));
    yearDifferenceEdit = figureField(QStringLiteral("YearDifference"));
    // The boxes take effect only on the next recompute, because toggling one is not connected to
    // anything.
    withExcludedIncomeBox = new QCheckBox(QStringLiteral("Include Income Transactions marked Exclude from Totals"));
    withExcludedIncomeBox->setObjectName(QStringLiteral("WithExcludedIncome"));
    withExcludedExpenseBox = new QCheckBox(QStringLiteral("Include Expense Transactions marked Exclude from Totals"));
    withExcludedExpenseBox->setObjectName(QStringLiteral("WithExcludedExpenses"));
    makeStatusText();
    QHBoxLayout* buttons = okCancelHelp(okButton, cancelButton, helpButton, QStringLiteral("Recalculate"), QStringLiteral("Help with Year Inquiry by Month"));
    okButton->setDefault(true);

    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Year:")), 0, 0);
    figures->addWidget(yearEdit, 0, 1);
    figures->addWidget(monthList, 0, 2);
    figures->addWidget(monthHeading, 1, 1, Qt::AlignRight);
    figures->addWidget(yearHeading, 1, 2, Qt::AlignRight);
    // Puts a caption in column 0, the month figure in column 1 and the year figure in column 2,
    // under the headings placed on row 1.
    const auto row = [&](int at, const QString& caption, QLineEdit* month, QLineEdit* year) {
        figures->addWidget(new QLabel(caption), at, 0);
        figures->addWidget(month, at, 1);
        figures->addWidget(year, at, 2);
    };
    row(2, QStringLiteral("Income:"), monthIncomeEdit, yearIncomeEdit);
    row(3, QStringLiteral("Expenses:"), monthExpenseEdit, yearExpenseEdit);
    row(4, QStringLiteral("Difference:"), monthDifferenceEdit, yearDifferenceEdit);
    auto* column = new QVBoxLayout(this);
    column->addLayout(figures);
    column->addWidget(withExcludedIncomeBox);
    column->addWidget(withExcludedExpenseBox);
    column->addStretch();
    column->addWidget(statusText);
    column->addLayout(buttons);

    // activated fires on a user's pick, even of the same month, but not on setCurrentIndex, which
    // is why onShown calls recompute itself.
    connect(monthList, &QComboBox::activated, this, &TQuickMonth1::recompute);
    connect(okButton, &QPushButton::clicked, this, &TQuickMonth1::recompute);
}

// Each show resets to today's year and month; the index is the month minus one, so month 5 selects
// index 4.
void TQuickMonth1::onShown() {
    const QDate today = QDate::currentDate();
    yearEdit->setText(QString::number(today.year()));
    monthList->setCurrentIndex(today.month() - 1);
    recompute();
}

bool TQuickMonth1::onClosing() {
    m_rules.close();
    return true;
}

// The headings are set from the month before the compute, so they change even when the compute is
// refused.
void TQuickMonth1::recompute() {
    const int month = monthList->currentIndex() + 1;
    monthHeading->setText(QuickMonth::monthHeading(month));
    yearHeading->setText(QuickMonth::yearHeading(month));
    statusText->clear();
    // The year goes to compute as raw text; a refusal returns early and leaves the old figures in
    // the fields.
    const bool done = perform([&] {
        return m_rules.compute(yearEdit->text(), month, withExcludedIncomeBox->isChecked(), withExcludedExpenseBox->isChecked());
    });
    if (!done) return;
    const QuickMonth::Figures& f = m_rules.figures();
    monthIncomeEdit->setText(inquiryGeneral(f.monthIncome));
    monthExpenseEdit->setText(inquiryGeneral(f.monthExpense));
    // Differences are worked out here as income minus expense, for example 1200 and 900 giving
    // 300, and then formatted by inquiryGeneral.
    monthDifferenceEdit->setText(inquiryGeneral(f.monthIncome - f.monthExpense));
    yearIncomeEdit->setText(inquiryGeneral(f.yearIncome));
    yearExpenseEdit->setText(inquiryGeneral(f.yearExpense));
    yearDifferenceEdit->setText(inquiryGeneral(f.yearIncome - f.yearExpense));
}

}  // namespace tb

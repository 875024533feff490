/*
 * Builds the year-by-month inquiry. compute sums the user's income at its gross amount and the
 * expenses per month, leaving out rows flagged to be excluded from totals. It then keeps the
 * twelve months, the two year totals and the year. table(), chart() and statusText() only read
 * that stored state, so they show the last successful compute. A month without rows holds no
 * value, which leaves its cell blank and drops its chart point.
 */
#include "core/inquiries/IncExpInquiries.h"

#include "core/reports/MonthReport.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QDate>

namespace tb {

namespace I = col::Income;
namespace E = col::Expenses;
using namespace reportsql;

QStringList YearByMonth::yearChoices() {
    QStringList years;
    for (int y = 1995; y <= 2040; ++y) years << QString::number(y);
    for (int i = 0; i < 4; ++i) years << QString();
    return years;
}

Outcome YearByMonth::compute(const QString& yearText) {
    // A blank year means the current year; any other text must pass fourDigitYear or the year is
    // refused.
    std::optional<int> year = yearText.trimmed().isEmpty() ? QDate::currentDate().year() : fourDigitYear(yearText);
    if (!year) return Outcome::refused(kReportYear, QStringLiteral("Year"));
    Database* db = m_db.get();
    if (!db) return Outcome{false, {}, Outcome::Channel::None, {}};

    // Each side's months summed by the database over the user's date-key index, rows marked "Exclude from
    // Totals" left out; income at its gross amount.
    const auto side = [](int tag, const QString& table, const QString& user, const QString& key, const QString& amount,
                         const QString& excluded) {
        const TableDef& t = Schema::table(table);
        // Characters 5 and 6 of the date key are taken as the month and grouped on, so each side
        // returns at most one row per month.
        return QStringLiteral("SELECT %1, SUBSTR(%2, 5, 2), SUM(%3) FROM %4 WHERE %5 = ? AND %2 >= ? AND %2 <= ? AND NOT (%6) "
                              "GROUP BY SUBSTR(%2, 5, 2)")
            .arg(QString::number(tag), c(t, key), cents(t, amount), tableSql(t), c(t, user), isSet(t, excluded));
    };
    std::array<Month, 12> months{};
    bool anyIncome = false, anyExpense = false;
    try {
        Statement st = db->prepare(side(0, I::kTable, I::INUSER, I::INCKYRMNTH, I::INAMOUNT, I::INEXCLTOTL) +
                                   QStringLiteral(" UNION ALL ") +
                                   side(1, E::kTable, E::EXUSER, E::EXYRMNTH, E::EXAMOUNT, E::EXTOTLFLG));
        const QString first = MonthReport::monthKey(*year, 1), last = MonthReport::monthKey(*year, 12);
        // Bound per side: the user, then the January and December keys that bound the year.
        st.bindAll({m_db.user(), first, last, m_db.user(), first, last});
        while (st.step()) {
            const int month = st.text(1).toInt();
            // A month part outside 1 to 12 is skipped, so it never indexes past the array.
            if (month < 1 || month > 12) continue;
            const bool income = st.int64(0) == 0;
            (income ? months[size_t(month - 1)].income : months[size_t(month - 1)].expense) = st.int64(2);
            (income ? anyIncome : anyExpense) = true;
        }
    } catch (const DbError& e) {
        return Outcome::refusedOnStatus(inquiryReadFailure(QStringLiteral("income and expenses"), e.message()));
    }
    // A side with rows in the year starts its line at January: 0 there when January has none.
    if (anyIncome && !months[0].income) months[0].income = 0;
    if (anyExpense && !months[0].expense) months[0].expense = 0;
    m_months = months;
    // The totals are worked out again from the stored months, a month without a value counting as
    // 0.
    m_income = m_expense = 0;
    for (const Month& m : m_months) {
        m_income += m.income.value_or(0);
        m_expense += m.expense.value_or(0);
    }
    m_year = *year;
    return Outcome::done();
}

std::vector<GridColumn> YearByMonth::tableColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{.header = QStringLiteral("Month"), .column = QStringLiteral("Month"), .chars = 10},
            {.header = QStringLiteral("Income"), .column = QStringLiteral("Income"), .align = right, .chars = 14},
            {.header = QStringLiteral("Expenses"), .column = QStringLiteral("Expenses"), .align = right, .chars = 14}};
}

GridRows YearByMonth::table() const {
    GridRows rows{tableColumns(), {}};
    // A month with no value shows as an empty cell, not as 0.
    const auto text = [](const std::optional<qint64>& v) { return v ? inquiryGeneral(*v) : QString(); };
    for (size_t m = 0; m < m_months.size(); ++m)
        rows.rows.push_back({reportMonthNames().value(int(m)), text(m_months[m].income), text(m_months[m].expense)});
    return rows;
}

ChartDescription YearByMonth::chart() const {
    ChartDescription d;
    d.kind = ChartDescription::Kind::Lines;
    d.title = QStringLiteral("Income and Expenses");
    d.legendTitle = QStringLiteral("Income and Expense");
    d.xTitle = QString::number(m_year);
    d.xMin = 1;
    d.xMax = 12;
    for (const QString& name : reportMonthNames()) d.xLabels << name.left(3);
    // Each series gets one point per month with a value. x is the month number, 1 to 12, and y the
    // amount in money units. The point's label names the series, the month, the year and the
    // amount.
    const auto series = [&](const QString& name, quint32 rgb, auto value) {
        ChartSeries s{.name = name, .points = {}, .rgb = rgb, .squarePoints = true};
        for (size_t m = 0; m < m_months.size(); ++m) {
            const std::optional<qint64> v = value(m_months[m]);
            if (!v) continue;
            s.points.push_back({double(m + 1), double(*v) / 100.0,
                                QStringLiteral("%1 %2 %3: %4").arg(name, reportMonthNames().value(int(m)), QString::number(m_year),
                                                                   moneyText(double(*v) / 100.0))});
        }
        return s;
    };
    d.series.push_back(series(QStringLiteral("Income"), 0x1f77b4, [](const Month& m) { return m.income; }));
    d.series.push_back(series(QStringLiteral("Expense"), 0xd62728, [](const Month& m) { return m.expense; }));
    // The note is set only when neither series has a single point.
    if (d.series[0].points.empty() && d.series[1].points.empty())
        d.note = QStringLiteral("No income or expenses in %1.").arg(m_year);
    return d;
}

QString YearByMonth::statusText() const {
    // All three figures are in cents; the last is income minus expenses and can be negative.
    return QStringLiteral("Income and Expenses for %1: %2 - %3 = %4")
        .arg(QString::number(m_year), inquiryGrouped(m_income), inquiryGrouped(m_expense), inquiryGrouped(m_income - m_expense));
}

}  // namespace tb

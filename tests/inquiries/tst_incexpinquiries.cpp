// The income and expense inquiries as data: a month with the year to it, a year by month with its chart,
// and the breakdowns by type, payer or payee and account — each figure against hand-made rows, the shares
// adding up to 100 % as shown, and every total against an independent sum of random rows.
#include "SignedOnUser.h"
#include "core/inquiries/IncExpBreakdown.h"
#include "core/reports/MonthReport.h"
#include "storage/Columns.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tb;
namespace I = col::Income;
namespace E = col::Expenses;
using Grouping = BreakdownChoice::Grouping;

namespace {

// An income row as the tests write it. The defaults give a gross amount of 100 and a net of 90, so
// a test names only what it checks; month is the "yyyyMM" key the inquiries select on.
struct In {
    QString month;  // "yyyyMM"
    double amount = 100;
    double net = 90;
    QString type = QStringLiteral("Salary");
    QString payer = QStringLiteral("Acme");
    bool excluded = false;
};

// An expense row with the same kind of defaults. An expense has no net amount, and its bank
// account can be set, unlike an income, whose account is always written as "111".
struct Ex {
    QString month;
    double amount = 10;
    QString type = QStringLiteral("Food");
    QString payee = QStringLiteral("Grocer");
    bool excluded = false;
    QString account = QStringLiteral("111");
};

// Years are passed as text, so the range check can be fed years that are not numbers; the grouping
// is by type unless one is named.
BreakdownChoice choice(const QString& fromYear, int fromMonth, const QString& toYear, int toMonth, Grouping g = Grouping::Type) {
    return {fromYear, fromMonth, toYear, toMonth, g};
}

}  // namespace

// Each test function gets a new signed-on user and database from init, so rows written by one test
// are never seen by another.
class TstIncExpInquiries final : public QObject {
    Q_OBJECT

    std::unique_ptr<tbtest::SignedOnUser> f;
    // Shared by income and expense, so that no two rows in either table carry the same transaction
    // number. arg with width 10 pads on the left with spaces: the third row gets "         3".
    int m_tran = 0;

    // Rows are written under the signed-on user's id. The exclusion flag is stored as 1 or 0 in
    // INEXCLTOTL.
    void income(const In& r) {
        tbtest::TestDb::insert(f->db, I::kTable,
                               {{I::INUSER, f->state.USER_ID}, {I::INTRAN, QStringLiteral("%1").arg(++m_tran, 10)},
                                {I::INCKYRMNTH, r.month}, {I::INAMOUNT, r.amount}, {I::INNETAMT, r.net}, {I::INTYPE, r.type},
                                {I::INPAYER, r.payer}, {I::INBKACCNT, QStringLiteral("111")}, {I::INEXCLTOTL, r.excluded ? 1 : 0}});
    }
    // For expenses, exclusion is kept in EXTOTLFLG rather than in the income's column.
    void expense(const Ex& r) {
        tbtest::TestDb::insert(f->db, E::kTable,
                               {{E::EXUSER, f->state.USER_ID}, {E::EXTRAN, QStringLiteral("%1").arg(++m_tran, 10)},
                                {E::EXYRMNTH, r.month}, {E::EXAMOUNT, r.amount}, {E::EXTYPE, r.type}, {E::EXPAYEE, r.payee},
                                {E::EXBKACCNT, r.account}, {E::EXTOTLFLG, r.excluded ? 1 : 0}});
    }
    // The group grid's rows as "name=gross/percent" (incomes "name=gross/net/percent").
    static QStringList groupTexts(const IncExpBreakdown& b) {
        // Column 0 is the group's name, and every later cell is joined with '/': for example
        // "Salary=5000/4000/83.33", or "Baker=20/20" for an expense, which has no net column.
        QStringList out;
        for (const auto& row : b.groups().rows) {
            QStringList cells;
            for (size_t i = 1; i < row.size(); ++i) cells << row[i].toString();
            out << row[0].toString() + QLatin1Char('=') + cells.join(QLatin1Char('/'));
        }
        return out;
    }

private slots:
    // Throws away the previous user and database and restarts the transaction numbers, so each
    // test reads only the rows it writes itself.
    void init() {
        f = std::make_unique<tbtest::SignedOnUser>();
        m_tran = 0;
    }
    void cleanup() { f.reset(); }

    // One household's rows read for different months and check boxes.
    void quickMonth_data() {
        // Traced for March: the month's income is the net 830, not the gross 900. The year runs
        // January to March: 500 + 830 = 1330. Expenses for the year are 10.1 + 0.2 + 50.3 = 60.6.
        // The excluded income's net of 40 is never counted, even when excluded rows are asked for.
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("withExcluded");
        QTest::addColumn<QStringList>("figures");  // month income, year income, month expenses, year expenses
        QTest::newRow("march at net") << 3 << false << QStringList{"830", "1330", "50.3", "60.6"};
        // Asking for excluded rows adds only the excluded 100 expense: 50.3 + 100 = 150.3 for the
        // month and 60.6 + 100 = 160.6 for the year.
        QTest::newRow("excluded added when asked") << 3 << true << QStringList{"830", "1330", "150.3", "160.6"};
        QTest::newRow("february") << 2 << false << QStringList{"500", "500", "10.3", "10.3"};
        // December's month income is 0.01 + 0.02 = 0.03. The year is 1330 + 0.03, and the 7000
        // entered in 2025 is not included.
        QTest::newRow("december sums the year") << 12 << false << QStringList{"0.03", "1330.03", "0", "60.6"};
    }
    void quickMonth() {
        QFETCH(int, month);
        QFETCH(bool, withExcluded);
        QFETCH(QStringList, figures);
        income({.month = "202403", .amount = 900, .net = 830});
        income({.month = "202402", .amount = 600, .net = 500});
        income({.month = "202412", .amount = 0.01, .net = 0.01});
        income({.month = "202412", .amount = 0.02, .net = 0.02});
        income({.month = "202501", .amount = 7000, .net = 7000});  // next year: never counted
        income({.month = "202403", .amount = 50, .net = 40, .excluded = true});
        expense({.month = "202402", .amount = 10.1});
        expense({.month = "202402", .amount = 0.2});
        expense({.month = "202403", .amount = 50.3});
        expense({.month = "202403", .amount = 100, .excluded = true});
        QuickMonth q(f->state);
        QVERIFY(q.compute(QStringLiteral("2024"), month, false, withExcluded).ok);
        const QuickMonth::Figures& got = q.figures();
        // The figures are held in cents. inquiryGeneral prints them without the trailing zeros, so
        // 8300 shows as "830" and 5030 as "50.3".
        QCOMPARE((QStringList{inquiryGeneral(got.monthIncome), inquiryGeneral(got.yearIncome), inquiryGeneral(got.monthExpense),
                              inquiryGeneral(got.yearExpense)}),
                 figures);
        // The heading's month name comes from the zero-based list, which is why the index is month
        // - 1.
        QCOMPARE(QuickMonth::yearHeading(month), QStringLiteral("January To ") + reportMonthNames()[month - 1]);
    }

    void badYearsRefused_data() {
        QTest::addColumn<QString>("year");
        // Letters, empty text, five digits, blanks and a minus sign. Each must be refused by the
        // quick month, and by the breakdown at either end of the range.
        for (const char* y : {"20x5", "", "12345", "  ", "-202"}) QTest::newRow(y) << QString::fromLatin1(y);
    }
    void badYearsRefused() {
        QFETCH(QString, year);
        QuickMonth q(f->state);
        const Outcome quick = q.compute(year, 3, false, false);
        QVERIFY(!quick.ok);
        QCOMPARE(quick.message, kReportYear);
        QVERIFY(!IncExpBreakdown::check(choice(year, 1, QStringLiteral("2024"), 2)).ok);
        QVERIFY(!IncExpBreakdown::check(choice(QStringLiteral("2024"), 1, year, 2)).ok);
        // Empty or blank text is skipped here, because for the year-by-month inquiry it means the
        // current year.
        if (!year.trimmed().isEmpty()) QVERIFY(!YearByMonth(f->state).compute(year).ok);  // empty: this year
    }

    // Incomes in March and May only: January starts the line at 0, the months without rows stay empty;
    // an excluded expense is in no month; the status line drops the zeros that end the decimals.
    void yearByMonth() {
        // The year-by-month table counts gross amounts: March shows 1000, not its net of 1. June's
        // income is excluded, so June stays empty.
        income({.month = "202403", .amount = 1000, .net = 1});
        income({.month = "202405", .amount = 200});
        income({.month = "202406", .amount = 999, .excluded = true});
        expense({.month = "202402", .amount = 75, .excluded = true});
        expense({.month = "202402", .amount = 9250.5});
        YearByMonth y(f->state);
        QVERIFY(y.compute(QStringLiteral("2024")).ok);
        const GridRows table = y.table();
        // There is one row per month. Column 0 holds the month's name, column 1 income and column
        // 2 expenses.
        QCOMPARE(table.rows.size(), size_t(12));
        const auto cell = [&](int month, int column) { return table.rows[size_t(month - 1)][size_t(column)].toString(); };
        QCOMPARE(cell(1, 0), QStringLiteral("January"));
        QCOMPARE((QStringList{cell(1, 1), cell(2, 1), cell(3, 1), cell(4, 1), cell(5, 1), cell(6, 1)}),
                 (QStringList{"0", "", "1000", "", "200", ""}));
        QCOMPARE(cell(2, 2), QStringLiteral("9250.5"));
        // January's expense shows "0" even though nothing was entered, because the excluded 75 in
        // February is left out while February still shows 9250.5.
        QCOMPARE(cell(1, 2), QStringLiteral("0"));
        const ChartDescription chart = y.chart();
        QCOMPARE(chart.kind, ChartDescription::Kind::Lines);
        QCOMPARE(chart.title, QStringLiteral("Income and Expenses"));
        QCOMPARE(chart.series.size(), size_t(2));
        QCOMPARE(chart.series[0].name, QStringLiteral("Income"));
        QCOMPARE(chart.series[1].name, QStringLiteral("Expense"));
        QList<double> xs;
        for (const ChartPoint& p : chart.series[0].points) xs << p.x;
        // The income line has points only for January, where it starts at 0, and for the months
        // that have incomes.
        QCOMPARE(xs, (QList<double>{1, 3, 5}));
        // The status line reads 1,000 + 200 = 1,200, less 9,250.5, giving -8,050.5.
        QCOMPARE(y.statusText(), QStringLiteral("Income and Expenses for 2024: 1,200 - 9,250.5 = -8,050.5"));
    }

    // A year with expenses and no income still shows its expenses; a year with nothing says so.
    void yearWithoutIncome() {
        // With no income in the year, January's income cell stays empty instead of showing 0. The
        // income line has no points, yet the chart carries no note because there are expenses.
        expense({.month = "203001", .amount = 12.34});
        YearByMonth y(f->state);
        QVERIFY(y.compute(QStringLiteral("2030")).ok);
        QCOMPARE(y.table().rows[0][2].toString(), QStringLiteral("12.34"));
        QCOMPARE(y.table().rows[0][1].toString(), QString());
        QVERIFY(y.chart().series[0].points.empty());
        QVERIFY(y.chart().note.isEmpty());
        // A year with no rows at all still computes. It reports zeros and adds a note to the
        // chart.
        QVERIFY(y.compute(QStringLiteral("2031")).ok);
        QCOMPARE(y.statusText(), QStringLiteral("Income and Expenses for 2031: 0 - 0 = 0"));
        QVERIFY(!y.chart().note.isEmpty());
        QVERIFY(YearByMonth::yearChoices().startsWith(QStringLiteral("1995")));
        // The year choices start at 1995 and number 50 in all.
        QCOMPARE(YearByMonth::yearChoices().size(), 46 + 4);
    }

    // Salary 3,000 and 2,000, Interest 1,000 by type; an excluded income is not there at all.
    void incomeByType() {
        // By type, Salary is 3000 + 2000 = 5000 gross and 2500 + 1500 = 4000 net. The shares are
        // 1000 / 6000 = 16.67 and 5000 / 6000 = 83.33, which add to 100.
        income({.month = "202403", .amount = 3000, .net = 2500});
        income({.month = "202404", .amount = 2000, .net = 1500});
        income({.month = "202405", .amount = 1000, .net = 1000, .type = QStringLiteral("Interest")});
        income({.month = "202405", .amount = 400, .type = QStringLiteral("Gift"), .excluded = true});
        // February 2025 lies after the range, which ends at January 2025.
        income({.month = "202502", .amount = 77});  // after the range
        IncExpBreakdown b(f->state, InquirySide::Income);
        QVERIFY(b.compute(choice(QStringLiteral("2024"), 3, QStringLiteral("2025"), 1)).ok);
        QCOMPARE(groupTexts(b), (QStringList{"Interest=1000/1000/16.67", "Salary=5000/4000/83.33"}));
        QCOMPARE(b.groups().columns[2].header, QStringLiteral("Net Amount"));
        QCOMPARE(b.totalText(), QStringLiteral("Total: 6,000.00"));
        QCOMPARE(b.caption(), QStringLiteral("Income Monthy Inquiry - Total: 6,000     3 / 2024  -  1 / 2025"));
        // Three rows are listed. The excluded income is missing from the groups and from the list.
        QCOMPARE(b.rows().count(), qint64(3));
        const ChartDescription pie = b.chart();
        QCOMPARE(pie.kind, ChartDescription::Kind::Pie);
        QCOMPARE(pie.title, QStringLiteral("Income"));
        QCOMPARE(pie.slices.size(), size_t(2));
        // The first two slices take fixed colours, in the order the groups are listed.
        QCOMPARE(pie.slices[0].rgb, quint32(0x000000));
        QCOMPARE(pie.slices[1].rgb, quint32(0xFFFFFF));
    }

    // An expense marked "Exclude from Totals" is listed but never added; payees group as stored.
    void expenseByPayee() {
        // A payee with quotes and one of 200 characters. They are grouped exactly as stored, so
        // quoting and length must pass through the query unchanged.
        expense({.month = "202401", .amount = 30, .payee = QStringLiteral("O'Brien \"Hardware\"")});
        expense({.month = "202401", .amount = 20, .payee = QStringLiteral("Baker")});
        expense({.month = "202402", .amount = 500, .payee = QStringLiteral("Baker"), .excluded = true});
        expense({.month = "202402", .amount = 50, .payee = QString(200, QLatin1Char('Z'))});
        IncExpBreakdown b(f->state, InquirySide::Expense);
        QVERIFY(b.compute(choice(QStringLiteral("2024"), 1, QStringLiteral("2024"), 12, Grouping::Person)).ok);
        QCOMPARE(b.groups().columns[0].header, QStringLiteral("Payee"));
        QCOMPARE(b.groups().columns.size(), size_t(3));
        // Each percent is taken of the 100.00 counted: 20 + 30 + 50. Baker's excluded 500 adds
        // nothing.
        QCOMPARE(groupTexts(b), (QStringList{"Baker=20/20", "O'Brien \"Hardware\"=30/30", QString(200, QLatin1Char('Z')) + "=50/50"}));
        QCOMPARE(b.totalCents(), qint64(10000));
        // Unlike excluded incomes, the excluded expense is listed, so there are four rows. row(4)
        // is past the end and gives null.
        QCOMPARE(b.rows().count(), qint64(4));  // the excluded one listed
        // In the grouping's order: Baker's two first.
        const int payee = 4;
        QCOMPARE(b.rows().row(0)->at(payee).toString(), QStringLiteral("Baker"));
        QCOMPARE(b.rows().row(1)->at(payee).toString(), QStringLiteral("Baker"));
        QVERIFY(!b.rows().row(4));
    }

    // Thirds, sevenths and one large share beside tiny ones: the shares shown always add up to 100.00.
    void sharesAddUp_data() {
        // Shares are in hundredths of a percent and must total exactly 10000. Three thirds of 3333
        // make only 9999, so one share has to take the extra hundredth.
        QTest::addColumn<QList<qint64>>("cents");
        QTest::newRow("thirds") << QList<qint64>{100, 100, 100};
        QTest::newRow("sevenths") << QList<qint64>{1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("one large") << QList<qint64>{99999999, 1, 1, 1};
        // Even with a negative group, the total 500 - 100 + 300 = 700 is above zero, so shares are
        // still given.
        QTest::newRow("with a negative") << QList<qint64>{500, -100, 300};
    }
    void sharesAddUp() {
        QFETCH(QList<qint64>, cents);
        const std::vector<qint64> shares = IncExpBreakdown::shares(std::vector<qint64>(cents.begin(), cents.end()));
        QCOMPARE(shares.size(), size_t(cents.size()));
        QCOMPARE(std::accumulate(shares.begin(), shares.end(), qint64(0)), qint64(10000));
        QVERIFY(IncExpBreakdown::shares({0, 0}).empty());
        // A total of zero or less, here 0 or -5 + 2 = -3, gives no shares at all rather than
        // dividing by it.
        QVERIFY(IncExpBreakdown::shares({-5, 2}).empty());
    }

    // Fourteen types: slices 13 and 14 take the colours of 1 and 2, and from the 25th on the 24th's. A
    // group of zero or less shows in the table and is left out of the pie with a note.
    void pieColoursAndLeftOut() {
        // Types T00 to T13 with amounts 10 to 23, plus a refund of -30. All 15 groups show in the
        // table, but only the 14 positive ones become slices.
        for (int i = 0; i < 14; ++i) expense({.month = "202405", .amount = 10.0 + i, .type = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'))});
        expense({.month = "202405", .amount = -30, .type = QStringLiteral("T99 refund")});
        IncExpBreakdown b(f->state, InquirySide::Expense);
        QVERIFY(b.compute(choice(QStringLiteral("2024"), 5, QStringLiteral("2024"), 5)).ok);
        QCOMPARE(b.groups().rows.size(), size_t(15));
        const ChartDescription pie = b.chart();
        QCOMPARE(pie.slices.size(), size_t(14));
        QCOMPARE(pie.slices[12].rgb, IncExpBreakdown::sliceColour(1));
        QCOMPARE(pie.slices[13].rgb, IncExpBreakdown::sliceColour(2));
        // Past the 24th, every slice keeps the 24th colour.
        QCOMPARE(IncExpBreakdown::sliceColour(30), IncExpBreakdown::sliceColour(24));
        QCOMPARE(IncExpBreakdown::sliceColour(8), quint32(0xA52A2A));
        QVERIFY(pie.note.contains(QStringLiteral("T99 refund")));
    }

    void rangeChecked() {
        // March to February of the same year is backwards and is refused with the month-order
        // message.
        const Outcome backwards = IncExpBreakdown::check(choice(QStringLiteral("2025"), 3, QStringLiteral("2025"), 2));
        QVERIFY(!backwards.ok);
        QCOMPARE(backwards.message, kReportMonthOrder);
        IncExpBreakdown b(f->state, InquirySide::Income);
        // A valid range with no rows still succeeds. It has no groups, a total of "0.00" and a
        // note on the chart.
        QVERIFY(b.compute(choice(QStringLiteral("2025"), 1, QStringLiteral("2025"), 12)).ok);  // no rows at all
        QCOMPARE(b.rows().count(), qint64(0));
        QVERIFY(b.groups().rows.empty());
        QVERIFY(!b.chart().note.isEmpty());
        QCOMPARE(b.totalText(), QStringLiteral("Total: 0.00"));
    }

    // Random rows over three years: every inquiry's totals equal the sums of the rows as they were entered.
    void totalsEqualTheRows() {
        // A fixed seed makes the 400 rows the same on every run, so a failure can be repeated.
        QRandomGenerator random(20240613);
        qint64 yearIncome = 0, monthIncome = 0, yearExpense = 0, monthExpense = 0, grossByType[3] = {}, expenseByMonth[12] = {};
        const QStringList types{"A", "B", "C"};
        for (int i = 0; i < 400; ++i) {
            const int year = 2023 + int(random.bounded(3)), month = 1 + int(random.bounded(12));
            const QString key = MonthReport::monthKey(year, month);
            // Between 1 and 5,000,000 cents, that is $0.01 to $50,000.00. The amount is stored as
            // cents / 100.0, so the inquiries must turn it back into exactly those cents.
            const qint64 cents = 1 + random.bounded(5000000);
            // About one row in ten is excluded. Excluded rows never enter the sums expected below.
            const bool excluded = random.bounded(10) == 0;
            const int type = int(random.bounded(3));
            if (i % 2) {
                // Odd rows are incomes whose gross is one more than their net. Only net cents are
                // added, since the quick month counts net income.
                income({.month = key, .amount = cents / 100.0 + 1, .net = cents / 100.0, .type = types[type], .excluded = excluded});
                // With June chosen, the year runs January to June 2024, and the month is June
                // alone.
                if (!excluded && year == 2024 && month <= 6) yearIncome += cents;
                if (!excluded && year == 2024 && month == 6) monthIncome += cents;
            } else {
                expense({.month = key, .amount = cents / 100.0, .type = types[type], .excluded = excluded});
                if (!excluded && year == 2024 && month <= 6) yearExpense += cents;
                if (!excluded && year == 2024 && month == 6) monthExpense += cents;
                if (!excluded && year == 2024) expenseByMonth[month - 1] += cents;
                // Gross by type is summed over all three years, because the breakdown below covers
                // January 2023 to December 2025.
                if (!excluded) grossByType[type] += cents;
            }
        }
        QuickMonth q(f->state);
        QVERIFY(q.compute(QStringLiteral("2024"), 6, false, false).ok);
        QCOMPARE(q.figures().yearIncome, yearIncome);
        QCOMPARE(q.figures().monthIncome, monthIncome);
        QCOMPARE(q.figures().yearExpense, yearExpense);
        QCOMPARE(q.figures().monthExpense, monthExpense);
        YearByMonth y(f->state);
        QVERIFY(y.compute(QStringLiteral("2024")).ok);
        // A month with no expense has an empty value, and it is compared as 0.
        for (int m = 0; m < 12; ++m) QCOMPARE(y.months()[size_t(m)].expense.value_or(0), expenseByMonth[m]);
        IncExpBreakdown b(f->state, InquirySide::Expense);
        QVERIFY(b.compute(choice(QStringLiteral("2023"), 1, QStringLiteral("2025"), 12)).ok);
        QCOMPARE(b.totalCents(), grossByType[0] + grossByType[1] + grossByType[2]);
        QCOMPARE(b.groups().rows.size(), size_t(3));
        // All three types are expected among 200 expense rows. Groups are listed in the order A,
        // B, C, each gross printed as inquiryGeneral prints the expected cents.
        for (int t = 0; t < 3; ++t) QCOMPARE(b.groups().rows[size_t(t)][1].toString(), inquiryGeneral(grossByType[t]));
    }
};

// Runs the test functions without a window system, since nothing here shows a window.
QTEST_GUILESS_MAIN(TstIncExpInquiries)
#include "tst_incexpinquiries.moc"

// The five income and expense reports as data: which rows each prints in which order, its subtotals and
// totals (to the cent, equal to the database's own sums), the checks of the years and the range, and a
// range with nothing in it said so.
#include "SignedOnUser.h"
#include "core/reports/IncExpReports.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tb;
namespace I = col::Income;
namespace E = col::Expenses;
namespace D = col::IncomeDetail;

namespace {

// One Income row to insert. Each field left unset takes the default shown, so a test names only
// what it checks. An empty `net` leaves the net amount column unset.
struct In {
    QString tran;
    QString month;  // "yyyyMM"
    double amount = 100;
    std::optional<double> net = {};
    QString type = QStringLiteral("Salary");
    QString payer = QStringLiteral("Acme");
    QString desc = {};
    QString bankAccount = QStringLiteral("111");
    bool excluded = false;
};

// One Expenses row. An empty `amount` leaves the amount column unset, which the yearly report
// prints as a blank amount and adds as nothing.
struct Ex {
    QString tran;
    QString month;
    std::optional<double> amount = 10;
    QString payee = QStringLiteral("Grocer");
    QString type = QStringLiteral("Food");
    QString desc = {};
    QString bank = QStringLiteral("First Bank");
    QString card = {};
    bool excluded = false;
};

// One IncomeDetail row: an investment name and amount for a transaction and month.
struct Line {
    QString tran, name, month;
    double amount = 0;
};

// Pads `n` on the left with blanks to ten characters, so tran(1) is nine blanks then "1". Callers
// trim it where a short form is needed, as in the check numbers "C1" and "K1".
QString tran(int n) { return QStringLiteral("%1").arg(n, 10); }

// Makes a date on the 15th of the month from a "yyyyMM" key: "202403" gives "2024-03-15 00:00:00".
QString dateOf(const QString& month) { return month.left(4) + QLatin1Char('-') + month.mid(4, 2) + QStringLiteral("-15 00:00:00"); }

// The text a line prints at `x`, empty when none.
QString at(const ReportLine& line, double x) {
    // Report positions are doubles, so x is matched within 1e-9 rather than with ==. The first
    // text at that position wins.
    for (const ReportText& t : line.texts)
        if (qAbs(t.x - x) < 1e-9) return t.text;
    return {};
}

// Builds the report choice. A sort of 0 is the default order, and `detail` false asks for the
// summary form.
ReportChoice range(const QString& fromYear, int fromMonth, const QString& toYear, int toMonth, int sort = 0, bool detail = true) {
    return {fromYear, fromMonth, toYear, toMonth, sort, detail};
}

}  // namespace

class TstIncExpReports final : public QObject {
    Q_OBJECT

    std::unique_ptr<tbtest::SignedOnUser> f;

    // Inserts the row for the signed-on user. The check date comes from the month, and the check
    // number is "C" plus the trimmed transaction, so tran(2) gives "C2".
    void income(const In& r) {
        QVariantMap v{{I::INUSER, f->state.USER_ID}, {I::INTRAN, r.tran},        {I::INCKYRMNTH, r.month},
                      {I::INAMOUNT, r.amount},       {I::INTYPE, r.type},        {I::INPAYER, r.payer},
                      {I::INDESC, r.desc},           {I::INBKACCNT, r.bankAccount}, {I::INEXCLTOTL, r.excluded ? 1 : 0},
                      {I::INCHKDATE, dateOf(r.month)}, {I::INCHKNO, QStringLiteral("C") + r.tran.trimmed()}};
        if (r.net) v[I::INNETAMT] = *r.net;
        tbtest::TestDb::insert(f->db, I::kTable, v);
    }
    // The expense check number is "K" plus the trimmed transaction. An excluded row stores 1 in
    // the totals flag.
    void expense(const Ex& r) {
        QVariantMap v{{E::EXUSER, f->state.USER_ID}, {E::EXTRAN, r.tran},      {E::EXYRMNTH, r.month},
                      {E::EXPAYEE, r.payee},         {E::EXTYPE, r.type},      {E::EXDESC, r.desc},
                      {E::EXBKBANK, r.bank},         {E::EXCRDCDNO, r.card},   {E::EXTOTLFLG, r.excluded ? 1 : 0},
                      {E::EXCHKDATE, dateOf(r.month)}, {E::EXCHKNO, QStringLiteral("K") + r.tran.trimmed()}};
        if (r.amount) v[E::EXAMOUNT] = *r.amount;
        tbtest::TestDb::insert(f->db, E::kTable, v);
    }
    void line(const Line& r) {
        tbtest::TestDb::insert(f->db, D::kTable,
                       {{D::IDUSER, f->state.USER_ID}, {D::IDICTRAN, r.tran}, {D::IDINVSTNAM, r.name},
                        {D::IDCKYEARMN, r.month}, {D::IDAMOUNT, r.amount}});
    }

    // Prepares a report of the given type for the signed-on user and returns its lines. A refusal
    // is printed as a warning and gives an empty vector, so the test's size and text checks then
    // fail.
    template <class Report>
    std::vector<ReportLine> print(const ReportChoice& choice) {
        Report report(f->state);
        const Outcome out = report.prepare(choice);
        if (!out.ok) qWarning() << out.message;
        return out.ok ? report.lines() : std::vector<ReportLine>{};
    }

private slots:
    // Each test gets a new signed-on user and database, so rows never leak between tests.
    void init() { f = std::make_unique<tbtest::SignedOnUser>(); }
    void cleanup() { f.reset(); }

    // Three incomes and five expenses of one year: month order, each month's incomes first, the expenses
    // after the last income still listed, and the totals leave out what is excluded.
    void yearlyDetail() {
        // Expected totals: gross 100 + 300.25 = 400.25 and net 80 + 250.10 = 330.1, leaving out
        // the excluded 200. Expenses are 10 + 20 + 40.5 = 70.5, leaving out the excluded 30; the
        // empty amount adds nothing.
        income({.tran = tran(1), .month = "202401", .amount = 100, .net = 80});
        income({.tran = tran(2), .month = "202403", .amount = 200, .net = 150, .excluded = true});
        income({.tran = tran(3), .month = "202410", .amount = 300.25, .net = 250.10});
        expense({.tran = tran(1), .month = "202401", .amount = 10});
        expense({.tran = tran(2), .month = "202402", .amount = 20});
        expense({.tran = tran(3), .month = "202410", .amount = 30, .excluded = true});
        expense({.tran = tran(4), .month = "202411", .amount = 40.5});
        expense({.tran = tran(5), .month = "202412", .amount = std::nullopt});
        // Eight rows and two total lines make ten.
        const auto lines = print<YearlyReport>(range("2024", 1, "2024", 12));
        QCOMPARE(lines.size(), size_t(10));
        const QStringList order{"I1", "E1", "E2", "I2", "I3", "E3", "E4", "E5"};
        for (int i = 0; i < 8; ++i) {
            const ReportLine& l = lines[size_t(i)];
            // An income line has text at 0.2 and an expense line at 0.4, so the first letter tells
            // them apart. Excluded rows are still listed.
            const QString seen = at(l, 0.2).isEmpty() ? QStringLiteral("E") + at(l, 0.4).trimmed()
                                                      : QStringLiteral("I") + at(l, 0.2).trimmed();
            QCOMPARE(seen, order[i]);
        }
        QCOMPARE(at(lines[0], 2.5), QStringLiteral("100"));
        QCOMPARE(at(lines[0], 6.7), QStringLiteral("Income - Salary"));
        QCOMPARE(at(lines[1], 2.6), QStringLiteral("K1"));
        QCOMPARE(at(lines[1], 6.7), QStringLiteral("Expense - Food"));
        QCOMPARE(at(lines[6], 4.2), QStringLiteral("40.5"));
        QCOMPARE(at(lines[7], 4.2), QString());  // an empty amount
        QCOMPARE(at(lines[8], 2.5), QStringLiteral("400.25"));
        QCOMPARE(at(lines[8], 4.2), QStringLiteral("330.1"));
        QCOMPARE(at(lines[9], 5.3), QStringLiteral("70.5"));
        // Neither total line is marked checked.
        QVERIFY(!lines[8].checked && !lines[9].checked);
    }

    // One line per month and list: a month's income line, then its expense line; totals at the end.
    void yearlySummary() {
        // January is 100 + 50 = 150 gross and 90 + 40 = 130 net, with expenses of 10. February is
        // 70 of income and 20 of expenses, because the excluded 5 is left out. The totals are 220
        // and 30.
        income({.tran = tran(1), .month = "202401", .amount = 100, .net = 90});
        income({.tran = tran(2), .month = "202401", .amount = 50, .net = 40});
        income({.tran = tran(3), .month = "202402", .amount = 70, .net = 60});
        expense({.tran = tran(1), .month = "202401", .amount = 10});
        expense({.tran = tran(2), .month = "202402", .amount = 20});
        expense({.tran = tran(3), .month = "202402", .amount = 5, .excluded = true});
        const auto lines = print<YearlyReport>(range("2024", 1, "2024", 12, 0, false));
        // Four month lines (income, then expenses, for each month) plus two total lines.
        QCOMPARE(lines.size(), size_t(6));
        QCOMPARE(at(lines[0], 1.3), QStringLiteral("202401"));
        QCOMPARE(at(lines[0], 2.5), QStringLiteral("150"));
        QCOMPARE(at(lines[0], 4.2), QStringLiteral("130"));
        QCOMPARE(at(lines[1], 4.3), QStringLiteral("10"));
        QCOMPARE(at(lines[1], 6.7), QStringLiteral("Expenses"));
        QCOMPARE(at(lines[2], 2.5), QStringLiteral("70"));
        QCOMPARE(at(lines[3], 1.3), QStringLiteral("202402"));
        QCOMPARE(at(lines[3], 4.3), QStringLiteral("20"));
        QCOMPARE(at(lines[4], 2.5), QStringLiteral("220"));
        QCOMPARE(at(lines[5], 5.3), QStringLiteral("30"));
    }

    // Years that are not four digits, ranges that run backwards, and a range with nothing in it.
    void refusals_data() {
        // The test body turns the report number into a report. Any number from 3 up gives the
        // worksheet.
        QTest::addColumn<int>("report");  // 0 yearly, 1 income detail, 2 expense, 3 worksheet
        QTest::addColumn<QString>("fromYear");
        QTest::addColumn<int>("fromMonth");
        QTest::addColumn<QString>("toYear");
        QTest::addColumn<int>("toMonth");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString year = kReportYear;
        QTest::newRow("letters") << 0 << "20x4" << 1 << "2024" << 12 << year << kFromYearField;
        QTest::newRow("blank") << 2 << "  " << 1 << "2024" << 12 << year << kFromYearField;
        QTest::newRow("five digits") << 2 << "2024" << 1 << "20245" << 12 << year << kToYearField;
        // The worksheet takes only a starting year and month, so the To fields are blank and 0,
        // and "24" fails as not four digits.
        QTest::newRow("worksheet year") << 3 << "24" << 3 << "" << 0 << year << kFromYearField;
        QTest::newRow("years backwards, detail") << 1 << "2025" << 1 << "2024" << 12
                                                 << "     From Year cannot be after To Year" << kFromYearField;
        QTest::newRow("years backwards, expenses") << 2 << "2025" << 1 << "2024" << 12
                                                   << "From Year cannot be after To Year" << kFromYearField;
        QTest::newRow("months backwards") << 1 << "2024" << 6 << "2024" << 3
                                          << "From Year/Month cannot be after To Year/Month" << kFromYearField;
        QTest::newRow("months backwards, yearly") << 0 << "2024" << 12 << "2024" << 1
                                                  << "From Year/Month cannot be after To Year/Month" << kFromYearField;
        // The whole range holds no rows, so the message names the range in words.
        QTest::newRow("nothing in range") << 0 << "2023" << 1 << "2023" << 12
                                          << "There is nothing to print: no income or expenses from January 2023 to December 2023."
                                          << kFromYearField;
        // Only the excluded May expense inserted by the test falls in this range, so rows exist
        // but none counts in the totals.
        QTest::newRow("only excluded expenses") << 2 << "2024" << 5 << "2024" << 5
                                                << "There is nothing to print: no expenses counted in totals from May 2024."
                                                << kFromYearField;
    }
    void refusals() {
        QFETCH(int, report);
        QFETCH(QString, fromYear);
        QFETCH(int, fromMonth);
        QFETCH(QString, toYear);
        QFETCH(int, toMonth);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The one excluded expense every row shares. It is what makes "only excluded expenses"
        // find rows that count for nothing.
        expense({.tran = tran(1), .month = "202405", .amount = 10, .excluded = true});
        std::unique_ptr<MonthReport> r;
        switch (report) {
        case 0: r = std::make_unique<YearlyReport>(f->state); break;
        case 1: r = std::make_unique<IncomeDetailReport>(f->state); break;
        case 2: r = std::make_unique<ExpenseReport>(f->state); break;
        default: r = std::make_unique<IncomeWorksheet>(f->state); break;
        }
        const Outcome out = r->prepare(range(fromYear, fromMonth, toYear, toMonth));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        QCOMPARE(out.focus, focus);
        // A refused prepare must leave the report unprepared.
        QVERIFY(!r->isPrepared());
    }

    // In date order, three months give three subtotal blocks; the total is their sum; an excluded income
    // is neither listed nor counted; a description prints as its first 15 characters.
    void incomeDetailByDate() {
        // Expected: January 100 + 50.05 = 150.05 gross and 90 net (an income without a net amount
        // adds nothing), February 70/60, March 30/25. The total is 250.05/175.00, and the excluded
        // 999 appears nowhere.
        income({.tran = tran(1), .month = "202401", .amount = 100, .net = 90, .desc = QStringLiteral("Monthly salary payment")});
        income({.tran = tran(2), .month = "202401", .amount = 50.05, .net = std::nullopt});
        income({.tran = tran(3), .month = "202402", .amount = 70, .net = 60});
        income({.tran = tran(4), .month = "202402", .amount = 999, .net = 999, .excluded = true});
        income({.tran = tran(5), .month = "202403", .amount = 30, .net = 25});
        const auto lines = print<IncomeReport>(range("2024", 1, "2024", 3, IncomeReport::ByDate));
        QStringList subtotals, gross;
        for (const ReportLine& l : lines) {
            // Income lines have text at 0.2. A subtotal has an amount at 4.5 but no label at 3.3,
            // which keeps out the "Total:" line.
            if (!at(l, 0.2).isEmpty()) gross << at(l, 4.5);
            else if (!at(l, 4.5).isEmpty() && at(l, 3.3).isEmpty()) subtotals << at(l, 4.5) + QLatin1Char('/') + at(l, 5.4);
        }
        QCOMPARE(gross, QStringList({"$100.00", "$50.05", "$70.00", "$30.00"}));
        QCOMPARE(subtotals, QStringList({"$150.05/$90.00", "$70.00/$60.00", "$30.00/$25.00"}));
        QCOMPARE(at(lines[0], 3.0), QStringLiteral("Monthly salary "));
        QCOMPARE(at(lines[1], 5.4), QString());  // no net amount
        QCOMPARE(at(lines.back(), 3.3), QStringLiteral("Total:"));
        QCOMPARE(at(lines.back(), 4.5), QStringLiteral("$250.05"));
        QCOMPARE(at(lines.back(), 5.4), QStringLiteral("$175.00"));
        // The first income of a month follows its month's subtotals after a little space.
        QCOMPARE(lines[4].advance, 0.22);
    }

    void incomeSummary_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("groups");
        // By transaction, each group is labelled with the padded transaction itself.
        QTest::newRow("by transaction") << int(IncomeReport::ByTransaction)
                                        << QStringList{tran(1) + ": $100.00", tran(2) + ": $50.00", tran(3) + ": $70.00"};
        // Acme is 100 + 70 = 170 and Bolt is 50.
        QTest::newRow("by payer") << int(IncomeReport::ByPayer) << QStringList{"Acme: $170.00", "Bolt: $50.00"};
        QTest::newRow("by date") << int(IncomeReport::ByDate) << QStringList{"202401: $150.00", "202402: $70.00"};
    }
    void incomeSummary() {
        QFETCH(int, sort);
        QFETCH(QStringList, groups);
        income({.tran = tran(1), .month = "202401", .amount = 100});
        income({.tran = tran(2), .month = "202401", .amount = 50, .payer = QStringLiteral("Bolt")});
        income({.tran = tran(3), .month = "202402", .amount = 70});
        const auto lines = print<IncomeReport>(range("2024", 1, "2024", 2, sort, false));
        QStringList seen;
        // The last two lines are left out of the groups. The last one carries the total, 100 + 50
        // + 70 = 220.
        for (size_t i = 0; i + 2 < lines.size(); ++i) seen << at(lines[i], 2.0) + QLatin1Char(' ') + at(lines[i], 4.5);
        QCOMPARE(seen, groups);
        QCOMPARE(at(lines.back(), 4.5), QStringLiteral("$220.00"));
    }

    // Lines of two incomes of one month print each with its own income's payer, check and date; a line whose
    // income is gone prints without them; the month's subtotal comes before the next month.
    void incomeDetailReport() {
        // Lines for transactions 1 and 2 take payer, check and date from their incomes.
        // Transaction 9 has no income, so its line prints without them.
        income({.tran = tran(1), .month = "202403", .amount = 100, .payer = QStringLiteral("Fund House")});
        income({.tran = tran(2), .month = "202403", .amount = 40, .payer = QStringLiteral("Bond Desk")});
        line({.tran = tran(1), .name = QStringLiteral("Growth Fund"), .month = "202403", .amount = 60});
        line({.tran = tran(2), .name = QStringLiteral("Bond Fund"), .month = "202403", .amount = 40});
        line({.tran = tran(9), .name = QStringLiteral("Orphan Fund"), .month = "202404", .amount = 5});
        const auto lines = print<IncomeDetailReport>(range("2024", 3, "2024", 4));
        // Within March, Bond Fund prints before Growth Fund.
        QCOMPARE(at(lines[0], 1.1), QStringLiteral("Bond Fund"));
        QCOMPARE(at(lines[0], 4.5), QStringLiteral("Bond Desk"));
        QCOMPARE(at(lines[0], 5.7), QStringLiteral("C2"));
        QCOMPARE(at(lines[0], 6.7), shortDate(QDate(2024, 3, 15)));
        QCOMPARE(at(lines[1], 4.5), QStringLiteral("Fund House"));
        // March's subtotal is 60 + 40 = 100. The total adds April's 5 to make 105.
        QCOMPARE(at(lines[3], 2.5), QStringLiteral("$100.00"));
        QCOMPARE(at(lines[4], 1.1), QStringLiteral("Orphan Fund"));
        QCOMPARE(at(lines[4], 4.5), QString());
        QCOMPARE(at(lines.back(), 2.5), QStringLiteral("$105.00"));

        const auto summary = print<IncomeDetailReport>(range("2024", 3, "2024", 4, 0, false));
        QCOMPARE(summary.size(), size_t(5));
        QCOMPARE(at(summary[0], 3.5), QStringLiteral("$40.00"));
        QCOMPARE(at(summary[1], 1.1), QStringLiteral("Growth Fund"));
        QCOMPARE(at(summary.back(), 3.5), QStringLiteral("$105.00"));
    }

    // Two funds over March, April and May, one in March and June, one with a long name; the columns of a
    // November worksheet run into the next year.
    void worksheet() {
        // Alpha pays 10 and Beta pays 1.5 in each of March, April and May.
        for (const char* m : {"202403", "202404", "202405"}) {
            line({.tran = tran(1), .name = QStringLiteral("Alpha Fund"), .month = m, .amount = 10});
            line({.tran = tran(2), .name = QStringLiteral("Beta Fund"), .month = m, .amount = 1.5});
        }
        line({.tran = tran(3), .name = QStringLiteral("Gamma Fund with a rather long name"), .month = "202403", .amount = 7});
        line({.tran = tran(3), .name = QStringLiteral("Gamma Fund with a rather long name"), .month = "202406", .amount = 8});
        // July is outside the four columns March to June, so these 1000 appear nowhere.
        line({.tran = tran(3), .name = QStringLiteral("Alpha Fund"), .month = "202407", .amount = 1000});  // after the fourth month
        IncomeWorksheet report(f->state);
        // A worksheet starting in March shows four month columns. Amounts are at 2.6, 3.7, 4.8 and
        // 5.9 for March to June.
        QVERIFY(report.prepare({"2024", 3, {}, 0}).ok);
        QStringList headings;
        for (const ReportText& t : report.header().headings) headings << t.text;
        QCOMPARE(headings, QStringList({"Investment Name", "March", "April", "May", "June"}));
        const auto lines = report.lines();
        QCOMPARE(lines.size(), size_t(5));
        QCOMPARE(at(lines[0], 0.6), QStringLiteral("Alpha Fund"));
        QCOMPARE(at(lines[0], 5.9), QStringLiteral("$0.00"));
        QCOMPARE(at(lines[1], 4.8), QStringLiteral("$1.50"));
        // Long names are cut to 25 characters.
        QCOMPARE(at(lines[2], 0.6), QStringLiteral("Gamma Fund with a rather "));
        QCOMPARE(at(lines[2], 2.6), QStringLiteral("$7.00"));
        QCOMPARE(at(lines[2], 3.7), QStringLiteral("$0.00"));
        QCOMPARE(at(lines[2], 5.9), QStringLiteral("$8.00"));
        // The total line sums each column: March is 10 + 1.5 + 7 = 18.50 and June is 8.
        QCOMPARE(at(lines[4], 2.6), QStringLiteral("$18.50"));
        QCOMPARE(at(lines[4], 5.9), QStringLiteral("$8.00"));
        QCOMPARE(IncomeWorksheet::columnNames(6), QStringList({"June", "july", "August", "September"}));

        line({.tran = tran(4), .name = QStringLiteral("Alpha Fund"), .month = "202501", .amount = 3});
        // A worksheet starting in November covers November to February. January 2025 is the third
        // column, x = 4.8.
        QVERIFY(report.prepare({"2024", 11, {}, 0}).ok);
        QCOMPARE(at(report.lines()[0], 4.8), QStringLiteral("$3.00"));
    }

    // By payee: a subtotal between the payees, a total; the summary's lines add up to it; an excluded expense
    // is printed in neither, and a group made only of such shows $0.00 in the summary; long texts are cut.
    void expenseByPayee() {
        // Baker has 10 + 15.5 = 25.50 and Cobbler has 20. Dyer's 99 is excluded, so the total is
        // 45.50.
        expense({.tran = tran(1), .month = "202405", .amount = 10, .payee = QStringLiteral("Baker"), .desc = QString(40, QLatin1Char('d'))});
        expense({.tran = tran(2), .month = "202405", .amount = 15.5, .payee = QStringLiteral("Baker")});
        expense({.tran = tran(3), .month = "202406", .amount = 20, .payee = QStringLiteral("Cobbler with a long name")});
        expense({.tran = tran(4), .month = "202406", .amount = 99, .payee = QStringLiteral("Dyer"), .excluded = true});
        const auto detail = print<ExpenseReport>(range("2024", 5, "2024", 6, ExpenseReport::ByPayee));
        QStringList seen;
        // The dashes are at 4.45 and amounts at 4.5, so joining both shows rules and figures in
        // one list.
        for (const ReportLine& l : detail) seen << at(l, 0.1).trimmed() + QLatin1Char('|') + at(l, 4.45) + at(l, 4.5);
        QCOMPARE(seen, QStringList({"1|$10.00", "2|$15.50", "|-------------", "|$25.50", "3|$20.00", "|-------------",
                                    "|$20.00", "|-------------", "|$45.50"}));
        // The 40-character description is cut to 26 and the payee to 15 characters.
        QCOMPARE(at(detail[0], 2.6), QString(26, QLatin1Char('d')));
        QCOMPARE(at(detail[4], 5.2), QStringLiteral("Cobbler with a "));
        QCOMPARE(at(detail[4], 6.5), QStringLiteral("First Bank"));

        // A payee never filled in and one stored empty print alike: one group.
        expense({.tran = tran(5), .month = "202406", .amount = 1, .payee = QString()});
        expense({.tran = tran(6), .month = "202406", .amount = 2, .payee = QStringLiteral("")});
        // The blank payees group first with 1 + 2 = 3. The summary prints payees in full and shows
        // Dyer as $0.00. The total is 3 + 25.50 + 20 = 48.50.
        const auto summary = print<ExpenseReport>(range("2024", 5, "2024", 6, ExpenseReport::ByPayee, false));
        QStringList groups;
        for (const ReportLine& l : summary) groups << at(l, 5.2) + QLatin1Char('|') + at(l, 4.5);
        QCOMPARE(groups, QStringList({"|$3.00", "Baker|$25.50", "Cobbler with a long name|$20.00", "Dyer|$0.00", "|", "|$48.50"}));
    }

    // The same window prints one range, then another.
    void expenseRangeAgain() {
        expense({.tran = tran(1), .month = "202403", .amount = 1});
        expense({.tran = tran(2), .month = "202405", .amount = 2});
        // A second prepare on the same object replaces the lines and the headings of the first.
        // Sorting by card makes "Credit Card" the last heading.
        ExpenseReport report(f->state);
        QVERIFY(report.prepare(range("2024", 5, "2024", 6)).ok);
        QCOMPARE(at(report.lines().front(), 0.1), tran(2));
        QVERIFY(report.prepare(range("2024", 3, "2024", 4, ExpenseReport::ByCard)).ok);
        QCOMPARE(at(report.lines().front(), 0.1), tran(1));
        QCOMPARE(report.header().headings.back().text, QStringLiteral("Credit Card"));
    }

    // Twenty years of amounts with odd cents: every total equals the database's own sum of the same rows.
    void totalsToTheCent() {
        // A fixed seed makes the amounts the same on every run. BEGIN and COMMIT put the 4800
        // inserts into one transaction.
        QRandomGenerator rng(20240613);
        f->db.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 2400; ++i) {
            // Ten rows fall in each month, with i / 120 giving the year and (i / 10) % 12 the
            // month. For example, i = 130 gives 2001 and month 2.
            const QString month = MonthReport::monthKey(2000 + i / 120, 1 + (i / 10) % 12);
            income({.tran = tran(i), .month = month, .amount = rng.bounded(1000000) / 100.0, .net = rng.bounded(1000000) / 100.0, .excluded = i % 17 == 0});
            // The added half cent puts each expense on a rounding boundary. Every 17th income and
            // every 13th expense is excluded.
            expense({.tran = tran(i), .month = month, .amount = rng.bounded(500000) / 100.0 + 0.005, .excluded = i % 13 == 0});
        }
        f->db.exec(QStringLiteral("COMMIT"));
        // The database sums whole cents after ROUND, and the result is formatted the way the
        // report formats money, so the strings compare exactly.
        const auto sum = [&](const QString& sql) {
            return reportCents(f->scalar(sql).toLongLong());
        };
        const QString incomeGross = sum("SELECT SUM(ROUND(INAMOUNT * 100)) FROM Income WHERE NOT INEXCLTOTL");
        const QString expenses = sum("SELECT SUM(ROUND(EXAMOUNT * 100)) FROM Expenses WHERE NOT EXTOTLFLG");

        const auto yearly = print<YearlyReport>(range("2000", 1, "2019", 12));
        // The yearly report's income total is on its second-last line at 2.5 and its expense total
        // on its last line at 5.3. Both are reformatted as dollars before they are compared.
        QCOMPARE(reportDollars(at(yearly[yearly.size() - 2], 2.5).toDouble()), incomeGross);
        QCOMPARE(reportDollars(at(yearly.back(), 5.3).toDouble()), expenses);
        for (bool detail : {true, false}) {
            const auto inc = print<IncomeReport>(range("2000", 1, "2019", 12, IncomeReport::ByType, detail));
            QCOMPARE(at(inc.back(), 4.5), incomeGross);
            const auto exp = print<ExpenseReport>(range("2000", 1, "2019", 12, ExpenseReport::ByDate, detail));
            QCOMPARE(at(exp.back(), 4.5), expenses);
        }
    }
};

QTEST_GUILESS_MAIN(TstIncExpReports)
#include "tst_incexpreports.moc"

// Progress over a run of months: an account's value on every day one of its holdings moved — each holding
// at its latest row on or before the day, live and archived counted once, values from before the first
// month carried in; one investment drawn a line per account that held it; empty runs and bad ranges told.
#include "SignedOnUser.h"
#include "core/inquiries/InvestProgress.h"
#include "core/reports/MonthReport.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;
namespace H = col::InvestHistory;

class TstInvestProgress final : public QObject {
    Q_OBJECT

    std::unique_ptr<tbtest::SignedOnUser> f;

    void history(const QString& account, const QString& name, const QString& day, double amount, bool archived = false) {
        tbtest::TestDb::insert(f->db, archived ? col::InvestHistArch::kTable : H::kTable,
                               {{H::VHUSER, f->state.USER_ID}, {H::VHACCOUNT, account}, {H::VHNAME, name},
                                {H::VHYRMNTHDY, day}, {H::VHAMOUNT, amount}});
    }
    static QStringList dayTexts(const AccountProgress& p) {
        QStringList out;
        for (const auto& row : p.days().rows) out << row[0].toString() + "=" + QString::number(row[1].toDouble(), 'f', 2);
        return out;
    }

private slots:
    void init() { f = std::make_unique<tbtest::SignedOnUser>(); }
    void cleanup() { f.reset(); }

    // Three holdings on one day add up; three rows of one holding on one day count once, the last.
    void accountValueByDay_data() {
        QTest::addColumn<bool>("oneHolding");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("three holdings") << false << QStringList{shortDate(QDate(2024, 3, 1)) + "=350.00"};
        QTest::newRow("one holding three times") << true << QStringList{shortDate(QDate(2024, 3, 1)) + "=50.00"};
    }
    void accountValueByDay() {
        QFETCH(bool, oneHolding);
        QFETCH(QStringList, days);
        history("A", oneHolding ? "X" : "X", "20240301", 100);
        history("A", oneHolding ? "X" : "Y", "20240301", 200);
        history("A", oneHolding ? "X" : "Z", "20240301", 50);
        AccountProgress p(f->state);
        QVERIFY(p.compute({"2024", 1, "2024", 12, "A"}).ok);
        QCOMPARE(dayTexts(p), days);
        QCOMPARE(p.chart().series.size(), size_t(1));
    }

    // A holding bought before the run, another priced in it, a third sold and archived in it: every day's
    // value is each holding's latest row on or before it, and the archived holding counts once.
    void valuesCarriedIn() {
        history("A", "Bond", "20231215", 1000);
        history("A", "Fund", "20240110", 300);
        history("A", "Fund", "20240210", 330.33);
        history("A", "Old", "20231101", 500, true);
        history("A", "Old", "20240120", 0, true);
        history("A", "Old", "20231101", 500);  // the same row, still live as well
        history("B", "Fund", "20240115", 9999);  // another account
        AccountProgress p(f->state);
        QVERIFY(p.compute({"2024", 1, "2024", 2, "A"}).ok);
        const auto d = [](int m, int day) { return shortDate(QDate(2024, m, day)); };
        QCOMPARE(dayTexts(p), (QStringList{d(1, 10) + "=1800.00", d(1, 20) + "=1300.00", d(2, 10) + "=1330.33"}));
        AccountProgress none(f->state);
        QVERIFY(none.compute({"2025", 1, "2025", 2, "C"}).ok);
        QVERIFY(none.days().rows.empty());
        QVERIFY(!none.chart().note.isEmpty());
    }

    void investmentByAccount() {
        history("A", "Fund", "20240110", 300);
        history("B", "Fund", "20240115", 50);
        history("A", "Fund", "20240210", 0);
        history("B", "Fund", "20240301", 75, true);
        history("A", "Other", "20240110", 1);
        InvestProgress p(f->state);
        QVERIFY(p.compute({"2024", 1, "2024", 3, "Fund"}).ok);
        QCOMPARE(p.rows().rows.size(), size_t(4));
        const ChartDescription chart = p.chart();
        QCOMPARE(chart.series.size(), size_t(2));
        QCOMPARE(chart.series[0].name, QStringLiteral("A"));
        QCOMPARE(chart.series[0].points.size(), size_t(2));
        QCOMPARE(chart.series[1].points.size(), size_t(2));  // its archived row among them
        QCOMPARE(chart.series[0].points[1].y, 0.0);
        QVERIFY(chart.xDays);
        QVERIFY(p.compute({"2024", 1, "2024", 3, "Nothing Like It"}).ok);
        QVERIFY(p.chart().series.empty());
        QVERIFY(!p.chart().note.isEmpty());
    }

    void rangesChecked_data() {
        QTest::addColumn<QString>("fromYear");
        QTest::addColumn<int>("fromMonth");
        QTest::addColumn<QString>("toYear");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::newRow("to before from") << "2025" << 3 << "2024" << "Fund" << kReportMonthOrder;
        QTest::newRow("letters") << "20x5" << 1 << "2025" << "Fund" << kReportYear;
        QTest::newRow("nothing chosen") << "2024" << 1 << "2024" << " " << QStringLiteral("Select an Investment to Display.");
    }
    void rangesChecked() {
        QFETCH(QString, fromYear);
        QFETCH(int, fromMonth);
        QFETCH(QString, toYear);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        InvestProgress p(f->state);
        const Outcome o = p.compute({fromYear, fromMonth, toYear, 2, subject});
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
    }
};

QTEST_GUILESS_MAIN(TstInvestProgress)
#include "tst_investprogress.moc"

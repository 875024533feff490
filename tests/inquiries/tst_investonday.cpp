// What the investments were worth on a day: a holding bought, priced, part-sold and archived, valued on
// days before, between and after those events; the latest of several rows of one day; a holding with rows
// both live and archived counted once; the groupings, shares and pie; days that are not on the calendar.
#include "SignedOnUser.h"
#include "core/inquiries/InvestOnDay.h"
#include "core/reports/MonthReport.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;
namespace H = col::InvestHistory;
using Grouping = InvestDayChoice::Grouping;

namespace {

struct Row {
    QString account, name, day;  // day "yyyyMMdd"
    double amount = 0;
    QString type = QStringLiteral("Fund");
    bool archived = false;
};

InvestDayChoice on(const QString& y, const QString& m, const QString& d, Grouping g = Grouping::Name, const QString& account = {}) {
    return {y, m, d, g, account};
}

}  // namespace

class TstInvestOnDay final : public QObject {
    Q_OBJECT

    std::unique_ptr<tbtest::SignedOnUser> f;

    void history(const Row& r) {
        tbtest::TestDb::insert(f->db, r.archived ? col::InvestHistArch::kTable : H::kTable,
                               {{H::VHUSER, f->state.USER_ID}, {H::VHCOMPANY, QStringLiteral("Granite")}, {H::VHACCOUNT, r.account},
                                {H::VHNAME, r.name}, {H::VHTYPE, r.type}, {H::VHYRMNTHDY, r.day}, {H::VHAMOUNT, r.amount}});
    }
    // "name=gross/percent" of each group, then the total row.
    static QStringList groupTexts(const InvestOnDay& q) {
        QStringList out;
        for (const auto& row : q.groups().rows) out << row[0].toString() + "=" + row[1].toString() + "/" + row[2].toString();
        return out;
    }

private slots:
    void init() {
        f = std::make_unique<tbtest::SignedOnUser>();
        // Growth Fund in account A: bought, priced, sold out, and its whole life archived since.
        history({"A", "Growth Fund", "20240110", 1000, "Fund", true});
        history({"A", "Growth Fund", "20240301", 1200, "Fund", true});
        history({"A", "Growth Fund", "20240501", 0, "Fund", true});
        // Harbor Bond in account A, live, part-sold.
        history({"A", "Harbor Bond", "20240201", 500, "Bond"});
        history({"A", "Harbor Bond", "20240401", 550.25, "Bond"});
        history({"A", "Harbor Bond", "20240410", 275.10, "Bond"});
        // Growth Fund in account B: bought again after an earlier, archived life in the same account.
        history({"B", "Growth Fund", "20240112", 90, "Fund", true});
        history({"B", "Growth Fund", "20240215", 300, "Fund"});
        // Another user's holding never counts.
        tbtest::TestDb::insert(f->db, H::kTable, {{H::VHUSER, "eve"}, {H::VHACCOUNT, "A"}, {H::VHNAME, "Growth Fund"},
                                                   {H::VHYRMNTHDY, "20240101"}, {H::VHAMOUNT, 1e6}});
    }
    void cleanup() { f.reset(); }

    void valueOnADay_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("before anything") << "1" << "5" << QStringList{};
        QTest::newRow("archived holding then held") << "2" << "20"
                                                    << QStringList{"Growth Fund=1300/72.22", "Harbor Bond=500/27.78", "Total:=1,800.00/"};
        QTest::newRow("after the price point") << "4" << "5"
                                               << QStringList{"Growth Fund=1500/73.16", "Harbor Bond=550.25/26.84", "Total:=2,050.25/"};
        QTest::newRow("on the day of the sale") << "04" << "10"
                                                << QStringList{"Growth Fund=1500/84.5", "Harbor Bond=275.1/15.5", "Total:=1,775.10/"};
        QTest::newRow("after the archived sale") << "6" << "1"
                                                 << QStringList{"Growth Fund=300/52.16", "Harbor Bond=275.1/47.84", "Total:=575.10/"};
    }
    void valueOnADay() {
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QStringList, groups);
        InvestOnDay q(f->state);
        QVERIFY(q.compute(on("2024", month, day)).ok);
        QCOMPARE(groupTexts(q), groups);
        // Every holding once: A's two and B's fund, or none before the first purchase.
        QCOMPARE(q.holdings().rows.size(), size_t(groups.isEmpty() ? 0 : 3));
        QCOMPARE(q.chart().slices.empty(), groups.isEmpty());
    }

    // Several rows of one day: the one recorded last is the holding's value.
    void latestOfTheDay() {
        history({"C", "Cedar Index", "20240601", 10});
        history({"C", "Cedar Index", "20240601", 20});
        InvestOnDay q(f->state);
        QVERIFY(q.compute(on("2024", "6", "1", Grouping::Name, "C")).ok);
        QCOMPARE(groupTexts(q), (QStringList{"Cedar Index=20/100", "Total:=20.00/"}));
    }

    // Values with fractions of a cent: the whole is rounded once, as the account's balance is.
    void totalRoundedOnce() {
        history({"C", "Alpha", "20240601", 10.004});
        history({"C", "Beta", "20240601", 20.004});
        InvestOnDay q(f->state);
        QVERIFY(q.compute(on("2024", "6", "2", Grouping::Name, "C")).ok);
        QCOMPARE(q.totalCents(), qint64(3001));
        QCOMPARE(q.groups().rows.back()[1].toString(), QStringLiteral("30.01"));
    }

    void groupings_data() {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("by type") << 0 << QString() << QStringList{"Bond=550.25/26.84", "Fund=1500/73.16", "Total:=2,050.25/"};
        QTest::newRow("by account") << 2 << QString() << QStringList{"A=1750.25/85.37", "B=300/14.63", "Total:=2,050.25/"};
        QTest::newRow("one account by amount") << 2 << "A" << QStringList{"A=1750.25/100", "Total:=1,750.25/"};
    }
    void groupings() {
        QFETCH(int, grouping);
        QFETCH(QString, account);
        QFETCH(QStringList, groups);
        InvestOnDay q(f->state);
        QVERIFY(q.compute(on("2024", "4", "9", Grouping(grouping), account)).ok);
        QCOMPARE(groupTexts(q), groups);
        if (!account.isEmpty()) {
            // The holdings from the smallest value to the largest.
            const int amount = [] {
                const auto cols = InvestOnDay::holdingColumns(true);
                for (size_t i = 0; i < cols.size(); ++i)
                    if (cols[i].column == H::VHAMOUNT) return int(i);
                return -1;
            }();
            QCOMPARE(q.holdings().rows.size(), size_t(2));
            QVERIFY(q.holdings().rows[0][size_t(amount)].toDouble() < q.holdings().rows[1][size_t(amount)].toDouble());
        }
        const ChartDescription pie = q.chart();
        QCOMPARE(pie.title, QStringLiteral("Investment Distribution"));
        QCOMPARE(pie.slices.front().rgb, quint32(0x000000));
    }

    void daysChecked_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        QTest::newRow("no year") << " " << "2" << "3" << kInvestYearMissing;
        QTest::newRow("no month") << "2024" << "" << "3" << kInvestMonthMissing;
        QTest::newRow("no day") << "2024" << "2" << "" << kInvestDayMissing;
        QTest::newRow("letters in the year") << "20x5" << "2" << "3" << kReportYear;
        QTest::newRow("31 February") << "2025" << "2" << "31" << QString();
        QTest::newRow("month 13") << "2025" << "13" << "1" << QString();
        QTest::newRow("day 0") << "2025" << "1" << "0" << QString();
    }
    void daysChecked() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, message);
        InvestOnDay q(f->state);
        const Outcome o = q.compute(on(year, month, day));
        QVERIFY(!o.ok);
        if (message.isEmpty())
            QVERIFY(o.message.contains(QStringLiteral("calendar")));
        else
            QCOMPARE(o.message, message);
        QVERIFY(InvestOnDay::check(on("2024", "2", "29")).ok);
    }

    void colours() {
        QCOMPARE(InvestOnDay::sliceColour(7), InvestOnDay::sliceColour(1));
        QCOMPARE(InvestOnDay::sliceColour(6), quint32(0xFFFF00));
    }
};

QTEST_GUILESS_MAIN(TstInvestOnDay)
#include "tst_investonday.moc"

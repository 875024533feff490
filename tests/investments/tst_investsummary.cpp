// The investment summary: rebuilt by name and by name/company from the latest history rows, kept in the
// order it was built in by later posts, Reset History repairing the latest marks, an account's total
// recalculated, and the totals line of bank, money-market and investment balances.
#include "InvestFixture.h"

#include <QtTest>

using namespace tb;
using namespace tbtest;

using Order = InvestSummaryUpkeep::Order;

class TestInvestSummary : public QObject {
    Q_OBJECT

    // Cedar Fund held in two accounts of two companies, Oak Bond in one, Pine Stock sold out.
    static void holdings(InvestFixture& f) {
        f.account(QStringLiteral("BR-1"), QStringLiteral("Granite Brokerage Services"));
        f.account(QStringLiteral("HS-7"), QStringLiteral("Harbor"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-10")));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 30, 12, QStringLiteral("2020-02-10"), QStringLiteral("Cedar Fund"),
                                   QStringLiteral("HS-7")));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 5, 200, QStringLiteral("2020-03-10"), QStringLiteral("Oak Bond")));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 10, 50, QStringLiteral("2020-04-10"), QStringLiteral("Pine Stock")));
        f.posted(InvestFixture::tx(QStringLiteral("Sell"), 10, 55, QStringLiteral("2020-05-10"), QStringLiteral("Pine Stock")));
    }

private slots:
    void rebuild_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("by name") << int(Order::ByName)
                                 << QStringList{"Cedar Fund|130|1360|", "Oak Bond|5|1000|", "Pine Stock|0|0|"};
        QTest::newRow("by name/company") << int(Order::ByNameCompany)
                                         << QStringList{"Cedar Fund|100|1000|Granite Br - BR-1",
                                                        "Cedar Fund|30|360|Harbor - HS-7",
                                                        "Oak Bond|5|1000|Granite Br - BR-1"};
    }
    void rebuild() {
        QFETCH(int, order);
        QFETCH(QStringList, rows);
        InvestFixture f;
        holdings(f);
        f.db.run(QStringLiteral("UPDATE InvestSummary SET VSPQTY = 1, VSAMOUNT = 1"));  // drifted
        f.db.run(QStringLiteral("INSERT INTO InvestSummary (VSUSER, VSNAME) VALUES ('bob', 'Not Ann''s')"));
        QCOMPARE(f.upkeep().rebuild(Order(order)), rows.size());
        QCOMPARE(f.summary(), rows);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM InvestSummary WHERE VSUSER = 'bob'")).toInt(), 1);
        QCOMPARE(f.upkeep().storedOrder(), Order(order));
        // The descriptive columns of a name come from its most recent latest row.
        QCOMPARE(f.scalar(QStringLiteral("SELECT VSTRDATE FROM InvestSummary WHERE VSNAME = 'Cedar Fund' "
                                         "ORDER BY VSTRDATE DESC")).toString(),
                 QStringLiteral("20200210"));
    }

    // Posts keep rebuilding the rows of their name in the order the summary was built in.
    void postsKeepTheOrder() {
        InvestFixture f;
        holdings(f);
        QCOMPARE(f.summary(), (QStringList{"Cedar Fund|130|1360|", "Oak Bond|5|1000|", "Pine Stock|0|0|"}));
        f.upkeep().rebuild(Order::ByNameCompany);
        f.posted(InvestFixture::tx(QStringLiteral("Sell"), 30, 11, QStringLiteral("2020-06-10"), QStringLiteral("Cedar Fund"),
                                   QStringLiteral("HS-7")));
        QCOMPARE(f.summary(), (QStringList{"Cedar Fund|100|1000|Granite Br - BR-1", "Oak Bond|5|1000|Granite Br - BR-1"}));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 1, 9, QStringLiteral("2020-06-11"), QStringLiteral("Elm Trust"),
                                   QStringLiteral("HS-7")));
        QVERIFY(f.summary().contains(QStringLiteral("Elm Trust|1|9|Harbor - HS-7")));
    }

    // A back-dated row left two marks in one holding (as older files have them): Reset History leaves the
    // one on the holding's last row, the accounts summed again from the repaired marks.
    void resetHistory() {
        InvestFixture f;
        holdings(f);
        f.db.run(QStringLiteral("UPDATE InvestHistory SET VHQRYMARK = '*' WHERE VHNAME = 'Pine Stock'"));
        f.db.run(QStringLiteral("UPDATE InvestHistory SET VHQRYMARK = ' ' WHERE VHNAME = 'Oak Bond'"));
        f.db.run(QStringLiteral("UPDATE InvestAccounts SET VABALNCE = 99"));
        QCOMPARE(f.upkeep().duplicateMarks(), 1);
        f.upkeep().resetHistory(Order::ByName);
        QCOMPARE(f.upkeep().duplicateMarks(), 0);
        QCOMPARE(f.latest(QStringLiteral("Pine Stock")).reason, QStringLiteral("Sell"));
        QCOMPARE(f.latest(QStringLiteral("Oak Bond")).quantity, 5.0);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM InvestHistory WHERE VHQRYMARK = '*'")).toInt(), 4);
        QCOMPARE(f.accountBalance(QStringLiteral("BR-1")), 2000.0);
        QCOMPARE(f.accountBalance(QStringLiteral("HS-7")), 360.0);
        QCOMPARE(f.summary(), (QStringList{"Cedar Fund|130|1360|", "Oak Bond|5|1000|", "Pine Stock|0|0|"}));
    }

    void recalculateAccount() {
        InvestFixture f;
        holdings(f);
        f.db.run(QStringLiteral("UPDATE InvestAccounts SET VABALNCE = 12345"));
        QCOMPARE(f.upkeep().recalculateAccount(QStringLiteral("BR-1")), 2000.0);
        QCOMPARE(f.accountBalance(QStringLiteral("BR-1")), 2000.0);
        QCOMPARE(f.accountBalance(QStringLiteral("HS-7")), 12345.0);
        f.upkeep().recalculateAllAccounts();
        QCOMPARE(f.accountBalance(QStringLiteral("HS-7")), 360.0);
    }

    void totals_data() {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing") << false
                                 << "Bank + Money Market + Investments: 0.00 = Bank: 0.00 + Investment: 0.00 + Money Market: 0.00";
        QTest::newRow("household") << true
                                   << "Bank + Money Market + Investments: 14,360.10 = Bank: 9,999.99 + Investment: 2,360.00 "
                                      "+ Money Market: 2,000.11";
    }
    void totals() {
        QFETCH(bool, filled);
        QFETCH(QString, line);
        InvestFixture f;
        if (filled) {
            holdings(f);
            f.bank(QStringLiteral("CHK-1"), 9999.99);
            f.bank(QStringLiteral("CHK-2"), 0.004);  // less than a cent, never shown as -0.00 or 0.01
            f.db.run(QStringLiteral("UPDATE InvestAccounts SET VAMNYMKBALC = 1000.055"));
            f.db.run(QStringLiteral("INSERT INTO BankAccounts (BKUSER, BKACCNT, BKBALNCE) VALUES ('bob', 'X', 5)"));
        }
        QCOMPARE(InvestSummaryUpkeep::totalsLine(f.upkeep().totals()), line);
    }
};

QTEST_GUILESS_MAIN(TestInvestSummary)
#include "tst_investsummary.moc"

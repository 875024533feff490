// Archiving sold-out holdings through a month: which holdings count as sold out by then, what moves (their
// transactions and history up to the limit, price points included) and what stays, the summary and balances
// after, a second run moving nothing, and the year and month a limit is made of.
#include "InvestFixture.h"
#include "core/investments/InvestArchive.h"
#include "core/investments/InvestPosting.h"
#include "core/shell/Money.h"

#include <QtTest>

using namespace tb;
using tbtest::InvestFixture;

class TstInvestArchive final : public QObject {
    Q_OBJECT
private slots:
    void limitKey_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("key");  // empty: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("March") << "2024" << 3 << "20240331" << "";
        QTest::newRow("blanks around the year") << " 2024 " << 12 << "20241231" << "";
        QTest::newRow("two digits") << "24" << 3 << "" << kArchiveYear;
        QTest::newRow("letters") << "20x4" << 3 << "" << kArchiveYear;
        QTest::newRow("no month") << "2024" << 0 << "" << kArchiveMonth;
    }
    void limitKey() {
        QFETCH(QString, year);
        QFETCH(int, month);
        QFETCH(QString, key);
        QFETCH(QString, refusal);
        QString why;
        const std::optional<QString> got = InvestArchive::limitKey(year, month, &why);
        QCOMPARE(got.value_or(QString()), key);
        QCOMPARE(why, refusal);
    }

    void soldOut_data() {
        QTest::addColumn<double>("sold");        // of 100 bought in January 2023
        QTest::addColumn<QString>("soldOn");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("holdings");       // archived
        QTest::newRow("99.5 of 100") << 99.5 << "2023-02-10" << "20230331" << 1;
        QTest::newRow("98 of 100") << 98.0 << "2023-02-10" << "20230331" << 0;
        QTest::newRow("sold in April, limit March") << 100.0 << "2023-04-10" << "20230331" << 0;
        QTest::newRow("sold in April, limit April") << 100.0 << "2023-04-10" << "20230431" << 1;
    }
    void soldOut() {
        QFETCH(double, sold);
        QFETCH(QString, soldOn);
        QFETCH(QString, limit);
        QFETCH(int, holdings);
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2023-01-10")));
        QVERIFY(f.posting().postPricePoint({{QStringLiteral("Granite Brokerage"), QStringLiteral("BR-1"),
                                             QStringLiteral("Cedar Fund")},
                                            QStringLiteral("*FINANCE"), QStringLiteral("Stock"), {}, QStringLiteral("CDF"),
                                            QDate(2023, 1, 20), 11})
                    .ok);
        f.posted(InvestFixture::tx(QStringLiteral("Sell"), sold, 12, soldOn));
        InvestArchive archive(f.db, QStringLiteral("ann"));
        const ArchivePlan plan = archive.plan(limit);
        QCOMPARE(plan.holdings, holdings);
        ArchivePlan moved;
        QVERIFY(archive.archive(limit, &moved).ok);
        QCOMPARE(moved.holdings, holdings);
        // Both transactions, and their two history rows with the price point between them.
        QCOMPARE(moved.transactions, holdings ? 2 : 0);
        QCOMPARE(moved.historyRows, holdings ? 3 : 0);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM InvestTransact")).toInt(), holdings ? 0 : 2);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM InvestTranArch")).toInt(), holdings ? 2 : 0);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM InvestHistArch")).toInt(), holdings ? 3 : 0);
        // The archive keeps what the rows said, the type and amounts by name, not by position.
        if (holdings)
            QCOMPARE(f.scalar(QStringLiteral("SELECT group_concat(VRTRANTYPE || ':' || VRAMOUNT, ',') FROM "
                                             "(SELECT * FROM InvestTranArch ORDER BY VRYRMNTHDY)"))
                         .toString(),
                     QStringLiteral("Purchase:1000.0,Sell:%1").arg(-sold * 12, 0, 'f', 1));
        // What is left makes the balance: nothing of an archived holding.
        if (holdings) QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), 0));
        // A second run finds nothing more to move.
        QVERIFY(archive.archive(limit, &moved).ok);
        QCOMPARE(moved.holdings, 0);
        QCOMPARE(moved.transactions, 0);
    }

    // A holding sold out by the limit and bought again after it: only its rows up to the limit move.
    void laterRowsStay() {
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2023-01-10")));
        f.posted(InvestFixture::tx(QStringLiteral("Sell"), 100, 12, QStringLiteral("2023-02-10")));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 30, 20, QStringLiteral("2023-06-10")));
        ArchivePlan moved;
        QVERIFY(InvestArchive(f.db, QStringLiteral("ann")).archive(QStringLiteral("20230331"), &moved).ok);
        QCOMPARE(moved.transactions, 2);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM InvestTransact")).toInt(), 1);
        QCOMPARE(f.latest().quantity, 30.0);
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), 600));
        QCOMPARE(f.summary(), QStringList{QStringLiteral("Cedar Fund|30|600|")});
    }
};

QTEST_GUILESS_MAIN(TstInvestArchive)
#include "tst_investarchive.moc"

// Price points of a holding's history: the value at the price on their date, the latest mark when they are
// the holding's last row (and not before), the summary and the account following; what a price point
// refuses; and deleting one (a trade's row is refused).
#include "InvestFixture.h"
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestPrice.h"
#include "core/shell/Money.h"

#include <QtTest>

using namespace tb;
using tbtest::HistoryValues;
using tbtest::InvestFixture;

namespace {

PricePoint point(double price, const QString& day, const QString& fraction = {}) {
    PricePoint p;
    p.holding = {QStringLiteral("Granite Brokerage"), QStringLiteral("BR-1"), QStringLiteral("Cedar Fund")};
    p.bookId = QStringLiteral("*FINANCE");
    p.type = QStringLiteral("Mutual Fund");
    p.symbol = QStringLiteral("CDF");
    p.date = QDate::fromString(day, Qt::ISODate);
    p.price = price;
    p.fraction = fraction;
    return p;
}

// 100 of Cedar Fund bought at 10 on 15 January 2020 and 50 at 12 on 1 March.
void bought(InvestFixture& f) {
    f.account(QStringLiteral("BR-1"));
    InvestTransaction first = InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15"));
    first.type = QStringLiteral("Mutual Fund");
    f.posted(first);
    f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 50, 12, QStringLiteral("2020-03-01")));
}

}  // namespace

class TstPricePoints final : public QObject {
    Q_OBJECT
private slots:
    // 150 held at a new price of 25 are worth 3,750: the price point is the latest row, the purchase before it
    // loses the mark, the summary row of the name and the account's balance show the value.
    void latestPricePoint() {
        InvestFixture f;
        bought(f);
        QString number;
        QVERIFY(f.posting().postPricePoint(point(25, QStringLiteral("2020-06-01")), &number).ok);
        QVERIFY(!number.isEmpty());
        const std::vector<HistoryValues> h = f.history();
        QCOMPARE(int(h.size()), 3);
        QCOMPARE(h[1].mark, QString());
        QCOMPARE(h[2].reason, QStringLiteral("Chart"));
        QCOMPARE(h[2].mark, QStringLiteral("*"));
        QCOMPARE(h[2].quantity, 150.0);
        QVERIFY(moneyEqual(h[2].amount, 3750));
        QCOMPARE(f.summary(), QStringList{QStringLiteral("Cedar Fund|150|3750|")});
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), 3750));
        // A fraction adds to the price: 25 3/4.
        QVERIFY(f.posting().postPricePoint(point(25, QStringLiteral("2020-07-01"), QStringLiteral("3/4"))).ok);
        QVERIFY(moneyEqual(f.latest().amount, 150 * 25.75));
    }

    // Dated before the holding's last row, a price point shows what was held then at its price, and the
    // marks, the summary and the balance stay as they were.
    void earlierPricePoint() {
        InvestFixture f;
        bought(f);
        QVERIFY(f.posting().postPricePoint(point(20, QStringLiteral("2020-02-01"))).ok);
        const std::vector<HistoryValues> h = f.history();
        QCOMPARE(int(h.size()), 3);
        QCOMPARE(h[1].reason, QStringLiteral("Chart"));
        QCOMPARE(h[1].mark, QString());
        QVERIFY(moneyEqual(h[1].amount, 2000));
        QCOMPARE(h[2].mark, QStringLiteral("*"));
        QCOMPARE(f.summary(), QStringList{QStringLiteral("Cedar Fund|150|1600|")});
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), 1600));
    }

    void refused_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no price") << 0.0 << "" << "CDF" << kPriceZero << "VHPRICE";
        QTest::newRow("fraction over zero") << 10.0 << "1/0" << "CDF" << kFractionZero << "VHFRACTION";
        QTest::newRow("two slashes") << 10.0 << "1/2/3" << "CDF" << kFractionSlash << "VHFRACTION";
        QTest::newRow("letters") << 10.0 << "a/b" << "CDF" << kFractionDigits << "VHFRACTION";
        QTest::newRow("no symbol") << 10.0 << "" << "  " << kSymbolBlank << "VHSYMBOL";
    }
    void refused() {
        QFETCH(double, price);
        QFETCH(QString, fraction);
        QFETCH(QString, symbol);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        InvestFixture f;
        bought(f);
        PricePoint p = point(price, QStringLiteral("2020-06-01"), fraction);
        p.symbol = symbol;
        const Outcome o = f.posting().postPricePoint(p);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, focus);
        QCOMPARE(int(f.history().size()), 2);
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), 1600));
    }

    // Deleting the latest price point gives the mark back to the holding's last row; a trade's row stays.
    void deleting() {
        InvestFixture f;
        bought(f);
        QVERIFY(f.posting().postPricePoint(point(25, QStringLiteral("2020-06-01"))).ok);
        const auto idOf = [&](const QString& reason, const QString& day) {
            return f.scalar(QStringLiteral("SELECT ID FROM InvestHistory WHERE VHTRANTYPE = ? AND VHYRMNTHDY = ?"),
                            {reason, day})
                .toLongLong();
        };
        const Outcome trade = f.posting().removeHistoryRow(idOf(QStringLiteral("Purchase"), QStringLiteral("20200115")));
        QVERIFY(!trade.ok);
        QCOMPARE(trade.message, QStringLiteral("   Mutual Fund") + kDeleteOnlyPricePoints);
        QCOMPARE(int(f.history().size()), 3);

        QVERIFY(f.posting().removeHistoryRow(idOf(QStringLiteral("Chart"), QStringLiteral("20200601"))).ok);
        const std::vector<HistoryValues> h = f.history();
        QCOMPARE(int(h.size()), 2);
        QCOMPARE(h[1].mark, QStringLiteral("*"));
        QCOMPARE(f.summary(), QStringList{QStringLiteral("Cedar Fund|150|1600|")});
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), 1600));
        // A row already gone is told, not deleted twice.
        QVERIFY(!f.posting().removeHistoryRow(idOf(QStringLiteral("Chart"), QStringLiteral("20200601"))).ok);
    }
};

QTEST_GUILESS_MAIN(TstPricePoints)
#include "tst_pricepoints.moc"

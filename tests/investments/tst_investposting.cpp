// Posting investment transactions: what each reason does to the holding's history, the summary, the account
// and its money-market balance; the checks that refuse a post with nothing written; editing and deleting
// taking their effect back; average cost; "Transfer To" and the holding synchronisation.
#include "InvestFixture.h"

#include "core/investments/AverageCost.h"
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestPrice.h"
#include "core/shell/Format.h"

#include <QtTest>

using namespace tb;
using namespace tbtest;

class TestInvestPosting : public QObject {
    Q_OBJECT

    // A holding of 100 shares bought at 10, with money-market synchronisation on: the account "BR-1" had
    // 5,000 in its money-market fund, mirrored by bank account "MM-9".
    static void boughtHundred(InvestFixture& f) {
        f.state.USEINVSTACCNTMM_FLG = true;
        f.bank(QStringLiteral("MM-9"), 5000);
        f.account(QStringLiteral("BR-1"), QStringLiteral("Granite Brokerage"), 5000, QStringLiteral("MM-9"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15")));
    }

private slots:
    void reasons_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount");    // VRAMOUNT, signed
        QTest::addColumn<double>("held");      // history quantity after it
        QTest::addColumn<double>("cost");      // history amount after it = summary value = account balance
        QTest::addColumn<double>("moneyMarket");
        QTest::newRow("Purchase") << "Purchase" << 50.0 << 12.0 << 600.0 << 150.0 << 1600.0 << 3400.0;
        QTest::newRow("Sell at average cost") << "Sell" << 40.0 << 15.0 << -600.0 << 60.0 << 600.0 << 4600.0;
        // A split keeps what the holding cost, whatever price it is entered at (100 at 10 cost 1,000).
        QTest::newRow("Split keeps the cost") << "Split" << 200.0 << 5.5 << 1100.0 << 200.0 << 1000.0 << 4000.0;
        QTest::newRow("Split at the market price") << "Split" << 200.0 << 20.0 << 4000.0 << 200.0 << 1000.0 << 4000.0;
        QTest::newRow("Dividend") << "Dividend" << 2.0 << 11.0 << 22.0 << 102.0 << 1022.0 << 4000.0;
        QTest::newRow("Split Off") << "Split Off" << 10.0 << 3.0 << 30.0 << 110.0 << 1030.0 << 4000.0;
        QTest::newRow("Rename adds") << "Rename" << 5.0 << 10.0 << 50.0 << 105.0 << 1050.0 << 4000.0;
        QTest::newRow("Merger adds") << "Merger" << 20.0 << 10.0 << 200.0 << 120.0 << 1200.0 << 4000.0;
        QTest::newRow("Transfer From") << "Transfer From" << 30.0 << 12.0 << -360.0 << 70.0 << 700.0 << 4000.0;
        QTest::newRow("Transfer To") << "Transfer To" << 25.0 << 8.0 << 200.0 << 125.0 << 1200.0 << 4000.0;
    }
    void reasons() {
        QFETCH(QString, reason);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, amount);
        QFETCH(double, held);
        QFETCH(double, cost);
        QFETCH(double, moneyMarket);
        InvestFixture f;
        boughtHundred(f);
        QCOMPARE(f.moneyMarket(QStringLiteral("BR-1")), 4000.0);
        InvestTransaction t = InvestFixture::tx(reason, quantity, price, QStringLiteral("2020-02-01"));
        const Outcome o = f.posting().post(t);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(t.amount, amount);
        QCOMPARE(t.signedPrice, amount / quantity);
        QCOMPARE(t.tran, QStringLiteral("         2"));
        QCOMPARE(t.company, QStringLiteral("Granite Brokerage"));

        const std::vector<HistoryValues> h = f.history();
        QCOMPARE(int(h.size()), 2);
        QCOMPARE(h[0].mark, QString());
        QCOMPARE(h[1].mark, QStringLiteral("*"));
        QCOMPARE(h[1].reason, reason);
        QCOMPARE(h[1].quantity, held);
        QVERIFY(moneyEqual(h[1].amount, cost));
        QCOMPARE(f.summary(), QStringList{QStringLiteral("Cedar Fund|%1|%2|").arg(held).arg(cost)});
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), cost));
        QVERIFY(moneyEqual(f.moneyMarket(QStringLiteral("BR-1")), moneyMarket));
        QVERIFY(moneyEqual(f.bankBalance(QStringLiteral("MM-9")), moneyMarket));
        // The history row and the transaction point at each other.
        QCOMPARE(f.scalar(QStringLiteral("SELECT VHPRSLTRAN FROM InvestHistory WHERE VHTRAN = ?"), {t.histTran}).toString(),
                 t.tran);
    }

    // A buyer's commission is part of what the shares cost and is paid from the money market with the
    // amount; a seller's comes off the proceeds. The transaction's total stays quantity times price.
    void commission_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("cost");         // the holding's cost after it
        QTest::addColumn<double>("moneyMarket");  // after it; 4,000 before
        QTest::addColumn<bool>("posted");
        QTest::newRow("purchase") << "Purchase" << 50.0 << 12.0 << 1609.95 << 3390.05 << true;
        QTest::newRow("sale") << "Sell" << 40.0 << 15.0 << 600.0 << 4590.05 << true;
        QTest::newRow("purchase the fund cannot pay with it") << "Purchase" << 400.0 << 10.0 << 1000.0 << 4000.0
                                                              << false;
    }
    void commission() {
        QFETCH(QString, reason);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, cost);
        QFETCH(double, moneyMarket);
        QFETCH(bool, posted);
        InvestFixture f;
        boughtHundred(f);
        InvestTransaction t = InvestFixture::tx(reason, quantity, price, QStringLiteral("2020-02-01"));
        t.commission = 9.95;
        const Outcome o = f.posting().post(t);
        QCOMPARE(o.ok, posted);
        if (!posted) QCOMPARE(o.message, kInsufficientFunds);
        else QCOMPARE(t.amount, (reason == "Sell" ? -1 : 1) * quantity * price);
        const std::vector<HistoryValues> h = f.history();
        QVERIFY(moneyEqual(h.back().amount, cost));
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), cost));
        QVERIFY(moneyEqual(f.moneyMarket(QStringLiteral("BR-1")), moneyMarket));
        QVERIFY(moneyEqual(f.bankBalance(QStringLiteral("MM-9")), moneyMarket));
    }

    // A file written before account numbers were trimmed may hold one with a blank after it; the number as
    // typed or as listed finds it either way.
    void accountStoredWithABlankIsFound_data() {
        QTest::addColumn<QString>("posted");
        QTest::newRow("as typed") << "BR-7";
        QTest::newRow("as listed") << "BR-7 ";
    }
    void accountStoredWithABlankIsFound() {
        QFETCH(QString, posted);
        InvestFixture f;
        f.account(QStringLiteral("BR-7 "));
        InvestTransaction t = InvestFixture::tx(QStringLiteral("Purchase"), 10, 10, QStringLiteral("2020-01-15"),
                                                QStringLiteral("Cedar Fund"), posted);
        const Outcome o = f.posting().post(t);
        QVERIFY2(o.ok, qPrintable(o.message));
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-7 ")), 100.0));
    }

    void refusals_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("quantity zero") << "quantity" << "0" << kQuantityZero << "VRPQTY";
        QTest::newRow("quantity negative") << "quantity" << "-5" << kQuantityNegative << "VRPQTY";
        QTest::newRow("price zero") << "price" << "0" << kPriceZero << "VRPRICE";
        QTest::newRow("price negative") << "price" << "-2" << kPriceNegative << "VRPRICE";
        QTest::newRow("fraction 3/0") << "fraction" << "3/0" << kFractionZero << "VRFRACTION";
        QTest::newRow("fraction a/b") << "fraction" << "a/b" << kFractionDigits << "VRFRACTION";
        QTest::newRow("fraction 1/2/3") << "fraction" << "1/2/3" << kFractionSlash << "VRFRACTION";
        QTest::newRow("symbol blank") << "symbol" << " " << kSymbolBlank << "VRSYMBOL";
        QTest::newRow("symbol with quote") << "symbol" << "CD'F" << kSymbolCharacters << "VRSYMBOL";
        QTest::newRow("symbol with blank") << "symbol" << "CD F" << kSymbolCharacters << "VRSYMBOL";
        QTest::newRow("no name") << "name" << "" << kNameBlank << "VRNAME";
        QTest::newRow("no date") << "date" << "" << kNoDate << "VRPRDATE";
        QTest::newRow("date 1850") << "date" << "1850-06-01" << kDateRange << "VRPRDATE";
        QTest::newRow("date 2100") << "date" << "2100-01-01" << kDateRange << "VRPRDATE";
        QTest::newRow("no account") << "account" << "" << kAccountBlank << "VRACCOUNT";
        QTest::newRow("unknown account") << "account" << "ZZ-0" << accountNotOnFile(QStringLiteral("ZZ-0")) << "VRACCOUNT";
        QTest::newRow("closed account") << "account" << "OLD-1" << accountClosed(QStringLiteral("OLD-1")) << "VRACCOUNT";
        QTest::newRow("unknown reason") << "reason" << "Gift" << kReasonUnknown << "VRTRANTYPE";
        QTest::newRow("sale beyond holding") << "sell" << "100.5"
                                             << "Only 100 of Cedar Fund are held in Account BR-1 on {date}: 100.5 "
                                                "cannot be Sold or Transferred out. Correct or delete the Sale first."
                                             << "VRPQTY";
        QTest::newRow("purchase beyond money market") << "quantity" << "401" << kInsufficientFunds << "VRPQTY";
    }
    void refusals() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        InvestFixture f;
        boughtHundred(f);
        f.account(QStringLiteral("OLD-1"), QStringLiteral("Granite Brokerage"), 0, {}, QStringLiteral("C"));
        InvestTransaction t = InvestFixture::tx(QStringLiteral("Purchase"), 10, 10, QStringLiteral("2020-02-01"));
        if (field == QLatin1String("quantity")) t.quantity = value.toDouble();
        if (field == QLatin1String("price")) t.price = value.toDouble();
        if (field == QLatin1String("fraction")) t.fraction = value;
        if (field == QLatin1String("symbol")) t.symbol = value;
        if (field == QLatin1String("name")) t.name = value;
        if (field == QLatin1String("date")) t.date = QDateTime(QDate::fromString(value, Qt::ISODate), QTime(0, 0));
        if (field == QLatin1String("account")) t.account = value;
        if (field == QLatin1String("reason")) t.reason = value;
        if (field == QLatin1String("sell")) {
            t.reason = QStringLiteral("Sell");
            t.quantity = value.toDouble();
        }
        message.replace(QStringLiteral("{date}"), shortDate(QDate(2020, 2, 1)));
        const InvestTransaction given = t;
        const QString before = f.snapshot();
        const Outcome o = f.posting().post(t);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, focus);
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(t.id, given.id);
        QCOMPARE(t.tran, given.tran);
    }

    // The bypass button lets a bond without a symbol through.
    void bypassSymbol() {
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        InvestTransaction t = InvestFixture::tx(QStringLiteral("Purchase"), 10, 100);
        t.symbol.clear();
        InvestPostOptions bypass;
        bypass.checkSymbol = false;
        QVERIFY(f.posting().post(t, bypass).ok);
        QCOMPARE(f.latest().quantity, 10.0);
    }

    // Editing moves history, summary, balance and money market by the difference; raising a purchase past
    // the money-market balance is refused with nothing changed.
    void editing() {
        InvestFixture f;
        boughtHundred(f);
        InvestTransaction t = f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 50, 20, QStringLiteral("2020-03-01")));
        QCOMPARE(f.moneyMarket(QStringLiteral("BR-1")), 3000.0);
        t.quantity = 60;
        QVERIFY(f.posting().post(t).ok);
        QCOMPARE(f.latest().quantity, 160.0);
        QCOMPARE(f.accountBalance(QStringLiteral("BR-1")), 2200.0);
        QCOMPARE(f.moneyMarket(QStringLiteral("BR-1")), 2800.0);
        QCOMPARE(f.bankBalance(QStringLiteral("MM-9")), 2800.0);
        QCOMPARE(int(f.history().size()), 2);

        const QString before = f.snapshot();
        InvestTransaction raised = t;
        raised.price = 70;  // 60 x 70 = 4,200: 3,000 more than before, with 2,800 in the fund
        const Outcome o = f.posting().post(raised);
        QCOMPARE(o.message, kInsufficientFunds);
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(raised.price, 70.0);  // the row stays as the user typed it, to be corrected

        // Moving it to another account takes its history row and effect along.
        f.account(QStringLiteral("BR-2"), QStringLiteral("Harbor Securities"), 5000);
        t.account = QStringLiteral("BR-2");
        QVERIFY(f.posting().post(t).ok);
        QCOMPARE(f.latest().quantity, 100.0);
        QCOMPARE(f.latest(QStringLiteral("Cedar Fund"), QStringLiteral("BR-2")).quantity, 60.0);
        QCOMPARE(f.accountBalance(QStringLiteral("BR-1")), 1000.0);
        QCOMPARE(f.accountBalance(QStringLiteral("BR-2")), 1200.0);
        QCOMPARE(f.moneyMarket(QStringLiteral("BR-1")), 4000.0);
        QCOMPARE(f.moneyMarket(QStringLiteral("BR-2")), 3800.0);
        QCOMPARE(t.company, QStringLiteral("Harbor Securities"));
    }

    // Deleting a transaction takes back everything its post did.
    void deleting() {
        InvestFixture f;
        boughtHundred(f);
        const QString bought = f.snapshot();
        const InvestTransaction sale = f.posted(InvestFixture::tx(QStringLiteral("Sell"), 40, 15, QStringLiteral("2020-04-01")));
        QCOMPARE(f.moneyMarket(QStringLiteral("BR-1")), 4600.0);
        QVERIFY(f.posting().remove(sale.id).ok);
        QCOMPARE(f.snapshot(), bought);
        QCOMPARE(f.posting().remove(sale.id).message, kInvestTranGone);
    }

    // Taking back a sale whose proceeds were spent would overdraw the money market: refused.
    void deletingSpentSale() {
        InvestFixture f;
        boughtHundred(f);
        const InvestTransaction sale = f.posted(InvestFixture::tx(QStringLiteral("Sell"), 100, 12, QStringLiteral("2020-04-01")));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 520, 10, QStringLiteral("2020-05-01")));
        QCOMPARE(f.moneyMarket(QStringLiteral("BR-1")), 0.0);
        const QString before = f.snapshot();
        QCOMPARE(f.posting().remove(sale.id).message, kInsufficientFunds);
        QCOMPARE(f.snapshot(), before);
    }

    // Deleting a purchase that a later sale needs is refused: the sale would exceed what is held.
    void deletingNeededPurchase() {
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        const InvestTransaction buy = f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10));
        f.posted(InvestFixture::tx(QStringLiteral("Sell"), 60, 10, QStringLiteral("2020-06-01")));
        const QString before = f.snapshot();
        QVERIFY(f.posting().remove(buy.id).message.startsWith(QStringLiteral("Only 0 of Cedar Fund")));
        QCOMPARE(f.snapshot(), before);
    }

    // Price points recorded while the transaction was in view go with it when asked.
    void deletingWithPriceHistory() {
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        const InvestTransaction buy = f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10));
        f.db.run(QStringLiteral("INSERT INTO InvestHistory (VHUSER, VHCOMPANY, VHACCOUNT, VHTRAN, VHNAME, VHYRMNTHDY, "
                                "VHPQTY, VHCLCPRICE, VHAMOUNT, VHTRANTYPE, VHPRSLTRAN) VALUES ('ann', 'Granite Brokerage', "
                                "'BR-1', '        99', 'Cedar Fund', '20200301', 100, 12, 1200, 'Chart', ?)"),
                 {buy.tran});
        QVERIFY(f.posting().remove(buy.id, true).ok);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM InvestHistory")).toInt(), 0);
        QCOMPARE(f.summary(), QStringList());
        QCOMPARE(f.accountBalance(QStringLiteral("BR-1")), 0.0);
    }

    void averageCost_data() {
        QTest::addColumn<QStringList>("steps");  // "P qty price" or "S qty price", one per day
        QTest::addColumn<double>("expected");    // -1: nothing held, the label stays empty
        QTest::newRow("one purchase") << QStringList{"P 100 10"} << 10.0;
        QTest::newRow("two purchases") << QStringList{"P 100 10", "P 100 20"} << 15.0;
        QTest::newRow("sale keeps the average") << QStringList{"P 100 10", "P 100 20", "S 50 40"} << 15.0;
        QTest::newRow("purchase after a sale") << QStringList{"P 100 10", "P 100 20", "S 50 40", "P 50 30"} << 18.75;
        QTest::newRow("sold out") << QStringList{"P 100 10", "S 40 9", "S 60 11"} << -1.0;
        QTest::newRow("bought again after selling out") << QStringList{"P 100 10", "S 100 9", "P 10 7"} << 7.0;
    }
    void averageCost() {
        QFETCH(QStringList, steps);
        QFETCH(double, expected);
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        QDate day(2021, 1, 4);
        for (const QString& s : steps) {
            const QStringList p = s.split(QLatin1Char(' '));
            f.posted(InvestFixture::tx(p[0] == QLatin1String("P") ? QStringLiteral("Purchase") : QStringLiteral("Sell"),
                                       p[1].toDouble(), p[2].toDouble(), day.toString(Qt::ISODate)));
            day = day.addDays(1);
        }
        const auto cost = AverageCost::ComputeAverageCost(f.db, QStringLiteral("ann"),
                                                          {QStringLiteral("Granite Brokerage"), QStringLiteral("BR-1"),
                                                           QStringLiteral("Cedar Fund")});
        if (expected < 0) {
            QVERIFY(!cost);
            QCOMPARE(AverageCost::label(cost), QString());
        } else {
            QVERIFY(cost);
            QCOMPARE(*cost, expected);
        }
    }

    // "Transfer To" into another broker's account moves the holding's later rows there: the sale dated
    // after the transfer leaves the old account, which can then transfer all its shares out.
    void transferTo() {
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        f.account(QStringLiteral("HS-7"), QStringLiteral("Harbor Securities"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-10")));
        const InvestTransaction sale = f.posted(InvestFixture::tx(QStringLiteral("Sell"), 20, 14, QStringLiteral("2021-03-01")));

        InvestTransaction in = InvestFixture::tx(QStringLiteral("Transfer To"), 100, 10, QStringLiteral("2021-01-01"),
                                                 QStringLiteral("Cedar Fund"), QStringLiteral("HS-7"));
        InvestPostOptions later;
        later.moveLaterFromAccount = QStringLiteral("BR-1");
        later.moveLaterAfterKey = QStringLiteral("20210101");
        QVERIFY(f.posting().post(in, later).ok);
        QVERIFY(f.posted(InvestFixture::tx(QStringLiteral("Transfer From"), 100, 10, QStringLiteral("2021-01-01"))).id > 0);

        const auto moved = InvestTransactStore::load(f.db, sale.id);
        QCOMPARE(moved->account, QStringLiteral("HS-7"));
        QCOMPARE(moved->company, QStringLiteral("Harbor Securities"));
        QCOMPARE(f.latest().quantity, 0.0);
        QCOMPARE(f.latest(QStringLiteral("Cedar Fund"), QStringLiteral("HS-7")).quantity, 80.0);
        QCOMPARE(int(f.history(QStringLiteral("Cedar Fund"), QStringLiteral("HS-7")).size()), 2);
        QCOMPARE(f.accountBalance(QStringLiteral("BR-1")), 0.0);
        QCOMPARE(f.accountBalance(QStringLiteral("HS-7")), 800.0);
        QCOMPARE(f.summary(), QStringList{QStringLiteral("Cedar Fund|80|800|")});
    }

    // Shares moved between two of the user's accounts carry the cost they had: whatever price the transfer is
    // entered at, and in whichever order its two sides are posted, the accounts together hold what they held.
    void transferKeepsTheCost_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("fromFirst");  // the "Transfer From" posted before the "Transfer To"
        QTest::addColumn<double>("left");     // BR-1 after the transfer
        QTest::addColumn<double>("moved");    // HS-7 after it
        QTest::newRow("all, out first") << 100.0 << true << 0.0 << 1000.0;
        QTest::newRow("all, in first") << 100.0 << false << 0.0 << 1000.0;
        QTest::newRow("part, out first") << 40.0 << true << 600.0 << 400.0;
        QTest::newRow("part, in first") << 40.0 << false << 600.0 << 400.0;
    }
    void transferKeepsTheCost() {
        QFETCH(double, quantity);
        QFETCH(bool, fromFirst);
        QFETCH(double, left);
        QFETCH(double, moved);
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        f.account(QStringLiteral("HS-7"), QStringLiteral("Harbor Securities"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-10")));
        // Entered at the market price of the day, 15.
        const InvestTransaction out = InvestFixture::tx(QStringLiteral("Transfer From"), quantity, 15, QStringLiteral("2021-01-01"));
        const InvestTransaction in = InvestFixture::tx(QStringLiteral("Transfer To"), quantity, 15, QStringLiteral("2021-01-01"),
                                                       QStringLiteral("Cedar Fund"), QStringLiteral("HS-7"));
        InvestTransaction posted;
        if (fromFirst) {
            f.posted(out);
            posted = f.posted(in);
        } else {
            f.posted(in);
            posted = f.posted(out);
        }
        QVERIFY(posted.id > 0);
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), left));
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("HS-7")), moved));
        QVERIFY(moneyEqual(f.latest(QStringLiteral("Cedar Fund"), QStringLiteral("HS-7")).amount, moved));
        // Without its other side a transfer in counts at the price it was entered at.
        QVERIFY(f.posting().remove(fromFirst ? InvestTransactStore::ofHolding(f.db, QStringLiteral("ann"),
                                                                             {QStringLiteral("Granite Brokerage"),
                                                                              QStringLiteral("BR-1"),
                                                                              QStringLiteral("Cedar Fund")})
                                                   .back()
                                                   .id
                                             : posted.id)
                    .ok);
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), 1000.0));
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("HS-7")), quantity * 15));
    }

    // A holding whose history drifted from its transactions (numbers lost, a row gone, a stray row, marks
    // misplaced) is rebuilt: purchases 100 and 50 and a sale of 30 give 100, 150 and 120, the last marked;
    // a price point keeps its place and shows what was held at its date.
    void synchronise() {
        InvestFixture f;
        f.account(QStringLiteral("BR-1"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-10")));
        const InvestTransaction second = f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 50, 13, QStringLiteral("2020-02-10")));
        f.posted(InvestFixture::tx(QStringLiteral("Sell"), 30, 15, QStringLiteral("2020-03-10")));
        f.db.run(QStringLiteral("INSERT INTO InvestHistory (VHUSER, VHCOMPANY, VHACCOUNT, VHTRAN, VHNAME, VHYRMNTHDY, VHPQTY, "
                                "VHCLCPRICE, VHAMOUNT, VHTRANTYPE, VHQRYMARK) VALUES ('ann', 'Granite Brokerage', 'BR-1', "
                                "'        50', 'Cedar Fund', '20200215', 1, 14, 14, 'Chart', '*')"));
        f.db.run(QStringLiteral("INSERT INTO InvestHistory (VHUSER, VHCOMPANY, VHACCOUNT, VHTRAN, VHNAME, VHYRMNTHDY, VHPQTY, "
                                "VHAMOUNT, VHTRANTYPE, VHQRYMARK) VALUES ('ann', 'Granite Brokerage', 'BR-1', '        51', "
                                "'Cedar Fund', '20190101', 999, 9990, 'Purchase', '*')"));
        f.db.run(QStringLiteral("DELETE FROM InvestHistory WHERE VHTRAN = ?"), {second.histTran});
        f.db.run(QStringLiteral("UPDATE InvestHistory SET VHPQTY = 7, VHQRYMARK = '*'"));

        QVERIFY(f.posting().SynchronizeHolding({QStringLiteral("Granite Brokerage"), QStringLiteral("BR-1"),
                                                QStringLiteral("Cedar Fund")}).ok);
        const std::vector<HistoryValues> h = f.history();
        QCOMPARE(int(h.size()), 4);
        QCOMPARE(h[0].quantity, 100.0);
        QCOMPARE(h[1].quantity, 150.0);
        QCOMPARE(h[2].reason, QStringLiteral("Chart"));
        QCOMPARE(h[2].quantity, 150.0);
        QCOMPARE(h[2].amount, 2100.0);
        QCOMPARE(h[3].quantity, 120.0);
        QVERIFY(moneyEqual(h[3].amount, 1000.0 + 650.0 - 1650.0 * 30 / 150));
        for (int i = 0; i < 3; ++i) QCOMPARE(h[size_t(i)].mark, QString());
        QCOMPARE(h[3].mark, QStringLiteral("*"));
        QVERIFY(!InvestTransactStore::load(f.db, second.id)->histTran.isEmpty());
        QCOMPARE(InvestTransactStore::load(f.db, second.id)->histTran == second.histTran, false);
        QVERIFY(moneyEqual(f.accountBalance(QStringLiteral("BR-1")), h[3].amount));
    }
};

QTEST_GUILESS_MAIN(TestInvestPosting)
#include "tst_investposting.moc"

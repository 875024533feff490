// Rewriting holdings wholesale: the refusals that write nothing, an account number changed (to a new number
// and into an account on file), a holding renamed, a holding and a whole account merged, and a cancel half
// way that leaves every table as it was.
#include "InvestFixture.h"

#include "core/investments/InvestArchive.h"
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestRegroup.h"

#include <QtTest>

using namespace tb;
using namespace tbtest;

namespace {

// These are the account, holding name and company shared by most cases; books() and the account
// defaults put Cedar Fund under Granite Brokerage in BR-1.
const QString kBr1 = QStringLiteral("BR-1");
const QString kCedar = QStringLiteral("Cedar Fund");
const QString kGranite = QStringLiteral("Granite Brokerage");

// This builds a fixture transaction for any holding and gives it a symbol, CDF by default. Symbols
// matter in the rename and merge rows that carry them.
InvestTransaction txIn(const QString& reason, double quantity, double price, const QString& day, const QString& name,
                       const QString& account, const QString& symbol = QStringLiteral("CDF")) {
    InvestTransaction t = InvestFixture::tx(reason, quantity, price, day, name, account);
    t.symbol = symbol;
    return t;
}

}  // namespace

// Each case builds its own fixture, runs an InvestRegroup operation and then checks the stored
// rows, balances, money markets and summary. Refusals and cancels must leave the snapshot
// unchanged.
class TestInvestRegroup : public QObject {
    Q_OBJECT

    static InvestRegroup regroup(InvestFixture& f) {
        InvestRegroup r(f.db, f.state);
        r.setToday(QDate(2024, 5, 20));
        return r;
    }
    int count(InvestFixture& f, const QString& sql, const QVariantList& params = {}) {
        return f.scalar(sql, params).toInt();
    }
    // The latest amounts of the account's holdings.
    static double latestSum(InvestFixture& f, const QString& account) {
        return f.scalar(QStringLiteral("SELECT TOTAL(VHAMOUNT) FROM InvestHistory WHERE VHACCOUNT = ? AND VHQRYMARK = '*'"),
                        {account})
            .toDouble();
    }

    // BR-1 holds 100 Cedar Fund and 10 Oak Bond and sold out its Pine Stock; BR-2 keeps its money market of
    // 500 in bank account MM-2; CL-0 is closed; HS-7 holds nothing.
    static void books(InvestFixture& f) {
        // MM-2 is created before BR-2, which names it as its money market.
        f.bank(QStringLiteral("MM-2"), 500);
        f.account(kBr1);
        f.account(QStringLiteral("BR-2"), kGranite, 500, QStringLiteral("MM-2"));
        f.account(QStringLiteral("HS-7"), QStringLiteral("Harbor"));
        // The fifth argument marks CL-0 as closed, which the rows that change or merge into it
        // expect to be refused.
        f.account(QStringLiteral("CL-0"), kGranite, 0, {}, QStringLiteral("C"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15")));
        f.posted(txIn(QStringLiteral("Purchase"), 10, 95, QStringLiteral("2020-01-20"), QStringLiteral("Oak Bond"), kBr1));
        f.posted(txIn(QStringLiteral("Purchase"), 5, 20, QStringLiteral("2020-01-20"), QStringLiteral("Pine Stock"), kBr1));
        f.posted(txIn(QStringLiteral("Sell"), 5, 22, QStringLiteral("2020-03-20"), QStringLiteral("Pine Stock"), kBr1));
        f.posted(txIn(QStringLiteral("Purchase"), 7, 30, QStringLiteral("2020-01-20"), QStringLiteral("Elm Trust"),
                      QStringLiteral("BR-2")));
    }

private slots:
    // Each row names an operation, its up-to-three arguments and the exact refusal message. Both
    // the plan call and the doing call must give that message.
    void refusals_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("first");   // the account changed or merged, or the holding's name in BR-1
        QTest::addColumn<QString>("second");  // the number or account to go to, or the new name
        QTest::addColumn<QString>("third");   // the name merged into
        QTest::addColumn<QString>("message");
        const QString pine = QStringLiteral("Pine Stock");
        const HoldingKey pineHeld{kGranite, kBr1, pine};
        // Arguments are trimmed before they are checked: "   " counts as blank and " BR-1 " counts
        // as BR-1 itself.
        QTest::newRow("change to blank") << "change" << kBr1 << "   " << "" << kChangeToBlank;
        QTest::newRow("change to a quote") << "change" << kBr1 << "B'2" << "" << kChangeToQuote;
        QTest::newRow("change to a double quote") << "change" << kBr1 << "B\"2" << "" << kChangeToQuote;
        QTest::newRow("change to itself") << "change" << kBr1 << " BR-1 " << "" << kChangeToSame;
        QTest::newRow("change an account not on file") << "change" << "ZZ-9" << "B2" << "" << accountNotOnFile("ZZ-9");
        QTest::newRow("change into a closed account") << "change" << kBr1 << "CL-0" << "" << accountClosed("CL-0");
        // Changing BR-2's number into BR-1 is refused while BR-2's money market is kept in bank
        // account MM-2. The message names both accounts and the bank account.
        QTest::newRow("merge a money market kept in a bank")
            << "change" << "BR-2" << kBr1 << "" << moneyMarketLinked("BR-2", "MM-2", kBr1);
        QTest::newRow("rename to blank") << "rename" << kCedar << "  " << "" << kNewNameBlank;
        QTest::newRow("rename to itself") << "rename" << kCedar << " Cedar Fund" << "" << kNewNameSame;
        QTest::newRow("rename to a name held") << "rename" << kCedar << "Oak Bond" << "" << nameAlreadyHeld(kBr1, "Oak Bond");
        // A name whose holding is sold out still counts as held in the account, so renaming to
        // Pine Stock is refused like renaming to Oak Bond.
        QTest::newRow("rename to a name sold out") << "rename" << kCedar << pine << "" << nameAlreadyHeld(kBr1, pine);
        // A sold-out holding has nothing to rename or merge. The message names the full holding
        // key built from Granite Brokerage, BR-1 and Pine Stock.
        QTest::newRow("rename what is sold out") << "rename" << pine << "Pine Two" << "" << nothingHeld(pineHeld);
        QTest::newRow("merge into no account") << "merge" << kCedar << " " << "X" << kMergeAccountBlank;
        QTest::newRow("merge into an account not on file") << "merge" << kCedar << "ZZ-9" << "X" << accountNotOnFile("ZZ-9");
        QTest::newRow("merge into a closed account") << "merge" << kCedar << "CL-0" << "X" << accountClosed("CL-0");
        QTest::newRow("merge into no name") << "merge" << kCedar << "HS-7" << " " << kMergeNameBlank;
        // "Cedar Fund " trims to the holding's own name in its own account, so the merge would go
        // into itself.
        QTest::newRow("merge into itself") << "merge" << kCedar << kBr1 << "Cedar Fund " << kMergeIntoItself;
        QTest::newRow("merge what is sold out") << "merge" << pine << "HS-7" << pine << nothingHeld(pineHeld);
        QTest::newRow("merge an account into itself") << "account" << kBr1 << kBr1 << "" << kMergeAccountIntoItself;
        QTest::newRow("merge an account into none") << "account" << kBr1 << "" << "" << kMergeAccountBlank;
        QTest::newRow("merge an account not on file") << "account" << "ZZ-9" << kBr1 << "" << accountNotOnFile("ZZ-9");
        QTest::newRow("merge into an account not on file") << "account" << kBr1 << "ZZ-9" << "" << accountNotOnFile("ZZ-9");
        // HS-7 has no rows, so merging it as a whole account is refused.
        QTest::newRow("merge an account that holds nothing") << "account" << "HS-7" << kBr1 << "" << accountHoldsNothing("HS-7");
    }
    void refusals() {
        QFETCH(QString, operation);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, third);
        QFETCH(QString, message);
        InvestFixture f;
        books(f);
        const QString before = f.snapshot();
        InvestRegroup r = regroup(f);
        // The holding key is built from the first column and BR-1, but only the rename and merge
        // rows use it.
        const HoldingKey holding{kGranite, kBr1, first};
        RegroupPlan plan;
        Outcome planned, done;
        // Planning runs first and doing second, against the same fixture. The snapshot comparison
        // then covers both calls.
        if (operation == QLatin1String("change")) {
            planned = r.planAccountChange(first, second, plan);
            done = r.changeAccount(first, second);
        } else if (operation == QLatin1String("rename")) {
            planned = r.planRename(holding, second, plan);
            done = r.rename(holding, second);
        } else if (operation == QLatin1String("merge")) {
            planned = r.planMergeHolding(holding, second, third, plan);
            done = r.mergeHolding(holding, second, third);
        } else {
            planned = r.planMergeAccount(first, second, plan);
            done = r.mergeAccount(first, second);
        }
        QVERIFY(!planned.ok);
        QCOMPARE(planned.message, message);
        QVERIFY(!done.ok);
        QCOMPARE(done.message, message);
        // A snapshot equal to the one taken before proves that neither the plan nor the refused
        // operation wrote a row.
        QCOMPARE(f.snapshot(), before);
    }

    // A new number: every working row of the account moves, sold-out holdings too; the archive keeps the
    // number its rows were archived under; nothing else changes.
    void changeToNewNumber() {
        InvestFixture f;
        const QString a1 = QStringLiteral("A1"), b2 = QStringLiteral("B2");
        f.account(a1);
        f.account(QStringLiteral("OT-3"));
        f.posted(txIn(QStringLiteral("Purchase"), 4, 50, QStringLiteral("2019-02-01"), QStringLiteral("Elm Trust"), a1));
        f.posted(txIn(QStringLiteral("Sell"), 4, 60, QStringLiteral("2019-03-01"), QStringLiteral("Elm Trust"), a1));
        // Elm Trust was bought and sold out in 2019, so archiving up to 20191231 moves its two
        // transactions and two history rows under A1 before the number changes.
        QVERIFY(InvestArchive(f.db, QStringLiteral("ann")).archive(QStringLiteral("20191231")).ok);
        f.posted(txIn(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15"), kCedar, a1));
        f.posted(txIn(QStringLiteral("Sell"), 40, 15, QStringLiteral("2020-02-01"), kCedar, a1));
        f.posted(txIn(QStringLiteral("Purchase"), 5, 20, QStringLiteral("2020-01-20"), QStringLiteral("Pine Stock"), a1));
        f.posted(txIn(QStringLiteral("Sell"), 5, 22, QStringLiteral("2020-03-20"), QStringLiteral("Pine Stock"), a1));
        f.posted(txIn(QStringLiteral("Purchase"), 3, 7, QStringLiteral("2020-01-20"), kCedar, QStringLiteral("OT-3")));
        // This price point lands in A1's Cedar Fund history without a transaction, which explains
        // the plan counting 5 history rows against 4 transactions.
        QVERIFY(f.posting().postPricePoint({{kGranite, a1, kCedar}, QStringLiteral("*FINANCE"), QStringLiteral("Stock"), {},
                                            QStringLiteral("CDF"), QDate(2020, 6, 1), 12, {}})
                    .ok);
        const double balance = f.accountBalance(a1);
        const QStringList summary = f.summary();

        RegroupPlan plan;
        QVERIFY(regroup(f).planAccountChange(a1, b2, plan).ok);
        // B2 is not on file, so the change only renumbers A1 and does not merge two accounts.
        QVERIFY(!plan.mergesAccounts);
        QCOMPARE(plan.transactions, 4);
        QCOMPARE(plan.historyRows, 5);
        // Both Cedar Fund and the sold-out Pine Stock count as holdings to move. OT-3's Cedar Fund
        // is another account's holding and is not counted.
        QCOMPARE(plan.holdings, 2);
        // Padded numbers are trimmed, so " A1" and "B2 " act as A1 and B2.
        const Outcome o = regroup(f).changeAccount(QStringLiteral(" A1"), QStringLiteral("B2 "));
        QVERIFY2(o.ok, qPrintable(o.message));

        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestTransact WHERE VRACCOUNT = 'A1'")), 0);
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestHistory WHERE VHACCOUNT = 'A1'")), 0);
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestTransact WHERE VRACCOUNT = 'B2'")), 4);
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestHistory WHERE VHACCOUNT = 'B2'")), 5);
        // The archive keeps the number its rows were archived under: both Elm Trust rows stay
        // under A1.
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestTranArch WHERE VRACCOUNT = 'A1'")), 2);
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestHistArch WHERE VHACCOUNT = 'A1'")), 2);
        // The renumbered account records its former number, A1, in VAFRACCNT.
        QCOMPARE(f.scalar(QStringLiteral("SELECT VAFRACCNT FROM InvestAccounts WHERE VAACCOUNT = 'B2'")).toString(), a1);
        // Only B2 and OT-3 remain, since A1 was renumbered rather than copied.
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestAccounts")), 2);
        QCOMPARE(f.accountBalance(b2), balance);
        QCOMPARE(f.summary(), summary);
        // 100 bought and 40 sold leave 60 in the renumbered Cedar Fund holding.
        QCOMPARE(f.latest(kCedar, b2).quantity, 60.0);
        QCOMPARE(f.upkeep().duplicateMarks(), 0);
    }

    // A number on file: the two accounts become one, a name both held is one holding played at average cost
    // over both, the balance is its holdings' and the money market the two together, mirrored in the bank.
    void changeIntoExistingAccount() {
        InvestFixture f;
        const QString a1 = QStringLiteral("A1"), b2 = QStringLiteral("B2");
        f.bank(QStringLiteral("MM-B"), 700);
        // A1 opens with a money market of 300, and B2 with 700 mirrored in bank account MM-B.
        f.account(a1, kGranite, 300);
        f.account(b2, QStringLiteral("Harbor"), 700, QStringLiteral("MM-B"));
        f.posted(txIn(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15"), kCedar, a1));
        f.posted(txIn(QStringLiteral("Purchase"), 5, 20, QStringLiteral("2020-01-15"), QStringLiteral("Oak Bond"), a1));
        f.posted(txIn(QStringLiteral("Purchase"), 50, 12, QStringLiteral("2020-02-01"), kCedar, b2));
        f.posted(txIn(QStringLiteral("Sell"), 20, 13, QStringLiteral("2020-03-01"), kCedar, b2));

        RegroupPlan plan;
        QVERIFY(regroup(f).planAccountChange(a1, b2, plan).ok);
        QVERIFY(plan.mergesAccounts);
        // Only A1's two transactions are planned to move; B2's rows are already in place.
        QCOMPARE(plan.transactions, 2);
        std::vector<std::pair<int, int>> steps;
        // The progress callback gets the step done and the total number of steps, and returning
        // true lets the change go on. The last report must show every step done.
        const Outcome o = regroup(f).changeAccount(a1, b2, [&](int done, int n) {
            steps.emplace_back(done, n);
            return true;
        });
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(steps.back().first, steps.back().second);

        // After the merge, only B2 is on file.
        QCOMPARE(f.scalar(QStringLiteral("SELECT group_concat(VAACCOUNT) FROM InvestAccounts")).toString(), b2);
        // The moved rows take B2's company, Harbor, so all four transactions and four history rows
        // carry it.
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestTransact WHERE VRCOMPANY = 'Harbor' AND VRACCOUNT = 'B2'")),
                 4);
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestHistory WHERE VHCOMPANY = 'Harbor' AND VHACCOUNT = 'B2'")),
                 4);
        // 100 at 10 and 50 at 12 cost 1,600; 20 sold at that average leave 130.
        const HistoryValues cedar = f.latest(kCedar, b2);
        QCOMPARE(cedar.quantity, 130.0);
        QVERIFY(moneyEqual(cedar.amount, 1600.0 * 130 / 150));
        QCOMPARE(f.upkeep().duplicateMarks(), 0);
        QVERIFY(moneyEqual(f.accountBalance(b2), latestSum(f, b2)));
        // The balance is Cedar Fund's cost plus Oak Bond's 5 × 20 = 100.
        QVERIFY(moneyEqual(f.accountBalance(b2), 1600.0 * 130 / 150 + 100));
        // The merged money market is A1's 300 plus B2's 700, and MM-B mirrors the same 1000.
        QCOMPARE(f.moneyMarket(b2), 1000.0);
        QCOMPARE(f.bankBalance(QStringLiteral("MM-B")), 1000.0);
        // The holding is played as a whole: nothing left for a repair to change.
        const QString after = f.snapshot();
        QVERIFY(f.posting().SynchronizeHolding({QStringLiteral("Harbor"), b2, kCedar}).ok);
        QCOMPARE(f.snapshot(), after);
        // Each summary line reads name|quantity|amount|, followed by a last field that is empty in
        // this summary order.
        QCOMPARE(f.summary(), (QStringList{QStringLiteral("Cedar Fund|130|%1|").arg(roundToCents(1600.0 * 130 / 150)),
                                           QStringLiteral("Oak Bond|5|100|")}));
    }

    // Each row gives today and the date key expected on both written rows. With today at
    // 2019-01-01, before the holding's last row dated 2020-02-01, the rows take that last date
    // instead.
    void rename_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("dateKey");  // of the two rows written
        QTest::newRow("dated today") << QDate(2024, 5, 20) << "20240520";
        QTest::newRow("dated on the holding's last row") << QDate(2019, 1, 1) << "20200201";
    }
    // 100 bought at 10 and 40 sold: 60 shares that cost 600 go over to the new name.
    void rename() {
        QFETCH(QDate, today);
        QFETCH(QString, dateKey);
        InvestFixture f;
        // The money-market flag is on, so the test can show that a rename moves no money: the
        // money market and its bank mirror stay as they were.
        f.state.USEINVSTACCNTMM_FLG = true;
        f.bank(QStringLiteral("MM-9"), 5000);
        f.account(kBr1, kGranite, 5000, QStringLiteral("MM-9"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15")));
        f.posted(InvestFixture::tx(QStringLiteral("Sell"), 40, 15, QStringLiteral("2020-02-01")));
        const double moneyMarket = f.moneyMarket(kBr1);
        InvestRegroup r(f.db, f.state);
        r.setToday(today);
        const HoldingKey cedar{kGranite, kBr1, kCedar};
        RegroupPlan plan;
        // The two planned transactions are the close under the old name and the Rename row under
        // the new one; " Cedar Growth " is trimmed.
        QVERIFY(r.planRename(cedar, QStringLiteral(" Cedar Growth "), plan).ok);
        QCOMPARE(plan.transactions, 2);
        const Outcome o = r.rename(cedar, QStringLiteral(" Cedar Growth "));
        QVERIFY2(o.ok, qPrintable(o.message));

        // IDs above 2 select only the rows written by the rename, after the two posts.
        Statement st = f.db.prepare(QStringLiteral("SELECT VRTRANTYPE, VRNAME, VRPQTY, VRAMOUNT, VRDESC, VRSYMBOL, VRSYMBORG, "
                                                   "VRYRMNTHDY, VRTRAN FROM InvestTransact WHERE ID > 2 ORDER BY ID"));
        QStringList rows;
        QStringList numbers;
        while (st.step()) {
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                        .arg(st.text(0), st.text(1))
                        .arg(st.real(2))
                        .arg(roundToCents(st.real(3)))
                        .arg(st.text(4), st.text(5), st.text(6), st.text(7));
            numbers << st.text(8);
        }
        // The close is a Transfer From of 60 at -600 under the old name. The Rename row brings 60
        // at +600 under the new name. Both keep CDF as symbol and original symbol, and both carry
        // the date key from the data row.
        QCOMPARE(rows, (QStringList{
                           QStringLiteral("Transfer From|Cedar Fund|60|-600|Sell Renamed From Cedar Fund To: = Cedar Fund|"
                                          "CDF|CDF|") + dateKey,
                           QStringLiteral("Rename|Cedar Growth|60|600|Renamed From Cedar Fund To: = Cedar Growth|CDF|CDF|") +
                               dateKey}));
        // Each new transaction gets exactly one history row pointing back to it.
        for (const QString& n : numbers)
            QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestHistory WHERE VHPRSLTRAN = ?"), {n}), 1);
        // With no arguments, latest() reads Cedar Fund in BR-1, which must now hold nothing at no
        // cost.
        QCOMPARE(f.latest().quantity, 0.0);
        QCOMPARE(f.latest().amount, 0.0);
        const HistoryValues growth = f.latest(QStringLiteral("Cedar Growth"));
        QCOMPARE(growth.quantity, 60.0);
        QVERIFY(moneyEqual(growth.amount, 600));
        QVERIFY(moneyEqual(f.accountBalance(kBr1), 600));
        QCOMPARE(f.moneyMarket(kBr1), moneyMarket);
        QCOMPARE(f.bankBalance(QStringLiteral("MM-9")), moneyMarket);
        // The old name stays in the summary at 0 and 0 beside the new holding.
        QCOMPARE(f.summary(), (QStringList{QStringLiteral("Cedar Fund|0|0|"), QStringLiteral("Cedar Growth|60|600|")}));
    }

    // A summary built by holding stays so, though the close leaves it without rows for a moment.
    void summaryByHoldingStays() {
        // The summary is rebuilt by name and company first. After the rename, its one line carries
        // a last field naming the company and account, showing that the order survived.
        InvestFixture f;
        f.account(kBr1);
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15")));
        f.upkeep().rebuild(InvestSummaryUpkeep::Order::ByNameCompany);
        QVERIFY(regroup(f).rename({kGranite, kBr1, kCedar}, QStringLiteral("Cedar Growth")).ok);
        QCOMPARE(f.summary(), QStringList{QStringLiteral("Cedar Growth|100|1000|Granite Br - BR-1")});
    }

    // symbol is the merger row's VRSYMBOL and held is the target's quantity afterwards. BR-1's
    // Cedar Fund brings 60 shares (100 - 40). HS-7's Cedar Index already holds 50, giving 110 when
    // merged into.
    void mergeHolding_data() {
        QTest::addColumn<QString>("toAccount");
        QTest::addColumn<QString>("toName");
        QTest::addColumn<QString>("symbol");  // of the merger row
        QTest::addColumn<double>("held");     // by the holding merged into
        QTest::newRow("into a name held elsewhere") << "HS-7" << "Cedar Index" << "CDX" << 110.0;
        QTest::newRow("into a new name") << "HS-7" << "Maple Fund" << "CDF" << 60.0;
        QTest::newRow("into the same name elsewhere") << "HS-7" << "Cedar Fund" << "CDF" << 60.0;
        // The symbol is still CDX when merging into Cedar Index inside BR-1, where that name is
        // not held; only 60 are held there afterwards.
        QTest::newRow("into another name of the account") << "BR-1" << "Cedar Index" << "CDX" << 60.0;
    }
    void mergeHolding() {
        QFETCH(QString, toAccount);
        QFETCH(QString, toName);
        QFETCH(QString, symbol);
        QFETCH(double, held);
        InvestFixture f;
        f.account(kBr1);
        f.account(QStringLiteral("HS-7"), QStringLiteral("Harbor"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15")));
        f.posted(InvestFixture::tx(QStringLiteral("Sell"), 40, 15, QStringLiteral("2020-02-01")));
        f.posted(txIn(QStringLiteral("Purchase"), 50, 4, QStringLiteral("2020-01-15"), QStringLiteral("Cedar Index"),
                      QStringLiteral("HS-7"), QStringLiteral("CDX")));
        // The sum of both accounts' balances must be the same before and after the merge.
        const double total = f.accountBalance(kBr1) + f.accountBalance(QStringLiteral("HS-7"));
        const Outcome o = regroup(f).mergeHolding({kGranite, kBr1, kCedar}, toAccount, toName);
        QVERIFY2(o.ok, qPrintable(o.message));
        // The close row under the old holding keeps the old name on both sides of its description,
        // whatever the target.
        QCOMPARE(f.scalar(QStringLiteral("SELECT VRDESC FROM InvestTransact WHERE VRTRANTYPE = 'Transfer From'")).toString(),
                 QStringLiteral("Sell Merged From Cedar Fund To: = Cedar Fund"));
        Statement st = f.db.prepare(QStringLiteral("SELECT VRACCOUNT, VRCOMPANY, VRNAME, VRDESC, VRSYMBOL, VRSYMBORG, VRPQTY "
                                                   "FROM InvestTransact WHERE VRTRANTYPE = 'Merger'"));
        QVERIFY(st.step());
        QCOMPARE(st.text(0), toAccount);
        // The merger row takes the company of the target account: Granite Brokerage for BR-1 and
        // Harbor for HS-7.
        QCOMPARE(st.text(1), toAccount == kBr1 ? kGranite : QStringLiteral("Harbor"));
        QCOMPARE(st.text(2), toName);
        QCOMPARE(st.text(3), QStringLiteral("Merged From Cedar Fund To: = ") + toName);
        QCOMPARE(st.text(4), symbol);
        // VRSYMBORG keeps the merged holding's own symbol, CDF, even when VRSYMBOL is CDX.
        QCOMPARE(st.text(5), QStringLiteral("CDF"));
        QCOMPARE(st.real(6), 60.0);
        // Exactly one Merger row is written.
        QVERIFY(!st.step());
        QCOMPARE(f.latest(toName, toAccount).quantity, held);
        QCOMPARE(f.latest(kCedar, kBr1).quantity, 0.0);
        QVERIFY(moneyEqual(f.accountBalance(kBr1) + f.accountBalance(QStringLiteral("HS-7")), total));
        QVERIFY(moneyEqual(f.accountBalance(toAccount), latestSum(f, toAccount)));
    }

    // Dated after the last row of the holding merged into: a sale after it would take part of the cost brought.
    void mergeDatedAfterTarget() {
        InvestFixture f;
        f.account(kBr1);
        f.account(QStringLiteral("HS-7"), QStringLiteral("Harbor"));
        f.posted(InvestFixture::tx(QStringLiteral("Purchase"), 100, 10, QStringLiteral("2020-01-15")));
        f.posted(txIn(QStringLiteral("Purchase"), 50, 4, QStringLiteral("2020-01-10"), kCedar, QStringLiteral("HS-7")));
        f.posted(txIn(QStringLiteral("Sell"), 25, 5, QStringLiteral("2020-06-01"), kCedar, QStringLiteral("HS-7")));
        const double total = f.accountBalance(kBr1) + f.accountBalance(QStringLiteral("HS-7"));
        InvestRegroup r(f.db, f.state);
        r.setToday(QDate(2019, 1, 1));
        QVERIFY(r.mergeHolding({kGranite, kBr1, kCedar}, QStringLiteral("HS-7"), kCedar).ok);
        QCOMPARE(f.scalar(QStringLiteral("SELECT group_concat(VRYRMNTHDY) FROM InvestTransact WHERE ID > 3")).toString(),
                 QStringLiteral("20200601,20200601"));
        QVERIFY(moneyEqual(f.accountBalance(kBr1) + f.accountBalance(QStringLiteral("HS-7")), total));
        // HS-7's Cedar Fund had 50 - 25 = 25 shares, and the 100 merged in make 125.
        QCOMPARE(f.latest(kCedar, QStringLiteral("HS-7")).quantity, 125.0);
    }

    // Three holdings held and one sold out: three closes in the account merged, three mergers in the other.
    void mergeAccount() {
        // A1 holds Cedar Fund 10 - 5 = 5, Oak Bond 20 and Pine Stock 30, while Elm Trust is sold
        // out. Its six transactions are the three purchases, the Cedar sale and Elm's two rows.
        InvestFixture f;
        const QString a1 = QStringLiteral("A1"), b2 = QStringLiteral("B2");
        f.account(a1);
        f.account(b2, QStringLiteral("Harbor"));
        const QStringList names{kCedar, QStringLiteral("Oak Bond"), QStringLiteral("Pine Stock")};
        for (int i = 0; i < names.size(); ++i)
            f.posted(txIn(QStringLiteral("Purchase"), 10 * (i + 1), 3.5 + i, QStringLiteral("2020-01-15"), names[i], a1));
        f.posted(txIn(QStringLiteral("Sell"), 5, 8, QStringLiteral("2020-02-15"), kCedar, a1));
        f.posted(txIn(QStringLiteral("Purchase"), 2, 9, QStringLiteral("2020-01-15"), QStringLiteral("Elm Trust"), a1));
        f.posted(txIn(QStringLiteral("Sell"), 2, 9, QStringLiteral("2020-02-15"), QStringLiteral("Elm Trust"), a1));
        f.posted(txIn(QStringLiteral("Purchase"), 1, 50, QStringLiteral("2020-01-15"), QStringLiteral("Oak Bond"), b2));
        const double total = f.accountBalance(a1) + f.accountBalance(b2);

        RegroupPlan plan;
        QVERIFY(regroup(f).planMergeAccount(a1, b2, plan).ok);
        // Only the three holdings still held are planned; sold-out Elm Trust is not counted.
        QCOMPARE(plan.holdings, 3);
        QCOMPARE(plan.transactions, 6);
        std::vector<std::pair<int, int>> steps;
        const Outcome o = regroup(f).mergeAccount(a1, b2, [&](int done, int n) {
            steps.emplace_back(done, n);
            return true;
        });
        QVERIFY2(o.ok, qPrintable(o.message));
        // There is one progress report per held holding, numbered from 1 to 3 out of 3.
        QCOMPARE(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestTransact WHERE VRACCOUNT = 'A1' AND "
                                         "VRTRANTYPE = 'Transfer From' AND VRDESC LIKE 'Sell Merged From %'")),
                 3);
        QCOMPARE(count(f, QStringLiteral("SELECT count(*) FROM InvestTransact WHERE VRACCOUNT = 'B2' AND VRTRANTYPE = 'Merger' "
                                         "AND VRCOMPANY = 'Harbor'")),
                 3);
        QVERIFY(moneyEqual(f.accountBalance(a1), 0));
        QVERIFY(moneyEqual(f.accountBalance(a1) + f.accountBalance(b2), total));
        QVERIFY(moneyEqual(f.accountBalance(b2), latestSum(f, b2)));
        // Oak Bond in B2 is its own 1 share plus A1's 20.
        QCOMPARE(f.latest(QStringLiteral("Oak Bond"), b2).quantity, 21.0);
        QCOMPARE(f.latest(kCedar, b2).quantity, 5.0);
    }

    // stopAt is the step number whose progress report returns false and so cancels the operation.
    void cancel_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("stopAt");  // the step whose report cancels
        QTest::newRow("account merge, first holding") << "account" << 1;
        QTest::newRow("account merge, last holding") << "account" << 2;
        QTest::newRow("new number") << "number" << 1;
        QTest::newRow("number on file, rows moved") << "existing" << 1;
        QTest::newRow("number on file, holding played") << "existing" << 2;
    }
    // A cancel at any step leaves every table as it was.
    void cancel() {
        QFETCH(QString, operation);
        QFETCH(int, stopAt);
        InvestFixture f;
        f.account(QStringLiteral("A1"));
        f.account(QStringLiteral("B2"), QStringLiteral("Harbor"), 250);
        f.posted(txIn(QStringLiteral("Purchase"), 10, 3, QStringLiteral("2020-01-15"), kCedar, QStringLiteral("A1")));
        f.posted(txIn(QStringLiteral("Purchase"), 20, 4, QStringLiteral("2020-01-15"), QStringLiteral("Oak Bond"),
                      QStringLiteral("A1")));
        f.posted(txIn(QStringLiteral("Purchase"), 1, 4, QStringLiteral("2020-01-15"), kCedar, QStringLiteral("B2")));
        const QString before = f.snapshot();
        int reports = 0;
        // The report returns false once done reaches stopAt; every earlier report lets the
        // operation go on.
        const RegroupProgress progress = [&](int done, int) {
            ++reports;
            return done < stopAt;
        };
        InvestRegroup r = regroup(f);
        Outcome o;
        if (operation == QLatin1String("account")) o = r.mergeAccount(QStringLiteral("A1"), QStringLiteral("B2"), progress);
        else if (operation == QLatin1String("number")) o = r.changeAccount(QStringLiteral("A1"), QStringLiteral("C3"), progress);
        else o = r.changeAccount(QStringLiteral("A1"), QStringLiteral("B2"), progress);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, kRegroupCancelled);
        // No report follows the cancelling one, so the number of reports equals stopAt.
        QCOMPARE(reports, stopAt);
        // The cancel must leave every table, including the accounts and money markets, exactly as
        // it was before.
        QCOMPARE(f.snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(TestInvestRegroup)
#include "tst_investregroup.moc"

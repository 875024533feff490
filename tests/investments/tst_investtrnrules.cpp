// The investment transaction window's rules without a window: a new row's defaults and number, the lock on
// posted purchases and sales, a refused post that keeps the row and the window, the signed price typed
// with a fraction, the two delete questions, the four orders, the labels beside the row, synchronising.
#include "InvestFixture.h"
#include "SignedOnUser.h"
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestPrice.h"
#include "core/investments/InvestTransactionRules.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;
namespace C = tb::col::InvestTransact;

namespace {

// Two empty accounts; money-market balances default to 0 unless a test adds an account with one.
struct Fixture : tbtest::SignedOnUser {
    Fixture() {
        account(QStringLiteral("BR-1"), QStringLiteral("Granite Brokerage"));
        account(QStringLiteral("BR-2"), QStringLiteral("Aspen Securities"));
    }
    void account(const QString& number, const QString& company, double moneyMarket = 0) {
        namespace A = tb::col::InvestAccounts;
        tbtest::TestDb::insert(db, A::kTable,
                       {{A::VAUSER, state.USER_ID}, {A::VABOOKID, QStringLiteral("*FINANCE")}, {A::VACOMPANY, company},
                        {A::VAACCOUNT, number}, {A::VABALNCE, 0.0}, {A::VASTATUS, QStringLiteral("A")},
                        {A::VAMNYMKBALC, moneyMarket}});
    }
    // Posts a transaction as another window (or an earlier session) did; `tran` asks for its number.
    InvestTransaction posted(const QString& reason, double quantity, double price, const QString& day,
                             const QString& tran = {}, const QString& name = QStringLiteral("Cedar Fund"),
                             const QString& account = QStringLiteral("BR-1")) {
        // Without a number in `tran`, the post leaves the numbering to InvestPosting.
        InvestTransaction t = tbtest::InvestFixture::tx(reason, quantity, price, day, name, account);
        t.tran = tran;
        const Outcome o = InvestPosting(db, state).post(t);
        if (!o.ok) qWarning("refused: %s", qPrintable(o.message));
        return t;
    }
    // The table name is quoted so that any table name can be passed.
    int count(const QString& table) { return scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt(); }
};

}  // namespace

class TstInvestTrnRules : public QObject {
    Q_OBJECT
private slots:
    // New numbers are right aligned in ten characters and one above the highest stored number.
    void newRowDefaultsAndNumber_data() {
        QTest::addColumn<QStringList>("stored");  // numbers of the stored rows
        QTest::addColumn<QString>("number");
        // Nine blanks then 1: the first number of an empty table.
        QTest::newRow("none") << QStringList{} << QStringLiteral("         1");
        // Compared as numbers, 12 is the highest, though as text "9" would sort above "12"; so the
        // new row gets 13.
        QTest::newRow("one more than the highest") << QStringList{"7", "12", "9"} << QStringLiteral("        13");
        QTest::newRow("ten digits fill the text") << QStringList{"9999999998"} << QStringLiteral("9999999999");
    }
    void newRowDefaultsAndNumber() {
        QFETCH(QStringList, stored);
        QFETCH(QString, number);
        Fixture f;
        int day = 1;
        // Rows get days 01, 02, 03 so that each has its own date.
        for (const QString& n : stored) f.posted("Purchase", 10, 5, QStringLiteral("2020-01-%1").arg(day++, 2, 10, QLatin1Char('0')), n);
        InvestTransactionRules r(f.state, f.ask);
        QVERIFY(r.open().ok);
        // With rows stored, open shows a posted row and is not editing, so a new row is asked for;
        // with none, open already starts on a new row.
        if (!stored.isEmpty()) {
            QVERIFY(!r.cursor()->isEditing());
            QVERIFY(r.newRow().ok);
        }
        TableCursor& c = *r.cursor();
        QVERIFY(r.isNewRow());
        QCOMPARE(c.text(C::VRTRAN), number);
        QCOMPARE(c.text(C::VRTRANTYPE), QStringLiteral("Purchase"));
        QCOMPARE(c.text(C::VRTYPE), QStringLiteral("Stock"));
        QCOMPARE(c.number(C::VRPRICE), 0.0);
        QCOMPARE(c.dateTime(C::VRPRDATE).date(), QDate::currentDate());
        // The holding in view and its quantity carry over to the new row.
        QCOMPARE(c.text(C::VRNAME), stored.isEmpty() ? QString() : QStringLiteral("Cedar Fund"));
        QCOMPARE(c.text(C::VRACCOUNT), stored.isEmpty() ? QString() : QStringLiteral("BR-1"));
        QCOMPARE(c.text(C::VRSYMBORG), stored.isEmpty() ? QString() : QStringLiteral("CDF"));
        QCOMPARE(c.number(C::VRPQTY), stored.isEmpty() ? 0.0 : 10.0);
        // A new row may change its holding and is never locked.
        QVERIFY(r.holdingEditable());
        QVERIFY(!r.locked());
    }

    // Posted purchases, sales and transfers out lock; dividends and splits stay editable.
    void lockedAfterPost_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("locked");
        QTest::newRow("purchase") << "Purchase" << true;
        QTest::newRow("sale") << "Sell" << true;
        QTest::newRow("transfer out") << "Transfer From" << true;
        QTest::newRow("dividend") << "Dividend" << false;
        QTest::newRow("split") << "Split" << false;
    }
    void lockedAfterPost() {
        QFETCH(QString, reason);
        QFETCH(bool, locked);
        Fixture f;
        f.posted("Purchase", 100, 10, "2020-01-02");
        // For any reason but Purchase, a second row of that reason is posted, so that the last row
        // has that reason.
        if (reason != QLatin1String("Purchase")) f.posted(reason, 40, 10, "2020-02-02");
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        r.navigate(DataRules::Move::Last);
        QCOMPARE(r.locked(), locked);
        // A posted row never lets its holding change, locked or not.
        QVERIFY(!r.holdingEditable());
        // A locked row refuses the edit with kInvestLocked and does not start editing.
        const Outcome o = r.setField(C::VRPQTY, "45");
        QCOMPARE(o.ok, !locked);
        if (locked) {
            QCOMPARE(o.message, kInvestLocked);
            QVERIFY(!r.cursor()->isEditing());
            r.unlock();  // the double click on the quantity
            QVERIFY(r.setField(C::VRPQTY, "45").ok);
        }
        QVERIFY(r.save().ok);
        // VRTRAN is padded to one width, so text order matches number order and the last row is
        // read.
        QCOMPARE(f.scalar("SELECT VRPQTY FROM InvestTransact ORDER BY VRTRAN DESC LIMIT 1").toDouble(), 45.0);
        // Shown again after the post, the row is locked again.
        QCOMPARE(r.locked(), locked);
    }

    // The signed price is price plus fraction, negative for a sale or transfer out; the amount is
    // that times the quantity of 10.
    void signedPriceAsTyped_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<double>("signedPrice");
        QTest::addColumn<double>("total");
        // 12 + 3/8 = 12.375, times 10 = 123.75.
        QTest::newRow("purchase with 3/8") << "Purchase" << "12" << "3/8" << 12.375 << 123.75;
        // A sale negates: 12 + 1/4 = 12.25 becomes -12.25, and the amount -122.5.
        QTest::newRow("sale with 1/4") << "Sell" << "12" << "1/4" << -12.25 << -122.5;
        QTest::newRow("transfer out, no fraction") << "Transfer From" << "7.5" << "" << -7.5 << -75.0;
        // Blanks around the fraction's parts are ignored: 2 + 1/2 = 2.5, times 10 = 25.
        QTest::newRow("dividend, blanks in fraction") << "Dividend" << "2" << " 1 / 2 " << 2.5 << 25.0;
    }
    void signedPriceAsTyped() {
        QFETCH(QString, reason);
        QFETCH(QString, price);
        QFETCH(QString, fraction);
        QFETCH(double, signedPrice);
        QFETCH(double, total);
        Fixture f;
        f.posted("Purchase", 100, 10, "2020-01-02");
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        QVERIFY(r.newRow().ok);
        QVERIFY(r.setField(C::VRTRANTYPE, reason).ok);
        QVERIFY(r.setField(C::VRPQTY, "10").ok);
        QVERIFY(r.setField(C::VRPRICE, price).ok);
        QVERIFY(r.setField(C::VRFRACTION, fraction).ok);
        QCOMPARE(r.cursor()->number(C::VRCLCPRICE), signedPrice);
        QCOMPARE(r.cursor()->number(C::VRAMOUNT), total);
        QVERIFY(r.save().ok);
        // The purchase posted first is number 1, so the new row is number 2.
        QCOMPARE(f.scalar("SELECT VRAMOUNT FROM InvestTransact WHERE VRTRAN = '         2'").toDouble(), total);
    }

    // Each bad value is refused when typed, with its own message.
    void badInputRefusedAsTyped_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction over zero") << C::VRFRACTION << "3/0" << kFractionZero;
        QTest::newRow("fraction of letters") << C::VRFRACTION << "a/b" << kFractionDigits;
        QTest::newRow("two slashes") << C::VRFRACTION << "1/2/3" << kFractionSlash;
        QTest::newRow("quantity not a number") << C::VRPQTY << "ten" << kQuantityNotNumber;
        QTest::newRow("negative quantity") << C::VRPQTY << "-5" << kQuantityNegative;
        QTest::newRow("negative price") << C::VRPRICE << "-1" << kPriceNegative;
        QTest::newRow("date before 1900") << C::VRPRDATE << "1899-12-31" << kDateRange;
        QTest::newRow("no date") << C::VRPRDATE << "" << kNoDate;
    }
    void badInputRefusedAsTyped() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        const QVariant before = r.cursor()->value(column);
        const Outcome o = r.setField(column, text);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, column);
        // A refused value leaves the field as it was, and the message goes to the status line and
        // names the field for focus.
        QCOMPARE(r.cursor()->value(column), before);
        QCOMPARE(r.statusLine(), message);
    }

    // These values are taken when typed but refused when the row is posted.
    void refusedPostKeepsRowAndWindow_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("moneyMarket");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("zero quantity") << "0" << "10" << "CDF" << false << kQuantityZero << C::VRPQTY;
        // A blank quantity is refused like a zero one, but a blank price has a message of its own.
        QTest::newRow("no quantity") << "" << "10" << "CDF" << false << kQuantityZero << C::VRPQTY;
        QTest::newRow("no price") << "5" << "" << "CDF" << false << kPriceBlank << C::VRPRICE;
        QTest::newRow("zero price") << "5" << "0" << "CDF" << false << kPriceZero << C::VRPRICE;
        QTest::newRow("no symbol") << "5" << "10" << "" << false << kSymbolBlank << C::VRSYMBOL;
        // Only with the money-market flag set: 5 at 30 is 150, more than the 100 held in MM-1, and
        // the focus goes to the quantity.
        QTest::newRow("more than the money market holds") << "5" << "30" << "CDF" << true << kInsufficientFunds << C::VRPQTY;
    }
    void refusedPostKeepsRowAndWindow() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, symbol);
        QFETCH(bool, moneyMarket);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        // MM-1 holds 100 in its money market, the amount the last case goes beyond.
        f.account(QStringLiteral("MM-1"), QStringLiteral("Granite Brokerage"), 100.0);
        f.state.USEINVSTACCNTMM_FLG = moneyMarket;
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        // With nothing stored, open is already on a new row, so the fields are set on it directly.
        QVERIFY(r.setField(C::VRACCOUNT, "MM-1").ok);
        QVERIFY(r.setField(C::VRNAME, "Cedar Fund").ok);
        QVERIFY(r.setField(C::VRSYMBOL, symbol).ok);
        QVERIFY(r.setField(C::VRPQTY, quantity).ok);
        QVERIFY(r.setField(C::VRPRICE, price).ok);
        const Outcome o = r.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, focus);
        QVERIFY(r.isNewRow());
        QCOMPARE(r.cursor()->text(C::VRNAME), QStringLiteral("Cedar Fund"));
        // Nothing is written to any of the three tables, and the money market keeps its 100.
        QCOMPARE(f.count("InvestTransact") + f.count("InvestHistory") + f.count("InvestSummary"), 0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts WHERE VAACCOUNT = 'MM-1'").toDouble(), 100.0);
        // The window stays until the row is corrected or given up; a move posts again and is refused again.
        QCOMPARE(r.canClose().message, message);
        QCOMPARE(r.statusLine(), message);
        // Moving away tries to post again and is refused again.
        QVERIFY(!r.navigate(DataRules::Move::First).ok);
        // Giving up the row is what lets the window close.
        QVERIFY(r.cancel().ok);
        QVERIFY(r.canClose().ok);
    }

    // Selling 150 when 100 are held is refused before anything is stored.
    void saleBeyondTheHoldingIsRefused() {
        Fixture f;
        f.posted("Purchase", 100, 10, "2020-01-02");
        const QString before = f.scalar("SELECT group_concat(VHPQTY) FROM InvestHistory").toString();
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        QVERIFY(r.newRow().ok);
        r.setField(C::VRTRANTYPE, "Sell");
        r.setField(C::VRPQTY, "150");
        r.setField(C::VRPRICE, "12");
        r.setField(C::VRPRDATE, "2020-02-02");
        const Outcome o = r.save();
        QVERIFY(!o.ok);
        // The message starts with the quantity held, the name and the account.
        QVERIFY2(o.message.startsWith("Only 100 of Cedar Fund are held in Account BR-1 on "), qPrintable(o.message));
        QCOMPARE(o.focus, C::VRPQTY);
        QVERIFY(r.isNewRow());
        QCOMPARE(f.count("InvestTransact"), 1);
        // The history rows keep the quantities they had.
        QCOMPARE(f.scalar("SELECT group_concat(VHPQTY) FROM InvestHistory").toString(), before);
        QVERIFY(!r.canClose().ok);
        // Corrected, it posts, and the holding keeps what was not sold.
        QVERIFY(r.setField(C::VRPQTY, "100").ok);
        QVERIFY(r.save().ok);
        QVERIFY(r.canClose().ok);
        // All 100 sold, so the summary holds 0.
        QCOMPARE(f.scalar("SELECT VSPQTY FROM InvestSummary").toDouble(), 0.0);
    }

    // The bypass lets one post through without a symbol, then turns itself off.
    void bypassLetsBlankSymbolThroughOnce() {
        Fixture f;
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        QCOMPARE(r.bypassHint(), kInvestBypassHint);
        r.toggleBypass();
        QCOMPARE(r.bypassHint(), kInvestEnableHint);
        r.setField(C::VRACCOUNT, "BR-2");
        r.setField(C::VRNAME, "Treasury Bond 2030");
        r.setField(C::VRPQTY, "2");
        r.setField(C::VRPRICE, "1000");
        QVERIFY(r.save().ok);
        // The company is filled in from the account chosen, and BR-2's balance is 2 × 1000 = 2000.
        QCOMPARE(f.scalar("SELECT VRCOMPANY FROM InvestTransact").toString(), QStringLiteral("Aspen Securities"));
        QCOMPARE(f.scalar("SELECT VABALNCE FROM InvestAccounts WHERE VAACCOUNT = 'BR-2'").toDouble(), 2000.0);
        // After the one save the bypass is off again, so the next blank symbol is refused.
        QVERIFY(!r.bypass());
        r.newRow();
        r.setField(C::VRPQTY, "1");
        r.setField(C::VRPRICE, "1000");
        QCOMPARE(r.save().message, kSymbolBlank);
    }

    void deleteAsksTwice_data() {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("transactions");
        QTest::addColumn<int>("pricePoints");
        QTest::addColumn<double>("balance");
        // A price point kept is the holding's latest row: it values the shares held at its price.
        QTest::newRow("no") << QList<bool>{false} << 1 << 2 << 1 << 1650.0;
        // The second purchase goes, but its chart point stays: 100 × 11 = 1100.
        QTest::newRow("yes, keep the chart") << QList<bool>{true, false} << 2 << 1 << 1 << 1100.0;
        // Both go, so the first purchase's price values the 100 shares: 100 × 10 = 1000.
        QTest::newRow("yes, with the chart") << QList<bool>{true, true} << 2 << 1 << 0 << 1000.0;
    }
    void deleteAsksTwice() {
        QFETCH(QList<bool>, answers);
        QFETCH(int, questions);
        QFETCH(int, transactions);
        QFETCH(int, pricePoints);
        QFETCH(double, balance);
        Fixture f;
        f.posted("Purchase", 100, 10, "2020-01-02");
        // The second purchase is number 2; the chart row below is tied to it through VHPRSLTRAN.
        const InvestTransaction second = f.posted("Purchase", 50, 12, "2020-03-02");
        f.db.run("INSERT INTO InvestHistory (VHUSER, VHCOMPANY, VHACCOUNT, VHNAME, VHTRAN, VHTRANTYPE, VHYRMNTHDY, "
                 "VHPRSLTRAN, VHPRICE, VHCLCPRICE, VHPRDATE) VALUES ('bob', 'Granite Brokerage', 'BR-1', 'Cedar Fund', '       900', 'Chart', "
                 "'20200310', ?, 11, 11, '2020-03-10 00:00:00')",
                 {second.tran});
        // Replayed once, as the history window does when it adds a price point.
        QVERIFY(InvestPosting(f.db, f.state).SynchronizeHolding({"Granite Brokerage", "BR-1", "Cedar Fund"}).ok);
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        r.navigate(DataRules::Move::Last);
        // The answers are queued in order: the first for the transaction, the second for its chart
        // history.
        for (bool a : answers) f.ask.answers.push_back(a);
        QVERIFY(r.deleteCurrent().ok);
        QCOMPARE(int(f.ask.shown.size()), questions);
        // The number is shown padded, as stored.
        QCOMPARE(f.ask.shown[0], QStringLiteral("Do You want to Delete this Investment Transaction -          2 - Cedar Fund ?"));
        if (questions == 2)
            QCOMPARE(f.ask.shown[1],
                     QStringLiteral("Do You want to Delete All Chart History for this Investment Transaction -          2 - Cedar Fund ?"));
        QCOMPARE(f.count("InvestTransact"), transactions);
        QCOMPARE(f.scalar("SELECT count(*) FROM InvestHistory WHERE VHTRANTYPE = 'Chart'").toInt(), pricePoints);
        // Its effect went with it: the account holds what the remaining rows hold.
        QCOMPARE(f.scalar("SELECT VABALNCE FROM InvestAccounts WHERE VAACCOUNT = 'BR-1'").toDouble(), balance);
        // The cursor drops the deleted row too.
        QCOMPARE(r.cursor()->count(), transactions);
    }

    // Each sort sets the cursor's key order and the order in which the four posted rows are shown.
    void sortOrders_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("numbers");  // in the order shown
        const QString n = QStringLiteral("VRUSER;VRTRAN");
        QTest::newRow("number") << int(InvestTransactionRules::Sort::Number) << n << QStringList{"1", "2", "3", "4"};
        QTest::newRow("date") << int(InvestTransactionRules::Sort::Date)
                              << "VRUSER;VRYRMNTHDY;VRCOMPANY;VRACCOUNT;VRNAME" << QStringList{"3", "1", "4", "2"};
        QTest::newRow("company") << int(InvestTransactionRules::Sort::Company) << "VRUSER;VRCOMPANY;VRACCOUNT;VRNAME"
                                 << QStringList{"2", "3", "1", "4"};
        QTest::newRow("name") << int(InvestTransactionRules::Sort::Name) << "VRUSER;VRNAME;VRCOMPANY;VRACCOUNT"
                              << QStringList{"2", "1", "4", "3"};
    }
    void sortOrders() {
        QFETCH(int, sort);
        QFETCH(QString, order);
        QFETCH(QStringList, numbers);
        Fixture f;
        f.posted("Purchase", 10, 5, "2020-02-01", "1", "Cedar Fund", "BR-1");
        f.posted("Purchase", 10, 5, "2020-09-01", "2", "Birch Fund", "BR-2");
        f.posted("Purchase", 10, 5, "2020-01-01", "3", "Oak Fund", "BR-2");
        f.posted("Purchase", 10, 5, "2020-05-01", "4", "Cedar Fund", "BR-1");
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        QVERIFY(r.setSort(InvestTransactionRules::Sort(sort)).ok);
        QCOMPARE(r.cursor()->order(), order);
        QStringList shown;
        // Walks every row and trims the padding off its number.
        for (int i = 0; i < r.cursor()->count(); ++i) {
            r.cursor()->moveTo(i);
            shown << r.cursor()->text(C::VRTRAN).trimmed();
        }
        QCOMPARE(shown, numbers);
    }

    // A transfer to BR-2 dated before the later sale moves that sale onto BR-2 as well.
    void transferToTakesLaterRowsOfTheHoldingInView() {
        Fixture f;
        f.posted("Purchase", 100, 10, "2020-01-02");
        f.posted("Sell", 10, 12, "2020-06-01");
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        r.navigate(DataRules::Move::First);  // the purchase in view: the holding the transfer starts from
        QVERIFY(r.newRow().ok);
        QVERIFY(r.setField(C::VRACCOUNT, "BR-2").ok);
        QCOMPARE(r.cursor()->text(C::VRCOMPANY), QStringLiteral("Aspen Securities"));
        QVERIFY(r.setField(C::VRTRANTYPE, "Transfer To").ok);
        QVERIFY(r.setField(C::VRPQTY, "100").ok);
        QVERIFY(r.setField(C::VRPRICE, "10").ok);
        QVERIFY(r.setField(C::VRPRDATE, "2020-01-03").ok);
        QVERIFY(r.save().ok);
        QCOMPARE(f.scalar("SELECT VRACCOUNT || '|' || VRCOMPANY FROM InvestTransact WHERE VRTRANTYPE = 'Sell'").toString(),
                 QStringLiteral("BR-2|Aspen Securities"));
        QCOMPARE(r.holding().account, QStringLiteral("BR-2"));
        // The latest marked row on BR-2 holds 100 − 10 sold = 90.
        QCOMPARE(f.scalar("SELECT VHPQTY FROM InvestHistory WHERE VHACCOUNT = 'BR-2' AND VHQRYMARK = '*'").toDouble(), 90.0);
    }

    // MM-1 has 2500 in its money market and holds Cedar Fund from two purchases and a sale.
    void labelsFollowTheHolding() {
        Fixture f;
        f.account(QStringLiteral("MM-1"), QStringLiteral("Granite Brokerage"), 2500.0);
        f.posted("Purchase", 10, 10, "2020-01-02", {}, "Cedar Fund", "MM-1");
        f.posted("Purchase", 10, 20, "2020-02-02", {}, "Cedar Fund", "MM-1");
        f.posted("Sell", 5, 30, "2020-03-02", {}, "Cedar Fund", "MM-1");
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        r.navigate(DataRules::Move::Last);
        // A sale takes its shares at the average cost: the shares left cost what they cost.
        QCOMPARE(r.averageCostText(), QStringLiteral("15.00"));
        // The money market is shown with grouping and two decimals.
        QCOMPARE(r.moneyMarketText(), QStringLiteral("2,500.00"));
        QCOMPARE(r.names().size(), size_t(1));
        QCOMPARE(r.names()[0].symbol, QStringLiteral("CDF"));
        // Three accounts, with Aspen Securities first.
        QCOMPARE(r.accounts().size(), size_t(3));
        QCOMPARE(r.accounts()[0].company, QStringLiteral("Aspen Securities"));
        // A name of the list brings its symbol to a new row that has none; a typed symbol fills the original.
        QVERIFY(r.newRow().ok);
        r.setField(C::VRSYMBOL, "");
        r.setField(C::VRSYMBORG, "");
        r.setField(C::VRNAME, "Cedar Fund");
        // With both symbols cleared, picking the name fills both with CDF.
        QCOMPARE(r.cursor()->text(C::VRSYMBOL) + "/" + r.cursor()->text(C::VRSYMBORG), QStringLiteral("CDF/CDF"));
        r.setField(C::VRSYMBORG, "");
        r.setField(C::VRSYMBOL, "CDX");
        // With the original blank, a typed symbol fills it too.
        QCOMPARE(r.cursor()->text(C::VRSYMBORG), QStringLiteral("CDX"));
    }

    // A new row starts with the symbols of the holding in view; a different holding typed on it gets its own
    // original symbol, while a posted row keeps the original it has.
    void newHoldingGetsItsOwnOriginalSymbol() {
        Fixture f;
        f.posted("Purchase", 10, 10, "2020-01-02", {}, "Cedar Fund", "BR-1");
        InvestTransaction oak = tbtest::InvestFixture::tx("Purchase", 10, 10, "2020-01-03", "Oak Bond", "BR-1");
        oak.symbol = oak.symbolOrg = QStringLiteral("OKB");
        QVERIFY(InvestPosting(f.db, f.state).post(oak).ok);
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        r.navigate(DataRules::Move::First);
        QVERIFY(r.newRow().ok);
        QCOMPARE(r.cursor()->text(C::VRSYMBOL) + "/" + r.cursor()->text(C::VRSYMBORG), QStringLiteral("CDF/CDF"));
        // Typed a letter at a time, the original symbol follows each keystroke and ends as WLKR.
        for (const char* typed : {"W", "WL", "WLKR"}) r.setField(C::VRSYMBOL, typed);
        QCOMPARE(r.cursor()->text(C::VRSYMBORG), QStringLiteral("WLKR"));
        // Picking another holding's name on a fresh new row takes that holding's symbols.
        QVERIFY(r.cancel().ok);
        QVERIFY(r.newRow().ok);
        r.setField(C::VRNAME, "Oak Bond");
        // Oak Bond's symbols come from its own posted row.
        QCOMPARE(r.cursor()->text(C::VRSYMBOL) + "/" + r.cursor()->text(C::VRSYMBORG), QStringLiteral("OKB/OKB"));
        QVERIFY(r.cancel().ok);
        // A posted row: the original symbol stays what it was.
        r.navigate(DataRules::Move::First);
        // On a posted row a new symbol leaves the original CDF.
        r.setField(C::VRSYMBOL, "CDX");
        QCOMPARE(r.cursor()->text(C::VRSYMBORG), QStringLiteral("CDF"));
    }

    // With every history row deleted, synchronising rebuilds them from the transactions.
    void synchronizeRepairsTheHistory() {
        Fixture f;
        f.posted("Purchase", 100, 10, "2020-01-02");
        f.posted("Sell", 40, 12, "2020-02-02");
        f.db.run("DELETE FROM InvestHistory");
        InvestTransactionRules r(f.state, f.ask);
        r.open();
        const Outcome o = r.synchronize();
        QVERIFY(o.ok);
        QCOMPARE(r.statusLine(), kInvestSynchronized);
        QCOMPARE(f.count("InvestHistory"), 2);
        // The latest row holds 100 − 40 = 60; the only purchase was at 10, hence 10.00.
        QCOMPARE(f.scalar("SELECT VHPQTY FROM InvestHistory WHERE VHQRYMARK = '*'").toDouble(), 60.0);
        QCOMPARE(r.averageCostText(), QStringLiteral("10.00"));
    }

    // The history of the holding in view, read only while it is followed: narrowed to a reason, and a
    // transaction without its history row says so.
    void historyOfHoldingInView() {
        Fixture f;
        f.posted("Purchase", 100, 10, "2020-01-15");
        f.posted("Sell", 40, 12, "2020-02-15");
        InvestTransactionRules r(f.state, f.ask);
        QVERIFY(r.open().ok);
        // There is no history until it is followed.
        QVERIFY(!r.holdingHistory());
        r.followHistory(true);
        QCOMPARE(r.holdingHistory()->count(), 2);
        QVERIFY(r.historyStatus().isEmpty());
        // Narrowing to Sell leaves one of the two rows, and All brings both back.
        QVERIFY(r.setHistoryReason(QStringLiteral("Sell")).ok);
        QCOMPARE(r.holdingHistory()->count(), 1);
        QVERIFY(r.setHistoryReason(QStringLiteral("All")).ok);
        // A row written around the posting (an import, an older version) has no history row.
        f.db.run(QStringLiteral("DELETE FROM InvestHistory"));
        QVERIFY(r.refresh().ok);
        // After a refresh, a transaction with no history row shows kNoHistoryRecord.
        QCOMPARE(r.historyStatus(), kNoHistoryRecord);
    }
};

// These rules run without any window, so the guiless main is enough.
QTEST_GUILESS_MAIN(TstInvestTrnRules)
#include "tst_investtrnrules.moc"

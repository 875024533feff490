// Income distribution: agreement of the lines with the gross, the question on leaving, the running
// total, the investment list, what new lines take, and lines refused for bad amounts or a vanished income.
#include "IncFixture.h"
#include "core/incexp/IncDist.h"
#include "core/incexp/IncMain.h"
#include "core/incexp/IncMain.h"
#include "core/shell/TextHelpers.h"

#include <QtTest>

using namespace tb;

namespace {

// Every test builds its own Fixture, so each one starts from a single Income row for bob under
// transaction tran. That row has a gross of 500, a year-month key of 202403 and no distribution
// lines, and each test adds its own investments.
struct Fixture : tbtest::IncFixture {
    IncDist dist{state, ask};
    const QString tran = RPad("7");

    Fixture() {
        db->run("INSERT INTO Income (INUSER, INTRAN, INAMOUNT, INNETAMT, INCKYRMNTH) VALUES ('bob', ?, 500, 500, '202403')",
                {tran});
    }
    // The income is handed to the distribution before open(). This call therefore sets the lines
    // shown, the gross they are compared against and the key that new lines take. The default
    // gross matches the inserted INAMOUNT.
    Outcome open(double gross = 500.0) {
        dist.forIncome(tran, gross, "202403");
        return dist.open();
    }
    // Returns the Outcome of the first refused step, so a caller can tell whether newRow, setField
    // or save failed. An investment of -1 keeps whatever investment the new line took.
    Outcome addLine(const QString& amount, int investment = -1) {
        Outcome o = dist.newRow();
        if (!o.ok) return o;
        if (investment >= 0) dist.pickInvestment(investment);
        o = dist.setField("IDAMOUNT", amount);
        if (!o.ok) return o;
        return dist.save();
    }
};

}  // namespace

class TstIncDist : public QObject {
    Q_OBJECT
private slots:
    // Against a gross of 500.00, a gap under one dollar either way agrees (499.50 and 500.99), but
    // a whole dollar does not (499 and 501). The last two rows check rounding: 0.1 + 0.2 still
    // matches 0.3. A total that is zero but for noise, against 1.0, is a full dollar short and
    // must not agree.
    void agreement_data() {
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("agrees");
        QTest::newRow("exact") << 500.0 << 500.0 << true;
        QTest::newRow("50 cents short") << 500.0 << 499.5 << true;
        QTest::newRow("a dollar short") << 500.0 << 499.0 << false;
        QTest::newRow("99 cents over") << 500.0 << 500.99 << true;
        QTest::newRow("a dollar over") << 500.0 << 501.0 << false;
        QTest::newRow("binary noise") << 0.3 << 0.1 + 0.2 << true;
        QTest::newRow("noise at the edge") << 1.0 << 0.1 * 3 - 0.3 << false;
    }
    void agreement() {
        QFETCH(double, gross);
        QFETCH(double, total);
        QFETCH(bool, agrees);
        QCOMPARE(IncDist::agrees(gross, total), agrees);
    }

    // A first line of 300 is saved, so the second line makes 499.50 or 499. At 499.50 the lines
    // agree and nothing is asked. At 499, a dollar short, the question is shown and the queued
    // answer decides whether the window closes.
    void closeQuestion_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("agree") << "199.50" << false << false << true;
        QTest::newRow("differ, stay") << "199" << true << false << false;
        QTest::newRow("differ, leave") << "199" << true << true << true;
    }
    void closeQuestion() {
        QFETCH(QString, second);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        QFETCH(bool, closes);
        Fixture f;
        f.investment("Bond Fund", "BND");
        QVERIFY(f.open().ok);
        QCOMPARE(f.dist.cursor()->state(), TableCursor::State::Insert);  // no lines yet: a new one
        QVERIFY(f.dist.setField("IDAMOUNT", "300").ok);
        QVERIFY(f.dist.save().ok);
        QVERIFY(f.dist.newRow().ok);
        // Typed but not saved: leaving saves it, then compares.
        QVERIFY(f.dist.setField("IDAMOUNT", second).ok);
        f.dist.enterAmount();
        f.ask.answers = {answer};
        // Whether the window stays or closes, the typed second line has been saved, as the count
        // of two lines checks.
        QCOMPARE(f.dist.canClose().ok, closes);
        QCOMPARE(f.ask.shown.contains(kDistributionDisagrees), asked);
        QCOMPARE(f.count("IncomeDetail"), 2);
    }

    void runningTotal() {
        Fixture f;
        f.investment("A Fund", "AF");
        QVERIFY(f.open().ok);
        QVERIFY(f.dist.setField("IDAMOUNT", "100").ok);
        QVERIFY(f.dist.save().ok);
        QVERIFY(f.addLine("250.25").ok);
        QCOMPARE(f.dist.totalText(), QString("Total: 350.25"));
        QCOMPARE(f.dist.diffText(), QString("Diff: 149.75"));
        QCOMPARE(f.dist.amountText(), QString("Amount: 500.00"));
        // Changing a line moves the total by the change.
        QVERIFY(f.dist.setField("IDAMOUNT", "200.25").ok);
        QVERIFY(f.dist.save().ok);
        QCOMPARE(f.dist.total(), 300.25);
        // Deleting the 100.00 line lowers the total by 100.00 and raises the difference by as much.
        QVERIFY(f.dist.navigate(IncDist::Move::First).ok);
        QCOMPARE(f.dist.cursor()->number("IDAMOUNT"), 100.0);
        // deleteCurrent asks first and the queued true answer confirms it. The question names the
        // investment of the line being deleted.
        f.ask.answers = {true};
        QVERIFY(f.dist.deleteCurrent().ok);
        QCOMPARE(f.ask.shown.last(), QString("Do You want to Delete this Distribution Line - A Fund ?"));
        QCOMPARE(f.dist.totalText(), QString("Total: 200.25"));
        QCOMPARE(f.dist.diffText(), QString("Diff: 299.75"));
        // A line written elsewhere counts as soon as the total is worked out again.
        f.line(f.tran, "A Fund", 299.75);
        QVERIFY(f.addLine("0").ok);
        QVERIFY(f.dist.agrees());
        QCOMPARE(f.dist.diffText(), QString("Diff: 0.00"));
    }

    // The two Bond Fund rows in different accounts give one entry, and Alpha sorts ahead of it.
    // Ann's investment is left out, so bob sees two entries.
    void investmentList() {
        Fixture f;
        f.investment("Bond Fund", "BND", "IRA");
        f.investment("Bond Fund", "BND", "401K");  // the same investment in a second account
        f.investment("Alpha", "ALP");
        f.db->run("INSERT INTO InvestSummary (VSUSER, VSNAME, VSSYMBOL) VALUES ('ann', 'Hers', 'H')");
        QVERIFY(f.open().ok);
        QCOMPARE(f.dist.investments().size(), size_t(2));
        QCOMPARE(f.dist.investments()[0].name, QString("Alpha"));
        QCOMPARE(f.dist.investments()[1].name, QString("Bond Fund"));
        // The first entry at start; a new line takes the investment and taxable mark entered before.
        QCOMPARE(f.dist.cursor()->text("IDINVSTNAM"), QString("Alpha"));
        QCOMPARE(f.dist.cursor()->text("IDICTRAN"), f.tran);
        QCOMPARE(f.dist.cursor()->text("IDCKYEARMN"), QString("202403"));
        f.dist.pickInvestment(1);
        QCOMPARE(f.dist.symbolText(), QString("BND"));
        f.dist.setField("IDTAX", "0");
        QVERIFY(f.dist.setField("IDAMOUNT", "10").ok);
        QVERIFY(f.dist.save().ok);
        // The next new line carries over the investment and the cleared IDTAX of the saved line.
        // The symbol text is empty again until an investment is picked.
        QVERIFY(f.dist.newRow().ok);
        QCOMPARE(f.dist.cursor()->text("IDINVSTNAM"), QString("Bond Fund"));
        QVERIFY(!f.dist.cursor()->boolean("IDTAX"));
        QVERIFY(f.dist.symbolText().isEmpty());
    }

    // With no investments and no existing lines, open refuses and the distribution stays closed.
    void noInvestments() {
        Fixture f;
        const Outcome o = f.open();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, kNoInvestments);
        QVERIFY(!f.dist.isOpen());
        // Lines already there are shown even without investments.
        f.line(f.tran, "Gone Fund", 20.0);
        QVERIFY(f.open().ok);
        QCOMPARE(f.dist.cursor()->count(), 1);
        // Gone Fund is not in the empty list, so no entry is selected, yet its 20.00 still counts
        // in the total.
        QCOMPARE(f.dist.investmentIndex(), -1);
        QCOMPARE(f.dist.total(), 20.0);
    }

    // Letters and a negative are refused by setField itself. A vanished income passes setField and
    // is refused only at save, which reports the transaction number.
    void refusedLines_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("incomeGone");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc" << false << "      Investment (Int/Div) Amount must be an amount, such as 1250.00";
        QTest::newRow("negative") << "-1" << false << "      Investment (Int/Div) Amount cannot be negative.";
        QTest::newRow("income deleted meanwhile") << "5" << true << "      Income Transaction 7 no longer exists.";
    }
    void refusedLines() {
        QFETCH(QString, amount);
        QFETCH(bool, incomeGone);
        QFETCH(QString, message);
        Fixture f;
        f.investment("Fund", "F");
        QVERIFY(f.open().ok);
        if (incomeGone) f.db->run("DELETE FROM Income");
        // save is tried only when setField accepted the amount, so o holds whichever step refused.
        Outcome o = f.dist.setField("IDAMOUNT", amount);
        if (o.ok) o = f.dist.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        // A refused line writes nothing and stays in editing, so the typed amount is kept for
        // another try.
        QCOMPARE(f.count("IncomeDetail"), 0);
        QVERIFY(f.dist.cursor()->isEditing());
        if (incomeGone) {
            QVERIFY(!f.dist.canClose().ok);  // the line could not be kept: the window stays
            QVERIFY(f.ask.shown.isEmpty());
        }
    }

    // The income window must be on this income, and must have been told rowChanged, before
    // prepareDistribution succeeds. Its INAMOUNT is then passed as the gross the lines must agree
    // with.
    void incomeWindowFollowsTheLines() {
        Fixture f;
        f.investment("Fund", "F");
        IncMain inc(f.state, f.ask);
        inc.open();
        QVERIFY(inc.cursor()->locate({{"INTRAN", f.tran}}));
        inc.rowChanged();
        QVERIFY(inc.prepareDistribution().ok);
        QVERIFY(f.open(inc.cursor()->number("INAMOUNT")).ok);
        QVERIFY(f.dist.setField("IDAMOUNT", "500").ok);
        QVERIFY(f.dist.save().ok);
        QVERIFY(f.dist.canClose().ok);
        f.dist.close();
        // After the distribution closes, the income window reloads the lines itself and lists each
        // one as investment and amount. While a line exists, deleting the income is refused with
        // kDeleteDetailFirst.
        inc.reloadDistribution();
        QCOMPARE(inc.distribution().size(), size_t(1));
        QCOMPARE(inc.distribution()[0].text, QString("Fund - 500"));
        QCOMPARE(inc.deleteCurrent().message, kDeleteDetailFirst);
        // An income not yet saved has no distribution.
        QVERIFY(inc.newRow().ok);
        QVERIFY(!inc.prepareDistribution().ok);
    }
};

QTEST_GUILESS_MAIN(TstIncDist)
#include "tst_incdist.moc"

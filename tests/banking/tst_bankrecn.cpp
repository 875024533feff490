// Reconciling checks: which rows are checks, the outstanding total (one aggregate in cents, nothing below
// zero shown), the mark toggled in one transaction with the cursor moving on, voided checks left alone.
#include "SignedOnUser.h"
#include "core/banking/BankRecn.h"
#include "core/shell/AppState.h"
#include "storage/Transaction.h"

#include <QtTest>

using namespace tb;

namespace {

struct Fixture : tbtest::SignedOnUser {
    BankRecn rules{state, ask};

    // Each test starts from bank account "123" with a balance of 1000, before any checks are added
    // to it.
    Fixture() { seed.bankAccount({.account = "123", .balance = 1000}); }
    // A check on "123" at First Bank, numbered after its transaction.
    void check(int tran, double amount, std::optional<QString> status = QString("M"), std::optional<bool> reconciled = {},
               std::optional<bool> voided = {}) {
        // Tran 7 is stored with its transaction padded to "         7" and its check number
        // zero-padded to "0007". The zero padding keeps the string order of EXCHKNO, which
        // reconciled() sorts by, the same as the numeric order.
        const QString n = QString::number(tran);
        seed.expense({.bankAccount = "123", .amount = amount, .tran = n.rightJustified(10, ' '), .bank = "First Bank",
                      .checkNumber = n.rightJustified(4, '0'), .checkStatus = status, .month = "202401",
                      .reconciled = reconciled, .voided = voided});
    }
    void openOn() {
        rules.setAccount("First Bank", "123");
        QVERIFY(rules.open().ok);
    }
    // Lists EXCHKRECN for every row whose EXCHKPRINT sorts above 'A', in check-number order, with
    // null shown as empty. Statuses 'M' and 'P' pass that filter, while 'A', '' and null do not.
    // For example, ",1,,1" means checks 2 and 4 carry 1 and checks 1 and 3 have no mark.
    QString reconciled() {
        return scalar("SELECT group_concat(ifnull(EXCHKRECN, ''), ',') FROM (SELECT EXCHKRECN FROM Expenses "
                      "WHERE EXCHKPRINT > 'A' ORDER BY EXCHKNO)").toString();
    }
};

}  // namespace

class TstBankRecn : public QObject {
    Q_OBJECT
private slots:
    // Only checks 1 ('M') and 2 ('P') count as written checks, so the outstanding total is 10 + 20
    // = 30.00.
    void onlyChecksWrittenAreListed() {
        Fixture f;
        f.check(1, 10, QString("M"));
        f.check(2, 20, QString("P"));
        f.check(3, 30, QString("A"));  // waiting to be printed
        f.check(4, 40, QString(""));   // no check
        f.check(5, 50, std::nullopt);
        // This row has status 'M' but belongs to user ann, so it stays out of the signed-on user's
        // list.
        f.seed.expense({.bankAccount = "123", .tran = "         6", .user = "ann", .bank = "First Bank", .checkStatus = "M"});
        f.openOn();
        QCOMPARE(f.rules.cursor()->count(), 2);
        // The window stands on the last check.
        QCOMPARE(f.rules.cursor()->position(), 1);
        QCOMPARE(f.rules.checkNumberText(), QString("0002"));
        QCOMPARE(f.rules.outstandingText(), QString("30.00"));
        QVERIFY(f.ask.shown.isEmpty());
    }

    // The only row is waiting to be printed, so nothing is listed: the user is told once, the
    // total is zero, and toggling is unavailable but still reports ok.
    void noChecks() {
        Fixture f;
        f.check(1, 10, QString("A"));
        f.openOn();
        QCOMPARE(f.ask.shown, QStringList{kNoExpenseRecords});
        QCOMPARE(f.rules.outstandingText(), QString("0.00"));
        QVERIFY(!f.rules.canToggle());
        QVERIFY(f.rules.toggleReconciled().ok);
    }

    void outstandingTotal_data() {
        QTest::addColumn<QList<double>>("amounts");
        // Every mark is passed on as an explicit bool, so '-' stores false rather than leaving the
        // flag unset.
        QTest::addColumn<QString>("marks");  // per check: '-' none, 'R' reconciled, 'V' voided, 'B' both
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("reconciled and voided left out") << QList<double>{10, 20, 30} << "-RV" << qint64(1000) << "10.00";
        QTest::newRow("both marks") << QList<double>{10, 20} << "B-" << qint64(2000) << "20.00";
        // -50 + 10 = -40, so the cents come to -4000, but a total below zero is shown as 0.00.
        QTest::newRow("refunds below zero show nothing") << QList<double>{-50, 10} << "--" << qint64(-4000) << "0.00";
        QTest::newRow("all reconciled") << QList<double>{10, 20} << "RR" << qint64(0) << "0.00";
    }
    void outstandingTotal() {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, marks);
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        Fixture f;
        for (int i = 0; i < amounts.size(); ++i) {
            const QChar m = marks[i];
            // R and B set reconciled; V and B set voided; the rest pass false.
            f.check(i + 1, amounts[i], QString("M"), m == 'R' || m == 'B', m == 'V' || m == 'B');
        }
        f.openOn();
        QCOMPARE(f.rules.outstandingCents(), cents);
        QCOMPARE(f.rules.outstandingText(), text);
    }

    // Summed as doubles, 1000 × 0.1 drifts from 100, so the expected 10000 cents shows the total
    // is kept in whole cents.
    void exactToTheCent() {
        // A thousand checks of 0.10 add up to 100.00, not to what binary fractions make of them.
        Fixture f;
        {
            // All 1000 checks are seeded inside one transaction and committed before the window
            // opens.
            Transaction tx(f.db);
            for (int i = 1; i <= 1000; ++i) f.check(i, 0.1);
            tx.commit();
        }
        f.openOn();
        QCOMPARE(f.rules.outstandingCents(), qint64(10000));
        QCOMPARE(f.rules.outstandingText(), QString("100.00"));
    }

    // The open checks are 1 (10) and 4 (40), since 2 is reconciled and 3 is voided, so the total
    // is 50.00. The cursor starts at position 3, check 4.
    void selectAndUnselect() {
        Fixture f;
        f.check(1, 10);
        f.check(2, 20, QString("M"), true);
        f.check(3, 30, QString("M"), {}, true);
        f.check(4, 40);
        f.openOn();
        QCOMPARE(f.rules.cursor()->position(), 3);
        QCOMPARE(f.rules.outstandingText(), QString("50.00"));
        QCOMPARE(f.rules.buttonText(), QString("Select"));
        // Reconciled: the total follows at once; at the last check the cursor stays.
        QVERIFY(f.rules.toggleReconciled().ok);
        QCOMPARE(f.reconciled(), QString(",1,,1"));
        QCOMPARE(f.rules.outstandingText(), QString("10.00"));
        QCOMPARE(f.rules.cursor()->position(), 3);
        QCOMPARE(f.rules.buttonText(), QString("UnSelect"));
        // Reconciling also stamps LastUpdate on the row it changed.
        QVERIFY(!f.scalar("SELECT LastUpdate FROM Expenses WHERE EXCHKNO = '0004'").toString().isEmpty());
        // Elsewhere the next check becomes current.
        QVERIFY(f.rules.navigate(DataRules::Move::First).ok);
        QVERIFY(f.rules.toggleReconciled().ok);
        QCOMPARE(f.rules.outstandingText(), QString("0.00"));
        QCOMPARE(f.rules.cursor()->position(), 1);
        QCOMPARE(f.rules.buttonText(), QString("UnSelect"));
        // Taken back.
        QVERIFY(f.rules.toggleReconciled().ok);
        QCOMPARE(f.reconciled(), QString("1,0,,1"));
        QCOMPARE(f.rules.outstandingText(), QString("20.00"));
        QCOMPARE(f.rules.cursor()->position(), 2);
        QVERIFY(!f.rules.canToggle());  // the voided one
    }

    // Voided check 2 is current. The toggle gives no message, writes nothing and leaves both the
    // cursor and the total where they were.
    void voidedCheckLeftAlone() {
        Fixture f;
        f.check(1, 10);
        f.check(2, 30, QString("M"), {}, true);
        f.openOn();
        QCOMPARE(f.rules.cursor()->position(), 1);
        QVERIFY(!f.rules.canToggle());
        const Outcome o = f.rules.toggleReconciled();
        QVERIFY(o.message.isEmpty());
        QCOMPARE(f.reconciled(), QString(","));
        QCOMPARE(f.rules.cursor()->position(), 1);
        QCOMPARE(f.rules.outstandingText(), QString("10.00"));
        // Voided elsewhere after it was shown: the stored mark decides.
        QVERIFY(f.rules.navigate(DataRules::Move::First).ok);
        QVERIFY(f.rules.canToggle());
        // The row was shown as not voided, but the void stored afterwards still stops the write.
        f.db.run("UPDATE Expenses SET EXCHKVOID = 1 WHERE EXCHKNO = '0001'");
        f.rules.toggleReconciled();
        QCOMPARE(f.reconciled(), QString(","));
    }

    void failedWriteChangesNothing() {
        Fixture f;
        f.check(1, 10);
        f.check(2, 20);
        // The trigger aborts every update on Expenses, so the reconcile write fails with the
        // database's own message.
        f.db.exec("CREATE TRIGGER t BEFORE UPDATE ON Expenses BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        f.openOn();
        QVERIFY(f.rules.navigate(DataRules::Move::First).ok);
        const Outcome o = f.rules.toggleReconciled();
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains("disk full"), qPrintable(o.message));
        QCOMPARE(f.reconciled(), QString(","));
        // After the failure the cursor stays on check 1, no edit is left open, and the total is
        // still 10 + 20.
        QCOMPARE(f.rules.cursor()->position(), 0);
        QVERIFY(!f.rules.cursor()->isEditing());
        QCOMPARE(f.rules.outstandingText(), QString("30.00"));
    }

    void refreshReadsTheTotalAgain() {
        Fixture f;
        f.check(1, 10);
        f.check(2, 20);
        f.openOn();
        // A change made behind the window's back shows only after refresh(). Check 2 is then
        // current and reconciled, so the button reads UnSelect.
        f.db.run("UPDATE Expenses SET EXCHKRECN = 1 WHERE EXCHKNO = '0002'");
        QCOMPARE(f.rules.outstandingText(), QString("30.00"));
        QVERIFY(f.rules.refresh().ok);
        QCOMPARE(f.rules.outstandingText(), QString("10.00"));
        QCOMPARE(f.rules.buttonText(), QString("UnSelect"));
    }
};

QTEST_GUILESS_MAIN(TstBankRecn)
#include "tst_bankrecn.moc"

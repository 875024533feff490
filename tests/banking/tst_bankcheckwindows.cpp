// The void and reconciliation windows driven through their widgets: opened for an account from the bank
// account window's menu, the grid and the status bar, Select and UnSelect, and the reconciliation window
// coming back where it was left.
#include "WindowTestUser.h"
#include "core/banking/BankMain.h"
#include "core/shell/WinSizes.h"
#include "storage/Columns.h"
#include "ui/banking/TBankRecn1.h"
#include "ui/banking/TBankVoid1.h"
#include "ui/shell/TDataGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace tb;

namespace {

// Bob has two active accounts, "123" and "456", each at 100 under "First Bank" and book "*FIN",
// plus a credit card "4111" at 300. The rows go in through a fresh connection before the geometry
// store is opened.
struct Fixture : tbtest::WindowTestUser {
    Fixture() {
        Database db = open();
        db.run("INSERT INTO BankAccounts (BKUSER, BKBOOKID, BKBANK, BKACCNT, BKBALNCE, BKSTATUS) VALUES "
               "('bob', '*FIN', 'First Bank', '123', 100, 'A'), ('bob', '*FIN', 'First Bank', '456', 100, 'A')");
        db.run("INSERT INTO CreditCards (CRUSER, CREDCARDNO, CRBALNCE) VALUES ('bob', '4111', 300)");
        sizes.OpenWinSizes();
    }
    // One check written as an expense: EXTRAN is the number right-justified ten wide, EXCHKNO is
    // the plain number, EXTOTLFLG takes the voided flag, and the card, if given, ties the check to
    // a credit card.
    void check(const QString& account, int number, double amount, bool reconciled = false, bool voided = false,
               const QString& card = {}) {
        open().run("INSERT INTO Expenses (EXUSER, EXTRAN, EXBKBANK, EXBKACCNT, EXAMOUNT, EXCHKNO, EXCHKPRINT, EXYRMNTH, "
                   "EXCHKRECN, EXCHKVOID, EXTOTLFLG, EXCRDCDNO, EXPAYEE) VALUES ('bob', ?, 'First Bank', ?, ?, ?, 'M', "
                   "'202401', ?, ?, ?, ?, 'Grocer')",
                   {QString::number(number).rightJustified(10, ' '), account, amount, QString::number(number), reconciled,
                    voided, voided, card});
    }
    // Reads through a new connection, so it sees only what the window has committed.
    double balance(const QString& account) {
        return open().scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = ?", {account}).toDouble();
    }
    // The account subject that the windows open for. The bank and book keys match the fixture's
    // rows.
    static WindowSubject account(const QString& number) {
        return {kBankAccountSubject, number, {{QStringLiteral("bank"), QStringLiteral("First Bank")}, {QStringLiteral("book"), QStringLiteral("*FIN")}}};
    }
};

// Compares against Qt::Checked, so a partly checked cell counts as unchecked.
bool checked(QAbstractItemModel* m, int row, int column) {
    return m->index(row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

}  // namespace

class TstBankCheckWindows : public QObject {
    Q_OBJECT
private slots:
    void voidThroughTheWindow() {
        Fixture f;
        // Check 101 for 20 also names card "4111", so voiding it should reach the card too.
        f.check("123", 101, 20, false, false, "4111");
        f.check("123", 102, 30, true);
        f.check("456", 103, 40);
        TBankVoid1 w(f.state, f.host);
        w.setAsker(&f.ask);
        // Only the checks on "123" are listed: two rows. Check 103 on "456" is left out.
        w.openFor(Fixture::account("123"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Void Check"));
        // The host lists the window while it is open. After the close below, the list is expected
        // to be empty.
        QCOMPARE(f.host.entries(), QStringList{"Bank Account Check Void"});
        QVERIFY(f.ask.shown.isEmpty());
        QAbstractItemModel* grid = w.grid->model();
        QCOMPARE(grid->rowCount(), 2);
        QVERIFY(w.grid->isColumnHidden(0) && w.grid->isColumnHidden(1) && w.grid->isColumnHidden(15));
        QCOMPARE(grid->headerData(9, Qt::Horizontal).toString(), QString("Check #"));
        QCOMPARE(w.bankLabel->text(), QString("First Bank"));
        QCOMPARE(w.accountLabel->text(), QString("123"));
        QCOMPARE(w.checkLabel->text(), QString("101"));
        QCOMPARE(w.amountLabel->text(), QString("20.00"));
        QCOMPARE(w.selectButton->text(), QString("Select"));
        QVERIFY(w.form().lineEdit(col::Expenses::EXCHKNO)->isReadOnly());

        // Voiding 101 puts its 20 back on both sides: the bank goes 100 + 20 = 120 and the card
        // goes 300 + 20 = 320. The button flips to UnSelect and column 12 shows the tick.
        QTest::mouseClick(w.selectButton, Qt::LeftButton);
        QCOMPARE(f.balance("123"), 120.0);
        QCOMPARE(f.open().scalar("SELECT CRBALNCE FROM CreditCards").toDouble(), 320.0);
        QCOMPARE(w.selectButton->text(), QString("UnSelect"));
        QCOMPARE(w.stateLabel->text(), QString("Voided"));
        QVERIFY(checked(grid, 0, 12));

        // The reconciled check is refused with the warning.
        w.grid->selectRow(1);
        QCOMPARE(w.checkLabel->text(), QString("102"));
        QCOMPARE(w.stateLabel->text(), QString("Reconciled"));
        // Check 102 is reconciled, so the void is refused with kVoidReconciled, no money moves,
        // and the balance stays 120.
        QTest::mouseClick(w.selectButton, Qt::LeftButton);
        QCOMPARE(f.ask.shown, QStringList{kVoidReconciled});
        QCOMPARE(f.balance("123"), 120.0);

        // Back on the voided one, UnSelect takes the void back.
        w.grid->selectRow(0);
        // UnSelect reverses the void: 120 − 20 = 100, and the tick clears.
        QTest::mouseClick(w.selectButton, Qt::LeftButton);
        QCOMPARE(f.balance("123"), 100.0);
        QCOMPARE(w.selectButton->text(), QString("Select"));
        QVERIFY(!checked(grid, 0, 12));

        // Opened for another account while open: its expenses are listed at once.
        w.openFor(Fixture::account("456"));
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(w.accountLabel->text(), QString("456"));
        QCOMPARE(w.checkLabel->text(), QString("103"));
        w.close();
        QVERIFY(f.host.entries().isEmpty());

        // An account without expenses says so when the window opens for it.
        w.openFor(Fixture::account("999"));
        w.show();
        QCOMPARE(f.ask.shown.last(), kNoExpenseRecords);
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(!w.selectButton->isEnabled());
        w.close();
    }

    // Four checks: 101 open for 10, 102 reconciled for 20, 103 voided for 30, and 104 open for 40.
    void reconcileThroughTheWindow() {
        Fixture f;
        f.check("123", 101, 10);
        f.check("123", 102, 20, true);
        f.check("123", 103, 30, false, true);
        f.check("123", 104, 40);
        TBankRecn1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.openFor(Fixture::account("123"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Check Reconciliation"));
        QCOMPARE(f.host.entries(), QStringList{"Bank Account Reconciliation"});
        QCOMPARE(w.geometryName(), QString("BankRecn1"));
        // On the last check, with what is outstanding.
        QCOMPARE(w.grid->currentIndex().row(), 3);
        QCOMPARE(w.checkLabel->text(), QString("104"));
        QCOMPARE(w.unreconciledLabel->text(), QString("Unreconciled"));
        QCOMPARE(w.totalLabel->text(), QString("50.00"));

        w.grid->selectRow(0);
        // Reconciling 101 takes its 10 off the total (50 → 40), ticks column 13 and moves the
        // current row on by one.
        QTest::mouseClick(w.selectButton, Qt::LeftButton);
        QCOMPARE(w.totalLabel->text(), QString("40.00"));
        QVERIFY(checked(w.grid->model(), 0, 13));
        // The next check is current: the reconciled one, to be taken back.
        QCOMPARE(w.grid->currentIndex().row(), 1);
        QCOMPARE(w.selectButton->text(), QString("UnSelect"));
        // Unreconciling 102 adds its 20 back: 40 + 20 = 60. The current row then moves on to the
        // voided 103.
        QTest::mouseClick(w.selectButton, Qt::LeftButton);
        QCOMPARE(w.totalLabel->text(), QString("60.00"));
        // On the voided check the button does nothing.
        QCOMPARE(w.grid->currentIndex().row(), 2);
        QVERIFY(!w.selectButton->isEnabled());
        QVERIFY(f.ask.shown.isEmpty());

        // It comes back where it was left.
        const QRect place(200, 150, 820, 560);
        // Closing the window stores its geometry under "BankRecn1", and the store then hands back
        // the same size.
        w.setGeometry(place);
        w.close();
        WindowGeometry g;
        QCOMPARE(f.sizes.restore("BankRecn1", g), WinSizes::Restore::Restored);
        QCOMPARE(QSize(g.width, g.height), place.size());
        // A second window on the same store opens at the saved size. It shows the same 60.00,
        // since the reconciliation changes were written to the database.
        TBankRecn1 again(f.state, f.host, &f.sizes);
        again.setAsker(&f.ask);
        again.openFor(Fixture::account("123"));
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.size(), place.size());
        QCOMPARE(again.totalLabel->text(), QString("60.00"));
        again.close();
    }
};

QTEST_MAIN(TstBankCheckWindows)
#include "tst_bankcheckwindows.moc"

// The income windows driven through their widgets: an income entered and refused, closing held back by
// a refused save, the distribution window with its question, the search dialog, a duplicate with its
// lines, the question about an edit not saved when the window closes, and the income type window.
#include "FakeHost.h"
#include "WindowTestUser.h"
#include "IncFixture.h"
#include "core/shell/WinSizes.h"
#include "ui/main/NameListWindows.h"
#include "ui/incexp/TIncDist1.h"
#include "ui/incexp/TIncMain1.h"
#include "ui/transactions/TTrnFind.h"
#include "storage/Columns.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tb;

// Registers the enum with Qt's meta-type system so QTest::addColumn and QFETCH can carry
// Asker::PendingEdit values in the data table of closingWithAnEditAsks.
Q_DECLARE_METATYPE(tb::Asker::PendingEdit)

namespace {

using tbtest::navAction;

// Types into a field as a user replacing its contents would. Selecting everything first matters:
// with "150" in the federal field, keying "0" without the selection would leave "1500" rather than
// "0".
void type(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClicks(e, text);
}

}  // namespace

class TstIncWindow : public QObject {
    Q_OBJECT
private slots:
    // One window carried through posting, a refused post, the distribution, a refused delete, a
    // duplicate, the search and closing. The steps build on each other: the bank balance of 1000
    // after the first post becomes 1800 after the duplicate, and the two detail lines become four.
    void enterDistributeFindDuplicate() {
        tbtest::IncFixture f;
        f.account("100", 200.0);
        f.type("Interest");
        f.type("Wages", true);
        f.payer("Broker");
        f.investment("Bond Fund", "BND");
        f.investment("Alpha", "ALP");
        WinSizes sizes(f.state);
        sizes.OpenWinSizes();
        FakeHost host{1000};
        TIncMain1 w(f.state, host, &sizes);
        w.setAsker(&f.ask);
        w.distributionWindow()->setAsker(&f.ask);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Income Transaction Maintenance"));
        QCOMPARE(host.entries(), QStringList{"Income Transaction Maintenance"});
        QCOMPARE(w.numberEdit->text(), QString("1"));  // no incomes yet: a new one
        QCOMPARE(w.typeList->currentText(), QString("Interest"));
        QVERIFY(w.taxableBox->isChecked());

        type(w.descriptionEdit, "Dividends");
        type(w.grossEdit, "1000");
        type(w.federalEdit, "150");
        type(w.stateEdit, "50");
        // Emitting activated stands in for a user picking the first entry. Picking the bank fills
        // the bank name beside it.
        emit w.payeeList->activated(0);
        emit w.bankList->activated(0);
        QCOMPARE(w.bankNameEdit->text(), QString("First Bank"));
        navAction(w.navigator, "Post")->trigger();
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(w.grid->model()->rowCount(), 1);
        // Net is gross less withholdings: 1000 - 150 - 50 = 800. The account opened at 200, so the
        // balance becomes 200 + 800 = 1000.
        QCOMPARE(w.netEdit->text(), QString("800.00"));
        QCOMPARE(w.balanceLabel->text(), QString("Bank Balance: 1,000.00"));
        QCOMPARE(f.balance("100"), 1000.0);
        QCOMPARE(f.scalar("SELECT INPAYER || INPAYRBOOK FROM Income").toString(), QString("Broker*PAYERS"));

        // A type that needs a federal withholding refuses the income without one; closing waits.
        emit w.typeList->activated(1);
        // Index 1 is Wages, since Interest is current at index 0. With the federal amount at zero,
        // the post must be refused.
        type(w.federalEdit, "0");
        navAction(w.navigator, "Post")->trigger();
        const QString fedMsg = "You must Enter an Amount for Federal Income Tax for this Income Type.";
        QCOMPARE(f.ask.shown, QStringList{fedMsg});
        // The refused post wrote nothing, so the balance stays at the 1000 from the first post.
        QCOMPARE(f.balance("100"), 1000.0);
        w.close();
        // The close is held back while the refused edit stands, and the status label keeps the
        // refusal.
        QVERIFY(w.isVisible());
        QCOMPARE(w.statusLabel->text(), fedMsg);
        navAction(w.navigator, "Cancel")->trigger();
        // Cancel reloads the stored row, so the federal field shows the saved amount formatted as
        // "150.00", and the status clears.
        QCOMPARE(w.federalEdit->text(), QString("150.00"));
        QVERIFY(w.statusLabel->text().isEmpty());
        // Emptying the list of shown messages lets the next checks compare only messages raised
        // after this point.
        f.ask.shown.clear();

        // The distribution of the income.
        QTest::mouseClick(w.detailButton, Qt::LeftButton);
        TIncDist1* d = w.distributionWindow();
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), QString("Income Transaction Distribution"));
        QVERIFY(host.entries().contains("Income Transaction Distribution Maintenance"));
        QCOMPARE(d->investmentList->count(), 2);
        QCOMPARE(d->amountLabel->text(), QString("Amount: 1,000.00"));
        // The list holds Alpha before Bond Fund: index 1 yields the BND symbol, and index 0 later
        // yields the "Alpha - 399" line.
        emit d->investmentList->activated(1);
        QCOMPARE(d->symbolLabel->text(), QString("BND"));
        type(d->amountEdit, "600");
        navAction(d->navigator, "Post")->trigger();
        navAction(d->navigator, "+")->trigger();
        emit d->investmentList->activated(0);
        type(d->amountEdit, "399");
        navAction(d->navigator, "Post")->trigger();
        // The two lines total 600 + 399 = 999 against the income's 1000, leaving a difference of
        // 1.00.
        QCOMPARE(d->totalLabel->text(), QString("Total: 999.00"));
        QCOMPARE(d->diffLabel->text(), QString("Diff: 1.00"));
        QCOMPARE(d->grid->model()->rowCount(), 2);
        QCoreApplication::processEvents();
        d->grab().save("/tmp/incdist.png");
        // The first close is answered No to the question about the totals disagreeing, so the
        // window stays open. The second close, answered Yes, lets it close.
        f.ask.answers = {false};
        d->close();
        QVERIFY(d->isVisible());
        QCOMPARE(f.ask.shown.last(), kDistributionDisagrees);
        f.ask.answers = {true};
        d->close();
        QVERIFY(!d->isVisible());
        QCOMPARE(w.distributionList->count(), 2);
        QCOMPARE(w.distributionList->item(0)->text(), QString("Alpha - 399"));
        f.ask.shown.clear();

        // Deleting is refused while the lines are there.
        QTest::mouseClick(w.deleteButton, Qt::LeftButton);
        // The income still has its two distribution lines, so the delete is refused with a message
        // and nothing is removed.
        QCOMPARE(f.ask.shown, QStringList{"You must Delete all Detail or Income Distribution before Deleting Income Transaction."});
        f.ask.shown.clear();

        // A duplicate shows the lines it will write, and writes them when saved.
        QTest::mouseClick(w.duplicateButton, Qt::LeftButton);
        // The duplicate takes the next number, 2, and shows the copied lines. IncomeDetail still
        // holds 2 rows because nothing is written until the post.
        QCOMPARE(w.numberEdit->text(), QString("2"));
        QCOMPARE(w.distributionList->count(), 2);
        QCOMPARE(f.count("IncomeDetail"), 2);
        navAction(w.navigator, "Post")->trigger();
        QCOMPARE(f.count("IncomeDetail"), 4);
        // The duplicate's post writes its two lines and adds another 800 net: 1000 + 800 = 1800.
        QCOMPARE(f.balance("100"), 1800.0);
        QCOMPARE(w.grid->model()->rowCount(), 2);
        QCoreApplication::processEvents();  // lay the labels out with their new texts before the picture
        w.grab().save("/tmp/incmain.png");

        // The search: a number typed and confirmed is padded and found.
        QTest::mouseClick(w.findButton, Qt::LeftButton);
        TTrnFind* find = w.findDialog();
        QVERIFY(find->isVisible());
        QCOMPARE(find->windowTitle(), QString("Income Transaction Search"));
        QCoreApplication::processEvents();
        find->grab().save("/tmp/incfind.png");
        // The date search is chosen first, so the number search being checked afterwards comes
        // from typing the number.
        QTest::mouseClick(find->dateButton, Qt::LeftButton);
        QTest::keyClicks(find->numberEdit, "1");
        QVERIFY(find->numberButton->isChecked());  // typing a number chooses its search
        // Leaving the number field pads it to ten characters, right-aligned, the same form as the
        // stored transaction numbers.
        find->numberLeft();
        QCOMPARE(find->numberEdit->text(), QString("         1"));
        QTest::mouseClick(find->okButton, Qt::LeftButton);
        QVERIFY(!find->isVisible());
        QCOMPARE(w.numberEdit->text(), QString("1"));
        // A find by number leaves the income window in its first order.
        QVERIFY(w.sortButtons[0]->isChecked());
        // By payer: the income window's order follows.
        QTest::mouseClick(w.findButton, Qt::LeftButton);
        QTest::keyClicks(find->payerEdit, "Bro");
        QVERIFY(find->payerButton->isChecked());
        QTest::mouseClick(find->okButton, Qt::LeftButton);
        QVERIFY(w.sortButtons[2]->isChecked());
        // A find by payer switches the income cursor to the user, payer and check year-month
        // order.
        QCOMPARE(w.rules().cursor()->order(), QString("INUSER;INPAYER;INCKYRMNTH"));

        // Closing records the geometry and leaves the Windows menu.
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(host.entries().isEmpty());
        WindowGeometry g;
        // Both windows recorded their geometry on close, including the distribution window that
        // had been closed earlier.
        QCOMPARE(sizes.restore("IncMain1", g), WinSizes::Restore::Restored);
        QCOMPARE(sizes.restore("IncDist1", g), WinSizes::Restore::Restored);
    }

    // The net amount starts at 40 with a balance of 200. Saving the gross of 50 stores a net of 50
    // and raises the balance by the difference of 10, giving 210. Discard and Stay leave both
    // values unchanged.
    void closingWithAnEditAsks_data() {
        QTest::addColumn<Asker::PendingEdit>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");  // the net amount and the balance afterwards
        QTest::newRow("save") << Asker::PendingEdit::Save << true << "50.0/210.0";
        QTest::newRow("discard") << Asker::PendingEdit::Discard << true << "40.0/200.0";
        QTest::newRow("stay") << Asker::PendingEdit::Stay << false << "40.0/200.0";
    }
    void closingWithAnEditAsks() {
        QFETCH(Asker::PendingEdit, answer);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        tbtest::IncFixture f;
        f.account("100", 200.0);
        f.db->run("INSERT INTO Income (INUSER, INTRAN, INBKACCNT, INBANK, INAMOUNT, INNETAMT, INFEDWITH, INSTEWITH, "
                  "INOTHRWITH, INCHKDATE, INDPDATE) VALUES ('bob', '         1', '100', 'First Bank', 40, 40, 0, 0, 0, "
                  "'2024-03-01 10:00:00', '2024-03-01 00:00:00')");
        FakeHost host{1000};
        // This window is built without a WinSizes store.
        TIncMain1 w(f.state, host, nullptr);
        w.setAsker(&f.ask);
        w.show();
        type(w.grossEdit, "50");
        // Queues the answer the fake asker will give to the pending-edit question raised by the
        // close.
        f.ask.pendingEdits = {answer};
        w.close();
        QCOMPARE(f.ask.shown, QStringList{kPendingEditQuestion});
        QCOMPARE(w.isVisible(), !closed);
        // Income and BankAccounts each hold one row here, so the joined query returns a single
        // value.
        QCOMPARE(f.scalar("SELECT INNETAMT || '/' || BKBALNCE FROM Income, BankAccounts").toString(), stored);
        if (!closed) QCOMPARE(w.grossEdit->text(), QString("50"));
        // Nothing left to ask about once it is settled.
        if (!closed) navAction(w.navigator, "Cancel")->trigger();
        f.ask.shown.clear();
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(f.ask.shown.isEmpty());
    }

    void typeWindow() {
        tbtest::IncFixture f;
        f.type("Wages", true);
        // An income naming Wages, so that deleting Wages is refused.
        f.db->run("INSERT INTO Income (INUSER, INTRAN, INTYPE, INNETAMT) VALUES ('bob', '         1', 'Wages', 0)");
        FakeHost host{1000};
        TIncType1 w(f.state, host);
        w.setAsker(&f.ask);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Define Types of Income Sources"));
        QCOMPARE(host.entries(), QStringList{"Income Type Maintenance"});
        QCOMPARE(w.nameEdit->text(), QString("Wages"));
        // Wages was created with true, and its ITFEDTAX box shows checked.
        QVERIFY(w.form().checkBox(col::IncomeType::ITFEDTAX)->isChecked());

        navAction(w.navigator, "+")->trigger();
        QVERIFY(w.nameEdit->text().isEmpty());
        QTest::keyClicks(w.nameEdit, "Bonus");
        QTest::keyClicks(w.descriptionEdit, "Year end");
        QTest::mouseClick(w.form().checkBox(col::IncomeType::ITOTHTAX), Qt::LeftButton);
        navAction(w.navigator, "Post")->trigger();
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(w.grid->model()->rowCount(), 2);
        // The description is followed by the clicked other-tax box stored as 1.
        QCOMPARE(f.scalar("SELECT ITDESC || ITOTHTAX FROM IncomeType WHERE ITTYPE = 'Bonus'").toString(), QString("Year end1"));

        // The Delete key in the grid: the type in use is kept, the free one goes on Yes.
        navAction(w.navigator, "|<")->trigger();
        // The Delete key in the grid is refused for the type in use without asking anything; only
        // the refusal message is shown.
        QTest::keyClick(w.grid, Qt::Key_Delete);
        QCOMPARE(f.ask.shown, QStringList{"      Income Transactions Present - Cannot Delete Income Type."});
        // Moves to the last row, Bonus, which no income names.
        navAction(w.navigator, ">|")->trigger();
        f.ask.answers = {true};
        QTest::mouseClick(w.deleteButton, Qt::LeftButton);
        QCOMPARE(f.ask.shown.last(), QString("Do You want to Delete this Income Type - Bonus ?"));
        QCOMPARE(f.count("IncomeType"), 1);
        // The grid drops the deleted row along with the table.
        QCOMPARE(w.grid->model()->rowCount(), 1);
        w.close();
        QVERIFY(host.entries().isEmpty());
    }
};

// A full application rather than the GUI-less main, since these tests build and show widgets.
QTEST_MAIN(TstIncWindow)
#include "tst_incwindow.moc"

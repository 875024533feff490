// The transfer window driven through its widgets: opened for an account, refusals with the focus where
// the fault is, a transfer shown in the balances and the list; and the bank account window showing the
// moved balances when it is activated again.
#include "WindowTestUser.h"
#include "core/banking/BankMain.h"
#include "storage/Columns.h"
#include "ui/banking/TBankMain1.h"
#include "ui/banking/TBankTran1.h"
#include "ui/shell/TDataGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tb;

namespace {

// Fixture seeds two active accounts of one user in book *FIN. Account "100" at First Bank holds
// 100 and account "200" at Second Bank holds 50. Every balance asserted below derives from these
// two values.
struct Fixture : tbtest::WindowTestUser {
    Fixture() {
        Database db = open();
        db.run("INSERT INTO BankAccounts (BKUSER, BKBOOKID, BKBANK, BKACCNT, BKBALNCE, BKSTATUS, BKTYPE) VALUES "
               "('bob', '*FIN', 'First Bank', '100', 100, 'A', '2'), ('bob', '*FIN', 'Second Bank', '200', 50, 'A', '1')");
    }
    // balance reads the stored BKBALNCE from the table, not from a label, so it checks what a
    // transfer committed rather than what the window shows.
    double balance(const QString& account) {
        return open().scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = ?", {account}).toDouble();
    }
    // account builds the subject that openFor receives: the account number as key, with bank and
    // book as extra fields. The book is *FIN to match the seeded rows.
    static WindowSubject account(const QString& number, const QString& bank) {
        return {kBankAccountSubject, number, {{QStringLiteral("bank"), bank}, {QStringLiteral("book"), QStringLiteral("*FIN")}}};
    }
};

// Replacing the text and clicking OK follows the user's own path, so validation, messages and
// focus changes run as they do in use.
void typeAndOk(TBankTran1& w, const QString& amount) {
    tbtest::retype(w.amountEdit, amount);
    QTest::mouseClick(w.okButton, Qt::LeftButton);
}

}  // namespace

class TstBankTranWindow : public QObject {
    Q_OBJECT
private slots:
    void transferThroughTheWindow() {
        Fixture f;
        TBankTran1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.openFor(Fixture::account("100", "First Bank"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Bank Transfer"));
        // The host lists the window by its title while it is open; closing it at the end must
        // empty that list again.
        QCOMPARE(f.host.entries(), QStringList{"Bank Transfer"});
        QCOMPARE(w.fromList->count(), 2);
        QCOMPARE(w.fromList->currentText(), QString("First Bank | 100"));
        QCOMPARE(w.toList->currentText(), QString("Second Bank | 200"));
        QCOMPARE(w.fromBankEdit->text(), QString("First Bank"));
        QCOMPARE(w.fromAccountEdit->text(), QString("100"));
        QCOMPARE(w.toAccountEdit->text(), QString("200"));
        QVERIFY(w.fromAccountEdit->isReadOnly());
        QCOMPARE(w.fromBalanceLabel->text(), QString("100"));
        QCOMPARE(w.toBalanceLabel->text(), QString("50"));
        QCOMPARE(w.transfersGrid->model()->rowCount(), 0);

        // What is no amount, or too much, is refused and the amount field has the focus.
        typeAndOk(w, "ten");
        QCOMPARE(f.ask.shown.last(), kTransferNotAnAmount);
        QCOMPARE(w.focusWidget(), w.amountEdit);
        typeAndOk(w, "100.01");
        QCOMPARE(f.ask.shown.last(), kTransferOverdrawn);
        QCOMPARE(f.balance("100"), 100.0);

        // told counts the messages shown so far. The unchanged count after the valid transfer
        // proves that it showed no message at all.
        const int told = int(f.ask.shown.size());
        typeAndOk(w, "60");
        QCOMPARE(int(f.ask.shown.size()), told);
        // Worked: the source drops from 100 - 60 = 40 and the destination rises from 50 + 60 =
        // 110.
        QCOMPARE(f.balance("100"), 40.0);
        QCOMPARE(f.balance("200"), 110.0);
        QCOMPARE(w.fromBalanceLabel->text(), QString("40"));
        QCOMPARE(w.toBalanceLabel->text(), QString("110"));
        QVERIFY(w.amountEdit->text().isEmpty());
        QCOMPARE(w.statusText->text(), QString("Transferred 60.00 from 100 to 200."));
        QAbstractItemModel* list = w.transfersGrid->model();
        QCOMPARE(list->rowCount(), 1);
        // In the transfer list, column 5 holds the amount with two decimals and column 2 holds the
        // source account number.
        QCOMPARE(list->headerData(5, Qt::Horizontal).toString(), QString("Amount"));
        QCOMPARE(list->index(0, 5).data().toString(), QString("60.00"));
        QCOMPARE(list->index(0, 2).data().toString(), QString("100"));

        // The same account on both sides.
        emit w.toList->activated(0);
        QCOMPARE(w.toAccountEdit->text(), QString("100"));
        typeAndOk(w, "5");
        QCOMPARE(f.ask.shown.last(), kTransferSameAccount);
        // For this refusal the focus goes to the destination list, not the amount field, because
        // the list is where the fault is.
        QCOMPARE(w.focusWidget(), w.toList);

        // Opened for the other account while it is open: that one is the source now.
        w.openFor(Fixture::account("200", "Second Bank"));
        QCOMPARE(w.fromList->currentText(), QString("Second Bank | 200"));
        // The source is now account 200, still at the 110 left by the first transfer.
        QCOMPARE(w.fromBalanceLabel->text(), QString("110"));
        typeAndOk(w, "10.5");
        // Worked: 110 - 10.5 = 99.5.
        QCOMPARE(f.balance("200"), 99.5);
        // list is the model taken before the source changed, and it now holds both transfers.
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->index(0, 5).data().toString(), QString("10.50"));  // the newest first

        w.close();
        QVERIFY(f.host.entries().isEmpty());
    }

    // Balances changed outside the bank window appear only when it receives a WindowActivate
    // event, while a row being edited keeps its typed text until Cancel.
    void bankWindowShowsMovedBalancesWhenActivated() {
        Fixture f;
        TBankMain1 bank(f.state, f.host);
        bank.setAsker(&f.ask);
        bank.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bank));
        const int balanceColumn = 6;
        QCOMPARE(bank.grid->model()->index(0, balanceColumn).data().toString(), QString("100.00"));
        // A transfer made in the transfer window meanwhile.
        f.open().run("UPDATE BankAccounts SET BKBALNCE = 40 WHERE BKACCNT = '100'");
        // sendEvent delivers the activation synchronously, so the grid is reread before the next
        // line and no window manager is needed.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&bank, &activate);
        QCOMPARE(bank.grid->model()->index(0, balanceColumn).data().toString(), QString("40.00"));
        QCOMPARE(bank.form().lineEdit(col::BankAccounts::BKBALNCE)->text(), QString("40.00"));
        // An account being edited keeps what is typed.
        tbtest::retype(bank.form().lineEdit(col::BankAccounts::BKDESC), "Household");
        f.open().run("UPDATE BankAccounts SET BKBALNCE = 30 WHERE BKACCNT = '100'");
        QApplication::sendEvent(&bank, &activate);
        QCOMPARE(bank.form().lineEdit(col::BankAccounts::BKDESC)->text(), QString("Household"));
        // Cancel drops the edit, and the form then shows 30.00, the value stored by the second
        // update.
        bank.cancel();
        QCOMPARE(bank.form().lineEdit(col::BankAccounts::BKBALNCE)->text(), QString("30.00"));
        bank.close();
    }
};

QTEST_MAIN(TstBankTranWindow)
#include "tst_banktranwindow.moc"

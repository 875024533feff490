// The bank account window driven through its widgets: add an account from a company contact, post it,
// see it in the grid, try to close it while it holds money.
#include "FakeHost.h"
#include "ScriptedAsker.h"
#include "SignedOnUser.h"
#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "ui/banking/TBankMain1.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tb;

namespace {
QAction* navAction(TBankMain1& w, const QString& text) {
    for (QAction* a : w.navigator->actions())
        if (a->text() == text) return a;
    return nullptr;
}
}  // namespace

class TstBankWindow : public QObject {
    Q_OBJECT
private slots:
    void addPostAndTryToClose() {
        tbtest::SignedOnUser f;
        AppState& state = f.state;
        FakeHost host;
        ScriptedAsker& ask = f.ask;
        TBankMain1 w(state, host);
        w.setAsker(&ask);
        host.onSelectCompany = [] {
            return std::optional<CompanyChoice>({"*FINANCE", "First Bank", "12345"});
        };
        w.show();
        QCOMPARE(w.windowTitle(), QString("Bank Accounts"));
        QCOMPARE(host.windows.actions().size(), 1);
        QCOMPARE(host.windows.actions()[0]->text(), QString("Bank Account Maintenance"));
        QCOMPARE(state.SYNCHBKMNYACCTN_FLG, QString("B"));

        QTest::mouseClick(w.addButton, Qt::LeftButton);
        QCOMPARE(w.form().lineEdit(col::BankAccounts::BKBANK)->text(), QString("First Bank"));
        QCOMPARE(w.form().lineEdit(col::BankAccounts::BKACCNT)->text(), QString("12345"));
        QCOMPARE(w.form().lineEdit(col::BankAccounts::BKDESC)->text(), QString("First Bank Description"));
        w.form().lineEdit(col::BankAccounts::BKBALNCE)->clear();
        QTest::keyClicks(w.form().lineEdit(col::BankAccounts::BKBALNCE), "1500.25");
        navAction(w, "Post")->trigger();
        QCOMPARE(w.grid->model()->rowCount(), 1);
        QCOMPARE(w.grid->model()->index(0, 3).data().toString(), QString("12345"));
        QCOMPARE(w.grid->model()->headerData(3, Qt::Horizontal).toString(), QString("Account No."));

        // An account holding money cannot be closed: the box comes back unticked.
        QTest::mouseClick(w.closeAccountBox, Qt::LeftButton);
        QCOMPARE(ask.shown, QStringList{"      Balance must be 0.00 to Close"});
        QVERIFY(!w.closeAccountBox->isChecked());

        // A typed amount that is not one is refused and nothing is saved.
        w.form().lineEdit(col::BankAccounts::BKBALNCE)->clear();
        QTest::keyClicks(w.form().lineEdit(col::BankAccounts::BKBALNCE), "12x");
        navAction(w, "Post")->trigger();
        QCOMPARE(ask.shown.size(), 2);
        w.cancel();
        QCOMPARE(w.form().lineEdit(col::BankAccounts::BKBALNCE)->text(), QString("1,500.25"));

        w.close();
        QCOMPARE(host.windows.actions().size(), 0);
        QVERIFY(state.SYNCHBKMNYACCTN_FLG.isEmpty());
    }

    // An income saved in another window while this one has the account open: ticking the close box
    // and posting is refused on the stored balance, and Cancel shows that balance.
    void closeRefusedOnBalanceSavedMeanwhile() {
        tbtest::SignedOnUser f;
        f.seed.bankAccount({.account = "9"});
        AppState& state = f.state;
        FakeHost host;
        ScriptedAsker& ask = f.ask;
        TBankMain1 w(state, host);
        w.setAsker(&ask);
        w.show();
        QTest::mouseClick(w.closeAccountBox, Qt::LeftButton);
        QVERIFY(w.closeAccountBox->isChecked());
        f.db.run("UPDATE BankAccounts SET BKBALNCE = 40");
        navAction(w, "Post")->trigger();
        QCOMPARE(ask.shown.size(), 1);
        QVERIFY(ask.shown[0].startsWith("      Balance must be 0.00 to Close"));
        w.cancel();
        QCOMPARE(w.form().lineEdit(col::BankAccounts::BKBALNCE)->text(), QString("40.00"));
        QVERIFY(!w.closeAccountBox->isChecked());
        QCOMPARE(f.scalar("SELECT BKSTATUS FROM BankAccounts").toString(), QString("A"));
    }
};

QTEST_MAIN(TstBankWindow)
#include "tst_bankwindow.moc"

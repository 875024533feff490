// The rename, merge and account-number windows driven through their widgets: the rename window opened on
// the holding in view closes once the rename is made and the transaction window shows the new rows; the
// merge window offers the names of the whole account when asked; the account-number window changes a
// number and says so.
#include "InvestFixture.h"
#include "WindowTestUser.h"
#include "core/investments/InvestPosting.h"
#include "core/shell/LongJob.h"
#include "core/shell/WinSizes.h"
#include "ui/investments/TInvstRegroup1.h"
#include "ui/investments/TInvstTrn1.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tb;

namespace {

// Two accounts of user 'bob', each name bought 10 at 10 in one account; the raw SQL relies on the
// signed-on user being 'bob'.
struct Fixture : tbtest::WindowTestUser {
    Fixture() {
        Database db = open();
        db.run("INSERT INTO InvestAccounts (VAUSER, VABOOKID, VACOMPANY, VAACCOUNT, VABALNCE, VASTATUS, VAMNYMKBALC) "
               "VALUES ('bob', '*FINANCE', 'Granite Brokerage', 'BR-1', 0, 'A', 0), "
               "('bob', '*FINANCE', 'Aspen Securities', 'BR-2', 0, 'A', 0)");
        for (const char* name : {"Cedar Fund", "Oak Corp"}) {
            InvestTransaction t = tbtest::InvestFixture::tx(QStringLiteral("Purchase"), 10, 10, QStringLiteral("2023-01-10"),
                                                            QString::fromLatin1(name));
            if (!InvestPosting(db, state).post(t).ok) qWarning("refused");
        }
        // The window sizes are opened before the transaction window is given them.
        sizes.OpenWinSizes();
    }
};

bool waitFor(RegroupRules& r) {
    if (!r.isRunning()) return true;
    QSignalSpy finished(r.job(), &LongJob::finished);
    return finished.wait(10000);
}

}  // namespace

class TstInvestRegroupWindow final : public QObject {
    Q_OBJECT
private slots:
    void renameAndMergeFromTransactions() {
        Fixture f;
        TInvstTrn1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The first row puts Cedar Fund in view, the holding the rename window opens on.
        tbtest::navAction(w.navigator, "|<")->trigger();
        QVERIFY(w.renameButton->isEnabled());
        w.renameButton->click();
        TInvstRenm1* rename = w.renameWindow();
        QVERIFY(rename && rename->isVisible());
        QCOMPARE(rename->windowTitle(), QStringLiteral(" Retrieve Names for Stocks and Funds"));
        // The name edit starts with the name of the holding in view.
        QCOMPARE(rename->nameEdit->text(), QStringLiteral("Cedar Fund"));
        rename->nameEdit->setText(QStringLiteral("Cedar Growth Fund"));
        f.ask.answers = {true};
        // The queued Yes answers the rename question, and the rename runs as a job.
        rename->okButton->click();
        QVERIFY(waitFor(rename->rules()));
        // QTRY_VERIFY polls, since the window closes only after the finished job is handled by the
        // event loop.
        QTRY_VERIFY(!rename->isVisible());
        // The grid reloads: the two purchases plus the rows the rename added.
        QCOMPARE(w.grid->gridModel()->rowCount(), 4);

        // Merge: sorted by company first; the whole account offers the names it holds.
        w.sortButtons[0]->click();
        // With sort button 0 chosen, the merge first shows kMergeSortByCompany and switches the
        // window to sort button 2, the company order.
        w.mergeButton->click();
        QCOMPARE(f.ask.shown.last(), kMergeSortByCompany);
        QVERIFY(w.sortButtons[2]->isChecked());
        TInvstMerg1* merge = w.mergeWindow();
        QVERIFY(merge && merge->isVisible());
        // The source account is the one in view, shown as a label and not chosen.
        QCOMPARE(merge->fromAccountLabel->text(), QStringLiteral("BR-1"));
        merge->wholeAccountCheck->setChecked(true);
        // Checking the whole account fills the name list with both names held.
        QCOMPARE(merge->toNameList->count(), 2);
        merge->toAccountList->setCurrentText(QStringLiteral("BR-2"));
        // Choosing the target account fills in its company.
        QCOMPARE(merge->toCompanyEdit->text(), QStringLiteral("Aspen Securities"));
        f.ask.answers = {true};
        merge->okButton->click();
        QVERIFY(waitFor(merge->rules()));
        QCOMPARE(merge->statusText->text(), kMergeComplete);
        // After the merge the grid shows eight rows, four more than before.
        QCOMPARE(w.grid->gridModel()->rowCount(), 8);
        w.close();
        // Closing the transaction window also hides the merge window it opened.
        QVERIFY(!merge->isVisible());
    }

    void accountNumberChanged() {
        Fixture f;
        TInvstAccTrn1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Investment Account Transfer"));
        // Both accounts are offered, and the first one's company is shown.
        QCOMPARE(w.fromAccountList->count(), 2);
        QCOMPARE(w.fromCompanyEdit->text(), QStringLiteral("Granite Brokerage"));
        // Text typed into the editable list is copied into the target edit.
        w.toAccountList->setEditText(QStringLiteral("BR-7"));
        QCOMPARE(w.toAccountEdit->text(), QStringLiteral("BR-7"));
        f.ask.answers = {true};
        w.okButton->click();
        QVERIFY(waitFor(w.rules()));
        QCOMPARE(w.statusText->text(), QStringLiteral("Account: BR-1 Changed to: BR-7"));
        // BR-1 is replaced by BR-7, so the list still has two entries.
        QCOMPARE(w.fromAccountList->count(), 2);
        QVERIFY(w.fromAccountList->findText(QStringLiteral("BR-7")) >= 0);
        w.close();
    }
};

// QTEST_MAIN, not the guiless variant, because real widgets are shown.
QTEST_MAIN(TstInvestRegroupWindow)
#include "tst_investregroupwindow.moc"

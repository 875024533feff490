// The Investment Account Maintenance and Type of Investment windows: an account opened from a company
// contact, its number typed and left (the original number follows), posted into the grid under worded
// headings, closed through its box and hidden from the open accounts; a type added and its deletion
// refused while a transaction carries it.
#include "FakeHost.h"
#include "ScriptedAsker.h"
#include "SignedOnUser.h"
#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "ui/main/NameListWindows.h"
#include "ui/investments/TInvestAccount1.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace tb;

namespace {

// Returns the first navigator action whose tooltip matches the text exactly, or nullptr when no
// action carries that tip.
QAction* navigatorAction(QToolBar* navigator, const QString& tip) {
    for (QAction* a : navigator->actions())
        if (a->toolTip() == tip) return a;
    return nullptr;
}

}  // namespace

// Each slot builds its own signed-on user, fake host and window, so no state carries from one slot
// to the next.
class TstInvestAccountWindow final : public QObject {
    Q_OBJECT
private slots:
    void openPostCloseAccount() {
        tbtest::SignedOnUser f;
        AppState& state = f.state;
        FakeHost host{700, {100, 50, 900, 600}};
        TInvestAccount1 w(state, host);
        w.setAsker(&f.ask);
        // The company picker is answered without a dialog. The insert below puts "Granite
        // Brokerage" into VACOMPANY and builds the default description from it.
        host.onSelectCompany = [&] {
            return std::optional<CompanyChoice>({"*FINANCE", "Granite Brokerage", "Brokerage"});
        };

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Investment Account Maintenance"));
        // Showing the window sets the shared SYNCHBKMNYACCTN_FLG to "I", and the check at the end
        // shows that closing clears it again.
        QCOMPARE(state.SYNCHBKMNYACCTN_FLG, QString("I"));
        QCOMPARE(w.form().lineEdit(col::InvestAccounts::VAACCOUNT)->toolTip(), QString("Enter Current Account Number"));
        QCOMPARE(w.closeAccountBox->toolTip(), QString("Close Zero Balance Account"));
        QCOMPARE(w.recalculateButton->toolTip(), QString("Recalculate Totals for Account."));
        QVERIFY(w.form().lineEdit(col::InvestAccounts::VABOOKID)->isReadOnly() && w.form().lineEdit(col::InvestAccounts::VACOMPANY)->isReadOnly());
        TGridModel* model = w.grid->gridModel();
        QCOMPARE(model->rowCount(), 0);
        // Grid headers use worded labels rather than column names, and the VAUSER column stays
        // hidden.
        QCOMPARE(model->headerData(model->gridColumnOf("VAACCOUNT"), Qt::Horizontal).toString(), QString("Account No."));
        QVERIFY(w.grid->isColumnHidden(model->gridColumnOf("VAUSER")));

        // Insert record asks the host for a company first, then starts the form at a 0.00 balance,
        // the first account type and focus on the number.
        navigatorAction(w.navigator, "Insert record")->trigger();
        QCOMPARE(w.form().lineEdit(col::InvestAccounts::VACOMPANY)->text(), QString("Granite Brokerage"));
        QCOMPARE(w.form().lineEdit(col::InvestAccounts::VADESC)->text(), QString("Granite Brokerage Account Description"));
        QCOMPARE(w.form().lineEdit(col::InvestAccounts::VABALNCE)->text(), QString("0.00"));
        QCOMPARE(w.form().comboBox(col::InvestAccounts::VATYPE)->currentText(), QString("Personal Account"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.form().lineEdit(col::InvestAccounts::VAACCOUNT)));
        QTest::keyClicks(w.form().lineEdit(col::InvestAccounts::VAACCOUNT), "BR-7");
        // The copy into VAFRACCNT happens when focus leaves the number field, so the focus change
        // has to follow the typing.
        w.form().lineEdit(col::InvestAccounts::VADESC)->setFocus();  // leaving the number fills the original one
        QCOMPARE(w.form().lineEdit(col::InvestAccounts::VAFRACCNT)->text(), QString("BR-7"));
        w.form().comboBox(col::InvestAccounts::VATYPE)->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt raises only for a user's choice, so
        // the signal is emitted by hand to run the window's type handling.
        emit w.form().comboBox(col::InvestAccounts::VATYPE)->activated(1);
        navigatorAction(w.navigator, "Post edit")->trigger();
        // An empty shown list means the post raised no message through the scripted asker.
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(model->rowCount(), 1);
        const auto cell = [model](const QString& column) {
            return model->data(model->index(0, model->gridColumnOf(column))).toString();
        };
        QCOMPARE(cell("VAACCOUNT"), QString("BR-7"));
        QCOMPARE(cell("VATYPE"), QString("IRA or Retirement Account"));
        QCOMPARE(cell("VASTATUS"), QString("Open"));
        QCOMPARE(cell("VABALNCE"), TGridModel::formatValue({"", "", GridColumn::Money}, 0.0));
        // Storage keeps the type as the letter I, while the grid shows "IRA or Retirement
        // Account". Joining it with VAFRACCNT checks both columns in one query: "I" + "BR-7" gives
        // "IBR-7".
        QCOMPARE(f.scalar("SELECT VATYPE || VAFRACCNT FROM InvestAccounts").toString(), QString("IBR-7"));

        // A money-market balance that is not an amount is refused; the account stays as stored.
        QTest::keyClicks(w.form().lineEdit(col::InvestAccounts::VAMNYMKBALC), "lots");
        navigatorAction(w.navigator, "Post edit")->trigger();
        // The refusal text keeps its leading blanks. Cancel edit then puts back the stored 0.00.
        QCOMPARE(f.ask.shown, QStringList{"      Money Market Balance must be an amount, such as 1250.00"});
        navigatorAction(w.navigator, "Cancel edit")->trigger();
        QCOMPARE(w.form().lineEdit(col::InvestAccounts::VAMNYMKBALC)->text(), QString("0.00"));

        f.ask.shown.clear();
        // This queues a yes for the question the close box raises. The box stays checked because
        // the answer was yes, and C reaches storage only after the following post.
        f.ask.answers = {true};
        w.closeAccountBox->click();
        QCOMPARE(f.ask.shown, QStringList{"Do You want to Close Investment Account - BR-7 ?"});
        QVERIFY(w.closeAccountBox->isChecked());
        navigatorAction(w.navigator, "Post edit")->trigger();
        QCOMPARE(f.scalar("SELECT VASTATUS FROM InvestAccounts").toString(), QString("C"));
        QCOMPARE(cell("VASTATUS"), QString("Closed"));

        // The button toggles. The first click shows only open accounts, which hides the closed
        // BR-7, and the second click brings all accounts back.
        w.allAccountsButton->click();  // open accounts only
        QCOMPARE(model->rowCount(), 0);
        w.allAccountsButton->click();
        QCOMPARE(model->rowCount(), 1);

        w.close();
        QVERIFY(state.SYNCHBKMNYACCTN_FLG.isEmpty());
    }

    void typeAddedAndKeptWhileUsed() {
        tbtest::SignedOnUser f;
        FakeHost host{700, {100, 50, 900, 600}};
        TInvestType1 w(f.state, host);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Type of Investment"));
        // Opening the type window records one host entry, whose wording differs from the window
        // title.
        QCOMPARE(host.entries(), QStringList{"Investment Type Maintenance"});
        TGridModel* model = w.grid->gridModel();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Type"));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString("Last Updated"));

        navigatorAction(w.navigator, "Insert record")->trigger();
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.nameEdit));
        QTest::keyClicks(w.nameEdit, "Stock");
        QTest::keyClicks(w.descriptionEdit, "Shares of companies");
        navigatorAction(w.navigator, "Post edit")->trigger();
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(model->rowCount(), 1);
        // Posting fills the created label after its "Date Created: " prefix, so the label grows
        // longer than the prefix alone.
        QVERIFY(w.createdLabel->text().size() > QString("Date Created: ").size());

        // A transaction carrying type "Stock" is written straight to storage, outside the window,
        // so a stored transaction now uses the new type.
        tbtest::TestDb::insert(f.db, "InvestTransact", {{"VRUSER", "bob"}, {"VRTYPE", "Stock"}});
        // A yes is queued in case a confirmation comes first. The only message shown is the
        // refusal, which means the transaction check runs before any question and the row stays.
        f.ask.answers = {true};
        w.deleteButton->click();
        QCOMPARE(f.ask.shown, QStringList{"      Investment Transactions Present - Cannot Delete."});
        QCOMPARE(model->rowCount(), 1);
        w.close();
    }
};

// QTEST_MAIN builds a full application object, which these slots need because they show widgets
// and wait for them to be exposed.
QTEST_MAIN(TstInvestAccountWindow)
#include "tst_investaccountwindow.moc"

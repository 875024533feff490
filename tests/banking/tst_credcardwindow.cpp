// The Credit Card Maintenance window: shown beside the main window, a card added through the company
// selection, its number typed and posted into the grid, a bad amount refused, and the card deleted.
#include "FakeHost.h"
#include "ScriptedAsker.h"
#include "SignedOnUser.h"
#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "ui/banking/TCredCard1.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace tb;

namespace {


// Runs the Credit Card Maintenance window through one session, where a card is added, typed,
// posted, refused and deleted. A FakeHost stands in for the main window: it places the window,
// records the open window titles and answers the company selection through onSelectCompany. The
// ScriptedAsker records each message and supplies the delete answer. navigatorAction finds
// navigator toolbar actions by their tool tip, so the test triggers insert, post and cancel as a
// click would. The results are read from the form editors, the grid model and a separate database
// connection.
QAction* navigatorAction(TCredCard1& w, const QString& tip) {
    for (QAction* a : w.navigator->actions())
        if (a->toolTip() == tip) return a;
    return nullptr;
}

}  // namespace

class TstCredCardWindow final : public QObject {
    Q_OBJECT
private slots:
    void addTypePostDelete() {
        tbtest::SignedOnUser f;
        AppState& state = f.state;
        FakeHost host{700, {100, 50, 900, 600}};
        ScriptedAsker& ask = f.ask;
        TCredCard1 w(state, host);
        w.setAsker(&ask);
        int selections = 0;
        host.onSelectCompany = [&] {
            // Counting the calls shows that Insert opens the company selection exactly once.
            ++selections;
            return std::optional<CompanyChoice>({"*FINANCE", "First Bank", "Gold Card"});
        };

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Credit Card Maintenance"));
        // While the window is open, the host lists its title. Closing the window at the end
        // removes it.
        QCOMPARE(host.entries(), QStringList{"Credit Card Maintenance"});
        // The window's right edge is placed at 100 + 700, and its top 80 below 50. A 400-wide
        // window, for example, would sit at (400, 130).
        QCOMPARE(w.pos(), QPoint(100 + 700 - w.width(), 50 + 80));
        QCOMPARE(w.form().dateEdit(col::CreditCards::CREXPDATE)->date(), QDate::currentDate());
        QVERIFY(w.form().lineEdit(col::CreditCards::CRBOOKID)->isReadOnly() && w.form().lineEdit(col::CreditCards::CRBANK)->isReadOnly());
        TGridModel* model = w.grid->gridModel();
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 0);
        // The first two grid columns, Book ID and Credit Bank, are hidden. Hidden columns still
        // count in model indexes, so Card Number is index 3.
        QVERIFY(w.grid->isColumnHidden(0) && w.grid->isColumnHidden(1));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString("Card Number"));

        navigatorAction(w, "Insert record")->trigger();
        QCOMPARE(selections, 1);
        QCOMPARE(w.form().lineEdit(col::CreditCards::CRBOOKID)->text(), QString("*FINANCE"));
        QCOMPARE(w.form().lineEdit(col::CreditCards::CRBANK)->text(), QString("First Bank"));
        QCOMPARE(w.form().lineEdit(col::CreditCards::CREDCDNAME)->text(), QString("Gold Card"));
        QCOMPARE(w.form().lineEdit(col::CreditCards::CREDDESC)->text(), QString("First Bank Description"));
        QCOMPARE(w.form().lineEdit(col::CreditCards::CRBALNCE)->text(), QString("0.00"));
        // After Insert, focus moves to the card number editor, the field the model asks for next.
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.form().lineEdit(col::CreditCards::CREDCARDNO)));
        QTest::keyClicks(w.form().lineEdit(col::CreditCards::CREDCARDNO), "4111 2222");
        QTest::keyClicks(w.form().lineEdit(col::CreditCards::CRMAXAMT), "2500");
        navigatorAction(w, "Post edit")->trigger();
        QVERIFY(ask.shown.isEmpty());

        QCOMPARE(model->rowCount(), 1);
        const auto cell = [model](const QString& column) {
            // gridColumnOf maps a column code to its model column, so the lookup does not depend
            // on column order or hidden columns.
            return model->data(model->index(0, model->gridColumnOf(column))).toString();
        };
        QCOMPARE(cell("CREDCARDNO"), QString("4111 2222"));
        QCOMPARE(cell("CREDCDNAME"), QString("Gold Card"));
        // The expected text comes from the grid's own money formatting, so the check does not rely
        // on a particular number format.
        QCOMPARE(cell("CRMAXAMT"), TGridModel::formatValue({"", "", GridColumn::Money}, 2500.0));
        // "Date Created: " is 14 characters, so a longer label means a date follows it.
        QVERIFY(w.createdLabel->text().startsWith("Date Created: ") && w.createdLabel->text().size() > 14);
        {
            // A separate connection is opened to show the post reached the file. It closes at the
            // end of this block.
            Database db = Database::open(state.databasePath(), state.databaseKey());
            QCOMPARE(db.scalar("SELECT CRUSER || '|' || CREDCARDNO || '|' || CRMAXAMT FROM CreditCards").toString(),
                     QString("bob|4111 2222|2500.0"));
        }

        // A balance that is not an amount is refused and the card stays as it was stored.
        QTest::keyClicks(w.form().lineEdit(col::CreditCards::CRBALNCE), "abc");
        navigatorAction(w, "Post edit")->trigger();
        // The typed letters are appended to "0.00", giving "0.00abc". Post refuses it, and the
        // cursor stays in editing.
        QCOMPARE(ask.shown, QStringList{"      Credit Card Balance must be an amount, such as 1250.00"});
        QVERIFY(w.rules().cursor()->isEditing());
        navigatorAction(w, "Cancel edit")->trigger();
        QCOMPARE(w.form().lineEdit(col::CreditCards::CRBALNCE)->text(), QString("0.00"));

        ask.shown.clear();
        // The single true answers the delete question.
        ask.answers = {true};
        w.deleteButton->click();
        QCOMPARE(ask.shown, QStringList{"Do You want to Delete this Credit Card Account - Gold Card ?"});
        QCOMPARE(model->rowCount(), 0);
        // With its only row deleted, the grid is empty and the form shows a blank card number.
        QVERIFY(w.form().lineEdit(col::CreditCards::CREDCARDNO)->text().isEmpty());

        w.close();
        QVERIFY(host.entries().isEmpty());
    }
};

QTEST_MAIN(TstCredCardWindow)
#include "tst_credcardwindow.moc"

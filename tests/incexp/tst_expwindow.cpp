// The expense windows driven through their widgets: enter an expense (payee and account picked, amount
// typed, saved) and see the balance; a refused save keeps the window open; the search moves the window; the
// window opens on the last rows past fifty; a new row left for another row shows in the grid at once;
// closing the window or ending the program asks about an edit not saved; the expense type window adds and
// deletes a type.
#include "WindowTestUser.h"
#include "NoLauncher.h"
#include "ScriptedAsker.h"
#include "core/shell/AppState.h"
#include "core/shell/Launcher.h"
#include "core/shell/MainSettings.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"
#include "ui/main/NameListWindows.h"
#include "ui/incexp/TExpMain1.h"
#include "ui/transactions/TTrnFind.h"
#include "storage/Columns.h"
#include "ui/incexp/TIncMain1.h"
#include "ui/main/TMain1.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tb;

Q_DECLARE_METATYPE(tb::Asker::PendingEdit)
Q_DECLARE_METATYPE(std::vector<tb::Asker::PendingEdit>)

namespace {

// Seeds the data every test here starts from: one open account '1002' at First Bank holding 500
// for user bob, the payee Grocer in book *SHOPS, and the expense type Food. The balance figures
// the tests check are worked out from this 500.
struct Fixture : tbtest::WindowTestUser {
    Fixture() {
        Database db = open();
        db.run("INSERT INTO BankAccounts (BKUSER, BKBOOKID, BKBANK, BKACCNT, BKBALNCE, BKSTATUS) "
               "VALUES ('bob', '*FIN', 'First Bank', '1002', 500, 'A')");
        db.run("INSERT INTO PayerPayee (PYUSER, PYBOOKID, PYPAYTYPE, PYPAYNAME) VALUES ('bob', '*SHOPS', '1', 'Grocer')");
        db.run("INSERT INTO ExpenseType (ETTYPE, ETTOTLFLG, ETMAXAMT) VALUES ('Food', 0, 0)");
        // Opens the window-size store, so that closing a window can record its geometry;
        // geometryStoreMissing builds its own unopened store to see the other path.
        sizes.OpenWinSizes();
    }
};

using tbtest::navAction;

}  // namespace

class TstExpWindow : public QObject {
    Q_OBJECT
private slots:
    // Walks one window through a whole session, starting from the fixture's 500 balance: post
    // 120.25 (500 - 120.25 = 379.75), a refused empty row, a refused 400, a duplicate of 120.25
    // (379.75 - 120.25 = 259.50), a payee search, then a delete that returns 120.25 to give 379.75
    // again.
    void enterAnExpense() {
        Fixture f;
        TExpMain1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Expense Transaction Maintenance"));
        // The host keeps one entry per open window, under the window's menu text; the last check
        // of this test sees the entry go on close.
        QCOMPARE(f.host.entries(), QStringList{"Expense Transaction Maintenance"});
        QCOMPARE(w.geometryName(), QString("ExpMain1"));
        // No expenses yet: a new row, numbered 1, with the free payee field (its payee is on no list).
        QCOMPARE(w.numberEdit->text(), QString("1"));
        // With no expenses on file the payee is typed freely, so the free field shows and the
        // payee list stays hidden.
        QVERIFY(w.payeeEdit->isVisibleTo(&w));
        QVERIFY(!w.payeeList->isVisibleTo(&w));
        QCOMPARE(w.typeList->currentText(), QString("Food"));
        QVERIFY(w.issueCheckBox->isChecked());

        w.payeeEdit->setFocus();
        // Escape in the free payee field switches back to the payee list, which holds the single
        // payee Grocer at index 0.
        QTest::keyClick(w.payeeEdit, Qt::Key_Escape);  // back to the list
        QVERIFY(w.payeeList->isVisibleTo(&w));
        // Emitting activated stands for a pick from the list without opening the drop-down; the
        // payee's book then fills in beside it.
        emit w.payeeList->activated(0);
        QCOMPARE(w.payeeBookEdit->text(), QString("*SHOPS"));
        // Picking the account shows its balance and bank name, read from the fixture row.
        emit w.bankList->activated(0);
        QCOMPARE(w.balanceLabel->text(), QString("Bank Balance: 500.00"));
        QCOMPARE(w.bankNameEdit->text(), QString("First Bank"));
        QTest::keyClicks(w.descriptionEdit, "weekly shop");
        // The field is cleared first so the typed text is the whole amount.
        w.amountEdit->clear();
        QTest::keyClicks(w.amountEdit, "120.25");
        navAction(w.navigator, "Post")->trigger();
        // A successful post raises no dialog, so nothing is recorded by the scripted asker.
        QVERIFY(f.ask.shown.isEmpty());
        // 500 - 120.25 = 379.75, both on the label and in the stored account row.
        QCOMPARE(w.balanceLabel->text(), QString("Bank Balance: 379.75"));
        QCOMPARE(f.open().scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 379.75);
        QCOMPARE(f.open().scalar("SELECT EXDESC || '/' || EXPAYEE FROM Expenses").toString(), QString("weekly shop/Grocer"));
        QAbstractItemModel* grid = w.grid->model();
        QCOMPARE(grid->rowCount(), 1);
        // The header texts are compared exactly as the grid shows them.
        QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QString("Transaction"));
        QCOMPARE(grid->headerData(16, Qt::Horizontal).toString(), QString("Reconcied"));
        // The grid keeps columns 0, 1 and 12 hidden; column 7 carries the amount.
        QVERIFY(w.grid->isColumnHidden(0) && w.grid->isColumnHidden(1) && w.grid->isColumnHidden(12));
        QCOMPARE(grid->index(0, 7).data().toString(), QString("120.25"));

        // A new row without an amount is refused with the dialog, and the window will not close.
        navAction(w.navigator, "+")->trigger();
        // The new row takes the next number after the one expense on file.
        QCOMPARE(w.numberEdit->text(), QString("2"));
        emit w.bankList->activated(0);
        navAction(w.navigator, "Post")->trigger();
        // An empty amount is refused with a dialog, and the focus goes to the amount field so it
        // can be typed at once.
        QCOMPARE(f.ask.shown, QStringList{"You must Enter a Expense Amount."});
        QCOMPARE(w.focusWidget(), w.amountEdit);
        // While the refused row is pending the window does not close, and the status line repeats
        // the message.
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(w.statusLabel->text(), QString("You must Enter a Expense Amount."));
        // Too much is refused on the status line, and the new row is given up.
        w.amountEdit->clear();
        // 400 is more than the 379.75 left, so the post is refused on the status line rather than
        // in a dialog, the new row is dropped, and the window goes back to expense 1 with the
        // balance untouched.
        QTest::keyClicks(w.amountEdit, "400");
        navAction(w.navigator, "Post")->trigger();
        QCOMPARE(w.statusLabel->text(), QString("Expense Amount Exceeds Bank Account Selected Balance. Not Added."));
        QCOMPARE(w.numberEdit->text(), QString("1"));
        QCOMPARE(f.open().scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 379.75);

        // Duplicate, then save the copy: the account pays again.
        QTest::mouseClick(w.duplicateButton, Qt::LeftButton);
        QCOMPARE(w.numberEdit->text(), QString("3"));
        QCOMPARE(w.amountEdit->text(), QString("120.25"));
        navAction(w.navigator, "Post")->trigger();
        QCOMPARE(w.balanceLabel->text(), QString("Bank Balance: 259.50"));
        QCOMPARE(grid->rowCount(), 2);

        // Find by payee: the window sorts by payee and stays on a Grocer row.
        QTest::mouseClick(w.findButton, Qt::LeftButton);
        TTrnFind* find = w.findDialog();
        QVERIFY(find && find->isVisible());
        QCOMPARE(find->windowTitle(), QString("Expense Transaction Search"));
        QTest::keyClicks(find->payerEdit, "Gro");
        QVERIFY(find->payerButton->isChecked());
        QTest::mouseClick(find->okButton, Qt::LeftButton);
        QVERIFY(!find->isVisible());
        QVERIFY(w.sortButtons[2]->isChecked());
        QCOMPARE(w.rules().cursor()->order(), QString("EXUSER;EXPAYEE;EXYRMNTH"));

        // Delete gives the amount back.
        f.ask.answers = {true};
        QTest::mouseClick(w.deleteButton, Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(f.open().scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 379.75);
        QCOMPARE(w.balanceLabel->text(), QString("Bank Balance: 379.75"));

        // Closing removes the host entry and stores the window's geometry under ExpMain1, which
        // restores with the same width.
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(f.host.entries().isEmpty());
        WindowGeometry g;
        QCOMPARE(f.sizes.restore("ExpMain1", g), WinSizes::Restore::Restored);
        QCOMPARE(g.width, w.width());
    }

    // Starts from one expense whose payee, Grocer, is on the list, so the window opens on the list
    // rather than the free field. Insert switches to the free field and a double-click switches
    // back. Delete clears the pick (index -1), so Post is refused with kExpSelectPayee, and Cancel
    // brings back Grocer.
    void payeeKeysAndSearchNumber() {
        Fixture f;
        f.open().run("INSERT INTO Expenses (EXUSER, EXTRAN, EXPAYEE, EXBKACCNT, EXBKBANK, EXAMOUNT, EXCHKDATE, EXCHKPRINT) "
                     "VALUES ('bob', '         1', 'Grocer', '1002', 'First Bank', 5, '2024-03-01 10:00:00', 'M')");
        TExpMain1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.payeeList->isVisibleTo(&w));
        QCOMPARE(w.payeeList->currentText(), QString("Grocer"));
        QTest::keyClick(w.payeeList, Qt::Key_Insert);
        QVERIFY(w.payeeEdit->isVisibleTo(&w));
        QTest::mouseDClick(w.payeeEdit, Qt::LeftButton);
        QVERIFY(w.payeeList->isVisibleTo(&w));
        QTest::keyClick(w.payeeList, Qt::Key_Delete);
        QCOMPARE(w.payeeList->currentIndex(), -1);
        navAction(w.navigator, "Post")->trigger();
        QCOMPARE(w.statusLabel->text(), kExpSelectPayee);
        navAction(w.navigator, "Cancel")->trigger();
        QCOMPARE(w.payeeList->currentText(), QString("Grocer"));

        // Leaving the number field pads "1" to ten characters, right-justified, the same form in
        // which transaction numbers are stored. Eleven digits are refused with a dialog and the
        // search stays open until Cancel.
        QTest::mouseClick(w.findButton, Qt::LeftButton);
        TTrnFind* find = w.findDialog();
        QTest::keyClicks(find->numberEdit, "1");
        find->numberLeft();
        QCOMPARE(find->numberEdit->text(), QString("         1"));
        find->numberEdit->setText("12345678901");
        QTest::mouseClick(find->okButton, Qt::LeftButton);
        QCOMPARE(f.ask.shown.last(), QString("Transaction No. must be a whole number of at most 10 digits."));
        QVERIFY(find->isVisible());
        QTest::mouseClick(find->cancelButton, Qt::LeftButton);
        QVERIFY(!find->isVisible());
        w.close();
    }

    // 60 rows and 900 rows, both past fifty; the row names state which case reads every row at
    // once and which reads the last rows first.
    void opensOnTheLastRowsPastFifty_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("60 rows: all read") << 60;
        QTest::newRow("900 rows: the last read first") << 900;
    }
    // Whatever the count, the window opens on the last expense, numbered rows, and the grid's
    // current row is the last one loaded.
    void opensOnTheLastRowsPastFifty() {
        QFETCH(int, rows);
        Fixture f;
        {
            Database db = f.open();
            Transaction tx(db);
            // Numbers are right-justified to ten characters like the stored ones, all inserted
            // under one transaction committed before the window opens.
            for (int i = 1; i <= rows; ++i)
                db.run("INSERT INTO Expenses (EXUSER, EXTRAN, EXPAYEE, EXBKACCNT, EXAMOUNT, EXCHKDATE) "
                       "VALUES ('bob', ?, 'Grocer', '1002', 1, '2024-03-01 10:00:00')",
                       {QString::number(i).rightJustified(10, ' ')});
            tx.commit();
        }
        TExpMain1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Polls until the number shown settles on the last expense rather than reading it once
        // straight after show.
        QTRY_COMPARE(w.numberEdit->text(), QString::number(rows));
        QAbstractItemModel* model = w.grid->model();
        const int loaded = model->rowCount();
        QCOMPARE(w.grid->currentIndex().row(), loaded - 1);
        // Only true when the first load left earlier rows unread, as the 900-row case expects.
        // Scrolling to the top then reads the earlier rows, yet the visible top row, the last row
        // and the current expense stay the same.
        if (rows > loaded) {
            // Scrolled to the top, the grid reads the rows before and still shows the same top row.
            const QString topBefore = model->index(0, 2).data().toString();
            w.grid->verticalScrollBar()->setValue(0);
            QVERIFY(model->rowCount() > loaded);
            QCOMPARE(model->index(w.grid->rowAt(0), 2).data().toString(), topBefore);
            QCOMPARE(model->index(model->rowCount() - 1, 2).data().toString().trimmed(), QString::number(rows));
            QCOMPARE(w.numberEdit->text(), QString::number(rows));  // the current row did not change
        }
        // Moving to the first row reads every remaining row: the model then holds all rows and the
        // current index is row 0, expense 1.
        navAction(w.navigator, "|<")->trigger();
        QCOMPARE(w.numberEdit->text(), QString("1"));
        QCOMPARE(model->rowCount(), rows);
        QCOMPARE(w.grid->currentIndex().row(), 0);
        w.close();
    }

    // Each row puts the new payee where it makes the point: in payee order Aardvark sorts before
    // the Grocer row that is clicked, which shifts that row's position.
    void leavingANewRowForAnotherShowsItAtOnce_data() {
        QTest::addColumn<QString>("payee");
        QTest::addColumn<bool>("byPayee");  // the grid sorted by payee: the new row sorts before the one clicked
        QTest::newRow("number order") << "Zed" << false;
        QTest::newRow("payee order") << "Aardvark" << true;
    }
    // Two Grocer expenses of 5 are inserted straight into the table, so the account still holds
    // 500; the new expense of 40 brings it to 500 - 40 = 460.
    void leavingANewRowForAnotherShowsItAtOnce() {
        QFETCH(QString, payee);
        QFETCH(bool, byPayee);
        Fixture f;
        for (const char* tran : {"         1", "         2"})
            f.open().run("INSERT INTO Expenses (EXUSER, EXTRAN, EXPAYEE, EXBKACCNT, EXBKBANK, EXAMOUNT, EXCHKDATE, "
                         "EXCHKPRINT) VALUES ('bob', ?, 'Grocer', '1002', 'First Bank', 5, '2024-03-01 10:00:00', 'M')",
                         {tran});
        TExpMain1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (byPayee) QTest::mouseClick(w.sortButtons[2], Qt::LeftButton);
        QCOMPARE(w.numberEdit->text(), QString("1"));
        QAbstractItemModel* grid = w.grid->model();
        // The clicked row is looked up by its transaction number in column 2 (trimmed of padding),
        // as its position depends on the sort.
        int second = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->index(r, 2).data().toString().trimmed() == "2") second = r;
        QVERIFY(second >= 0);

        // A new expense filled in, then another row clicked without Post.
        navAction(w.navigator, "+")->trigger();
        QCOMPARE(w.numberEdit->text(), QString("3"));
        QTest::keyClick(w.payeeList, Qt::Key_Insert);
        QTest::keyClicks(w.payeeEdit, payee);
        emit w.bankList->activated(0);
        w.amountEdit->clear();
        QTest::keyClicks(w.amountEdit, "40");
        // Clicks the cell of expense 2 without posting: leaving the new row saves it first. The
        // table then holds three expenses, the grid shows the new payee in column 6 without a
        // reload, and the window sits on expense 2.
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(grid->index(second, 2)).center());

        // Saved once, shown at once, and the window is on the row clicked.
        QCOMPARE(f.open().scalar("SELECT count(*) FROM Expenses").toInt(), 3);
        QCOMPARE(f.open().scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 460.0);
        QCOMPARE(grid->rowCount(), 3);
        QStringList payees;
        for (int r = 0; r < grid->rowCount(); ++r) payees << grid->index(r, 6).data().toString();
        QVERIFY(payees.contains(payee));
        QCOMPARE(w.numberEdit->text(), QString("2"));
        QCOMPARE(grid->index(w.grid->currentIndex().row(), 2).data().toString().trimmed(), QString("2"));
        QCOMPARE(w.balanceLabel->text(), QString("Bank Balance: 460.00"));
        w.close();
    }

    // One row per answer to the unsaved-edit question; stored joins description, amount and
    // balance. Save changes the 5 to 7, taking 2 more from 500, giving 498; Discard and Stay leave
    // rent, 5 and 500.
    void closingWithAnEditAsks_data() {
        QTest::addColumn<Asker::PendingEdit>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");  // the expense and the balance afterwards
        QTest::newRow("save") << Asker::PendingEdit::Save << true << "rent more/7.0/498.0";
        QTest::newRow("discard") << Asker::PendingEdit::Discard << true << "rent/5.0/500.0";
        QTest::newRow("stay") << Asker::PendingEdit::Stay << false << "rent/5.0/500.0";
    }
    void closingWithAnEditAsks() {
        QFETCH(Asker::PendingEdit, answer);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        Fixture f;
        f.open().run("INSERT INTO Expenses (EXUSER, EXTRAN, EXDESC, EXPAYEE, EXBKACCNT, EXBKBANK, EXAMOUNT, EXCHKDATE, "
                     "EXCHKPRINT) VALUES ('bob', '         1', 'rent', 'Grocer', '1002', 'First Bank', 5, "
                     "'2024-03-01 10:00:00', 'M')");
        TExpMain1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // end(false) puts the cursor at the end without selecting, so " more" is appended to
        // "rent"; selectAll makes the 7 replace the whole amount.
        w.descriptionEdit->end(false);
        QTest::keyClicks(w.descriptionEdit, " more");
        w.amountEdit->selectAll();
        QTest::keyClicks(w.amountEdit, "7");
        // The scripted answer is consumed by the single question that close raises.
        f.ask.pendingEdits = {answer};
        w.close();
        QCOMPARE(f.ask.shown, QStringList{kPendingEditQuestion});
        QCOMPARE(w.isVisible(), !closed);
        QCOMPARE(f.open().scalar("SELECT EXDESC || '/' || EXAMOUNT || '/' || BKBALNCE FROM Expenses, BankAccounts").toString(),
                 stored);
        // Stay keeps what was typed, and a later Post takes the extra 2: 500 - 2 = 498.
        if (!closed) {
            // Staying keeps what was typed, ready to be saved.
            QCOMPARE(w.descriptionEdit->text(), QString("rent more"));
            QCOMPARE(w.amountEdit->text(), QString("7"));
            navAction(w.navigator, "Post")->trigger();
            QCOMPARE(f.open().scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 498.0);
        }
        // Nothing left to ask about: the window closes without a question.
        f.ask.shown.clear();
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(f.ask.shown.isEmpty());
    }

    // Exit goes through each window with an edit in turn, the expense (5 to 7) first and the
    // income (40 to 50) second, asking once per window until an answer is Stay. Saving the expense
    // gives 500 - 2 = 498; saving the income too gives 498 + 10 = 508.
    void exitAsksEveryWindowWithAnEdit_data() {
        QTest::addColumn<std::vector<Asker::PendingEdit>>("answers");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QString>("stored");  // the expense, the income and the balance afterwards
        using P = Asker::PendingEdit;
        QTest::newRow("stay in the first") << std::vector<P>{P::Stay} << false << "5.0/40.0/500.0";
        QTest::newRow("save the first, stay in the second") << std::vector<P>{P::Save, P::Stay} << false << "7.0/40.0/498.0";
        QTest::newRow("save both") << std::vector<P>{P::Save, P::Save} << true << "7.0/50.0/508.0";
        QTest::newRow("discard both") << std::vector<P>{P::Discard, P::Discard} << true << "5.0/40.0/500.0";
    }
    void exitAsksEveryWindowWithAnEdit() {
        QFETCH(std::vector<Asker::PendingEdit>, answers);
        QFETCH(bool, ended);
        QFETCH(QString, stored);
        Fixture f;
        f.open().run("INSERT INTO Expenses (EXUSER, EXTRAN, EXPAYEE, EXBKACCNT, EXBKBANK, EXAMOUNT, EXCHKDATE, "
                     "EXCHKPRINT) VALUES ('bob', '         1', 'Grocer', '1002', 'First Bank', 5, '2024-03-01 10:00:00', 'M')");
        f.open().run("INSERT INTO Income (INUSER, INTRAN, INBKACCNT, INBANK, INAMOUNT, INNETAMT, INFEDWITH, INSTEWITH, "
                     "INOTHRWITH, INCHKDATE, INDPDATE) VALUES ('bob', '         1', '1002', 'First Bank', 40, 40, 0, 0, 0, "
                     "'2024-03-01 10:00:00', '2024-03-01 00:00:00')");
        // Builds the main window with a launcher that starts nothing, and takes the expense and
        // income windows from it by their commands, so Exit reaches both.
        SetOptions options(f.state);
        MainSettings settings(f.state, f.ask, options);
        NoLauncher launcher;
        TMain1 main(f.state, f.ask, options, settings, f.sizes, launcher);
        TExpMain1* exp = main.window<TExpMain1>(Command::ExpenseTransactions);
        TIncMain1* inc = main.window<TIncMain1>(Command::IncomeTransactions);
        exp->setAsker(&f.ask);
        inc->setAsker(&f.ask);
        exp->showAgain();
        inc->showAgain();
        QVERIFY(QTest::qWaitForWindowExposed(inc));
        exp->amountEdit->selectAll();
        QTest::keyClicks(exp->amountEdit, "7");
        inc->grossEdit->selectAll();
        QTest::keyClicks(inc->grossEdit, "50");
        // The answers are queued in order; exactly one question per answer is expected, so a Stay
        // in the first window stops before the second is asked.
        f.ask.pendingEdits = {answers.begin(), answers.end()};
        QAction* exit = main.actionFor(Command::Exit);
        QCOMPARE(exit->shortcut(), QKeySequence("Ctrl+Z"));
        exit->trigger();
        // Builds a list holding the question once per queued answer.
        QCOMPARE(f.ask.shown, QStringList(qsizetype(answers.size()), kPendingEditQuestion));
        QCOMPARE(f.open().scalar("SELECT EXAMOUNT || '/' || INNETAMT || '/' || BKBALNCE FROM Expenses, Income, "
                                 "BankAccounts").toString(),
                 stored);
        // The program ends (its last act closes the geometry store), or goes on with the windows as left.
        QCOMPARE(!f.sizes.isOpen(), ended);
        QVERIFY(exp->isVisible() && inc->isVisible());
        if (!ended) QCOMPARE(inc->grossEdit->text(), QString("50"));
    }

    // The income window raises the gross from 100 to 1650, adding 1550: 694 + 1550 = 2244. The
    // expense window, shown earlier at 694, shows the new balance once it is active again, with no
    // dialog raised.
    void balanceFollowsASaveInAnotherWindow() {
        Fixture f;
        f.open().run("UPDATE BankAccounts SET BKBALNCE = 694");
        f.open().run("INSERT INTO Expenses (EXUSER, EXTRAN, EXPAYEE, EXBKACCNT, EXBKBANK, EXAMOUNT, EXCHKDATE, "
                     "EXCHKPRINT) VALUES ('bob', '         1', 'Grocer', '1002', 'First Bank', 5, '2024-03-01 10:00:00', 'M')");
        f.open().run("INSERT INTO Income (INUSER, INTRAN, INBKACCNT, INBANK, INAMOUNT, INNETAMT, INFEDWITH, INSTEWITH, "
                     "INOTHRWITH, INCHKDATE, INDPDATE) VALUES ('bob', '         1', '1002', 'First Bank', 100, 100, 0, 0, 0, "
                     "'2024-03-01 10:00:00', '2024-03-01 00:00:00')");
        TExpMain1 exp(f.state, f.host, &f.sizes);
        TIncMain1 inc(f.state, f.host, &f.sizes);
        exp.setAsker(&f.ask);
        inc.setAsker(&f.ask);
        exp.show();
        QCOMPARE(exp.balanceLabel->text(), QString("Bank Balance: 694.00"));
        inc.show();
        inc.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inc));
        inc.grossEdit->selectAll();
        QTest::keyClicks(inc.grossEdit, "1650");
        navAction(inc.navigator, "Post")->trigger();
        QCOMPARE(inc.balanceLabel->text(), QString("Bank Balance: 2,244.00"));
        exp.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&exp));
        QCOMPARE(exp.balanceLabel->text(), QString("Bank Balance: 2,244.00"));
        QVERIFY(f.ask.shown.isEmpty());
        exp.close();
        inc.close();
    }

    // A store that was never opened makes the window warn on show, asking for a reload, but the
    // window still opens on expense 1.
    void geometryStoreMissing() {
        Fixture f;
        WinSizes unopened(f.state);  // its file was never created this session
        TExpMain1 w(f.state, f.host, &unopened);
        w.setAsker(&f.ask);
        w.show();
        QCOMPARE(f.ask.shown, QStringList{"Please exit program and reload before entering Expenses."});
        QCOMPARE(w.numberEdit->text(), QString("1"));  // the window still works
        w.close();
    }

    // stored is the saved type description, with an empty text standing for none saved: only Save
    // writes "groceries".
    void typeWindowAsksOnClose_data() {
        QTest::addColumn<Asker::PendingEdit>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("save") << Asker::PendingEdit::Save << true << "groceries";
        QTest::newRow("discard") << Asker::PendingEdit::Discard << true << "";
        QTest::newRow("stay") << Asker::PendingEdit::Stay << false << "";
    }
    void typeWindowAsksOnClose() {
        // The windows that edit one table ask the same question as the transaction windows.
        QFETCH(Asker::PendingEdit, answer);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        Fixture f;
        // The type window is built without the size store.
        TExpType1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QTest::keyClicks(w.descriptionEdit, "groceries");
        f.ask.pendingEdits = {answer};
        w.close();
        QCOMPARE(f.ask.shown, QStringList{kPendingEditQuestion});
        QCOMPARE(w.isVisible(), !closed);
        QCOMPARE(f.open().scalar("SELECT ifnull(ETDESC, '') FROM ExpenseType").toString(), stored);
        // On Stay the window keeps the typed description.
        if (!closed) QCOMPARE(w.descriptionEdit->text(), QString("groceries"));
    }

    // The type window's title differs from its host entry text. It opens with the fixture's one
    // type; "+" puts the focus on the name, and Travel is saved with a maximum of 2500 and the
    // total flag set, stored as "2500.0/1".
    void expenseTypes() {
        Fixture f;
        TExpType1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Define Types of Expense Sources"));
        QCOMPARE(f.host.entries(), QStringList{"Expense Type Maintenance"});
        QCOMPARE(w.grid->model()->rowCount(), 1);
        QCOMPARE(w.grid->model()->headerData(1, Qt::Horizontal).toString(), QString("Description"));
        navAction(w.navigator, "+")->trigger();
        QCOMPARE(w.focusWidget(), w.nameEdit);
        QTest::keyClicks(w.nameEdit, "Travel");
        // The maximum and total fields are reached through the form by column, as the window gives
        // them no members of their own.
        QLineEdit* maximumEdit = w.form().lineEdit(col::ExpenseType::ETMAXAMT);
        maximumEdit->clear();
        QTest::keyClicks(maximumEdit, "2500");
        w.form().checkBox(col::ExpenseType::ETTOTLFLG)->click();
        navAction(w.navigator, "Post")->trigger();
        QCOMPARE(w.grid->model()->rowCount(), 2);
        QCOMPARE(f.open().scalar("SELECT ETMAXAMT || '/' || ETTOTLFLG FROM ExpenseType WHERE ETTYPE = 'Travel'").toString(),
                 QString("2500.0/1"));
        // The Delete key asks and deletes like the button.
        f.ask.answers = {true};
        // With the new Travel row current, Delete on the grid asks the same confirmation as the
        // button, naming the type, and on yes leaves only Food.
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_Delete);
        QCOMPARE(f.ask.shown, QStringList{"Do You want to Delete this Expense Type - Travel ?"});
        QCOMPARE(w.grid->model()->rowCount(), 1);
        w.close();
        QVERIFY(f.host.entries().isEmpty());
    }
};

// QTEST_MAIN gives the test a full application object, which the windows here need.
QTEST_MAIN(TstExpWindow)
#include "tst_expwindow.moc"

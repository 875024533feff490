// The User Maintenance window: changing the password while the Bank Accounts window is open, and what
// closing the window does with changes not saved yet.
#include "FakeHost.h"
#include "ScriptedAsker.h"
#include "SignedOnUser.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Launcher.h"
#include "core/shell/MainSettings.h"
#include "core/shell/NewUser.h"
#include "core/shell/UserMain.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "lockwright/PasswordTool.h"
#include "storage/DbError.h"
#include "ui/banking/TBankMain1.h"
#include "ui/main/TMain1.h"
#include "ui/shell/TUserMain1.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace tb;

namespace {
// Lockwright as the operating system would start it; the test plays the user in it.
struct FakeLockwright final : Launcher {
    // The test fills arguments and finished through start() and then uses them: arguments reveals
    // the database path handed to Lockwright, and finished is called later to play Lockwright
    // exiting.
    QStringList arguments;
    std::function<void()> finished;
    // Runs inside start(), so the test can look at the program's state at the moment Lockwright
    // would be started.
    std::function<void()> atStart;
    bool startDetached(const QString&, const QStringList&) override { return false; }
    // Records the arguments and the completion callback, runs the atStart hook and reports
    // success, but never calls done itself; the window waits until the test calls finished.
    bool start(const QString&, const QStringList& args, std::function<void()> done) override {
        arguments = args;
        finished = std::move(done);
        if (atStart) atStart();
        return true;
    }
};
}  // namespace

class TstPasswordWindow : public QObject {
    Q_OBJECT
private slots:
    // Bob changes his password while Bank Accounts is open; both windows must be listed again with
    // open cursors once Lockwright ends.
    void openWindowsComeBackWithTheNewPassword() {
        QTemporaryDir dir;
        AppState state(dir.path());
        ScriptedAsker ask;
        SetOptions options(state);
        MainSettings settings(state, ask, options);
        WinSizes winSizes(state);
        FakeLockwright lockwright;
        TMain1 main(state, ask, options, settings, winSizes, lockwright);
        // Cleared after sign-up so that ask.shown.last() at the end can only be a message from the
        // password change.
        QVERIFY(NewUser(state, ask, options).ok("bob", "pw", "pw").ok);
        ask.shown.clear();
        main.EnableMenus();
        main.window<TBankMain1>(Command::BankAccounts)->setAsker(&ask);
        main.window<TUserMain1>(Command::UserMaintenance)->setAsker(&ask);

        main.runCommand(Command::BankAccounts);
        QVERIFY(main.window<TBankMain1>(Command::BankAccounts)->isListed());
        QVERIFY(main.window<TBankMain1>(Command::BankAccounts)->rules().cursor());
        main.runCommand(Command::UserMaintenance);
        TUserMain1* um = main.window<TUserMain1>(Command::UserMaintenance);
        QVERIFY(um->rules().cursor());

        bool bankClosedAtStart = false;
        // Records whether Bank Accounts was already unlisted when Lockwright started, so its data
        // is closed before the password tool touches the database.
        lockwright.atStart = [&] { bankClosedAtStart = !main.window<TBankMain1>(Command::BankAccounts)->isListed(); };
        QTest::keyClicks(um->passwordEdit, "new pw ");
        // Yes to the question that confirms the password change.
        ask.answers = {true};
        QVERIFY(um->post());
        // A stored callback shows that start() was called and that the window is now waiting for
        // Lockwright to end.
        QVERIFY(lockwright.finished);
        QVERIFY(bankClosedAtStart);
        QVERIFY(um->passwordWait() && um->passwordWait()->isVisible());
        QVERIFY(um->passwordEdit->text().isEmpty());

        // Plays the user in Lockwright: the first argument is the database path, changed from the
        // old "pw" to the password typed in the window.
        QVERIFY(PasswordTool::change(lockwright.arguments.value(0), "pw", "new pw ", "new pw ", ask).ok);
        // Moved out of the member first, so lockwright.finished is empty while the callback runs.
        auto end = std::move(lockwright.finished);
        end();

        // QTRY because the wait window may be removed later, from the event loop.
        QTRY_VERIFY(!um->passwordWait());
        QCOMPARE(ask.shown.last(), kPasswordChanged);
        QCOMPARE(state.PASSWORD, QString("new pw "));
        QVERIFY(main.window<TBankMain1>(Command::BankAccounts)->isListed());
        QVERIFY(main.window<TBankMain1>(Command::BankAccounts)->rules().cursor());
        QVERIFY(um->rules().cursor());
        QCOMPARE(um->userNameEdit->text(), QString("bob"));
        // The database opens again from state, which now holds the new password, and takes a
        // write.
        std::optional<Database> later = connectUserDatabase(state);
        QVERIFY(later);
        later->run("INSERT INTO BankAccounts (BKUSER, BKACCNT) VALUES ('bob', '9')");
    }

    // Closing with a change not saved asks whether to save it, discard it or stay. A new password saved
    // on closing is changed at once: the window stays open while Lockwright runs.
    void closingAsksAboutChangesNotSaved_data() {
        QTest::addColumn<QString>("typedIn");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("storedDescription");
        // Columns: what was edited, the answer to the save, discard or stay question, whether the
        // window ends closed, and the description left in the Users table.
        QTest::newRow("description, saved") << "description" << int(Asker::PendingEdit::Save) << true << "bob's books";
        QTest::newRow("description, discarded")
            << "description" << int(Asker::PendingEdit::Discard) << true << "bob Description";
        QTest::newRow("description, stay") << "description" << int(Asker::PendingEdit::Stay) << false << "bob Description";
        QTest::newRow("password, discarded") << "password" << int(Asker::PendingEdit::Discard) << true << "bob Description";
        // Saving a password change does not close the window: it stays open while Lockwright runs,
        // and the description in the table is untouched.
        QTest::newRow("password, saved") << "password" << int(Asker::PendingEdit::Save) << false << "bob Description";
    }
    void closingAsksAboutChangesNotSaved() {
        QFETCH(QString, typedIn);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, storedDescription);
        tbtest::SignedOnUser f;
        FakeHost host;
        FakeLockwright lockwright;
        TUserMain1 w(f.state, host, lockwright);
        w.setAsker(&f.ask);
        w.show();
        QCOMPARE(w.userNameEdit->text(), QString("bob"));
        QCOMPARE(w.descriptionEdit->text(), QString("bob Description"));
        if (typedIn == "description") {
            w.descriptionEdit->clear();
            QTest::keyClicks(w.descriptionEdit, "bob's books");
        } else {
            QTest::keyClicks(w.passwordEdit, "new pw");
        }
        // pendingEdits answers the question asked on closing; the Yes in answers is used only when
        // a password change follows.
        f.ask.pendingEdits = {Asker::PendingEdit(answer)};
        f.ask.answers = {true};  // Yes to the password change
        w.close();
        // Whatever was edited, the first thing asked is the question about changes not saved.
        QCOMPARE(f.ask.shown.value(0), kPendingEditQuestion);
        QCOMPARE(!w.isListed(), closed);
        QCOMPARE(f.scalar("SELECT UserDesc FROM Users").toString(), storedDescription);
        // Only a saved password change goes on to the change question and starts Lockwright with
        // the database path.
        if (typedIn == "password" && answer == int(Asker::PendingEdit::Save)) {
            QCOMPARE(f.ask.shown.value(1), UserMain::changeQuestion("new pw"));
            QCOMPARE(lockwright.arguments, QStringList{f.state.databasePath()});
            QVERIFY(w.passwordWait() && w.passwordWait()->isVisible());
            QVERIFY(w.rules().changingPassword());
        } else {
            // Exactly one message shown: the question on closing, and no password change.
            QCOMPARE(f.ask.shown.size(), 1);  // nothing else asked: no password change
            QVERIFY(lockwright.arguments.isEmpty());
        }
        // Stay leaves the typed text in the field as well as the window open.
        if (answer == int(Asker::PendingEdit::Stay)) QCOMPARE(w.descriptionEdit->text(), QString("bob's books"));
    }
};

QTEST_MAIN(TstPasswordWindow)
#include "tst_passwordwindow.moc"

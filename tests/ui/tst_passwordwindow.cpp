// Changing the password from the User Maintenance window while the Bank Accounts window is open.
#include "ScriptedAsker.h"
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
#include "ui/shell/TMain1.h"
#include "ui/shell/TUserMain1.h"

#include <QLineEdit>
#include <QtTest>

using namespace tb;

namespace {
// Lockwright as the operating system would start it; the test plays the user in it.
struct FakeLockwright final : Launcher {
    QStringList arguments;
    std::function<void()> finished;
    std::function<void()> atStart;
    bool startDetached(const QString&, const QStringList&) override { return false; }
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
    void openWindowsComeBackWithTheNewPassword() {
        QTemporaryDir dir;
        AppState state(dir.path());
        ScriptedAsker ask;
        SetOptions options(state);
        MainSettings settings(state, ask, options);
        WinSizes winSizes(state);
        FakeLockwright lockwright;
        TMain1 main(state, ask, options, settings, winSizes, lockwright);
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
        QVERIFY(um->rules().users());

        bool bankClosedAtStart = false;
        lockwright.atStart = [&] { bankClosedAtStart = !main.window<TBankMain1>(Command::BankAccounts)->isListed(); };
        QTest::keyClicks(um->Edit2, "new pw ");
        ask.answers = {true};
        QVERIFY(um->postRow());
        QVERIFY(lockwright.finished);
        QVERIFY(bankClosedAtStart);
        QVERIFY(um->passwordWait() && um->passwordWait()->isVisible());
        QVERIFY(um->Edit2->text().isEmpty());

        QVERIFY(PasswordTool::change(lockwright.arguments.value(0), "pw", "new pw ", "new pw ").ok);
        auto end = std::move(lockwright.finished);
        end();

        QTRY_VERIFY(!um->passwordWait());
        QCOMPARE(ask.shown.last(), kPasswordChanged);
        QCOMPARE(state.PASSWORD, QString("new pw "));
        QVERIFY(main.window<TBankMain1>(Command::BankAccounts)->isListed());
        QVERIFY(main.window<TBankMain1>(Command::BankAccounts)->rules().cursor());
        QVERIFY(um->rules().users());
        QCOMPARE(um->Edit1->text(), QString("bob"));
        std::optional<Database> later = connectUserDatabase(state);
        QVERIFY(later);
        later->run("INSERT INTO BankAccounts (BKUSER, BKACCNT) VALUES ('bob', '9')");
    }
};

QTEST_MAIN(TstPasswordWindow)
#include "tst_passwordwindow.moc"

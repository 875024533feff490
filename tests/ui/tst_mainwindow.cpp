// The main window, the sign-on dialog and Create New User driven through their widgets.
#include "NoLauncher.h"
#include "ScriptedAsker.h"
#include "core/shell/AppState.h"
#include "core/shell/Launcher.h"
#include "core/shell/MainSettings.h"
#include "core/shell/NewUser.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "ui/main/TMain1.h"
#include "ui/main/TTileList.h"
#include "ui/shell/TDBLogin1.h"
#include "ui/shell/TNewUser1.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace tb;

namespace {

struct Shell {
    QTemporaryDir dir;
    AppState state{dir.path()};
    ScriptedAsker ask;
    SetOptions options{state};
    MainSettings settings{state, ask, options};
    WinSizes winSizes{state};
    NoLauncher launcher;
    TMain1 main{state, ask, options, settings, winSizes, launcher};
};

// Answers each modal dialog as it comes up, in order; stops when the script is used up.
class ModalScript final : public QObject {
public:
    explicit ModalScript(std::vector<std::function<void(QWidget*)>> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last || m_next >= m_steps.size()) return;
            // The step runs after this slot returns: a step that opens the next modal dialog must not
            // block the timer that answers it.
            m_last = modal;
            auto step = m_steps[m_next++];
            QTimer::singleShot(0, this, [this, step, modal] {
                step(modal);
                m_last = nullptr;
            });
        });
        m_timer.start();
    }
    size_t done() const { return m_next; }

private:
    std::vector<std::function<void(QWidget*)>> m_steps;
    size_t m_next = 0;
    QWidget* m_last = nullptr;
    QTimer m_timer;
};

}  // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void signOnDialogKeys() {
        QTemporaryDir dir;
        AppState state(dir.path());
        ScriptedAsker ask;
        TDBLogin1 dlg(state, ask);
        dlg.show();
        QTest::keyClicks(dlg.userIdEdit, "   ");
        QTest::keyClick(dlg.userIdEdit, Qt::Key_Return);
        QCOMPARE(ask.shown, QStringList{"User Name cannot be Blank"});
        QVERIFY(dlg.isVisible());
        dlg.userIdEdit->setText("bob");
        QTest::keyClicks(dlg.passwordEdit, "secret");
        QTest::keyClick(dlg.passwordEdit, Qt::Key_Enter);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(state.USER_ID, QString("bob"));
        QCOMPARE(state.PASSWORD, QString("secret"));
        emit state.signOnStatus("InValid Password or User Name!", true);
        QCOMPARE(dlg.statusLabel->text(), QString("InValid Password or User Name!"));
    }

    void createNewUserThroughItsWindow() {
        QTemporaryDir dir;
        AppState state(dir.path());
        ScriptedAsker ask;
        SetOptions options(state);
        TNewUser1 w(state, ask, options);
        QString createdId;
        w.onCreated = [&](const QString& id, const QString&) { createdId = id; };
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(state.CANCEL_FLG);
        QTest::keyClicks(w.userIdEdit, "carol");
        QTest::keyClicks(w.passwordEdit, "pw");
        QTest::keyClicks(w.confirmPasswordEdit, "px");
        QTest::mouseClick(w.okButton, Qt::LeftButton);
        QCOMPARE(ask.shown.last(), QString("    Confirm Password must be equal to Password."));
        QCOMPARE(QApplication::focusWidget(), w.confirmPasswordEdit);
        w.confirmPasswordEdit->setText("pw");
        QTest::mouseClick(w.okButton, Qt::LeftButton);
        QCOMPARE(ask.shown.last(), kNewUserNotice);
        QCOMPARE(createdId, QString("carol"));
        QVERIFY(!w.isVisible());
        QVERIFY(QFileInfo::exists(dir.path() + "/carol/Tallybrook.mdb"));
        QVERIFY(w.passwordEdit->text().isEmpty());
    }

    void menusFollowTheSignOnState() {
        Shell s;
        s.main.EnableMenus();
        QVERIFY(s.main.actionFor(Command::UserMaintenance)->isEnabled());
        QVERIFY(s.main.actionFor(Command::PreviousVersion)->isEnabled());
        QVERIFY(s.main.actionFor(Command::CsvExport)->isEnabled());
        QVERIFY(s.main.actionFor(Command::InvestAccounts)->isEnabled());
        QVERIFY(s.main.actionFor(Command::InvestTypes)->isEnabled());
        QVERIFY(s.main.actionFor(Command::IncomeTransactions)->isEnabled());
        QCOMPARE(s.main.actionFor(Command::IncomeTransactions)->shortcut(), QKeySequence("Ctrl+I"));
        QVERIFY(s.main.tileList(0)->isEnabled());
        s.main.DisableMenus();
        QVERIFY(!s.main.actionFor(Command::UserMaintenance)->isEnabled());
        QVERIFY(!s.main.actionFor(Command::Copy)->isEnabled());
        // Both work on the signed-on user's data.
        QVERIFY(!s.main.actionFor(Command::CsvExport)->isEnabled());
        QVERIFY(!s.main.actionFor(Command::PreviousVersion)->isEnabled());
        for (Command c : {Command::Exit, Command::SelectAnotherUser, Command::CreateNewUser,
                          Command::TableOfContents, Command::Calculator})
            QVERIFY2(s.main.actionFor(c)->isEnabled(), qPrintable(s.main.actionFor(c)->text()));
        QVERIFY(!s.main.tileList(0)->isEnabled());
        // A tile asks for nothing while signed out.
        s.main.runCommand(Command::UserMaintenance);
        QCOMPARE(s.main.windowsMenuCount(), 0);
    }

    void windowsAreMadeWhenFirstOpened() {
        Shell s;
        // Start-up makes no window: each is made by its command's first use, then kept.
        QVERIFY(s.main.madeWindows().isEmpty());
        s.main.EnableMenus();
        s.main.runCommand(Command::Calendar);
        QCOMPARE(s.main.madeWindows().size(), 1);
        TSecondaryWindow* calendar = s.main.window(Command::Calendar);
        QVERIFY(calendar && calendar->isVisible());
        calendar->close();
        s.main.runCommand(Command::Calendar);
        QCOMPARE(s.main.window(Command::Calendar), calendar);
        QCOMPARE(s.main.madeWindows().size(), 1);
        calendar->close();
        QVERIFY(!s.main.window(Command::Exit));  // a command that opens no window
    }

    // A menu with no items drops down as nothing (and after Escape the bar may not open it again): with
    // no window open the Windows menu holds one greyed line, which is no window.
    void windowsMenuAlwaysHasSomethingToShow() {
        Shell s;
        s.main.EnableMenus();
        QMenu* menu = s.main.windowsMenu();
        const auto shownEntries = [menu] {
            QStringList texts;
            for (QAction* a : menu->actions())
                if (a->isVisible()) texts << a->text() + (a->isEnabled() ? "" : " (greyed)");
            return texts;
        };
        QCOMPARE(s.main.windowsMenuCount(), 0);
        QCOMPARE(shownEntries(), QStringList{"No Windows Open (greyed)"});
        menu->popup(QPoint(100, 100));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!menu->rect().isEmpty());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());

        bool shown = false;
        QAction* entry = s.main.addWindowsMenuEntry("Calendar", [&shown] { shown = true; });
        QCOMPARE(s.main.windowsMenuCount(), 1);
        QCOMPARE(shownEntries(), QStringList{"Calendar"});
        menu->popup(QPoint(100, 100));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!menu->actionGeometry(entry).isEmpty());
        entry->trigger();
        QVERIFY(shown);
        menu->hide();

        s.main.removeWindowsMenuEntry(entry);
        QCOMPARE(s.main.windowsMenuCount(), 0);
        QCOMPARE(shownEntries(), QStringList{"No Windows Open (greyed)"});
    }

    // Tiles look like their menu items: a tile is greyed exactly when its command is, and a greyed one does nothing.
    void tilesOfUnavailableCommandsAreGreyed() {
        Shell s;
        s.main.EnableMenus();
        for (int list = 0; list < s.main.tabs()->count(); ++list) {
            TTileList* tiles = s.main.tileList(list);
            QSignalSpy requests(tiles, &TTileList::commandRequested);
            for (int r = 0; r < tiles->count(); ++r) {
                const Command c = tiles->commandAt(r);
                QCOMPARE(tiles->tileEnabled(r), s.main.commandEnabled(c));
                if (tiles->tileEnabled(r)) continue;
                emit tiles->itemClicked(tiles->item(r));
            }
            QCOMPARE(requests.count(), 0);
        }
        QVERIFY(s.main.tileList(0)->tileEnabled(2));  // Bank Accounts
    }

    // Every tile's picture fills the same 50 × 50 place, whatever sizes the style has its icon in.
    void tilePicturesAreAllOneSize_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Bank Accounts") << int(Command::BankAccounts);
        QTest::newRow("Credit Cards") << int(Command::CreditCards);
        QTest::newRow("User Maintenance") << int(Command::UserMaintenance);
        QTest::newRow("Payer / Payee") << int(Command::PayerPayee);
        QTest::newRow("Income Transactions") << int(Command::IncomeTransactions);
    }
    void tilePicturesAreAllOneSize() {
        QFETCH(int, command);
        const QPixmap picture = TTileList::pictureFor(Command(command));
        QCOMPARE(picture.size(), QSize(TTileList::kPictureSide, TTileList::kPictureSide));
    }

    // What is stored is what is restored: signing on and saving and restoring the geometry again and again
    // leaves the main window where it was, as large as it was.
    void mainWindowGeometryStaysPut() {
        Shell s;
        ModalScript script({
            [&s](QWidget*) { QTest::mouseClick(s.main.login()->cancelButton, Qt::LeftButton); },
            [&s](QWidget*) {
                TNewUser1* w = s.main.newUser();
                w->userIdEdit->setText("erin");
                w->passwordEdit->setText("pw7");
                w->confirmPasswordEdit->setText("pw7");
                QTest::mouseClick(w->okButton, Qt::LeftButton);
            },
            [&s](QWidget*) { QTest::mouseClick(s.main.login()->okButton, Qt::LeftButton); },
        });
        s.main.resize(1100, 800);
        s.main.show();
        QTRY_COMPARE_WITH_TIMEOUT(s.main.windowTitle(), QString("Tallybrook - erin"), 10000);
        // Create New User moved the window out of its way; signing on did not make it any larger.
        const QRect before = s.main.geometry();
        QCOMPARE(before.size(), QSize(1100, 800));
        for (int i = 0; i < 3; ++i) {
            s.main.SaveMainWinSize();
            s.main.SetMainWinSize();
            QCOMPARE(s.main.geometry(), before);
        }
        // A place the user chose is the place restored.
        s.main.setGeometry(60, 70, 1000, 700);
        const QRect chosen = s.main.geometry();
        s.main.SaveMainWinSize();
        s.main.setGeometry(before);
        s.main.SetMainWinSize();
        QCOMPARE(s.main.geometry(), chosen);
        s.main.close();
    }

    void selectAnotherUserRefusedWhileWindowsOpen() {
        Shell s;
        s.main.EnableMenus();
        QAction* entry = s.main.addWindowsMenuEntry("Bank Accounts", [] {});
        s.main.SelectAnotherUser();
        QCOMPARE(s.ask.shown, QStringList{"Please Close all Windows except this Window."});
        s.main.removeWindowsMenuEntry(entry);
        QCOMPARE(s.main.windowsMenuCount(), 0);
    }

    void cancellingSignOnAndNewUserSignsOut() {
        Shell s;
        ModalScript script({
            [&s](QWidget*) { QTest::mouseClick(s.main.login()->cancelButton, Qt::LeftButton); },
            [&s](QWidget*) { QTest::mouseClick(s.main.newUser()->cancelButton, Qt::LeftButton); },
        });
        s.main.show();
        QTRY_COMPARE_WITH_TIMEOUT(script.done(), size_t(2), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.main.windowTitle(), QString("Tallybrook - "), 5000);
        QVERIFY(!s.main.menusEnabled());
        QVERIFY(s.main.actionFor(Command::CreateNewUser)->isEnabled());
        QCOMPARE(s.main.tabs()->currentIndex(), 0);
        QVERIFY(!s.main.clockLabel()->text().isEmpty());
        // Nobody signed on: closing records no geometry.
        s.main.close();
        QVERIFY(!QFileInfo::exists(s.dir.path() + "/WinSizes.cds"));
    }

    // The program shows the sign-on window before it builds the main window: an OK given in between is the
    // sign-on routine's first answer, and the window is not asked again.
    void okGivenBeforeTheMainWindowIsUpSignsOn() {
        QTemporaryDir dir;
        AppState state(dir.path());
        ScriptedAsker ask;
        SetOptions options(state);
        {
            NewUser make(state, ask, options);
            make.onShow();
            QVERIFY(make.ok("erin", "pw5", "pw5").ok);
        }
        MainSettings settings(state, ask, options);
        WinSizes winSizes(state);
        NoLauncher launcher;
        TDBLogin1 login(state, ask);
        login.show();
        login.userIdEdit->setText("erin");
        login.passwordEdit->setText("pw5");
        QTest::mouseClick(login.okButton, Qt::LeftButton);
        QVERIFY(!login.isVisible());
        TMain1 main(state, ask, options, settings, winSizes, launcher, &login);
        main.show();
        QTRY_COMPARE_WITH_TIMEOUT(main.windowTitle(), QString("Tallybrook - erin"), 10000);
        QVERIFY(main.menusEnabled());
        QVERIFY(!login.isVisible());
        main.close();
    }

    void newUserFromTheStartSignsOn() {
        Shell s;
        ModalScript script({
            [&s](QWidget*) { QTest::mouseClick(s.main.login()->cancelButton, Qt::LeftButton); },
            [&s](QWidget*) {
                TNewUser1* w = s.main.newUser();
                w->userIdEdit->setText("dave");
                w->passwordEdit->setText("pw9");
                w->confirmPasswordEdit->setText("pw9");
                QTest::mouseClick(w->okButton, Qt::LeftButton);
            },
            // The sign-on dialog comes back filled in with the new user.
            [&s](QWidget*) {
                QCOMPARE(s.main.login()->userIdEdit->text(), QString("dave"));
                QTest::mouseClick(s.main.login()->okButton, Qt::LeftButton);
            },
        });
        s.main.show();
        QTRY_COMPARE_WITH_TIMEOUT(s.main.windowTitle(), QString("Tallybrook - dave"), 10000);
        QVERIFY(s.main.menusEnabled());
        QVERIFY(s.state.USEINTRNLADDR_FLG);  // a new user starts with the internal contact table
        s.main.close();
        QVERIFY(QFileInfo::exists(s.dir.path() + "/dave/WinSizes.cds"));
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"

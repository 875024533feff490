// The window registry: a command opened for a subject hands it to its window before the window shows;
// a kept window is made once, a window made until closed or per request goes away when closed and the next
// use makes another; the main window opens a window for a subject through it; every window of the program
// takes its caption and size from its look.
#include "FakeHost.h"
#include "NoLauncher.h"
#include "ScriptedAsker.h"
#include "core/shell/AppState.h"
#include "core/shell/MainSettings.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "ui/main/TMain1.h"
#include "ui/main/WindowRegistry.h"
#include "ui/shell/TSecondaryWindow.h"
#include "ui/utilities/TUserCaldr1.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tb;

Q_DECLARE_METATYPE(tb::WindowLife)

namespace {

// One holding's history: keeps every subject it is given, and whether it was on the screen by then.
class HoldingWindow final : public TSecondaryWindow {
public:
    static inline const WindowLook kLook{.title = QStringLiteral("Investment History"),
                                         .caption = QStringLiteral("History of One Holding"),
                                         .helpPage = QStringLiteral("investment_history.htm"),
                                         .size = {420, 300}};
    explicit HoldingWindow(const WindowContext& c) : TSecondaryWindow(c.state, c.host, nullptr, kLook, c.parent) {}

    void openFor(const WindowSubject& subject) override {
        TSecondaryWindow::openFor(subject);
        given << subject.key;
        visibleWhenGiven << isVisible();
    }
    QStringList given;
    QList<bool> visibleWhenGiven;
};

// A registry with one maker, for the history of a holding, living as the test says.
struct Registry {
    QTemporaryDir dir;
    AppState state{dir.path()};
    FakeHost host;
    ScriptedAsker ask;
    WinSizes sizes{state};
    SetOptions options{state};
    NoLauncher launcher;
    WindowRegistry registry;

    explicit Registry(WindowLife life)
        : registry({{Command::InvestHistory, [](const WindowContext& c) { return new HoldingWindow(c); }, life}},
                   {state, host, ask, sizes, options, launcher, &host}) {}

    HoldingWindow* open(const QString& symbol = {}) {
        const WindowSubject subject =
            symbol.isEmpty() ? WindowSubject{} : WindowSubject{QStringLiteral("holding"), symbol, {}};
        return static_cast<HoldingWindow*>(registry.open(Command::InvestHistory, subject));
    }
};

// The program's main window on an empty data folder, nobody signed on yet.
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

}  // namespace

class TstWindowRegistry : public QObject {
    Q_OBJECT
private slots:
    void aSubjectReachesTheWindowBeforeItShows() {
        Registry r(WindowLife::Kept);
        const WindowSubject oak{QStringLiteral("holding"), QStringLiteral("OAK"),
                                {{QStringLiteral("account"), QStringLiteral("HS-7")}}};
        auto* w = static_cast<HoldingWindow*>(r.registry.open(Command::InvestHistory, oak));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->subject(), oak);
        QCOMPARE(w->subject().value(QStringLiteral("account")).toString(), QString("HS-7"));
        QCOMPARE(w->visibleWhenGiven, QList<bool>{false});
        QCOMPARE(w->windowTitle(), QString("History of One Holding"));
        QCOMPARE(r.host.entries(), QStringList{"Investment History"});

        // The same window, open already, is given the next holding; a plain opening keeps the last one.
        QCOMPARE(r.open(QStringLiteral("ELM")), w);
        QCOMPARE(r.open(), w);
        QCOMPARE(w->given, (QStringList{"OAK", "ELM"}));
        QCOMPARE(w->visibleWhenGiven, (QList<bool>{false, true}));
        QCOMPARE(w->subject().key, QString("ELM"));
        QCOMPARE(r.host.entries(), QStringList{"Investment History"});

        // A command no maker answers opens nothing.
        QVERIFY(!r.registry.open(Command::Calendar, oak));
        QVERIFY(!r.registry.has(Command::Calendar));
        w->close();
    }

    void howLongAWindowLives_data() {
        QTest::addColumn<WindowLife>("life");
        QTest::addColumn<bool>("oneWindow");        // the second opening shows the first window again
        QTest::addColumn<bool>("destroyedOnClose");
        QTest::newRow("kept") << WindowLife::Kept << true << false;
        QTest::newRow("until closed") << WindowLife::UntilClosed << true << true;
        QTest::newRow("per request") << WindowLife::PerRequest << false << true;
    }
    void howLongAWindowLives() {
        QFETCH(WindowLife, life);
        QFETCH(bool, oneWindow);
        QFETCH(bool, destroyedOnClose);
        Registry r(life);
        QVERIFY(r.registry.madeWindows().isEmpty());
        QPointer<HoldingWindow> oak = r.open(QStringLiteral("OAK"));
        QPointer<HoldingWindow> elm = r.open(QStringLiteral("ELM"));
        QVERIFY(oak && elm && elm->isVisible());
        QCOMPARE(oak == elm, oneWindow);
        const int windows = oneWindow ? 1 : 2;
        QCOMPARE(r.registry.windowsOf(Command::InvestHistory).size(), windows);
        QCOMPARE(r.host.windowsMenuCount(), windows);
        QCOMPARE(elm->subject().key, QString("ELM"));
        if (!oneWindow) QCOMPARE(oak->subject().key, QString("OAK"));

        // Closing the latest window takes its own entry from "Windows", whatever its title shares.
        elm->close();
        QCOMPARE(r.host.windowsMenuCount(), windows - 1);
        if (destroyedOnClose) QTRY_VERIFY(elm.isNull());
        QCOMPARE(elm.isNull(), destroyedOnClose);
        if (!oneWindow) {
            // The other window keeps its entry, and the entry still shows it.
            QCOMPARE(r.registry.madeWindows(), QList<TSecondaryWindow*>{oak.data()});
            oak->setWindowState(Qt::WindowMinimized);
            QVERIFY(oak->isMinimized());
            r.host.windows.actions().first()->trigger();
            QVERIFY(!oak->isMinimized());
            oak->close();
            QCOMPARE(r.host.windowsMenuCount(), 0);
        }

        // The next opening shows the kept window again, or a new one.
        QPointer<HoldingWindow> next = r.open(QStringLiteral("ASH"));
        QVERIFY(next && next->isVisible());
        QCOMPARE(next == oak, !destroyedOnClose);
        QCOMPARE(next->given.last(), QString("ASH"));
        next->close();
    }

    void theMainWindowOpensAWindowForASubject() {
        Shell s;
        const WindowSubject day{QStringLiteral("date"), QStringLiteral("2024-03-01"), {}};
        // Nobody signed on: a window that needs a user does not open.
        const WindowSubject account{QStringLiteral("bank account"), QStringLiteral("12345"), {}};
        QVERIFY(!s.main.openWindow(Command::BankAccounts, account));
        QVERIFY(s.main.madeWindows().isEmpty());
        s.main.EnableMenus();
        QVERIFY(s.main.openWindow(Command::Calendar, day));
        auto* calendar = qobject_cast<TUserCaldr1*>(s.main.window(Command::Calendar));
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->subject(), day);
        QCOMPARE(s.main.windowsMenuCount(), 1);
        // The menu's command shows the same window, still for its subject.
        s.main.runCommand(Command::Calendar);
        QCOMPARE(s.main.madeWindows(), QList<TSecondaryWindow*>{calendar});
        QCOMPARE(calendar->subject(), day);
        QVERIFY(!s.main.openWindow(Command::Exit, day));  // a command that opens no window
        calendar->close();
        QCOMPARE(s.main.windowsMenuCount(), 0);
    }

    void everyWindowTakesItsLook() {
        Shell s;
        for (const WindowMaker& maker : windowMakers()) {
            TSecondaryWindow* w = s.main.window(maker.command);
            QVERIFY(w);
            const WindowLook& look = w->windowLook();
            QVERIFY2(!look.title.isEmpty(), qPrintable(w->windowTitle()));
            QCOMPARE(w->windowTitle(), look.shownCaption());
            // A window opens at its designed size, grown only where its content would otherwise be cut.
            if (look.size.isValid()) {
                QCOMPARE(w->width(), look.size.width());
                QVERIFY2(w->height() >= look.size.height(), qPrintable(w->windowTitle()));
            }
        }
    }
};

QTEST_MAIN(TstWindowRegistry)
#include "tst_windowregistry.moc"

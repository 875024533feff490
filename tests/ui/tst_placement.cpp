// Windows stay on the screen: on a 1600 x 1000 screen, windows sent beyond its edges end on it.
#include "NoLauncher.h"
#include "ScriptedAsker.h"
#include "core/shell/AppState.h"
#include "core/shell/Launcher.h"
#include "core/shell/MainSettings.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "ui/main/TMain1.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TNewUser1.h"
#include "ui/shell/TSecondaryWindow.h"
#include "ui/utilities/TQuikStart1.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace tb;

namespace {

// The screen size written to the offscreen configuration in main(); initTestCase checks that it
// took effect.
constexpr QRect kScreen(0, 0, 1600, 1000);

// Members are built in declaration order and each uses ones declared before it, so the order
// cannot change: the folder before the state, the state before the stores, and all of them before
// the main window.
struct Shell {
    QTemporaryDir dir;
    AppState state{dir.path()};
    ScriptedAsker ask;
    SetOptions options{state};
    MainSettings settings{state, ask, options};
    WinSizes winSizes{state};
    NoLauncher launcher;
    TMain1 main{state, ask, options, settings, winSizes, launcher};

    // Creates the user's folder before the window-size store is opened.
    Shell() {
        state.USER_ID = QStringLiteral("dave");
        QDir(dir.path()).mkpath(QStringLiteral("dave"));
        winSizes.OpenWinSizes();
    }
};

// A large data window whose geometry the store remembers.
class ExpenseWindow final : public TSecondaryWindow {
public:
    ExpenseWindow(Shell& s)
        : TSecondaryWindow(s.state, s.main, &s.winSizes,
                           {.title = QStringLiteral("Expense Transaction Maintenance"),
                            .helpPage = QStringLiteral("expense_transactions.htm"),
                            .geometryName = QStringLiteral("ExpMain1"), .size = {940, 740}}) {}
};

}  // namespace

class TstPlacement : public QObject {
    Q_OBJECT
private slots:
    // Without this check the expected positions below would be measured against some other screen.
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen); }

    void windowsStayOnScreen_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("expected");
        // Create New User sends the main window to 400,400: it goes only as far as the screen allows.
        QTest::newRow("main window for a new user") << "new user" << QPoint(358, 147);
        // Recorded at 500,600 with size 1242 x 853, the window would end at 1742,1453. It is
        // pulled back to x = 1600 - 1242 = 358 and y = 1000 - 853 = 147.
        QTest::newRow("main window where it was left") << "stored main" << QPoint(358, 147);
        QTest::newRow("Getting Started over a low main window") << "getting started" << QPoint(666, 582);
        // Stored at 900,260 with width 940, the right edge would reach 1840. x becomes 1600 - 940
        // = 660, and y stays 260 because 260 + 740 = 1000 fits.
        QTest::newRow("expense window where it was left") << "stored secondary" << QPoint(660, 260);
        // From 3000,1400 both edges are pulled in: x = 1600 - 940 = 660 and y = 1000 - 740 = 260.
        QTest::newRow("expense window on a screen unplugged since") << "unplugged secondary" << QPoint(660, 260);
    }
    void windowsStayOnScreen() {
        QFETCH(QString, window);
        QFETCH(QPoint, expected);
        Shell s;
        QWidget* placed = &s.main;
        std::unique_ptr<ExpenseWindow> expenses;
        if (window == "new user") {
            s.main.newUser()->setModal(false);
            s.main.newUser()->show();
        } else if (window == "stored main") {
            QVERIFY(s.winSizes.record(QStringLiteral("Main1"), {500, 600, 1242, 853}));
            s.main.SetMainWinSize();
            // The stored size is kept whole; only the position is moved.
            QCOMPARE(s.main.size(), QSize(1242, 853));
        } else if (window == "getting started") {
            // Centred on a main window low on the screen, the tips would reach below it.
            s.main.setGeometry(400, 520, 1242, 630);
            s.main.showGettingStarted();
            placed = s.main.quikStart();
        } else {
            const WindowGeometry stored = window == "stored secondary" ? WindowGeometry{900, 260, 940, 740}
                                                                        : WindowGeometry{3000, 1400, 940, 740};
            QVERIFY(s.winSizes.record(QStringLiteral("ExpMain1"), stored));
            expenses = std::make_unique<ExpenseWindow>(s);
            expenses->show();
            QCOMPARE(expenses->size(), QSize(940, 740));
            placed = expenses.get();
        }
        // The whole frame must lie on the screen, not just the top-left corner; on failure the
        // frame is printed as x,y widthxheight.
        QVERIFY2(kScreen.contains(placed->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                           .arg(placed->frameGeometry().x())
                                                                           .arg(placed->frameGeometry().y())
                                                                           .arg(placed->frameGeometry().width())
                                                                           .arg(placed->frameGeometry().height())));
        QCOMPARE(placed->pos(), expected);
    }
};

// The tests run on one offscreen screen of a laptop's size.
int main(int argc, char** argv) {
    // The configuration file must outlive the application, so it lives as long as main().
    QTemporaryDir config;
    QFile file(config.filePath(QStringLiteral("screen.json")));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    // windowFrameMargins false gives windows no decoration, so the frame equals the widget
    // geometry and the positions above are exact.
    file.write(R"({"windowFrameMargins": false,
                   "screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1600, "height": 1000,
                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    // Set before QApplication is built, because the platform plugin reads this variable when the
    // application starts.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    TstPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placement.moc"

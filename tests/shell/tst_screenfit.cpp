// Where a window goes when its stored or designed place would leave the screen.
#include "core/shell/ScreenFit.h"

#include <QtTest>

using namespace tb;

using Screens = QList<QRect>;

// Each row gives the rectangle a window wants and the screens it may use, and fitOnScreen must
// return the expected rectangle. In every row but the oversized one the size is kept and only the
// position moves.
class TstScreenFit : public QObject {
    Q_OBJECT
private slots:
    void fit_data() {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect laptop(0, 0, 1600, 1000);
        const Screens one{laptop};
        const Screens pair{laptop, QRect(1600, 0, 1280, 720)};
        QTest::newRow("on screen: kept") << QRect(100, 100, 1242, 853) << one << QRect(100, 100, 1242, 853);
        QTest::newRow("fills the screen: kept") << laptop << one << laptop;
        // Create New User's place for the main window: the help pane on its right would be cut off.
        QTest::newRow("main window at 400,400") << QRect(400, 400, 1242, 853) << one << QRect(358, 147, 1242, 853);
        QTest::newRow("below the screen") << QRect(645, 626, 710, 418) << one << QRect(645, 582, 710, 418);
        QTest::newRow("left of the screen") << QRect(-300, 100, 400, 300) << one << QRect(0, 100, 400, 300);
        QTest::newRow("above the screen") << QRect(50, -40, 400, 300) << one << QRect(50, 0, 400, 300);
        QTest::newRow("larger than the screen") << QRect(100, 100, 2000, 1200) << one << laptop;
        QTest::newRow("under a task bar at the top")
            << QRect(100, 0, 400, 300) << Screens{QRect(0, 30, 1600, 970)} << QRect(100, 30, 400, 300);
        QTest::newRow("on the second screen: kept") << QRect(2000, 100, 800, 600) << pair << QRect(2000, 100, 800, 600);
        QTest::newRow("across both screens: kept") << QRect(1200, 100, 800, 600) << pair << QRect(1200, 100, 800, 600);
        // The bottom 500+400=900 passes the second screen's height of 720 by 180, so y becomes 320
        // and the window stays on that screen.
        QTest::newRow("below the shorter screen")
            << QRect(1700, 500, 400, 400) << pair << QRect(1700, 320, 400, 400);
        // No screen touches the rectangle, so it is expected to end at the second screen's right
        // edge: 1600+1280-800=2080.
        QTest::newRow("on a monitor unplugged since")
            << QRect(4000, 100, 800, 600) << pair << QRect(2080, 100, 800, 600);
        // 600 by 200 of it lies on the first screen and none on the second, so it is fitted to the
        // first: 1600-700=900 and 1000-400=600.
        QTest::newRow("mostly on the first screen")
            << QRect(1000, 800, 700, 400) << pair << QRect(900, 600, 700, 400);
        // With an empty screen list there is nothing to fit against, and the rectangle comes back
        // as it was.
        QTest::newRow("no screens: kept") << QRect(400, 400, 100, 100) << Screens{} << QRect(400, 400, 100, 100);
    }
    void fit() {
        QFETCH(QRect, wanted);
        QFETCH(Screens, screens);
        QFETCH(QRect, expected);
        QCOMPARE(fitOnScreen(wanted, screens), expected);
    }
};

QTEST_GUILESS_MAIN(TstScreenFit)
#include "tst_screenfit.moc"

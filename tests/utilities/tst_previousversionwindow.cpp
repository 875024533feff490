// Get User File From Previous Version driven through its widgets: no earlier installation beside the data folder
// leaves the field empty and the explanation hidden; the old folder typed, OK asks the caution and takes the file
// over; OK with another window open is refused.
#include "WindowTestUser.h"
#include "core/utilities/DatabaseCopies.h"
#include "core/utilities/ReceivedDatabase.h"
#include "core/utilities/SetOptions.h"
#include "ui/utilities/UserTran1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tb;

class TstPreviousVersionWindow final : public QObject {
    Q_OBJECT
private slots:
    void takesTheOldFileOver() {
        tbtest::WindowTestUser f;
        QTemporaryDir old;
        QDir().mkpath(old.path() + "/bob");
        {
            Database db = Database::open(old.path() + "/bob/Tallybrook.mdb", CipherKey::none(), Database::Mode::Create);
            Schema::create(db, Schema::Store::UserDb);
            db.run("INSERT INTO PayerPayee (PYUSER, PYPAYNAME) VALUES (?, ?)", {"bob", "From the old version"});
        }
        SetOptions options(f.state);
        UserTran1 w(f.state, f.host, options);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Get User File From Previous Version"));
        QVERIFY(w.folderEdit->text().isEmpty());
        QVERIFY(!w.explanationLabel->isVisible());

        QTest::keyClicks(w.folderEdit, old.path() + "/bob");
        f.host.windows.addAction("Another window");
        f.host.windows.addAction("This window");
        w.okButton->click();
        QCOMPARE(f.ask.shown.last(), kCloseOtherWindows);
        f.host.windows.clear();

        f.ask.answers = {true};
        w.okButton->click();
        QCOMPARE(f.ask.shown.at(f.ask.shown.size() - 2), kCautionReplace + old.path() + "/bob ?");
        QCOMPARE(f.ask.shown.last(), QString(" User - bob Data Copied Successfully from previous version !"));
        QCOMPARE(f.open().scalar("SELECT PYPAYNAME FROM PayerPayee").toString(), QString("From the old version"));
    }
};

QTEST_MAIN(TstPreviousVersionWindow)
#include "tst_previousversionwindow.moc"

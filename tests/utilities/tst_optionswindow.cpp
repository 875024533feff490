// The Options window driven through its widgets: the tab a command names and the one kept on closing, a style
// clicked on the Styles tab applied and Cancel keeping the user's style, one contact box unticking the other,
// a colour picked painting at once, and OK refused without an address book; on the Backup tab a backup, a change,
// and a restore bringing the backup's rows back, with the replaced database offered in the list of kept copies.
#include "WindowTestUser.h"
#include "core/utilities/SetOptions.h"
#include "core/utilities/StyleFile.h"
#include "ui/utilities/TSetOptn1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace tb;
using Tab = OptionsRules::Tab;

class TstOptionsWindow final : public QObject {
    Q_OBJECT
private slots:
    void tabsStylesContactsAndColours() {
        tbtest::WindowTestUser f;
        {
            QDir().mkpath(f.state.STYLE_PATH);
            QFile style(f.state.STYLE_PATH + "Jet.Style");
            QVERIFY(style.open(QIODevice::WriteOnly));
            style.write("/* Tallybrook colours: tile-from #202020; tile-to #303030; tile-font #f0f0f0; tile-selection #404040; "
                        "grid-from #ffffff; grid-to #eeeeee; grid-font #000000; grid-selection #99ccff */\nQWidget { color: #111111; }");
        }
        f.state.STYLE_NAME = "Air.Style";
        SetOptions options(f.state);
        TSetOptn1 w(f.state, f.host, options);
        w.setAsker(&f.ask);
        w.openFor({kOptionsTabSubject, "Backup"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Tallybrook Options"));
        QCOMPARE(w.activeTab(), Tab::Backup);
        QVERIFY(w.sourceEdit->isReadOnly());
        QCOMPARE(w.sourceEdit->text(), f.state.userFolder() + "/");
        QCOMPARE(w.styleList->count(), 36);
        QCOMPARE(w.styleList->currentRow(), 0);  // Air

        // A style clicked on the Styles tab is applied at once; Cancel keeps the user's style.
        QSignalSpy applied(&f.state, &AppState::styleRequested);
        w.tabs->setCurrentIndex(int(Tab::Styles));
        QListWidgetItem* jet = w.styleList->item(int(styleNames().indexOf("Jet")));
        w.styleList->scrollToItem(jet);
        QTest::mouseClick(w.styleList->viewport(), Qt::LeftButton, {}, w.styleList->visualItemRect(jet).center());
        QCOMPARE(applied.count(), 1);
        QCOMPARE(f.state.TILEFRMCLR, 0xFF202020u);
        QVERIFY(w.noGradientsBox->isChecked());
        w.tabs->setCurrentIndex(int(Tab::Colors));
        w.cancelButton->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.state.STYLE_NAME, QStringLiteral("Air.Style"));

        // Reopened by the Options command, it shows the tab it was closed on.
        w.openFor({kOptionsTabSubject, "Options"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.activeTab(), Tab::Colors);
        QSignalSpy repaint(&f.state, &AppState::colorsChanged);
        w.pickColour(5, 0xFF123456);
        QCOMPARE(f.state.GRIDTOCLR, 0xFF123456u);
        QCOMPARE(repaint.count(), 1);
        // Already open, the command's tab is shown.
        w.openFor({kOptionsTabSubject, "Options"});
        QCOMPARE(w.activeTab(), Tab::Options);

        // One contact box unticks the other.
        w.internalContactsBox->setChecked(true);
        w.externalContactsBox->click();
        QVERIFY(w.externalContactsBox->isChecked());
        QVERIFY(!w.internalContactsBox->isChecked());
        QVERIFY(!f.state.USEINTRNLADDR_FLG);
        // Without the internal table a book must be chosen.
        w.addressBookList->setCurrentIndex(-1);
        w.okButton->click();
        QCOMPARE(f.ask.shown.last(), kSelectAddressBook);
        QVERIFY(w.isVisible());
        w.addressBookList->setCurrentIndex(0);
        w.addressBookPathEdit->clear();
        options.addressBookPath.clear();
        w.okButton->click();
        QVERIFY(!w.isVisible());
    }

    void backupThenRestore() {
        tbtest::WindowTestUser f;
        const auto payees = [&f] { return f.open().scalar("SELECT count(*) FROM PayerPayee").toInt(); };
        const auto addPayee = [&f](const QString& name) {
            f.open().run("INSERT INTO PayerPayee (PYUSER, PYPAYNAME) VALUES (?, ?)", {"bob", name});
        };
        addPayee("Before the backup");
        SetOptions options(f.state);
        TSetOptn1 w(f.state, f.host, options);
        w.setAsker(&f.ask);
        w.openFor({kOptionsTabSubject, "Backup"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.keptBackupList->isVisible());
        QTemporaryDir dest;
        QTest::keyClicks(w.destinationEdit, dest.path() + "/");
        w.okButton->click();
        QCOMPARE(f.ask.shown.last(), " User - bob Database File Backed Up Successfully to - " + dest.path() + "/bob/ !");
        QCOMPARE(w.destinationEdit->text(), dest.path() + "/bob/");
        QVERIFY(QFileInfo::exists(dest.path() + "/bob/Tallybrook.MDB"));
        QVERIFY(w.isVisible());

        addPayee("After the backup");
        w.restoreButton->click();
        QVERIFY(w.destinationEdit->isReadOnly());
        QVERIFY(!w.sourceEdit->isReadOnly());
        QVERIFY(w.keptBackupList->isVisible());
        QCOMPARE(w.keptBackupList->count(), 0);
        QTest::keyClicks(w.sourceEdit, dest.path() + "/bob/");
        f.ask.answers = {true};
        w.okButton->click();
        QCOMPARE(f.ask.shown.last(), QString(" User - bob Database File Restored Successfully !"));
        QCOMPARE(payees(), 1);
        // The database the restore replaced is offered; a click names it as the source.
        QCOMPARE(w.keptBackupList->count(), 1);
        QListWidgetItem* kept = w.keptBackupList->item(0);
        QTest::mouseClick(w.keptBackupList->viewport(), Qt::LeftButton, {}, w.keptBackupList->visualItemRect(kept).center());
        QCOMPARE(w.sourceEdit->text(), kept->data(Qt::UserRole).toString());
        f.ask.answers = {true};
        w.okButton->click();
        QCOMPARE(payees(), 2);
    }
};

QTEST_MAIN(TstOptionsWindow)
#include "tst_optionswindow.moc"

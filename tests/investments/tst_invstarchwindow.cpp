// The archive window driven through its widgets: a year in letters refused with the focus back on it; a
// month chosen and OK asking what moves, the progress shown while the archive runs and the result after.
#include "WindowTestUser.h"
#include "InvestFixture.h"
#include "core/investments/InvestPosting.h"
#include "core/shell/LongJob.h"
#include "ui/investments/TInvstArch1.h"
#include "ui/shell/TJobProgress.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tb;

class TstInvstArchWindow final : public QObject {
    Q_OBJECT
private slots:
    void archiveThroughWindow() {
        tbtest::WindowTestUser f;
        {
            // The scope ends this connection before the window is built.
            Database db = f.open();
            db.run("INSERT INTO InvestAccounts (VAUSER, VABOOKID, VACOMPANY, VAACCOUNT, VABALNCE, VASTATUS, VAMNYMKBALC) "
                   "VALUES ('bob', '*FINANCE', 'Granite Brokerage', 'BR-1', 0, 'A', 0)");
            // Buying 100 and then selling all 100 sells the holding out in February, so an archive
            // through March finds it.
            for (const auto& [reason, day] : {std::pair{"Purchase", "2023-01-10"}, std::pair{"Sell", "2023-02-10"}}) {
                InvestTransaction t = tbtest::InvestFixture::tx(QString::fromLatin1(reason), 100, 10, QString::fromLatin1(day));
                QVERIFY(InvestPosting(db, f.state).post(t).ok);
            }
        }
        TInvstArch1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Archive Investment Sold Securities"));
        QCOMPARE(w.monthList->count(), 12);
        QVERIFY(!w.progress->bar->isVisible());

        // A year with a letter in it is refused with kArchiveYear, and the focus goes back to the
        // year field.
        w.yearEdit->setText(QStringLiteral("20x3"));
        w.okButton->click();
        QCOMPARE(f.ask.shown.last(), kArchiveYear);
        QVERIFY(w.yearEdit->hasFocus());

        w.yearEdit->setText(QStringLiteral("2023"));
        // Row 2 is the third month of the list.
        w.monthList->setCurrentRow(2);
        f.ask.answers = {true};
        w.okButton->click();
        QVERIFY(f.ask.shown.last().startsWith(kArchiveQuestion));
        LongJob* job = w.rules().job();
        QVERIFY(job);
        QSignalSpy finished(job, &LongJob::finished);
        // The job can finish before this check runs, so the disabled OK button is checked and the
        // finish is awaited, for up to 10 seconds, only while it is still running.
        if (w.rules().isRunning()) {
            QVERIFY(!w.okButton->isEnabled());
            QVERIFY(finished.wait(10000));
        }
        // Once the job is done, OK is enabled again, the progress bar is hidden, the status shows
        // the completion text, and both transactions have been moved.
        QVERIFY(w.okButton->isEnabled());
        QVERIFY(!w.progress->bar->isVisible());
        QVERIFY(w.statusText->text().startsWith(kArchiveComplete));
        QCOMPARE(f.open().scalar("SELECT count(*) FROM InvestTranArch").toInt(), 2);
        w.close();
    }
};

QTEST_MAIN(TstInvstArchWindow)
#include "tst_invstarchwindow.moc"

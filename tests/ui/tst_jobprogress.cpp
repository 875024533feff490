// The one way a window shows a long job: the bar counts the steps done of all, Cancel stops the job (or runs
// the window's own way in), and both are hidden while no job runs, whatever job is followed next.
#include "core/shell/LongJob.h"
#include "core/shell/ThreadJob.h"
#include "ui/shell/TJobProgress.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace tb;

namespace {

// Steps told by the test.
class StepJob final : public LongJob {
public:
    int total = 4, done = 0;
    bool running = false;
    void start() {
        running = true;
        emit progress(done, total);
    }
    void step() {
        ++done;
        emit progress(done, total);
        if (done == total) finish(true);
    }
    void finish(bool completed) {
        running = false;
        emit finished(completed);
    }
    bool isRunning() const override { return running; }
    int doneCount() const override { return done; }
    int count() const override { return total; }
    void cancel() override { finish(false); }
};

}  // namespace

class TstJobProgress final : public QObject {
    Q_OBJECT
private slots:
    void followsAJob_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("windowCancels");  // the window gave its own way to cancel
        QTest::newRow("runs to its end") << false << false;
        QTest::newRow("cancelled") << true << false;
        QTest::newRow("cancelled through the window") << true << true;
    }
    void followsAJob() {
        QFETCH(bool, cancelled);
        QFETCH(bool, windowCancels);
        TJobProgress shown(QStringLiteral("Bar"), QStringLiteral("CancelBtn"), QStringLiteral("Stop"));
        shown.show();
        QVERIFY(!shown.bar->isVisible() && !shown.cancelButton->isVisible());
        StepJob job;
        int windowCancelled = 0;
        job.start();
        shown.follow(&job, windowCancels ? std::function<void()>([&] {
            ++windowCancelled;
            job.cancel();
        })
                                         : std::function<void()>());
        QVERIFY(shown.bar->isVisible() && shown.cancelButton->isVisible());
        QCOMPARE(shown.bar->objectName(), QStringLiteral("Bar"));
        job.step();
        QCOMPARE(shown.bar->value(), 1);
        QCOMPARE(shown.bar->maximum(), 4);
        QCOMPARE(shown.bar->text(), QStringLiteral("1 of 4"));
        if (cancelled) {
            shown.cancelButton->click();
            QVERIFY(!job.isRunning());
            QCOMPARE(windowCancelled, windowCancels ? 1 : 0);
        } else {
            for (int i = 1; i < 4; ++i) job.step();
        }
        QVERIFY(!shown.bar->isVisible() && !shown.cancelButton->isVisible());
        // A job let go of tells nothing any more.
        shown.follow(nullptr);
        job.start();
        QVERIFY(!shown.bar->isVisible());
    }

    // Work on a thread of its own reports its steps on the job's thread; a cancel stops it at its next step
    // and the work's refusal becomes the cancelled result; a work that ends tells its own outcome.
    void threadJob() {
        ThreadJob job;
        QSignalSpy progress(&job, &LongJob::progress);
        QSignalSpy finished(&job, &LongJob::finished);
        std::atomic<int> steps{0};
        QVERIFY(job.start([&steps](const ThreadJob::Step& step) {
            for (int i = 1;; ++i) {
                ++steps;
                if (!step(i, 1000000)) return Outcome::refused(QStringLiteral("stopped"));
                QThread::msleep(1);
            }
        }));
        QVERIFY(job.isRunning());
        QVERIFY(!job.start([](const ThreadJob::Step&) { return Outcome::done(); }));
        QTRY_VERIFY(progress.size() >= 2);
        QCOMPARE(job.count(), 1000000);
        job.cancel();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(job.result().message, kJobCancelled);
        QVERIFY(!job.isRunning());

        QVERIFY(job.start([](const ThreadJob::Step& step) {
            step(1, 1);
            return Outcome::refused(QStringLiteral("the file is full"));
        }));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.last().first().toBool(), true);
        QCOMPARE(job.result().message, QStringLiteral("the file is full"));
    }
};

QTEST_MAIN(TstJobProgress)
#include "tst_jobprogress.moc"

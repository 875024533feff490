/*
 * Runs work on a ThreadJob behind an application-modal progress dialog. A local event loop spins
 * until the job's finished signal, and then the job's result is returned.
 */
#include "ui/shell/TProgressRunner.h"

#include <QEventLoop>
#include <QProgressDialog>

namespace tb {

Outcome TProgressRunner::run(const QString& label, const ThreadJob::Work& work) {
    ThreadJob job;
    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 1000, m_parent);
    dialog.setObjectName(QStringLiteral("JobProgressDialog"));
    dialog.setWindowTitle(QStringLiteral("Tallybrook"));
    dialog.setWindowModality(Qt::ApplicationModal);
    // A small database is done before the dialog would show.
    dialog.setMinimumDuration(400);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    QEventLoop loop;
    QObject::connect(&job, &LongJob::progress, &dialog, [&dialog](int done, int count) {
        // Scaled to the dialog's 0–1000 range in 64 bits, so 3 done of 8 sets 375.
        if (count > 0) dialog.setValue(int(qint64(done) * 1000 / count));
    });
    QObject::connect(&dialog, &QProgressDialog::canceled, &job, &ThreadJob::cancel);
    QObject::connect(&job, &LongJob::finished, &loop, &QEventLoop::quit);
    // A job that will not start is refused as cancelled, with no wait.
    if (!job.start(work)) return Outcome::refused(kJobCancelled);
    loop.exec();
    dialog.hide();
    return job.result();
}

}  // namespace tb

/*
 * Builds the bar-and-Cancel strip and keeps it in step with one LongJob at a time. follow() swaps
 * the job and its two signal connections, and each progress or finished signal, like the
 * constructor and follow(), ends in showJob(), which alone sets what is visible and the bar's
 * numbers.
 */
#include "ui/shell/TJobProgress.h"

#include "core/shell/LongJob.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace tb {

TJobProgress::TJobProgress(const QString& barName, const QString& cancelName, const QString& cancelHint,
                           QWidget* parent)
    : QWidget(parent) {
    bar = new QProgressBar;
    bar->setObjectName(barName);
    bar->setFormat(QStringLiteral("%v of %m"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setObjectName(cancelName);
    cancelButton->setToolTip(cancelHint);
    // A handler given to follow() takes the place of the job's own cancel.
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        if (m_onCancel) m_onCancel();
        else if (m_job) m_job->cancel();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(bar, 1);
    row->addWidget(cancelButton);
    showJob();
}

void TJobProgress::follow(LongJob* job, std::function<void()> onCancel) {
    // Dropped first, so signals from the job followed before no longer repaint this strip.
    disconnect(m_progress);
    disconnect(m_finished);
    m_job = job;
    m_onCancel = std::move(onCancel);
    if (job) {
        m_progress = connect(job, &LongJob::progress, this, [this] { showJob(); });
        m_finished = connect(job, &LongJob::finished, this, [this] { showJob(); });
    }
    showJob();
}

void TJobProgress::showJob() {
    const bool running = m_job && m_job->isRunning();
    bar->setVisible(running);
    cancelButton->setVisible(running);
    if (running) {
        // A job counting nothing gets a range of 0 to 1, not 0 to 0, which Qt draws as a busy bar.
        bar->setMaximum(qMax(1, m_job->count()));
        bar->setValue(m_job->doneCount());
    }
}

}  // namespace tb

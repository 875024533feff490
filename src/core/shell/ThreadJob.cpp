/*
 * Runs one Work on a QThread made anew by each start() and reports back through queued calls onto
 * the job's own thread: each step posts progress, and the work's end posts ended(), which joins
 * and deletes the thread before finished is emitted. Only m_cancelled is read from both threads,
 * which is why it is atomic.
 */
#include "core/shell/ThreadJob.h"

#include "storage/DbError.h"
#include "core/shell/StorageRefusal.h"

#include <QMetaObject>

namespace tb {

ThreadJob::ThreadJob(QObject* parent) : LongJob(parent) {}

ThreadJob::~ThreadJob() {
    // Set before the join, so the work sees false at its next step and stops instead of running to
    // its end while the destructor blocks.
    m_cancelled = true;
    wait();
}

bool ThreadJob::start(Work work) {
    if (m_running) return false;
    wait();
    m_cancelled = false;
    m_running = true;
    m_done = 0;
    m_count = 0;
    m_result = Outcome::done();
    m_thread = QThread::create([this, work = std::move(work)] {
        const Step step = [this](int done, int count) {
            QMetaObject::invokeMethod(
                this,
                [this, done, count] {
                    // Progress that arrives when the job is not running is dropped.
                    if (!m_running) return;
                    m_done = done;
                    m_count = count;
                    emit progress(done, count);
                },
                Qt::QueuedConnection);
            // The step only reports a cancel; stopping and taking back its changes is the work's
            // own part.
            return !m_cancelled.load();
        };
        Outcome result;
        try {
            result = work(step);
        } catch (const DbError& e) {
            // The work's transaction took everything back.
            result = Outcome::refused(storageFailureText(e));
        }
        // Only a failed outcome becomes the cancel refusal; work that succeeded despite a cancel
        // keeps its result.
        if (m_cancelled && !result.ok) result = Outcome::refused(kJobCancelled);
        QMetaObject::invokeMethod(this, [this, result] { ended(result); }, Qt::QueuedConnection);
    });
    m_thread->start();
    return true;
}

void ThreadJob::ended(const Outcome& result) {
    // Joins the worker before m_running clears, so a start() called from finished never meets a
    // thread still ending.
    wait();
    m_running = false;
    m_result = result;
    // A cancel that came after the last step did not stop the work: it went to its end.
    emit finished(!(m_cancelled.load() && !result.ok));
}

void ThreadJob::cancel() { m_cancelled = true; }

void ThreadJob::wait() {
    if (!m_thread) return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

}  // namespace tb

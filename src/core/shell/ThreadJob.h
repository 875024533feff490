// A long job that is one piece of work on a thread of its own: an archive, an account merge, an export.
// The work gets a `step` to call as it goes (how many steps are done, of how many); `step` returns false
// once the job was cancelled, and the work then stops and takes back what it did (its transaction is not
// kept). The work must use only what it was given: its own database connection, never one of a window.
#pragma once

#include "core/shell/LongJob.h"
#include "core/shell/Outcome.h"

#include <QThread>

#include <atomic>
#include <functional>

namespace tb {

class ThreadJob final : public LongJob {
    Q_OBJECT
public:
    using Step = std::function<bool(int done, int count)>;
    using Work = std::function<Outcome(const Step& step)>;

    explicit ThreadJob(QObject* parent = nullptr);
    // Waits for the work to stop (after asking it to) before the job goes.
    ~ThreadJob() override;

    // Starts the work on its thread; false while one runs. `progress` and `finished` arrive on the job's
    // own thread; finished(true) when the work went to its end, whatever its outcome (see result()).
    bool start(Work work);
    // The work is asked to stop at its next step; finished(false) follows when it has.
    void cancel() override;

    bool isRunning() const override { return m_running; }
    int doneCount() const override { return m_done; }
    int count() const override { return m_count; }
    // What the work came to; a cancelled job's work is refused with kJobCancelled.
    const Outcome& result() const { return m_result; }
    // Waits until the work has stopped (for tests and for closing the program).
    void wait();

private:
    void ended(const Outcome& result);

    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancelled{false};
    bool m_running = false;
    int m_done = 0;
    int m_count = 0;
    Outcome m_result;
};

inline const QString kJobCancelled = QStringLiteral("Cancelled: nothing was changed.");

}  // namespace tb

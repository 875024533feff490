// Work the user waits for before he can go on (a backup, a restore, the copy kept at signing off): it runs on a
// thread of its own while the windows show how far it is and a Cancel, and stay painted meanwhile. Rules get a
// runner as they get an Asker and read its outcome as if the work had run in line; tests and tools run it at once.
#pragma once

#include "core/shell/Outcome.h"
#include "core/shell/StorageRefusal.h"
#include "core/shell/ThreadJob.h"
#include "storage/DbError.h"

namespace tb {

class ProgressRunner {
public:
    virtual ~ProgressRunner() = default;
    // Runs `work` (which uses only what it captured: paths, keys, its own connections) and returns what it came
    // to; refused with kJobCancelled when the user cancelled it. `label` says what is being done.
    virtual Outcome run(const QString& label, const ThreadJob::Work& work) = 0;
};

// Runs the work on the calling thread to its end.
class DirectRunner final : public ProgressRunner {
public:
    Outcome run(const QString&, const ThreadJob::Work& work) override {
        try {
            return work([](int, int) { return true; });
        } catch (const DbError& e) {
            return Outcome::refused(storageFailureText(e));
        }
    }
};

}  // namespace tb

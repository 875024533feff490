// Work that takes long (asking the quote server for every holding, an archive, an export, a backup): it
// is started, tells how far it is as it goes, can be cancelled, and ends with a result. It never freezes
// the windows: it works in steps on the event loop, waits for the network there, or runs on a worker thread
// with a connection of its own and reports through queued signals. A cancelled job leaves the data as it
// was after its last whole step. The windows show every job the one way TJobProgress does.
#pragma once

#include <QObject>

namespace tb {

class LongJob : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isRunning() const = 0;
    // How many steps are done, of how many.
    virtual int doneCount() const = 0;
    virtual int count() const = 0;
    // Stops the job at once: no further step; finished(false) follows.
    virtual void cancel() = 0;

signals:
    // How many steps are done, as they come.
    void progress(int done, int count);
    // After the last step (completed) or after cancel() (not completed).
    void finished(bool completed);
};

}  // namespace tb

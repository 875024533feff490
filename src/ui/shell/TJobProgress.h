// How every window shows a long job it started: a bar with "done of total" and a Cancel button beside it,
// shown while the job runs and hidden when it ends. The window keeps the rest of its controls usable (or
// not) as its rules say; the job never freezes it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QProgressBar;
class QPushButton;

namespace tb {

class LongJob;

class TJobProgress final : public QWidget {
    Q_OBJECT
public:
    // `cancelHint` says what a cancel keeps ("the prices already found are kept"); the bar and the button
    // take the object names given, for tests and stored layouts.
    TJobProgress(const QString& barName, const QString& cancelName, const QString& cancelHint,
                 QWidget* parent = nullptr);

    // Shows `job` from now on (none: hidden). A click on Cancel runs `onCancel` (the window's way into its
    // rules), or cancels the job itself when none is given.
    void follow(LongJob* job, std::function<void()> onCancel = {});

    QProgressBar* bar = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void showJob();

    QPointer<LongJob> m_job;
    std::function<void()> m_onCancel;
    QMetaObject::Connection m_progress, m_finished;
};

}  // namespace tb

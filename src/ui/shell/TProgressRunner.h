// The windows' ProgressRunner: the work runs on a ThreadJob while a window-modal progress dialog shows how far
// it is, with Cancel; the other windows stay painted and the caller goes on when the work has ended.
#pragma once

#include "core/shell/ProgressRunner.h"

class QWidget;

namespace tb {

class TProgressRunner final : public ProgressRunner {
public:
    explicit TProgressRunner(QWidget* parent) : m_parent(parent) {}
    Outcome run(const QString& label, const ThreadJob::Work& work) override;

private:
    QWidget* m_parent;
};

}  // namespace tb

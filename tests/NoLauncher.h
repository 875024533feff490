// A launcher for window tests: starts nothing, and says a program started in the background did.
#pragma once

#include "core/shell/Launcher.h"

namespace tb {

struct NoLauncher final : Launcher {
    bool startDetached(const QString&, const QStringList&) override { return true; }
    bool start(const QString&, const QStringList&, std::function<void()>) override { return false; }
};

}  // namespace tb

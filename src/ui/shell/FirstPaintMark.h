// A window's first paint: marked for start-up tracing (see core/shell/StartupTrace.h), and awaited by work
// that should not delay it.
#pragma once

#include <functional>

class QWidget;

namespace tb {

// The first time `window` paints from now on is marked. Nothing is installed unless tracing is on.
void markFirstPaint(QWidget* window, const char* what);

// Runs `then` once, soon after `window` has first painted from now on (the paint is on the screen by then):
// what the user does not see yet is built while he reads the window.
void afterFirstPaint(QWidget* window, std::function<void()> then);

}  // namespace tb

// Start-up tracing on the screen side: the first time a window paints from now on is marked (see
// core/shell/StartupTrace.h). Nothing is installed unless tracing is on.
#pragma once

class QWidget;

namespace tb {

void markFirstPaint(QWidget* window, const char* what);

}  // namespace tb

#include "ui/shell/FirstPaintMark.h"

#include "core/shell/StartupTrace.h"

#include <QEvent>
#include <QWidget>

namespace tb {

namespace {

class FirstPaintFilter final : public QObject {
public:
    FirstPaintFilter(QWidget* window, const char* what) : QObject(window), m_what(what) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && watched == parent() && event->type() == QEvent::Paint) {
            m_done = true;
            startup::mark(m_what);
            deleteLater();
        }
        return false;
    }

private:
    const char* m_what;
    bool m_done = false;
};

}  // namespace

void markFirstPaint(QWidget* window, const char* what) {
    if (!startup::tracing() || !window) return;
    window->installEventFilter(new FirstPaintFilter(window, what));
}

}  // namespace tb

#include "ui/shell/FirstPaintMark.h"

#include "core/shell/StartupTrace.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tb {

namespace {

// Runs its action at the window's first paint event, then goes away.
class FirstPaintFilter final : public QObject {
public:
    FirstPaintFilter(QWidget* window, std::function<void()> action) : QObject(window), m_action(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && watched == parent() && event->type() == QEvent::Paint) {
            m_done = true;
            m_action();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
    bool m_done = false;
};

}  // namespace

void markFirstPaint(QWidget* window, const char* what) {
    if (!startup::tracing() || !window) return;
    window->installEventFilter(new FirstPaintFilter(window, [what] { startup::mark(what); }));
}

void afterFirstPaint(QWidget* window, std::function<void()> then) {
    if (!window) return;
    // The paint event comes before the window's children paint and the picture is put on the screen: the
    // work waits for the event loop's next turn.
    window->installEventFilter(new FirstPaintFilter(window, [window, then = std::move(then)] {
        QTimer::singleShot(0, window, then);
    }));
}

}  // namespace tb

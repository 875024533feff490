#include "ui/shell/ScreenPlacement.h"

#include "core/shell/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tb {

QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) areas << primary->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) areas << s->availableGeometry();
    return areas;
}

namespace {

// Title bar and borders around the window. Known once the window is on the screen with them; before
// that, a framed window is taken to have its parent window's (the main window's) frame.
QSize frameOf(const QWidget& window) {
    const QSize own = window.frameGeometry().size() - window.geometry().size();
    if (!own.isNull() || window.windowFlags().testFlag(Qt::FramelessWindowHint)) return own;
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    return parent ? parent->frameGeometry().size() - parent->geometry().size() : own;
}

}  // namespace

void placeOnScreen(QWidget& window, const QPoint& topLeft, const QSize& size) {
    const QSize inner = size.isEmpty() ? window.size() : size;
    const QSize frame = frameOf(window);
    const QRect placed = fitOnScreen(QRect(topLeft, inner + frame), availableScreenAreas());
    window.move(placed.topLeft());
    if (size.isEmpty() && placed.size() == inner + frame) return;
    window.resize(placed.size() - frame);
}

}  // namespace tb

// Puts a window at its stored or designed place, moved onto the screen when that place would leave it.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tb {

// The available areas of the connected screens (without task bars), the primary screen first.
QList<QRect> availableScreenAreas();

// Moves the top-level `window` to `topLeft` (its frame's corner, as QWidget::move takes it) with `size`
// (without the frame; the window's own size when empty). When the frame would then leave the available
// screen area it is moved onto it, and shrunk when larger than the screen (fitOnScreen).
void placeOnScreen(QWidget& window, const QPoint& topLeft, const QSize& size = {});

}  // namespace tb

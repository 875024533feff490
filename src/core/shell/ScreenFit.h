// Keeps a window on the screen: where a window goes when its stored or designed place would leave the screen.
#pragma once

#include <QList>
#include <QRect>

namespace tb {

// `wanted` is a window's frame (title bar and borders included) on the desktop; `screens` are the screens'
// available areas (without task bars and docks), the primary one first. A frame that lies wholly on the
// screens comes back unchanged, so stored and designed places are kept. Otherwise the frame goes onto the
// screen it overlaps most (the nearest one when it overlaps none, the first one on a tie): shrunk to that
// screen's size where it is larger, then shifted just far enough to lie inside. No screens: unchanged.
QRect fitOnScreen(const QRect& wanted, const QList<QRect>& screens);

}  // namespace tb

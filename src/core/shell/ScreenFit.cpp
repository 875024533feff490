#include "core/shell/ScreenFit.h"

#include <algorithm>

namespace tb {

namespace {

qint64 area(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// Squared gap between two rectangles; 0 when they touch or overlap.
qint64 gap(const QRect& a, const QRect& b) {
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// True when the screens together cover the whole frame (a window may span two monitors side by side).
// Screens of a desktop do not overlap, except mirrored ones, which are counted once.
bool covered(const QRect& wanted, const QList<QRect>& screens) {
    qint64 total = 0;
    QList<QRect> seen;
    for (const QRect& s : screens) {
        if (seen.contains(s)) continue;
        seen << s;
        total += area(wanted.intersected(s));
    }
    return total >= area(wanted);
}

// Moves one edge range [start, start + length) inside [lo, lo + room), shrinking it when it is longer.
void fitRange(int& start, int& length, int lo, int room) {
    length = std::min(length, room);
    start = std::clamp(start, lo, lo + room - length);
}

}  // namespace

QRect fitOnScreen(const QRect& wanted, const QList<QRect>& screens) {
    QList<QRect> usable;
    for (const QRect& s : screens)
        if (!s.isEmpty()) usable << s;
    if (usable.isEmpty() || wanted.isEmpty() || covered(wanted, usable)) return wanted;

    QRect target = usable.first();
    qint64 bestOverlap = -1;
    qint64 bestGap = 0;
    for (const QRect& s : std::as_const(usable)) {
        const qint64 overlap = area(wanted.intersected(s));
        const qint64 g = gap(wanted, s);
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && g < bestGap)) {
            target = s;
            bestOverlap = overlap;
            bestGap = g;
        }
    }
    int left = wanted.left(), width = wanted.width();
    int top = wanted.top(), height = wanted.height();
    fitRange(left, width, target.left(), target.width());
    fitRange(top, height, target.top(), target.height());
    return {left, top, width, height};
}

}  // namespace tb

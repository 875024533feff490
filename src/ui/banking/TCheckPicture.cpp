/*
 * Draws a check layout on screen and turns mouse presses, drags and releases into calls to the
 * chosen and dropped callbacks, leaving every change to whoever set them. display copies the
 * layout and the chosen item and sizes the widget to the layout. itemRect gives painting and hit
 * tests the same rectangle, so what is clicked is what is drawn. A drag keeps its item and the
 * offset where it was grabbed, paints the item at the moving point, and reports a new top-left
 * corner only on release.
 */
#include "ui/banking/TCheckPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace tb {

TCheckPicture::TCheckPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Check"));
    setMouseTracking(false);
    setToolTip(QStringLiteral("Click on Check Item and Drag to Position on Check."));
}

void TCheckPicture::display(const CheckLayout& layout, CheckItem selected) {
    m_layout = layout;
    m_selected = selected;
    setFixedSize(layout.width, layout.height);
    update();
}

QRect TCheckPicture::itemRect(CheckItem item) const {
    const CheckItemPlace& place = m_layout.place(item);
    const QFontMetrics metrics = fontMetrics();
    // The width is at least the first three characters of the sample text, so an item with width 0
    // can still be clicked. It is then cut at the right edge, but never below 1 pixel. Example:
    // layout width 600, x 590 and width 40 give min(40, 10) = 10, and x 610 gives 1.
    const int width = std::max(int(place.width), metrics.horizontalAdvance(specOf(item).sampleText.left(3)));
    return {int(place.x), int(place.y), std::min(width, std::max(1, m_layout.width - int(place.x))), metrics.height()};
}

std::optional<CheckItem> TCheckPicture::itemAt(const QPoint& point) const {
    // Items are searched from the last to the first, the reverse of paint order, so where items
    // overlap the one drawn on top wins.
    for (int i = kCheckItems - 1; i >= 0; --i)
        if (itemRect(CheckItem(i)).contains(point)) return CheckItem(i);
    return std::nullopt;
}

void TCheckPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 248, 235));
    p.setPen(QColor(120, 120, 120));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Inch marks along the top and the left edge, by the factors.
    for (double x = m_layout.factorX; m_layout.factorX > 1 && x < width(); x += m_layout.factorX) p.drawLine(int(x), 0, int(x), 6);
    for (double y = m_layout.factorY; m_layout.factorY > 1 && y < height(); y += m_layout.factorY) p.drawLine(0, int(y), 6, int(y));
    for (int i = 0; i < kCheckItems; ++i) {
        const CheckItem item = CheckItem(i);
        QRect r = itemRect(item);
        // Only the picture moves the dragged item to the mouse; its layout place stays the same
        // until the window acts on dropped.
        if (m_dragging && *m_dragging == item) r.moveTopLeft(m_dragTo);
        const bool chosen = item == m_selected;
        p.setPen(chosen ? QColor(0, 140, 0) : (m_layout.place(item).print ? Qt::black : QColor(170, 170, 170)));
        if (chosen) p.drawRect(r.adjusted(-2, -2, 1, 2));
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(specOf(item).sampleText, Qt::ElideNone, r.width()));
    }
}

void TCheckPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<CheckItem> item = itemAt(event->position().toPoint());
    if (!item) return;
    // chosen is called on press, before any drag, so the item is selected even when it is never
    // moved.
    if (chosen) chosen(*item);
    m_dragging = item;
    // The offset inside the item keeps it from jumping to the cursor. Example: a press at (130,52)
    // on an item at (100,40) gives a grab of (30,12).
    m_grab = event->position().toPoint() - itemRect(*item).topLeft();
    m_dragTo = itemRect(*item).topLeft();
}

void TCheckPicture::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    m_dragTo = event->position().toPoint() - m_grab;
    update();
}

void TCheckPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) return;
    const CheckItem item = *m_dragging;
    m_dragging.reset();
    const QPoint to = event->position().toPoint() - m_grab;
    // dropped fires only if the corner moved, so a plain click leaves the layout alone. The point
    // is passed exactly as computed, even if it lies outside the picture.
    if (to != itemRect(item).topLeft() && dropped) dropped(item, to.x(), to.y());
    update();
}

void TCheckPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    // The amount in figures leads to the amount in words, which lies under it on most forms.
    if (itemAt(event->position().toPoint()) == CheckItem::NumericDollars && chosen) chosen(CheckItem::AlphaDollars);
}

}  // namespace tb

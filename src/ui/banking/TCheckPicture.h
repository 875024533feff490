// The on-screen picture of a check in the set-up window: the ten items at their places, the chosen one in
// green, inch marks along the top and left edges; an item is chosen with a click and dragged to its place.
// It only shows and reports: the window hands what the user did to the rules.
#pragma once

#include "core/banking/CheckLayout.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tb {

class TCheckPicture final : public QWidget {
    Q_OBJECT
public:
    explicit TCheckPicture(QWidget* parent = nullptr);

    // What to draw: the layout (its size is the picture's) and the chosen item.
    void display(const CheckLayout& layout, CheckItem selected);
    // The item whose text is under `point`, the last drawn first.
    std::optional<CheckItem> itemAt(const QPoint& point) const;
    QRect itemRect(CheckItem item) const;

    std::function<void(CheckItem)> chosen;
    std::function<void(CheckItem, int x, int y)> dropped;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CheckLayout m_layout = CheckLayout::fresh();
    CheckItem m_selected = CheckItem::Signature;
    std::optional<CheckItem> m_dragging;
    QPoint m_grab;      // where in the item the mouse took it
    QPoint m_dragTo;    // the item's top-left corner while it is dragged
};

}  // namespace tb

#include "ui/shell/TGridDelegate.h"

#include "core/shell/AppState.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace tb {

GridColors GridColors::fromState(const AppState& state) {
    GridColors c;
    c.from = QColor::fromRgba(state.GRIDFRMCLR);
    c.to = QColor::fromRgba(state.GRIDTOCLR);
    c.font = QColor::fromRgba(state.GRIDFONT_COLOR);
    c.selected = QColor::fromRgba(state.GRIDSELCLR);
    c.solid = state.SHUTOFFGRD_FLG;
    return c;
}

QBrush TGridDelegate::cellBrush(const GridColors& colors, const QRect& rect, bool selected) {
    const QColor top = selected ? colors.selected : colors.from;
    if (colors.solid) return QBrush(top);
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, colors.to);
    return QBrush(g);
}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    painter->fillRect(opt.rect, cellBrush(m_colors, opt.rect, selected));

    // The fill is done: let the style draw text, check box and focus frame only, in the user's font colour.
    opt.state &= ~QStyle::State_Selected;
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, m_colors.font);
    opt.palette.setColor(QPalette::HighlightedText, m_colors.font);
    // The check box indicator is filled with Base: keep it light so that ticked and unticked differ.
    opt.palette.setColor(QPalette::Base, QColor(Qt::white));
    opt.palette.setBrush(QPalette::AlternateBase, Qt::NoBrush);
    opt.features &= ~QStyleOptionViewItem::Alternate;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

}  // namespace tb

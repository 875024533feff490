// Paints the cells of a data grid in the user's grid colours: gradient or solid fill, his font colour.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace tb {

class AppState;

// The grid colours of the user's settings, taken when a window is shown or the settings change.
struct GridColors {
    QColor from = QColor::fromRgba(0xFFFFFFFF);      // GRIDFRMCLR: top of a normal cell (its whole fill when solid)
    QColor to = QColor::fromRgba(0xFF808080);        // GRIDTOCLR: bottom of the gradients
    QColor font = QColor::fromRgba(0xFF000000);      // GRIDFONT_COLOR
    QColor selected = QColor::fromRgba(0xFF7FFFD4);  // GRIDSELCLR: top of a selected cell
    bool solid = false;                              // SHUTOFFGRD_FLG

    static GridColors fromState(const AppState& state);
    bool operator==(const GridColors&) const = default;
};

class TGridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TGridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    const GridColors& colors() const { return m_colors; }
    void setColors(const GridColors& colors) { m_colors = colors; }

    // The fill of a cell of this rectangle: a vertical gradient, or the top colour alone when solid.
    static QBrush cellBrush(const GridColors& colors, const QRect& rect, bool selected);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GridColors m_colors;
};

}  // namespace tb

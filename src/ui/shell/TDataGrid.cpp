#include "ui/shell/TDataGrid.h"

#include "ui/shell/TGridModel.h"
#include "ui/shell/TRowsModel.h"

#include <QHeaderView>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <algorithm>

namespace tb {

TDataGrid::TDataGrid(QWidget* parent) : QTableView(parent), m_delegate(new TGridDelegate(this)) {
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    // Fixed row heights: nothing is measured per row, so a grid of many rows opens and scrolls at once.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setColors(GridColors{});
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TDataGrid::reachedTop);
}

int TDataGrid::firstShownColumn() const {
    for (int c = 0; model() && c < model()->columnCount(); ++c)
        if (!isColumnHidden(c)) return c;
    return -1;
}

void TDataGrid::reachedTop(int value) {
    if (!m_model || value != verticalScrollBar()->minimum() || !m_model->canFetchEarlier()) return;
    const int added = m_model->fetchEarlier();
    if (added <= 0) return;
    // The rows that were at the top stay there; the new ones are above them, a scroll away.
    updateGeometries();
    const QModelIndex top = m_model->index(added, std::max(0, firstShownColumn()));
    if (top.isValid()) scrollTo(top, QAbstractItemView::PositionAtTop);
}

void TDataGrid::setGridModel(TGridModel* model) {
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (!model) return;
    connect(model, &TGridModel::currentRowChanged, this, &TDataGrid::showPosition);
    applyColumnSpecs(model->columns());
    model->cursorMoved();
}

void TDataGrid::setRowsModel(TRowsModel* model) {
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_model = nullptr;
    setModel(model);
    if (model) applyColumnSpecs(model->columns());
}

int TDataGrid::neededWidth(const GridColumn& def) const {
    // The heading with the header's margins and room for a sort mark; the widest value with the cell's.
    QStyleOptionHeader opt;
    opt.initFrom(horizontalHeader());
    opt.text = def.header;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, horizontalHeader());
    const int heading = horizontalHeader()->fontMetrics().horizontalAdvance(def.header) + 4 * margin +
                        style()->pixelMetric(QStyle::PM_HeaderMarkSize, &opt, horizontalHeader());
    const QString widest = TGridModel::widestValue(def);
    const int cellMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int value = widest.isEmpty() ? 0 : fontMetrics().horizontalAdvance(widest) + 4 * cellMargin + 8;
    return std::max({def.width, heading, value});
}

// Once per model: the header keeps widths (the user's too) and hidden columns across the model's resets.
// Each column opens as wide as its heading and the widest value its description expects, so nothing the
// user reads is cut at the window's default size.
void TDataGrid::applyColumnSpecs(const std::vector<GridColumn>& columns) {
    for (int c = 0; c < int(columns.size()); ++c) {
        const GridColumn& def = columns[size_t(c)];
        setColumnHidden(c, def.hidden);
        setColumnWidth(c, neededWidth(def));
    }
}

void TDataGrid::setColors(const GridColors& colors) {
    m_delegate->setColors(colors);
    // The part of the grid below the last row: a gradient over the whole grid, or the from-colour.
    QPalette p = viewport()->palette();
    if (colors.solid) {
        p.setBrush(QPalette::Base, colors.from);
    } else {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::StretchToDeviceMode);
        g.setColorAt(0, colors.from);
        g.setColorAt(1, colors.to);
        p.setBrush(QPalette::Base, QBrush(g));
    }
    p.setColor(QPalette::Text, colors.font);
    viewport()->setPalette(p);
    viewport()->update();
}

void TDataGrid::showPosition(int position) {
    if (!m_model) return;
    m_syncing = true;
    if (position < 0 || position >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        // A hidden column cannot be scrolled to: keep the user's column, else the first one shown.
        int column = currentIndex().isValid() ? currentIndex().column() : 0;
        if (isColumnHidden(column)) column = std::max(0, firstShownColumn());
        const QModelIndex index = m_model->index(position, column);
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == SelectRows) how |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, how);
        // After a reset of the model the scroll range is only set at the next layout; a scroll now would
        // be cut to the top.
        executeDelayedItemsLayout();
        scrollTo(index);
    }
    m_syncing = false;
}

void TDataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid() || current.row() == previous.row()) return;
    emit rowChosen(current.row());
}

void TDataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        setColumnWidth(index.column(), columnWidth(index.column()) + kWidenBy);
        setSelectionBehavior(SelectRows);
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTableView::mouseDoubleClickEvent(event);  // still reports doubleClicked to the window
        return;
    }
    const bool rows = selectionBehavior() == SelectRows;
    setSelectionBehavior(rows ? SelectItems : SelectRows);
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (!rows) how |= QItemSelectionModel::Rows;
        selectionModel()->select(current, how);
    }
    event->accept();
}

}  // namespace tb

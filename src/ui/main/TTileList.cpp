/*
 * Shows one tile per TileEntry in a QListWidget set to icon mode, with a private delegate painting
 * each tile from the AppState colours and a style icon chosen per command. The constructor fills
 * the items: title as display text, picture as decoration and description under UserRole + 1,
 * which the delegate reads back. It also connects clicks to commandRequested. enableCommands sets
 * each item's enabled flag, which both the click handler and the delegate read. Each resize runs
 * layoutTiles, which sizes the grid for three columns and three rows and reapplies the background,
 * because its gradient depends on the list's height.
 */
#include "ui/main/TTileList.h"

#include "core/shell/AppState.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace tb {

namespace {

// Paints one tile: fill, picture on the left, title (18) and description (16).
class TileDelegate final : public QStyledItemDelegate {
public:
    // Keeps a reference to AppState, so colours changed there show on the next repaint without a
    // new delegate.
    TileDelegate(AppState& state, QObject* parent) : QStyledItemDelegate(parent), m_state(state) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The 6-pixel inset on every side leaves the gap between neighbouring tiles, since
        // layoutTiles sets the view's spacing to zero.
        const QRect r = option.rect.adjusted(6, 6, -6, -6);
        const bool hover = option.state & QStyle::State_MouseOver;
        const QColor from = QColor::fromRgba(hover ? m_state.TILESELCLR : m_state.TILEFRMCLR);
        QBrush fill(from);
        // A hovered tile, or any tile while gradients are switched off, gets a solid fill;
        // otherwise the fill runs top to bottom from TILEFRMCLR to TILETOCLR.
        if (!m_state.SHUTOFFGRD_FLG && !hover) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, from);
            g.setColorAt(1, QColor::fromRgba(m_state.TILETOCLR));
            fill = QBrush(g);
        }
        p->setPen(QPen(QColor::fromRgba(m_state.TILETOCLR).darker(130), 1));
        p->setBrush(fill);
        p->drawRoundedRect(r, 8, 8);
        // The selected tile gets a 3-pixel ring in the hover colour, drawn 1 pixel inside the
        // outline.
        if (option.state & QStyle::State_Selected) {
            p->setPen(QPen(QColor::fromRgba(m_state.TILESELCLR), 3));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
        }
        // A tile whose command cannot be used is drawn faded, like a disabled menu item.
        if (!(option.state & QStyle::State_Enabled)) p->setOpacity(0.4);
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        p->drawPixmap(QRect(r.left() + 10, r.top() + 12, TTileList::kPictureSide, TTileList::kPictureSide), picture);
        // Text starts 70 pixels from the tile's left edge: the picture's 10-pixel margin, its
        // 50-pixel side, then a 10-pixel gap.
        const QRect text = r.adjusted(70, 8, -8, -8);
        p->setPen(QColor::fromRgba(m_state.TILEFONT_COLOR));
        QFont title = option.font;
        title.setPixelSize(18);
        title.setBold(true);
        p->setFont(title);
        const QFontMetrics tm(title);
        // The title takes every line it wraps to; the description what is left below it.
        const int titleHeight = std::min(text.height(), tm.boundingRect(QRect(0, 0, text.width(), 1000), Qt::TextWordWrap,
                                                                       index.data(Qt::DisplayRole).toString()).height());
        // The title's height is measured in a box 1000 pixels tall, so only wrapping decides it,
        // and is then capped at the text area's height.
        p->drawText(QRect(text.left(), text.top(), text.width(), titleHeight),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
        QFont desc = option.font;
        desc.setPixelSize(16);
        p->setFont(desc);
        // The description starts 4 pixels below the title and gets whatever height remains in the
        // text area.
        p->drawText(QRect(text.left(), text.top() + titleHeight + 4, text.width(), text.height() - titleHeight - 4),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, index.data(Qt::UserRole + 1).toString());
        // Restoring undoes the pen, brush, font and opacity set above, so a faded tile does not
        // fade the next one.
        p->restore();
    }

private:
    AppState& m_state;
};

// Commands are grouped onto a few built-in style icons; any command not listed gets the
// detailed-view icon.
QIcon styleIconFor(Command c) {
    QStyle* s = QApplication::style();
    switch (c) {
    case Command::UserMaintenance:
    case Command::SelectAnotherUser:
    case Command::CreateNewUser:
        return s->standardIcon(QStyle::SP_DirHomeIcon);
    case Command::CompanyContacts:
    case Command::PayerPayee:
    case Command::SelectAddressBook:
        return s->standardIcon(QStyle::SP_FileDialogContentsView);
    case Command::BankAccounts:
    case Command::CreditCards:
        return s->standardIcon(QStyle::SP_DriveHDIcon);
    case Command::TableOfContents:
    case Command::About:
        return s->standardIcon(QStyle::SP_MessageBoxInformation);
    case Command::Options:
    case Command::BackupRestore:
        return s->standardIcon(QStyle::SP_DialogSaveButton);
    default:
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
}

}  // namespace

QPixmap TTileList::pictureFor(Command command) {
    // Style icons come in a few sizes (often 16 and 32 only, some 64 and more): the largest is drawn
    // to the picture's place, so that every tile's picture is equally large.
    const QIcon icon = styleIconFor(command);
    // Starts at 50 × 50 and takes only a wider size, so an icon offering 16 and 32 is asked for at
    // 50, while one offering 16, 32 and 64 is taken at 64 and scaled down.
    QSize largest(kPictureSide, kPictureSide);
    for (const QSize& s : icon.availableSizes())
        if (s.width() > largest.width()) largest = s;
    const QPixmap source = icon.pixmap(largest);
    // An icon that yields nothing gives an empty picture, and the tile is painted without one.
    if (source.isNull()) return {};
    return source.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The entries are kept so that commandAt can map a row back to its command after construction.
TTileList::TTileList(const TileList& tiles, AppState& state, QWidget* parent)
    : QListWidget(parent), m_state(state), m_everyClick(tiles.actsOnEveryClick), m_tiles(tiles.tiles) {
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWrapping(true);
    setFlow(QListView::LeftToRight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse tracking lets the view follow the pointer with no button held, for the delegate's
    // hover fill.
    setMouseTracking(true);
    setItemDelegate(new TileDelegate(state, this));
    setFrameShape(QFrame::NoFrame);
    for (const TileEntry& t : m_tiles) {
        // Items are appended in entry order, so row r always matches m_tiles[r].
        auto* item = new QListWidgetItem(t.title, this);
        item->setData(Qt::DecorationRole, pictureFor(t.command));
        item->setData(Qt::UserRole + 1, t.description);
        item->setToolTip(t.description);
    }
    // Only the user's choice counts: a current row that the view sets by itself when it takes the
    // focus must not open a window.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A disabled tile neither emits nor becomes the last chosen. Otherwise, in a list that
        // does not act on every click, clicking row 2 twice emits once; clicking row 2, then row
        // 4, then row 2 emits three times.
        const int r = row(item);
        if (!tileEnabled(r)) return;
        if (m_everyClick || r != m_lastChosen) emit commandRequested(commandAt(r));
        m_lastChosen = r;
    });
    applyColors();
}

Command TTileList::commandAt(int r) const {
    // Rows outside the list, such as -1, give Command::None.
    return (r >= 0 && r < int(m_tiles.size())) ? m_tiles[size_t(r)].command : Command::None;
}

void TTileList::enableCommands(const std::function<bool(Command)>& enabled) {
    for (int r = 0; r < count(); ++r) {
        QListWidgetItem* it = item(r);
        const Qt::ItemFlags flags = it->flags();
        // Only the ItemIsEnabled bit is changed; the item's other flags are kept.
        it->setFlags(enabled(commandAt(r)) ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
    }
}

bool TTileList::tileEnabled(int r) const {
    const QListWidgetItem* it = item(r);
    // A row with no item counts as disabled.
    return it && it->flags().testFlag(Qt::ItemIsEnabled);
}

void TTileList::applyColors() {
    const QColor from = QColor::fromRgba(m_state.TILEFRMCLR);
    QPalette pal = palette();
    if (m_state.SHUTOFFGRD_FLG) {
        pal.setBrush(QPalette::Base, from);
    } else {
        // The gradient spans the list's height; qMax keeps it at least 1 pixel tall when the
        // height is still 0 before the first layout.
        QLinearGradient g(0, 0, 0, qMax(1, height()));
        g.setColorAt(0, from);
        // The bottom colour is TILETOCLR lightened to 160%, so the background ends paler than the
        // tiles.
        g.setColorAt(1, QColor::fromRgba(m_state.TILETOCLR).lighter(160));
        pal.setBrush(QPalette::Base, QBrush(g));
    }
    setPalette(pal);
    // The viewport paints the items, so it is the part that must be repainted for the new Base
    // brush to show.
    viewport()->update();
}

void TTileList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    layoutTiles();
}

void TTileList::layoutTiles() {
    // Three rows of three tiles per page.
    // The width is taken as if the scroll bar were shown, so that the bar appearing never pushes the
    // third column onto the next row.
    const QSize vp = viewport()->size();
    // When the bar is hidden, its width is subtracted here; when it is shown, the viewport already
    // excludes it. With a 620-pixel viewport, the bar hidden and a 16-pixel extent, each column is
    // (620 − 16 − 8) / 3 = 198.
    const int bar = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Below 120 × 90 tiles stop shrinking: fewer fit on a row and the list scrolls.
    const int w = qMax(120, (vp.width() - bar - 8) / 3);
    const int h = qMax(90, (vp.height() - 8) / 3);
    setSpacing(0);
    setGridSize(QSize(w, h));
    // Each tile is 2 pixels smaller than its grid cell, so it fits inside the cell.
    for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(w - 2, h - 2));
    // The colours are applied again because the background gradient was built for the previous
    // height.
    applyColors();
}

}  // namespace tb

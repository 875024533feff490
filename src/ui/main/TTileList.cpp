#include "ui/main/TTileList.h"

#include "core/shell/AppState.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

namespace tb {

namespace {

// Paints one tile: fill, picture on the left, title (18) and description (16).
class TileDelegate final : public QStyledItemDelegate {
public:
    TileDelegate(AppState& state, QObject* parent) : QStyledItemDelegate(parent), m_state(state) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect.adjusted(6, 6, -6, -6);
        const bool hover = option.state & QStyle::State_MouseOver;
        const QColor from = QColor::fromRgba(hover ? m_state.TILESELCLR : m_state.TILEFRMCLR);
        QBrush fill(from);
        if (!m_state.SHUTOFFGRD_FLG && !hover) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, from);
            g.setColorAt(1, QColor::fromRgba(m_state.TILETOCLR));
            fill = QBrush(g);
        }
        p->setPen(QPen(QColor::fromRgba(m_state.TILETOCLR).darker(130), 1));
        p->setBrush(fill);
        p->drawRoundedRect(r, 8, 8);
        if (option.state & QStyle::State_Selected) {
            p->setPen(QPen(QColor::fromRgba(m_state.TILESELCLR), 3));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
        }
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        const QRect pic(r.left() + 10, r.top() + 12, 50, 50);
        icon.paint(p, pic);
        const QRect text = r.adjusted(70, 8, -8, -8);
        p->setPen(QColor::fromRgba(m_state.TILEFONT_COLOR));
        QFont title = option.font;
        title.setPixelSize(18);
        title.setBold(true);
        p->setFont(title);
        const QFontMetrics tm(title);
        p->drawText(QRect(text.left(), text.top(), text.width(), tm.height() * 2),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
        const int titleHeight = tm.boundingRect(QRect(0, 0, text.width(), 1000), Qt::TextWordWrap,
                                                index.data(Qt::DisplayRole).toString()).height();
        QFont desc = option.font;
        desc.setPixelSize(16);
        p->setFont(desc);
        p->drawText(QRect(text.left(), text.top() + titleHeight + 4, text.width(), text.height() - titleHeight - 4),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, index.data(Qt::UserRole + 1).toString());
        p->restore();
    }

private:
    AppState& m_state;
};

QIcon pictureFor(Command c) {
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

TTileList::TTileList(const TileList& tiles, AppState& state, QWidget* parent)
    : QListWidget(parent), m_state(state), m_everyClick(tiles.actsOnEveryClick), m_tiles(tiles.tiles) {
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWrapping(true);
    setFlow(QListView::LeftToRight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setItemDelegate(new TileDelegate(state, this));
    setFrameShape(QFrame::NoFrame);
    for (const TileEntry& t : m_tiles) {
        auto* item = new QListWidgetItem(pictureFor(t.command), t.title, this);
        item->setData(Qt::UserRole + 1, t.description);
        item->setToolTip(t.description);
    }
    // Only the user's choice counts: a current row that the view sets by itself when it takes the
    // focus must not open a window.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int r = row(item);
        if (m_everyClick || r != m_lastChosen) emit commandRequested(commandAt(r));
        m_lastChosen = r;
    });
    applyColors();
}

Command TTileList::commandAt(int r) const {
    return (r >= 0 && r < int(m_tiles.size())) ? m_tiles[size_t(r)].command : Command::None;
}

void TTileList::applyColors() {
    const QColor from = QColor::fromRgba(m_state.TILEFRMCLR);
    QPalette pal = palette();
    if (m_state.SHUTOFFGRD_FLG) {
        pal.setBrush(QPalette::Base, from);
    } else {
        QLinearGradient g(0, 0, 0, qMax(1, height()));
        g.setColorAt(0, from);
        g.setColorAt(1, QColor::fromRgba(m_state.TILETOCLR).lighter(160));
        pal.setBrush(QPalette::Base, QBrush(g));
    }
    setPalette(pal);
    viewport()->update();
}

void TTileList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    // Three rows of three tiles per page.
    // The width is taken as if the scroll bar were shown, so that the bar appearing never pushes the
    // third column onto the next row.
    const QSize vp = viewport()->size();
    const int bar = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int w = qMax(120, (vp.width() - bar - 8) / 3);
    const int h = qMax(90, (vp.height() - 8) / 3);
    setSpacing(0);
    setGridSize(QSize(w, h));
    for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(w - 2, h - 2));
    applyColors();
}

}  // namespace tb

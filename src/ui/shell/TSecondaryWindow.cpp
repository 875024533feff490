#include "ui/shell/TSecondaryWindow.h"

#include "core/shell/AppState.h"
#include "core/shell/StorageRefusal.h"
#include "core/shell/WinSizes.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/MessageAsker.h"
#include "ui/shell/ScreenPlacement.h"
#include "ui/shell/DialogButtonRow.h"
#include "ui/shell/TDataGrid.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>

namespace tb {

namespace {
// Passes every question on to whichever asker the window has at that moment.
class ForwardingAsker final : public Asker {
public:
    explicit ForwardingAsker(Asker*& target) : m_target(target) {}
    void ok(const QString& text) override { m_target->ok(text); }
    bool yes(const QString& text) override { return m_target->yes(text); }
    PendingEdit saveDiscardOrStay(const QString& text) override { return m_target->saveDiscardOrStay(text); }

private:
    Asker*& m_target;
};
}  // namespace

TSecondaryWindow::TSecondaryWindow(AppState& state, MainWindowHost& host, WinSizes* winSizes, const WindowLook& look,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_state(state),
      m_host(host),
      m_winSizes(winSizes),
      m_look(look),
      m_ownAsker(std::make_unique<MessageAsker>(this)),
      m_asker(m_ownAsker.get()), m_forward(std::make_unique<ForwardingAsker>(m_asker)) {
    setWindowTitle(look.shownCaption());
    // Before the subclass lays itself out: the layout then only raises it to what the widgets need.
    if (look.size.isValid()) resize(look.size);
    // Closing only hides: the window and what it holds are reused by the next show.
    setAttribute(Qt::WA_DeleteOnClose, false);
    connect(&m_state, &AppState::colorsChanged, this, &TSecondaryWindow::applyColors);
}

// A window destroyed while listed leaves its entry to the main window, which may itself be going away.
TSecondaryWindow::~TSecondaryWindow() = default;

void TSecondaryWindow::setAsker(Asker* asker) { m_asker = asker ? asker : m_ownAsker.get(); }

void TSecondaryWindow::registerGrid(TDataGrid* grid) {
    if (!grid || m_grids.contains(grid)) return;
    m_grids << grid;
    grid->setColors(GridColors::fromState(m_state));
}

void TSecondaryWindow::registerDateLabel(QLabel* label) {
    if (!label || m_dateLabels.contains(label)) return;
    m_dateLabels << label;
    applyColors();
}

void TSecondaryWindow::applyColors() {
    const GridColors colors = GridColors::fromState(m_state);
    for (const QPointer<TDataGrid>& grid : std::as_const(m_grids))
        if (grid) grid->setColors(colors);
    for (const QPointer<QLabel>& label : std::as_const(m_dateLabels)) {
        if (!label) continue;
        QFont f = label->font();
        f.setPointSize(m_state.DATEFONT_SIZE);
        label->setFont(f);
    }
}

void TSecondaryWindow::showAgain() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

QPoint TSecondaryWindow::designedPosition(const QRect& mainGeometry, int tabAreaWidth, int ownWidth, int topOffset) {
    int left = mainGeometry.left() + tabAreaWidth - ownWidth;
    if (left < 0) left = kLeftWhenOffScreen;
    return {left, mainGeometry.top() + topOffset};
}

void TSecondaryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from the task bar is not shown anew.
    if (event->spontaneous()) return;

    // The designed place, or the remembered one below; either is moved onto the screen when it would leave it.
    QRect place(designedPosition(m_host.mainGeometry(), m_host.tabAreaWidth(), width(), m_look.topOffset), size());
    placeOnScreen(*this, place.topLeft());
    if (!m_listed) {
        QPointer<TSecondaryWindow> self(this);
        m_windowsEntry = m_host.addWindowsMenuEntry(m_look.title, [self] {
            if (self) self->showAgain();
        });
        m_listed = true;
    }
    m_state.DisplayHelpHTM(m_look.helpPage);
    applyColors();
    if (restoreWindowGeometry(place)) placeOnScreen(*this, place.topLeft(), place.size());
    onShown();
    emit shown();
}

bool TSecondaryWindow::restoreWindowGeometry(QRect& place) {
    if (m_look.geometryName.isEmpty() || !m_winSizes) return false;
    WindowGeometry g{place.x(), place.y(), place.width(), place.height()};
    QString message;
    switch (m_winSizes->restore(m_look.geometryName, g, &message)) {
    case WinSizes::Restore::FileMissing:
        // The designed place stays; the user is told to reload so that the store is created.
        m_asker->ok(message);
        return false;
    case WinSizes::Restore::NoRow:
        return false;
    case WinSizes::Restore::Restored:
        break;
    }
    place.moveTo(g.left, g.top);
    if (g.width > 0 && g.height > 0) place.setSize(QSize(g.width, g.height));
    return true;
}

void TSecondaryWindow::recordWindowGeometry() {
    if (m_look.geometryName.isEmpty() || !m_winSizes) return;
    m_winSizes->record(m_look.geometryName, WindowGeometry{x(), y(), width(), height()});
}

bool TSecondaryWindow::perform(const std::function<Outcome()>& rule) {
    const Outcome o = guardStorage(rule);
    if (o.channel == Outcome::Channel::StatusLine || (o.ok && !o.message.isEmpty())) {
        if (statusText) statusText->setText(o.message);
    } else if (!o.ok && !o.message.isEmpty()) {
        asker().ok(o.message);
    }
    if (!o.focus.isEmpty())
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
    return o.ok;
}

QLabel* TSecondaryWindow::makeStatusText() {
    statusText = new QLabel;
    statusText->setObjectName(QStringLiteral("StatusLabel"));
    statusText->setWordWrap(true);
    return statusText;
}

QHBoxLayout* TSecondaryWindow::okCancelHelp(QPushButton*& ok, QPushButton*& cancel, QPushButton*& help, const QString& okHint,
                                            const QString& helpHint) {
    QHBoxLayout* row = okCancelHelpRow(ok, cancel, help);
    ok->setToolTip(okHint);
    cancel->setToolTip(QStringLiteral("Close Window"));
    help->setToolTip(helpHint);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] { m_state.DisplayHelpHTM(helpPage()); });
    return row;
}

Asker::PendingEdit TSecondaryWindow::askAboutPendingEdit() {
    // The user sees the window the question is about (the program ending asks windows behind others).
    if (isMinimized() || !isActiveWindow()) showAgain();
    return asker().saveDiscardOrStay(kPendingEditQuestion);
}

bool TSecondaryWindow::settlePendingEdits(const QObject* owner) {
    if (!owner) return true;
    for (TSecondaryWindow* w : owner->findChildren<TSecondaryWindow*>()) {
        if (!w->isListed() || w->settlePendingEdit()) continue;
        // The window that keeps the program going is the one in front, showing why.
        w->showAgain();
        return false;
    }
    return true;
}

void TSecondaryWindow::closeEvent(QCloseEvent* event) {
    if (!settlePendingEdit() || !onClosing()) {
        event->ignore();
        return;
    }
    leave();
    event->accept();
}

void TSecondaryWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden by the program rather than closed by the user: it still leaves the "Windows" menu.
    if (!event->spontaneous()) leave();
}

void TSecondaryWindow::leave() {
    if (!m_listed) return;
    m_listed = false;
    recordWindowGeometry();
    // Its own entry: windows made per request share their title.
    m_host.removeWindowsMenuEntry(m_windowsEntry);
    m_windowsEntry = nullptr;
    emit closed();
}

}  // namespace tb

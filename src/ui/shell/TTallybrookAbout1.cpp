#include "ui/shell/TTallybrookAbout1.h"

#include "ui/shell/TSphereView.h"

#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tb {

const WindowLook TTallybrookAbout1::kLook{.title = QStringLiteral("About Tallybrook"),
                                          .helpPage = QStringLiteral("about_tallybrook.htm"),
                                          .size = {477, 495}};

TTallybrookAbout1::TTallybrookAbout1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TSecondaryWindow(state, host, winSizes, kLook, parent) {
    setObjectName(QStringLiteral("TallybrookAbout1"));

    auto* panel = new QWidget(this);
    // At least the designed height; more when the text needs it (a larger font), so no line is cut.
    panel->setMinimumHeight(kPanelHeight);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(12, 4, 12, 4);
    m_label = new QLabel(aboutText(), panel);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QFont f = m_label->font();
    // In pixels like the window's own size, so the text fits the panel whatever the screen's DPI.
    f.setPixelSize(14);
    m_label->setFont(f);
    panelLayout->addWidget(m_label);

    m_sphere = new TSphereView(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(m_sphere, 1);

    // The designed size, grown to what the text and the whole globe need.
    const QSize designed = kLook.size;
    resize(designed.width(), std::max(designed.height(), panelLayout->heightForWidth(designed.width()) +
                                                             m_sphere->minimumSizeHint().height()));
}

QString TTallybrookAbout1::aboutText() {
    return QStringLiteral(
        "Tallybrook version 4 will track your Income, Expenses, and Investments. You can print and reconcile "
        "checks, and get mutual fund and stock quotes from the internet. Complete Inquires and Reports available. "
        "Sychronize your Database with other computers on the LAN.");
}

void TTallybrookAbout1::onShown() {
    m_sphere->setAngle(0.0);
    m_sphere->start(kStartDelayMs);
}

void TTallybrookAbout1::showEvent(QShowEvent* event) {
    TSecondaryWindow::showEvent(event);
    // Back from the task bar: not a new show, but the globe picks up turning where it was hidden.
    if (event->spontaneous() && !m_sphere->isTurning()) m_sphere->start(0);
}

void TTallybrookAbout1::hideEvent(QHideEvent* event) {
    // Minimised or closed, nobody sees the globe: no need to keep rendering frames.
    m_sphere->stop();
    TSecondaryWindow::hideEvent(event);
}

}  // namespace tb

/*
 * Builds a fixed-size window with a gridded month calendar above OK and Cancel buttons, both of
 * which only close it. Each time the window is shown, onShown moves the selection and the visible
 * month back to today, so the last pick is not kept.
 */
#include "ui/utilities/TUserCaldr1.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook TUserCaldr1::kLook{.title = QStringLiteral("Calendar"), .size = {348, 320}};

TUserCaldr1::TUserCaldr1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TSecondaryWindow(state, host, winSizes, kLook, parent) {
    setObjectName(QStringLiteral("UserCaldr1"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setFixedHeight(kCalendarHeight);
    m_calendar->setGridVisible(true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : {m_ok, m_cancel}) {
        b->setToolTip(QStringLiteral("Close Window"));
        connect(b, &QPushButton::clicked, this, &QWidget::close);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(m_calendar);
    // The stretch takes up any height the fixed calendar and the button row leave free, so the
    // buttons stay near the bottom.
    layout->addStretch(1);
    layout->addLayout(buttons);

    setFixedSize(kLook.size);
}

void TUserCaldr1::onShown() {
    const QDate today = QDate::currentDate();
    m_calendar->setSelectedDate(today);
    // The page is also set here so that the month on display is today's month.
    m_calendar->setCurrentPage(today.year(), today.month());
}

}  // namespace tb

// Calendar: a month calendar to look up a date, opened on today's date.
#pragma once

#include "ui/shell/TSecondaryWindow.h"

class QCalendarWidget;
class QPushButton;

namespace tb {

// A secondary window (listed under "Windows" as "Calendar", no help page of its own) of fixed size: the
// calendar on top, "OK" and "Cancel" below, both of which only close it. The date picked is not used.
class TUserCaldr1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static constexpr int kCalendarHeight = 269;

    static const WindowLook kLook;
    TUserCaldr1(AppState& state, MainWindowHost& host, WinSizes* winSizes = nullptr, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    // Every show starts on today's date, not on the one picked the last time.
    void onShown() override;

private:
    QCalendarWidget* m_calendar;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace tb

// What a secondary window asks of the main window: where it stands, a place in its "Windows" menu, and
// another window opened for a subject.
#pragma once

#include "core/contacts/CompanySelection.h"
#include "core/shell/MainCommands.h"
#include "core/shell/WindowSubject.h"

#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QAction;

namespace tb {

// Implemented by the main window; the secondary windows know the main window only through this.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The main window's frame position and size on the screen.
    virtual QRect mainGeometry() const = 0;
    // Width of the main window's tab area: secondary windows line their right edge up with it.
    virtual int tabAreaWidth() const = 0;

    // Adds an item with this text under "Windows"; clicking it runs `onClick`. The menu owns the action.
    virtual QAction* addWindowsMenuEntry(const QString& title, std::function<void()> onClick) = 0;
    // Removes and frees an item addWindowsMenuEntry gave; nothing for null or an item already removed.
    virtual void removeWindowsMenuEntry(QAction* entry) = 0;
    // How many items "Windows" holds (a user may not be switched while any window is listed there).
    virtual int windowsMenuCount() const = 0;

    // Shows the company selection window modally, from the address-book store the options name, and
    // returns the company chosen there; nullopt when the window was closed without a choice.
    virtual std::optional<CompanyChoice> selectCompany() = 0;

    // Opens the window of `command` for `subject` (the checks of this account, the history of this
    // holding) through the window registry, as the main window's own command would, and hands it the
    // subject. False when no window answers the command yet.
    virtual bool openWindow(Command command, const WindowSubject& subject) = 0;
};

}  // namespace tb

// Which window each command opens, how that window is made and how long it lives; the windows made so far.
#pragma once

#include "core/shell/MainCommands.h"
#include "core/shell/WindowSubject.h"

#include <QList>
#include <QPair>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace tb {

class AppState;
class Asker;
class Launcher;
class MainWindowHost;
class SetOptions;
class TSecondaryWindow;
class WinSizes;

// What a window may be given when it is made: the composition root's objects, owned by main.
struct WindowContext {
    AppState& state;
    MainWindowHost& host;
    Asker& ask;
    WinSizes& winSizes;
    SetOptions& options;
    Launcher& launcher;
    QWidget* parent;
};

// How long a window made by the registry lives.
enum class WindowLife {
    // Made when its command is first used, hidden when closed and shown again by the next use.
    Kept,
    // Made when its command is used, destroyed when closed; a use while it is open shows it again.
    UntilClosed,
    // Made anew by every use, each for its own subject, and destroyed when closed: several may be open.
    PerRequest,
};

// One line per window: the command that opens it, how it is made, and how long it lives.
struct WindowMaker {
    Command command;
    std::function<TSecondaryWindow*(const WindowContext&)> make;
    WindowLife life = WindowLife::Kept;
};

// The program's windows, one maker each.
const std::vector<WindowMaker>& windowMakers();

// Opens windows by command from a list of makers, making each when its life says so and handing it the
// subject it is opened for. The windows are children of the context's parent; the registry only keeps
// track of them.
class WindowRegistry final {
public:
    WindowRegistry(std::vector<WindowMaker> makers, const WindowContext& context);

    bool has(Command command) const;
    const std::vector<WindowMaker>& makers() const { return m_makers; }

    // Shows the window of `command`, made if its life says so, after handing it `subject` when one is
    // given (TSecondaryWindow::openFor). The window shown, or null when no maker answers the command.
    TSecondaryWindow* open(Command command, const WindowSubject& subject = {});
    // The window the command shows now, made (not shown) when there is none; for a window made per
    // request, the latest one still open. Null when no maker answers the command.
    TSecondaryWindow* window(Command command);
    // Every window made so far and not destroyed, in the order made.
    QList<TSecondaryWindow*> madeWindows() const;
    // The windows of one command that are not destroyed, in the order made.
    QList<TSecondaryWindow*> windowsOf(Command command) const;

private:
    const WindowMaker* makerFor(Command command) const;
    TSecondaryWindow* make(const WindowMaker& maker);

    std::vector<WindowMaker> m_makers;
    WindowContext m_context;
    QList<QPair<Command, QPointer<TSecondaryWindow>>> m_made;
};

}  // namespace tb

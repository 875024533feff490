// Which window each command of the main window opens, and how that window is made.
#pragma once

#include "core/shell/MainCommands.h"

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

// One line per window: the command that opens it and how it is made. A window is made when its command
// is first used and kept (hidden when closed) for the next time; a window that deletes itself when closed
// is made anew by the next use.
struct WindowMaker {
    Command command;
    std::function<TSecondaryWindow*(const WindowContext&)> make;
};

const std::vector<WindowMaker>& windowMakers();

}  // namespace tb

// A stand-in for the main window in window tests: a place (which a test may move), a "Windows" menu, a
// company selection and the windows other windows ask to open.
#pragma once

#include "ui/shell/MainWindowHost.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>

#include <functional>
#include <utility>

namespace tb {

class FakeHost final : public QMainWindow, public MainWindowHost {
public:
    explicit FakeHost(int tabWidth = 800, QRect geometry = {100, 100, 1242, 853})
        : tabWidth(tabWidth), geometryForWindows(geometry) {}

    QMenu windows{QStringLiteral("Windows")};
    // Where the windows are placed from: the tab area's width and the main window's geometry.
    int tabWidth;
    QRect geometryForWindows;

    QRect mainGeometry() const override { return geometryForWindows; }
    int tabAreaWidth() const override { return tabWidth; }
    QAction* addWindowsMenuEntry(const QString& title, std::function<void()> onClick) override {
        QAction* a = windows.addAction(title);
        connect(a, &QAction::triggered, [onClick] { onClick(); });
        return a;
    }
    void removeWindowsMenuEntry(QAction* entry) override {
        if (!entry || !windows.actions().contains(entry)) return;
        windows.removeAction(entry);
        delete entry;
    }
    int windowsMenuCount() const override { return int(windows.actions().size()); }
    // What the company selection chooses in a test; unset: no company chosen.
    std::function<std::optional<tb::CompanyChoice>()> onSelectCompany;
    std::optional<tb::CompanyChoice> selectCompany() override {
        return onSelectCompany ? onSelectCompany() : std::nullopt;
    }
    // What a window asked to open, in order; `onOpenWindow` answers (no window opens without it).
    QList<std::pair<Command, WindowSubject>> openedWindows;
    std::function<bool(Command, const WindowSubject&)> onOpenWindow;
    bool openWindow(Command command, const WindowSubject& subject) override {
        openedWindows.append({command, subject});
        return onOpenWindow && onOpenWindow(command, subject);
    }
    QStringList entries() const {
        QStringList out;
        for (QAction* a : windows.actions()) out << a->text();
        return out;
    }
};

}  // namespace tb

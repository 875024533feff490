// A stand-in for the main window in window tests: a place (which a test may move), a "Windows" menu and a
// company selection.
#pragma once

#include "ui/shell/MainWindowHost.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>

#include <functional>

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
    void removeWindowsMenuEntry(const QString& title) override {
        for (QAction* a : windows.actions())
            if (a->text() == title) {
                windows.removeAction(a);
                delete a;
                return;
            }
    }
    int windowsMenuCount() const override { return int(windows.actions().size()); }
    // What the company selection chooses in a test; unset: no company chosen.
    std::function<std::optional<tb::CompanyChoice>()> onSelectCompany;
    std::optional<tb::CompanyChoice> selectCompany() override {
        return onSelectCompany ? onSelectCompany() : std::nullopt;
    }
    QStringList entries() const {
        QStringList out;
        for (QAction* a : windows.actions()) out << a->text();
        return out;
    }
};

}  // namespace tb

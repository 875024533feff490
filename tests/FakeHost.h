// A stand-in for the main window in window tests: a place, a "Windows" menu and a company selection.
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
        : m_tabWidth(tabWidth), m_geometry(geometry) {}

    QMenu windows{QStringLiteral("Windows")};

    QRect mainGeometry() const override { return m_geometry; }
    int tabAreaWidth() const override { return m_tabWidth; }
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
    // What the company selection does in a test: set the state's choice, or nothing (no company chosen).
    std::function<void()> onSelectCompany;
    void selectCompany() override {
        if (onSelectCompany) onSelectCompany();
    }
    QStringList entries() const {
        QStringList out;
        for (QAction* a : windows.actions()) out << a->text();
        return out;
    }

private:
    int m_tabWidth;
    QRect m_geometry;
};

}  // namespace tb

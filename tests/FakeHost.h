// A stand-in for the main window in window tests: a place and a "Windows" menu, nothing else.
#pragma once

#include "ui/shell/MainWindowHost.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>

namespace tb {

class FakeHost final : public QMainWindow, public MainWindowHost {
public:
    explicit FakeHost(int tabWidth = 800) : m_tabWidth(tabWidth) {}

    QMenu windows{QStringLiteral("Windows")};

    QRect mainGeometry() const override { return {100, 100, 1242, 853}; }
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
    QStringList entries() const {
        QStringList out;
        for (QAction* a : windows.actions()) out << a->text();
        return out;
    }

private:
    int m_tabWidth;
};

}  // namespace tb

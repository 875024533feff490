// What the window benchmarks put in place of the user and the main window.
#pragma once

#include "core/shell/Asker.h"
#include "ui/shell/MainWindowHost.h"

#include <QRect>
#include <QtGlobal>

#include <cstdio>

namespace tb::bench {

// Answers every question with `answer` and shows nothing.
class SilentAsker final : public Asker {
public:
    explicit SilentAsker(bool answer = false) : m_answer(answer) {}
    void ok(const QString&) override {}
    bool yes(const QString&) override { return m_answer; }

private:
    bool m_answer;
};

// A main window of a fixed size with no Windows menu.
class BenchHost final : public MainWindowHost {
public:
    QRect mainGeometry() const override { return {0, 0, 1200, 900}; }
    int tabAreaWidth() const override { return 1100; }
    QAction* addWindowsMenuEntry(const QString&, std::function<void()>) override { return nullptr; }
    void removeWindowsMenuEntry(QAction*) override {}
    int windowsMenuCount() const override { return 0; }
    std::optional<CompanyChoice> selectCompany() override { return std::nullopt; }
    bool openWindow(Command, const WindowSubject&) override { return false; }
};

// Runs the window benchmarks on the offscreen platform unless a display is asked for, without its
// warnings about window hints.
inline void useOffscreenPlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) return;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

}  // namespace tb::bench

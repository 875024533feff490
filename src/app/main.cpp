// Tallybrook: starts in the data folder it is run from, signs the user on and shows the main window.
#include "core/shell/AppState.h"
#include "core/shell/InstallSettings.h"
#include "core/shell/Launcher.h"
#include "core/shell/LeftoverFiles.h"
#include "core/shell/MainSettings.h"
#include "core/shell/StartupTrace.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "ui/main/TMain1.h"
#include "ui/shell/FirstPaintMark.h"
#include "ui/shell/MessageAsker.h"
#include "ui/shell/TDBLogin1.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

int main(int argc, char** argv) {
    tb::startup::mark("main entered");
    QApplication app(argc, argv);
    tb::startup::mark("application made");
    QApplication::setApplicationName(QStringLiteral("Tallybrook"));

    const QString root = QDir::currentPath();
    const tb::InstallSettings install = tb::InstallSettings::load(root);
    tb::AppState state(root, install.profile);
    // A new user, copy or password change killed half-way left its temporary file behind.
    tb::LeftoverFiles::remove(root);
    tb::MessageAsker ask;
    tb::SetOptions options(state);
    tb::MainSettings settings(state, ask, options);
    tb::WinSizes winSizes(state);
    tb::ProcessLauncher launcher;

    QObject::connect(&state, &tb::AppState::styleRequested, &app, [&app](const QString& path) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(f.readAll()));
    });

    // The sign-on window is the first thing the user sees. The main window (menus, tiles, help) is built
    // behind it once it is on the screen, while he types; the main window's first show then runs the
    // sign-on routine on this window, taking an OK he gave meanwhile as his first answer.
    tb::TDBLogin1 login(state, ask);
    // Answered before the main window is up, it is the only window for a moment: that does not end the program.
    login.setAttribute(Qt::WA_QuitOnClose, false);
    std::unique_ptr<tb::TMain1> main;
    tb::markFirstPaint(&login, "sign-on window painted");
    tb::afterFirstPaint(&login, [&] {
        main = std::make_unique<tb::TMain1>(state, ask, options, settings, winSizes, launcher, &login);
        tb::startup::mark("main window made");
        main->show();
    });
    login.show();
    return app.exec();
}

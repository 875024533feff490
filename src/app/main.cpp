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
#include "ui/shell/MessageAsker.h"

#include <QApplication>
#include <QDir>
#include <QFile>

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

    tb::TMain1 main(state, ask, options, settings, winSizes, launcher);
    tb::startup::mark("main window made");
    main.show();
    return app.exec();
}

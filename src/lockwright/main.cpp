// Lockwright: adds, changes or removes the password of a Tallybrook database file.
#include "lockwright/PasswordTool.h"
#include "lockwright/TLockwright1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    tb::TLockwright1 window(tb::PasswordTool::pathFromArguments(args));
    window.show();
    return app.exec();
}

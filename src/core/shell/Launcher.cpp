#include "core/shell/Launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace tb {

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

QString findCalculator() {
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk",
                             "qalculate-qt", "speedcrunch", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace tb

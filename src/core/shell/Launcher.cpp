/*
 * Starts companion programs through QProcess, either fully detached or as a child that is followed
 * until it ends, and looks up a desktop calculator on PATH.
 */
#include "core/shell/Launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace tb {

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool ProcessLauncher::start(const QString& program, const QStringList& arguments, std::function<void()> finished) {
    // The process has no parent; the finished handler frees it with deleteLater, and a failed
    // start deletes it at once, so `finished` is then never called.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    // The program's own output goes where ours goes; nothing is read from it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process, finished = std::move(finished)] {
        process->deleteLater();
        if (finished) finished();
    });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

QString findCalculator() {
    // Tried in this order; the first one found on PATH wins.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk",
                             "qalculate-qt", "speedcrunch", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace tb

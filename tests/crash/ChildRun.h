// The crash tests' hold on their child process: started with its passwords on standard input, then
// killed (SIGKILL) or left to finish, keeping every line it printed.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

namespace tbtest {

class ChildRun {
public:
    ChildRun(const QStringList& arguments, const QStringList& input) {
        m_process.start(QStringLiteral(TB_CRASH_CHILD), arguments);
        m_started = m_process.waitForStarted(10000);
        for (const QString& line : input) m_process.write((line + QLatin1Char('\n')).toUtf8());
        // Handed over now: the tests poll files rather than running an event loop.
        m_process.waitForBytesWritten(10000);
        m_process.closeWriteChannel();
    }
    ~ChildRun() {
        if (m_process.state() != QProcess::NotRunning) kill();
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // The seed of a run's random delays: TB_CRASH_SEED when set (to replay a failure), else a new one.
    static unsigned seed() {
        bool ok = false;
        const unsigned fromEnv = qEnvironmentVariable("TB_CRASH_SEED").toUInt(&ok);
        return ok ? fromEnv : QRandomGenerator::global()->generate();
    }

    bool started() const { return m_started; }
    bool running() {
        // Without an event loop the process learns of the child's end only when asked.
        if (m_process.state() == QProcess::Running) m_process.waitForFinished(0);
        return m_process.state() == QProcess::Running;
    }
    // Waits until the child printed `line` (false when it ended first or took too long).
    bool waitForLine(const QByteArray& line, int timeoutMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (!lines().contains(line)) {
            if (m_process.state() == QProcess::NotRunning || clock.elapsed() > timeoutMs) return false;
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }
    // SIGKILL: no destructor, no flush, no rollback runs in the child.
    void kill() {
        m_process.kill();
        m_process.waitForFinished(30000);
        m_output += m_process.readAllStandardOutput();
    }
    // Lets the child end by itself; true when it ended with exit code 0.
    bool finish(int timeoutMs = 120000) {
        const bool done = m_process.waitForFinished(timeoutMs);
        m_output += m_process.readAllStandardOutput();
        return done && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // The lines printed in full (a line cut short by the kill is left out).
    QList<QByteArray> lines() const {
        QList<QByteArray> out = m_output.split('\n');
        out.removeLast();
        return out;
    }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QByteArray m_output;
    bool m_started = false;
};

}  // namespace tbtest

// Starts the companion programs (password tool, calculator), with or without following them to their end.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tb {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` with `arguments` (each passed as it is, never through a shell) and returns at
    // once; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Starts `program` the same way and calls `finished` from the event loop once it has ended, however it
    // ended. False (and `finished` never called) when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments, std::function<void()> finished) = 0;
};

// The real one, through the operating system.
class ProcessLauncher final : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool start(const QString& program, const QStringList& arguments, std::function<void()> finished) override;
};

// The desktop's calculator found on PATH, or empty when there is none.
QString findCalculator();

}  // namespace tb

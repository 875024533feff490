// Starts the companion programs (password tool, calculator) without waiting for them.
#pragma once

#include <QString>
#include <QStringList>

namespace tb {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` with `arguments` (each passed as it is, never through a shell) and returns at
    // once; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

// The real one, through the operating system.
class ProcessLauncher final : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

// The desktop's calculator found on PATH, or empty when there is none.
QString findCalculator();

}  // namespace tb

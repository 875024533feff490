// Archive Investment Sold Securities: the year typed and the month chosen make the limit; what would move is
// counted and asked about; the archive then runs as a long job on a connection of its own (one transaction:
// all of it or nothing), and what it moved is told.
#pragma once

#include "core/investments/InvestArchive.h"
#include "core/shell/Outcome.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace tb {

class AppState;
class Asker;
class LongJob;
class ThreadJob;

inline const QString kArchiveQuestion = QStringLiteral("Do You want to Archive Sold Investments before this Date ? ");
inline const QString kArchiveComplete = QStringLiteral("Remove Sold Securites through above Date Complete.");
inline const QString kArchiveRunning = QStringLiteral("The Archive is running: wait for it or Cancel it first.");

class InvstArch final {
public:
    InvstArch(AppState& state, Asker& ask);
    ~InvstArch();
    InvstArch(const InvstArch&) = delete;
    InvstArch& operator=(const InvstArch&) = delete;

    // "January" to "December", in order.
    static const QStringList& monthNames();

    // OK: the limit of the year (four digits) and month (1 to 12; 0 when none is chosen), what moves counted
    // and asked about, then the archive started. Refused with kArchiveYear or kArchiveMonth (nothing asked,
    // nothing moved); a month with nothing sold out says so and asks nothing.
    Outcome start(const QString& yearText, int month);
    // Stops the archive: nothing is moved.
    void cancel();
    bool isRunning() const;
    LongJob* job() const;
    // What the last archive did, or why it moved nothing; empty before any.
    const QString& resultText() const { return m_result; }
    // Told when the archive has ended (its result is in resultText()).
    std::function<void()> finished;

    // The question asked before an archive of `plan` through `limit` (a date key).
    static QString question(const ArchivePlan& plan, const QString& limit);
    // What an archive of `plan` reports when it is done.
    static QString doneText(const ArchivePlan& plan);

private:
    AppState& m_state;
    Asker& m_ask;
    std::unique_ptr<ThreadJob> m_job;
    std::shared_ptr<ArchivePlan> m_moved;
    QString m_result;
};

}  // namespace tb

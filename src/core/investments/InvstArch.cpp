/*
 * Runs the investment archive for the current user up to a year and month. start checks the limit
 * and counts what would move on a short-lived connection. It then asks for confirmation showing
 * those counts, and runs InvestArchive::archive on a ThreadJob with a connection of its own. The
 * job's finished handler turns the outcome and the shared moved counts into the result text, then
 * calls the finished callback. A second start is refused while a run is going.
 */
#include "core/investments/InvstArch.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/ThreadJob.h"
#include "storage/Database.h"

#include <QDate>
#include <QLocale>

namespace tb {

namespace {
QString limitText(const QString& limit) {
    // The key's first four characters are read as the year and the next two as the month. If they
    // do not form a valid date, the key is shown as it is.
    const QDate d(limit.left(4).toInt(), limit.mid(4, 2).toInt(), 1);
    return d.isValid() ? QLocale::c().monthName(d.month()) + QLatin1Char(' ') + QString::number(d.year()) : limit;
}
}  // namespace

InvstArch::InvstArch(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

InvstArch::~InvstArch() {
    // The job waits for its work to stop; the report must not reach rules going away.
    if (m_job) {
        // The finished connections are cut before the cancel, so the handler can never reach this
        // object while it is being destroyed.
        QObject::disconnect(m_job.get(), nullptr, nullptr, nullptr);
        m_job->cancel();
    }
}

const QStringList& InvstArch::monthNames() {
    static const QStringList names = [] {
        QStringList n;
        // The C locale gives the same month names whatever the system language.
        for (int m = 1; m <= 12; ++m) n << QLocale::c().monthName(m);
        return n;
    }();
    return names;
}

QString InvstArch::question(const ArchivePlan& plan, const QString& limit) {
    return kArchiveQuestion + QStringLiteral("\n\n%1 sold Investments through %2: %3 Transactions and %4 History Records "
                                             "move to the Archive.")
                                  .arg(plan.holdings)
                                  .arg(limitText(limit))
                                  .arg(plan.transactions)
                                  .arg(plan.historyRows);
}

QString InvstArch::doneText(const ArchivePlan& plan) {
    return kArchiveComplete + QStringLiteral(" %1 Investments, %2 Transactions and %3 History Records were archived.")
                                  .arg(plan.holdings)
                                  .arg(plan.transactions)
                                  .arg(plan.historyRows);
}

Outcome InvstArch::start(const QString& yearText, int month) {
    if (isRunning()) return Outcome::refusedOnStatus(kArchiveRunning);
    QString refusal;
    const std::optional<QString> limit = InvestArchive::limitKey(yearText, month, &refusal);
    // A year problem puts the focus on the year edit. Any other refusal goes to the month list.
    if (!limit) return Outcome::refused(refusal, refusal == kArchiveYear ? QStringLiteral("Edit1") : QStringLiteral("ListBox1"));

    std::optional<Database> counting = connectUserDatabase(m_state);
    if (!counting) return Outcome::done();
    const ArchivePlan plan = InvestArchive(*counting, m_state.USER_ID).plan(*limit);
    // The counting connection is closed before the question, so it is not held open while the user
    // answers.
    counting.reset();
    // When nothing is sold out, only the status line is set and no question is asked.
    if (plan.holdings == 0) {
        m_result = QStringLiteral("No Investment was sold out through %1: nothing to Archive.").arg(limitText(*limit));
        return Outcome::doneWithStatus(m_result);
    }
    if (!m_ask.yes(question(plan, *limit))) return Outcome::done();

    // The archive writes on a connection of its own, on the job's thread; the windows stay in use.
    std::optional<Database> opened = connectUserDatabase(m_state);
    if (!opened) return Outcome::done();
    // The connection is shared so the job's work can own it on the other thread. m_moved is made
    // new for each run; the job fills it and the finished handler reads it.
    auto db = std::make_shared<Database>(std::move(*opened));
    m_moved = std::make_shared<ArchivePlan>();
    // The job is created and connected once and then reused for later runs, so the handler is
    // never connected twice.
    if (!m_job) {
        m_job = std::make_unique<ThreadJob>();
        QObject::connect(m_job.get(), &LongJob::finished, m_job.get(), [this](bool) {
            const Outcome& r = m_job->result();
            // On success the text reports the counts actually moved, not the planned ones.
            m_result = r.ok ? doneText(*m_moved) : r.message;
            if (finished) finished();
        });
    }
    m_result = QStringLiteral("Archiving %1 sold Investments ...").arg(plan.holdings);
    const QString user = m_state.USER_ID, through = *limit;
    // The work captures values and the shared pointers, never this, so it does not touch the rules
    // from the job's thread.
    m_job->start([db, user, through, moved = m_moved](const ThreadJob::Step& step) {
        return InvestArchive(*db, user).archive(through, moved.get(), step);
    });
    return Outcome::doneWithStatus(m_result);
}

void InvstArch::cancel() {
    if (m_job) m_job->cancel();
}

bool InvstArch::isRunning() const { return m_job && m_job->isRunning(); }

LongJob* InvstArch::job() const { return m_job.get(); }

}  // namespace tb

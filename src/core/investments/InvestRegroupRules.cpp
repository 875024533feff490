/*
 * The shared rules of the three regroup windows. load fills the lists the windows offer: the
 * user's accounts, the distinct names on their transactions, and the holdings whose latest history
 * row holds shares. Each window action first counts through plan on a short-lived connection. A
 * refusal with a message goes back to the window; one without a message ends quietly. It then
 * builds its question from the RegroupPlan counts and hands run a lambda that makes the change.
 * run asks, then runs that lambda as a ThreadJob with its own connection. When the job ends it
 * sets the result text and success flag and reloads the lists before calling finished.
 */
#include "core/investments/InvestRegroupRules.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/ThreadJob.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <set>

namespace tb {

namespace A = col::InvestAccounts;
namespace H = col::InvestHistory;
namespace T = col::InvestTransact;

RegroupRules::RegroupRules(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

// The finished handler captures this, so it is disconnected before cancelling; a job ending later
// cannot reach the destroyed rules.
RegroupRules::~RegroupRules() {
    if (m_job) {
        QObject::disconnect(m_job.get(), nullptr, nullptr, nullptr);
        m_job->cancel();
    }
}

Outcome RegroupRules::load() {
    m_accounts.clear();
    m_names.clear();
    m_held.clear();
    // With no connection the lists are left emptied and the load still counts as done.
    std::optional<Database> db = connectUserDatabase(m_state);
    if (!db) return Outcome::done();
    const TableDef& a = Schema::table(A::kTable);
    Statement sa = db->prepare(QStringLiteral("SELECT %1, %2 FROM \"%3\" WHERE %4 = ? ORDER BY %1, %5")
                                   .arg(a.quoted(A::VAACCOUNT), a.quoted(A::VACOMPANY), a.name(), a.quoted(A::VAUSER),
                                        a.quoted(A::ID)));
    sa.bindAll({m_state.USER_ID});
    while (sa.step()) m_accounts.push_back({sa.text(0).trimmed(), sa.text(1)});
    const TableDef& t = Schema::table(T::kTable);
    Statement sn = db->prepare(QStringLiteral("SELECT DISTINCT %1 FROM \"%2\" WHERE %3 = ? ORDER BY %1")
                                   .arg(t.quoted(T::VRNAME), t.name(), t.quoted(T::VRUSER)));
    sn.bindAll({m_state.USER_ID});
    // Names blank after trimming are skipped, but the rest are kept as stored, untrimmed.
    while (sn.step())
        if (!sn.text(0).trimmed().isEmpty()) m_names << sn.text(0);
    const TableDef& h = Schema::table(H::kTable);
    // DISTINCT over company, account and name gives one entry per holding even if it has several
    // rows carrying the '*' mark.
    Statement sh = db->prepare(QStringLiteral("SELECT DISTINCT %1, %2, %3 FROM \"%4\" WHERE %5 = ? AND %6 = '*' AND %7 > 0 "
                                              "ORDER BY %2, %3")
                                   .arg(h.quoted(H::VHCOMPANY), h.quoted(H::VHACCOUNT), h.quoted(H::VHNAME), h.name(),
                                        h.quoted(H::VHUSER), h.quoted(H::VHQRYMARK), h.quoted(H::VHPQTY)));
    sh.bindAll({m_state.USER_ID});
    while (sh.step()) m_held.push_back({sh.text(0), sh.text(1), sh.text(2)});
    return Outcome::done();
}

// The first account in list order whose trimmed number matches wins; " BR-1 " finds "BR-1".
QString RegroupRules::companyOf(const QString& account) const {
    for (const RegroupAccount& a : m_accounts)
        if (a.account == account.trimmed()) return a.company;
    return {};
}

Outcome RegroupRules::plan(const std::function<Outcome(InvestRegroup&)>& count) {
    std::optional<Database> db = connectUserDatabase(m_state);
    // An empty message marks a failed connection; each caller turns it into a silent done rather
    // than a refusal.
    if (!db) return Outcome::refused(QString());
    InvestRegroup regroup(*db, m_state);
    return count(regroup);
}

Outcome RegroupRules::run(const QString& question, Work work, const QString& done) {
    // No, or a failed connection, starts nothing and reports done; resultText keeps the last
    // change's text.
    if (!m_ask.yes(question)) return Outcome::done();
    std::optional<Database> opened = connectUserDatabase(m_state);
    if (!opened) return Outcome::done();
    // The change writes on a connection of its own, on the job's thread; the windows stay in use.
    auto db = std::make_shared<Database>(std::move(*opened));
    // The job is made once and reused, so the finished handler is connected only once however many
    // changes run.
    if (!m_job) {
        m_job = std::make_unique<ThreadJob>();
        QObject::connect(m_job.get(), &LongJob::finished, m_job.get(), [this](bool) {
            const Outcome& r = m_job->result();
            // m_done is read when the job ends, so it is the text set by the run that started this
            // job.
            m_result = r.ok ? m_done : r.message;
            m_succeeded = r.ok;
            // Reloading only on success lets the lists show renamed or merged accounts and names.
            if (r.ok) load();
            if (finished) finished();
        });
    }
    m_done = done;
    m_result.clear();
    m_succeeded = false;
    const AppState& state = m_state;
    // The job copies what the work needs: the rules may go before a cancelled job has stopped.
    auto user = std::make_shared<AppState>(state.ROOTPATH);
    user->USER_ID = state.USER_ID;
    user->CURR_ADDRBOOK = state.CURR_ADDRBOOK;
    user->USEINVSTACCNTMM_FLG = state.USEINVSTACCNTMM_FLG;
    // The shared connection and copied state are captured by value, so the job owns them for as
    // long as the work runs.
    m_job->start([db, user, work = std::move(work)](const ThreadJob::Step& step) {
        InvestRegroup regroup(*db, *user);
        return work(regroup, step);
    });
    return Outcome::done();
}

void RegroupRules::cancel() {
    if (m_job) m_job->cancel();
}

bool RegroupRules::isRunning() const { return m_job && m_job->isRunning(); }

LongJob* RegroupRules::job() const { return m_job.get(); }

// ---- account number change ----

Outcome InvstAccTrn::change(const QString& from, const QString& to) {
    // Only one change at a time: each action refuses while the shared job is still running.
    if (isRunning()) return Outcome::refusedOnStatus(kRegroupRunning);
    RegroupPlan p;
    const Outcome counted = plan([&](InvestRegroup& r) { return r.planAccountChange(from, to, p); });
    if (!counted.ok) return counted.message.isEmpty() ? Outcome::done() : Outcome::refused(counted.message, QStringLiteral("CMBTOACCOUNT"));
    // Trimmed once so the question, the work and the result text all use the numbers the plan was
    // checked with.
    const QString f = from.trimmed(), t = to.trimmed();
    // arg(f, t) fills every %1 and %2; each later arg fills the lowest remaining marker. With 12
    // transactions, 30 history rows and 3 holdings this reads "...? 12 Transactions and 30 History
    // Records of 3 Investments are changed; archived ones keep BR-1."
    QString question = QStringLiteral("Change Investment Account %1 to %2 ? %3 Transactions and %4 History Records "
                                      "of %5 Investments are changed; archived ones keep %1.")
                           .arg(f, t)
                           .arg(p.transactions)
                           .arg(p.historyRows)
                           .arg(p.holdings);
    if (p.mergesAccounts)
        question += QStringLiteral("\n\nInvestment Account %1 is on file: the two Accounts become one, and %2 is "
                                   "removed.").arg(t, f);
    return run(question,
               [f, t](InvestRegroup& r, const RegroupProgress& step) { return r.changeAccount(f, t, step); },
               QStringLiteral("Account: ") + f + QStringLiteral(" Changed to: ") + t);
}

// ---- rename ----

Outcome InvstRenm::rename(const HoldingKey& holding, const QString& newName) {
    if (isRunning()) return Outcome::refusedOnStatus(kRegroupRunning);
    RegroupPlan p;
    const Outcome counted = plan([&](InvestRegroup& r) { return r.planRename(holding, newName, p); });
    if (!counted.ok) return counted.message.isEmpty() ? Outcome::done() : Outcome::refused(counted.message, QStringLiteral("Edit1"));
    const QString name = newName.trimmed();
    // The rename work ignores the progress callback, so it cannot be stopped part way once
    // started.
    return run(QStringLiteral("Do you want to Rename %1 in Investment Account %2 to %3 ?").arg(holding.name, holding.account, name),
               [holding, name](InvestRegroup& r, const RegroupProgress&) { return r.rename(holding, name); },
               QStringLiteral("Renamed From ") + holding.name + QStringLiteral(" To: = ") + name);
}

// ---- merge ----

QStringList InvstMerg::names(const QString& from, bool wholeAccount) const {
    // With wholeAccount the names come from held holdings of that account; a name held under two
    // companies is listed once.
    if (!wholeAccount) return m_names;
    QStringList out;
    for (const HoldingKey& h : m_held)
        if (h.account.trimmed() == from.trimmed() && !out.contains(h.name)) out << h.name;
    return out;
}

Outcome InvstMerg::merge(const HoldingKey& from, const QString& toAccount, const QString& toName, bool wholeAccount) {
    if (isRunning()) return Outcome::refusedOnStatus(kRegroupRunning);
    RegroupPlan p;
    const Outcome counted = plan([&](InvestRegroup& r) {
        // A whole-account merge uses only from.account and ignores toName.
        return wholeAccount ? r.planMergeAccount(from.account, toAccount, p) : r.planMergeHolding(from, toAccount, toName, p);
    });
    if (!counted.ok)
        return counted.message.isEmpty() ? Outcome::done() : Outcome::refused(counted.message, QStringLiteral("CMBINVSTACCNT"));
    // Only the whole-account question carries a count, the number of holdings the plan found.
    const QString question =
        wholeAccount ? QStringLiteral("Do you want to Merge ") + from.account + QStringLiteral(" into ") + toAccount.trimmed() +
                           QStringLiteral(" ? %1 Investments move.").arg(p.holdings)
                     : QStringLiteral("Do you want to Merge ") + from.name + QStringLiteral(" into ") + toName.trimmed() +
                           QStringLiteral(" ?");
    const QString account = toAccount.trimmed(), name = toName.trimmed();
    return run(question,
               [from, account, name, wholeAccount](InvestRegroup& r, const RegroupProgress& step) {
                   // Like rename, a single holding merge is given no progress callback.
                   return wholeAccount ? r.mergeAccount(from.account, account, step) : r.mergeHolding(from, account, name);
               },
               kMergeComplete);
}

}  // namespace tb

// The rules of the three windows that rewrite holdings wholesale, each through InvestRegroup on a
// connection of its own: "Investment Account Transfer" (InvstAccTrn: an account's number changed, or two
// accounts made one), " Retrieve Names for Stocks and Funds" (InvstRenm: a holding renamed) and "Merge
// Company, Account or Investment" (InvstMerg: a holding, or a whole account, merged into another). Each
// checks and counts first, asks with the counts, then runs as a long job (one transaction: all or nothing)
// and says what it did.
#pragma once

#include "core/investments/InvestRegroup.h"
#include "core/investments/InvestTransaction.h"
#include "core/shell/Outcome.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tb {

class AppState;
class Asker;
class LongJob;
class ThreadJob;

// An investment account as the lists offer it.
struct RegroupAccount {
    QString account, company;
};

inline const QString kRegroupRunning = QStringLiteral("The change is being made: wait for it or Cancel it first.");
inline const QString kMergeSortByCompany = QStringLiteral("You must Sort by Company and select Stock, Fund or Bond to Merge.");
inline const QString kMergeComplete = QStringLiteral("Merger Complete.");

// What the three windows share: the user's accounts and names, and the job the change runs as.
class RegroupRules {
public:
    RegroupRules(AppState& state, Asker& ask);
    virtual ~RegroupRules();
    RegroupRules(const RegroupRules&) = delete;
    RegroupRules& operator=(const RegroupRules&) = delete;

    // Reads the user's accounts (number and company) and the investment names with their symbols.
    Outcome load();
    const std::vector<RegroupAccount>& accounts() const { return m_accounts; }
    // The company of an account of the list; empty when it is none of them.
    QString companyOf(const QString& account) const;

    void cancel();
    bool isRunning() const;
    LongJob* job() const;
    // What the last change did, or why nothing was changed; empty before.
    const QString& resultText() const { return m_result; }
    // Whether the last change went through (the rows were changed).
    bool succeeded() const { return m_succeeded; }
    // Told when a change has ended: the windows that show the rows read them again.
    std::function<void()> finished;

protected:
    using Work = std::function<Outcome(InvestRegroup& regroup, const RegroupProgress& step)>;
    // Asks `question`; on Yes runs `work` as the job on a connection of its own, `done` becoming the result
    // when it went through.
    Outcome run(const QString& question, Work work, const QString& done);
    // Counts on a connection of its own.
    Outcome plan(const std::function<Outcome(InvestRegroup&)>& count);

    AppState& m_state;
    Asker& m_ask;
    std::vector<RegroupAccount> m_accounts;
    QStringList m_names;                   // every investment name of the user
    std::vector<HoldingKey> m_held;        // the holdings that hold shares now

private:
    std::unique_ptr<ThreadJob> m_job;
    QString m_result, m_done;
    bool m_succeeded = false;
};

// Investment Account Transfer.
class InvstAccTrn final : public RegroupRules {
public:
    using RegroupRules::RegroupRules;
    // OK: `from` (an account of the list) becomes `to` (chosen or typed). Refused for a blank or quoted
    // number, the same number or one not on file; a number on file asks first whether the two accounts
    // become one. Afterwards "Account: " + from + " Changed to: " + to.
    Outcome change(const QString& from, const QString& to);
};

// " Retrieve Names for Stocks and Funds": the holding in view renamed.
class InvstRenm final : public RegroupRules {
public:
    using RegroupRules::RegroupRules;
    // OK: the holding's shares close under its name and open under `newName` in the same account.
    Outcome rename(const HoldingKey& holding, const QString& newName);
};

// Merge Company, Account or Investment.
class InvstMerg final : public RegroupRules {
public:
    using RegroupRules::RegroupRules;
    // The names of the user's investments (for the name list), or with `wholeAccount` those the account
    // `from` holds shares of.
    QStringList names(const QString& from, bool wholeAccount) const;
    // OK: the holding (or with `wholeAccount` every holding of its account) merged into `toAccount`,
    // under `toName` for one holding.
    Outcome merge(const HoldingKey& from, const QString& toAccount, const QString& toName, bool wholeAccount);
};

}  // namespace tb

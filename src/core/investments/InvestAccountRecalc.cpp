/*
 * Reads an investment account row, checks that its number is present and not used by another
 * account of the user, and reposts the row after its balance is recomputed from its holdings.
 * recalculateInvestAccount chains these steps in order: read, number check, summary recalculation,
 * status and money-market update, then an optional hand-over of the stored money-market balance to
 * the mirrored bank account. Any refusal comes before the first write.
 */
#include "core/investments/InvestAccountRecalc.h"

#include "core/banking/MoneyMarketSync.h"
#include "core/investments/InvestSummaryUpkeep.h"
#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace V = col::InvestAccounts;

namespace {

// These are the status codes for an open and a closed account; the update in
// recalculateInvestAccount turns any status other than closed into open.
const QString kOpen = QStringLiteral("A");
const QString kClosed = QStringLiteral("C");

const TableDef& accounts() { return Schema::table(V::kTable); }
QString tableName() { return QLatin1Char('"') + accounts().name() + QLatin1Char('"'); }

}  // namespace

std::optional<StoredInvestAccount> storedInvestAccount(Database& db, qint64 rowId) {
    // A row id of 0 counts as no stored row, so the function answers "nothing" without running a
    // query.
    if (rowId == 0) return std::nullopt;
    const TableDef& t = accounts();
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE rowid = ?")
                                  .arg(t.quoted(V::VAACCOUNT), t.quoted(V::VABALNCE), t.quoted(V::VAMNYMKBALC),
                                       t.quoted(V::VASTATUS), t.quoted(V::VAMONYMK), tableName()));
    st.bindAll({rowId});
    if (!st.step()) return std::nullopt;
    // The null flags come from the raw column values, so a NULL balance stays distinct from a
    // stored 0.
    return StoredInvestAccount{st.text(0), st.real(1), st.value(1).isNull(), st.real(2), st.value(2).isNull(),
                               st.text(3), st.text(4)};
}

Outcome checkInvestAccountNumber(Database& db, const QString& user, const QString& number, qint64 rowId) {
    if (number.trimmed().isEmpty()) return Outcome::refused(kInvestAccountNumberMissing, V::VAACCOUNT);
    const TableDef& t = accounts();
    // The rowid <> ? clause leaves out the account's own row, so reposting an account under its
    // own number passes. The parameter is already trimmed, so only the stored side needs trim().
    // For example, a stored " 123 " collides with a typed "123 ".
    const bool taken =
        db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND trim(%3) = ? AND rowid <> ?)")
                      .arg(tableName(), t.quoted(V::VAUSER), t.quoted(V::VAACCOUNT)),
                  {user, number.trimmed(), rowId})
            .toLongLong() != 0;
    // The refusal quotes the number exactly as it was given, untrimmed.
    if (taken)
        return Outcome::refused(QStringLiteral("      Investment Account No. - ") + number + QStringLiteral(" already present."),
                                V::VAACCOUNT);
    return Outcome::done();
}

void handOverInvestMoneyMarket(Database& db, const AppState& state, const QString& bankAccount, double balance) {
    // When the option is off or no bank account is named, nothing is handed over.
    if (!state.USEINVSTACCNTMM_FLG || bankAccount.trimmed().isEmpty()) return;
    SynchBankAccnttoInvstMM(db, state, bankAccount.trimmed(), balance);
}

Outcome recalculateInvestAccount(Database& db, const AppState& state, qint64 rowId, bool investSide) {
    const std::optional<StoredInvestAccount> stored = storedInvestAccount(db, rowId);
    if (!stored) return Outcome::refused(kInvestAccountGone);
    // The check runs before any write, so a refusal leaves the database untouched.
    if (const Outcome o = checkInvestAccountNumber(db, state.USER_ID, stored->account, rowId); !o.ok) return o;
    // The account number read above is the key; the holdings total is recomputed before the row's
    // own update.
    InvestSummaryUpkeep(db, state.USER_ID).recalculateAccount(stored->account);
    // What a post of the unchanged row writes besides the total: a closed account stays closed, any other
    // is open, and a money-market balance never filled in reads 0.
    const TableDef& t = accounts();
    db.run(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = IFNULL(%3, 0) WHERE rowid = ?")
               .arg(tableName(), t.quoted(V::VASTATUS), t.quoted(V::VAMNYMKBALC)),
           {stored->status == kClosed ? kClosed : kOpen, rowId});
    // Only a stored balance is handed over: none typed here, and an empty one means nothing to hand on.
    if (investSide && !stored->moneyMarketNull) handOverInvestMoneyMarket(db, state, stored->moneyMarketAccount, stored->moneyMarket);
    return Outcome::done();
}

}  // namespace tb

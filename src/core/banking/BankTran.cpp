/*
 * Moves money between two of the user's bank accounts. open connects and caches every account,
 * with its row id and balance, plus the list of past transfers. chooseFrom and chooseTo pick the
 * two sides by index into that cache and refresh the chosen balance. transfer checks the typed
 * amount and both choices, then inside one Transaction reads both balances again, writes them
 * through setBalance and inserts the transfer row. Only after commit are the cached balances moved
 * and the list read again.
 */
#include "core/banking/BankTran.h"

#include "core/banking/BankBalance.h"
#include "core/banking/BankCodes.h"
#include "core/banking/MoneyMarketSync.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/TypedInput.h"
#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <cmath>

namespace tb {

namespace B = col::BankAccounts;
namespace T = col::BankTransfers;

namespace {

// Wraps the table name in double quotes for use as an SQL identifier.
QString tableName(const TableDef& t) { return QLatin1Char('"') + t.name() + QLatin1Char('"'); }

// Whether a typed amount is whole cents: 10.005 is not, however close to 10.01 it comes.
bool wholeCents(double amount) {
    // The tolerance grows with the amount so binary rounding does not fail large values: 1250.05
    // gives 125004.99999..., within the tolerance of a whole cent.
    const double cents = amount * 100.0;
    return std::abs(cents - std::round(cents)) < 1e-6 * std::max(1.0, std::abs(cents));
}

}  // namespace

Outcome BankTran::open(const QString& account, const QString& bankName) {
    close();
    m_db = connectUserDatabase(m_state);
    // No connection is not a refusal: the window opens with empty lists and both sides at -1.
    if (!m_db) return Outcome::done();
    readAccounts();
    readTransfers();
    // The account the window was opened for, the open one when an old closed account carries its number.
    int best = -1, bestScore = -1;
    // An empty account skips the search, and the source falls to the first entry.
    for (int i = 0; i < int(m_accounts.size()) && !account.isEmpty(); ++i) {
        const TransferAccount& a = m_accounts[size_t(i)];
        if (a.account.trimmed() != account.trimmed()) continue;
        // A matching bank, or no bank given, is worth 2 and an open status 1, so the bank outranks
        // the status. With a closed 100 at the named bank and an open 100 elsewhere, the closed
        // one wins 2 to 1; with no bank given, the open one scores 3 and wins.
        const int score = (bankName.isEmpty() || a.bank.trimmed() == bankName.trimmed() ? 2 : 0) + (a.status == bank::kOpen ? 1 : 0);
        // Strict comparison keeps the first of equal scores, the earliest in account-number order.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    m_from = best >= 0 ? best : (m_accounts.empty() ? -1 : 0);
    // The second account, unless it is the source: then the first, so that both sides differ.
    m_to = m_accounts.size() > 1 ? (m_from == 1 ? 0 : 1) : -1;
    return Outcome::done();
}

void BankTran::close() {
    m_db.reset();
    m_accounts.clear();
    m_transfers.rows.clear();
    m_from = m_to = -1;
}

void BankTran::readAccounts() {
    m_accounts.clear();
    const TableDef& t = Schema::table(B::kTable);
    // rowid is read so two accounts with one number stay apart, and it orders those ties.
    Statement st = m_db->prepare(QStringLiteral("SELECT rowid, %1, %2, %3, %4 FROM %5 WHERE %6 = ? ORDER BY %2, rowid")
                                     .arg(t.quoted(B::BKBANK), t.quoted(B::BKACCNT), t.quoted(B::BKSTATUS),
                                          t.quoted(B::BKBALNCE), tableName(t), t.quoted(B::BKUSER)));
    st.bind(1, m_state.USER_ID);
    while (st.step()) m_accounts.push_back({st.int64(0), st.text(1), st.text(2), st.text(3), st.real(4)});
}

const std::vector<GridColumn>& BankTran::transferColumns() {
    using G = GridColumn;
    // Built once and shared; readTransfers selects exactly these columns in this order, so each
    // row's values line up with the grid's headers.
    static const std::vector<GridColumn> columns{
        {QStringLiteral("Date"), T::BTDATE, G::Date},
        {.header = QStringLiteral("From Bank"), .column = T::BTFRBANK, .chars = 16},
        {.header = QStringLiteral("From Account"), .column = T::BTFRACCNT, .chars = 10},
        {.header = QStringLiteral("To Bank"), .column = T::BTTOBANK, .chars = 16},
        {.header = QStringLiteral("To Account"), .column = T::BTTOACCNT, .chars = 10},
        {QStringLiteral("Amount"), T::BTAMOUNT, G::Money},
    };
    return columns;
}

void BankTran::readTransfers() {
    m_transfers.rows.clear();
    const TableDef& t = Schema::table(T::kTable);
    QStringList columns;
    for (const GridColumn& c : m_transfers.columns) columns << t.quoted(c.column);
    // ID descending puts the newest transfer first.
    Statement st = m_db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4 DESC")
                                     .arg(columns.join(QStringLiteral(", ")), tableName(t), t.quoted(T::BTUSER),
                                          t.quoted(T::ID)));
    st.bind(1, m_state.USER_ID);
    while (st.step()) {
        std::vector<QVariant> row;
        for (int i = 0; i < int(columns.size()); ++i) row.push_back(st.value(i));
        m_transfers.rows.push_back(std::move(row));
    }
}

QStringList BankTran::entries() const {
    QStringList out;
    for (const TransferAccount& a : m_accounts) out << a.entry();
    return out;
}

std::optional<BankTran::Stored> BankTran::stored(qint64 row) {
    const TableDef& t = Schema::table(B::kTable);
    // Filtered by user as well, so a row id of another user's account yields nothing.
    Statement st = m_db->prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE rowid = ? AND %4 = ?")
                                     .arg(t.quoted(B::BKACCNT), t.quoted(B::BKBALNCE), tableName(t), t.quoted(B::BKUSER)));
    st.bindAll({row, m_state.USER_ID});
    if (!st.step()) return std::nullopt;
    return Stored{st.text(0), st.real(1)};
}

Outcome BankTran::choose(int index, int& side) {
    // An index out of range clears that side to -1 rather than refusing.
    if (index < 0 || index >= int(m_accounts.size())) {
        side = -1;
        return Outcome::done();
    }
    side = index;
    TransferAccount& a = m_accounts[size_t(index)];
    // When the row is no longer found, the cached balance stays as it was.
    if (const std::optional<Stored> now = stored(a.row)) a.balance = now->balance;
    return Outcome::done();
}

// Without a connection a choice is ignored and the side keeps its old index.
Outcome BankTran::chooseFrom(int index) { return m_db ? choose(index, m_from) : Outcome::done(); }
Outcome BankTran::chooseTo(int index) { return m_db ? choose(index, m_to) : Outcome::done(); }

QString BankTran::bankOf(int index) const {
    return index >= 0 && index < int(m_accounts.size()) ? m_accounts[size_t(index)].bank.trimmed() : QString();
}

QString BankTran::accountOf(int index) const {
    return index >= 0 && index < int(m_accounts.size()) ? m_accounts[size_t(index)].account.trimmed() : QString();
}

QString BankTran::balanceOf(int index) const {
    return index >= 0 && index < int(m_accounts.size()) ? balanceText(m_accounts[size_t(index)].balance) : QString();
}

QString BankTran::balanceText(double balance) { return formatPicture(balance, kBalancePicture); }

Outcome BankTran::setBalance(qint64 row, const QString& account, double balance) {
    // Checked before the update, so a refused money-market balance is never written.
    if (m_state.USEINVSTACCNTMM_FLG && moneyLess(balance, 0.0)) {
        // An investment account's money-market fund cannot hold less than nothing.
        const QString investAccount = investAccountOfMoneyMarket(*m_db, m_state, account);
        if (!investAccount.isEmpty()) return Outcome::refused(moneyMarketShortRefusal(account, investAccount), kAmountField);
    }
    const TableDef& t = Schema::table(B::kTable);
    m_db->run(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE rowid = ?")
                  .arg(tableName(t), t.quoted(B::BKBALNCE), t.quoted(B::LastUpdated)),
              {balance, storedNow(), row});
    // Runs for every account while the flag is on, after the new balance is written, and gets that
    // balance.
    if (m_state.USEINVSTACCNTMM_FLG) SynchBankInvstAccnts(*m_db, m_state, account, balance);
    return Outcome::done();
}

Outcome BankTran::transfer(const QString& amountText) {
    if (!m_db) return Outcome::refused({});
    double amount = 0;
    QString message;
    if (!TypedInput::amount(amountText, {kTransferNotAnAmount, kTransferNotPositive, kTransferTooLarge}, amount, message))
        return Outcome::refused(message, kAmountField);
    // Zero and negative amounts are caught here with the money comparison helpers.
    if (!moneyGreater(amount, 0.0)) return Outcome::refused(kTransferNotPositive, kAmountField);
    if (!wholeCents(amount)) return Outcome::refused(kTransferFractionOfCent, kAmountField);
    // Rounded only after the whole-cents test, so the stored amount loses its binary noise without
    // changing by a cent.
    amount = roundToCents(amount);
    if (m_from < 0) return Outcome::refused(kTransferChooseFrom, kFromList);
    if (m_to < 0) return Outcome::refused(kTransferChooseTo, kToList);
    // Copies, so the refusal texts and the insert keep the sides as chosen while the cache changes
    // below.
    const TransferAccount from = m_accounts[size_t(m_from)];
    const TransferAccount to = m_accounts[size_t(m_to)];
    // Compared by row and by trimmed number, so two rows carrying one number still count as the
    // same account.
    if (from.row == to.row || from.account.trimmed() == to.account.trimmed())
        return Outcome::refused(kTransferSameAccount, kToList);

    {
        Transaction tx(*m_db);
        // Decided on the balances as stored now: other windows move them while this one is open.
        const std::optional<Stored> source = stored(from.row);
        const std::optional<Stored> target = stored(to.row);
        // Each side must still exist and carry the cached number; a row now holding another
        // account refuses the whole transfer.
        for (const auto& [side, account] : {std::pair{&source, &from}, std::pair{&target, &to}})
            if (!*side || (*side)->account != account->account)
                return Outcome::refused(QStringLiteral("Bank Account ") + account->account.trimmed() +
                                        QStringLiteral(" is no longer on file. Nothing was transferred."));
        // The cache takes the stored balances even when the transfer is refused below, so the
        // labels show what is on file.
        m_accounts[size_t(m_from)].balance = source->balance;
        m_accounts[size_t(m_to)].balance = target->balance;
        // Equal is allowed: a stored 500.00 can send 500.00 and end at zero, while 500.01 is
        // refused.
        if (moneyGreater(amount, source->balance)) return Outcome::refused(kTransferOverdrawn, kAmountField);
        // Both writes start from the balances just read, not the cached ones.
        if (Outcome o = setBalance(from.row, from.account, source->balance - amount); !o.ok) return o;
        if (Outcome o = setBalance(to.row, to.account, target->balance + amount); !o.ok) return o;
        const TableDef& t = Schema::table(T::kTable);
        const QString now = storedNow();
        m_db->run(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(tableName(t), t.quoted(T::BTUSER), t.quoted(T::BTDATE), t.quoted(T::BTFRBANK),
                           t.quoted(T::BTFRACCNT), t.quoted(T::BTTOBANK), t.quoted(T::BTTOACCNT), t.quoted(T::BTAMOUNT),
                           t.quoted(T::DateCreated)),
                  {m_state.USER_ID, now, from.bank, from.account, to.bank, to.account, amount, now});
        // Every return above leaves the block before this commit.
        tx.commit();
    }
    // The cache already holds the stored balances from above, so after this it matches what was
    // written.
    m_accounts[size_t(m_from)].balance -= amount;
    m_accounts[size_t(m_to)].balance += amount;
    readTransfers();
    return Outcome::doneWithStatus(QStringLiteral("Transferred ") + moneyText(amount) + QStringLiteral(" from ") +
                                   from.account.trimmed() + QStringLiteral(" to ") + to.account.trimmed() +
                                   QLatin1Char('.'));
}

}  // namespace tb

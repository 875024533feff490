// The bank balances one saved or deleted transaction moves, all inside the caller's storage transaction,
// with the new balances kept for the window that shows them.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace tb {

class AppState;
class Database;

class BankMoves final {
public:
    BankMoves(Database& db, const AppState& state) : m_db(db), m_state(state) {}

    // Adds `delta` to the balance of `account` (none: nothing). An exact zero moves nothing; any other
    // change, however small, is kept so that an account always holds its opening balance plus the amounts
    // of its transactions. False when the account could not take money it had to: refusal() says why
    // (`refusal` when given, else the closed or missing account's text), and the caller leaves its
    // transaction uncommitted, which takes back every move made before.
    bool move(const QString& account, double delta, const QString& refusal = {});

    // The money of a transaction row that had moved `oldAmount` on `oldAccount` (none for a new row) and
    // now moves `newAmount` on `newAccount` (credits positive, charges negative): the change of amount on
    // the same account, or else the new account takes the new amount and the old one gives back the old.
    // An account the row moves to must be open even when no money moves; `newAccountRefusal` says so.
    bool follow(const QString& oldAccount, double oldAmount, const QString& newAccount, double newAmount,
                const QString& newAccountRefusal);

    const QString& refusal() const { return m_refusal; }
    // The account that refused, to be offered no more.
    const QString& refusedAccount() const { return m_refusedAccount; }
    // The new balance of every account moved, by account number.
    const std::vector<std::pair<QString, double>>& balances() const { return m_balances; }

private:
    bool refuse(const QString& account, const QString& refusal);

    Database& m_db;
    const AppState& m_state;
    QString m_refusal;
    QString m_refusedAccount;
    std::vector<std::pair<QString, double>> m_balances;
};

}  // namespace tb

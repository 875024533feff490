#include "core/banking/BankMoves.h"

#include "core/banking/BankBalance.h"
#include "core/shell/AppState.h"
#include "core/shell/Money.h"

namespace tb {

bool BankMoves::refuse(const QString& account, const QString& refusal) {
    m_refusal = refusal;
    m_refusedAccount = account;
    m_balances.clear();
    return false;
}

bool BankMoves::move(const QString& account, double delta, const QString& refusal) {
    if (account.isEmpty() || delta == 0.0) return true;
    const BankMove m = moveBankBalance(m_db, m_state, account, delta);
    if (!m.moved()) {
        // Less than a cent is the rounding of a stored amount, not money the user moved.
        if (moneyIsZero(delta)) return true;
        // A caller's own words are for an account it cannot move; a fund that would go short says so itself.
        const bool ownWords = !refusal.isEmpty() && m.status != BankMove::Status::MoneyMarketShort;
        return refuse(account, ownWords ? refusal : bankMoveRefusal(account, m));
    }
    for (auto& [number, balance] : m_balances)
        if (number == account) {
            balance = m.balance;
            return true;
        }
    m_balances.emplace_back(account, m.balance);
    return true;
}

bool BankMoves::follow(const QString& oldAccount, double oldAmount, const QString& newAccount, double newAmount,
                       const QString& newAccountRefusal) {
    if (newAccount == oldAccount) return move(newAccount, newAmount - oldAmount);
    if (!newAccount.isEmpty() && !openAccountBalance(m_db, m_state.USER_ID, newAccount))
        return refuse(newAccount, newAccountRefusal);
    return move(newAccount, newAmount, newAccountRefusal) && move(oldAccount, -oldAmount);
}

}  // namespace tb

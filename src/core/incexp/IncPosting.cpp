#include "core/incexp/IncPosting.h"

#include "core/banking/BankBalance.h"
#include "core/shell/TransactionNumber.h"
#include "core/incexp/IncInput.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace {

QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

bool accountIsOpen(Database& db, const QString& user, const QString& account) {
    return openAccountBalance(db, user, account).has_value();
}

// Moves a balance for the income; false (and the refusal in `r`) when the account could not take it.
bool move(Database& db, const AppState& state, const QString& account, double delta, IncPosting::Result& r) {
    // An exact zero moves nothing; any other change, however small, is kept so that sums stay exact.
    if (account.isEmpty() || delta == 0.0) return true;
    const BankMove m = moveBankBalance(db, state, account, delta);
    if (!m.moved()) {
        // Less than a cent is the rounding of a stored net amount, not money the user moved.
        if (moneyIsZero(delta)) return true;
        r.refusal = bankMoveRefusal(account, m.status);
        return false;
    }
    for (auto& [number, value] : r.balances)
        if (number == account) {
            value = m.balance;
            return true;
        }
    r.balances.emplace_back(account, m.balance);
    return true;
}

// The stored income the cursor's current row was read from; false when it is gone.
bool storedRow(TableCursor& income, QString& account, double& net, QString* tran = nullptr) {
    TableCursor stored(income.database(), income.table());
    stored.open({{QStringLiteral("ID"), FilterOp::Eq, income.rowId()}});
    if (stored.isEmpty()) return false;
    account = stored.text(QStringLiteral("INBKACCNT"));
    net = stored.number(QStringLiteral("INNETAMT"));
    if (tran) *tran = stored.text(QStringLiteral("INTRAN"));
    return true;
}


}  // namespace

int IncPosting::lineCount(TableCursor& income, const QString& user, const QString& tran) {
    return TableCursor::countRows(income.database(), Schema::table(QStringLiteral("IncomeDetail")),
                                  {{QStringLiteral("IDUSER"), FilterOp::Eq, user},
                                   {QStringLiteral("IDICTRAN"), FilterOp::Eq, tran}});
}

IncPosting::Result IncPosting::save(TableCursor& income, const AppState& state,
                                    const std::vector<DistributionEntry>& lines) {
    Database& db = income.database();
    Result r;
    Transaction tx(db);
    const bool inserting = income.state() == TableCursor::State::Insert;
    const QString newAccount = income.text(QStringLiteral("INBKACCNT"));
    const double newNet = income.number(QStringLiteral("INNETAMT"));
    QString oldAccount;
    double oldNet = 0;
    if (inserting) {
        // Numbers identify incomes and their lines: one taken meanwhile (another session of the same
        // user) is not given twice.
        const QString number = income.text(QStringLiteral("INTRAN"));
        const int taken = TableCursor::countRows(db, income.table(),
                                                 {{QStringLiteral("INUSER"), FilterOp::Eq, state.USER_ID},
                                                  {QStringLiteral("INTRAN"), FilterOp::Eq, number}});
        if (taken > 0) {
            const QString next = nextTransactionNumber(db, QStringLiteral("Income"), QStringLiteral("INUSER"),
                                                       QStringLiteral("INTRAN"), state.USER_ID);
            if (!IncInput::numberFits(next)) {
                r.refusal = IncInput::numberTooLongMessage();
                return r;
            }
            income.setValue(QStringLiteral("INTRAN"), next);
        }
    } else if (!storedRow(income, oldAccount, oldNet)) {
        r.refusal = kIncomeGone;
        return r;
    }
    if (!newAccount.isEmpty() && (inserting || newAccount != oldAccount) &&
        !accountIsOpen(db, state.USER_ID, newAccount)) {
        r.refusal = QStringLiteral("      Bank Account ") + newAccount +
                    QStringLiteral(" is no longer open. Select another Bank Account.");
        r.focus = QStringLiteral("INBKACCNT");
        return r;
    }

    // Every move or none: a refusal leaves the transaction uncommitted, which takes back a move made.
    const bool moved = newAccount == oldAccount
                           ? move(db, state, newAccount, newNet - oldNet, r)
                           : move(db, state, newAccount, newNet, r) && move(db, state, oldAccount, -oldNet, r);
    if (!moved) {
        r.balances.clear();
        return r;
    }

    if (!lines.empty()) {
        TableCursor detail(db, QStringLiteral("IncomeDetail"));
        detail.open({{QStringLiteral("IDUSER"), FilterOp::Eq, state.USER_ID},
                     {QStringLiteral("IDICTRAN"), FilterOp::Eq, income.text(QStringLiteral("INTRAN"))}},
                    QStringLiteral("IDUSER;IDICTRAN;IDINVSTNAM"));
        const QString stamp = now();
        for (const DistributionEntry& e : lines) {
            detail.append();
            detail.setValue(QStringLiteral("IDUSER"), state.USER_ID);
            detail.setValue(QStringLiteral("IDICTRAN"), income.text(QStringLiteral("INTRAN")));
            detail.setValue(QStringLiteral("IDINVSTNAM"), e.investment);
            detail.setValue(QStringLiteral("IDCKYEARMN"), income.text(QStringLiteral("INCKYRMNTH")));
            detail.setValue(QStringLiteral("IDAMOUNT"), e.amount);
            detail.setValue(QStringLiteral("IDTAX"), e.taxable);
            detail.setValue(QStringLiteral("DateCreated"), stamp);
            detail.setValue(QStringLiteral("LastUpdated"), stamp);
            detail.post();
        }
    }

    // The row last: until it is written the cursor keeps the edit, so a failure above can be retried.
    income.post();
    tx.commit();
    return r;
}

IncPosting::Result IncPosting::remove(TableCursor& income, const AppState& state) {
    Database& db = income.database();
    Result r;
    Transaction tx(db);
    QString account, tran;
    double net = 0;
    if (!storedRow(income, account, net, &tran)) {
        r.refusal = kIncomeGone;
        return r;
    }
    if (lineCount(income, state.USER_ID, tran) > 0) {
        r.refusal = kDeleteDetailFirst;
        return r;
    }
    if (!move(db, state, account, -net, r)) {
        r.balances.clear();
        return r;
    }
    income.remove();
    tx.commit();
    return r;
}

}  // namespace tb

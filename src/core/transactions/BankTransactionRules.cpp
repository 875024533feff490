/*
 * Carries out the bank-family steps that the shared transaction rules call. It builds the four
 * sort orders from the family's columns, loads open accounts and payees, starts and copies rows,
 * and saves or deletes a row together with the balance of the account it moves. A save reads the
 * stored row first, so balances follow what is stored rather than what the window remembers. A
 * delete gives the money back before removing the row, inside one Transaction. Once committed, the
 * moved balances go into the listed accounts, every other balance is reread, and the label shows
 * the current account.
 */
#include "core/transactions/BankTransactionRules.h"

#include "core/banking/BankBalance.h"
#include "core/banking/BankMoves.h"
#include "core/contacts/PayRee.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "core/shell/TransactionNumber.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

namespace tb {

// The family gets its bank sorts before the base is built from it, which is why withBankSorts is
// static and takes the columns as a parameter instead of reading m_cols.
BankTransactionRules::BankTransactionRules(AppState& state, Asker& ask, TransactionFamily family, Columns columns,
                                           Words words)
    : TransactionRules(state, ask, withBankSorts(std::move(family), columns)),
      m_cols(std::move(columns)),
      m_words(std::move(words)) {}

TransactionFamily BankTransactionRules::withBankSorts(TransactionFamily family, const Columns& c) {
    using F = TransactionFamily;
    const QString& user = family.user;
    // The order of these orders matches the Sort enum (Number, Date, Payee, Bank), since
    // sortIndex() is cast straight to Sort. Each order starts with the user column.
    family.orders = {F::order({user, family.number}), F::order({user, c.yearMonth}),
                     F::order({user, c.payee, c.yearMonth}),
                     F::order({user, c.bank, c.account, c.yearMonth, c.checkNo})};
    // The searched columns line up index by index with the orders above, so find(Sort::Payee, …)
    // looks in the payee column.
    family.searched = {family.number, c.yearMonth, c.payee, c.bank};
    return family;
}

void BankTransactionRules::opening() {
    m_balanceText.clear();
    // New rows of a newly opened window take the first type again.
    m_lastType = 0;
    m_oldAmount = 0;
    m_oldAccount.clear();
}

void BankTransactionRules::close() {
    TransactionRules::close();
    m_accounts.clear();
    m_payees.clear();
    m_typeNames.clear();
    m_accountIndex = m_payeeIndex = -1;
    m_duplicate = false;
}

void BankTransactionRules::loadLists() {
    if (!m_db) return;
    m_accounts = loadOpenAccounts(*m_db, m_state.USER_ID);
    m_payees = loadPayees(*m_db, m_state.USER_ID, m_cols.side);
}

int BankTransactionRules::typeIndex() const {
    if (!m_rows || (!m_rows->isEditing() && m_rows->position() < 0)) return -1;
    const QString type = m_rows->text(m_cols.type);
    // indexOf gives -1 for a type not in the list, the same as an empty type.
    return type.isEmpty() ? -1 : int(typeNames().indexOf(type));
}

// ---- new rows and copies ----

void BankTransactionRules::fillNewRow() {
    TableCursor& c = *m_rows;
    // QStringList::value gives an empty string when m_lastType is out of range or no types are
    // loaded.
    c.setValue(m_cols.type, m_typeNames.value(m_lastType));
    c.setValue(m_cols.date, toStoredDateTime(m_startedAt));
    c.setValue(m_cols.yearMonth, yearMonthKey(m_startedAt.date()));
    m_oldAmount = 0;
    m_oldAccount.clear();
    fillSide();
}

bool BankTransactionRules::hasPendingEdit() {
    // A copy holds only values set by duplicate(), yet it must still be asked about before leaving
    // the row.
    return TransactionRules::hasPendingEdit() || (m_rows && m_rows->isEditing() && m_duplicate);
}

Outcome BankTransactionRules::cancel() {
    m_duplicate = false;
    return TransactionRules::cancel();
}

Outcome BankTransactionRules::duplicate() {
    if (!m_rows) return Outcome::done();
    // A refused save stops the copy with its outcome; otherwise the copy is taken from the row as
    // saved.
    if (const Outcome o = savePending(); !o.ok) return o;
    // Nothing is copied from an empty table, an unsaved new row, or a cursor with no current row.
    if (m_rows->isEmpty() || isNewRow() || m_rows->position() < 0) return Outcome::done();
    // The values are read before startRow() because starting the new row replaces the cursor's
    // current values.
    std::vector<std::pair<QString, QVariant>> values;
    for (const QString& col : copiedColumns()) values.emplace_back(col, m_rows->value(col));
    m_copiedFrom = m_rows->text(m_family.number);
    if (const Outcome o = startRow(); !o.ok) return o;
    for (const auto& [col, value] : values) m_rows->setValue(col, value);
    m_duplicate = m_modified = true;  // the copy is there to be saved
    copied();
    return {true, {}, Outcome::Channel::None, m_cols.description};
}

// ---- save and delete ----

bool BankTransactionRules::storedMoney(QString& account, double& amount) {
    // A separate cursor filtered by the row's id reads the stored state and leaves the edit in
    // m_rows untouched.
    TableCursor stored(*m_db, m_rows->table());
    stored.open({{m_family.id, FilterOp::Eq, m_rows->rowId()}});
    if (stored.isEmpty()) return false;
    account = stored.text(m_cols.account);
    amount = movedAmount(stored);
    takeStoredMarks(stored, *m_rows);
    return true;
}

Outcome BankTransactionRules::writeRow() {
    TableCursor& c = *m_rows;
    const bool inserting = isNewRow();
    // The month key always follows the edited date, so a row moved to another month re-sorts under
    // it.
    c.setValue(m_cols.yearMonth, yearMonthKey(c.dateTime(m_cols.date).date()));
    if (m_fieldFocused) c.setValue(m_cols.updated, storedNow());
    // The balances follow the row as stored, not what the window remembers of it.
    QString oldAccount;
    double oldAmount = 0;
    if (inserting) {
        // Numbers identify transactions (and an income's lines): one another session of the same user took
        // meanwhile is not given twice.
        const QString& number = m_family.number;
        // A count above zero means another session already used this number. The row takes the
        // next one, or is refused when the numbers no longer fit.
        if (TableCursor::countRows(*m_db, c.table(), {{m_family.user, FilterOp::Eq, m_state.USER_ID},
                                                      {number, FilterOp::Eq, c.text(number)}}) > 0) {
            const QString next = nextTransactionNumber(*m_db, m_family.table, m_family.user, number, m_state.USER_ID);
            if (!transactionNumberFits(next)) return Outcome::refused(m_family.numbersUsedUp);
            c.setValue(number, next);
        }
    } else if (!storedMoney(oldAccount, oldAmount)) {
        // Deleted in another session: there is nothing left to save.
        c.cancel();
        c.refresh();
        cancel();
        return Outcome::refused(m_words.gone);
    }
    const QString account = c.text(m_cols.account);
    BankMoves moves(*m_db, m_state);
    // For a new row the old account is empty and the old amount zero, so only the new account is
    // moved.
    if (!moves.follow(oldAccount, oldAmount, account, movedAmount(c), m_words.accountGone.arg(account))) {
        // The account list is reloaded only when the refused account is the one the row was moved
        // to; a refusal on the row's old account leaves the list as it is.
        if (moves.refusedAccount() == account && account != oldAccount) {
            // The account left the open accounts: the list shows what is open now.
            m_accounts = loadOpenAccounts(*m_db, m_state.USER_ID);
            m_accountIndex = findAccount(m_accounts, account);
        }
        return {false, moves.refusal(), m_words.moneyRefusal, m_cols.account};
    }
    writeWithRow();
    // The row last: until it is written the cursor keeps the edit, so a failure above can be retried.
    c.post();
    // The balances wait for committed(), because the surrounding transaction may still fail after
    // this returns.
    m_savedBalances = moves.balances();
    m_savedAccount = account;
    return Outcome::done();
}

void BankTransactionRules::committed() {
    m_duplicate = false;
    showMoves(m_savedBalances, m_savedAccount);
}

Outcome BankTransactionRules::removeStored() {
    BankMoves moves(*m_db, m_state);
    QString account, refusal;
    try {
        Transaction tx(*m_db);
        double amount = 0;
        // The checks run in order: row gone, kept by the subclass, money refused, and only then
        // removal. The first refusal wins and nothing is committed.
        if (!storedMoney(account, amount)) {
            refusal = m_words.gone;
        } else if (const QString kept = keepsRow(); !kept.isEmpty()) {
            refusal = kept;
        } else if (!moves.move(account, -amount)) {
            // The money first: an account that cannot take it back keeps the row, and nothing changes.
            refusal = moves.refusal();
        } else {
            Quiet quiet(*this);
            m_rows->remove();
            tx.commit();
        }
    } catch (const DbError& e) {
        // The storage error's text is appended after the family's notDeleted words.
        refusal = m_words.notDeleted + storageFailureText(e);
    }
    if (!refusal.isEmpty()) {
        // Nothing was kept: the rows as they are stored.
        m_rows->refresh();
        rowChanged();
        return Outcome::refused(refusal);
    }
    // The row shown now is the one the next save compares with.
    rowChanged();
    showMoves(moves.balances(), account);
    return Outcome::done();
}

void BankTransactionRules::showMoves(const std::vector<std::pair<QString, double>>& balances, const QString& account) {
    for (const auto& [number, balance] : balances) setAccountBalance(number, balance);
    // Every balance shown as stored now, also one another window moved meanwhile.
    reloadBalances();
    // An account no longer listed leaves the label as it was.
    if (const int i = findAccount(m_accounts, account); i >= 0) showBalance(i);
}

// ---- lists ----

bool BankTransactionRules::setType(int index) {
    // When touch() fails, the row and the type for new rows stay unchanged.
    if (index < 0 || index >= int(m_typeNames.size()) || !touch()) return false;
    m_rows->setValue(m_cols.type, m_typeNames[index]);
    // The next new row takes the type picked last.
    m_lastType = index;
    return true;
}

void BankTransactionRules::syncSelections(bool emptyIsFree) {
    const bool hasRow = m_rows && (m_rows->isEditing() || m_rows->position() >= 0);
    m_accountIndex = hasRow ? findAccount(m_accounts, m_rows->text(m_cols.account)) : -1;
    const QString payee = hasRow ? m_rows->text(m_cols.payee) : QString();
    m_payeeIndex = findPayee(m_payees, payee, hasRow ? m_rows->text(m_cols.payeeBook) : QString());
    // A listed payee is never free. An unlisted name is free, and an empty payee is free only when
    // emptyIsFree.
    m_payeeFree = m_payeeIndex < 0 && (emptyIsFree || !payee.isEmpty());
    if (m_accountIndex >= 0) showBalance(m_accountIndex);
}

void BankTransactionRules::pickAccount(int index) {
    if (index < 0 || index >= int(m_accounts.size()) || !touch()) return;
    m_accountIndex = index;
    accountPicked(m_accounts[size_t(index)]);
    showBalance(index);
}

void BankTransactionRules::pickPayee(int index) {
    if (index < 0 || index >= int(m_payees.size()) || !touch()) return;
    m_rows->setValue(m_cols.payee, m_payees[size_t(index)].name);
    m_rows->setValue(m_cols.payeeBook, m_payees[size_t(index)].book);
    m_payeeIndex = index;
}

void BankTransactionRules::clearPayee() {
    // The selection is cleared even when the row cannot be edited.
    m_payeeIndex = -1;
    if (!touch()) return;
    m_rows->setValue(m_cols.payee, QString());
    m_rows->setValue(m_cols.payeeBook, QString());
}

void BankTransactionRules::setPayeeFree(bool free) {
    m_payeeFree = free;
    if (!free && m_rows && (m_rows->isEditing() || !m_rows->isEmpty()))
        m_payeeIndex = findPayee(m_payees, m_rows->text(m_cols.payee), m_rows->text(m_cols.payeeBook));
}

bool BankTransactionRules::payeeOnFile(const PayeeEntry& payee) {
    namespace P = col::PayerPayee;
    // Only names kept solely for the other side are excluded; for the Payees side that is the
    // Payer code.
    const QString otherSideOnly =
        PayRee::typeCode(m_cols.side == PayeeSide::Payees ? PayRee::PayType::Payer : PayRee::PayType::Payee);
    try {
        return TableCursor::countRows(*m_db, Schema::table(P::kTable),
                                      {{P::PYUSER, FilterOp::Eq, m_state.USER_ID},
                                       {P::PYPAYNAME, FilterOp::Eq, payee.name},
                                       {P::PYBOOKID, FilterOp::Eq, payee.book},
                                       {P::PYPAYTYPE, FilterOp::Ne, otherSideOnly}}) > 0;
    } catch (const DbError&) {
        // A table that cannot be read counts as on file.
        return true;
    }
}

void BankTransactionRules::showBalance(int accountIndex) {
    // The index is not checked here, so callers must pass one within m_accounts.
    m_balanceText = QStringLiteral("Bank Balance: ") + formatPicture(m_accounts[size_t(accountIndex)].balance, kBalancePicture);
}

void BankTransactionRules::setAccountBalance(const QString& account, double balance) {
    if (const int i = findAccount(m_accounts, account); i >= 0) m_accounts[size_t(i)].balance = balance;
}

void BankTransactionRules::reloadBalances() {
    if (!m_db) return;
    try {
        // An account that is no longer open keeps the balance last read.
        for (BankAccountEntry& e : m_accounts)
            if (const std::optional<double> stored = openAccountBalance(*m_db, m_state.USER_ID, e.account))
                e.balance = *stored;
    } catch (const DbError&) {
        // A file that cannot be read now leaves the balances last read.
    }
    // The bounds check matters because the current index may point past a list that has just
    // shrunk.
    if (m_accountIndex >= 0 && m_accountIndex < int(m_accounts.size())) showBalance(m_accountIndex);
}

}  // namespace tb

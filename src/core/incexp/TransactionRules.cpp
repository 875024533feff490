#include "core/incexp/TransactionRules.h"

#include "core/banking/BankBalance.h"
#include "core/banking/BankMoves.h"
#include "core/contacts/PayRee.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "core/shell/TransactionNumber.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

namespace tb {

TransactionRules::TransactionRules(AppState& state, Asker& ask, Columns columns, Words words)
    : m_state(state), m_ask(ask), m_cols(std::move(columns)), m_words(std::move(words)) {}

TransactionRules::~TransactionRules() = default;

Filter TransactionRules::userFilter() const { return {{m_cols.user, FilterOp::Eq, m_state.USER_ID}}; }

Outcome TransactionRules::open() {
    close();
    m_pending.clear();
    m_status.clear();
    m_balanceText.clear();
    m_sort = Sort::Number;
    m_nextNumber = 1;
    m_lastType = 0;
    m_oldAmount = 0;
    m_oldAccount.clear();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_rows = std::make_unique<TableCursor>(*m_db, m_cols.table);
    m_rowMoves = m_rows->scrolled.listen([this](TableCursor&) {
        if (!m_quiet) rowChanged();
    });
    try {
        Quiet quiet(*this);
        // Only the newest rows are read at first: the window opens on them, and decades of older ones are
        // read when the user goes up to them.
        m_rows->openAtEnd(userFilter(), m_cols.orders[size_t(Sort::Number)]);
        if (!m_rows->isEmpty()) m_nextNumber = m_rows->text(m_cols.number).trimmed().toLongLong() + 1;
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_rows.reset();
    }
    loadLists();
    if (!m_rows) return Outcome::done();
    if (m_rows->isEmpty()) return newRow();
    {
        Quiet quiet(*this);
        firstRow();
    }
    rowChanged();
    return {true, {}, Outcome::Channel::None, m_cols.description};
}

void TransactionRules::close() {
    m_rows.reset();
    m_db.reset();
    m_accounts.clear();
    m_payees.clear();
    m_typeNames.clear();
    m_accountIndex = m_payeeIndex = -1;
    m_duplicate = m_modified = false;
}

void TransactionRules::loadLists() {
    if (!m_db) return;
    m_accounts = loadOpenAccounts(*m_db, m_state.USER_ID);
    m_payees = loadPayees(*m_db, m_state.USER_ID, m_cols.side);
}

int TransactionRules::typeIndex() const {
    if (!m_rows || (!m_rows->isEditing() && m_rows->position() < 0)) return -1;
    const QString type = m_rows->text(m_cols.type);
    return type.isEmpty() ? -1 : int(typeNames().indexOf(type));
}

// ---- editing ----

bool TransactionRules::beginEditing() {
    if (!m_rows) return false;
    if (m_rows->isEditing()) return true;
    if (m_rows->isEmpty()) {
        newRow();
        return m_rows->isEditing();
    }
    m_rows->edit();
    return true;
}

bool TransactionRules::touch() {
    if (!beginEditing()) return false;
    m_modified = true;
    m_fieldFocused = true;
    return true;
}

bool TransactionRules::hasPendingEdit() {
    // A refused save is saved again, to be refused again while it is not corrected.
    return m_rows && m_rows->isEditing() && (m_modified || m_duplicate || !m_pending.isEmpty());
}

Outcome TransactionRules::cancel() {
    if (!m_rows) return Outcome::done();
    m_duplicate = false;
    // Nothing is left to save: the window may close again.
    m_pending.clear();
    m_status.clear();
    if (m_rows->isEditing()) m_rows->cancel();
    rowChanged();
    return Outcome::done();
}

Outcome TransactionRules::canClose() {
    if (m_pending.isEmpty()) return Outcome::done();
    m_status = m_pending;
    return Outcome::refusedOnStatus(m_pending);
}

Outcome TransactionRules::refuse(Outcome o) {
    m_pending = m_rows && m_rows->isEditing() ? o.message : QString();
    m_status = o.channel == Outcome::Channel::StatusLine ? o.message : QString();
    return o;
}

QString TransactionRules::takeNumber() {
    // The highest number stored may have grown since the window opened (another session of the user).
    qint64 next = m_nextNumber;
    try {
        const QString stored = nextTransactionNumber(*m_db, m_cols.table, m_cols.user, m_cols.number, m_state.USER_ID);
        next = std::max(next, stored.trimmed().toLongLong());
    } catch (const DbError&) {
    }
    const QString number = transactionNumberAfter(next - 1);
    if (!number.isEmpty()) m_nextNumber = next + 1;
    return number;
}

Outcome TransactionRules::startRow() {
    const QString number = takeNumber();
    if (number.isEmpty()) return Outcome::refused(m_words.numbersUsedUp);
    TableCursor& c = *m_rows;
    c.append();
    const QDateTime when = QDateTime::currentDateTime();
    c.setValue(m_cols.user, m_state.USER_ID);
    c.setValue(m_cols.number, number);
    c.setValue(m_cols.type, m_typeNames.value(m_lastType));
    c.setValue(m_cols.date, toStoredDateTime(when));
    c.setValue(m_cols.yearMonth, yearMonthKey(when.date()));
    c.setValue(QStringLiteral("DateCreated"), toStoredDateTime(when));
    m_oldAmount = 0;
    m_oldAccount.clear();
    fillNewRow();
    return {true, {}, Outcome::Channel::None, m_cols.description};
}

Outcome TransactionRules::duplicate() {
    if (!m_rows) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_rows->isEmpty() || isNewRow() || m_rows->position() < 0) return Outcome::done();
    std::vector<std::pair<QString, QVariant>> values;
    for (const QString& col : copiedColumns()) values.emplace_back(col, m_rows->value(col));
    m_copiedFrom = m_rows->text(m_cols.number);
    if (const Outcome o = startRow(); !o.ok) return o;
    for (const auto& [col, value] : values) m_rows->setValue(col, value);
    m_duplicate = m_modified = true;  // the copy is there to be saved
    copied();
    return {true, {}, Outcome::Channel::None, m_cols.description};
}

Outcome TransactionRules::typeAmount(const QString& column, const QString& text, const AmountWords& words) {
    double value = 0;
    QString message;
    if (!TypedInput::amount(text, words, value, message)) return refuse(Outcome::refused(message, column));
    m_rows->setValue(column, value);
    return Outcome::done();
}

Outcome TransactionRules::typeDate(const QString& column, const QString& text, const QString& refusal) {
    QDateTime typed = TypedInput::dateTime(text);
    if (!TypedInput::dateInRange(typed.date())) return refuse(Outcome::refused(refusal, column));
    // A date alone changes the day; the time of day the row had stays.
    if (const QDateTime was = m_rows->dateTime(column); text.trimmed().size() <= 10 && was.isValid()) typed.setTime(was.time());
    m_rows->setValue(column, toStoredDateTime(typed));
    return Outcome::done();
}

// ---- save and delete ----

Outcome TransactionRules::save() {
    if (!m_rows || !m_rows->isEditing()) return Outcome::done();
    m_status.clear();
    Outcome o;
    try {
        o = checkRow();
        if (o.ok) o = writeRow();
    } catch (const DbError& e) {
        // The transaction took everything back. A row the cursor already took for written is read again.
        if (!m_rows->isEditing()) {
            m_rows->refresh();
            rowChanged();
        }
        o = Outcome::refused(m_words.notSaved + storageFailureText(e));
    }
    if (!o.ok) return refuse(o);
    m_duplicate = m_fieldFocused = false;
    m_pending.clear();
    m_status.clear();
    rowSaved();
    return Outcome::done();
}

bool TransactionRules::storedMoney(QString& account, double& amount) {
    TableCursor stored(*m_db, m_rows->table());
    stored.open({{QStringLiteral("ID"), FilterOp::Eq, m_rows->rowId()}});
    if (stored.isEmpty()) return false;
    account = stored.text(m_cols.account);
    amount = movedAmount(stored);
    return true;
}

Outcome TransactionRules::writeRow() {
    TableCursor& c = *m_rows;
    const bool inserting = isNewRow();
    c.setValue(m_cols.yearMonth, yearMonthKey(c.dateTime(m_cols.date).date()));
    if (m_fieldFocused) c.setValue(m_cols.updated, storedNow());
    Transaction tx(*m_db);
    // The balances follow the row as stored, not what the window remembers of it.
    QString oldAccount;
    double oldAmount = 0;
    if (inserting) {
        // Numbers identify transactions (and an income's lines): one another session of the same user took
        // meanwhile is not given twice.
        if (TableCursor::countRows(*m_db, c.table(), {{m_cols.user, FilterOp::Eq, m_state.USER_ID},
                                                      {m_cols.number, FilterOp::Eq, c.text(m_cols.number)}}) > 0) {
            const QString next = nextTransactionNumber(*m_db, m_cols.table, m_cols.user, m_cols.number, m_state.USER_ID);
            if (!transactionNumberFits(next)) return Outcome::refused(m_words.numbersUsedUp);
            c.setValue(m_cols.number, next);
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
    if (!moves.follow(oldAccount, oldAmount, account, movedAmount(c), m_words.accountGone.arg(account))) {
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
    tx.commit();
    showMoves(moves, account);
    return Outcome::done();
}

Outcome TransactionRules::removeStored() {
    BankMoves moves(*m_db, m_state);
    QString account, refusal;
    try {
        Transaction tx(*m_db);
        double amount = 0;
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
    showMoves(moves, account);
    return Outcome::done();
}

void TransactionRules::showMoves(const BankMoves& moves, const QString& account) {
    for (const auto& [number, balance] : moves.balances()) setAccountBalance(number, balance);
    // Every balance shown as stored now, also one another window moved meanwhile.
    reloadBalances();
    if (const int i = findAccount(m_accounts, account); i >= 0) showBalance(i);
}

// ---- lists ----

bool TransactionRules::setType(int index) {
    if (index < 0 || index >= int(m_typeNames.size()) || !touch()) return false;
    m_rows->setValue(m_cols.type, m_typeNames[index]);
    m_lastType = index;
    return true;
}

void TransactionRules::syncSelections(bool emptyIsFree) {
    const bool hasRow = m_rows && (m_rows->isEditing() || m_rows->position() >= 0);
    m_accountIndex = hasRow ? findAccount(m_accounts, m_rows->text(m_cols.account)) : -1;
    const QString payee = hasRow ? m_rows->text(m_cols.payee) : QString();
    m_payeeIndex = findPayee(m_payees, payee, hasRow ? m_rows->text(m_cols.payeeBook) : QString());
    m_payeeFree = m_payeeIndex < 0 && (emptyIsFree || !payee.isEmpty());
    if (m_accountIndex >= 0) showBalance(m_accountIndex);
}

void TransactionRules::pickAccount(int index) {
    if (index < 0 || index >= int(m_accounts.size()) || !touch()) return;
    m_accountIndex = index;
    accountPicked(m_accounts[size_t(index)]);
    showBalance(index);
}

void TransactionRules::pickPayee(int index) {
    if (index < 0 || index >= int(m_payees.size()) || !touch()) return;
    m_rows->setValue(m_cols.payee, m_payees[size_t(index)].name);
    m_rows->setValue(m_cols.payeeBook, m_payees[size_t(index)].book);
    m_payeeIndex = index;
}

void TransactionRules::clearPayee() {
    m_payeeIndex = -1;
    if (!touch()) return;
    m_rows->setValue(m_cols.payee, QString());
    m_rows->setValue(m_cols.payeeBook, QString());
}

void TransactionRules::setPayeeFree(bool free) {
    m_payeeFree = free;
    if (!free && m_rows && (m_rows->isEditing() || !m_rows->isEmpty()))
        m_payeeIndex = findPayee(m_payees, m_rows->text(m_cols.payee), m_rows->text(m_cols.payeeBook));
}

bool TransactionRules::payeeOnFile(const PayeeEntry& payee) {
    const QString otherSideOnly =
        PayRee::typeCode(m_cols.side == PayeeSide::Payees ? PayRee::PayType::Payer : PayRee::PayType::Payee);
    try {
        return TableCursor::countRows(*m_db, Schema::table(QStringLiteral("PayerPayee")),
                                      {{QStringLiteral("PYUSER"), FilterOp::Eq, m_state.USER_ID},
                                       {QStringLiteral("PYPAYNAME"), FilterOp::Eq, payee.name},
                                       {QStringLiteral("PYBOOKID"), FilterOp::Eq, payee.book},
                                       {QStringLiteral("PYPAYTYPE"), FilterOp::Ne, otherSideOnly}}) > 0;
    } catch (const DbError&) {
        return true;
    }
}

void TransactionRules::showBalance(int accountIndex) {
    m_balanceText = QStringLiteral("Bank Balance: ") + formatPicture(m_accounts[size_t(accountIndex)].balance, kBalancePicture);
}

void TransactionRules::setAccountBalance(const QString& account, double balance) {
    if (const int i = findAccount(m_accounts, account); i >= 0) m_accounts[size_t(i)].balance = balance;
}

void TransactionRules::reloadBalances() {
    if (!m_db) return;
    try {
        for (BankAccountEntry& e : m_accounts)
            if (const std::optional<double> stored = openAccountBalance(*m_db, m_state.USER_ID, e.account))
                e.balance = *stored;
    } catch (const DbError&) {
        // A file that cannot be read now leaves the balances last read.
    }
    if (m_accountIndex >= 0 && m_accountIndex < int(m_accounts.size())) showBalance(m_accountIndex);
}

// ---- order, search, refresh ----

Outcome TransactionRules::setSort(Sort s) {
    if (!m_rows) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    {
        Quiet quiet(*this);
        m_rows->setOrder(m_cols.orders[size_t(s)]);
    }
    m_sort = s;
    return Outcome::done();
}

Outcome TransactionRules::find(Sort s, const QString& prefix, bool* found) {
    if (found) *found = false;
    if (const Outcome o = setSort(s); !o.ok || !m_rows || m_rows->isEditing()) return o;
    const QString column = searchedColumn(m_cols, s);
    const TableDef& table = m_rows->table();
    // The rows whose column begins with the prefix follow each other in the column's order, starting at
    // the first value not below the prefix: when that value does not begin with it, no row does.
    Filter f = userFilter();
    f.push_back({column, FilterOp::Ge, prefix});
    QVariantList params;
    const QString where = whereClause(table, f, params);
    const QString sql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 ORDER BY %4, %1 LIMIT 1")
                            .arg(table.quoted(column), table.name(), where, table.quoted(m_cols.user));
    QVariant first;
    try {
        first = m_db->scalar(sql, params);
    } catch (const DbError&) {
        return Outcome::done();
    }
    if (!first.isValid() || !first.toString().startsWith(prefix, Qt::CaseSensitive)) return Outcome::done();
    // The first row with that value in the window's own order.
    const bool moved = m_rows->locate({{column, first}});
    if (found) *found = moved;
    return Outcome::done();
}

Outcome TransactionRules::refresh() {
    if (!m_rows || !m_db) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    {
        Quiet quiet(*this);
        m_rows->refresh();
    }
    loadLists();
    rowChanged();
    return Outcome::done();
}

}  // namespace tb

#include "core/incexp/TransactionRules.h"

#include "core/banking/BankBalance.h"
#include "core/contacts/PayRee.h"
#include "core/incexp/IncInput.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/TransactionNumber.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

namespace tb {

TransactionRules::TransactionRules(AppState& state, Asker& ask, Columns columns)
    : m_state(state), m_ask(ask), m_cols(std::move(columns)) {}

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
    const QString number = IncInput::numberAfter(next - 1);
    if (!number.isEmpty()) m_nextNumber = next + 1;
    return number;
}

// ---- lists ----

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

#include "core/investments/InvestAccountRules.h"

#include "core/banking/BankCodes.h"
#include "core/banking/MoneyMarketSync.h"
#include "core/investments/InvestSummaryUpkeep.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace V = col::InvestAccounts;

namespace {

QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

const QString kOrder = QStringLiteral("VAUSER;VASTATUS;VABOOKID;VACOMPANY;VAACCOUNT");
const QString kOpen = QStringLiteral("A");
const QString kClosed = QStringLiteral("C");
const QString kThreeBlanks = QStringLiteral("   ");

QString quotedTable(const TableDef& t) { return QLatin1Char('"') + t.name() + QLatin1Char('"'); }

// Whether a row of `table` belongs to the user and names the account (both sides trimmed).
bool namesAccount(Database& db, const QString& table, const QString& userColumn, const QString& accountColumn,
                  const QString& user, const QString& account) {
    const TableDef& t = Schema::table(table);
    const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND trim(%3) = ?)")
                            .arg(quotedTable(t), t.quoted(userColumn), t.quoted(accountColumn));
    return db.scalar(sql, {user, account.trimmed()}).toLongLong() != 0;
}

}  // namespace

InvestAccountRules::~InvestAccountRules() = default;

const FieldTable& InvestAccountRules::fields() {
    using K = FieldSpec::Kind;
    static const FieldTable table = {
        {.column = V::VABOOKID, .caption = QStringLiteral("Company Address Book:"), .readOnly = true,
         .objectName = QStringLiteral("Edit1")},
        {.column = V::VACOMPANY, .caption = QStringLiteral("Company Name"), .readOnly = true,
         .objectName = QStringLiteral("Edit2")},
        {.column = V::VACOMPANY2, .caption = QStringLiteral("Account Type:"), .objectName = QStringLiteral("Edit3")},
        {.column = V::VAACCOUNT, .caption = QStringLiteral("Current Account No.:"),
         .hint = QStringLiteral("Enter Current Account Number"), .objectName = QStringLiteral("Edit4")},
        {.column = V::VADESC, .caption = QStringLiteral("Investment Account Description"),
         .hint = QStringLiteral("Enter Investment Account Description"), .wide = true,
         .objectName = QStringLiteral("Edit5")},
        {.column = V::VAMONYMK, .caption = QStringLiteral("Money Market Account No.:"),
         .hint = QStringLiteral("Enter Money Market Account Number"), .objectName = QStringLiteral("Edit6")},
        // Captioned by the window's own label in the old layout; a caption tells the user what it holds.
        {.column = V::VAMNYMKBALC, .caption = QStringLiteral("Money Market Balance:"),
         .hint = QStringLiteral("Enter Money Market Account Balance"), .kind = K::Money,
         .objectName = QStringLiteral("Edit7")},
        {.column = V::VABALNCE, .caption = QStringLiteral("Account Balance:"),
         .hint = QStringLiteral("Enter Account Balance"), .kind = K::Money, .objectName = QStringLiteral("Edit8")},
        {.column = V::VAFRACCNT, .caption = QStringLiteral("Original Account #:"),
         .hint = QStringLiteral("Enter Original Account Number"), .objectName = QStringLiteral("Edit9")},
        {.column = V::VASTRDATE, .caption = QStringLiteral("Start Account Date:"),
         .hint = QStringLiteral("Start Account Date"), .kind = K::Date, .objectName = QStringLiteral("DateEdit1")},
        {.column = V::VACLSDATE, .caption = QStringLiteral("Close Date:"), .hint = QStringLiteral("Close Account Date"),
         .kind = K::Date, .objectName = QStringLiteral("DateEdit2")},
        {.column = V::VATYPE, .caption = {}, .hint = QStringLiteral("Select Retirement or Non Retirement Account"),
         .kind = K::Choice, .objectName = QStringLiteral("CMBINVSTTYPE"), .choices = {kPersonalAccount, kRetirementAccount}},
        {.column = V::VACOMMENT, .caption = QStringLiteral("Comments:"), .hint = QStringLiteral("Comments"),
         .kind = K::Memo, .wide = true, .objectName = QStringLiteral("Memo1")},
    };
    return table;
}

QString InvestAccountRules::typeName(const QString& code) {
    if (code == QLatin1String("P")) return kPersonalAccount;
    if (code == QLatin1String("I")) return kRetirementAccount;
    return code;
}

std::vector<GridColumn> InvestAccountRules::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("User"), V::VAUSER, G::Text, {}, true},
        {QStringLiteral("Book ID"), V::VABOOKID, G::Text, {}, false, 120},
        {.header = QStringLiteral("Company"), .column = V::VACOMPANY, .chars = 20},
        {QStringLiteral("Account Type"), V::VACOMPANY2, G::Text, {}, true},
        {.header = QStringLiteral("Account No."), .column = V::VAACCOUNT, .chars = 12},
        {.header = QStringLiteral("Description"), .column = V::VADESC, .chars = 20},
        {QStringLiteral("Money Market Account"), V::VAMONYMK},
        {QStringLiteral("Balance"), V::VABALNCE, G::Money},
        {.header = QStringLiteral("Status"), .column = V::VASTATUS,
         .meaning = [](const QVariant& v) {
             const QString code = v.toString();
             return code == kClosed ? QStringLiteral("Closed") : (code == kOpen ? QStringLiteral("Open") : code);
         }},
        {QStringLiteral("Start Date"), V::VASTRDATE, G::Date},
        {QStringLiteral("Close Date"), V::VACLSDATE, G::Date},
        {QStringLiteral("Original Account"), V::VAFRACCNT},
        {QStringLiteral("Money Market Balance"), V::VAMNYMKBALC, G::Money},
        {.header = QStringLiteral("Comments"), .column = V::VACOMMENT, .chars = 20},
        {.header = QStringLiteral("Retirement"), .column = V::VATYPE,
         .meaning = [](const QVariant& v) { return typeName(v.toString()); }},
        {QStringLiteral("Date Created"), V::DateCreated, G::DateTime},
        {QStringLiteral("Last Updated"), V::LastUpdate, G::DateTime},
    };
}

Outcome InvestAccountRules::open() {
    close();
    // This window is the investment side of a money-market hand-over while it is open.
    m_state.SYNCHBKMNYACCTN_FLG = bank::kSyncFromInvestWindow;
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_accounts = std::make_unique<TableCursor>(*m_db, V::kTable);
    m_accounts->onNewRecord = [](TableCursor& c) {
        c.setValue(V::VABALNCE, 0.0);
        c.setValue(V::VAMNYMKBALC, 0.0);
        c.setValue(V::VASTATUS, kOpen);
        c.setValue(V::DateCreated, now());
    };
    m_accounts->beforePost = [this](TableCursor& c) { return beforePost(c); };
    try {
        m_accounts->open(currentFilter(), kOrder);
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_accounts.reset();
    }
    rowChanged();
    return Outcome::done();
}

void InvestAccountRules::close() {
    m_accounts.reset();
    m_db.reset();
    if (m_state.SYNCHBKMNYACCTN_FLG == bank::kSyncFromInvestWindow) m_state.SYNCHBKMNYACCTN_FLG.clear();
}

Filter InvestAccountRules::currentFilter() const {
    Filter f{{V::VAUSER, FilterOp::Eq, m_state.USER_ID}};
    if (!showAll) f.push_back({V::VASTATUS, FilterOp::Lt, kClosed});
    return f;
}

QString InvestAccountRules::shownAccount() const { return m_accounts ? m_accounts->text(V::VAACCOUNT) : QString(); }

void InvestAccountRules::rowChanged() {
    if (!m_accounts || m_accounts->state() == TableCursor::State::Insert) return;
    // The box shows the shown account's own status, so a tick meant for one account never reaches another.
    closeAccount = !m_accounts->isEmpty() && m_accounts->text(V::VASTATUS) == kClosed;
}

Outcome InvestAccountRules::setShowAll(bool all) {
    if (const Outcome o = savePending(); !o.ok) return o;
    showAll = all;
    if (!m_accounts) return Outcome::done();
    const qint64 current = m_accounts->rowId();
    m_accounts->open(currentFilter(), kOrder);
    if (current) m_accounts->moveToRowId(current);
    rowChanged();
    return Outcome::done();
}

Outcome InvestAccountRules::newRow() {
    if (!m_accounts) return Outcome::done();
    if (m_accounts->isEditing()) {
        const Outcome pending = save();
        if (!pending.ok) return pending;
    }
    m_state.PRSELECT_FLG = false;
    if (selectCompany) selectCompany();
    // An account without a company would belong to no brokerage: without a choice nothing is added.
    if (!m_state.PRSELECT_FLG) return Outcome::done();
    m_accounts->append();
    m_accounts->setValue(V::VAUSER, m_state.USER_ID);
    m_accounts->setValue(V::VABOOKID, m_state.PRBOOKID);
    m_accounts->setValue(V::VACOMPANY, m_state.PRCOMPANY);
    m_accounts->setValue(V::VACOMPANY2, m_state.PRCOMPANY2);
    m_accounts->setValue(V::VADESC, m_state.PRCOMPANY + QStringLiteral(" Account Description"));
    m_accounts->setValue(V::VABALNCE, 0.0);
    m_accounts->setValue(V::VASTRDATE, now());
    // The list shows an entry from the start: a personal account unless the user picks the other.
    m_accounts->setValue(V::VATYPE, QStringLiteral("P"));
    m_state.PRSELECT_FLG = false;
    closeAccount = false;
    return {true, {}, Outcome::Channel::None, V::VAACCOUNT};
}

Outcome InvestAccountRules::setField(const QString& column, const QString& text) {
    if (!m_accounts) return Outcome::done();
    if (m_accounts->isEmpty() && !m_accounts->isEditing()) return Outcome::done();
    if (!m_accounts->isEditing()) m_accounts->edit();
    TableCursor& c = *m_accounts;
    if (column == V::VABALNCE || column == V::VAMNYMKBALC) {
        const bool moneyMarket = column == V::VAMNYMKBALC;
        const QString what = moneyMarket ? QStringLiteral("      Money Market Balance") : QStringLiteral("      Account Balance");
        bool ok = true;
        const double v = text.trimmed().isEmpty() ? 0.0 : parseNumber(text, &ok);
        if (!ok) return Outcome::refused(what + QStringLiteral(" must be an amount, such as 1250.00"), column);
        // Purchases are paid from the money market and refused when it cannot pay: it never holds less
        // than nothing.
        if (moneyMarket && moneyLess(v, 0.0))
            return Outcome::refused(what + QStringLiteral(" cannot be below zero."), column);
        c.setValue(column, roundToCents(v));
    } else if (column == V::VASTRDATE || column == V::VACLSDATE) {
        const QString caption = column == V::VASTRDATE ? QStringLiteral("      Start Account Date") : QStringLiteral("      Close Date");
        const QDate d = parseShortDate(text);
        // An emptied close date (the field reads as a day before 1900 then) means the account has none.
        if (column == V::VACLSDATE && (text.trimmed().isEmpty() || (d.isValid() && d.year() < 1900))) {
            c.setValue(column, QVariant());
            return Outcome::done();
        }
        if (!d.isValid() || d.year() < 1900 || d.year() > 2099)
            return Outcome::refused(caption + QStringLiteral(" must be a date between 1900 and 2099"), column);
        c.setValue(column, QDateTime(d, QTime(0, 0)));
    } else if (column == V::VATYPE) {
        if (text == kPersonalAccount || text == kRetirementAccount) c.setValue(column, text.left(1));
    } else if (column == V::VAACCOUNT) {
        c.setValue(column, text);
        // The number the account was opened under is kept as its original number.
        if (c.state() == TableCursor::State::Insert || c.text(V::VAFRACCNT).trimmed().isEmpty())
            c.setValue(V::VAFRACCNT, text);
    } else if (column == V::VACOMPANY2 || column == V::VADESC || column == V::VAMONYMK || column == V::VAFRACCNT ||
               column == V::VACOMMENT) {
        c.setValue(column, text);
    }
    return Outcome::done();
}

bool InvestAccountRules::usedByTransactions(const QString& account) {
    if (!m_db) return false;
    namespace R = col::InvestTransact;
    try {
        return namesAccount(*m_db, R::kTable, R::VRUSER, R::VRACCOUNT, m_state.USER_ID, account);
    } catch (const DbError&) {
        return false;  // a table that cannot be read does not stand in the way
    }
}

Outcome InvestAccountRules::setCloseAccount(bool checked) {
    closeAccount = checked;
    if (!m_accounts || (m_accounts->isEmpty() && !m_accounts->isEditing())) return Outcome::done();
    if (!checked) {
        // Reopening needs no question; the next post stores the account as open.
        if (!m_accounts->isEditing()) m_accounts->edit();
        return Outcome::done();
    }
    const QString account = shownAccount();
    // The balance the account holds now: one typed in this edit, else the stored one (posts in the
    // transaction window move it while this window shows the row).
    double balance = m_accounts->number(V::VABALNCE);
    if (m_accounts->state() == TableCursor::State::Edit && !m_accounts->isModified(V::VABALNCE))
        if (const auto s = stored(m_accounts->rowId())) balance = s->balance;
    if (!moneyIsZero(balance)) {
        closeAccount = false;
        return Outcome::refused(kThreeBlanks + account + kAccountHasBalance, V::VASTATUS);
    }
    if (usedByTransactions(account)) {
        closeAccount = false;
        return Outcome::refused(kThreeBlanks + account + kAccountUsesTransactions, V::VASTATUS);
    }
    if (!m_ask.yes(kCloseAccountQuestion + account + QStringLiteral(" ?"))) {
        closeAccount = false;
        return Outcome::refused({});
    }
    if (!m_accounts->isEditing()) m_accounts->edit();
    m_accounts->setValue(V::VASTATUS, kClosed);
    return Outcome::done();
}

std::optional<InvestAccountRules::Stored> InvestAccountRules::stored(qint64 rowId) {
    if (!m_db || rowId == 0) return std::nullopt;
    const TableDef& t = Schema::table(V::kTable);
    Statement st = m_db->prepare(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE rowid = ?")
                                     .arg(t.quoted(V::VAACCOUNT), t.quoted(V::VABALNCE), t.quoted(V::VAMNYMKBALC),
                                          t.quoted(V::VASTATUS), quotedTable(t)));
    st.bindAll({rowId});
    if (!st.step()) return std::nullopt;
    return Stored{st.text(0), st.real(1), st.value(1).isNull(), st.real(2), st.value(2).isNull(), st.text(3)};
}

bool InvestAccountRules::beforePost(TableCursor& c) {
    // Runs inside the save's transaction: what is read here is what the post writes over.
    const bool inserting = c.state() == TableCursor::State::Insert;
    std::optional<Stored> before;
    if (!inserting) {
        before = stored(c.rowId());
        if (!before) {
            m_refusal = Outcome::refused(QStringLiteral("      This Investment Account was deleted meanwhile."));
            return false;
        }
    }
    const QString number = c.text(V::VAACCOUNT);
    // Transactions, history and the account lists find an account by its number.
    if (number.trimmed().isEmpty()) {
        m_refusal = Outcome::refused(QStringLiteral("      Current Account No. must be entered."), V::VAACCOUNT);
        return false;
    }
    const TableDef& t = c.table();
    const bool taken =
        c.database()
            .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND trim(%3) = ? AND rowid <> ?)")
                        .arg(quotedTable(t), t.quoted(V::VAUSER), t.quoted(V::VAACCOUNT)),
                    {m_state.USER_ID, number.trimmed(), c.rowId()})
            .toLongLong() != 0;
    if (taken) {
        m_refusal = Outcome::refused(QStringLiteral("      Investment Account No. - ") + number + QStringLiteral(" already present."),
                                     V::VAACCOUNT);
        return false;
    }
    // Transactions carry the number: renumbering here would leave them in an account that no longer exists.
    if (!inserting && number.trimmed() != before->account.trimmed() && usedByTransactions(before->account)) {
        m_refusal = Outcome::refused(kThreeBlanks + before->account +
                                         QStringLiteral(" uses Investment Transaction Table - Please use Change "
                                                        "Investment Account Number."),
                                     V::VAACCOUNT);
        return false;
    }
    // Closing is decided on the stored figures, however the box came to be ticked.
    if (closeAccount && (inserting || before->status != kClosed)) {
        const bool typed = inserting || c.isModified(V::VABALNCE);
        const double balance = typed ? c.number(V::VABALNCE) : before->balance;
        QString why;
        if (!moneyIsZero(balance)) why = kAccountHasBalance;
        else if (!inserting && usedByTransactions(before->account)) why = kAccountUsesTransactions;
        if (!why.isEmpty()) {
            m_refusal = Outcome::refused(kThreeBlanks + number + why, V::VASTATUS);
            return false;
        }
    }
    c.setValue(V::VAUSER, m_state.USER_ID);
    const QString status = closeAccount ? kClosed : kOpen;
    if (inserting || before->status != status) c.setValue(V::VASTATUS, status);
    c.setValue(V::LastUpdate, now());
    handOverMoneyMarket(c, before);
    if (c.isNull(V::VABALNCE) && (inserting || before->balanceNull)) c.setValue(V::VABALNCE, 0.0);
    if (c.isNull(V::VAMNYMKBALC) && (inserting || before->moneyMarketNull)) c.setValue(V::VAMNYMKBALC, 0.0);
    return true;
}

void InvestAccountRules::handOverMoneyMarket(TableCursor& c, const std::optional<Stored>& before) {
    if (!m_state.USEINVSTACCNTMM_FLG || m_state.SYNCHBKMNYACCTN_FLG != bank::kSyncFromInvestWindow) return;
    const QString bankAccount = c.text(V::VAMONYMK).trimmed();
    if (c.isNull(V::VAMONYMK) || bankAccount.isEmpty()) return;
    // Only a balance typed in this post is the user's; any other is the stored one, which transaction
    // posts keep moving while this window shows the row.
    const bool typed = !before || c.isModified(V::VAMNYMKBALC);
    if (typed ? c.isNull(V::VAMNYMKBALC) : before->moneyMarketNull) return;
    const double balance = typed ? c.number(V::VAMNYMKBALC) : before->moneyMarket;
    SynchBankAccnttoInvstMM(c.database(), m_state, bankAccount, balance);
}

Outcome InvestAccountRules::save() {
    if (!m_accounts || !m_accounts->isEditing()) return Outcome::done();
    m_refusal = Outcome::done();
    try {
        Transaction tx(*m_db);
        if (!m_accounts->post()) return m_refusal;
        tx.commit();
    } catch (const DbError& e) {
        // Nothing was kept; what the user typed stays, to be posted again or cancelled.
        if (!m_accounts->isEditing()) m_accounts->refresh();
        return Outcome::refused(e.message());
    }
    rowChanged();
    return Outcome::done();
}

Outcome InvestAccountRules::cancel() {
    if (m_accounts && m_accounts->isEditing()) {
        m_accounts->cancel();
        // Show the account as stored: its balances may have moved while it was being edited.
        m_accounts->invalidate(m_accounts->rowId());
    }
    rowChanged();
    return Outcome::done();
}

Outcome InvestAccountRules::recalculate() {
    if (!m_accounts || (m_accounts->isEmpty() && !m_accounts->isEditing())) return Outcome::done();
    // A new account holds nothing yet; an edit is saved first so that the total is posted with it.
    if (m_accounts->state() == TableCursor::State::Insert) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    const QString account = shownAccount();
    const qint64 id = m_accounts->rowId();
    m_refusal = Outcome::done();
    try {
        Transaction tx(*m_db);
        const double total = InvestSummaryUpkeep(*m_db, m_state.USER_ID).recalculateAccount(account);
        // Posted like any edit of the account, so the status and the money-market hand-over follow.
        m_accounts->invalidate(id);
        m_accounts->edit();
        m_accounts->setValue(V::VABALNCE, total);
        if (!m_accounts->post()) {
            m_accounts->cancel();
            return m_refusal;
        }
        tx.commit();
    } catch (const DbError& e) {
        if (m_accounts->isEditing()) m_accounts->cancel();
        m_accounts->refresh();
        return Outcome::refused(e.message());
    }
    rowChanged();
    return Outcome::done();
}

Outcome InvestAccountRules::deleteCurrent() {
    if (!m_accounts) return Outcome::refused({});
    if (m_accounts->state() == TableCursor::State::Insert) {
        // An account never posted is simply dropped.
        m_accounts->cancel();
        rowChanged();
        return Outcome::done();
    }
    if (m_accounts->isEmpty()) return Outcome::refused({});
    // The stored account decides, not an edit not yet posted.
    if (m_accounts->isEditing()) m_accounts->cancel();
    const QString account = shownAccount();
    if (usedByTransactions(account)) {
        m_ask.ok(kThreeBlanks + account + kAccountUsesTransactions);
        return Outcome::refused({});
    }
    // Price points entered for the account's holdings would be left without their account, and a marked
    // one would still count in the summary.
    namespace H = col::InvestHistory;
    bool history = false;
    try {
        history = namesAccount(*m_db, H::kTable, H::VHUSER, H::VHACCOUNT, m_state.USER_ID, account);
    } catch (const DbError&) {
    }
    if (history) {
        m_ask.ok(kThreeBlanks + account +
                 QStringLiteral(" uses Investment History Table - Please Delete Investment History First."));
        return Outcome::refused({});
    }
    if (!m_ask.yes(kDeleteAccountQuestion + account + QStringLiteral(" ?"))) return Outcome::refused({});
    try {
        Transaction tx(*m_db);
        m_accounts->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_accounts->refresh();
        return Outcome::refused(e.message());
    }
    rowChanged();
    return Outcome::done();
}

}  // namespace tb

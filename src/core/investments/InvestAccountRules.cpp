#include "core/investments/InvestAccountRules.h"

#include "core/banking/BankCodes.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/StorageRefusal.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

namespace tb {

namespace V = col::InvestAccounts;

namespace {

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

const DataView& InvestAccountRules::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    static const DataView view{
        .fields =
            {
                {.column = V::VABOOKID, .caption = QStringLiteral("Company Address Book:"), .readOnly = true},
                {.column = V::VACOMPANY, .caption = QStringLiteral("Company Name"), .readOnly = true},
                {.column = V::VACOMPANY2, .caption = QStringLiteral("Account Type:")},
                {.column = V::VAACCOUNT, .caption = QStringLiteral("Current Account No.:"),
                 .hint = QStringLiteral("Enter Current Account Number")},
                {.column = V::VADESC, .caption = QStringLiteral("Investment Account Description"),
                 .hint = QStringLiteral("Enter Investment Account Description"), .wide = true},
                {.column = V::VAMONYMK, .caption = QStringLiteral("Money Market Account No.:"),
                 .hint = QStringLiteral("Enter Money Market Account Number")},
                // Captioned by the window's own label in the old layout; a caption tells the user what it holds.
                {.column = V::VAMNYMKBALC, .caption = QStringLiteral("Money Market Balance:"),
                 .hint = QStringLiteral("Enter Money Market Account Balance"), .kind = K::Money},
                {.column = V::VABALNCE, .caption = QStringLiteral("Account Balance:"),
                 .hint = QStringLiteral("Enter Account Balance"), .kind = K::Money},
                {.column = V::VAFRACCNT, .caption = QStringLiteral("Original Account #:"),
                 .hint = QStringLiteral("Enter Original Account Number")},
                {.column = V::VASTRDATE, .caption = QStringLiteral("Start Account Date:"),
                 .hint = QStringLiteral("Start Account Date"), .kind = K::Date},
                {.column = V::VACLSDATE, .caption = QStringLiteral("Close Date:"), .hint = QStringLiteral("Close Account Date"),
                 .kind = K::Date},
                {.column = V::VATYPE, .caption = {}, .hint = QStringLiteral("Select Retirement or Non Retirement Account"),
                 .kind = K::Choice, .choices = {kPersonalAccount, kRetirementAccount}},
                {.column = V::VACOMMENT, .caption = QStringLiteral("Comments:"), .hint = QStringLiteral("Comments"),
                 .kind = K::Memo, .wide = true},
            },
        .grid =
            {
                {QStringLiteral("User"), V::VAUSER, G::Text, {}, true},
                {QStringLiteral("Book ID"), V::VABOOKID, G::Text, {}, false, 120},
                {.header = QStringLiteral("Company"), .column = V::VACOMPANY, .chars = 20},
                {QStringLiteral("Account Type"), V::VACOMPANY2, G::Text, {}, true},
                {.header = QStringLiteral("Account No."), .column = V::VAACCOUNT, .chars = 12},
                {.header = QStringLiteral("Description"), .column = V::VADESC, .chars = 20},
                {QStringLiteral("Money Market Account"), V::VAMONYMK},
                {QStringLiteral("Balance"), V::VABALNCE, G::Money},
                {.header = QStringLiteral("Status"), .column = V::VASTATUS, .meaning = [](const QVariant& v) {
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
            },
    };
    return view;
}

QString InvestAccountRules::typeName(const QString& code) {
    if (code == QLatin1String("P")) return kPersonalAccount;
    if (code == QLatin1String("I")) return kRetirementAccount;
    return code;
}

Outcome InvestAccountRules::open() {
    close();
    // This window is the investment side of a money-market hand-over while it is open.
    m_state.SYNCHBKMNYACCTN_FLG = bank::kSyncFromInvestWindow;
    openTable(V::kTable, currentFilter(), orderOf({V::VAUSER, V::VASTATUS, V::VABOOKID, V::VACOMPANY, V::VAACCOUNT}),
              {V::DateCreated, V::LastUpdate});
    rowChanged();
    return Outcome::done();
}

void InvestAccountRules::newRecord(TableCursor& c) {
    c.setValue(V::VABALNCE, 0.0);
    c.setValue(V::VAMNYMKBALC, 0.0);
    c.setValue(V::VASTATUS, kOpen);
}

void InvestAccountRules::close() {
    TableRules::close();
    if (m_state.SYNCHBKMNYACCTN_FLG == bank::kSyncFromInvestWindow) m_state.SYNCHBKMNYACCTN_FLG.clear();
}

Filter InvestAccountRules::currentFilter() const {
    Filter f{{V::VAUSER, FilterOp::Eq, m_state.USER_ID}};
    if (!showAll) f.push_back({V::VASTATUS, FilterOp::Lt, kClosed});
    return f;
}

QString InvestAccountRules::shownAccount() { return cursor() ? cursor()->text(V::VAACCOUNT) : QString(); }

void InvestAccountRules::rowChanged() {
    const TableCursor* c = cursor();
    if (!c || c->state() == TableCursor::State::Insert) return;
    // The box shows the shown account's own status, so a tick meant for one account never reaches another.
    closeAccount = !c->isEmpty() && c->text(V::VASTATUS) == kClosed;
}

Outcome InvestAccountRules::setShowAll(bool all) {
    if (const Outcome o = savePending(); !o.ok) return o;
    showAll = all;
    reopenWith(currentFilter());
    rowChanged();
    return Outcome::done();
}

QString InvestAccountRules::fillFromCompany(TableCursor& c, const CompanyChoice& company) {
    c.setValue(V::VAUSER, m_state.USER_ID);
    c.setValue(V::VABOOKID, company.bookId);
    c.setValue(V::VACOMPANY, company.company);
    c.setValue(V::VACOMPANY2, company.company2);
    c.setValue(V::VADESC, company.company + QStringLiteral(" Account Description"));
    c.setValue(V::VASTRDATE, stamp());
    // The list shows an entry from the start: a personal account unless the user picks the other.
    c.setValue(V::VATYPE, QStringLiteral("P"));
    closeAccount = false;
    return V::VAACCOUNT;
}

Outcome InvestAccountRules::setField(const QString& column, const QString& text) {
    if (!startEditing()) return Outcome::done();
    TableCursor& c = *cursor();
    if (column == V::VABALNCE || column == V::VAMNYMKBALC) {
        const bool moneyMarket = column == V::VAMNYMKBALC;
        const QString what = moneyMarket ? QStringLiteral("      Money Market Balance") : QStringLiteral("      Account Balance");
        const std::optional<double> v = typedAmount(text);
        if (!v) return notAnAmount(what, column);
        // Purchases are paid from the money market and refused when it cannot pay: it never holds less
        // than nothing.
        if (moneyMarket && moneyLess(*v, 0.0))
            return Outcome::refused(what + QStringLiteral(" cannot be below zero."), column);
        c.setValue(column, roundToCents(*v));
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
        // Transactions and posts find the account by its number: blanks typed around it are not part of it.
        const QString number = text.trimmed();
        c.setValue(column, number);
        // The number the account was opened under is kept as its original number.
        if (c.state() == TableCursor::State::Insert || c.text(V::VAFRACCNT).trimmed().isEmpty())
            c.setValue(V::VAFRACCNT, number);
    } else if (column == V::VACOMPANY2 || column == V::VADESC || column == V::VAMONYMK || column == V::VAFRACCNT ||
               column == V::VACOMMENT) {
        c.setValue(column, text);
    }
    return Outcome::done();
}

bool InvestAccountRules::usedByTransactions(const QString& account) {
    if (!database()) return false;
    namespace R = col::InvestTransact;
    try {
        return namesAccount(*database(), R::kTable, R::VRUSER, R::VRACCOUNT, m_state.USER_ID, account);
    } catch (const DbError&) {
        return false;  // a table that cannot be read does not stand in the way
    }
}

Outcome InvestAccountRules::setCloseAccount(bool checked) {
    closeAccount = checked;
    TableCursor* c = cursor();
    if (!c || (c->isEmpty() && !c->isEditing())) return Outcome::done();
    if (!checked) {
        // Reopening needs no question; the next post stores the account as open.
        startEditing();
        return Outcome::done();
    }
    const QString account = shownAccount();
    // The balance the account holds now: one typed in this edit, else the stored one (posts in the
    // transaction window move it while this window shows the row).
    double balance = c->number(V::VABALNCE);
    if (c->state() == TableCursor::State::Edit && !c->isModified(V::VABALNCE))
        if (const auto s = stored(c->rowId())) balance = s->balance;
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
    startEditing();
    c->setValue(V::VASTATUS, kClosed);
    return Outcome::done();
}

std::optional<StoredInvestAccount> InvestAccountRules::stored(qint64 rowId) {
    if (!database()) return std::nullopt;
    return storedInvestAccount(*database(), rowId);
}

Outcome InvestAccountRules::checkRow(TableCursor& c) {
    // Runs inside the save's transaction: what is read here is what the post writes over.
    const bool inserting = c.state() == TableCursor::State::Insert;
    std::optional<StoredInvestAccount> before;
    if (!inserting) {
        before = stored(c.rowId());
        if (!before) return Outcome::refused(kInvestAccountGone);
    }
    const QString number = c.text(V::VAACCOUNT);
    if (const Outcome o = checkInvestAccountNumber(c.database(), m_state.USER_ID, number, c.rowId()); !o.ok) return o;
    // Transactions carry the number: renumbering here would leave them in an account that no longer exists.
    if (!inserting && number.trimmed() != before->account.trimmed() && usedByTransactions(before->account))
        return Outcome::refused(kThreeBlanks + before->account +
                                    QStringLiteral(" uses Investment Transaction Table - Please use Change "
                                                   "Investment Account Number."),
                                V::VAACCOUNT);
    // Closing is decided on the stored figures, however the box came to be ticked.
    if (closeAccount && (inserting || before->status != kClosed)) {
        const bool typed = inserting || c.isModified(V::VABALNCE);
        const double balance = typed ? c.number(V::VABALNCE) : before->balance;
        QString why;
        if (!moneyIsZero(balance)) why = kAccountHasBalance;
        else if (!inserting && usedByTransactions(before->account)) why = kAccountUsesTransactions;
        if (!why.isEmpty()) return Outcome::refused(kThreeBlanks + number + why, V::VASTATUS);
    }
    c.setValue(V::VAUSER, m_state.USER_ID);
    const QString status = closeAccount ? kClosed : kOpen;
    if (inserting || before->status != status) c.setValue(V::VASTATUS, status);
    handOverMoneyMarket(c, before);
    if (c.isNull(V::VABALNCE) && (inserting || before->balanceNull)) c.setValue(V::VABALNCE, 0.0);
    if (c.isNull(V::VAMNYMKBALC) && (inserting || before->moneyMarketNull)) c.setValue(V::VAMNYMKBALC, 0.0);
    return Outcome::done();
}

void InvestAccountRules::handOverMoneyMarket(TableCursor& c, const std::optional<StoredInvestAccount>& before) {
    if (m_state.SYNCHBKMNYACCTN_FLG != bank::kSyncFromInvestWindow || c.isNull(V::VAMONYMK)) return;
    // Only a balance typed in this post is the user's; any other is the stored one, which transaction
    // posts keep moving while this window shows the row.
    const bool typed = !before || c.isModified(V::VAMNYMKBALC);
    if (typed ? c.isNull(V::VAMNYMKBALC) : before->moneyMarketNull) return;
    const double balance = typed ? c.number(V::VAMNYMKBALC) : before->moneyMarket;
    handOverInvestMoneyMarket(c.database(), m_state, c.text(V::VAMONYMK), balance);
}

Outcome InvestAccountRules::recalculate() {
    TableCursor* c = cursor();
    if (!c || (c->isEmpty() && !c->isEditing())) return Outcome::done();
    // A new account holds nothing yet; an edit is saved first so that the total is posted with it.
    if (c->state() == TableCursor::State::Insert) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    const qint64 id = c->rowId();
    // Posted like any edit of the account, so the status and the money-market hand-over follow; this window
    // is the investment side of the hand-over while it is the one open.
    Outcome posted = Outcome::done();
    try {
        Transaction tx(*database());
        posted = recalculateInvestAccount(*database(), m_state, id,
                                          m_state.SYNCHBKMNYACCTN_FLG == bank::kSyncFromInvestWindow);
        if (posted.ok) tx.commit();
    } catch (const DbError& e) {
        posted = Outcome::refused(saveFailedPrefix() + storageFailureText(e));
    }
    // The account shows as stored now: the new total, or what it was when the file did not take it.
    c->invalidate(id);
    c->refresh();
    rowChanged();
    return posted;
}

Outcome InvestAccountRules::deleteCurrent() {
    TableCursor* c = cursor();
    if (!c) return Outcome::refused({});
    // An account never posted is simply dropped.
    if (dropUnposted()) return Outcome::done();
    if (c->isEmpty()) return Outcome::refused({});
    // The stored account decides, not an edit not yet posted.
    if (c->isEditing()) c->cancel();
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
        history = namesAccount(*database(), H::kTable, H::VHUSER, H::VHACCOUNT, m_state.USER_ID, account);
    } catch (const DbError&) {
    }
    if (history) {
        m_ask.ok(kThreeBlanks + account +
                 QStringLiteral(" uses Investment History Table - Please Delete Investment History First."));
        return Outcome::refused({});
    }
    if (!m_ask.yes(kDeleteAccountQuestion + account + QStringLiteral(" ?"))) return Outcome::refused({});
    return removeStored();
}

}  // namespace tb

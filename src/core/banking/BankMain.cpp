#include "core/banking/BankMain.h"

#include "core/banking/BankBalance.h"
#include "core/banking/BankCodes.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/banking/MoneyMarketSync.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace B = col::BankAccounts;
namespace CF = col::CheckFile;

namespace {

// The account as the file holds it now. Other windows move its balance (every expense and income
// saved on it) while this window edits it, so a post decides on these values, not on the edit buffer
// filled when editing began.
struct StoredAccount {
    QString number;
    QString type;
    QString status;
    double balance = 0.0;
};

std::optional<StoredAccount> storedAccount(Database& db, qint64 rowId) {
    const TableDef& t = Schema::table(B::kTable);
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE rowid = ?")
                                  .arg(t.quoted(B::BKACCNT), t.quoted(B::BKTYPE),
                                       t.quoted(B::BKSTATUS), t.quoted(B::BKBALNCE),
                                       QLatin1Char('"') + t.name() + QLatin1Char('"')));
    st.bindAll({rowId});
    if (!st.step()) return std::nullopt;
    return StoredAccount{st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                         st.value(3).toDouble()};
}
// What names the user's account `number`, in the words of the refusal; empty when nothing does.
// Expenses, incomes and transfers find their account by its exact number (a blank-padded copy is counted
// too, as the delete test does); an investment account's money-market link is matched trimmed.
QString usersOfNumber(Database& db, const QString& user, const QString& number) {
    struct Use {
        const QString& table;
        const QString& userColumn;
        const QString& accountColumn;
        bool trimmed;
        const char* what;
    };
    const Use uses[] = {
        {col::Expenses::kTable, col::Expenses::EXUSER, col::Expenses::EXBKACCNT, false, "Expense Transactions"},
        {col::Income::kTable, col::Income::INUSER, col::Income::INBKACCNT, false, "Income Transactions"},
        {col::InvestAccounts::kTable, col::InvestAccounts::VAUSER, col::InvestAccounts::VAMONYMK, true,
         "Investment Accounts"},
        {col::BankTransfers::kTable, col::BankTransfers::BTUSER, col::BankTransfers::BTFRACCNT, false, "Bank Transfers"},
        {col::BankTransfers::kTable, col::BankTransfers::BTUSER, col::BankTransfers::BTTOACCNT, false, "Bank Transfers"},
    };
    for (const Use& u : uses) {
        const TableDef& t = Schema::table(u.table);
        const QString account = t.quoted(u.accountColumn);
        const QString sql =
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\" WHERE %2 = ? AND %3)")
                .arg(t.name(), t.quoted(u.userColumn),
                     u.trimmed ? QStringLiteral("trim(%1) = ?").arg(account) : QStringLiteral("%1 IN (?, ?)").arg(account));
        const QVariantList params = u.trimmed ? QVariantList{user, number.trimmed()}
                                              : QVariantList{user, number, number.trimmed()};
        if (db.scalar(sql, params).toLongLong() != 0) return QString::fromLatin1(u.what);
    }
    return {};
}

// The check layout of an account belongs to it (with the last check number printed): it follows a new
// number, unless a layout left by a deleted account already holds that number.
void moveCheckLayout(Database& db, const QString& user, const QString& from, const QString& to) {
    const TableDef& t = Schema::table(CF::kTable);
    const QString userCol = t.quoted(CF::CKUSER);
    const QString accountCol = t.quoted(CF::CKBKACCNT);
    const QString table = QLatin1Char('"') + t.name() + QLatin1Char('"');
    if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?)").arg(table, userCol, accountCol),
                  {user, to})
            .toLongLong() != 0)
        return;
    db.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?").arg(table, accountCol, userCol),
           {to, user, from});
}
}  // namespace

const DataView& BankMain::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    static const DataView view{
        .fields =
            {
                {.column = B::BKBANK, .caption = QStringLiteral("Bank Name"), .hint = QStringLiteral("Bank Name")},
                {.column = B::BKACCNT, .caption = QStringLiteral("Bank Account No."), .hint = QStringLiteral("Bank Account")},
                {.column = B::BKDESC, .caption = QStringLiteral("Bank Account Description"),
                 .hint = QStringLiteral("Bank Description"), .wide = true},
                {.column = B::BKBALNCE, .caption = QStringLiteral("Bank Balance"),
                 .hint = QStringLiteral("Bank Balance"), .kind = K::Money},
                {.column = B::BKCRTDATE, .caption = QStringLiteral("Start Date"),
                 .hint = QStringLiteral("Account Start Date"), .kind = K::Date},
            },
        .grid =
            {
                {QStringLiteral("User"), B::BKUSER, G::Text, {}, true},
                {QStringLiteral("Book ID"), B::BKBOOKID},
                {.header = QStringLiteral("Bank"), .column = B::BKBANK, .chars = 20},
                {.header = QStringLiteral("Account No."), .column = B::BKACCNT, .chars = 12},
                {.header = QStringLiteral("Description"), .column = B::BKDESC, .chars = 20},
                {.header = QStringLiteral("Type"), .column = B::BKTYPE,
                 .meaning = [](const QVariant& v) { return typeName(v.toString()); }},
                {QStringLiteral("Balance"), B::BKBALNCE, G::Money},
                {QStringLiteral("Date Created"), B::DateCreated, G::DateTime},
                {QStringLiteral("Last Updated"), B::LastUpdated, G::DateTime},
                {.header = QStringLiteral("Status"), .column = B::BKSTATUS, .meaning = [](const QVariant& v) {
                     const QString code = v.toString();
                     return code == bank::kClosed ? QStringLiteral("Closed") : (code == bank::kOpen ? QStringLiteral("Open") : code);
                 }},
            },
    };
    return view;
}

QString BankMain::typeName(const QString& code) {
    if (code == typeCode(AccountType::Savings)) return QStringLiteral("Savings");
    if (code == typeCode(AccountType::Checking)) return QStringLiteral("Checking");
    if (code == typeCode(AccountType::CD)) return QStringLiteral("CD");
    if (code == typeCode(AccountType::Liability)) return QStringLiteral("Liability (Loan)");
    return code;
}

Outcome BankMain::open() {
    openTable(B::kTable, currentFilter(), orderOf({B::BKUSER, B::BKACCNT}), {B::DateCreated, B::LastUpdated});
    m_state.SYNCHBKMNYACCTN_FLG = bank::kSyncFromBankWindow;
    rowChanged();
    return Outcome::done();
}

void BankMain::close() {
    TableRules::close();
    m_state.SYNCHBKMNYACCTN_FLG.clear();
}

Filter BankMain::currentFilter() const {
    Filter f{{B::BKUSER, FilterOp::Eq, m_state.USER_ID}};
    if (!showAll) f.push_back({B::BKSTATUS, FilterOp::Eq, bank::kOpen});
    return f;
}

void BankMain::newRecord(TableCursor& c) {
    c.setValue(B::BKTYPE, bank::kTypeNotChosen);
    c.setValue(B::BKBALNCE, 0.0);
    c.setValue(B::BKSTATUS, bank::kOpen);
    c.setValue(B::BKCRTDATE, stamp());
}

QString BankMain::typeCode(AccountType t) {
    switch (t) {
    case AccountType::Savings:
        return bank::kSavings;
    case AccountType::Checking:
        return bank::kChecking;
    case AccountType::CD:
        return bank::kCD;
    case AccountType::Liability:
        return bank::kLiability;
    }
    return bank::kChecking;
}

void BankMain::rowChanged() {
    const TableCursor* c = cursor();
    if (!c || c->state() == TableCursor::State::Insert || c->isEmpty()) return;
    PRBKACCNT = c->text(B::BKACCNT);
    const QString code = c->text(B::BKTYPE);
    for (AccountType t : {AccountType::Savings, AccountType::Checking, AccountType::CD, AccountType::Liability})
        if (code == typeCode(t)) type = t;
    // The close box shows the shown account's own status, so that a tick meant for one account is
    // never carried to the next one and posted there.
    closeAccount = c->text(B::BKSTATUS) == bank::kClosed;
}

QString BankMain::fillFromCompany(TableCursor& c, const CompanyChoice& company) {
    c.setValue(B::BKUSER, m_state.USER_ID);
    c.setValue(B::BKBOOKID, company.bookId);
    c.setValue(B::BKBANK, company.company);
    c.setValue(B::BKACCNT, company.company2);
    c.setValue(B::BKDESC, company.company + QStringLiteral(" Description"));
    // The type, balance, status and opening day are every new account's (newRecord).
    closeAccount = false;
    return B::BKACCNT;
}

Outcome BankMain::setCloseAccount(bool checked) {
    closeAccount = checked;
    if (!startEditing()) return Outcome::done();
    if (checked && !moneyIsZero(balanceNow(*cursor()))) {
        closeAccount = false;
        return Outcome::refused(kBalanceMustBeZeroToClose, B::BKSTATUS);
    }
    return Outcome::done();
}

void BankMain::setShowAll(bool checked) {
    showAll = checked;
    if (!cursor()) return;
    if (cursor()->isEditing()) cursor()->cancel();
    reopenWith(currentFilter());
    rowChanged();
}

Outcome BankMain::setField(const QString& column, const QString& text) {
    if (!startEditing()) return Outcome::done();
    TableCursor& c = *cursor();
    if (column == B::BKBALNCE) {
        const std::optional<double> v = typedAmount(text);
        if (!v) return notAnAmount(QStringLiteral("      Bank Balance"), B::BKBALNCE);
        c.setValue(column, *v);
    } else if (column == B::BKCRTDATE) {
        const std::optional<QDateTime> day = typedDay(text);
        if (!day) return Outcome::refused(QStringLiteral("      Start Date must be a date"), B::BKCRTDATE);
        c.setValue(column, *day);
    } else if (column == B::BKBANK || column == B::BKACCNT ||
               column == B::BKDESC) {
        c.setValue(column, text);
    }
    return Outcome::done();
}

double BankMain::balanceNow(TableCursor& c) const {
    if (c.state() == TableCursor::State::Insert || c.isModified(B::BKBALNCE))
        return c.number(B::BKBALNCE);
    const std::optional<StoredAccount> stored = storedAccount(c.database(), c.rowId());
    return stored ? stored->balance : c.number(B::BKBALNCE);
}

Outcome BankMain::checkRow(TableCursor& c) {
    // Runs inside the save's transaction: what is read here is what the post writes over.
    const bool inserting = c.state() == TableCursor::State::Insert;
    std::optional<StoredAccount> stored;
    if (!inserting) {
        stored = storedAccount(c.database(), c.rowId());
        if (!stored) return Outcome::refused(QStringLiteral("      This Bank Account was deleted meanwhile."));
    }
    const QString code = typeCode(type);
    // Only a balance the user typed in this post is his; any other is the stored one, which expenses
    // and incomes keep moving. A loan's balance is kept at or below zero when he types it; an income
    // may later push it above zero, and a description edit must not flip it back.
    const bool typed = inserting || c.isModified(B::BKBALNCE);
    double balance = typed ? c.number(B::BKBALNCE) : stored->balance;
    if (typed && code == bank::kLiability && balance > 0) {
        balance = -balance;
        c.setValue(B::BKBALNCE, balance);
    }
    // An account that still holds money cannot be closed, however the box was ticked.
    if (closeAccount && !moneyIsZero(balance)) {
        QString text = kBalanceMustBeZeroToClose;
        if (!typed && !moneyEqual(balance, c.number(B::BKBALNCE)))
            text += QStringLiteral("\n      A transaction saved meanwhile made the balance ") +
                    moneyText(balance) + QLatin1Char('.');
        return Outcome::refused(text, B::BKSTATUS);
    }
    // The account number identifies the account: a second account with the same number would make
    // every expense, income and transfer on it ambiguous.
    const QString number = c.text(B::BKACCNT);
    Filter same{{B::BKUSER, FilterOp::Eq, m_state.USER_ID},
                {B::BKACCNT, FilterOp::Eq, number}};
    const qint64 self = c.rowId();
    TableCursor others(c.database(), c.table());
    others.open(same, orderOf({B::BKUSER, B::BKACCNT}));
    for (int i = 0; i < others.count(); ++i) {
        if (others.rowIdAt(i) != self)
            return Outcome::refused(QStringLiteral("      Bank Account No. - ") + number + QStringLiteral(" already present."),
                                    B::BKACCNT);
    }
    // A new number for an account that transactions or an investment account name would leave them
    // without their account: deleting or editing them later would move no money. Such an account keeps
    // its number; the user closes it and opens one under the new number instead.
    const bool renumbered = !inserting && number != stored->number;
    if (renumbered) {
        const QString users = usersOfNumber(c.database(), m_state.USER_ID, stored->number);
        if (!users.isEmpty())
            return Outcome::refused(QStringLiteral("      ") + users + QStringLiteral(" use Bank Account No. - ") +
                                        stored->number + QStringLiteral(" - Cannot Change its Number."),
                                    B::BKACCNT);
        moveCheckLayout(c.database(), m_state.USER_ID, stored->number, number);
    }
    if (m_state.USEINVSTACCNTMM_FLG && m_state.SYNCHBKMNYACCTN_FLG == bank::kSyncFromBankWindow) {
        // The investment account's fund takes this balance: it cannot hold less than nothing.
        if (typed && moneyLess(balance, 0.0)) {
            const QString investAccount = investAccountOfMoneyMarket(c.database(), m_state, number);
            if (!investAccount.isEmpty())
                return Outcome::refused(QStringLiteral("      ") + moneyMarketShortRefusal(number, investAccount),
                                        B::BKBALNCE);
        }
        SynchBankInvstAccnts(c.database(), m_state, number, balance);
    }
    // Only what the user changed is written: the columns he did not touch keep what is stored.
    const QString status = closeAccount ? bank::kClosed : bank::kOpen;
    if (inserting) c.setValue(B::BKUSER, m_state.USER_ID);
    if (inserting || stored->type != code) c.setValue(B::BKTYPE, code);
    if (inserting || stored->status != status) c.setValue(B::BKSTATUS, status);
    return Outcome::done();
}

bool BankMain::usageAllowsDelete(bool explain) {
    const QString number = cursor()->text(B::BKACCNT).trimmed();
    auto used = [&](const QString& table, const QString& userCol, const QString& accountCol) {
        try {
            return TableCursor::countRows(*database(), Schema::table(table),
                                          {{userCol, FilterOp::Eq, m_state.USER_ID},
                                           {accountCol, FilterOp::Eq, number}}) > 0;
        } catch (const DbError&) {
            return false;  // a table that cannot be read does not stand in the way
        }
    };
    if (used(col::Expenses::kTable, col::Expenses::EXUSER, col::Expenses::EXBKACCNT)) {
        m_ask.ok(QStringLiteral(
            "      Expense Transactions Present - Cannot Delete. Please Close the Bank Account Instead."));
        if (explain) m_ask.ok(QStringLiteral("Expenses present using this Bank Account. Delete all Expenses First."));
        return false;
    }
    if (used(col::Income::kTable, col::Income::INUSER, col::Income::INBKACCNT)) {
        m_ask.ok(QStringLiteral(
            "      Income Transactions Present - Cannot Delete. Please Close the Bank Account Instead."));
        if (explain)
            m_ask.ok(QStringLiteral(
                "Income Transactions present using this Bank Account. Delete all Income Transactions."));
        return false;
    }
    // The transfers that moved its balance stay explained by an account on file.
    namespace T = col::BankTransfers;
    if (used(T::kTable, T::BTUSER, T::BTFRACCNT) || used(T::kTable, T::BTUSER, T::BTTOACCNT)) {
        m_ask.ok(kTransfersPresentCannotDelete);
        return false;
    }
    return true;
}

Outcome BankMain::deleteRow(bool explain) {
    TableCursor* c = cursor();
    if (!c || c->isEmpty()) return Outcome::refused({});
    if (dropUnposted()) return Outcome::done();
    if (c->isEditing()) c->cancel();
    if (!usageAllowsDelete(explain)) return Outcome::refused({});
    if (!moneyIsZero(c->number(B::BKBALNCE))) {
        if (explain) m_ask.ok(QStringLiteral("Bank Account Balance must be Zero to Delete Bank Account."));
        return Outcome::refused({});
    }
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Bank Account - ") +
                   c->text(B::BKACCNT) + QStringLiteral(" ?")))
        return Outcome::refused({});
    return removeStored();
}

Outcome BankMain::deleteButton() { return deleteRow(false); }

Outcome BankMain::deleteKey() { return deleteRow(true); }

WindowSubject BankMain::accountSubject() {
    TableCursor* c = cursor();
    if (!c || c->isEmpty() || c->isEditing()) return {};
    return {kBankAccountSubject, c->text(B::BKACCNT).trimmed(),
            {{QStringLiteral("bank"), c->text(B::BKBANK).trimmed()}, {QStringLiteral("book"), c->text(B::BKBOOKID).trimmed()}}};
}

}  // namespace tb

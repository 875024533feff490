#include "core/incexp/ExpMain.h"

#include "core/banking/BankBalance.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/DbError.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

TransactionRules::Columns expenseColumns() {
    TransactionRules::Columns c;
    c.table = QStringLiteral("Expenses");
    c.user = QStringLiteral("EXUSER");
    c.number = QStringLiteral("EXTRAN");
    c.type = QStringLiteral("EXTYPE");
    c.description = ExpField::Description;
    c.payee = QStringLiteral("EXPAYEE");
    c.payeeBook = QStringLiteral("EXBOOKID");
    c.account = QStringLiteral("EXBKACCNT");
    c.bank = QStringLiteral("EXBKBANK");
    c.orders = {QStringLiteral("EXUSER;EXTRAN"), QStringLiteral("EXUSER;EXYRMNTH"), QStringLiteral("EXUSER;EXPAYEE;EXYRMNTH"),
                QStringLiteral("EXUSER;EXBKBANK;EXBKACCNT;EXYRMNTH;EXCHKNO")};
    c.searched = {QStringLiteral("EXTRAN"), QStringLiteral("EXYRMNTH"), QStringLiteral("EXPAYEE"), QStringLiteral("EXBKBANK")};
    c.side = PayeeSide::Payees;
    c.freePayee = ExpField::PayeeFree;
    return c;
}
}  // namespace

QString CheckStatus::meaning(const QString& code) {
    if (code == Manual) return QStringLiteral("Hand Written");
    if (code == Waiting) return QStringLiteral("To Print");
    if (code == Printed) return QStringLiteral("Printed");
    return code;
}

ExpMain::ExpMain(AppState& state, Asker& ask) : TransactionRules(state, ask, expenseColumns()) {}

const FieldTable& ExpMain::fields() {
    using K = FieldSpec::Kind;
    static const FieldTable table = {
        {.column = QStringLiteral("EXTRAN"), .caption = QStringLiteral("Transaction:"), .readOnly = true},
        {.column = QStringLiteral("EXTYPE"), .caption = QStringLiteral("Transaction Type:"),
         .hint = QStringLiteral("Select Expense Transaction Type or Source"), .kind = K::Choice},
        {.column = ExpField::Description, .caption = QStringLiteral("Expense Description"),
         .hint = QStringLiteral("Enter Transaction Description"), .wide = true},
        {.column = ExpField::PayeeList, .caption = QStringLiteral("Payee"),
         .hint = QStringLiteral("Select from List or Press Insert Key to Enter Payee Name."), .kind = K::Choice},
        {.column = QStringLiteral("EXBOOKID"), .caption = QStringLiteral("Payer / Payee Address Book"),
         .hint = QStringLiteral("Address Book where Payer Information is located")},
        {.column = ExpField::BankList, .caption = QStringLiteral("Bank Account"),
         .hint = QStringLiteral("Bank Account where amount of transaction deposited"), .kind = K::Choice},
        {.column = QStringLiteral("EXBKBANK"), .caption = QStringLiteral("Bank Name"), .hint = QStringLiteral("Bank Name")},
        {.column = ExpField::Amount, .caption = QStringLiteral("Expense Amount"), .kind = K::Money},
        {.column = QStringLiteral("EXCHKNO"), .caption = QStringLiteral("Check Number"), .hint = QStringLiteral("Check Number")},
        {.column = ExpField::CheckDate, .caption = QStringLiteral("Check Date"), .hint = QStringLiteral("Check Date"),
         .kind = K::Date},
        {.column = QStringLiteral("EXCRDCDNO"), .caption = QStringLiteral("Credit Card Number"),
         .hint = QStringLiteral("Select Credit Card from List. Press Delete Key after clicking Credit Card Combobox."),
         .kind = K::Choice},
        {.column = QStringLiteral("EXCRDNAME"), .caption = QStringLiteral("Credit Card Name")},
        {.column = ExpField::IssueCheck, .caption = QStringLiteral("Issue Check"),
         .hint = QStringLiteral("Print Check for this Expense when Printing Checks"), .kind = K::Check},
        {.column = QStringLiteral("EXTOTLFLG"), .caption = QStringLiteral("Exclude from Totals"),
         .hint = QStringLiteral("Exclude this Transaction from Inquiry and Report Totals"), .kind = K::Check},
        // Shown in the payee list's place.
        {.column = ExpField::PayeeFree, .caption = {},
         .hint = QStringLiteral("Enter Payee Name if not on List. Press Esc or Double Click to return to List.")},
    };
    return table;
}

std::vector<GridColumn> ExpMain::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("ID"), QStringLiteral("ID"), G::Integer, {}, true},
        {QStringLiteral("User"), QStringLiteral("EXUSER"), G::Text, {}, true},
        {QStringLiteral("Transaction"), QStringLiteral("EXTRAN")},
        {QStringLiteral("Type"), QStringLiteral("EXTYPE")},
        {QStringLiteral("Description"), QStringLiteral("EXDESC")},
        {QStringLiteral("Payee Book"), QStringLiteral("EXBOOKID")},
        {QStringLiteral("Payee"), QStringLiteral("EXPAYEE")},
        {QStringLiteral("Amount"), QStringLiteral("EXAMOUNT"), G::Money},
        {QStringLiteral("Bank Book"), QStringLiteral("EXBKBOOKID")},
        {QStringLiteral("Bank Name"), QStringLiteral("EXBKBANK")},
        {QStringLiteral("Bank Account"), QStringLiteral("EXBKACCNT")},
        {.header = QStringLiteral("Check Status"), .column = QStringLiteral("EXCHKPRINT"),
         .meaning = [](const QVariant& v) { return CheckStatus::meaning(v.toString()); }},
        {QStringLiteral("Year Month"), QStringLiteral("EXYRMNTH"), G::Text, {}, true},
        {QStringLiteral("Check #"), QStringLiteral("EXCHKNO")},
        {QStringLiteral("Check Date"), QStringLiteral("EXCHKDATE"), G::Date},
        {QStringLiteral("Printed"), QStringLiteral("EXCHKPRNVW"), G::Bool, {}, true},
        {QStringLiteral("Reconcied"), QStringLiteral("EXCHKRECN"), G::Bool},
        {QStringLiteral("Voided"), QStringLiteral("EXCHKVOID"), G::Bool},
        {QStringLiteral("Card Book"), QStringLiteral("EXCRBOOKID")},
        {QStringLiteral("Credit Company"), QStringLiteral("EXCRDCOMP")},
        {QStringLiteral("Credit Card"), QStringLiteral("EXCRDNAME")},
        {QStringLiteral("Credit Card $"), QStringLiteral("EXCRDCDNO")},
        {QStringLiteral("Exclude"), QStringLiteral("EXTOTLFLG"), G::Bool, {}, true},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime},
        {QStringLiteral("Last Update"), QStringLiteral("LastUpdate"), G::DateTime},
    };
}

void ExpMain::loadLists() {
    TransactionRules::loadLists();
    if (!m_db) return;
    m_types = loadExpenseTypes(*m_db);
    m_cards = loadCards(*m_db, m_state.USER_ID);
}

QStringList ExpMain::typeNames() const {
    QStringList names;
    for (const ExpTypeEntry& t : m_types) names << t.name;
    return names;
}

void ExpMain::firstRow() {
    // More rows than were read at first are certainly more than the first paint's limit: stay on the last.
    if (!m_rows->hasRowsBefore()) m_rows->first();
}

void ExpMain::firstPaint() {
    if (m_rows && !m_rows->isEditing() && m_rows->count() > kMoveToLastAbove) m_rows->last();
}

// ---- row change ----

void ExpMain::rowChanged() {
    if (!m_rows) return;
    const bool inserting = isNewRow();
    const bool hasRow = inserting || m_rows->position() >= 0;
    if (!inserting && hasRow) {
        if (!m_deleting) {
            m_oldBook = m_rows->text(QStringLiteral("EXBKBOOKID"));
            m_oldBank = m_rows->text(QStringLiteral("EXBKBANK"));
            m_oldAccount = m_rows->text(QStringLiteral("EXBKACCNT"));
        }
        m_oldAmount = m_rows->number(QStringLiteral("EXAMOUNT"));
        if (const int type = typeIndex(); type >= 0) m_lastType = type;
    }
    m_modified = false;
    // A book picked for another row never travels to this one.
    m_bankBook.reset();
    m_bankNameLabel.clear();
    m_cardIndex = hasRow ? findCard(m_cards, m_rows->text(QStringLiteral("EXCRDCDNO"))) : -1;
    syncSelections(true);
    m_issueCheck = hasRow && m_rows->text(QStringLiteral("EXCHKPRINT")) == CheckStatus::Manual;
}

QString ExpMain::bankListHint() const {
    if (m_accountIndex < 0) return {};
    const BankAccountEntry& a = m_accounts[size_t(m_accountIndex)];
    return a.book + QStringLiteral(" - ") + a.bank;
}

// ---- new rows ----

Outcome ExpMain::startRow() {
    const QString number = takeNumber();
    if (number.isEmpty()) return Outcome::refused(kExpNumbersUsedUp);
    TableCursor& c = *m_rows;
    c.append();
    const QString stamp = now();
    c.setValue(QStringLiteral("EXUSER"), m_state.USER_ID);
    c.setValue(QStringLiteral("EXTRAN"), number);
    for (const char* book : {"EXBOOKID", "EXBKBOOKID", "EXCRBOOKID"}) c.setValue(QString::fromLatin1(book), m_state.CURR_ADDRBOOK);
    // Empty texts rather than nothing, so that the checks and reports that compare them see "".
    for (const char* text : {"EXDESC", "EXPAYEE", "EXBKBANK", "EXBKACCNT", "EXCHKNO", "EXCRDNAME", "EXCRDCOMP", "EXCRDCDNO"})
        c.setValue(QString::fromLatin1(text), QString());
    c.setValue(QStringLiteral("EXAMOUNT"), 0.0);
    for (const char* flag : {"EXCHKPRNVW", "EXCHKRECN", "EXTOTLFLG", "EXCHKVOID"}) c.setValue(QString::fromLatin1(flag), false);
    c.setValue(QStringLiteral("EXCHKDATE"), stamp);
    c.setValue(QStringLiteral("EXYRMNTH"), yearMonthKey(QDate::currentDate()));
    c.setValue(QStringLiteral("EXCHKPRINT"), CheckStatus::Manual);
    c.setValue(QStringLiteral("DateCreated"), stamp);
    c.setValue(QStringLiteral("LastUpdate"), stamp);
    m_oldAmount = 0;
    if (m_lastType >= 0 && m_lastType < int(m_types.size())) {
        const ExpTypeEntry& type = m_types[size_t(m_lastType)];
        c.setValue(QStringLiteral("EXTYPE"), type.name);
        // The type is chosen for the user: an excluded type excludes the expense as picking it would.
        if (type.excluded) c.setValue(QStringLiteral("EXTOTLFLG"), true);
    } else {
        c.setValue(QStringLiteral("EXTYPE"), QString());
    }
    rowChanged();
    return {true, {}, Outcome::Channel::None, ExpField::Description};
}

Outcome ExpMain::newRow() {
    if (!m_rows) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    return startRow();
}

Outcome ExpMain::duplicate() {
    if (!m_rows || m_rows->count() == 0) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_rows->position() < 0) return Outcome::done();
    static const char* const copied[] = {"EXDESC",   "EXPAYEE",   "EXBOOKID", "EXBKBOOKID", "EXCRBOOKID", "EXBKBANK",
                                         "EXBKACCNT", "EXAMOUNT", "EXCHKNO",  "EXCRDNAME",  "EXCRDCOMP"};
    std::vector<std::pair<QString, QVariant>> values;
    for (const char* col : copied) values.emplace_back(QString::fromLatin1(col), m_rows->value(QString::fromLatin1(col)));
    const int card = m_cardIndex;
    if (const Outcome o = startRow(); !o.ok) return o;
    m_duplicate = true;
    for (const auto& [col, value] : values) m_rows->setValue(col, value);
    m_bankBook = m_rows->text(QStringLiteral("EXBKBOOKID"));
    m_cardBook = m_rows->text(QStringLiteral("EXCRBOOKID"));
    m_cardIndex = card;
    m_modified = true;  // the copy is there to be saved
    syncSelections(true);
    return {true, {}, Outcome::Channel::None, ExpField::Description};
}

// ---- editing ----

Outcome ExpMain::setField(const QString& column, const QString& text) {
    static const QStringList texts = {QStringLiteral("EXDESC"),  QStringLiteral("EXPAYEE"),   ExpField::PayeeFree,
                                      QStringLiteral("EXBOOKID"), QStringLiteral("EXBKBANK"), QStringLiteral("EXCHKNO"),
                                      QStringLiteral("EXCRDNAME")};
    const bool flag = column == QLatin1String("EXTOTLFLG") || column == ExpField::IssueCheck;
    const bool on = ticked(text);
    if (!texts.contains(column) && !flag && column != ExpField::Amount && column != ExpField::CheckDate)
        return Outcome::done();  // the lists are picked, not typed
    if (!touch()) return Outcome::done();
    if (column == ExpField::Amount) {
        const QString t = text.trimmed();
        bool ok = true;
        const double v = t.isEmpty() ? 0.0 : parseNumber(t, &ok);
        if (!ok) return refuse(Outcome::refused(kExpAmountNotNumber, ExpField::Amount));
        if (moneyLess(v, 0)) return refuse(Outcome::refused(kExpAmountNegative, ExpField::Amount));
        if (v >= 1e12) return refuse(Outcome::refused(kExpAmountTooLarge, ExpField::Amount));
        m_rows->setValue(column, v);
    } else if (column == ExpField::CheckDate) {
        QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid()) d = parseShortDate(text);
        if (!d.isValid() || d < kEarliestCheckDate || d > kLatestCheckDate)
            return refuse(Outcome::refused(kExpDateInvalid, ExpField::CheckDate));
        // The day changes; the time of day the row had stays.
        const QDateTime was = m_rows->dateTime(column);
        m_rows->setValue(column, toStoredDateTime(QDateTime(d, was.isValid() ? was.time() : QTime(0, 0))));
    } else if (column == ExpField::IssueCheck) {
        m_issueCheck = on;
    } else if (flag) {
        m_rows->setValue(column, on);
    } else {
        m_rows->setValue(column == ExpField::PayeeFree ? m_cols.payee : column, text);
    }
    return Outcome::done();
}

void ExpMain::pickType(int index) {
    if (index < 0 || index >= int(m_types.size()) || !touch()) return;
    const ExpTypeEntry& type = m_types[size_t(index)];
    m_rows->setValue(QStringLiteral("EXTYPE"), type.name);
    // Picking an included type afterwards leaves the tick: the user may have wanted both.
    if (type.excluded) m_rows->setValue(QStringLiteral("EXTOTLFLG"), true);
    m_lastType = index;
}

void ExpMain::accountPicked(const BankAccountEntry& account) {
    m_bankBook = account.book;
    m_rows->setValue(QStringLiteral("EXBKACCNT"), account.account);
    if (m_rows->text(QStringLiteral("EXBKBANK")).isEmpty()) m_rows->setValue(QStringLiteral("EXBKBANK"), account.bank);
    m_bankNameLabel = account.bank != m_rows->text(QStringLiteral("EXBKBANK")) ? account.bank : QString();
}

void ExpMain::setPayeeFree(bool free) {
    TransactionRules::setPayeeFree(free);
    if (free && m_rows && m_rows->isEditing() && m_rows->text(m_cols.payeeBook).isEmpty())
        m_rows->setValue(m_cols.payeeBook, m_state.CURR_ADDRBOOK);
}

void ExpMain::pickCard(int index) {
    if (index < 0 || index >= int(m_cards.size())) return;
    const ExpCardEntry& card = m_cards[size_t(index)];
    m_cardBook = card.book;
    if (!touch()) return;
    m_rows->setValue(QStringLiteral("EXCRDCDNO"), card.number);
    m_rows->setValue(QStringLiteral("EXCRDNAME"), card.name());
    m_cardIndex = index;
}

void ExpMain::clearCard() {
    m_cardIndex = -1;
    if (!touch()) return;
    for (const char* col : {"EXCRDCDNO", "EXCRDNAME", "EXCRDCOMP"}) m_rows->setValue(QString::fromLatin1(col), QString());
}

void ExpMain::setIssueCheck(bool ticked) {
    m_issueCheck = ticked;
    // The tick is a change of the row like any other: the save that follows applies it.
    touch();
}

// ---- delete ----

Outcome ExpMain::deleteCurrent() {
    if (!m_rows) return Outcome::done();
    const bool inserting = isNewRow();
    if (!inserting && m_rows->isEmpty()) return Outcome::done();
    if (!m_ask.yes(kExpDeleteQuestion + m_rows->text(QStringLiteral("EXTRAN")) + QStringLiteral(" ?"))) return Outcome::done();
    // A new row is not stored yet: it is simply dropped. What goes back for a stored row is what it holds as
    // stored, not an edit that was never saved.
    cancel();
    if (inserting) return Outcome::done();
    const QString account = m_rows->text(QStringLiteral("EXBKACCNT"));
    // A voided expense gave its amount back when it was voided: deleting it gives nothing back again.
    const double amount = m_rows->boolean(QStringLiteral("EXCHKVOID")) ? 0.0 : m_rows->number(QStringLiteral("EXAMOUNT"));
    std::optional<double> balance;
    m_deleting = true;
    try {
        Transaction tx(*m_db);
        // The money first: an account that cannot take it back keeps the expense, and nothing changes.
        if (!moneyIsZero(amount) && !account.isEmpty()) {
            const BankMove move = moveBankBalance(*m_db, m_state, account, amount);
            if (!move.moved()) {
                m_deleting = false;
                return Outcome::refused(bankMoveRefusal(account, move.status));
            }
            balance = move.balance;
        }
        m_rows->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_deleting = false;
        // Nothing was kept: show the rows as they are stored.
        m_rows->refresh();
        return Outcome::refused(e.message());
    }
    m_deleting = false;
    if (balance) setAccountBalance(account, *balance);
    reloadBalances();
    // The row shown now is the one the next save compares with.
    rowChanged();
    if (const int i = findAccount(m_accounts, account); i >= 0) showBalance(i);
    return Outcome::done();
}

}  // namespace tb

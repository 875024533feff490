#include "core/incexp/ExpMain.h"

#include "core/banking/BankBalance.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/TextHelpers.h"
#include "storage/DbError.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
const QString kExpenses = QStringLiteral("Expenses");

}  // namespace

ExpMain::ExpMain(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

ExpMain::~ExpMain() = default;

QString ExpMain::order(Sort s) {
    switch (s) {
    case Sort::Number:
        return QStringLiteral("EXUSER;EXTRAN");
    case Sort::Date:
        return QStringLiteral("EXUSER;EXYRMNTH");
    case Sort::Payee:
        return QStringLiteral("EXUSER;EXPAYEE;EXYRMNTH");
    case Sort::Bank:
        return QStringLiteral("EXUSER;EXBKBANK;EXBKACCNT;EXYRMNTH;EXCHKNO");
    }
    return QStringLiteral("EXUSER;EXTRAN");
}

Filter ExpMain::userFilter() const { return {{QStringLiteral("EXUSER"), FilterOp::Eq, m_state.USER_ID}}; }

bool ExpMain::open() {
    close();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return true;
    m_exp = std::make_unique<TableCursor>(*m_db, kExpenses);
    m_rowMoves = m_exp->scrolled.listen([this](TableCursor&) {
        if (!m_quiet) rowChanged();
    });
    m_quiet = true;
    m_sort = Sort::Number;
    m_nextNumber = 1;
    try {
        // Only the newest rows are read at first: the window opens on them, and decades of older ones are
        // read when the user goes up to them.
        m_exp->openAtEnd(userFilter(), order(Sort::Number));
        if (!m_exp->isEmpty()) {
            m_nextNumber = m_exp->text(QStringLiteral("EXTRAN")).trimmed().toLongLong() + 1;
            m_oldAmount = m_exp->number(QStringLiteral("EXAMOUNT"));
        }
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_exp.reset();
    }
    m_quiet = false;
    m_lists.load(*m_db, m_state.USER_ID);
    if (m_exp && !m_exp->isEmpty() && m_lists.bankIndex(m_exp->text(QStringLiteral("EXBKACCNT"))) >= 0) {
        m_oldBook = m_exp->text(QStringLiteral("EXBKBOOKID"));
        m_oldBank = m_exp->text(QStringLiteral("EXBKBANK"));
        m_oldAccount = m_exp->text(QStringLiteral("EXBKACCNT"));
    }
    return true;
}

void ExpMain::close() {
    m_exp.reset();
    m_db.reset();
    m_lists.clear();
    m_bankIndex = m_payeeIndex = m_cardIndex = -1;
}

Outcome ExpMain::onShow() {
    open();
    m_pending.clear();
    m_status.clear();
    m_balanceText.clear();
    m_bankNameLabel.clear();
    m_duplicate = false;
    m_focusedSinceSave = false;
    m_lastType = 0;
    m_oldAmount = 0;
    if (!m_exp) return Outcome::done();
    if (m_exp->isEmpty()) return newRow();
    // More rows than were read at first are certainly more than the first paint's limit: stay on the last,
    // taking it as the row shown (what a save compares with) now, not at the window's first paint.
    if (m_exp->hasRowsBefore())
        rowChanged();
    else
        m_exp->first();
    return {true, {}, Outcome::Channel::None, ExpField::Description};
}

void ExpMain::firstPaint() {
    if (m_exp && !m_exp->isEditing() && m_exp->count() > kMoveToLastAbove) m_exp->last();
}

// ---- row change ----

void ExpMain::rowChanged() {
    if (!m_exp) return;
    const bool inserting = m_exp->state() == TableCursor::State::Insert;
    const bool hasRow = inserting || m_exp->position() >= 0;
    if (!inserting && hasRow) {
        if (!m_deleting) {
            m_oldBook = m_exp->text(QStringLiteral("EXBKBOOKID"));
            m_oldBank = m_exp->text(QStringLiteral("EXBKBANK"));
            m_oldAccount = m_exp->text(QStringLiteral("EXBKACCNT"));
        }
        m_oldAmount = m_exp->number(QStringLiteral("EXAMOUNT"));
        const int type = m_lists.typeIndex(m_exp->text(QStringLiteral("EXTYPE")));
        if (type >= 0) m_lastType = type;
    }
    m_modified = false;
    // A book picked for another row never travels to this one.
    m_bankBook.reset();
    m_bankNameLabel.clear();
    m_cardIndex = hasRow ? m_lists.cardIndex(m_exp->text(QStringLiteral("EXCRDCDNO"))) : -1;
    syncSelections();
    m_payeeFree = m_payeeIndex < 0;
    m_issueCheck = hasRow && m_exp->text(QStringLiteral("EXCHKPRINT")) == QLatin1String("M");
    if (m_bankIndex >= 0) showBalance(m_bankIndex);
}

void ExpMain::syncSelections() {
    const bool hasRow = m_exp && (m_exp->isEditing() || m_exp->position() >= 0);
    m_bankIndex = hasRow ? m_lists.bankIndex(m_exp->text(QStringLiteral("EXBKACCNT"))) : -1;
    m_payeeIndex =
        hasRow ? m_lists.payeeIndex(m_exp->text(QStringLiteral("EXPAYEE")), m_exp->text(QStringLiteral("EXBOOKID"))) : -1;
}

int ExpMain::typeIndex() const {
    if (!m_exp || (!m_exp->isEditing() && m_exp->position() < 0)) return -1;
    return m_lists.typeIndex(m_exp->text(QStringLiteral("EXTYPE")));
}

QString ExpMain::bankListHint() const {
    return m_bankIndex >= 0 ? m_lists.banks[size_t(m_bankIndex)].bookBank : QString();
}

void ExpMain::showBalance(int bankIndex) {
    m_balanceText = QStringLiteral("Bank Balance: ") +
                    formatPicture(m_lists.banks[size_t(bankIndex)].balance, kExpBalancePicture);
}

void ExpMain::reloadBalances() {
    if (!m_db) return;
    try {
        for (ExpBankEntry& bank : m_lists.banks)
            if (const std::optional<double> stored = openAccountBalance(*m_db, m_state.USER_ID, bank.account))
                bank.balance = *stored;
    } catch (const DbError&) {
        // A file that cannot be read now leaves the balances last read.
    }
    if (m_bankIndex >= 0 && m_bankIndex < int(m_lists.banks.size())) showBalance(m_bankIndex);
}

void ExpMain::setBalanceOf(const QString& account, double balance) {
    const int i = m_lists.bankIndex(account);
    if (i >= 0) m_lists.banks[size_t(i)].balance = balance;
}

// ---- new rows ----

void ExpMain::beginEditing() {
    if (!m_exp || m_exp->isEditing()) return;
    if (m_exp->isEmpty()) {
        newRow();
        return;
    }
    m_exp->edit();
}

bool ExpMain::touch() {
    beginEditing();
    if (!m_exp->isEditing()) return false;
    m_modified = true;
    return true;
}

void ExpMain::startRow() {
    TableCursor& c = *m_exp;
    c.append();
    const QString stamp = now();
    c.setValue(QStringLiteral("EXUSER"), m_state.USER_ID);
    c.setValue(QStringLiteral("EXTRAN"), RPad(QString::number(m_nextNumber)));
    ++m_nextNumber;
    for (const char* book : {"EXBOOKID", "EXBKBOOKID", "EXCRBOOKID"})
        c.setValue(QString::fromLatin1(book), m_state.CURR_ADDRBOOK);
    // Empty texts rather than nothing, so that the checks and reports that compare them see "".
    for (const char* text : {"EXDESC", "EXPAYEE", "EXBKBANK", "EXBKACCNT", "EXCHKNO", "EXCRDNAME", "EXCRDCOMP", "EXCRDCDNO"})
        c.setValue(QString::fromLatin1(text), QString());
    c.setValue(QStringLiteral("EXAMOUNT"), 0.0);
    c.setValue(QStringLiteral("EXCHKPRNVW"), false);
    c.setValue(QStringLiteral("EXCHKDATE"), stamp);
    c.setValue(QStringLiteral("EXYRMNTH"), yearMonthKey(QDate::currentDate()));
    c.setValue(QStringLiteral("EXCHKRECN"), false);
    c.setValue(QStringLiteral("EXTOTLFLG"), false);
    c.setValue(QStringLiteral("EXCHKVOID"), false);
    c.setValue(QStringLiteral("EXCHKPRINT"), QStringLiteral("M"));
    c.setValue(QStringLiteral("DateCreated"), stamp);
    c.setValue(QStringLiteral("LastUpdate"), stamp);
    m_oldAmount = 0;
    if (m_lastType >= 0 && m_lastType < int(m_lists.types.size())) {
        const ExpTypeEntry& type = m_lists.types[size_t(m_lastType)];
        c.setValue(QStringLiteral("EXTYPE"), type.name);
        // The type is chosen for the user: an excluded type excludes the expense as picking it would.
        if (type.excluded) c.setValue(QStringLiteral("EXTOTLFLG"), true);
    } else {
        c.setValue(QStringLiteral("EXTYPE"), QString());
    }
    rowChanged();
}

Outcome ExpMain::saveEditedRow() {
    // Leaving a row that is being edited saves it first, as the data-bound form always has; a row the
    // user has not changed (a new row just started, say) is simply given up.
    if (!m_exp || !m_exp->isEditing()) return Outcome::done();
    if (!m_modified) {
        cancel();
        return Outcome::done();
    }
    return save();
}

Outcome ExpMain::newRow() {
    if (!m_exp) return Outcome::done();
    if (const Outcome o = saveEditedRow(); !o.ok) return o;
    if (QString::number(m_nextNumber).size() > 10) return Outcome::refused(kExpNumbersUsedUp);
    startRow();
    return {true, {}, Outcome::Channel::None, ExpField::Description};
}

Outcome ExpMain::duplicate() {
    if (!m_exp || m_exp->count() == 0) return Outcome::done();
    if (const Outcome o = saveEditedRow(); !o.ok) return o;
    if (m_exp->position() < 0) return Outcome::done();
    if (QString::number(m_nextNumber).size() > 10) return Outcome::refused(kExpNumbersUsedUp);
    static const char* const copied[] = {"EXDESC",   "EXPAYEE",   "EXBOOKID", "EXBKBOOKID", "EXCRBOOKID", "EXBKBANK",
                                         "EXBKACCNT", "EXAMOUNT", "EXCHKNO",  "EXCRDNAME",  "EXCRDCOMP"};
    std::vector<std::pair<QString, QVariant>> values;
    for (const char* col : copied) values.emplace_back(QString::fromLatin1(col), m_exp->value(QString::fromLatin1(col)));
    const int card = m_cardIndex;
    m_duplicate = true;
    startRow();
    for (const auto& [col, value] : values) m_exp->setValue(col, value);
    m_bankBook = m_exp->text(QStringLiteral("EXBKBOOKID"));
    m_cardBook = m_exp->text(QStringLiteral("EXCRBOOKID"));
    m_cardIndex = card;
    m_modified = true;  // the copy is there to be saved
    syncSelections();
    m_payeeFree = m_payeeIndex < 0;
    if (m_bankIndex >= 0) showBalance(m_bankIndex);
    return {true, {}, Outcome::Channel::None, ExpField::Description};
}

// ---- editing ----

Outcome ExpMain::setField(const QString& column, const QString& text) {
    if (!m_exp) return Outcome::done();
    if (!touch()) return Outcome::done();
    if (column == QLatin1String("EXAMOUNT")) {
        const QString t = text.trimmed();
        bool ok = true;
        const double v = t.isEmpty() ? 0.0 : parseNumber(t, &ok);
        if (!ok) return refuse(Outcome::refused(kExpAmountNotNumber, ExpField::Amount));
        if (moneyLess(v, 0)) return refuse(Outcome::refused(kExpAmountNegative, ExpField::Amount));
        if (v >= 1e12) return refuse(Outcome::refused(kExpAmountTooLarge, ExpField::Amount));
        m_exp->setValue(column, v);
    } else if (column == QLatin1String("EXCHKDATE")) {
        QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid()) d = parseShortDate(text);
        if (!d.isValid() || d < kEarliestCheckDate || d > kLatestCheckDate)
            return refuse(Outcome::refused(kExpDateInvalid, ExpField::CheckDate));
        // The day changes; the time of day the row had stays.
        const QDateTime was = m_exp->dateTime(column);
        m_exp->setValue(column, toStoredDateTime(QDateTime(d, was.isValid() ? was.time() : QTime(0, 0))));
    } else if (column == QLatin1String("EXTOTLFLG")) {
        m_exp->setValue(column, text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    } else if (column == QLatin1String("EXDESC") || column == QLatin1String("EXPAYEE") ||
               column == QLatin1String("EXBOOKID") || column == QLatin1String("EXBKBANK") ||
               column == QLatin1String("EXCHKNO") || column == QLatin1String("EXCRDNAME")) {
        m_exp->setValue(column, text);
    }
    return Outcome::done();
}

void ExpMain::pickType(int index) {
    if (!m_exp || index < 0 || index >= int(m_lists.types.size())) return;
    if (!touch()) return;
    const ExpTypeEntry& type = m_lists.types[size_t(index)];
    m_exp->setValue(QStringLiteral("EXTYPE"), type.name);
    // Picking an included type afterwards leaves the tick: the user may have wanted both.
    if (type.excluded) m_exp->setValue(QStringLiteral("EXTOTLFLG"), true);
    m_lastType = index;
}

void ExpMain::pickBankAccount(int index) {
    if (!m_exp || index < 0 || index >= int(m_lists.banks.size())) return;
    const ExpBankEntry& bank = m_lists.banks[size_t(index)];
    if (!touch()) return;
    m_bankBook = bank.book();
    m_exp->setValue(QStringLiteral("EXBKACCNT"), bank.account);
    if (m_exp->text(QStringLiteral("EXBKBANK")).isEmpty()) m_exp->setValue(QStringLiteral("EXBKBANK"), bank.bank());
    m_bankNameLabel = bank.bank() != m_exp->text(QStringLiteral("EXBKBANK")) ? bank.bank() : QString();
    m_bankIndex = index;
    showBalance(index);
}

void ExpMain::pickPayee(int index) {
    if (!m_exp || index < 0 || index >= int(m_lists.payees.size())) return;
    if (!touch()) return;
    const PayeeEntry& payee = m_lists.payees[size_t(index)];
    m_exp->setValue(QStringLiteral("EXPAYEE"), payee.name);
    m_exp->setValue(QStringLiteral("EXBOOKID"), payee.book);
    m_payeeIndex = index;
}

void ExpMain::clearPayee() {
    if (!m_exp) return;
    m_payeeIndex = -1;
    if (!touch()) return;
    m_exp->setValue(QStringLiteral("EXBOOKID"), QString());
    m_exp->setValue(QStringLiteral("EXPAYEE"), QString());
}

void ExpMain::setPayeeFree(bool free) {
    m_payeeFree = free;
    if (!m_exp) return;
    if (free) {
        if (m_exp->isEditing() && m_exp->text(QStringLiteral("EXBOOKID")).isEmpty())
            m_exp->setValue(QStringLiteral("EXBOOKID"), m_state.CURR_ADDRBOOK);
    } else {
        syncSelections();
    }
}

void ExpMain::pickCard(int index) {
    if (!m_exp || index < 0 || index >= int(m_lists.cards.size())) return;
    const ExpCardEntry& card = m_lists.cards[size_t(index)];
    m_cardBook = card.book;
    if (!touch()) return;
    m_exp->setValue(QStringLiteral("EXCRDCDNO"), card.number);
    m_exp->setValue(QStringLiteral("EXCRDNAME"), card.name());
    m_cardIndex = index;
}

void ExpMain::clearCard() {
    if (!m_exp) return;
    m_cardIndex = -1;
    if (!touch()) return;
    m_exp->setValue(QStringLiteral("EXCRDCDNO"), QString());
    m_exp->setValue(QStringLiteral("EXCRDNAME"), QString());
    // The issuing bank describes the card that was named; without a card it would only mislead.
    m_exp->setValue(QStringLiteral("EXCRDCOMP"), QString());
}

void ExpMain::setIssueCheck(bool ticked) {
    if (!m_exp) return;
    m_issueCheck = ticked;
    // The tick is a change of the row like any other: the save that follows applies it.
    touch();
}

void ExpMain::cancel() {
    if (!m_exp || !m_exp->isEditing()) return;
    m_duplicate = false;
    // Nothing is left to save: the window may close again.
    m_pending.clear();
    m_status.clear();
    m_exp->cancel();
}

bool ExpMain::canClose() {
    if (m_pending.isEmpty()) return true;
    m_status = m_pending;
    return false;
}

Outcome ExpMain::refuse(Outcome o) {
    // An error stays pending while the refused row is still there to be corrected.
    m_pending = m_exp && m_exp->isEditing() ? o.message : QString();
    m_status = o.channel == Outcome::Channel::StatusLine ? o.message : QString();
    return o;
}

// ---- moving ----

Outcome ExpMain::navigate(Move how) {
    if (!m_exp) return Outcome::done();
    if (const Outcome o = saveEditedRow(); !o.ok) return o;
    switch (how) {
    case Move::First:
        m_exp->first();
        break;
    case Move::Prior:
        m_exp->prior();
        break;
    case Move::Next:
        m_exp->next();
        break;
    case Move::Last:
        m_exp->last();
        break;
    }
    return Outcome::done();
}

Outcome ExpMain::moveTo(int position) {
    if (!m_exp) return Outcome::done();
    // The row chosen, whatever place it takes once the edited row is saved and sorted in among the rows.
    const qint64 chosen = position >= 0 && position < m_exp->count() ? m_exp->rowIdAt(position) : 0;
    if (const Outcome o = saveEditedRow(); !o.ok) return o;
    if (chosen == 0 || !m_exp->moveToRowId(chosen)) m_exp->moveTo(position);
    return Outcome::done();
}

Outcome ExpMain::setSort(Sort s) {
    if (!m_exp) return Outcome::done();
    if (const Outcome o = saveEditedRow(); !o.ok) return o;
    m_quiet = true;
    try {
        m_exp->setOrder(order(s));
    } catch (...) {
        m_quiet = false;
        throw;
    }
    m_quiet = false;
    m_sort = s;
    return Outcome::done();
}

Outcome ExpMain::refresh() {
    if (!m_exp || !m_db) return Outcome::done();
    if (const Outcome o = saveEditedRow(); !o.ok) return o;
    const qint64 was = m_exp->rowId();
    m_quiet = true;
    m_exp->refresh();
    m_quiet = false;
    m_lists.load(*m_db, m_state.USER_ID);
    if (m_exp->rowId() != was) {
        rowChanged();
    } else {
        // Same row: the lists were read again, so their selections are found again.
        m_cardIndex = m_lists.cardIndex(m_exp->text(QStringLiteral("EXCRDCDNO")));
        syncSelections();
        if (m_bankIndex >= 0) showBalance(m_bankIndex);
    }
    return Outcome::done();
}

bool ExpMain::moveToFirstStartingWith(const QString& column, const QString& prefix) {
    if (!m_exp || !m_db || m_exp->isEditing()) return false;
    return m_exp->locatePrefix(column, prefix);
}

// ---- delete ----

Outcome ExpMain::deleteCurrent() {
    if (!m_exp) return Outcome::done();
    if (m_exp->state() == TableCursor::State::Insert) {
        // A new row is not stored yet: it is simply dropped, and no balance was charged for it.
        if (!m_ask.yes(kExpDeleteQuestion + m_exp->text(QStringLiteral("EXTRAN")) + QStringLiteral(" ?")))
            return Outcome::done();
        cancel();
        return Outcome::done();
    }
    if (m_exp->isEmpty()) return Outcome::done();
    if (!m_ask.yes(kExpDeleteQuestion + m_exp->text(QStringLiteral("EXTRAN")) + QStringLiteral(" ?")))
        return Outcome::done();
    // What goes back is what the row holds as stored, not an edit that was never saved.
    cancel();
    const QString account = m_exp->text(QStringLiteral("EXBKACCNT"));
    // A voided expense gave its amount back when it was voided: deleting it gives nothing back again.
    const double amount = m_exp->boolean(QStringLiteral("EXCHKVOID")) ? 0.0 : m_exp->number(QStringLiteral("EXAMOUNT"));
    m_duplicate = false;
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
        m_exp->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_deleting = false;
        // Nothing was kept: show the rows as they are stored.
        m_exp->refresh();
        return Outcome::refused(e.message());
    }
    m_deleting = false;
    if (balance) setBalanceOf(account, *balance);
    reloadBalances();
    // The row shown now is the one the next save compares with.
    rowChanged();
    const int i = m_lists.bankIndex(account);
    if (i >= 0) showBalance(i);
    return Outcome::done();
}

}  // namespace tb

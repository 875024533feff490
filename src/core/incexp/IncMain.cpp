#include "core/incexp/IncMain.h"

#include "core/banking/BankBalance.h"
#include "core/shell/TransactionNumber.h"
#include "core/incexp/IncInput.h"
#include "core/incexp/IncPosting.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <QDateTime>

namespace tb {

namespace {

QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

const QString kBalancePicture = QStringLiteral("###,###,###,###.##");

// The user shows 50 or more incomes from their end, fewer from their start.
constexpr int kShowLastFrom = 50;

}  // namespace

IncMain::IncMain(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

IncMain::~IncMain() = default;

QString IncMain::orderText(SortOrder s) {
    switch (s) {
    case SortOrder::Number:
        return QStringLiteral("INUSER;INTRAN");
    case SortOrder::Date:
        return QStringLiteral("INUSER;INCKYRMNTH");
    case SortOrder::Payer:
        return QStringLiteral("INUSER;INPAYER;INCKYRMNTH");
    case SortOrder::Bank:
        return QStringLiteral("INUSER;INBANK;INBKACCNT;INCKYRMNTH;INCHKNO");
    }
    return QStringLiteral("INUSER;INTRAN");
}

void IncMain::onShow() {
    m_pendingError.clear();
    m_balanceText.clear();
    m_sort = SortOrder::Number;
    if (!open() || !m_income) return;
    if (m_income->isEmpty()) {
        newRow();
        return;
    }
    if (m_income->hasRowsBefore() || m_income->count() >= kShowLastFrom)
        m_income->last();
    else
        m_income->first();
    rowChanged();
}

bool IncMain::open() {
    close();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return false;
    m_income = std::make_unique<TableCursor>(*m_db, QStringLiteral("Income"));
    try {
        // The newest rows first; older ones are read when the user goes up to them.
        m_income->openAtEnd({{QStringLiteral("INUSER"), FilterOp::Eq, m_state.USER_ID}}, orderText(SortOrder::Number));
    } catch (const DbError&) {
        m_income.reset();
    }
    loadLists();
    m_lastType = 0;
    m_nextNumber = 1;
    if (m_income && !m_income->isEmpty()) {
        m_nextNumber = m_income->text(QStringLiteral("INTRAN")).trimmed().toLongLong() + 1;
        m_oldAmount = m_income->number(QStringLiteral("INNETAMT"));
        if (indexOfAccount(m_income->text(QStringLiteral("INBKACCNT"))) >= 0)
            m_oldAccount = m_income->text(QStringLiteral("INBKACCNT"));
    }
    return true;
}

void IncMain::close() {
    m_income.reset();
    m_db.reset();
    m_distribution.clear();
    m_copyLines.clear();
    m_duplicate = false;
    m_dirty = false;
}

void IncMain::loadLists() {
    if (!m_db) return;
    m_types = IncLists::types(*m_db);
    m_accounts = loadOpenAccounts(*m_db, m_state.USER_ID);
    m_payers = loadPayees(*m_db, m_state.USER_ID, PayeeSide::Payers);
}

int IncMain::indexOfAccount(const QString& account) const {
    if (account.isEmpty()) return -1;
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].account == account) return int(i);
    return -1;
}

int IncMain::indexOfType(const QString& type) const {
    for (size_t i = 0; i < m_types.size(); ++i)
        if (m_types[i].name == type) return int(i);
    return -1;
}

int IncMain::indexOfPayer(const QString& payer) const {
    for (size_t i = 0; i < m_payers.size(); ++i)
        if (m_payers[i].name == payer) return int(i);
    return -1;
}

bool IncMain::isNewRow() const { return m_income && m_income->state() == TableCursor::State::Insert; }

void IncMain::showBalance(double balance) {
    m_balanceText = QStringLiteral("Bank Balance: ") + formatPicture(balance, kBalancePicture);
}

void IncMain::reloadBalances() {
    if (!m_db) return;
    try {
        for (BankAccountEntry& e : m_accounts)
            if (const std::optional<double> stored = openAccountBalance(*m_db, m_state.USER_ID, e.account))
                e.balance = *stored;
    } catch (const DbError&) {
        // A file that cannot be read now leaves the balances last read.
    }
    if (m_accountIndex >= 0 && m_accountIndex < int(m_accounts.size()))
        showBalance(m_accounts[size_t(m_accountIndex)].balance);
}

void IncMain::setAccountBalance(const QString& account, double balance) {
    const int i = indexOfAccount(account);
    if (i >= 0) m_accounts[size_t(i)].balance = balance;
}

void IncMain::resetRowMarks() {
    m_dirty = false;
    m_payerPicked = false;
    m_fieldFocused = false;
}

void IncMain::rowChanged() {
    resetRowMarks();
    if (!m_income || (m_income->isEmpty() && !m_income->isEditing())) {
        m_distribution.clear();
        m_typeIndex = m_accountIndex = m_payerIndex = -1;
        m_freePayer = false;
        return;
    }
    if (!isNewRow()) {
        m_oldAmount = m_income->number(QStringLiteral("INNETAMT"));
        m_oldAccount = m_income->text(QStringLiteral("INBKACCNT"));
        m_typeIndex = indexOfType(m_income->text(QStringLiteral("INTYPE")));
        if (m_typeIndex >= 0) m_lastType = m_typeIndex;
        GetIncDist(m_income->text(QStringLiteral("INTRAN")));
    }
    m_accountIndex = indexOfAccount(m_income->text(QStringLiteral("INBKACCNT")));
    if (m_accountIndex >= 0) showBalance(m_accounts[size_t(m_accountIndex)].balance);
    const QString payer = m_income->text(QStringLiteral("INPAYER"));
    m_payerIndex = indexOfPayer(payer);
    // A payer typed freely shows in the free field; an empty one leaves the list to pick from.
    m_freePayer = !payer.isEmpty() && m_payerIndex < 0;
}

void IncMain::GetIncDist(const QString& WrkTran) {
    m_distribution = m_db ? IncLists::distribution(*m_db, m_state.USER_ID, WrkTran) : std::vector<DistributionEntry>{};
}

void IncMain::reloadDistribution() {
    if (!m_income) return;
    if (isNewRow()) {
        m_distribution = m_copyLines;
        return;
    }
    if (m_income->isEmpty()) {
        m_distribution.clear();
        return;
    }
    GetIncDist(m_income->text(QStringLiteral("INTRAN")));
}

QString IncMain::takeNextNumber(QString* message) {
    // The highest number stored may have grown since the window opened (another session of the user).
    qint64 next = m_nextNumber;
    try {
        const QString stored = nextTransactionNumber(*m_db, QStringLiteral("Income"), QStringLiteral("INUSER"),
                                                     QStringLiteral("INTRAN"), m_state.USER_ID);
        next = std::max(next, stored.trimmed().toLongLong());
    } catch (const DbError&) {
    }
    const QString number = IncInput::numberAfter(next - 1);
    if (number.isEmpty()) {
        if (message) *message = IncInput::numberTooLongMessage();
        return {};
    }
    m_nextNumber = next + 1;
    return number;
}

Outcome IncMain::newRow() {
    if (!m_income) return Outcome::done();
    // A new row the user has not touched yet is the new row asked for: no number is spent on another.
    if (isNewRow() && !m_dirty && !m_duplicate && m_pendingError.isEmpty())
        return {true, {}, Outcome::Channel::None, QStringLiteral("INDESC")};
    if (m_income->isEditing()) {
        const Outcome pending = settle();
        if (!pending.ok) return pending;
    }
    QString message;
    const QString number = takeNextNumber(&message);
    if (number.isEmpty()) return Outcome::refused(message);
    m_income->append();
    applyNewRowDefaults(*m_income);
    m_income->setValue(QStringLiteral("INTRAN"), number);
    resetRowMarks();
    m_fieldFocused = true;  // the description gets the focus
    m_duplicate = false;
    m_copyLines.clear();
    m_distribution.clear();
    m_oldAmount = 0;
    m_oldAccount.clear();
    m_accountIndex = m_payerIndex = -1;
    m_freePayer = false;
    return {true, {}, Outcome::Channel::None, QStringLiteral("INDESC")};
}

void IncMain::applyNewRowDefaults(TableCursor& c) {
    const QDateTime when = QDateTime::currentDateTime();
    c.setValue(QStringLiteral("INUSER"), m_state.USER_ID);
    for (const char* col : {"INAMOUNT", "INNETAMT", "INFEDWITH", "INSTEWITH", "INOTHRWITH"})
        c.setValue(QString::fromLatin1(col), 0.0);
    for (const char* col : {"INDESC", "INBANKBOOK", "INBANK", "INBKACCNT", "INPAYER", "INPAYRBOOK", "INCHKNO"})
        c.setValue(QString::fromLatin1(col), QString());
    c.setValue(QStringLiteral("INTAXABLE"), true);
    c.setValue(QStringLiteral("INEXCLTOTL"), false);
    c.setValue(QStringLiteral("INCHKDATE"), toStoredDateTime(when));
    c.setValue(QStringLiteral("INCKYRMNTH"), yearMonthKey(when.date()));
    c.setValue(QStringLiteral("INDPDATE"), QDateTime(when.date(), QTime(0, 0)));
    c.setValue(QStringLiteral("DateCreated"), toStoredDateTime(when));
    m_typeIndex = -1;
    if (m_lastType >= 0 && m_lastType < int(m_types.size())) {
        m_typeIndex = m_lastType;
        c.setValue(QStringLiteral("INTYPE"), m_types[size_t(m_lastType)].name);
    } else {
        c.setValue(QStringLiteral("INTYPE"), QString());
    }
}

Outcome IncMain::settle() {
    if (!m_income || !m_income->isEditing()) return Outcome::done();
    if (m_dirty || m_duplicate || !m_pendingError.isEmpty()) return save();
    cancel();
    return Outcome::done();
}

Outcome IncMain::move(Move how) {
    if (!m_income) return Outcome::done();
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    switch (how) {
    case Move::First:
        m_income->first();
        break;
    case Move::Prior:
        m_income->prior();
        break;
    case Move::Next:
        m_income->next();
        break;
    case Move::Last:
        m_income->last();
        break;
    }
    rowChanged();
    return Outcome::done();
}

Outcome IncMain::moveTo(int position) {
    if (!m_income) return Outcome::done();
    // The row chosen, whatever place it takes once the edited row is saved and sorted in among the rows.
    const qint64 chosen = position >= 0 && position < m_income->count() ? m_income->rowIdAt(position) : 0;
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    if (chosen == 0 || !m_income->moveToRowId(chosen)) m_income->moveTo(position);
    rowChanged();
    return Outcome::done();
}

Outcome IncMain::setSortOrder(SortOrder s) {
    if (!m_income) return Outcome::done();
    const bool inserting = isNewRow();
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    m_income->setOrder(orderText(s));
    m_sort = s;
    if (inserting) rowChanged();
    return Outcome::done();
}

bool IncMain::findPrefix(SortOrder s, const QString& text, Outcome* refusal) {
    const Outcome o = setSortOrder(s);
    if (refusal) *refusal = o;
    if (!o.ok || !m_income) return false;
    QString column;
    switch (s) {
    case SortOrder::Number:
        column = QStringLiteral("INTRAN");
        break;
    case SortOrder::Date:
        column = QStringLiteral("INCKYRMNTH");
        break;
    case SortOrder::Payer:
        column = QStringLiteral("INPAYER");
        break;
    case SortOrder::Bank:
        column = QStringLiteral("INBANK");
        break;
    }
    bool found = false;
    try {
        found = m_income->locatePrefix(column, text);
    } catch (const DbError&) {
        return false;
    }
    if (!found) return false;
    rowChanged();
    return true;
}

bool IncMain::startEditing() {
    if (!m_income) return false;
    if (m_income->isEditing()) return true;
    if (m_income->isEmpty()) return false;
    m_income->edit();
    return true;
}

Outcome IncMain::refuse(const QString& message, const QString& focus, Outcome::Channel channel) {
    m_pendingError = message;
    return {false, message, channel, focus};
}

void IncMain::pickType(int index) {
    if (index < 0 || index >= int(m_types.size()) || !startEditing()) return;
    m_income->setValue(QStringLiteral("INTYPE"), m_types[size_t(index)].name);
    m_typeIndex = index;
    m_lastType = index;
    m_dirty = true;
    m_fieldFocused = true;
}

void IncMain::pickAccount(int index) {
    if (index < 0 || index >= int(m_accounts.size()) || !startEditing()) return;
    const BankAccountEntry& e = m_accounts[size_t(index)];
    m_income->setValue(QStringLiteral("INBKACCNT"), e.account);
    m_income->setValue(QStringLiteral("INBANK"), e.bank);
    m_income->setValue(QStringLiteral("INBANKBOOK"), e.book);
    m_accountIndex = index;
    showBalance(e.balance);
    m_dirty = true;
    m_fieldFocused = true;
}

void IncMain::pickPayer(int index) {
    if (index < 0 || index >= int(m_payers.size()) || !startEditing()) return;
    m_income->setValue(QStringLiteral("INPAYER"), m_payers[size_t(index)].name);
    m_income->setValue(QStringLiteral("INPAYRBOOK"), m_payers[size_t(index)].book);
    m_payerIndex = index;
    m_payerPicked = true;
    m_dirty = true;
    m_fieldFocused = true;
}

void IncMain::clearPayer() {
    if (!startEditing()) return;
    m_income->setValue(QStringLiteral("INPAYER"), QString());
    m_income->setValue(QStringLiteral("INPAYRBOOK"), QString());
    m_payerIndex = -1;
    m_payerPicked = false;
    m_dirty = true;
    m_fieldFocused = true;
}

void IncMain::setFreePayer(bool on) {
    m_freePayer = on;
    if (!on && m_income && (m_income->isEditing() || !m_income->isEmpty()))
        m_payerIndex = indexOfPayer(m_income->text(QStringLiteral("INPAYER")));
}

Outcome IncMain::setField(const QString& column, const QString& text) {
    if (!startEditing()) return Outcome::done();
    const QString amountName = IncInput::amountLabel(column);
    if (!amountName.isEmpty()) {
        double value = 0;
        QString message;
        if (!IncInput::amount(text, amountName, value, message)) return refuse(message, column);
        m_income->setValue(column, value);
        // The net amount follows as it is typed; the save works it out again.
        m_income->setValue(QStringLiteral("INNETAMT"),
                           m_income->number(QStringLiteral("INAMOUNT")) - m_income->number(QStringLiteral("INFEDWITH")) -
                               m_income->number(QStringLiteral("INSTEWITH")) -
                               m_income->number(QStringLiteral("INOTHRWITH")));
    } else if (column == QLatin1String("INCHKDATE") || column == QLatin1String("INDPDATE")) {
        QDateTime dt = IncInput::dateTime(text);
        if (!dt.isValid() || !IncInput::dateInRange(dt.date()))
            return refuse(IncInput::dateRangeMessage(IncInput::dateLabel(column)), column);
        if (column == QLatin1String("INDPDATE")) dt.setTime(QTime(0, 0));
        m_income->setValue(column, toStoredDateTime(dt));
    } else if (column == QLatin1String("INDESC") || column == QLatin1String("INCHKNO") ||
               column == QLatin1String("INPAYER")) {
        m_income->setValue(column, text);
        if (column == QLatin1String("INPAYER")) {
            m_payerIndex = indexOfPayer(text);
            m_payerPicked = false;
        }
    } else {
        return Outcome::done();
    }
    m_dirty = true;
    m_fieldFocused = true;
    return Outcome::done();
}

Outcome IncMain::setFlag(const QString& column, bool on) {
    if (column != QLatin1String("INTAXABLE") && column != QLatin1String("INEXCLTOTL")) return Outcome::done();
    if (!startEditing()) return Outcome::done();
    m_income->setValue(column, on);
    m_dirty = true;
    m_fieldFocused = true;
    return Outcome::done();
}

Outcome IncMain::checkBeforeSave() {
    TableCursor& c = *m_income;
    const IncomeTypeEntry* type = m_typeIndex >= 0 && m_typeIndex < int(m_types.size()) ? &m_types[size_t(m_typeIndex)] : nullptr;
    const Outcome values = IncInput::checkIncome(c, type, isNewRow() || m_duplicate);
    if (!values.ok) return refuse(values.message, values.focus);
    if (!m_freePayer && m_payerPicked && m_payerIndex >= 0) {
        // A payer picked from the list may have been deleted since the list was loaded.
        const QString payer = m_payers[size_t(m_payerIndex)].name;
        int found = 1;
        try {
            found = TableCursor::countRows(*m_db, Schema::table(QStringLiteral("PayerPayee")),
                                           {{QStringLiteral("PYUSER"), FilterOp::Eq, m_state.USER_ID},
                                            {QStringLiteral("PYPAYTYPE"), FilterOp::Ne, QStringLiteral("1")},
                                            {QStringLiteral("PYPAYNAME"), FilterOp::Eq, payer}});
        } catch (const DbError&) {
        }
        if (found == 0) {
            m_payers = loadPayees(*m_db, m_state.USER_ID, PayeeSide::Payers);
            m_payerIndex = -1;
            m_payerPicked = false;
            c.setValue(QStringLiteral("INPAYER"), QString());
            c.setValue(QStringLiteral("INPAYRBOOK"), QString());
            return refuse(QStringLiteral("      Payer ") + payer +
                              QStringLiteral(" is no longer on file. Select another Payer or Double Click to Enter Payer."),
                          QStringLiteral("INPAYER"));
        }
    }
    return Outcome::done();
}

void IncMain::writeDerivedColumns() {
    TableCursor& c = *m_income;
    c.setValue(QStringLiteral("INUSER"), m_state.USER_ID);
    c.setValue(QStringLiteral("INCKYRMNTH"), yearMonthKey(c.dateTime(QStringLiteral("INCHKDATE")).date()));
    for (const char* col : {"INAMOUNT", "INFEDWITH", "INSTEWITH", "INOTHRWITH"})
        if (c.isNull(QString::fromLatin1(col))) c.setValue(QString::fromLatin1(col), 0.0);
    c.setValue(QStringLiteral("INNETAMT"), c.number(QStringLiteral("INAMOUNT")) - c.number(QStringLiteral("INFEDWITH")) -
                                               c.number(QStringLiteral("INSTEWITH")) -
                                               c.number(QStringLiteral("INOTHRWITH")));
    if (m_accountIndex >= 0) {
        const BankAccountEntry& e = m_accounts[size_t(m_accountIndex)];
        c.setValue(QStringLiteral("INBANK"), e.bank);
        c.setValue(QStringLiteral("INBANKBOOK"), e.book);
    }
    if (!m_freePayer && m_payerIndex >= 0) c.setValue(QStringLiteral("INPAYRBOOK"), m_payers[size_t(m_payerIndex)].book);
    if (m_fieldFocused) c.setValue(QStringLiteral("LastUpdated"), now());
}

Outcome IncMain::save() {
    if (!m_income || !m_income->isEditing()) return Outcome::done();
    const Outcome check = checkBeforeSave();
    if (!check.ok) return check;
    writeDerivedColumns();
    static const std::vector<DistributionEntry> kNoLines;
    IncPosting::Result r;
    try {
        r = IncPosting::save(*m_income, m_state, m_duplicate ? m_copyLines : kNoLines);
    } catch (const DbError& e) {
        // Nothing was kept. A row the cursor already took for written is read back as stored.
        if (!m_income->isEditing()) {
            m_income->refresh();
            rowChanged();
        }
        return refuse(QStringLiteral("      The Income Transaction was not saved: ") + e.message(), {});
    }
    if (r.refusal == kIncomeGone) {
        // Deleted in another session: there is nothing left to save.
        m_income->cancel();
        m_income->refresh();
        m_pendingError.clear();
        m_duplicate = false;
        m_copyLines.clear();
        rowChanged();
        return Outcome::refused(r.refusal);
    }
    if (!r.refusal.isEmpty()) {
        if (r.focus == QLatin1String("INBKACCNT")) {
            // The account left the open accounts: the list shows what is open now.
            m_accounts = loadOpenAccounts(*m_db, m_state.USER_ID);
            m_accountIndex = indexOfAccount(m_income->text(QStringLiteral("INBKACCNT")));
        }
        return refuse(r.refusal, r.focus);
    }
    for (const auto& [account, balance] : r.balances) setAccountBalance(account, balance);
    // Every balance shown as stored now, also one another window moved meanwhile.
    reloadBalances();
    m_pendingError.clear();
    m_duplicate = false;
    m_copyLines.clear();
    rowChanged();
    return Outcome::done();
}

void IncMain::cancel() {
    if (!m_income) return;
    if (m_income->isEditing()) m_income->cancel();
    // Nothing is pending any more: the window may close again.
    m_pendingError.clear();
    m_duplicate = false;
    m_copyLines.clear();
    rowChanged();
}

Outcome IncMain::deleteCurrent() {
    if (!m_income) return Outcome::done();
    if (isNewRow()) {
        cancel();
        return Outcome::done();
    }
    if (m_income->isEditing()) cancel();
    if (m_income->isEmpty()) return Outcome::done();
    const QString tran = m_income->text(QStringLiteral("INTRAN"));
    int lines = 0;
    try {
        lines = IncPosting::lineCount(*m_income, m_state.USER_ID, tran);
    } catch (const DbError&) {
    }
    if (!m_distribution.empty() || lines > 0) {
        GetIncDist(tran);
        return Outcome::refused(kDeleteDetailFirst);
    }
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Income Transacton - ") + tran + QStringLiteral(" ?")))
        return Outcome::refused({});
    IncPosting::Result r;
    try {
        r = IncPosting::remove(*m_income, m_state);
    } catch (const DbError& e) {
        m_income->refresh();
        rowChanged();
        return Outcome::refused(QStringLiteral("      The Income Transaction was not deleted: ") + e.message());
    }
    if (!r.refusal.isEmpty()) {
        m_income->refresh();
        rowChanged();
        return Outcome::refused(r.refusal);
    }
    for (const auto& [account, balance] : r.balances) {
        setAccountBalance(account, balance);
        showBalance(balance);
    }
    reloadBalances();
    m_oldAmount = 0;
    rowChanged();
    return Outcome::done();
}

Outcome IncMain::duplicate() {
    if (!m_income) return Outcome::done();
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    if (m_income->isEmpty() || isNewRow()) return Outcome::done();
    // The copy's lines are those stored now, whatever the list showed before.
    const std::vector<DistributionEntry> lines =
        IncLists::distribution(*m_db, m_state.USER_ID, m_income->text(QStringLiteral("INTRAN")));
    static const char* const kCopied[] = {"INDESC",     "INAMOUNT",   "INNETAMT", "INFEDWITH", "INSTEWITH",
                                          "INOTHRWITH", "INTAXABLE",  "INEXCLTOTL", "INCHKNO", "INBANKBOOK",
                                          "INBANK",     "INBKACCNT",  "INPAYER",  "INPAYRBOOK"};
    std::vector<std::pair<QString, QVariant>> values;
    for (const char* col : kCopied) values.emplace_back(QString::fromLatin1(col), m_income->value(QString::fromLatin1(col)));
    const Outcome started = newRow();
    if (!started.ok) return started;
    for (const auto& [col, value] : values) m_income->setValue(col, value);
    m_income->setValue(QStringLiteral("INCHKDATE"), now());
    m_income->setValue(QStringLiteral("DateCreated"), now());
    const QString number = m_income->text(QStringLiteral("INTRAN"));
    m_copyLines = lines;
    for (DistributionEntry& e : m_copyLines) e.tran = number;
    m_distribution = m_copyLines;
    m_duplicate = true;
    m_dirty = true;
    m_fieldFocused = true;
    m_oldAmount = 0;
    m_accountIndex = indexOfAccount(m_income->text(QStringLiteral("INBKACCNT")));
    if (m_accountIndex >= 0) showBalance(m_accounts[size_t(m_accountIndex)].balance);
    const QString payer = m_income->text(QStringLiteral("INPAYER"));
    m_payerIndex = indexOfPayer(payer);
    m_freePayer = !payer.isEmpty() && m_payerIndex < 0;
    return started;
}

Outcome IncMain::prepareDistribution() {
    if (!m_income) return Outcome::refused({});
    if (isNewRow() && !m_dirty && !m_duplicate)
        return Outcome::refused(QStringLiteral("      Save the Income Transaction before distributing it."));
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    if (m_income->isEmpty()) return Outcome::refused(QStringLiteral("      Save the Income Transaction before distributing it."));
    return Outcome::done();
}

Outcome IncMain::closeQuery() {
    if (!m_pendingError.isEmpty()) return Outcome::refusedOnStatus(m_pendingError);
    return settle();
}

}  // namespace tb

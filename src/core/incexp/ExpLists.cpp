#include "core/incexp/ExpLists.h"

#include "storage/DbError.h"
#include "storage/TableCursor.h"

namespace tb {

namespace {
const QString kSep = QStringLiteral(" - ");

// Reads every row of a cursor, tolerating a table that cannot be opened: the list stays empty then.
template <typename Fill>
void readAll(Database& db, const QString& table, const Filter& filter, const QString& order, Fill fill) {
    try {
        TableCursor c(db, table);
        c.open(filter, order);
        for (int i = 0; i < c.count(); ++i) {
            c.moveTo(i);
            fill(c);
        }
    } catch (const DbError&) {
    }
}
}  // namespace

QString ExpBankEntry::book() const {
    const qsizetype at = bookBank.indexOf(kSep);
    return at < 0 ? bookBank : bookBank.left(at);
}

QString ExpBankEntry::bank() const {
    const qsizetype at = bookBank.indexOf(kSep);
    if (at < 0 || at + kSep.size() >= bookBank.size()) return bookBank;
    return bookBank.mid(at + kSep.size());
}

QString ExpCardEntry::name() const {
    const qsizetype at = text.indexOf(kSep);
    return at < 0 ? text : text.left(at);
}

QString ExpCardEntry::company() const {
    const qsizetype at = text.lastIndexOf(QLatin1Char('-'));
    return (at < 0 ? text : text.mid(at + 1)).trimmed();
}

void ExpLists::clear() {
    types.clear();
    banks.clear();
    payees.clear();
    cards.clear();
}

void ExpLists::load(Database& db, const QString& user) {
    clear();
    readAll(db, QStringLiteral("ExpenseType"), {}, QStringLiteral("ETTYPE"), [this](TableCursor& c) {
        types.push_back({c.text(QStringLiteral("ETTYPE")), c.boolean(QStringLiteral("ETTOTLFLG"))});
    });
    readAll(db, QStringLiteral("BankAccounts"),
            {{QStringLiteral("BKUSER"), FilterOp::Eq, user}, {QStringLiteral("BKSTATUS"), FilterOp::Eq, QStringLiteral("A")}},
            QStringLiteral("BKUSER;BKBANK;BKACCNT"), [this](TableCursor& c) {
                banks.push_back({c.text(QStringLiteral("BKACCNT")),
                                 c.text(QStringLiteral("BKBOOKID")) + kSep + c.text(QStringLiteral("BKBANK")),
                                 c.number(QStringLiteral("BKBALNCE"))});
            });
    payees = loadPayees(db, user, PayeeSide::Payees);
    readAll(db, QStringLiteral("CreditCards"), {{QStringLiteral("CRUSER"), FilterOp::Eq, user}},
            QStringLiteral("CRUSER;CREDCDNAME"), [this](TableCursor& c) {
                cards.push_back({c.text(QStringLiteral("CREDCARDNO")),
                                 c.text(QStringLiteral("CREDCDNAME")) + kSep + c.text(QStringLiteral("CREDCARDNO")) + kSep +
                                     c.text(QStringLiteral("CRBANK")),
                                 c.text(QStringLiteral("CRBOOKID"))});
            });
}

int ExpLists::typeIndex(const QString& name) const {
    if (name.isEmpty()) return -1;
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].name == name) return int(i);
    return -1;
}

int ExpLists::bankIndex(const QString& account) const {
    if (account.isEmpty()) return -1;
    for (size_t i = 0; i < banks.size(); ++i)
        if (banks[i].account == account) return int(i);
    return -1;
}

int ExpLists::cardIndex(const QString& number) const {
    if (number.isEmpty()) return -1;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].number == number) return int(i);
    return -1;
}

}  // namespace tb

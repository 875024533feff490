#include "core/incexp/ExpLists.h"

#include "storage/DbError.h"
#include "storage/TableCursor.h"

namespace tb {

namespace {
const QString kSep = QStringLiteral(" - ");

// Reads every row of a cursor, tolerating a table that cannot be opened: the list stays empty then.
template <typename Entry, typename Fill>
std::vector<Entry> readAll(Database& db, const QString& table, const Filter& filter, const QString& order, Fill fill) {
    std::vector<Entry> out;
    try {
        TableCursor c(db, table);
        c.open(filter, order);
        for (int i = 0; i < c.count(); ++i) {
            c.moveTo(i);
            out.push_back(fill(c));
        }
    } catch (const DbError&) {
        out.clear();
    }
    return out;
}
}  // namespace

QString ExpCardEntry::name() const {
    const qsizetype at = text.indexOf(kSep);
    return at < 0 ? text : text.left(at);
}

QString ExpCardEntry::company() const {
    const qsizetype at = text.lastIndexOf(QLatin1Char('-'));
    return (at < 0 ? text : text.mid(at + 1)).trimmed();
}

std::vector<ExpTypeEntry> loadExpenseTypes(Database& db) {
    return readAll<ExpTypeEntry>(db, QStringLiteral("ExpenseType"), {}, QStringLiteral("ETTYPE"), [](TableCursor& c) {
        return ExpTypeEntry{c.text(QStringLiteral("ETTYPE")), c.boolean(QStringLiteral("ETTOTLFLG"))};
    });
}

std::vector<ExpCardEntry> loadCards(Database& db, const QString& user) {
    return readAll<ExpCardEntry>(
        db, QStringLiteral("CreditCards"), {{QStringLiteral("CRUSER"), FilterOp::Eq, user}},
        QStringLiteral("CRUSER;CREDCDNAME"), [](TableCursor& c) {
            return ExpCardEntry{c.text(QStringLiteral("CREDCARDNO")),
                                c.text(QStringLiteral("CREDCDNAME")) + kSep + c.text(QStringLiteral("CREDCARDNO")) + kSep +
                                    c.text(QStringLiteral("CRBANK")),
                                c.text(QStringLiteral("CRBOOKID"))};
        });
}

int findCard(const std::vector<ExpCardEntry>& cards, const QString& number) {
    if (number.isEmpty()) return -1;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].number == number) return int(i);
    return -1;
}

}  // namespace tb

#include "core/incexp/ExpLists.h"

#include "core/shell/ListReader.h"

namespace tb {

namespace {
const QString kSep = QStringLiteral(" - ");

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
    return readList<ExpTypeEntry>(db, QStringLiteral("ExpenseType"), {}, QStringLiteral("ETTYPE"), [](TableCursor& c) {
        return ExpTypeEntry{c.text(QStringLiteral("ETTYPE")), c.boolean(QStringLiteral("ETTOTLFLG"))};
    });
}

std::vector<ExpCardEntry> loadCards(Database& db, const QString& user) {
    return readList<ExpCardEntry>(
        db, QStringLiteral("CreditCards"), {{QStringLiteral("CRUSER"), FilterOp::Eq, user}},
        QStringLiteral("CRUSER;CREDCDNAME"), [](TableCursor& c) {
            return ExpCardEntry{c.text(QStringLiteral("CREDCARDNO")),
                                c.text(QStringLiteral("CREDCDNAME")) + kSep + c.text(QStringLiteral("CREDCARDNO")) + kSep +
                                    c.text(QStringLiteral("CRBANK")),
                                c.text(QStringLiteral("CRBOOKID"))};
        });
}

int findCard(const std::vector<ExpCardEntry>& cards, const QString& number) {
    return findEntry(cards, &ExpCardEntry::number, number);
}

}  // namespace tb

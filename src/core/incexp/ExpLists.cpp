/*
 * Reads the expense window's pick lists and splits a card's display text back into its parts. Each
 * loader reads a table through readList and turns each row into an entry.
 */
#include "core/incexp/ExpLists.h"

#include "core/shell/ListReader.h"
#include "storage/Columns.h"

namespace tb {

namespace {
const QString kSep = QStringLiteral(" - ");

}  // namespace

QString ExpCardEntry::name() const {
    // For "Visa - 1234 - First Bank" this gives "Visa".
    const qsizetype at = text.indexOf(kSep);
    return at < 0 ? text : text.left(at);
}

QString ExpCardEntry::company() const {
    // For "Visa - 1234 - First Bank" this takes the text after the last "-" and trims it to "First
    // Bank".
    const qsizetype at = text.lastIndexOf(QLatin1Char('-'));
    return (at < 0 ? text : text.mid(at + 1)).trimmed();
}

std::vector<ExpTypeEntry> loadExpenseTypes(Database& db) {
    namespace T = col::ExpenseType;
    // Reads every expense type with no user filter, ordered by type name.
    return readList<ExpTypeEntry>(db, T::kTable, {}, T::ETTYPE, [](TableCursor& c) {
        return ExpTypeEntry{c.text(T::ETTYPE), c.boolean(T::ETTOTLFLG)};
    });
}

std::vector<ExpCardEntry> loadCards(Database& db, const QString& user) {
    namespace C = col::CreditCards;
    return readList<ExpCardEntry>(
        db, C::kTable, {{C::CRUSER, FilterOp::Eq, user}}, orderOf({C::CRUSER, C::CREDCDNAME}), [](TableCursor& c) {
            // The parts are joined with kSep so that name() and company() can split them again.
            return ExpCardEntry{c.text(C::CREDCARDNO), c.text(C::CREDCDNAME) + kSep + c.text(C::CREDCARDNO) + kSep + c.text(C::CRBANK),
                                c.text(C::CRBOOKID)};
        });
}

int findCard(const std::vector<ExpCardEntry>& cards, const QString& number) {
    return findEntry(cards, &ExpCardEntry::number, number);
}

}  // namespace tb

/*
 * Loads the income window's lists through readList. The list of income types carries their three
 * withholding flags. The distribution list holds one income's lines, read by user and exact
 * transaction number, ordered by investment name, each with a display text from entryText.
 */
#include "core/incexp/IncLists.h"

#include "core/shell/Money.h"
#include "core/shell/ListReader.h"
#include "storage/Columns.h"

namespace tb {

std::vector<IncomeTypeEntry> IncLists::types(Database& db) {
    namespace T = col::IncomeType;
    return readList<IncomeTypeEntry>(db, T::kTable, {}, {}, [](TableCursor& t) {
        return IncomeTypeEntry{t.text(T::ITTYPE), t.boolean(T::ITFEDTAX), t.boolean(T::ITSTETAX), t.boolean(T::ITOTHTAX)};
    });
}

std::vector<DistributionEntry> IncLists::distribution(Database& db, const QString& user, const QString& tran) {
    namespace D = col::IncomeDetail;
    return readList<DistributionEntry>(
        db, D::kTable, {{D::IDUSER, FilterOp::Eq, user}, {D::IDICTRAN, FilterOp::Eq, tran}},
        orderOf({D::IDUSER, D::IDICTRAN, D::IDINVSTNAM}), [](TableCursor& t) {
            const QString investment = t.text(D::IDINVSTNAM);
            const double amount = t.number(D::IDAMOUNT);
            // A line without an investment name is still listed, but with an empty text.
            return DistributionEntry{investment.isEmpty() ? QString() : entryText(investment, amount),
                                     t.text(D::IDICTRAN), investment, amount, t.boolean(D::IDTAX)};
        });
}

// The amount is rounded to cents and printed with up to 15 significant digits, so 12.50 shows as
// "12.5" and 1250 as "1250".
QString IncLists::generalNumber(double amount) {
    // Shown to the cent, without the binary noise an unrounded stored amount may carry.
    return QString::number(roundToCents(amount), 'g', 15);
}

QString IncLists::entryText(const QString& investment, double amount) {
    return investment + QStringLiteral(" - ") + generalNumber(amount);
}

}  // namespace tb

#include "core/incexp/IncLists.h"

#include "core/shell/Money.h"
#include "core/shell/ListReader.h"

namespace tb {

std::vector<IncomeTypeEntry> IncLists::types(Database& db) {
    return readList<IncomeTypeEntry>(db, QStringLiteral("IncomeType"), {}, {}, [](TableCursor& t) {
        return IncomeTypeEntry{t.text(QStringLiteral("ITTYPE")), t.boolean(QStringLiteral("ITFEDTAX")),
                               t.boolean(QStringLiteral("ITSTETAX")), t.boolean(QStringLiteral("ITOTHTAX"))};
    });
}

std::vector<DistributionEntry> IncLists::distribution(Database& db, const QString& user, const QString& tran) {
    return readList<DistributionEntry>(
        db, QStringLiteral("IncomeDetail"), {{QStringLiteral("IDUSER"), FilterOp::Eq, user}, {QStringLiteral("IDICTRAN"), FilterOp::Eq, tran}},
        QStringLiteral("IDUSER;IDICTRAN;IDINVSTNAM"), [](TableCursor& t) {
            const QString investment = t.text(QStringLiteral("IDINVSTNAM"));
            const double amount = t.number(QStringLiteral("IDAMOUNT"));
            return DistributionEntry{investment.isEmpty() ? QString() : entryText(investment, amount),
                                     t.text(QStringLiteral("IDICTRAN")), investment, amount, t.boolean(QStringLiteral("IDTAX"))};
        });
}

QString IncLists::generalNumber(double amount) {
    // Shown to the cent, without the binary noise an unrounded stored amount may carry.
    return QString::number(roundToCents(amount), 'g', 15);
}

QString IncLists::entryText(const QString& investment, double amount) {
    return investment + QStringLiteral(" - ") + generalNumber(amount);
}

}  // namespace tb

#include "core/incexp/IncLists.h"

#include "core/shell/Money.h"
#include "storage/DbError.h"
#include "storage/TableCursor.h"

namespace tb {

std::vector<IncomeTypeEntry> IncLists::types(Database& db) {
    std::vector<IncomeTypeEntry> out;
    try {
        TableCursor t(db, QStringLiteral("IncomeType"));
        t.open();
        for (int i = 0; i < t.count(); ++i) {
            t.moveTo(i);
            out.push_back({t.text(QStringLiteral("ITTYPE")), t.boolean(QStringLiteral("ITFEDTAX")),
                           t.boolean(QStringLiteral("ITSTETAX")), t.boolean(QStringLiteral("ITOTHTAX"))});
        }
    } catch (const DbError&) {
        out.clear();
    }
    return out;
}

std::vector<DistributionEntry> IncLists::distribution(Database& db, const QString& user, const QString& tran) {
    std::vector<DistributionEntry> out;
    try {
        TableCursor t(db, QStringLiteral("IncomeDetail"));
        t.open({{QStringLiteral("IDUSER"), FilterOp::Eq, user}, {QStringLiteral("IDICTRAN"), FilterOp::Eq, tran}},
               QStringLiteral("IDUSER;IDICTRAN;IDINVSTNAM"));
        for (int i = 0; i < t.count(); ++i) {
            t.moveTo(i);
            DistributionEntry e;
            e.tran = t.text(QStringLiteral("IDICTRAN"));
            e.investment = t.text(QStringLiteral("IDINVSTNAM"));
            e.amount = t.number(QStringLiteral("IDAMOUNT"));
            e.taxable = t.boolean(QStringLiteral("IDTAX"));
            e.text = e.investment.isEmpty() ? QString() : entryText(e.investment, e.amount);
            out.push_back(e);
        }
    } catch (const DbError&) {
        out.clear();
    }
    return out;
}

QString IncLists::generalNumber(double amount) {
    // Shown to the cent, without the binary noise an unrounded stored amount may carry.
    return QString::number(roundToCents(amount), 'g', 15);
}

QString IncLists::entryText(const QString& investment, double amount) {
    return investment + QStringLiteral(" - ") + generalNumber(amount);
}

}  // namespace tb

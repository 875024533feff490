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

std::vector<BankAccountEntry> IncLists::accounts(Database& db, const QString& user) {
    std::vector<BankAccountEntry> out;
    try {
        TableCursor t(db, QStringLiteral("BankAccounts"));
        t.open({{QStringLiteral("BKUSER"), FilterOp::Eq, user},
                {QStringLiteral("BKSTATUS"), FilterOp::Eq, QStringLiteral("A")}},
               QStringLiteral("BKUSER;BKBANK;BKACCNT"));
        for (int i = 0; i < t.count(); ++i) {
            t.moveTo(i);
            out.push_back({t.text(QStringLiteral("BKACCNT")), t.text(QStringLiteral("BKBANK")),
                           t.text(QStringLiteral("BKBOOKID")), t.number(QStringLiteral("BKBALNCE"))});
        }
    } catch (const DbError&) {
        out.clear();
    }
    return out;
}

std::vector<PayerEntry> IncLists::payers(Database& db, const QString& user) {
    std::vector<PayerEntry> out;
    try {
        TableCursor t(db, QStringLiteral("PayerPayee"));
        t.open({{QStringLiteral("PYUSER"), FilterOp::Eq, user},
                {QStringLiteral("PYPAYTYPE"), FilterOp::Ne, QStringLiteral("1")}},
               QStringLiteral("PYUSER;PYPAYTYPE;PYPAYNAME"));
        for (int i = 0; i < t.count(); ++i) {
            t.moveTo(i);
            out.push_back({t.text(QStringLiteral("PYPAYNAME")), t.text(QStringLiteral("PYBOOKID"))});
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

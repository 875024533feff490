// Test fixture for investment posting: a signed-on user "ann" with a fresh keyed database (raw key), helpers
// to open investment and bank accounts, to make and post transactions, and to read back what was derived.
#pragma once

#include "TestDb.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestSummaryUpkeep.h"
#include "core/investments/InvestTransactStore.h"
#include "core/shell/AppState.h"
#include "core/shell/Money.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QStringList>

namespace tbtest {

struct HistoryValues {
    double quantity = 0;
    double amount = 0;
    QString mark;
    QString reason;
};

struct InvestFixture {
    TestDb t;
    tb::AppState state{t.folder()};
    tb::Database& db = t.db();

    InvestFixture() { state.USER_ID = QStringLiteral("ann"); }

    tb::InvestPosting posting() { return tb::InvestPosting(db, state); }
    tb::InvestSummaryUpkeep upkeep() { return tb::InvestSummaryUpkeep(db, state.USER_ID); }

    void account(const QString& number, const QString& company = QStringLiteral("Granite Brokerage"),
                 double moneyMarket = 0, const QString& mirror = {}, const QString& status = QStringLiteral("A")) {
        db.run(QStringLiteral("INSERT INTO InvestAccounts (VAUSER, VABOOKID, VACOMPANY, VAACCOUNT, VAMONYMK, VABALNCE, "
                              "VASTATUS, VAMNYMKBALC) VALUES ('ann', '*FINANCE', ?, ?, ?, 0, ?, ?)"),
               {company, number, mirror, status, moneyMarket});
    }
    void bank(const QString& number, double balance) {
        db.run(QStringLiteral("INSERT INTO BankAccounts (BKUSER, BKBANK, BKACCNT, BKBALNCE, BKSTATUS) "
                              "VALUES ('ann', 'First Bank', ?, ?, 'A')"),
               {number, balance});
    }

    static tb::InvestTransaction tx(const QString& reason, double quantity, double price,
                                    const QString& day = QStringLiteral("2020-01-15"),
                                    const QString& name = QStringLiteral("Cedar Fund"),
                                    const QString& account = QStringLiteral("BR-1")) {
        tb::InvestTransaction t;
        t.reason = reason;
        t.quantity = quantity;
        t.price = price;
        t.date = QDateTime(QDate::fromString(day, Qt::ISODate), QTime(0, 0));
        t.name = name;
        t.account = account;
        t.symbol = QStringLiteral("CDF");
        return t;
    }
    // Posts and fails the test's expectations loudly when refused.
    tb::InvestTransaction posted(tb::InvestTransaction t) {
        const tb::Outcome o = posting().post(t);
        if (!o.ok) qWarning("refused: %s", qPrintable(o.message));
        return t;
    }

    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params); }
    double accountBalance(const QString& a) {
        return scalar(QStringLiteral("SELECT VABALNCE FROM InvestAccounts WHERE VAACCOUNT = ?"), {a}).toDouble();
    }
    double moneyMarket(const QString& a) {
        return scalar(QStringLiteral("SELECT VAMNYMKBALC FROM InvestAccounts WHERE VAACCOUNT = ?"), {a}).toDouble();
    }
    double bankBalance(const QString& a) {
        return scalar(QStringLiteral("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = ?"), {a}).toDouble();
    }
    // A holding's history rows in date and number order.
    std::vector<HistoryValues> history(const QString& name = QStringLiteral("Cedar Fund"),
                                       const QString& account = QStringLiteral("BR-1")) {
        tb::Statement st = db.prepare(QStringLiteral("SELECT VHPQTY, VHAMOUNT, VHQRYMARK, VHTRANTYPE FROM InvestHistory "
                                                     "WHERE VHNAME = ? AND VHACCOUNT = ? ORDER BY VHYRMNTHDY, VHTRAN"));
        st.bindAll({name, account});
        std::vector<HistoryValues> out;
        while (st.step()) out.push_back({st.real(0), st.real(1), st.text(2), st.text(3)});
        return out;
    }
    HistoryValues latest(const QString& name = QStringLiteral("Cedar Fund"), const QString& account = QStringLiteral("BR-1")) {
        for (const HistoryValues& h : history(name, account))
            if (h.mark == QLatin1String("*")) return h;
        return {};
    }
    // "name|qty|amount|label" per summary row, in name and label order.
    QStringList summary() {
        tb::Statement st = db.prepare(QStringLiteral("SELECT VSNAME, VSPQTY, VSAMOUNT, coalesce(VSACCOUNT, '') FROM "
                                                     "InvestSummary WHERE VSUSER = 'ann' ORDER BY VSNAME, VSACCOUNT"));
        QStringList out;
        while (st.step())
            out << QStringLiteral("%1|%2|%3|%4").arg(st.text(0)).arg(st.real(1)).arg(tb::roundToCents(st.real(2))).arg(st.text(3));
        return out;
    }

    // Every stored value of the tables a post may write, time stamps and row numbers of rewritten rows
    // aside, numbers to six decimals: equal snapshots mean nothing a user can see has changed.
    QString snapshot() {
        QString out;
        const QStringList tables{QStringLiteral("InvestTransact"), QStringLiteral("InvestHistory"),
                                 QStringLiteral("InvestSummary"), QStringLiteral("InvestAccounts"),
                                 QStringLiteral("BankAccounts")};
        for (const QString& name : tables) {
            const tb::TableDef& def = tb::Schema::table(name);
            QStringList cols;
            for (const tb::ColumnDef& c : def.columns())
                if (c.type != tb::ColType::Id && c.name != QLatin1String("DateCreated") &&
                    !c.name.startsWith(QLatin1String("LastUpdate")))
                    cols << def.quoted(c.name);
            tb::Statement st = db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %1")
                                              .arg(cols.join(QStringLiteral(", ")), def.name()));
            out += name + QLatin1Char('\n');
            while (st.step()) {
                QStringList vals;
                // Amounts summed in another order differ in their last binary digits only (and a sum that
                // comes back to nothing may do so from below).
                for (int i = 0; i < st.columnCount(); ++i) {
                    const QVariant v = st.value(i);
                    QString text = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6) : v.toString();
                    if (text == QLatin1String("-0.000000")) text.remove(0, 1);
                    vals << text;
                }
                out += vals.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
        }
        return out;
    }
};

}  // namespace tbtest

// Test fixture for the Investment Summary: a signed-on user "bob" whose holdings are posted as the
// transaction window posts them, a quote server of the test on 127.0.0.1 and a client that asks it.
//
//   InvstSumFixture f;
//   f.holding("Cedar Fund", "CDF", "BR-1", 100, 10);   // bought 100 at 10 in account BR-1
//   f.server.setPage("/finance/quote/CDF:NYSE", {200, InvstSumFixture::pricePage("12.5")});
//   InvstSum sum{f.state, f.ask, f.quotes};
#pragma once

#include "QuoteTestServer.h"
#include "SignedOnUser.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/QuoteClient.h"
#include "storage/Columns.h"
#include "storage/Statement.h"

#include <QNetworkProxy>
#include <QStringList>

namespace tbtest {

struct InvstSumFixture : SignedOnUser {
    tb::test::QuoteTestServer server;
    const bool listening = server.listen();
    tb::QuoteClient quotes{server.url()};

    InvstSumFixture() {
        // The loopback server is reached directly, whatever proxy the machine names.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        quotes.setTimeoutMs(10000);
    }

    static QByteArray pricePage(const QByteArray& price) {
        return "<html><div data-last-price=\"" + price + "\"></div></html>";
    }
    static QByteArray path(const QByteArray& symbolAndMarket) { return "/finance/quote/" + symbolAndMarket; }

    // An open investment account of a company, with its money-market balance.
    void account(const QString& number, const QString& company = QStringLiteral("Granite Brokerage"),
                 double moneyMarket = 0) {
        namespace A = tb::col::InvestAccounts;
        TestDb::insert(db, A::kTable,
                       {{A::VAUSER, state.USER_ID}, {A::VABOOKID, QStringLiteral("*FINANCE")}, {A::VACOMPANY, company},
                        {A::VAACCOUNT, number}, {A::VABALNCE, 0.0}, {A::VASTATUS, QStringLiteral("A")},
                        {A::VAMNYMKBALC, moneyMarket}});
    }
    // A purchase posted with everything it derives (history, summary, account balance).
    void holding(const QString& name, const QString& symbol, const QString& account, double quantity, double price,
                 const QString& day = QStringLiteral("2021-03-15")) {
        tb::InvestTransaction t;
        t.reason = QStringLiteral("Purchase");
        t.name = name;
        t.symbol = symbol;
        t.account = account;
        t.quantity = quantity;
        t.price = price;
        t.date = QDateTime(QDate::fromString(day, Qt::ISODate), QTime(0, 0));
        // A bond without a symbol is posted as the bypass button posts it.
        tb::InvestPostOptions options;
        options.checkSymbol = !symbol.isEmpty();
        const tb::Outcome o = tb::InvestPosting(db, state).post(t, options);
        if (!o.ok) qWarning("refused: %s", qPrintable(o.message));
    }

    static QString n(double v) { return QString::number(v, 'g', 12); }
    // "name|label|quantity|price|amount" of every summary row, in name and label order.
    QStringList summary() {
        tb::Statement st = db.prepare(QStringLiteral(
            "SELECT VSNAME, coalesce(VSACCOUNT, ''), VSPQTY, VSPRICE, VSAMOUNT FROM InvestSummary WHERE VSUSER = ? "
            "ORDER BY VSNAME, VSACCOUNT"));
        st.bindAll({state.USER_ID});
        QStringList out;
        while (st.step())
            out << QStringList{st.text(0), st.text(1), n(st.real(2)), n(st.real(3)), n(st.real(4))}.join(QLatin1Char('|'));
        return out;
    }
};

}  // namespace tbtest

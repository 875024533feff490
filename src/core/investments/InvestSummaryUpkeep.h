// The investment summary kept from the latest history rows: rebuilt by name or by name and company,
// the latest marks repaired, an account's total recalculated, and the totals line of bank, money-market
// and investment balances.
#pragma once

#include <QString>
#include <QStringList>

namespace tb {

class Database;

// What the user owns, in cents, as the totals line shows it.
struct InvestTotals {
    qint64 bank = 0;         // every bank account's balance
    qint64 moneyMarket = 0;  // every investment account's money-market balance
    qint64 investments = 0;  // every summary row's value
    qint64 all() const { return bank + moneyMarket + investments; }
};

// Every figure comes from one SQL aggregate over the marked history rows (one per holding), read through
// the indexes; nothing walks the rows one by one. Each operation brackets its own writes in a transaction
// (a savepoint when the caller has one open), so it is whole or not done.
class InvestSummaryUpkeep final {
public:
    enum class Order {
        ByName,         // one row per investment name, adding up every account that holds it
        ByNameCompany,  // one row per holding still held, labelled "company - account" in VSACCOUNT
    };

    InvestSummaryUpkeep(Database& db, QString user);

    // Replaces the user's summary with one built from the latest history rows; returns the rows written.
    int rebuild(Order order);
    // Rebuilds only the rows of these names, in the order the stored summary was built in (after a post).
    void refreshNames(const QStringList& names);
    // The order the user's summary was last built in: by name/company when any row carries a holding label.
    Order storedOrder();

    // Repairs the latest marks so that each holding has exactly one, on its last row in date and number
    // order; then every account's balance is recalculated and the summary rebuilt in `order`.
    void resetHistory(Order order);
    // Holdings that carry more than one latest mark (a reset is recommended).
    int duplicateMarks();

    // The account's balance becomes the sum of the amounts on the latest rows of its holdings; returns it.
    double recalculateAccount(const QString& account);
    // The same for every investment account of the user.
    void recalculateAllAccounts();

    InvestTotals totals();
    // The summary's whole value as stored now.
    double summaryValue();
    // "Bank + Money Market + Investments: 1,234.00 = Bank: ... + Investment: ... + Money Market: ..."
    static QString totalsLine(const InvestTotals& t);

    // " - Please Click Reset History - Duplicate History Marked."
    static const QString& duplicateNote();

private:
    int writeRows(Order order, const QString& name);
    Database& m_db;
    QString m_user;
};

}  // namespace tb

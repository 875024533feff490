// The investment side of the generated household: its investment types and accounts, and years of
// purchases, reinvested dividends, sales, splits, transfers between accounts and renames, each posted
// through the investment posting rules as the transaction window would post it.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <random>
#include <vector>

namespace tb {
class AppState;
class Asker;
class Database;
}  // namespace tb

namespace tb::bench {

struct InvestmentEntryReport {
    int transactions = 0;
    int splits = 0;
    int transfers = 0;
    int renames = 0;
    double seconds = 0;
};

class HouseholdInvestments final {
public:
    // `perYear` transactions a year (a few more for the splits, transfers and renames) from `firstDay`.
    HouseholdInvestments(AppState& state, int perYear, int years, unsigned seed, const QDate& firstDay, bool fastWrites);
    ~HouseholdInvestments();

    // The investment types and accounts, entered through the rules of their windows as a user enters them
    // (each account from its company, as the company selection hands it over). Throws DbError with the
    // rules' message when they refuse one.
    void setup(Asker& ask);
    // Posts every planned transaction dated before `day`. Throws DbError with the rules' message when the
    // rules refuse one.
    void enterUntil(Database& db, const QDate& day);
    const InvestmentEntryReport& report() const { return m_report; }

    // The account numbers the household invests through.
    static QStringList accounts();

private:
    struct Holding;
    void post(Database& db, const QString& reason, int security, int account, double quantity, const QDate& day,
              const QString& moveFrom = {}, const QString& desc = {});
    void scheduled(Database& db, const QDate& day);
    double priceOn(int security, const QDate& day) const;

    AppState& m_state;
    int m_total;
    QDate m_first;
    qint64 m_days;
    int m_next = 0;  // the next planned transaction
    QDate m_lastScheduled;
    std::mt19937 m_rng;
    std::vector<QString> m_names;     // current name of each security
    std::vector<int> m_home;          // the account each security is bought in
    std::vector<double> m_splitFactor;
    std::map<std::pair<int, int>, double> m_held;  // (security, account) -> shares
    InvestmentEntryReport m_report;
};

// Every investment account's balance against the sum of its holdings' latest amounts, and the number of
// transactions stored against the number planned.
QStringList checkInvestmentBalances(Database& db, const QString& user, int planned);

}  // namespace tb::bench

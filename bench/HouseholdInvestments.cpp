/*
 * Generates and posts the household's investment history. setup() enters the investment types and
 * accounts through their windows' rules, and then enterUntil() walks the planned transactions in
 * date order. It can be called again with later dates, because m_next and m_lastScheduled keep its
 * place between calls. Before each transaction day, scheduled() runs any splits, moves or renames
 * that have come due. Throughout, m_held tracks shares per (security, account), m_splitFactor
 * scales prices down after splits, m_home says where each security is bought, and m_names holds
 * its current name.
 */
#include "HouseholdInvestments.h"

#include "core/contacts/CompanySelection.h"
#include "core/investments/InvestAccountRules.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestTypeRules.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/Transaction.h"

#include <QElapsedTimer>

#include <array>
#include <cmath>

namespace tb::bench {

namespace {

// An account is referred to everywhere by its index in kInvestAccounts: Security::account,
// Move::to, m_home and the second half of an m_held key.
struct Account {
    const char* company;
    const char* number;
    const char* type;  // "P" personal, "I" retirement
};

constexpr std::array<Account, 4> kInvestAccounts{{
    {"Granite Brokerage", "GB-40117", "P"},
    {"Granite Brokerage", "GB-40118", "I"},
    {"Lakeside Investments", "LS-7002", "P"},
    {"Northgate Employee Plan", "NG-2231", "I"},
}};

struct Security {
    const char* name;
    const char* symbol;
    const char* type;
    double firstPrice;
    double drift;  // yearly
    int account;   // where it is bought at first
    int weight;
};

// The weights add up to 100 (16+10+12+6+12+6+6+6+6+8+6+6), so each is the percent chance that
// pickSecurity chooses that security; `account` is the kInvestAccounts index where it is first
// bought.
constexpr std::array<Security, 12> kSecurities{{
    {"Granite Total Market Index", "GRTMX", "Fund", 61.20, 0.07, 0, 16},
    {"Harbor Intermediate Bonds", "HRBIX", "Bond Fund", 10.42, 0.01, 0, 10},
    {"Cedar Dividend Equity", "CDEQX", "Fund", 38.75, 0.05, 1, 12},
    {"Lakeside Money Market", "LKMMX", "Money Market", 1.00, 0.0, 2, 6},
    {"Northgate Employee Stock", "NGMS", "Stock", 27.10, 0.09, 3, 12},
    {"Summit Semiconductor", "SMSC", "Stock", 18.00, 0.15, 2, 6},
    {"Willow Utilities", "WLUT", "Stock", 45.00, 0.03, 0, 6},
    {"Maple Rail", "MPRL", "Stock", 33.00, 0.06, 1, 6},
    {"Quarry Materials", "QRYM", "Stock", 22.00, 0.04, 2, 6},
    {"Juniper Health", "JNPH", "Stock", 55.00, 0.08, 1, 8},
    {"Kestrel Aerospace", "KSTA", "Stock", 70.00, 0.07, 2, 6},
    {"Riverside REIT", "RVRT", "REIT", 25.00, 0.03, 0, 6},
}};

// setup() enters only these five types, and every Security::type above is one of them.
constexpr std::array<const char*, 5> kTypes{{"Bond Fund", "Fund", "Money Market", "REIT", "Stock"}};

// Events at fixed points of the history (in years from its start): 2-for-1 splits, moves of a holding to
// another account, renames.
struct Split { double year; int security; };
struct Move { double year; int security; int to; };
struct Rename { double year; int security; const char* name; };
// Indexes are into kSecurities: security 5 (Summit Semiconductor) splits at 4.5 and at 11.7 years,
// so by the end its m_splitFactor is 4 and its price a quarter of the unsplit curve.
constexpr std::array<Split, 4> kSplits{{{4.5, 5}, {8.2, 10}, {11.7, 5}, {14.9, 4}}};
// For example, {7.3, 2, 2} moves Cedar Dividend Equity from its first account 1 to account 2 a
// little over seven years in.
constexpr std::array<Move, 4> kMoves{{{7.3, 2, 2}, {10.1, 1, 2}, {13.6, 4, 1}, {16.4, 6, 2}}};
constexpr std::array<Rename, 3> kRenames{{{15.8, 7, "Maple Rail & Logistics"},
                                          {17.5, 8, "Quarry Global Materials"},
                                          {18.9, 6, "Willow Energy"}}};

// Throws DbError with the rules' own message, naming what was being entered; callers use it only
// when the outcome is not ok.
[[noreturn]] void refused(const QString& what, const Outcome& o) {
    throw DbError(DbError::Kind::Generic, 0, QStringLiteral("household generator: %1 refused: %2").arg(what, o.message));
}

}  // namespace

// m_days is at least 1 to keep the date spread in enterUntil from dividing into nothing, and
// m_lastScheduled starts the day before firstDay so that events due on the first day still fire.
HouseholdInvestments::HouseholdInvestments(AppState& state, int perYear, int years, unsigned seed,
                                           const QDate& firstDay, bool)
    : m_state(state), m_total(perYear * years), m_first(firstDay), m_days(std::max<qint64>(1, 365LL * years)),
      m_lastScheduled(firstDay.addDays(-1)), m_rng(seed ^ 0x5eed1u) {
    // These three vectors run parallel to kSecurities, one entry per security.
    for (const Security& s : kSecurities) {
        m_names.push_back(QString::fromLatin1(s.name));
        m_home.push_back(s.account);
        m_splitFactor.push_back(1.0);
    }
}

HouseholdInvestments::~HouseholdInvestments() = default;

QStringList HouseholdInvestments::accounts() {
    QStringList out;
    for (const Account& a : kInvestAccounts) out << QString::fromLatin1(a.number);
    return out;
}

namespace {
// Same error as refused(), but it checks the outcome itself, so each rules call can be wrapped in
// a single line.
void required(const QString& what, const Outcome& o) {
    if (!o.ok) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("household generator: %1 refused: %2").arg(what, o.message));
}
}  // namespace

void HouseholdInvestments::setup(Asker& ask) {
    InvestTypeRules types(m_state, ask);
    required(QStringLiteral("investment types"), types.open());
    for (const char* type : kTypes) {
        const QString name = QString::fromLatin1(type);
        required(name, types.newRow());
        required(name, types.setField(col::InvestType::VTTYPE, name));
        required(name, types.setField(col::InvestType::VTDESC, name + QStringLiteral(" holdings")));
        required(name, types.save());
    }
    types.close();

    InvestAccountRules accounts(m_state, ask);
    required(QStringLiteral("investment accounts"), accounts.open());
    for (const Account& a : kInvestAccounts) {
        const QString number = QString::fromLatin1(a.number);
        // Set before the row is started, so that whenever the account rules ask for a company,
        // they get this account's brokerage; the lambda captures the loop's element and is
        // replaced on the next pass.
        accounts.selectCompany = [&a] {
            return std::optional<CompanyChoice>(
                CompanyChoice{QStringLiteral("*FINANCE"), QString::fromLatin1(a.company), QStringLiteral("Brokerage")});
        };
        required(number, accounts.newRow());
        required(number, accounts.setField(QStringLiteral("VAACCOUNT"), number));
        // Accounts open on the first generated day, so no transaction is dated before its
        // account's start.
        required(number, accounts.setField(QStringLiteral("VASTRDATE"), m_first.toString(Qt::ISODate)));
        required(number, accounts.setField(QStringLiteral("VATYPE"),
                                           QByteArray(a.type) == "I" ? kRetirementAccount : kPersonalAccount));
        required(number, accounts.setField(QStringLiteral("VAMNYMKBALC"), QStringLiteral("25000.00")));
        required(number, accounts.save());
    }
    accounts.close();
}

// Price follows a yearly drift plus two sine waves, divided by the split factor, rounded to cents
// and never below 0.50. Example: security 0 on the first day has years 0 and wave 0, so 61.20·e⁰/1
// = 61.20; after one split it would be 30.60.
double HouseholdInvestments::priceOn(int security, const QDate& day) const {
    const Security& s = kSecurities[size_t(security)];
    const double years = double(m_first.daysTo(day)) / 365.25;
    const double wave = 0.12 * std::sin(years * 1.7 + security) + 0.05 * std::sin(years * 7.3 + 2.0 * security);
    const double price = s.firstPrice * std::exp(s.drift * years + wave) / m_splitFactor[size_t(security)];
    return std::max(0.5, std::round(price * 100.0) / 100.0);
}

// Builds the transaction as the window would fill it. The description defaults to e.g. "Purchase
// of Granite Total Market Index". When moveFrom is given, the posting is asked to move later rows
// from that account from this day on. The count rises only after a successful post, so the error
// names the transaction 1-based.
void HouseholdInvestments::post(Database& db, const QString& reason, int security, int account, double quantity,
                                const QDate& day, const QString& moveFrom, const QString& desc) {
    InvestTransaction t;
    t.reason = reason;
    t.account = QString::fromLatin1(kInvestAccounts[size_t(account)].number);
    t.name = m_names[size_t(security)];
    t.symbol = QString::fromLatin1(kSecurities[size_t(security)].symbol);
    t.type = QString::fromLatin1(kSecurities[size_t(security)].type);
    t.desc = desc.isEmpty() ? reason + QStringLiteral(" of ") + t.name : desc;
    t.quantity = quantity;
    t.price = priceOn(security, day);
    t.date = QDateTime(day, QTime(0, 0));
    InvestPostOptions options;
    if (!moveFrom.isEmpty()) {
        options.moveLaterFromAccount = moveFrom;
        options.moveLaterAfterKey = yearMonthDayKey(day);
    }
    const Outcome o = InvestPosting(db, m_state).post(t, options);
    if (!o.ok) refused(QStringLiteral("investment transaction %1 (%2 %3)").arg(m_report.transactions + 1).arg(reason, t.name), o);
    ++m_report.transactions;
}

void HouseholdInvestments::scheduled(Database& db, const QDate& day) {
    // An event fires when its day lies in (m_lastScheduled, day], so each fires exactly once even
    // across several enterUntil calls. Events falling between transaction days fire on the next
    // transaction day.
    const auto due = [&](double year) {
        const QDate at = m_first.addDays(qint64(year * 365.25));
        return at > m_lastScheduled && at <= day;
    };
    for (const Split& s : kSplits) {
        if (!due(s.year)) continue;
        // The factor doubles before posting so priceOn() already gives the halved price, and each
        // held lot doubles and posts its new total.
        m_splitFactor[size_t(s.security)] *= 2.0;
        for (auto& [key, held] : m_held)
            if (key.first == s.security && held > 0) {
                held *= 2.0;
                post(db, QStringLiteral("Split"), s.security, key.second, held, day);
                ++m_report.splits;
            }
    }
    for (const Move& m : kMoves) {
        if (!due(m.year)) continue;
        const int from = m_home[size_t(m.security)];
        // operator[] creates a zero entry when nothing was ever held there.
        const double held = m_held[{m.security, from}];
        // The home moves even when nothing is held, so later purchases go to the new account.
        m_home[size_t(m.security)] = m.to;
        if (held <= 0) continue;
        post(db, QStringLiteral("Transfer To"), m.security, m.to, held, day,
             QString::fromLatin1(kInvestAccounts[size_t(from)].number));
        post(db, QStringLiteral("Transfer From"), m.security, from, held, day);
        m_held[{m.security, m.to}] += held;
        m_held[{m.security, from}] = 0;
        ++m_report.transfers;
    }
    for (const Rename& r : kRenames) {
        if (!due(r.year)) continue;
        // For each account holding the security, the old name is sold out with a Transfer From,
        // and a Rename row is posted under the new name. The old name is then restored for the
        // next account, and the new one only kept after the loop. A rename counts once per event,
        // while splits count once per holding.
        const QString old = m_names[size_t(r.security)];
        const QString renamed = QString::fromLatin1(r.name);
        for (auto& [key, held] : m_held) {
            if (key.first != r.security || held <= 0) continue;
            post(db, QStringLiteral("Transfer From"), r.security, key.second, held, day,
                 {}, QStringLiteral("Sell Renamed From ") + old + QStringLiteral(" To: = ") + renamed);
            m_names[size_t(r.security)] = renamed;
            post(db, QStringLiteral("Rename"), r.security, key.second, held, day, {},
                 QStringLiteral("Renamed From ") + old + QStringLiteral(" To: = ") + renamed);
            m_names[size_t(r.security)] = old;
        }
        m_names[size_t(r.security)] = renamed;
        ++m_report.renames;
    }
    m_lastScheduled = day;
}

void HouseholdInvestments::enterUntil(Database& db, const QDate& before) {
    QElapsedTimer clock;
    clock.start();
    std::vector<int> weights;
    for (const Security& s : kSecurities) weights.push_back(s.weight);
    std::discrete_distribution<int> pickSecurity(weights.begin(), weights.end());
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_real_distribution<double> share(0.1, 0.4);
    for (; m_next < m_total; ++m_next) {
        // Transaction i falls on day i·m_days/m_total, truncated: with 5,000 planned over 7,300
        // days, i = 1 lands on day 1 (1.46) and i = 4 on day 5 (5.84).
        const QDate day = m_first.addDays(qint64(double(m_next) * double(m_days) / double(m_total)));
        // Stops without advancing m_next, so the next call resumes with this very transaction.
        if (day >= before) break;
        if (day > m_lastScheduled) scheduled(db, day);
        const int security = pickSecurity(m_rng);
        const int account = m_home[size_t(security)];
        // A reference into the map stays valid across the posts below, and the share count is
        // updated only once the post succeeded.
        double& held = m_held[{security, account}];
        const int kind = percent(m_rng);
        const double price = priceOn(security, day);
        // Kinds 0–29 reinvest a dividend and 30–49 sell, each only when enough shares are held;
        // everything else, including those two cases without enough shares, becomes a purchase.
        if (kind < 30 && held >= 1) {
            // A reinvested dividend: a small fraction of a share per share held.
            const double q = std::max(0.001, std::round(held * 0.004 * 1000.0) / 1000.0);
            post(db, QStringLiteral("Dividend"), security, account, q, day);
            held += q;
        } else if (kind < 50 && held >= 5) {
            const double q = std::floor(held * share(m_rng));
            post(db, QStringLiteral("Sell"), security, account, q, day);
            held -= q;
        } else {
            // About 2,500 of money scaled by 0.75 to 1.5: at price 61.20 with share 0.1,
            // 2500/61.20·0.75 = 30.6, rounded to 31 shares.
            const double q = std::max(1.0, std::round(2500.0 / price * (0.5 + share(m_rng) * 2.5)));
            post(db, QStringLiteral("Purchase"), security, account, q, day);
            held += q;
        }
    }
    // Time adds up over all calls, setup not included.
    m_report.seconds += double(clock.nsecsElapsed()) / 1e9;
}

QStringList checkInvestmentBalances(Database& db, const QString& user, int planned) {
    QStringList problems;
    // The planned transactions, and a few more for the splits, transfers and renames of the holdings.
    const int stored = db.scalar(QStringLiteral("SELECT count(*) FROM InvestTransact WHERE VRUSER = ?"), {user}).toInt();
    // Splits, transfers and renames add posts beyond the plan, so up to 100 extra stored
    // transactions are accepted.
    if (stored < planned || stored > planned + 100)
        problems << QStringLiteral("%1 investment transactions stored, %2 planned").arg(stored).arg(planned);
    for (const QString& account : HouseholdInvestments::accounts()) {
        const double balance =
            db.scalar(QStringLiteral("SELECT VABALNCE FROM InvestAccounts WHERE VAUSER = ? AND VAACCOUNT = ?"), {user, account})
                .toDouble();
        // TOTAL gives 0.0 when the account has no rows marked '*', so an empty account must also
        // have a zero balance to match.
        const double latest = db.scalar(QStringLiteral("SELECT TOTAL(VHAMOUNT) FROM InvestHistory WHERE VHUSER = ? AND "
                                                       "VHACCOUNT = ? AND VHQRYMARK = '*'"),
                                        {user, account})
                                  .toDouble();
        if (!moneyEqual(balance, latest))
            problems << QStringLiteral("investment account %1: balance %2, latest rows %3")
                            .arg(account)
                            .arg(balance, 0, 'f', 2)
                            .arg(latest, 0, 'f', 2);
    }
    return problems;
}

}  // namespace tb::bench

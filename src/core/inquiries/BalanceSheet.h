// Balance Sheet: what the user owns — his active bank accounts and all his investment accounts, each listed
// with its balance, their totals, and the same printed as a report. Before listing, every investment
// account's balance is brought up to date from its holdings, all accounts in one transaction.
#pragma once

#include "core/reports/ReportPainter.h"
#include "core/shell/GridRows.h"
#include "core/shell/Outcome.h"
#include "storage/Database.h"

#include <QString>

#include <optional>

namespace tb {

class AppState;

// What "Print Balance Sheet" opens the window for: the balance sheet displayed and its preview opened.
inline const QString kPrintSubject = QStringLiteral("print");

inline const QString kBankTotalCaption = QStringLiteral("Total Bank Accounts: ");
inline const QString kInvestTotalCaption = QStringLiteral("Total All Investment Accounts: ");
inline const QString kBalanceSheetTitle = QStringLiteral("Balance Sheet Report");
// Told before the reason when one investment account cannot be brought up to date.
inline const QString kRecalculationRefused = QStringLiteral("   Investment Account - %1 could not be Recalculated:");
inline const QString kRecalculationNotSaved =
    QStringLiteral("No Investment Account was Recalculated; the Balances listed are as Stored.");
// Told in the status line when a list cannot be read (the reason follows).
inline const QString kBankListUnread = QStringLiteral("Bank Accounts could not be read: ");
inline const QString kInvestListUnread = QStringLiteral("Investment Accounts could not be read: ");
inline const QString kNothingToPrint = QStringLiteral("Click OK to Display the Balance Sheet before Printing it.");

class BalanceSheet final {
public:
    explicit BalanceSheet(AppState& state);

    // The columns of the two lists, as the grids show them.
    static const std::vector<GridColumn>& bankColumns();
    static const std::vector<GridColumn>& investColumns();

    // OK, and every show: connects (once, until close), recalculates every investment account of the
    // user in one transaction, then reads both lists and their totals. An account that cannot be
    // recalculated refuses with its number and why; nothing of the recalculation is kept then, and the
    // lists show the balances as stored. A list that cannot be read is left empty, without a total, and
    // said in statusLine(). A connection that fails follows the sign-on status rule: nothing is listed.
    Outcome display();
    void close();
    bool isOpen() const { return m_db.has_value(); }

    // The active bank accounts (BKUSER;BKACCNT order) and all investment accounts (VAUSER;VAACCOUNT).
    const GridRows& bankAccounts() const { return m_bank; }
    const GridRows& investAccounts() const { return m_invest; }

    // What the lists add up to, in cents; nothing for a list that could not be read.
    struct Totals {
        std::optional<qint64> bank;               // every listed bank balance
        std::optional<qint64> investBalance;      // every listed investment balance (VABALNCE)
        std::optional<qint64> investMoneyMarket;  // every listed money-market balance (VAMNYMKBALC)
        // On screen the money markets count; the printed report adds the investment balances only.
        std::optional<qint64> investOnScreen() const;
    };
    const Totals& totals() const { return m_totals; }
    // "Total Bank Accounts: $1,500.50" and "Total All Investment Accounts: $10,500.00"; empty for a list
    // that could not be read (the status line says why).
    QString bankTotalText() const;
    QString investTotalText() const;
    // Why a list is missing; empty when both were read.
    const QString& statusLine() const { return m_status; }

    // The printed balance sheet of the lists as last displayed: the investment accounts and their
    // subtotal, the bank accounts and theirs, and the grand total of both.
    static ReportHeader reportHeader();
    bool produce(const LineSink& sink) const;
    std::vector<ReportLine> lines() const;
    // Print: refused on the status line while a list could not be read (a balance sheet without it would
    // understate what the user owns) or nothing is displayed yet.
    Outcome checkPrintable() const;
    // The report as a job to print; it produces its lines from these rules, which must outlive it.
    ReportJob job(const ReportStamp& stamp, int fontMultiplier) const;

private:
    Outcome recalculateInvestAccounts();
    void readLists();

    AppState& m_state;
    std::optional<Database> m_db;
    GridRows m_bank;
    GridRows m_invest;
    Totals m_totals;
    QString m_status;
};

}  // namespace tb

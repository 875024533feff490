// Bank Transfer: moves an amount from one of the user's bank accounts to another. Both balances, the
// money-market hand-over of each and the transfer's own row are written in one transaction, and the
// transfers made are listed, so that every balance stays explained by the rows that moved it.
#pragma once

#include "core/shell/GridRows.h"
#include "core/shell/Outcome.h"
#include "storage/Database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tb {

class AppState;
class Asker;

// An account as the two lists offer it: every account of the user, closed ones too.
struct TransferAccount {
    qint64 row = 0;  // the account's row: an old account closed and a new one may carry one number
    QString bank;
    QString account;
    QString status;
    double balance = 0;
    // "bank | account", as the lists show it.
    QString entry() const { return bank + QStringLiteral(" | ") + account; }
};

inline const QString kTransferOverdrawn = QStringLiteral("Cannot Transfer - Account will be Overdrawn");
inline const QString kTransferNotAnAmount = QStringLiteral("Amount to Transfer must be an amount, such as 1250.00");
inline const QString kTransferNotPositive = QStringLiteral("Amount to Transfer must be more than 0.00");
inline const QString kTransferTooLarge = QStringLiteral("Amount to Transfer is too large");
inline const QString kTransferFractionOfCent =
    QStringLiteral("Amount to Transfer must be in whole cents, such as 1250.05");
inline const QString kTransferSameAccount =
    QStringLiteral("Cannot Transfer - From and To are the same Bank Account");
inline const QString kTransferChooseFrom = QStringLiteral("Choose the Bank Account to Transfer From.");
inline const QString kTransferChooseTo = QStringLiteral("Choose the Bank Account to Transfer To.");

class BankTran final {
public:
    // The widgets an outcome's focus names.
    static inline const QString kFromList = QStringLiteral("CMBACCNT1");
    static inline const QString kToList = QStringLiteral("CMBACCNT2");
    static inline const QString kAmountField = QStringLiteral("EditAmount");
    // How the balances beside the lists show: grouped, at most two decimals, nothing for zero.
    static inline const QString kBalancePicture = QStringLiteral("#,###,###,###.##");

    BankTran(AppState& state, Asker& ask) : m_state(state), m_ask(ask) { m_transfers.columns = transferColumns(); }

    // The columns the list of transfers shows: date, the two sides' bank and number, and the amount.
    static const std::vector<GridColumn>& transferColumns();

    // Connects and reads the user's accounts in account-number order and his transfers. The source is
    // the account numbered `account` (at `bank` when two carry the number), else the first; the target
    // is the second account, or the first when the second is the source. A connection that fails follows
    // the sign-on status rule: nothing is listed.
    Outcome open(const QString& account = {}, const QString& bank = {});
    void close();
    bool isOpen() const { return m_db.has_value(); }

    const std::vector<TransferAccount>& accounts() const { return m_accounts; }
    // The lists' entries, "bank | account", in the order of accounts().
    QStringList entries() const;
    // The chosen entries; -1 for none.
    int from() const { return m_from; }
    int to() const { return m_to; }
    // An entry chosen in either list: its balance is read again, as other windows move it.
    Outcome chooseFrom(int index);
    Outcome chooseTo(int index);
    // What the read-only fields and the balance labels of a side show (empty for no account).
    QString bankOf(int index) const;
    QString accountOf(int index) const;
    QString balanceOf(int index) const;
    static QString balanceText(double balance);

    // OK: moves the amount typed (in the user's regional form) from the source to the target. Refused
    // when it is no amount, not more than zero, not whole cents, when one side is not chosen or both are
    // the same account, and when the source would be overdrawn; a refusal or a failure changes nothing.
    Outcome transfer(const QString& amountText);

    // The user's transfers, newest first.
    const GridRows& transfers() const { return m_transfers; }

private:
    struct Stored {
        QString account;
        double balance = 0;
    };
    std::optional<Stored> stored(qint64 row);
    // Writes the new balance of `row` and hands it to the investment account whose money market it is.
    Outcome setBalance(qint64 row, const QString& account, double balance);
    void readAccounts();
    void readTransfers();
    Outcome choose(int index, int& side);

    AppState& m_state;
    Asker& m_ask;
    std::optional<Database> m_db;
    std::vector<TransferAccount> m_accounts;
    int m_from = -1;
    int m_to = -1;
    GridRows m_transfers;
};

}  // namespace tb

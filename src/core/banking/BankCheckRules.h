// What the void and reconciliation windows share: the expenses paid from one bank account, listed in check
// order, and a change of one of them made in one transaction with everything it moves.
#pragma once

#include "core/shell/TableRules.h"

#include <functional>

namespace tb {

inline const QString kNoExpenseRecords = QStringLiteral("No Records in the Expense Table.");
inline const QString kCannotOpenExpenses = QStringLiteral("Could Not Open Expense Table.");

class BankCheckRules : public TableRules {
public:
    // The account the window is for (the bank account window's menu names it): bank name, number, book.
    QString PRBKBANK;
    QString PRBKACCNT;
    QString PRBKBOOKID;
    void setAccount(const QString& bank, const QString& account, const QString& book = {});

    // Connects and lists the account's rows in the order "EXUSER;EXBKBANK;EXBKACCNT;EXCHKPRINT;EXYRMNTH;EXCHKNO";
    // an account without any says so. A connection that fails follows the sign-on status rule.
    Outcome open() override;
    // Nothing is typed here: the rows change only through the window's button.
    Outcome setField(const QString&, const QString&) override { return Outcome::done(); }
    Outcome beginEdit() override { return Outcome::done(); }
    Outcome deleteCurrent() override { return Outcome::refused({}); }

    // The current row's check number, and its amount in the money format; both empty for a row without a
    // check number, so that the status bar never shows another row's check beside this one.
    const QString& checkNumberText() const { return m_checkNumber; }
    const QString& amountText() const { return m_amount; }
    // The current row changed: what the status bar shows follows it.
    void rowChanged() override;

protected:
    BankCheckRules(AppState& state, Asker& ask) : TableRules(state, ask) {}

    // The rows listed: the user's expenses on the account, and whatever more the window asks of them.
    virtual Filter rowsFilter() const;
    // Changes the current row as it is stored now: `change` edits the row and moves what goes with it, on
    // the save's connection, inside one transaction with the row's write. A refusal (an empty message
    // changes nothing quietly) or a failure writes nothing and leaves the row as stored.
    Outcome changeCurrent(const std::function<Outcome(Database&, TableCursor&)>& change);
    // The rules' own work once the rows are open (moving to a row, a total).
    virtual void opened() {}

private:
    Outcome checkRow(TableCursor& c) override;
    std::function<Outcome(Database&, TableCursor&)> m_change;
    QString m_checkNumber;
    QString m_amount;
};

}  // namespace tb

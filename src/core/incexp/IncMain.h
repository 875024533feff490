// Income entry: records each check or deposit received, with the taxes and fees withheld from it, and
// credits the bank account it went to with its net amount.
#pragma once

#include "core/incexp/IncLists.h"
#include "core/shell/DataView.h"
#include "core/transactions/BankTransactionRules.h"

namespace tb {

// The form's fields that are not columns: the free payer field edits INPAYER.
namespace IncField {
inline const QString PayerFree = QStringLiteral("PayerFree");
}  // namespace IncField

inline const QString kIncDistributeUnsaved = QStringLiteral("      Save the Income Transaction before distributing it.");
inline const QString kIncomeGone = QStringLiteral("      This Income Transaction was deleted meanwhile.");
inline const QString kDeleteDetailFirst =
    QStringLiteral("You must Delete all Detail or Income Distribution before Deleting Income Transaction.");

class IncMain final : public BankTransactionRules {
public:
    static constexpr int kShowLastFrom = 50;  // this many incomes or more: the window opens on the last

    IncMain(AppState& state, Asker& ask);

    // The form and the grid as the window shows them.
    static const DataView& view();

    // A new income with the next number (a pending edit is saved first); a new row not touched yet is
    // the one asked for.
    Outcome newRow() override;
    void close() override;
    Outcome cancel() override;
    // Refused while a save is refused; changes made are saved first, an untouched new row is dropped.
    Outcome canClose() override;
    // A typed field: "INDESC", "INCHKNO", "INPAYER" or "PayerFree" (texts), the amounts "INAMOUNT",
    // "INFEDWITH", "INSTEWITH", "INOTHRWITH", the dates "INCHKDATE" and "INDPDATE" (a date alone keeps
    // the check's time of day), the flags "INTAXABLE" and "INEXCLTOTL" ("1"/"0"). Starts editing. A
    // refusal (not an amount, negative, a date out of range) is also a refused save.
    Outcome setField(const QString& column, const QString& text) override;
    void rowChanged() override;

    const std::vector<IncomeTypeEntry>& types() const { return m_types; }
    void pickPayee(int index) override;

    // The distribution lines of the current row (a duplicate's: the lines it will write).
    const std::vector<DistributionEntry>& distribution() const { return m_distribution; }
    // Reloads the distribution list with the user's lines numbered exactly `WrkTran`.
    void GetIncDist(const QString& WrkTran);
    // Reloads the distribution list of the current row (the distribution window closed).
    void reloadDistribution();
    // The Detail button: the distribution belongs to a saved income, so a pending edit is saved first.
    Outcome prepareDistribution();

protected:
    void loadLists() override;
    void firstRow() override;
    void accountPicked(const BankAccountEntry& account) override;
    void fillSide() override;
    QStringList copiedColumns() const override;
    // A copy (duplicate()) takes the current row's distribution lines, all written when the copy is saved:
    // the row, every balance it moves and the lines in one transaction.
    void copied() override;
    // The amounts and dates, the withholdings the type asks for, a payer deleted meanwhile; then the net
    // amount, the bank and payer books.
    Outcome checkRow() override;
    // What an income credits its account: the net amount.
    double movedAmount(const TableCursor& row) const override;
    // A copy's distribution lines, under the row's number with its year-month key.
    void writeWithRow() override;
    // An income with distribution lines is kept until they are deleted.
    QString keepsRow() override;
    void rowSaved() override;
    // A new row is dropped without a question; a stored one is refused while it has distribution lines,
    // otherwise asked about.
    std::optional<Outcome> askDelete(bool newRow) override;

private:
    std::vector<IncomeTypeEntry> m_types;
    std::vector<DistributionEntry> m_distribution;
    std::vector<DistributionEntry> m_copyLines;  // a duplicate's lines, written with the copy
    bool m_payerPicked = false;                  // a payer was picked from the list in this edit
};

}  // namespace tb

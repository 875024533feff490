// Income distribution: splits the gross amount of one income over the investments that paid it, and
// keeps the total of the lines and its difference to the gross in view.
#pragma once

#include "core/shell/DataView.h"
#include "core/shell/TableRules.h"

#include <memory>
#include <optional>
#include <vector>

namespace tb {

class AppState;
class Asker;

class IncDist final : public TableRules {
public:
    struct Investment {
        QString name;    // VSNAME
        QString symbol;  // VSSYMBOL
    };

    IncDist(AppState& state, Asker& ask) : TableRules(state, ask) {}

    // The form and the grid as the window shows them.
    static const DataView& view();

    // The income the next open() shows: the user's income numbered exactly `tran` (padding included),
    // whose gross amount is `gross` and whose check date has the year-month key `yearMonth`.
    void forIncome(const QString& tran, double gross, const QString& yearMonth);
    // Shows the income's last line, or a new one when there is none. Refused (and nothing stays open) when
    // the connection fails, or when the user has no investments to distribute over and the income has no
    // lines yet.
    Outcome open() override;
    void close() override;
    bool isOpen() { return cursor() != nullptr; }
    const QString& tran() const { return m_tran; }

    // The gross, the sum of the stored lines and the gross less that sum.
    double gross() const { return m_gross; }
    double total() const { return m_total; }
    double difference() const { return m_gross - m_total; }
    // The lines agree with the gross when they differ from it by less than 1.00 (compared to the cent).
    bool agrees() const { return agrees(m_gross, m_total); }
    static bool agrees(double gross, double total);
    // The status texts "Amount: ", "Total: " and "Diff: " with their amounts.
    QString amountText() const;
    QString totalText() const;
    QString diffText() const;

    const std::vector<Investment>& investments() const { return m_investments; }
    // The entry of the shown line's investment, -1 when it is not in the list.
    int investmentIndex() const { return m_investmentIndex; }
    // The symbol label beside the investment list.
    QString symbolText() const { return m_symbol; }
    // What a new line takes.
    bool taxableForNew() const { return m_taxForNew; }
    int investmentForNew() const { return m_lastInvestment; }

    // The shown line changed (a move, a save, a delete).
    void rowChanged() override;
    // Starts a new line (a pending edit is saved first).
    Outcome newRow() override;
    void pickInvestment(int index);
    // A typed field: "IDAMOUNT" (an amount; a refusal is also a refused save) or "IDTAX" ("1"/"0").
    Outcome setField(const QString& column, const QString& text) override;
    // The amount field got the focus.
    void enterAmount() { m_editingAmount = true; }
    bool isEditingAmount() const { return m_editingAmount; }
    bool hasPendingEdit() override { return cursor() && cursor()->isEditing() && m_dirty; }

    // Writes the line being edited in its own transaction; the total follows.
    Outcome save() override;
    Outcome cancel() override;
    // The navigator's delete: asks, then deletes the line.
    Outcome deleteCurrent() override;
    // May the window close? A changed line is saved first; lines that do not agree with the gross
    // ask "... Do You want to Exit ? " and a No keeps the window open.
    Outcome canClose() override;

private:
    void loadInvestments();
    void recomputeTotal();
    // The amount fits, and the income the line belongs to is still stored: one deleted meanwhile takes
    // no more lines.
    Outcome checkRow(TableCursor& c) override;
    QString saveFailedPrefix() const override { return QStringLiteral("      The Distribution line was not saved: "); }
    QString deleteFailedPrefix() const override {
        return QStringLiteral("      The Distribution line was not deleted: ");
    }

    std::vector<Investment> m_investments;

    QString m_tran;
    QString m_yearMonth;
    double m_gross = 0;
    double m_total = 0;
    int m_investmentIndex = -1;
    QString m_symbol;
    int m_lastInvestment = 0;
    bool m_taxForNew = true;
    bool m_editingAmount = false;
    bool m_dirty = false;
};

inline const QString kDistributionDisagrees = QStringLiteral(
    "Total Income Distribution must equal Income Transaction Gross Amount. Do You want to Exit ? ");
inline const QString kNoInvestments =
    QStringLiteral("      No Investments found. Enter the Investments that pay this Income before distributing it.");

}  // namespace tb

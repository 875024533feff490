// Void Check: the expenses paid from one bank account; voiding one gives its amount back to the account
// and to the credit card it names and leaves it out of the totals, and un-voiding takes both back.
#pragma once

#include "core/banking/BankCheckRules.h"
#include "core/shell/DataView.h"

namespace tb {

inline const QString kVoidReconciled = QStringLiteral("Check Already Reconciled cannot Void.");

class BankVoid final : public BankCheckRules {
public:
    BankVoid(AppState& state, Asker& ask) : BankCheckRules(state, ask) {}

    // The check number field and the grid (the transaction, its type and the card's name are hidden).
    static const DataView& view();

    // "Select" (void) or "UnSelect" (take the void back), as the current row calls for.
    Outcome toggleVoid();

    // The button's text: "UnSelect" for a voided row, else "Select".
    QString buttonText() const { return m_voided ? QStringLiteral("UnSelect") : QStringLiteral("Select"); }
    // The state shown on the status bar: "Voided", "Reconciled" or nothing.
    const QString& stateText() const { return m_stateText; }
    void rowChanged() override;

private:
    bool m_voided = false;
    QString m_stateText;
};

}  // namespace tb

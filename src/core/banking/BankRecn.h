// Check Reconciliation: the checks written on one bank account (hand-written, entered directly or printed);
// each is marked reconciled once the bank has cleared it, and the total still outstanding is shown.
#pragma once

#include "core/banking/BankCheckRules.h"
#include "core/shell/DataView.h"

#include <QtGlobal>

namespace tb {

class BankRecn final : public BankCheckRules {
public:
    BankRecn(AppState& state, Asker& ask) : BankCheckRules(state, ask) {}

    // The check number field and the grid.
    static const DataView& view();

    // "Select" / "UnSelect": the current check is marked reconciled, or the mark is taken back, and the
    // next check becomes current. A voided check is left as it is.
    Outcome toggleReconciled();

    // The button's text: "UnSelect" for a reconciled check, else "Select".
    QString buttonText() const { return m_reconciled ? QStringLiteral("UnSelect") : QStringLiteral("Select"); }
    // Whether the button acts on the current row: not on a voided check, nor without a check.
    bool canToggle() const { return m_canToggle; }
    // The checks neither reconciled nor voided, in cents, as the file adds them up; a total below zero
    // (refunds entered as checks) is shown as nothing outstanding.
    qint64 outstandingCents() const { return m_outstanding; }
    QString outstandingText() const;
    void rowChanged() override;
    // The checks read again as stored, with the total.
    Outcome refresh() override;

private:
    Filter rowsFilter() const override;
    // The cursor stands on the last check, and the total is read.
    void opened() override;
    void readOutstanding();

    bool m_reconciled = false;
    bool m_canToggle = false;
    qint64 m_outstanding = 0;
};

}  // namespace tb

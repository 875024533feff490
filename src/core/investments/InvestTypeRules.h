// Investment types: the names ("Stock", "Bond", "Mutual Fund" ...) the transaction window offers for a
// holding, shared by every user of the database. A type a transaction carries cannot be deleted or renamed.
#pragma once

#include "core/shell/NameListRules.h"

namespace tb {

inline const QString kInvestTypeInUse = QStringLiteral("      Investment Transactions Present - Cannot Delete.");
inline const QString kInvestTypeDeleteQuestion = QStringLiteral("Do You want to Delete this Investment Type - ");

// In name order. A name must be given and be new (blanks around it aside); a name transactions carry keeps
// its spelling. A delete is refused while a transaction (kept or archived) of any user carries the type.
class InvestTypeRules final : public NameListRules {
public:
    // What the list is, with its window's look, form and grid.
    static const NameList& list();

    InvestTypeRules(AppState& state, Asker& ask) : NameListRules(state, ask, list()) {}

    // Refresh saves a pending edit first, as a move does.
    Outcome refresh() override { return DataRules::refresh(); }

protected:
    Outcome checkRow(TableCursor& c) override;

};

}  // namespace tb

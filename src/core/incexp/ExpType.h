// Expense types: the list of names, shared by every user of the database, that groups expenses, each with
// a maximum amount for the user's information and a mark that leaves its expenses out of totals.
#pragma once

#include "core/shell/NameListRules.h"

namespace tb {

inline const QString kExpTypeInUse = QStringLiteral("      Expense Transactions Present - Cannot Delete.");
inline const QString kExpTypeDeleteQuestion = QStringLiteral("Do You want to Delete this Expense Type - ");
inline const QString kExpTypeMaxNotNumber = QStringLiteral("Expense Type Max Amount must be an amount, such as 250.00");

// Names are stored as typed (an empty or repeated name is the user's affair) in name order; a rename leaves
// the expenses that carry the old name alone. A delete is refused while any expense of any user names the
// type (an expense table that cannot be read does not stand in the way).
class ExpType final : public NameListRules {
public:
    ExpType(AppState& state, Asker& ask) : NameListRules(state, ask, list()) {}

    // Besides the name "ETTYPE" and description "ETDESC": "ETMAXAMT" (an amount, any sign) and "ETTOTLFLG"
    // ("1"/"0").
    Outcome setField(const QString& column, const QString& text) override;

    // What the list is, with its window's look, form and grid.
    static const NameList& list();
};

}  // namespace tb

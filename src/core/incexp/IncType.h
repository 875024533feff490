// Income types: the list of income sources, each with the withholdings an income of that type must state,
// shared by every user of the database file.
#pragma once

#include "core/shell/NameListRules.h"

namespace tb {

inline const QString kIncomeTypeInUse = QStringLiteral("      Income Transactions Present - Cannot Delete Income Type.");

// In stored order. Incomes name their type and the income window looks its tax flags up by that name, so a
// name must be given and be no other type's; a rename leaves the incomes alone. A move saves a changed row
// and drops an unchanged one. Every delete (button, key, navigator) works on the type as stored, whatever
// was typed over it, and is refused while an income names it (or the incomes cannot be read).
class IncType final : public NameListRules {
public:
    // What the list is, with its window's look, form and grid.
    static const NameList& list();

    IncType(AppState& state, Asker& ask) : NameListRules(state, ask, list()) {}

    // Whether the row being edited was changed since it was shown.
    bool hasPendingEdit() override;
    Outcome deleteCurrent() override;
    Outcome deleteButton(const QString&) override { return deleteCurrent(); }
    Outcome deleteKey(const QString&) override { return deleteCurrent(); }

protected:
    Outcome checkRow(TableCursor& c) override;

};

}  // namespace tb

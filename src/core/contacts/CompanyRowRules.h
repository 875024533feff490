// The rules of a table whose rows begin with a company contact (credit cards, bank accounts, payers and
// payees, investment accounts): the navigator's insert asks for a company, and only a company chosen
// becomes a new row.
#pragma once

#include "core/contacts/CompanySelection.h"
#include "core/shell/TableRules.h"

#include <functional>
#include <optional>

namespace tb {

class CompanyRowRules : public TableRules {
public:
    // Shows the company selection window modally (set by the window) and returns the company chosen.
    std::function<std::optional<CompanyChoice>()> selectCompany;

    // The navigator's insert: a pending edit is saved first, then a company chosen through `selectCompany`
    // becomes a new, unposted row. A row left inserted without a contact would have no owner and none of
    // what only the contact gives (a bank, a name that cannot be typed), and once posted it would never
    // be listed again: without a choice nothing is added.
    Outcome newRow() final;

protected:
    using TableRules::TableRules;

    // Fills the appended row from the company (its owner, book, names and defaults) and returns the column
    // the user types into next.
    virtual QString fillFromCompany(TableCursor& c, const CompanyChoice& company) = 0;
};

}  // namespace tb

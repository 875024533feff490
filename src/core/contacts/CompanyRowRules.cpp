/*
 * Appends a row only after any pending edit saves and the user picks a company; otherwise nothing
 * changes.
 */
#include "core/contacts/CompanyRowRules.h"

namespace tb {

Outcome CompanyRowRules::newRow() {
    TableCursor* c = cursor();
    if (!c) return Outcome::done();
    if (const Outcome pending = savePending(); !pending.ok) return pending;
    // No selector set counts as no choice.
    const std::optional<CompanyChoice> company = selectCompany ? selectCompany() : std::nullopt;
    if (!company) return Outcome::done();
    c->append();
    const QString focus = fillFromCompany(*c, *company);
    return {true, {}, Outcome::Channel::None, focus};
}

}  // namespace tb

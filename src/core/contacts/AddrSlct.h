// Company Selection from the address-book database: lists the current book's contacts and hands the chosen company to the window that asked.
#pragma once

#include "core/contacts/AddressBookDb.h"
#include "core/contacts/CompanySelection.h"
#include "core/shell/Outcome.h"
#include "storage/TableCursor.h"

#include <memory>

namespace tb {

class AppState;

// The bank account, credit card, payer/payee and investment account windows show this selection
// modally and, when a company comes back chosen, add a row from it.
class AddrSlct final : public CompanySelection {
public:
    explicit AddrSlct(AppState& state) : m_state(state) {}
    // The list goes before the store it reads.
    ~AddrSlct() override { close(); }

    // Forgets an earlier choice, then opens the address-book database on CURR_ADDRBOOK in order of last name.
    // Refused with the message to show when the database cannot be opened; the list stays empty then.
    Outcome open() override;

private:
    CompanyChoice choiceAt(const TableCursor& contact) const override;
    void closeStore() override { m_store.close(); }

    AppState& m_state;
    AddressBookDb m_store;
};

}  // namespace tb

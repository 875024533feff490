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

    // Forgets an earlier choice, then opens the address-book database on CURR_ADDRBOOK in order of last name.
    // Refused with the message to show when the database cannot be opened; the list stays empty then.
    Outcome open() override;
    void close() override;
    // The contacts listed; null while closed or when the database could not be opened.
    TableCursor* contacts() override { return m_contacts.get(); }

    // Select: the current contact becomes the choice (book, last name as the company, first name as its
    // second name). False, with no choice, when no contact is current.
    bool select() override;

    // A chosen contact's values as the choice; a value that is absent (null) is empty text, never what an
    // earlier choice held.
    static CompanyChoice choiceOf(const QVariant& book, const QVariant& company, const QVariant& company2);

private:
    AppState& m_state;
    AddressBookDb m_store;
    std::unique_ptr<TableCursor> m_contacts;
};

}  // namespace tb

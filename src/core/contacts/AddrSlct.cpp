/*
 * Opens the address-book store and a list of the current book's contacts for company selection. It
 * turns a contact row into a choice carrying that row's own book identifier, last name and first
 * name.
 */
#include "core/contacts/AddrSlct.h"

#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "storage/DbError.h"

namespace tb {

namespace A = col::Addresses;

Outcome AddrSlct::open() {
    // The old list is dropped and the earlier choice forgotten before a reopen starts.
    close();
    m_chosen.reset();
    Outcome opened = m_store.open(AddressBookDb::pathFor(m_state));
    if (!opened.ok) return opened;
    try {
        m_contacts = std::make_unique<TableCursor>(m_store.database(), A::kTable);
        m_contacts->open(AddressBookDb::bookFilter(m_state.CURR_ADDRBOOK), A::LASTNAME);
    } catch (const DbError& e) {
        // The cursor made above is undone, so a failed open leaves no list.
        close();
        return Outcome::refused(AddressBookDb::failureMessage(AddressBookDb::pathFor(m_state), AddressBookDb::reasonFor(e)));
    }
    return Outcome::done();
}

CompanyChoice AddrSlct::choiceAt(const TableCursor& contact) const {
    return choiceOf(contact.value(A::ADBOOKID), contact.value(A::LASTNAME), contact.value(A::FIRSTNAME));
}

}  // namespace tb

/*
 * Opens the contact file and a last-name-ordered list of its contacts for company selection. It
 * turns a row into a choice in the finance book, whatever book the row itself belongs to.
 */
#include "core/contacts/AddrSlctM2.h"

#include "core/contacts/AddrSlct.h"
#include "core/contacts/AddressBookDb.h"
#include "core/contacts/ContactFileKey.h"
#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "storage/DbError.h"

namespace tb {

namespace C = col::Contacts;

Outcome AddrSlctM2::open() {
    close();
    m_chosen.reset();
    Outcome opened = openContactFile(m_state, m_file, ContactFile::Missing::Leave);
    // A missing file comes back ok but unopened, and returns here with no list.
    if (!opened.ok || !m_file.isOpen()) return opened;
    try {
        // The table and its columns come from the file's own layout, not from a fixed table name.
        m_contacts = std::make_unique<TableCursor>(m_file.database(), m_file.layout());
        m_contacts->open(m_file.bookFilter(m_state.CURR_ADDRBOOK), C::LastName);
    } catch (const DbError& e) {
        close();
        // The message names INFOFILE_PATH, the file that failed to open.
        return Outcome::refused(ContactFile::failureMessage(m_state.INFOFILE_PATH, ContactFile::reasonFor(e)));
    }
    return Outcome::done();
}

CompanyChoice AddrSlctM2::choiceAt(const TableCursor& contact) const {
    return choiceOf(AddressBookDb::kFinanceBook, contact.value(C::LastName), contact.value(C::FirstName));
}

}  // namespace tb

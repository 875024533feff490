#include "core/contacts/AddrSlct.h"

#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "storage/DbError.h"

namespace tb {

namespace A = col::Addresses;

CompanyChoice AddrSlct::choiceOf(const QVariant& book, const QVariant& company, const QVariant& company2) {
    return {book.toString(), company.toString(), company2.toString()};
}

Outcome AddrSlct::open() {
    close();
    m_chosen.reset();
    Outcome opened = m_store.open(AddressBookDb::pathFor(m_state));
    if (!opened.ok) return opened;
    try {
        m_contacts = std::make_unique<TableCursor>(m_store.database(), A::kTable);
        m_contacts->open(AddressBookDb::bookFilter(m_state.CURR_ADDRBOOK), A::LASTNAME);
    } catch (const DbError& e) {
        close();
        return Outcome::refused(AddressBookDb::failureMessage(AddressBookDb::pathFor(m_state), AddressBookDb::reasonFor(e)));
    }
    return Outcome::done();
}

void AddrSlct::close() {
    m_contacts.reset();
    m_store.close();
}

bool AddrSlct::select() {
    if (!m_contacts || m_contacts->isEmpty() || m_contacts->position() < 0) return false;
    m_chosen = choiceOf(m_contacts->value(A::ADBOOKID), m_contacts->value(A::LASTNAME),
                        m_contacts->value(A::FIRSTNAME));
    return true;
}

}  // namespace tb

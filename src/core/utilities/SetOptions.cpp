/*
 * Applies the Options window's check boxes. Each setter first records the box's value. Unless
 * SKIP_FLG is set, it then carries out the change action: it updates the shared AppState flags
 * and, for the two contact choices, the contact path and the address-book list.
 */
#include "core/utilities/SetOptions.h"

#include "core/shell/AppState.h"

namespace tb {

// The two contact choices exclude each other: ticking this one unticks the internal box. A stored
// external path replaces whatever the field held.
void SetOptions::setUseQuillpostContacts(bool on) {
    useQuillpostContacts = on;
    if (SKIP_FLG) return;
    if (on) {
        m_state.USEQUILLPOSTCDS_FLG = true;
        m_state.USEINTRNLADDR_FLG = false;
        useInternalContacts = false;
        if (!m_state.EXTINFOFILE_PATH.isEmpty()) contactFilePath = m_state.EXTINFOFILE_PATH;
        m_state.INFOFILE_PATH = contactFilePath;
        if (loadContactFileBooks) {
            const QStringList books = loadContactFileBooks(contactFilePath);
            // When the contact file yields no books, the previous list is kept.
            if (!books.isEmpty()) addressBooks = books;
        }
    } else {
        m_state.USEQUILLPOSTCDS_FLG = false;
        m_state.USEINTRNLADDR_FLG = false;
        // Unticking reloads the books from the database, but only when a loader has been supplied.
        if (loadDatabaseBooks) addressBooks = loadDatabaseBooks();
    }
}

void SetOptions::setUseInternalContacts(bool on) {
    useInternalContacts = on;
    if (SKIP_FLG) return;
    if (on) {
        m_state.USEQUILLPOSTCDS_FLG = true;
        m_state.USEINTRNLADDR_FLG = true;
        // The state's internal contact path is copied into both the state's current path and the
        // field.
        m_state.INFOFILE_PATH = m_state.internalContactFilePath();
        contactFilePath = m_state.INFOFILE_PATH;
        useQuillpostContacts = false;
    } else {
        m_state.USEQUILLPOSTCDS_FLG = false;
        m_state.USEINTRNLADDR_FLG = false;
    }
}

void SetOptions::setUseInvestMoneyMarket(bool on) {
    useInvestMoneyMarket = on;
    if (!SKIP_FLG) m_state.USEINVSTACCNTMM_FLG = on;
}

void SetOptions::setStartupTips(bool on) {
    startupTips = on;
    if (!SKIP_FLG) m_state.STARTUPTIPS_FLG = on;
}

void SetOptions::setNoGradients(bool on) {
    noGradients = on;
    if (!SKIP_FLG) m_state.SHUTOFFGRD_FLG = on;
}

bool SetOptions::selectAddressBook(const QString& book) {
    // Only the first equal entry is selected. With no match the selection is left as it was.
    const qsizetype i = addressBooks.indexOf(book);
    if (i < 0) return false;
    addressBookIndex = int(i);
    return true;
}

}  // namespace tb

#include "core/contacts/SelAdBk.h"

#include "core/contacts/AddressBookDb.h"
#include "core/contacts/AddressM.h"
#include "core/contacts/AddressM2.h"
#include "core/shell/AppState.h"
#include "core/utilities/SetOptions.h"

namespace tb {

Outcome SelAdBk::open() {
    Outcome outcome = Outcome::done();
    m_source = m_state.USEQUILLPOSTCDS_FLG ? Source::ContactFile : Source::Database;
    if (m_source == Source::ContactFile) {
        if (m_options.loadContactFileBooks) {
            const QStringList books = m_options.loadContactFileBooks(m_state.INFOFILE_PATH);
            if (!books.isEmpty()) m_options.addressBooks = books;
        }
        m_addressM2.refillBooks();
        m_books = m_addressM2.books();
    } else {
        // The list is loaded when the contacts window or the sign-on reads the books; a list never loaded
        // (or emptied by a failed read) is read now rather than offering nothing, creating the database
        // as the contacts window would.
        if (m_addressM.books().isEmpty()) outcome = m_addressM.GetAddrBooks(AddressBookDb::Missing::Create);
        m_books = m_addressM.books();
    }
    m_selected = m_books.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_books.size(); ++i) {
        if (AddressBookDb::sameBook(m_books[i], m_state.CURR_ADDRBOOK)) {
            m_selected = i;
            break;
        }
    }
    return outcome;
}

QString SelAdBk::iconPath() const {
    if (m_source == Source::ContactFile) {
        const qsizetype cut = m_state.INFOFILE_PATH.lastIndexOf(QLatin1Char('/'));
        return m_state.INFOFILE_PATH.left(cut + 1) + kContactFileIcon;
    }
    return m_state.ROOTPATH + m_state.FILE_DELIM + QStringLiteral("Bmps") + m_state.FILE_DELIM + kDatabaseIcon;
}

bool SelAdBk::select(int row) {
    if (row < 0 || row >= m_books.size()) return false;
    if (m_source == Source::ContactFile)
        m_addressM2.chooseBook(row);
    else
        m_addressM.chooseBook(row);
    return true;
}

}  // namespace tb

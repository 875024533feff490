/*
 * Drives the database contact maintenance window. open() connects and fills the book lists, and
 * chooseBook() switches CURR_ADDRBOOK and reopens the contacts cursor on the new book. This window
 * and the Options window share the book list: GetAddrBooks fills this window's list with names as
 * stored and the Options list with their identifiers. The new-record and before-post hooks stamp
 * book, defaults and times on the rows.
 */
#include "core/contacts/AddressM.h"

#include "core/contacts/ContactEdits.h"
#include "core/contacts/ContactFile.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/utilities/SetOptions.h"
#include "storage/Columns.h"
#include "storage/DbError.h"

#include <QDateTime>

namespace tb {

namespace A = col::Addresses;

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
}  // namespace

Outcome AddressM::open() {
    // While either contact-source flag is set, the database is not opened and the book lists are
    // left untouched.
    if (m_state.USEQUILLPOSTCDS_FLG || m_state.USEINTRNLADDR_FLG) return Outcome::done();
    Outcome opened = OpenAddrDataBase();
    if (!opened.ok) {
        // After a failed open, no books from an earlier open remain in the list.
        m_books.clear();
        return opened;
    }
    // m_store was just opened on the same path, so GetAddrBooks reads through it. Its
    // Missing::Fail default does not apply, because open() has already created any missing file.
    return GetAddrBooks();
}

Outcome AddressM::OpenAddrDataBase() {
    close();
    const QString path = AddressBookDb::pathFor(m_state);
    Outcome opened = m_store.open(path);
    if (!opened.ok) return opened;
    try {
        m_contacts = std::make_unique<TableCursor>(m_store.database(), A::kTable);
        m_contacts->onNewRecord = [this](TableCursor& c) { newRecord(c); };
        m_contacts->beforePost = [this](TableCursor& c) { return beforePost(c); };
        m_contacts->open(AddressBookDb::bookFilter(m_state.CURR_ADDRBOOK), A::LASTNAME);
    } catch (const DbError& e) {
        close();
        return Outcome::refused(AddressBookDb::failureMessage(path, AddressBookDb::reasonFor(e)));
    }
    return Outcome::done();
}

Outcome AddressM::GetAddrBooks(AddressBookDb::Missing missing) {
    m_books.clear();
    m_options.addressBooks.clear();
    // The index stays -1 until selectAddressBook finds CURR_ADDRBOOK among the identifiers loaded
    // below.
    m_options.addressBookIndex = -1;
    const QString path = AddressBookDb::pathFor(m_state);
    // On the open connection when there is one for the same file, else on one of its own.
    AddressBookDb own;
    AddressBookDb* store = &m_store;
    // The path is compared because the options may point elsewhere since m_store was opened. A
    // separate connection is then opened and dropped when the function returns.
    if (!m_store.isOpen() || m_store.path() != path) {
        Outcome opened = own.open(path, missing);
        if (!opened.ok) return opened;
        store = &own;
    }
    QStringList names;
    try {
        names = store->bookNames();
    } catch (const DbError& e) {
        return Outcome::refused(AddressBookDb::failureMessage(path, AddressBookDb::reasonFor(e)));
    }
    for (const QString& name : std::as_const(names)) {
        m_books << name;
        m_options.addressBooks << AddressBookDb::bookId(name);
    }
    m_options.selectAddressBook(m_state.CURR_ADDRBOOK);
    return Outcome::done();
}

void AddressM::close() {
    m_contacts.reset();
    m_store.close();
}

int AddressM::currentBookIndex() const {
    // sameBook lets a stored "*Finance" match CURR_ADDRBOOK "*FINANCE".
    for (int i = 0; i < m_books.size(); ++i)
        if (AddressBookDb::sameBook(m_books[i], m_state.CURR_ADDRBOOK)) return i;
    return -1;
}

void AddressM::reopenContacts() {
    if (!m_contacts) return;
    // Cancelling first discards an unposted edit instead of carrying it into the new book.
    if (m_contacts->isEditing()) m_contacts->cancel();
    try {
        m_contacts->close();
        m_contacts->open(AddressBookDb::bookFilter(m_state.CURR_ADDRBOOK), A::LASTNAME);
    } catch (const DbError&) {
        // The cursor stays closed: the grid shows no contacts rather than those of the old book.
    }
}

void AddressM::chooseBook(int index) {
    if (index < 0 || index >= m_books.size()) return;
    // The identifier is stored, so choosing "*Finance" sets CURR_ADDRBOOK to "*FINANCE".
    m_state.CURR_ADDRBOOK = AddressBookDb::bookId(m_books[index]);
    reopenContacts();
    if (bookChanged) bookChanged();
}

void AddressM::newRecord(TableCursor& c) {
    c.setValue(A::ADBOOKID, AddressBookDb::bookId(m_state.CURR_ADDRBOOK));
    // The four card and gift flags start false, so a new contact has none of them set.
    for (const QString& flag : {A::BRTHCD, A::BRTHGF, A::XMASCD, A::XMASGF}) c.setValue(flag, false);
    c.setValue(A::ADTYPE, kNewType);
    c.setValue(A::SALUTATION, kNewSalutation);
    c.setValue(A::DateCreated, now());
}

bool AddressM::beforePost(TableCursor& c) {
    c.setValue(A::DateUpdated, now());
    // Never blocks a post. It only stamps the update time.
    return true;
}

Outcome AddressM::deleteCurrent() { return m_contacts ? ContactEdits::remove(*m_contacts, m_ask) : Outcome::done(); }

void AddressM::installBookLoaders() {
    m_options.loadDatabaseBooks = [this] {
        // The outcome is dropped. A refusal has already cleared the lists, so the loader then
        // returns an empty list.
        GetAddrBooks();
        return m_options.addressBooks;
    };
    m_options.loadContactFileBooks = [](const QString& contactFile) { return ContactFile::externalBooks(contactFile); };
}

}  // namespace tb

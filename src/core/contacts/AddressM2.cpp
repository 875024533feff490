#include "core/contacts/AddressM2.h"

#include "core/contacts/ContactEdits.h"
#include "core/contacts/ContactFields.h"
#include "core/contacts/ContactFileKey.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/utilities/SetOptions.h"
#include "storage/Columns.h"
#include "storage/DbError.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace tb {

namespace C = col::Contacts;

namespace {
// The date and time of a post as the user reads them: regional short date and long time, without the
// time zone the long time format may end in (the field keeps 25 characters).
QString stampText(const QDateTime& dt) {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\b")));
    return shortDate(dt.date(), locale) + QLatin1Char(' ') + locale.toString(dt.time(), timeFormat.trimmed());
}
}  // namespace

Outcome AddressM2::open() {
    // The internal contact file keeps no books, so there is no other product's book list to load for it.
    if (m_state.USEQUILLPOSTCDS_FLG && !m_state.USEINTRNLADDR_FLG && m_options.loadContactFileBooks) {
        const QStringList books = m_options.loadContactFileBooks(m_state.INFOFILE_PATH);
        if (!books.isEmpty()) {
            m_options.addressBooks = books;
            m_options.addressBookIndex = -1;
            m_options.selectAddressBook(m_state.CURR_ADDRBOOK);
        }
    }
    return OpenInfoDataBase();
}

Outcome AddressM2::OpenInfoDataBase() {
    close();
    const ContactFile::Missing missing =
        m_state.USEINTRNLADDR_FLG ? ContactFile::Missing::Create : ContactFile::Missing::Leave;
    Outcome opened = openContactFile(m_state, m_file, missing);
    if (opened.ok && m_file.isOpen()) {
        try {
            m_contacts = std::make_unique<TableCursor>(m_file.database(), m_file.layout());
            m_contacts->onNewRecord = [this](TableCursor& c) {
                if (m_file.hasBookColumn()) c.setValue(ContactFile::kBookColumn, m_state.CURR_ADDRBOOK);
            };
            m_contacts->beforePost = [this](TableCursor& c) { return beforePost(c); };
            m_contacts->open(m_file.bookFilter(m_state.CURR_ADDRBOOK), C::LastName);
            if (m_file.status() == ContactFile::Status::Created) m_contacts->append();
        } catch (const DbError& e) {
            close();
            opened = Outcome::refused(ContactFile::failureMessage(m_state.INFOFILE_PATH, ContactFile::reasonFor(e)));
        }
    }
    refillBooks();
    return opened;
}

void AddressM2::close() {
    // An unposted new contact goes with the cursor; everything posted is already in the file.
    m_contacts.reset();
    m_file.close();
}

void AddressM2::refillBooks() { m_books = m_options.addressBooks; }

int AddressM2::currentBookIndex() const { return int(m_books.indexOf(m_state.CURR_ADDRBOOK)); }

void AddressM2::reopenContacts() {
    if (!m_contacts) return;
    if (m_contacts->isEditing()) m_contacts->cancel();
    try {
        m_contacts->close();
        m_contacts->open(m_file.bookFilter(m_state.CURR_ADDRBOOK), C::LastName);
    } catch (const DbError&) {
        // The cursor stays closed: no contacts rather than those of the old book.
    }
}

void AddressM2::chooseBook(int index) {
    if (m_contacts && m_contacts->state() == TableCursor::State::Insert) return;
    if (index < 0 || index >= m_books.size()) return;
    m_state.CURR_ADDRBOOK = m_books[index];
    reopenContacts();
    if (bookChanged) bookChanged();
}

bool AddressM2::beforePost(TableCursor& c) {
    c.setValue(C::LastUpdated, stampText(QDateTime::currentDateTime()));
    ContactFields::fitToFileWidths(c);
    return true;
}

Outcome AddressM2::deleteCurrent() { return m_contacts ? ContactEdits::remove(*m_contacts, m_ask) : Outcome::done(); }

}  // namespace tb

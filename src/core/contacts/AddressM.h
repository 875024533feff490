// Contact Information over the address-book database: the contacts of one address book at a time, kept and switched by book.
#pragma once

#include "core/contacts/AddressBookDb.h"
#include "core/contacts/ContactMaintenance.h"
#include "core/shell/Outcome.h"
#include "storage/TableCursor.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace tb {

class AppState;
class Asker;
class SetOptions;

// The rules of the database contact maintenance window. The book list it keeps ("Select Address Book:")
// is also what the address book selection window offers, and loading it refreshes the Options window's
// start-up book list too.
class AddressM final : public ContactMaintenance {
public:
    AddressM(AppState& state, Asker& ask, SetOptions& options) : m_state(state), m_ask(ask), m_options(options) {}

    // Show: when neither contact-source flag is set, opens the database and loads the address books.
    // Refused with the message to show when the database cannot be opened.
    Outcome open() override;
    // Opens the database (created when missing) and its contacts of CURR_ADDRBOOK in order of last name.
    Outcome OpenAddrDataBase();
    // Reads the book table on the same path; fills this window's book list with the names as stored and
    // the Options window's start-up list with the same names ("*Default" and "*Finance" in capitals).
    // Both lists are cleared first. Refused when the database cannot be read (the lists stay empty).
    // A missing database is created only when `missing` says so.
    Outcome GetAddrBooks(AddressBookDb::Missing missing = AddressBookDb::Missing::Fail);
    void close() override;
    bool isOpen() const { return m_contacts != nullptr; }

    TableCursor* cursor() override { return m_contacts.get(); }
    const QStringList& books() const override { return m_books; }
    // Position of CURR_ADDRBOOK in the book list, -1 when it is not there.
    int currentBookIndex() const override;

    // "Select Address Book:": CURR_ADDRBOOK becomes the chosen book and, while open, the contacts are
    // those of that book. An edit in progress is dropped. Runs bookChanged.
    void chooseBook(int index) override;

    // Asks first; No changes nothing.
    Outcome deleteCurrent() override;

    // Fills the Options window's two book loaders: the address-book database's books (through
    // GetAddrBooks, errors giving an empty list) and the other product's books beside a contact file.
    void installBookLoaders();

    // The defaults of a new contact in the database.
    static inline const QString kNewType = QStringLiteral("Friend");
    static inline const QString kNewSalutation = QStringLiteral("Mr.");

private:
    void reopenContacts();
    void newRecord(TableCursor& c);
    bool beforePost(TableCursor& c);

    AppState& m_state;
    Asker& m_ask;
    SetOptions& m_options;
    AddressBookDb m_store;
    std::unique_ptr<TableCursor> m_contacts;
    QStringList m_books;
};

}  // namespace tb

// Contact Information over a contact file: the user's internal contacts, or the other product's address file read one book at a time.
#pragma once

#include "core/contacts/ContactFile.h"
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

// The rules of the contact-file maintenance window, shown while USEQUILLPOSTCDS_FLG or USEINTRNLADDR_FLG
// is set. Every post is written to the file at once, so closing the window never loses a saved contact;
// a new contact that was never saved is dropped.
class AddressM2 final : public ContactMaintenance {
public:
    AddressM2(AppState& state, Asker& ask, SetOptions& options) : m_state(state), m_ask(ask), m_options(options) {}

    // Show: with the other product's contacts chosen, the Options window's start-up list is first loaded
    // with that product's books; then the contact file is opened.
    Outcome open() override;
    // Opens INFOFILE_PATH in order of last name, filtered by CURR_ADDRBOOK when the file keeps books. A
    // missing file: with the internal contact table chosen it is created empty and a new contact is begun;
    // otherwise nothing is open (no contacts). Refused with the message to show for a file that is not a
    // contact file of ours. The book list is refilled from the Options window's start-up list.
    Outcome OpenInfoDataBase();
    void close() override;
    bool isOpen() const { return m_contacts != nullptr; }

    TableCursor* cursor() override { return m_contacts.get(); }
    const ContactFile& file() const { return m_file; }
    const QStringList& books() const override { return m_books; }
    int currentBookIndex() const override;
    // Replaces the book list with the Options window's start-up list (never adding to it).
    void refillBooks();

    // Choosing a book: ignored while a new contact is being begun; otherwise CURR_ADDRBOOK becomes the
    // chosen book and, while open, the file is read again (filtered by that book when it keeps books).
    // Runs bookChanged when the book changed.
    void chooseBook(int index) override;

    // New contact (in a file that keeps books it goes into the current book, so that it stays listed).
    // Posts; "Last Updated" is stamped with the date and time as text, and texts are cut to the widths
    // of the file's fields.
    Outcome deleteCurrent() override;

private:
    void reopenContacts();
    bool beforePost(TableCursor& c);

    AppState& m_state;
    Asker& m_ask;
    SetOptions& m_options;
    ContactFile m_file;
    std::unique_ptr<TableCursor> m_contacts;
    QStringList m_books;
};

}  // namespace tb

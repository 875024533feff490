// Select Address Book: lists the address books with an icon each and switches the current book to the one chosen.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>
#include <QStringList>

namespace tb {

class AddressM;
class AddressM2;
class AppState;
class SetOptions;

// The books offered are those of the contact maintenance window that matches the contact source: the
// database window's book list, or, while the other product's contact file is used, the contact-file
// window's list freshly loaded from that product's book list. Choosing a book goes through that
// window's own book choice, so CURR_ADDRBOOK and the contacts it lists change together.
class SelAdBk final {
public:
    enum class Source { Database, ContactFile };

    static inline const QString kDatabaseIcon = QStringLiteral("Investment3.ICO");
    static inline const QString kContactFileIcon = QStringLiteral("Books.ICO");

    SelAdBk(AppState& state, SetOptions& options, AddressM& addressM, AddressM2& addressM2)
        : m_state(state), m_options(options), m_addressM(addressM), m_addressM2(addressM2) {}

    // Show: fills the list and selects the book equal to CURR_ADDRBOOK (the first when none is). Refused,
    // with the message to show, when the database's books cannot be read (the list is empty then).
    Outcome open();
    Source source() const { return m_source; }
    const QStringList& books() const { return m_books; }
    int selected() const { return m_selected; }
    // The icon file shown beside every book ("Bmps/Investment3.ICO" under ROOTPATH for the database,
    // "Books.ICO" in the contact file's folder); it may not exist, and the books are shown without it then.
    QString iconPath() const;

    // Select with the book at `row`: the maintenance window's book list selects the same position, which
    // changes CURR_ADDRBOOK. False when `row` is no book.
    bool select(int row);

private:
    AppState& m_state;
    SetOptions& m_options;
    AddressM& m_addressM;
    AddressM2& m_addressM2;
    Source m_source = Source::Database;
    QStringList m_books;
    int m_selected = -1;
};

}  // namespace tb

// What a company selection window asks of its rules, whichever store it lists the companies from.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>
#include <optional>

namespace tb {

class TableCursor;

// The company a selection window hands to the window that asked: its address book, its name (the contact's
// last name) and its second name (the first name: an account number, a card name, a description).
struct CompanyChoice {
    QString bookId;
    QString company;
    QString company2;
};

// AddrSlct lists the address-book database, AddrSlctM2 a contact file; one window layout serves both.
class CompanySelection {
public:
    virtual ~CompanySelection() = default;
    // Show: forgets an earlier choice and lists the contacts; refused with the message to show when the
    // store cannot be read (the list is empty then).
    virtual Outcome open() = 0;
    virtual void close() = 0;
    virtual TableCursor* contacts() = 0;
    // Select: the current contact becomes the choice; false, with no choice, when none is current.
    virtual bool select() = 0;
    // The company chosen since the window was shown; nullopt when none was.
    const std::optional<CompanyChoice>& chosen() const { return m_chosen; }

protected:
    std::optional<CompanyChoice> m_chosen;
};

}  // namespace tb

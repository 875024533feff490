// What a company selection window asks of its rules, whichever store it lists the companies from.
#pragma once

#include "core/shell/Outcome.h"
#include "storage/TableCursor.h"

#include <QString>
#include <memory>
#include <optional>

namespace tb {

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
    // Lets go of the list and the store.
    void close() {
        m_contacts.reset();
        closeStore();
    }
    // The contacts listed; null while closed or when the store could not be read.
    TableCursor* contacts() { return m_contacts.get(); }
    // Select: the current contact becomes the choice; false, with no choice, when none is current.
    bool select() {
        if (!m_contacts || m_contacts->isEmpty() || m_contacts->position() < 0) return false;
        m_chosen = choiceAt(*m_contacts);
        return true;
    }
    // The company chosen since the window was shown; nullopt when none was.
    const std::optional<CompanyChoice>& chosen() const { return m_chosen; }

    // A chosen contact's values as the choice; a value that is absent (null) is empty text, never what an
    // earlier choice held.
    static CompanyChoice choiceOf(const QVariant& book, const QVariant& company, const QVariant& company2) {
        return {book.toString(), company.toString(), company2.toString()};
    }

protected:
    // The current contact as a company: its book, its last name as the company, its first name as the
    // second name.
    virtual CompanyChoice choiceAt(const TableCursor& contact) const = 0;
    virtual void closeStore() = 0;

    std::optional<CompanyChoice> m_chosen;
    std::unique_ptr<TableCursor> m_contacts;
};

}  // namespace tb

// What a contact maintenance window asks of its rules, whichever store the contacts are kept in.
#pragma once

#include "core/shell/Outcome.h"

#include <QStringList>
#include <functional>

namespace tb {

class TableCursor;

// The address-book database (AddressM) and the contact file (AddressM2) keep contacts differently but
// are kept through the same commands, so one window layout serves both.
class ContactMaintenance {
public:
    virtual ~ContactMaintenance() = default;

    // Show: opens the store and loads the book list; refused with the message to show when it cannot.
    virtual Outcome open() = 0;
    // Close: drops an unsaved new contact and releases the store.
    virtual void close() = 0;
    // The contacts listed; null while nothing is open.
    virtual TableCursor* contacts() = 0;

    // "Select Address Book:" entries, and the position of CURR_ADDRBOOK among them (-1: not there).
    virtual const QStringList& books() const = 0;
    virtual int currentBookIndex() const = 0;
    virtual void chooseBook(int index) = 0;

    virtual void newContact() = 0;
    // Starts editing the current contact (a new one when none is listed).
    virtual void beginEdit() = 0;
    virtual Outcome save() = 0;
    virtual void cancel() = 0;
    // Asks first; a No or a delete the store refuses changes nothing.
    virtual Outcome deleteCurrent() = 0;
    virtual void refresh() = 0;

    // Run after CURR_ADDRBOOK and the listed contacts changed with a book choice (from this window or
    // from the address book selection window), so the window shows the new book.
    std::function<void()> bookChanged;
};

}  // namespace tb

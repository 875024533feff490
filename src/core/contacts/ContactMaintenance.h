// What a contact maintenance window asks of its rules, whichever store the contacts are kept in.
#pragma once

#include "core/shell/DataRules.h"

#include <QStringList>
#include <functional>

namespace tb {

class TableCursor;

// The address-book database (AddressM) and the contact file (AddressM2) keep contacts differently but
// are kept through the same commands, so one window layout serves both.
class ContactMaintenance : public DataRules {
public:
    // Show: opens the store and loads the book list; refused with the message to show when it cannot.
    // Close: drops an unsaved new contact and releases the store. cursor(): the contacts listed; null
    // while nothing is open.

    // "Select Address Book:" entries, and the position of CURR_ADDRBOOK among them (-1: not there).
    virtual const QStringList& books() const = 0;
    virtual int currentBookIndex() const = 0;
    virtual void chooseBook(int index) = 0;

    // A new contact in the book shown.
    Outcome newRow() override;
    // Starts editing the current contact (a new one when none is listed).
    Outcome beginEdit() override;
    // A typed field goes into the contact being edited as it is.
    Outcome setField(const QString& column, const QString& text) override;
    Outcome save() override;
    Outcome cancel() override;
    // Refresh reads the store again without saving: an edit not yet posted is the user's to post.
    Outcome refresh() override;

    // Run after CURR_ADDRBOOK and the listed contacts changed with a book choice (from this window or
    // from the address book selection window), so the window shows the new book.
    std::function<void()> bookChanged;
};

}  // namespace tb

// What a company selection window asks of its rules, whichever store it lists the companies from.
#pragma once

#include "core/shell/Outcome.h"

namespace tb {

class TableCursor;

// AddrSlct lists the address-book database, AddrSlctM2 a contact file; one window layout serves both.
class CompanySelection {
public:
    virtual ~CompanySelection() = default;
    // Show: clears PRSELECT_FLG and lists the contacts; refused with the message to show when the store
    // cannot be read (the list is empty then).
    virtual Outcome open() = 0;
    virtual void close() = 0;
    virtual TableCursor* contacts() = 0;
    // Select: hands the current contact over and sets PRSELECT_FLG; false when none is current.
    virtual bool select() = 0;
};

}  // namespace tb

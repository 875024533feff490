// Company Selection from a contact file: lists its contacts (of the current book, when the file keeps books) and hands the chosen company over.
#pragma once

#include "core/contacts/ContactFile.h"
#include "core/contacts/CompanySelection.h"
#include "core/shell/Outcome.h"
#include "storage/TableCursor.h"

#include <memory>

namespace tb {

class AppState;

// The contact-file counterpart of AddrSlct, used while USEQUILLPOSTCDS_FLG is set. Every company chosen
// here is handed over in the program's finance book "*FINANCE".
class AddrSlctM2 final : public CompanySelection {
public:
    explicit AddrSlctM2(AppState& state) : m_state(state) {}
    // The list goes before the file it reads.
    ~AddrSlctM2() override { close(); }

    // Forgets an earlier choice, then opens INFOFILE_PATH in order of last name, filtered by CURR_ADDRBOOK when
    // the file keeps books. A missing file is not created: the list stays empty. Refused with the
    // message to show when the file is not a contact file of ours.
    Outcome open() override;
    const ContactFile& file() const { return m_file; }

private:
    // With the book "*FINANCE".
    CompanyChoice choiceAt(const TableCursor& contact) const override;
    void closeStore() override { m_file.close(); }

    AppState& m_state;
    ContactFile m_file;
};

}  // namespace tb

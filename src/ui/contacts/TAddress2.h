// Contact Information over a contact file: the user's internal contacts or the Quillpost address file.
#pragma once

#include "core/contacts/AddressM2.h"
#include "storage/Columns.h"
#include "ui/contacts/TContactWindow.h"

namespace tb {

class SetOptions;

// Opened from "Company Contact Maintenance" while USEQUILLPOSTCDS_FLG or USEINTRNLADDR_FLG is set.
// Listed under "Windows" as "Contact Maintenance 2". A contact file keeps no creation date, so only
// "Last Updated:" is shown, as the text stored with the contact.
class TAddress2 final : public TContactWindow {
    Q_OBJECT
public:
    static inline const QString kWindowsEntry = QStringLiteral("Contact Maintenance 2");

    static inline const WindowLook kLook = lookFor(kWindowsEntry);

    TAddress2(AppState& state, MainWindowHost& host, Asker& ask, SetOptions& options, QWidget* parent = nullptr)
        : TContactWindow(state, host, ask, std::make_unique<AddressM2>(state, ask, options),
                         TContactPanel::Store::ContactFile, kLook, {}, col::Contacts::LastUpdated, true,
                         parent) {}

    AddressM2& rules() const { return static_cast<AddressM2&>(maintenance()); }
};

}  // namespace tb

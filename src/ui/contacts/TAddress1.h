// Contact Information over the address-book database: company contacts kept by address book.
#pragma once

#include "core/contacts/AddressM.h"
#include "storage/Columns.h"
#include "ui/contacts/TContactWindow.h"

namespace tb {

class SetOptions;

// Opened from "Company Contact Maintenance" while neither contact-source flag is set. Listed under
// "Windows" as "Contact Maintenance". Its rules keep the book list that the address book selection
// window offers and fill the Options window's book loaders (rules().installBookLoaders()).
class TAddress1 final : public TContactWindow {
    Q_OBJECT
public:
    static inline const QString kWindowsEntry = QStringLiteral("Contact Maintenance");

    static inline const WindowLook kLook = lookFor(kWindowsEntry);

    TAddress1(AppState& state, MainWindowHost& host, Asker& ask, SetOptions& options, QWidget* parent = nullptr)
        : TContactWindow(state, host, ask, std::make_unique<AddressM>(state, ask, options),
                         TContactPanel::Store::Database, kLook, col::Addresses::DateCreated,
                         col::Addresses::DateUpdated, false, parent) {}

    AddressM& rules() const { return static_cast<AddressM&>(maintenance()); }
};

}  // namespace tb

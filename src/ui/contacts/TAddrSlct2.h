// Company Selection from a contact file: its companies (of the current book when the file keeps books).
#pragma once

#include "core/contacts/AddrSlctM2.h"
#include "ui/contacts/TCompanySelect.h"

namespace tb {

// Shown modally (exec) instead of TAddrSlct1 while USEQUILLPOSTCDS_FLG is set; every company chosen here
// comes back in the book "*FINANCE".
class TAddrSlct2 final : public TCompanySelect {
    Q_OBJECT
public:
    TAddrSlct2(AppState& state, MainWindowHost& host, Asker& ask, QWidget* parent = nullptr)
        : TCompanySelect(state, host, ask, std::make_unique<AddrSlctM2>(state), TContactPanel::Store::ContactFile, parent) {}

    AddrSlctM2& rules() const { return static_cast<AddrSlctM2&>(selection()); }
};

}  // namespace tb

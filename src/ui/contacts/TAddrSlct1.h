// Company Selection from the address-book database: the companies of the current address book.
#pragma once

#include "core/contacts/AddrSlct.h"
#include "ui/contacts/TCompanySelect.h"

namespace tb {

// Shown modally (exec) by the windows that add an account or a payer/payee from a company contact
// while the address-book database is the contact source.
class TAddrSlct1 final : public TCompanySelect {
    Q_OBJECT
public:
    TAddrSlct1(AppState& state, MainWindowHost& host, Asker& ask, QWidget* parent = nullptr)
        : TCompanySelect(state, host, ask, std::make_unique<AddrSlct>(state), TContactPanel::Store::Database, parent) {}

    AddrSlct& rules() const { return static_cast<AddrSlct&>(selection()); }
};

}  // namespace tb

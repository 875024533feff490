// A data window that owns its rules: the rules are made with the signed-on state and the window's asker
// right after the window base, and handed to the base to drive. A window derives from
// TRulesWindow<ItsRules> (or TRulesWindow<ItsRules, ItsFamilyBase>) and writes only what is its own.
#pragma once

#include "core/contacts/CompanyRowRules.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataWindow.h"

#include <type_traits>
#include <utility>

namespace tb {

template <class Rules, class Base = TDataWindow>
class TRulesWindow : public Base {
public:
    Rules& rules() { return m_rules; }

protected:
    // `baseArgs` are the base's own after the state: the host, the geometry store where the base takes
    // one, the window's look and the parent.
    template <class... BaseArgs>
    explicit TRulesWindow(AppState& state, BaseArgs&&... baseArgs)
        : Base(state, std::forward<BaseArgs>(baseArgs)...), m_rules(state, this->asker()) {
        this->setRules(m_rules);
        // Rows that begin with a company contact ask the main window's company selection for it.
        if constexpr (std::is_base_of_v<CompanyRowRules, Rules>)
            m_rules.selectCompany = [this] { return this->host().selectCompany(); };
    }

    Rules m_rules;
};

}  // namespace tb

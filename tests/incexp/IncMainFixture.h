// Test fixture for the income window's rules: the income fixture with the rules open on it, and helpers to
// find list entries, enter a typed income and move to an income by number.
#pragma once

#include "IncFixture.h"
#include "core/incexp/IncMain.h"
#include "core/shell/TextHelpers.h"

namespace tbtest {

using namespace tb;

struct IncMainFixture : IncFixture {
    IncMain inc{state, ask};

    int accountIndex(const QString& number) const {
        for (size_t i = 0; i < inc.accounts().size(); ++i)
            if (inc.accounts()[i].account == number) return int(i);
        return -1;
    }
    int typeIndex(const QString& name) const {
        for (size_t i = 0; i < inc.types().size(); ++i)
            if (inc.types()[i].name == name) return int(i);
        return -1;
    }
    // A new income through the window's rules: amounts as typed, on an account (none when empty).
    Outcome enter(const QString& gross, const QString& fed = "0", const QString& ste = "0", const QString& oth = "0",
                  const QString& account = {}) {
        Outcome o = inc.newRow();
        if (!o.ok) return o;
        for (const auto& [col, text] : {std::pair{"INAMOUNT", gross}, {"INFEDWITH", fed}, {"INSTEWITH", ste}, {"INOTHRWITH", oth}}) {
            o = inc.setField(col, text);
            if (!o.ok) return o;
        }
        if (!account.isEmpty()) inc.pickAccount(accountIndex(account));
        return inc.save();
    }
    QString tran() const { return const_cast<IncMain&>(inc).cursor()->text("INTRAN"); }
    bool locate(const QString& number) {
        return inc.cursor()->locate({{"INTRAN", RPad(number)}}) && (inc.rowChanged(), true);
    }
};

inline QString RPadNumber(int n) { return RPad(QString::number(n)); }

}  // namespace tbtest

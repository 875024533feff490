// Income search: moves the income window to the first of the user's incomes with a given number, payer,
// year-month or bank name.
#pragma once

#include "core/incexp/IncMain.h"
#include "core/shell/Outcome.h"

namespace tb {

class IncTrnFind final {
public:
    // The dialog's radio buttons, in its order.
    enum class Choice { Number, Payer, Date, Bank };

    explicit IncTrnFind(IncMain& income) : m_income(income) {}

    Choice choice = Choice::Number;

    // Leaving the number field: the trimmed number right-aligned in the ten-character form.
    static QString padNumber(const QString& typed);
    // The income window's sort order that each choice switches to.
    static IncMain::SortOrder orderFor(Choice c);

    // OK: switches the income window to the choice's order and moves it to the first row whose column
    // begins with the choice's text (letter case counts). Not finding one leaves the row and is no
    // refusal; found() tells. Refused for a number longer than ten digits, or when the income window's
    // pending edit cannot be saved.
    Outcome search(const QString& number, const QString& payer, const QString& yearMonth, const QString& bank);
    bool found() const { return m_found; }

private:
    IncMain& m_income;
    bool m_found = false;
};

}  // namespace tb

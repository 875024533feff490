// The find windows of the investment lists ("Find Investments", "Find Investments in History", "Find
// Investments in Archived History"): what the user typed in one of four fields, made to match the stored
// form, and the list moved to the first row whose column begins with it in the order of that column.
// The list is any that offers the four orders: it answers through a Search the window that shows it gives.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>

#include <functional>
#include <optional>

namespace tb {

// The four " Sort " buttons of a find window, in its order: "Transaction No.", "Transaction Company",
// "Transaction Date", "Account No./Investment".
enum class FindBy { Number, Company, Date, Name };

inline const QString kFindDateDigits =
    QStringLiteral("Enter the Transaction Date as YYYY/MM or YYYYMM, such as 2023/05.");
inline const QString kFindNumberDigits = QStringLiteral("Enter the Transaction Number in digits.");
inline const QString kFindNothing = QStringLiteral("No Transaction begins with \"%1\": the list stays where it was.");

class InvstFind final {
public:
    // Orders the list by `by` and moves it to the first row whose column begins with `prefix`, as it is
    // stored (letter case counts); true when it found one. The list's window tells its own failures.
    using Search = std::function<bool(FindBy by, const QString& prefix)>;

    explicit InvstFind(Search search) : m_search(std::move(search)) {}

    // A number as stored: right-aligned in ten characters ("17" as "        17"); nothing for a text that
    // is not digits (blank: empty).
    static std::optional<QString> storedNumber(const QString& typed);
    // A date as the date key begins: "2023/05", "2023-05", "202305" and "2023/05/17" as "202305" and
    // "20230517"; nothing for anything else.
    static std::optional<QString> dateKeyPrefix(const QString& typed);
    // The order index of the investment lists (number, date, company, name) a find by `by` sets.
    static int sortIndexOf(FindBy by);

    // OK: the field of `by` made to match and searched; a number or date that cannot match is refused
    // with its message and the field's focus (`field` is its name). Nothing found is said on the status
    // line; the list stays where it was.
    Outcome find(FindBy by, const QString& typed, const QString& field = {});

private:
    Search m_search;
};

}  // namespace tb

// The windows over the lists of names shared by every user of the file. They are one window
// (TNameListWindowOf), each over its list's rules, whose description holds its look, form and grid.
#pragma once

#include "core/incexp/ExpType.h"
#include "core/incexp/IncType.h"
#include "core/investments/InvestTypeRules.h"
#include "ui/shell/TNameListWindow.h"

namespace tb {

// Define Types of Expense Sources: each with a maximum amount and a mark that leaves its expenses out of totals.
using TExpType1 = TNameListWindowOf<ExpType>;
// Define Types of Income Sources: with the taxes withheld from incomes of each type.
using TIncType1 = TNameListWindowOf<IncType>;
// Type of Investment: offered for each holding in the transaction window.
using TInvestType1 = TNameListWindowOf<InvestTypeRules>;

}  // namespace tb

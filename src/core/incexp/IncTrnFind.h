// Income search: the transaction search over the income window.
#pragma once

#include "core/incexp/IncInput.h"
#include "core/incexp/IncMain.h"
#include "core/transactions/TrnFind.h"

namespace tb {

class IncTrnFind final : public TrnFind {
public:
    explicit IncTrnFind(IncMain& income) : TrnFind(income, IncInput::numberTooLongMessage(), false) {}
};

}  // namespace tb

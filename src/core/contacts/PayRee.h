// Payers and payees: the names the user's incomes come from and expenses go to, each made from a company
// contact, marked payer, payee or both, with a payment frequency; one still named by a transaction stays.
#pragma once

#include "core/contacts/CompanyRowRules.h"
#include "core/shell/DataView.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace tb {

class PayRee final : public CompanyRowRules {
public:
    // The option buttons "0 - Payer", "1 - Payee", "2 - Both".
    enum class PayType { Payer, Payee, Both };

    PayRee(AppState& state, Asker& ask) : CompanyRowRules(state, ask) {}

    // The form and the grid as the window shows them (the type buttons and the frequency list are the
    // window's own).
    static const DataView& view();

    // Connects and opens the user's payers and payees; a failed connection follows the sign-on status rule
    // and leaves the table closed, as does a table that cannot be opened.
    Outcome open() override;

    // The controls' state: the checked option button ("1 - Payee" at start) and the option group's caption.
    PayType payType = PayType::Payee;
    QString groupCaption = kGroupCaption;
    // Set while the option buttons are being put in step with a row, so that this is not taken for the
    // user's choice.
    bool skipMark = false;

    // The current row changed: the option buttons follow its type. `showType` puts the buttons in place;
    // it runs with the skip mark set, so the buttons' own change reports (typeChosen) change nothing.
    void rowChanged(const std::function<void(PayType)>& showType);
    void rowChanged() override { rowChanged({}); }
    // The user checked an option button: the row is edited (unless it is being inserted), the group is
    // retitled and the row takes the button's code.
    Outcome typeChosen(PayType t);
    // A field changed by the user: "PYPAYNAM2" (the description) or "PYFREQ" (one of frequencies(), or
    // empty). The book and the name come from the contact and cannot be typed.
    Outcome setField(const QString& column, const QString& text) override;
    Outcome cancel() override;
    // Refused with a warning while an expense or an income names it; deleted on Yes.
    Outcome deleteCurrent() override;

    static QString typeCode(PayType t);
    static QString typeText(PayType t);
    // The payment frequencies, in list order.
    static QStringList frequencies();

    static inline const QString kGroupCaption = QStringLiteral("Select Option ");

private:
    // A new payer/payee of the checked type, named as the contact.
    QString fillFromCompany(TableCursor& c, const CompanyChoice& company) override;
    // Keeps the row the signed-on user's.
    Outcome checkRow(TableCursor& c) override;
};

inline const QString kPayeeExpensesPresent = QStringLiteral(
    "      Expense Transactions Present using this Payee - Cannot Delete. Please remove expense records from this "
    "payee to Delete payee.");
inline const QString kPayerIncomePresent = QStringLiteral(
    "      Income Transactions Present using this Payer - Cannot Delete. Please remove income records from this "
    "payer to Delete payer.");

}  // namespace tb

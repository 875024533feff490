// The form and the grid of the investment transaction window (InvestTransactionRules): each field with its
// caption, hint and kind, each grid column with its heading in words.
#include "core/investments/InvestReason.h"
#include "core/investments/InvestTransactionRules.h"
#include "storage/Columns.h"

namespace tb {

namespace C = col::InvestTransact;

const DataView& InvestTransactionRules::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    static const DataView view{
        // The object names are the ones the window's controls have always had: stored layouts and tests know them.
        // Two fields a row: the symbol and the original symbol side by side under their one caption.
        .fields =
            {
                {.column = C::VRTRAN, .caption = QStringLiteral("Transaction No.:"),
                 .hint = QStringLiteral("Investment Transaction Number"), .readOnly = true},
                {.column = C::VRTYPE, .caption = QStringLiteral("Transaction Type:"), .hint = QStringLiteral("Select Investment Type"),
                 .kind = K::Choice},
                {.column = C::VRCOMPANY, .caption = QStringLiteral("Account Company"),
                 .hint = QStringLiteral("Company of the Investment Account selected"), .readOnly = true},
                {.column = C::VRACCOUNT, .caption = QStringLiteral("Investment Account"), .hint = QStringLiteral("Select Account Number"),
                 .kind = K::Choice},
                {.column = C::VRNAME, .caption = QStringLiteral("Investment Name"),
                 .hint = QStringLiteral("Select an Investment from the List or Enter a new Investment Name"), .kind = K::Choice},
                {.column = C::VRDESC, .caption = QStringLiteral("Investment Description")},
                {.column = C::VRPQTY, .caption = QStringLiteral("Purchase / Sell Quantity"),
                 .hint = QStringLiteral("Number of Shares or Units. Double Click to change a posted Transaction.")},
                {.column = C::VRPRICE, .caption = QStringLiteral("Price / Share"), .kind = K::Price},
                {.column = C::VRFRACTION, .caption = QStringLiteral("Frac (a/b)"),
                 .hint = QStringLiteral("Fraction added to the Price, such as 3/8")},
                {.column = C::VRPRDATE, .caption = QStringLiteral("Transaction Date"), .hint = QStringLiteral("Transaction Date"),
                 .kind = K::Date},
                {.column = C::VRSYMBOL, .caption = QStringLiteral("Symbol/Original Symbol")},
                {.column = C::VRSYMBORG, .caption = {}},
                {.column = C::VRRATE, .caption = QStringLiteral("Interest Rate")},
                {.column = C::VRCOMMSION, .caption = QStringLiteral("Commission"), .kind = K::Money},
                {.column = C::VRTRANTYPE, .caption = QStringLiteral("Transaction Reason"), .kind = K::Choice,
                 .choices = investReasonTexts()},
                // The total is the quantity times the signed price: shown, never typed.
                {.column = C::VRAMOUNT, .caption = QStringLiteral("Total"), .kind = K::Money, .readOnly = true},
            },
        // In the table's column order; the row number, user, date key, signed price and history number are hidden.
        .grid =
            {
                {QStringLiteral("ID"), C::ID, G::Integer, {}, true},
                {QStringLiteral("User"), C::VRUSER, G::Text, {}, true},
                {QStringLiteral("Book"), C::VRBOOKID},
                {.header = QStringLiteral("Company"), .column = C::VRCOMPANY, .chars = 20},
                {QStringLiteral("Account"), C::VRACCOUNT},
                {QStringLiteral("Transaction"), C::VRTRAN},
                {QStringLiteral("Type"), C::VRTYPE},
                {.header = QStringLiteral("Investment Name"), .column = C::VRNAME, .chars = 20},
                {.header = QStringLiteral("Description"), .column = C::VRDESC, .chars = 20},
                {QStringLiteral("Date Key"), C::VRYRMNTHDY, G::Text, {}, true},
                {QStringLiteral("Date"), C::VRPRDATE, G::Date},
                {QStringLiteral("Quantity"), C::VRPQTY, G::Quantity},
                {QStringLiteral("Price"), C::VRPRICE, G::Price},
                {QStringLiteral("Total"), C::VRAMOUNT, G::Money},
                {QStringLiteral("Signed Price"), C::VRCLCPRICE, G::Text, {}, true},
                {QStringLiteral("Fraction"), C::VRFRACTION},
                {QStringLiteral("Reason"), C::VRTRANTYPE},
                {QStringLiteral("Rate"), C::VRRATE, G::Text, {}, false, 0, Qt::AlignRight | Qt::AlignVCenter},
                {QStringLiteral("Commission"), C::VRCOMMSION, G::Money},
                {QStringLiteral("History No."), C::VRHISTTRAN, G::Text, {}, true},
                {QStringLiteral("Symbol"), C::VRSYMBOL},
                {QStringLiteral("Original Symbol"), C::VRSYMBORG},
                {QStringLiteral("Date Created"), C::DateCreated, G::DateTime},
                {QStringLiteral("Last Updated"), C::LastUpdated, G::DateTime},
            },
    };
    return view;
}

}  // namespace tb

// The form and the grids of the investment history window (InvestHistoryRules): each field with its caption,
// hint and kind, the history grid and the grid of the holding's transactions beside it.
#include "core/investments/InvestHistoryRules.h"
#include "core/investments/InvestReason.h"
#include "core/investments/InvestTransactionRules.h"
#include "storage/Columns.h"

namespace tb {

namespace H = col::InvestHistory;
namespace T = col::InvestTransact;

const DataView& InvestHistoryRules::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    static const DataView view{
        // Only a price point's description, price, fraction, symbol and date are typed; the rest is the
        // holding's and follows from its transactions.
        .fields =
            {
                {.column = H::VHTRAN, .caption = QStringLiteral("Transaction No.:"),
                 .hint = QStringLiteral("Investment Transaction Number"), .readOnly = true},
                {.column = H::VHTYPE, .caption = QStringLiteral("Transaction Type:"), .readOnly = true},
                {.column = H::VHCOMPANY, .caption = QStringLiteral("Account Company"), .readOnly = true},
                {.column = H::VHACCOUNT, .caption = QStringLiteral("Investment Account"), .readOnly = true},
                {.column = H::VHNAME, .caption = QStringLiteral("Investment Name"), .readOnly = true},
                {.column = H::VHDESC, .caption = QStringLiteral("Investment Description")},
                {.column = H::VHPQTY, .caption = QStringLiteral("Purchase / Sell Quantity"),
                 .hint = QStringLiteral("Number of Shares or Units held at this Date"), .kind = K::Quantity, .readOnly = true},
                {.column = H::VHPRICE, .caption = QStringLiteral("Price / Share"), .kind = K::Price},
                {.column = H::VHFRACTION, .caption = QStringLiteral("Frac (a/b)"),
                 .hint = QStringLiteral("Fraction added to the Price, such as 3/8")},
                {.column = H::VHSYMBOL, .caption = QStringLiteral("Symbol")},
                {.column = H::VHPRDATE, .caption = QStringLiteral("Transaction Date"), .hint = QStringLiteral("Transaction Date"),
                 .kind = K::Date},
                {.column = H::VHTRANTYPE, .caption = QStringLiteral("Transaction Reason"), .readOnly = true},
                {.column = H::VHAMOUNT, .caption = QStringLiteral("Total"), .kind = K::Money, .readOnly = true},
            },
        // In the table's column order; the row number, user, book, date key, signed price, fraction, the
        // transaction in view when a point was recorded and the selection mark are hidden.
        .grid =
            {
                {QStringLiteral("ID"), H::ID, G::Integer, {}, true},
                {QStringLiteral("User"), H::VHUSER, G::Text, {}, true},
                {QStringLiteral("Book ID"), H::VHBOOKID, G::Text, {}, true},
                {.header = QStringLiteral("Company"), .column = H::VHCOMPANY, .chars = 20},
                {QStringLiteral("Account"), H::VHACCOUNT},
                {QStringLiteral("Transaction"), H::VHTRAN},
                {QStringLiteral("Type"), H::VHTYPE},
                {.header = QStringLiteral("Investment Name"), .column = H::VHNAME, .chars = 20},
                {.header = QStringLiteral("Description"), .column = H::VHDESC, .chars = 20},
                {QStringLiteral("Date Key"), H::VHYRMNTHDY, G::Text, {}, true},
                {QStringLiteral("Purchase Date"), H::VHPRDATE, G::Date},
                {QStringLiteral("Quantity"), H::VHPQTY, G::Quantity},
                {QStringLiteral("Price"), H::VHPRICE, G::Price},
                {QStringLiteral("Amount"), H::VHAMOUNT, G::Money},
                {QStringLiteral("Signed Price"), H::VHCLCPRICE, G::Text, {}, true},
                {QStringLiteral("Fraction"), H::VHFRACTION, G::Text, {}, true},
                {QStringLiteral("Transaction Action"), H::VHTRANTYPE},
                {QStringLiteral("Rate"), H::VHRATE, G::Text, {}, false, 0, right},
                {QStringLiteral("Last Action"), H::VHQRYMARK},
                {QStringLiteral("For Transaction"), H::VHPRSLTRAN, G::Text, {}, true},
                {QStringLiteral("Selected"), H::VHSELECT, G::Text, {}, true},
                {QStringLiteral("Symbol"), H::VHSYMBOL},
                {QStringLiteral("Date Created"), H::DateCreated, G::DateTime},
                {QStringLiteral("Last Updated"), H::LastUpdated, G::DateTime},
            },
    };
    return view;
}

const std::vector<GridColumn>& InvestHistoryRules::transactionColumns() {
    // The transaction window's grid, with the same columns hidden as in the history grid beside it.
    static const std::vector<GridColumn> columns = [] {
        std::vector<GridColumn> c = InvestTransactionRules::view().grid;
        for (GridColumn& g : c)
            if (g.column == T::VRBOOKID || g.column == T::VRFRACTION || g.column == T::VRHISTTRAN)
                g.hidden = true;
        return c;
    }();
    return columns;
}

const QStringList& InvestHistoryRules::reasonFilters() {
    static const QStringList entries = [] {
        QStringList e{kChartReason};
        for (const QString& r : investReasonTexts()) e << r;
        e << QStringLiteral("All");
        return e;
    }();
    return entries;
}

}  // namespace tb

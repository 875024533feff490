#include "core/investments/InvestTypeRules.h"

#include "storage/Columns.h"

namespace tb {

namespace T = col::InvestType;

const NameList& InvestTypeRules::list() {
    using G = GridColumn;
    static const NameList list = {
        .table = T::kTable,
        .nameColumn = T::VTTYPE,
        .descriptionColumn = T::VTDESC,
        .createdColumn = T::DateCreated,
        .updatedColumn = T::LastUpdated,
        .order = T::VTTYPE,
        // Archived transactions are still shown in the archive inquiries under their type.
        .namedBy = {{col::InvestTransact::kTable, col::InvestTransact::VRTYPE},
                    {col::InvestTranArch::kTable, col::InvestTranArch::VRTYPE}},
        .inUseMessage = kInvestTypeInUse,
        .deleteQuestion = kInvestTypeDeleteQuestion,
        .look = {.title = QStringLiteral("Investment Type Maintenance"),
                 .caption = QStringLiteral("Type of Investment"),
                 .helpPage = QStringLiteral("entering_investment_types.htm"),
                 // Wide enough for both date stamps at the usual date size.
                 .size = {700, 480}},
        .fields =
            {
                {.column = T::VTTYPE, .caption = QStringLiteral("Investment Type Name"),
                 .hint = QStringLiteral("Enter Investment Type Name"), .wide = true},
                {.column = T::VTDESC, .caption = QStringLiteral("Investment Type Description"),
                 .hint = QStringLiteral("Enter Investment Type Description"), .wide = true},
            },
        .grid =
            {
                // The stamps' full date and time fit in the window's width.
                {.header = QStringLiteral("Type"), .column = T::VTTYPE, .chars = 20},
                {.header = QStringLiteral("Description"), .column = T::VTDESC, .chars = 25},
                {QStringLiteral("Date Created"), T::DateCreated, G::DateTime, {}, false, 185},
                {QStringLiteral("Last Updated"), T::LastUpdated, G::DateTime, {}, false, 185},
            },
        .deleteHint = QStringLiteral("Delete Investment Type"),
        .newRowTakesAllFields = true,
        .refusedMoveKeepsTyping = true,
    };
    return list;
}

Outcome InvestTypeRules::checkRow(TableCursor& c) {
    const QString name = c.text(T::VTTYPE);
    // The transaction window lists types by name: a nameless or repeated one could not be told apart.
    if (name.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("      Investment Type Name must be entered."), T::VTTYPE);
    if (nameTaken(name, true))
        return Outcome::refused(QStringLiteral("      Investment Type - ") + name + QStringLiteral(" already present."),
                                T::VTTYPE);
    // Transactions carry the name itself: renaming it here would leave them with a type that is gone.
    if (c.state() == TableCursor::State::Edit) {
        const QString before = storedName();
        if (name != before && inUse(before))
            return Outcome::refused(
                QStringLiteral("      Investment Transactions Present - Cannot Change the Type Name."), T::VTTYPE);
    }
    return Outcome::done();
}

}  // namespace tb

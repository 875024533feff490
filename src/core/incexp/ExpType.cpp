/*
 * Describes the expense type list for the shared name-list rules and parses its maximum amount.
 * list() builds one static NameList once. It holds the table, the name and description columns,
 * the flag and default columns, and the expense column that names a type, which a delete checks.
 * It also holds the window's look, its form and its grid. The constructor hands this list to
 * NameListRules. setField handles only ETMAXAMT itself and passes every other column to the base
 * rules.
 */
#include "core/incexp/ExpType.h"

#include "core/shell/Format.h"
#include "storage/Columns.h"

namespace tb {

namespace T = col::ExpenseType;

const NameList& ExpType::list() {
    using G = GridColumn;
    // A function-local static is built on the first call only, so every caller gets the same
    // object.
    static const NameList list = {
        .table = T::kTable,
        .nameColumn = T::ETTYPE,
        .descriptionColumn = T::ETDESC,
        .createdColumn = T::DateCreated,
        .updatedColumn = T::LastUpdated,
        .order = T::ETTYPE,
        .flagColumns = {T::ETTOTLFLG},
        .defaults = {{T::ETMAXAMT, 0.0}},
        .namedBy = {{col::Expenses::kTable, col::Expenses::EXTYPE}},
        .inUseMessage = kExpTypeInUse,
        .deleteQuestion = kExpTypeDeleteQuestion,
        .look = {.title = QStringLiteral("Expense Type Maintenance"),
                 .caption = QStringLiteral("Define Types of Expense Sources"),
                 .helpPage = QStringLiteral("creating_and_maint_incexp_type.htm"),
                 .size = {700, 520}},
        .fields =
            {
                {.column = T::ETTYPE, .caption = QStringLiteral("Expense Type Name"),
                 .hint = QStringLiteral("Enter Expense Type Name"), .wide = true},
                {.column = T::ETDESC, .caption = QStringLiteral("Expense Type Description"),
                 .hint = QStringLiteral("Enter Expense Type Description"), .wide = true},
                {.column = T::ETMAXAMT, .caption = QStringLiteral("Expense Type Max Amount:"),
                 .hint = QStringLiteral("Enter Expense Type Max Amount"), .kind = FieldSpec::Kind::Money},
                {.column = T::ETTOTLFLG, .caption = QStringLiteral("Exclude Expense Type in Transaction Totals"),
                 .hint = QStringLiteral("Do Not include this Expense Type in Calculating Totals"),
                 .kind = FieldSpec::Kind::Check},
            },
        .grid =
            {
                {.header = QStringLiteral("Type"), .column = T::ETTYPE, .chars = 20},
                {.header = QStringLiteral("Description"), .column = T::ETDESC, .chars = 25},
                {QStringLiteral("Max Amount"), T::ETMAXAMT, G::Money, {}, false, 80},
                {QStringLiteral("Date Created"), T::DateCreated, G::DateTime, {}, false, 80},
                {QStringLiteral("Last Updated"), T::LastUpdated, G::DateTime},
            },
        .deleteHint = QStringLiteral("Delete Expense Type"),
        .newRowTakesAllFields = true,
        .refusedMoveKeepsTyping = true,
    };
    return list;
}

// Any column other than ETMAXAMT is left entirely to NameListRules::setField.
Outcome ExpType::setField(const QString& column, const QString& text) {
    if (column != T::ETMAXAMT) return NameListRules::setField(column, text);
    // When editing cannot start, the typed text is dropped and the result is still done, not a
    // refusal.
    if (!startEditing()) return Outcome::done();
    bool ok = true;
    // Blank text is stored as 0.0 without parsing, and no sign check is made here. For example, "
    // " stores 0.0, "-5" stores -5 if parseNumber accepts it, and "abc" is refused.
    const double v = text.trimmed().isEmpty() ? 0.0 : parseNumber(text, &ok);
    if (!ok) return Outcome::refused(kExpTypeMaxNotNumber, column);
    store(column, v);
    return Outcome::done();
}

}  // namespace tb

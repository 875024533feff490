/*
 * Income type maintenance is a NameListRules list whose whole setup (table, columns, messages,
 * form and grid) comes from the static description in list(). The shared rules call checkRow
 * before a save: a name must be non-blank and held by no other type. Deletes from every source go
 * through deleteCurrent, which drops edits to a stored row so that the name as stored is handed to
 * deleteNamed. hasPendingEdit narrows the base test to rows that were actually changed.
 */
#include "core/incexp/IncType.h"

#include "storage/Columns.h"

namespace tb {

namespace T = col::IncomeType;

const NameList& IncType::list() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    // A function-local static, built once on first call. Every IncType is constructed with a
    // reference to this same object, which lives to the end of the program.
    static const NameList list = {
        .table = T::kTable,
        .nameColumn = T::ITTYPE,
        .descriptionColumn = T::ITDESC,
        .createdColumn = T::DateCreated,
        .updatedColumn = T::LastUpdated,
        .flagColumns = {T::ITFEDTAX, T::ITSTETAX, T::ITOTHTAX},
        .namedBy = {{col::Income::kTable, col::Income::INTYPE}},
        // Not known to be free: kept.
        .unreadableKeepsName = true,
        .inUseMessage = kIncomeTypeInUse,
        .deleteQuestion = QStringLiteral("Do You want to Delete this Income Type - "),
        .saveFailed = QStringLiteral("      The Income Type was not saved: "),
        .deleteFailed = QStringLiteral("      The Income Type was not deleted: "),
        .look = {.title = QStringLiteral("Income Type Maintenance"),
                 .caption = QStringLiteral("Define Types of Income Sources"),
                 .helpPage = QStringLiteral("creating_and_maint_incexp_type.htm"),
                 .size = {720, 520}},
        .fields =
            {
                {.column = T::ITTYPE, .caption = QStringLiteral("Income Type Name"),
                 .hint = QStringLiteral("Enter Income Type Name")},
                {.column = T::ITDESC, .caption = QStringLiteral("Income Type Description"),
                 .hint = QStringLiteral("Enter income Type Description")},
                {.column = T::ITFEDTAX, .caption = QStringLiteral("Federal Income Tax"), .kind = K::Check},
                {.column = T::ITSTETAX, .caption = QStringLiteral("State Income Tax"), .kind = K::Check},
                {.column = T::ITOTHTAX, .caption = QStringLiteral("Other Income Tax"), .kind = K::Check},
            },
        .grid =
            {
                {QStringLiteral("No."), T::ID, G::Integer, {}, true, 0},
                {.header = QStringLiteral("Type"), .column = T::ITTYPE, .chars = 20},
                {.header = QStringLiteral("Description"), .column = T::ITDESC, .chars = 25},
                {QStringLiteral("Fed Tax"), T::ITFEDTAX, G::Bool},
                {QStringLiteral("State Tax"), T::ITSTETAX, G::Bool},
                {QStringLiteral("Other"), T::ITOTHTAX, G::Bool},
                {QStringLiteral("Date Created"), T::DateCreated, G::DateTime, {}, false, 100},
                {QStringLiteral("Last Updated"), T::LastUpdated, G::DateTime, {}, false, 100},
            },
        .deleteHint = QStringLiteral("Delete Income Type"),
    };
    return list;
}

// An edit that changed nothing does not count as pending, so moving off it drops it instead of
// saving it.
bool IncType::hasPendingEdit() { return NameListRules::hasPendingEdit() && changed(); }

Outcome IncType::checkRow(TableCursor& c) {
    const QString name = c.text(T::ITTYPE);
    // A name of blanks only counts as empty and is refused, with focus on the name field.
    if (name.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("      Enter an Income Type Name."), T::ITTYPE);
    // A name another type already holds is refused, with focus on the name field.
    if (nameTaken(name, false))
        return Outcome::refused(QStringLiteral("      Income Type - ") + name + QStringLiteral(" - already present."),
                                T::ITTYPE);
    return Outcome::done();
}

Outcome IncType::deleteCurrent() {
    TableCursor* c = cursor();
    if (!c) return Outcome::done();
    // The stored type is the one checked and deleted, whatever was typed over it meanwhile.
    if (c->state() == TableCursor::State::Edit) cancel();
    // An empty list with no row being entered leaves nothing to delete, and this counts as done.
    if (c->isEmpty() && !c->isEditing()) return Outcome::done();
    return deleteNamed(c->text(T::ITTYPE));
}

}  // namespace tb

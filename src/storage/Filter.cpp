/*
 * Builds WHERE and ORDER BY text from a table's definition; values go to the parameter list, never
 * into the text.
 */
#include "storage/Filter.h"

#include <QStringList>

namespace tb {

namespace {
QLatin1String opText(FilterOp op) {
    switch (op) {
    case FilterOp::Eq:
        return QLatin1String(" = ");
    case FilterOp::Ne:
        return QLatin1String(" <> ");
    case FilterOp::Lt:
        return QLatin1String(" < ");
    case FilterOp::Le:
        return QLatin1String(" <= ");
    case FilterOp::Gt:
        return QLatin1String(" > ");
    case FilterOp::Ge:
        return QLatin1String(" >= ");
    }
    // Reached only for a value outside the enum.
    return QLatin1String(" = ");
}
}  // namespace

// Each term adds one ? and appends its value, so params line up with the placeholders; e.g.
// {BKUSER, Eq, u} gives the quoted name, " = ?" and appends u.
QString whereClause(const TableDef& table, const Filter& filter, QVariantList& params) {
    QStringList parts;
    for (const auto& term : filter) {
        parts << table.quoted(term.column) + opText(term.op) + QLatin1Char('?');
        params << term.value;
    }
    return parts.join(QStringLiteral(" AND "));
}

std::vector<int> parseOrder(const TableDef& table, const QString& order) {
    std::vector<int> cols;
    // Empty and blank parts are skipped, so "EXUSER;;EXTRAN " yields two indexes.
    for (const QString& part : order.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty()) cols.push_back(table.require(name));
    }
    return cols;
}

QString orderClause(const TableDef& table, const std::vector<int>& columns, bool descending) {
    const QString way = descending ? QStringLiteral(" DESC") : QString();
    QStringList parts;
    for (int c : columns) parts << QLatin1Char('"') + table.columns()[size_t(c)].name + QLatin1Char('"') + way;
    // e.g. EXUSER, EXYRMNTH descending gives "EXUSER" DESC, "EXYRMNTH" DESC, rowid DESC.
    parts << QStringLiteral("rowid") + way;
    return parts.join(QStringLiteral(", "));
}

QString orderOf(std::initializer_list<QString> columns) { return QStringList(columns).join(QLatin1Char(';')); }

}  // namespace tb

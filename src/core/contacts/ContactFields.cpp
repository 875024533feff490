#include "core/contacts/ContactFields.h"

#include "storage/TableCursor.h"

#include <QHash>

namespace tb {

const std::vector<ContactField>& ContactFields::all() {
    static const std::vector<ContactField> fields = {
        {QStringLiteral("Last Name"), QStringLiteral("LASTNAME"), QStringLiteral("LastName"), 50},
        {QStringLiteral("First Name"), QStringLiteral("FIRSTNAME"), QStringLiteral("FirstName"), 50},
        {QStringLiteral("Address 1"), QStringLiteral("ADDRESS1"), QStringLiteral("Address"), 50},
        {QStringLiteral("Address 2"), QStringLiteral("ADDRESS2"), QStringLiteral("Address2"), 50},
        {QStringLiteral("City"), QStringLiteral("CITY"), QStringLiteral("City"), 50},
        {kStateZipCaption, QStringLiteral("STATE"), QStringLiteral("StateProv"), 20},
        {kStateZipCaption, QStringLiteral("ZIP"), QStringLiteral("ZipCode"), 10},
        {QStringLiteral("Phone 1"), QStringLiteral("HOMEPHONE"), QStringLiteral("Phone1"), 20},
        {QStringLiteral("Phone 2"), QStringLiteral("BUSIPHONE"), QStringLiteral("Phone2"), 20},
        {QStringLiteral("EMail 1"), QStringLiteral("ADEMAIL1"), QStringLiteral("Email1"), 40},
        {QStringLiteral("EMail 2"), QStringLiteral("ADEMAIL2"), QStringLiteral("Email2"), 40},
        {QStringLiteral("Comments"), QStringLiteral("COMMENTS"), QStringLiteral("Comments"), 0, true},
    };
    return fields;
}

namespace {
// The text fields of a contact file that are not shown as contact fields, with their widths.
const QHash<QString, int>& otherFileWidths() {
    static const QHash<QString, int> w = {
        {QStringLiteral("MiddleName"), 30},
        {QStringLiteral("Salutation"), 5},
        {QStringLiteral("LastUpdated"), 25},
    };
    return w;
}
}  // namespace

int ContactFields::fileWidth(const QString& fileColumn) {
    for (const ContactField& f : all())
        if (f.fileColumn == fileColumn) return f.fileWidth;
    return otherFileWidths().value(fileColumn, 0);
}

void ContactFields::fitToFileWidths(TableCursor& c) {
    if (!c.isEditing()) return;
    for (const ColumnDef& col : c.table().columns()) {
        const int width = fileWidth(col.name);
        if (width <= 0) continue;
        const QVariant v = c.value(col.name);
        if (v.isNull()) continue;
        const QString text = v.toString();
        if (text.size() > width) c.setValue(col.name, text.left(width));
    }
}

QString ContactFields::gridHeader(const QString& column) {
    static const QHash<QString, QString> headers = {
        {QStringLiteral("ID"), QStringLiteral("ID")},
        {QStringLiteral("ADBOOKID"), QStringLiteral("Book")},
        {QStringLiteral("ADBookID"), QStringLiteral("Book")},
        {QStringLiteral("STATE"), QStringLiteral("State")},
        {QStringLiteral("ZIP"), QStringLiteral("Zip")},
        {QStringLiteral("StateProv"), QStringLiteral("State")},
        {QStringLiteral("ZipCode"), QStringLiteral("Zip")},
        {QStringLiteral("BRTHCD"), QStringLiteral("Birthday Card")},
        {QStringLiteral("BRTHGF"), QStringLiteral("Birthday Gift")},
        {QStringLiteral("XMASCD"), QStringLiteral("Christmas Card")},
        {QStringLiteral("XMASGF"), QStringLiteral("Christmas Gift")},
        {QStringLiteral("ADTYPE"), QStringLiteral("Type")},
        {QStringLiteral("SALUTATION"), QStringLiteral("Salutation")},
        {QStringLiteral("Salutation"), QStringLiteral("Salutation")},
        {QStringLiteral("MiddleName"), QStringLiteral("Middle Name")},
        {QStringLiteral("Picture"), QStringLiteral("Picture")},
        {QStringLiteral("DateCreated"), QStringLiteral("Date Created")},
        {QStringLiteral("DateUpdated"), QStringLiteral("Last Updated")},
        {QStringLiteral("LastUpdated"), QStringLiteral("Last Updated")},
    };
    const auto it = headers.constFind(column);
    if (it != headers.constEnd()) return it.value();
    for (const ContactField& f : all())
        if (f.dbColumn == column || f.fileColumn == column) return f.caption;
    return column;
}

}  // namespace tb

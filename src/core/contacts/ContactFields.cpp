/*
 * Holds the fixed field table shared by the contact windows and derives width limits and grid
 * headings from it. fileWidth looks a column up among the shown fields first, then among the
 * file's other text fields. fitToFileWidths uses those widths to cut the texts of the row being
 * edited. gridHeader checks its own heading map before it falls back to the field captions.
 */
#include "core/contacts/ContactFields.h"

#include "storage/Columns.h"
#include "storage/TableCursor.h"

#include <QHash>

namespace tb {

namespace A = col::Addresses;
namespace C = col::Contacts;

const std::vector<ContactField>& ContactFields::all() {
    // Built once, on the first call. State and Zip share a caption, and Comments has width 0 (no
    // limit) and is shown by the maintenance windows only.
    static const std::vector<ContactField> fields = {
        {QStringLiteral("Last Name"), A::LASTNAME, C::LastName, 50},
        {QStringLiteral("First Name"), A::FIRSTNAME, C::FirstName, 50},
        {QStringLiteral("Address 1"), A::ADDRESS1, C::Address, 50},
        {QStringLiteral("Address 2"), A::ADDRESS2, C::Address2, 50},
        {QStringLiteral("City"), A::CITY, C::City, 50},
        {kStateZipCaption, A::STATE, C::StateProv, 20},
        {kStateZipCaption, A::ZIP, C::ZipCode, 10},
        {QStringLiteral("Phone 1"), A::HOMEPHONE, C::Phone1, 20},
        {QStringLiteral("Phone 2"), A::BUSIPHONE, C::Phone2, 20},
        {QStringLiteral("EMail 1"), A::ADEMAIL1, C::Email1, 40},
        {QStringLiteral("EMail 2"), A::ADEMAIL2, C::Email2, 40},
        {QStringLiteral("Comments"), A::COMMENTS, C::Comments, 0, true},
    };
    return fields;
}

namespace {
// The text fields of a contact file that are not shown as contact fields, with their widths.
const QHash<QString, int>& otherFileWidths() {
    static const QHash<QString, int> w = {
        {C::MiddleName, 30},
        {C::Salutation, 5},
        {C::LastUpdated, 25},
    };
    return w;
}
}  // namespace

int ContactFields::fileWidth(const QString& fileColumn) {
    for (const ContactField& f : all())
        if (f.fileColumn == fileColumn) return f.fileWidth;
    // A column in neither list gives 0, meaning no limit; for example LastUpdated gives 25 and an
    // unknown column gives 0.
    return otherFileWidths().value(fileColumn, 0);
}

void ContactFields::fitToFileWidths(TableCursor& c) {
    if (!c.isEditing()) return;
    for (const ColumnDef& col : c.table().columns()) {
        const int width = fileWidth(col.name);
        // Columns with no width here, such as Comments, are left untouched.
        if (width <= 0) continue;
        const QVariant v = c.value(col.name);
        // Null values stay null instead of becoming empty text.
        if (v.isNull()) continue;
        const QString text = v.toString();
        // For example, a 60-character Last Name keeps its first 50 characters.
        if (text.size() > width) c.setValue(col.name, text.left(width));
    }
}

QString ContactFields::gridHeader(const QString& column) {
    static const QHash<QString, QString> headers = {
        {A::ID, QStringLiteral("ID")},
        {A::ADBOOKID, QStringLiteral("Book")},
        {QStringLiteral("ADBookID"), QStringLiteral("Book")},
        {A::STATE, QStringLiteral("State")},
        {A::ZIP, QStringLiteral("Zip")},
        {C::StateProv, QStringLiteral("State")},
        {C::ZipCode, QStringLiteral("Zip")},
        {A::BRTHCD, QStringLiteral("Birthday Card")},
        {A::BRTHGF, QStringLiteral("Birthday Gift")},
        {A::XMASCD, QStringLiteral("Christmas Card")},
        {A::XMASGF, QStringLiteral("Christmas Gift")},
        {A::ADTYPE, QStringLiteral("Type")},
        {A::SALUTATION, QStringLiteral("Salutation")},
        {C::Salutation, QStringLiteral("Salutation")},
        {C::MiddleName, QStringLiteral("Middle Name")},
        {C::Picture, QStringLiteral("Picture")},
        {A::DateCreated, QStringLiteral("Date Created")},
        {A::DateUpdated, QStringLiteral("Last Updated")},
        {C::LastUpdated, QStringLiteral("Last Updated")},
    };
    // The map is checked first, so A::STATE is headed "State" rather than with the shared
    // State/Zip caption.
    const auto it = headers.constFind(column);
    if (it != headers.constEnd()) return it.value();
    for (const ContactField& f : all())
        if (f.dbColumn == column || f.fileColumn == column) return f.caption;
    // A column found nowhere is headed by its stored name.
    return column;
}

}  // namespace tb

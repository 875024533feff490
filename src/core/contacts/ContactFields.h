// The contact fields every contact window shows: their captions, the column each store keeps them in, and grid headings.
#pragma once

#include <QString>
#include <vector>

namespace tb {

class TableCursor;

struct ContactField {
    QString caption;     // the label beside the field (State and Zip share one label)
    QString dbColumn;    // column of `Addresses` in the address-book database
    QString fileColumn;  // field of a contact file
    int fileWidth = 0;   // characters a contact file keeps of it; 0 for a long text
    bool maintenanceOnly = false;  // shown by the maintenance windows only
};

class ContactFields final {
public:
    static inline const QString kStateZipCaption = QStringLiteral(" State   /    Zip");

    // In the order the windows show them: Last Name, First Name, Address 1, Address 2, City, State, Zip,
    // Phone 1, Phone 2, EMail 1, EMail 2, Comments.
    static const std::vector<ContactField>& all();

    // Width of a contact-file field in characters (0: no limit, or not a text field of the file).
    static int fileWidth(const QString& fileColumn);
    // Cuts every text of the row being edited to the width its field has in a contact file, as the
    // file's fixed-width fields always did.
    static void fitToFileWidths(TableCursor& c);

    // The heading of a contact column in the windows' grids. The stored names are capitals without
    // blanks ("HOMEPHONE") or run together ("StateProv"); the grids head them as the fields are captioned
    // ("Phone 1"), and the other columns in plain words.
    static QString gridHeader(const QString& column);
};

}  // namespace tb

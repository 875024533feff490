// The key of the user's own contact file: a random key kept in his encrypted database, so that the file is as private as the database and follows it through a password change.
#pragma once

#include "core/contacts/ContactFile.h"
#include "storage/CipherKey.h"

#include <QString>

namespace tb {

class AppState;

// The internal contact file ("Addresses.cds" in the user's folder) holds names, addresses, phone numbers
// and comments: in the desktop profile it is encrypted like the user's database. Its key is not derived
// from the password but drawn at random once and stored in the database's FileKeys table, so a password
// change (which re-encrypts the database with everything in it) leaves the contact file readable. The
// shared-file profile keeps its one unencrypted contact file, like its unencrypted database.
class ContactFileKey final {
public:
    // The key to open the contact file at `path` with: for the signed-on user's internal contact file in
    // the desktop profile, the key kept in his database, made and stored on first use; none for any other
    // file. A key is never made for an already encrypted file (its key would be lost for good): that is
    // refused instead. Throws DbError when the database cannot be read or written.
    static CipherKey forFile(AppState& state, const QString& path);

    // Encrypts the signed-on user's internal contact file when it is still plain, as an earlier version
    // left it. False when that failed; the file is then as it was, and the next open tries again.
    static bool secureInternalFile(AppState& state);

    static inline const QString kFileName = QStringLiteral("Addresses.cds");
};

// Opens the contact file the state names (INFOFILE_PATH) into `file`, with the key ContactFileKey gives it.
Outcome openContactFile(AppState& state, ContactFile& file, ContactFile::Missing missing);

}  // namespace tb

// Start-up cleanup: removes the temporary files that a new user, a copy or a password change killed half-way left beside the program's files.
#pragma once

#include <QString>
#include <QStringList>

namespace tb {

class LeftoverFiles final {
public:
    // Removes, in the data folder `rootPath` and in each folder directly under it (the users' folders),
    // the temporary files the program writes beside its own files before renaming them into place
    // ("Tallybrook.mdb.tmp123456", "Addresses.cds.tmp42", a kept copy's "Tallybrook-20261216-141500.MDB.tmp7",
    // the copy a password change writes beside such a file "Tallybrook.mdb.tmp1.tmp2" and its ".lock", the
    // template's "Tallybrook2.MDB.new", and the
    // engine's journals of these). A file that someone may still be writing is left alone: one changed
    // in the last `quietSeconds`, or one another running program holds a lock on. Returns the paths removed.
    static QStringList remove(const QString& rootPath, int quietSeconds = 60);

    // Whether a file name is one of those temporary files.
    static bool isLeftover(const QString& fileName);
};

}  // namespace tb

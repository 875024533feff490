// The one way whole files are copied and replaced: a complete, synced temporary copy renamed over the target.
#pragma once

#include <QString>

namespace tb {

// Copies `source` to `destination`. The bytes go to a temporary file beside the destination, which is
// flushed to disk and only then renamed over it, so the destination is either the old file or the whole
// new one. Throws DbError (Kind::NotFound for a missing source, Kind::ReadOnly or Generic otherwise).
void copyFileReplacing(const QString& source, const QString& destination);

// Renames a finished temporary file over `destination` after syncing it (same folder required).
void replaceFile(const QString& finishedTemp, const QString& destination);

// Flushes a finished file to disk.
void syncFile(const QString& path);

// Creates a new, empty file readable and writable by its owner only (0600), for a database about to be
// written into it. Throws DbError when the file exists or cannot be made.
void createPrivateFile(const QString& path);

// Makes the folder, and any missing folder above it, open to its owner only (0700); a folder that is
// already there is left as it is. True when the folder exists afterwards.
bool makePrivateFolder(const QString& path);

// Takes group and other access away from an existing file (0600 at most); false when that fails.
bool keepPrivate(const QString& path);

// Name of the temporary file used beside a destination.
QString temporaryBeside(const QString& destination);

}  // namespace tb

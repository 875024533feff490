// The one way whole files are copied and replaced: a complete, synced temporary copy renamed over the target.
#pragma once

#include <QString>

#include <functional>

namespace tb {

// Told how many bytes of how many are copied; false stops the copy.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

// Copies `source` to `destination`. The bytes go to a temporary file beside the destination, which is
// flushed to disk and only then renamed over it, so the destination is either the old file or the whole
// new one. Throws DbError (Kind::NotFound for a missing source, Kind::ReadOnly or Generic otherwise).
void copyFileReplacing(const QString& source, const QString& destination);

// The first half of copyFileReplacing: copies `source` to a new temporary file (0600) beside `destination`,
// flushed to disk, and returns its name, for the caller to prove before it renames it (replaceFile). When
// `progress` answers false the temporary file is removed and an empty name comes back. Throws like
// copyFileReplacing, leaving no temporary file.
QString copyToTemporaryBeside(const QString& source, const QString& destination, const CopyProgress& progress = {});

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

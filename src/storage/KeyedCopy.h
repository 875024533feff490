// Makes new database files from existing ones under another key: a new user's file from the template,
// and a user's file under a changed password. The target is written beside, proven, then put in place.
#pragma once

#include "storage/CipherKey.h"

#include <QString>

namespace tb {

// Creates `destination` as a copy of the (unkeyed) template, encrypted with `key` from its first byte.
// Never replaces an existing file: throws DbError(Kind::Constraint) when `destination` exists.
void createFromTemplate(const QString& templatePath, const QString& destination, const CipherKey& key);

// Re-encrypts `path` from `oldKey` to `newKey` (either may be none: adds or removes the protection).
// The file is held exclusively while a copy is written beside it; the copy must open with the new key
// and hold the same tables before it replaces the file. A file cut short is refused (DbError::Kind::Damaged).
// On any failure the file is untouched and the engine's error is thrown.
void changeKey(const QString& path, const CipherKey& oldKey, const CipherKey& newKey);

}  // namespace tb

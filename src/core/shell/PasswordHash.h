// The password kept in the Users row: a salted one-way hash, never the password itself.
#pragma once

#include <QString>

namespace tb {

// An Argon2id hash string with its own salt and cost settings.
QString hashPassword(const QString& password);
// True when `stored` is a hash that matches, or — for a row written before hashing — equals the password.
bool verifyPassword(const QString& stored, const QString& password);
// True when `stored` already holds a hash (so a plain one can be replaced on the next write).
bool isPasswordHash(const QString& stored);

}  // namespace tb

namespace tb {
// The value to store in UserPassword when a Users row is written: a row still holding a plain
// password (written before hashing) gets its hash; a hash is kept as it is.
QString passwordForWrite(const QString& stored);
}  // namespace tb

/*
 * Turns storage errors into text a user can act on. A deleted row and a busy file get fixed
 * sentences, and other errors keep the engine's message. guardStorage wraps a rule so that a
 * thrown storage error becomes a dialog refusal carrying that text.
 */
#include "core/shell/StorageRefusal.h"

namespace tb {

QString storageFailureText(const DbError& error) {
    switch (error.kind()) {
    case DbError::Kind::RowGone:
        return kRowGoneMessage;
    case DbError::Kind::Busy:
        return kFileBusyMessage;
    default:
        return error.message();
    }
}

Outcome guardStorage(const std::function<Outcome()>& rule, std::optional<DbError::Kind>* failure) {
    // The caller's slot is emptied first, so a rule that succeeds leaves it empty even if it held
    // an earlier kind.
    if (failure) failure->reset();
    try {
        return rule();
    } catch (const DbError& e) {
        if (failure) *failure = e.kind();
        return Outcome::refused(storageFailureText(e));
    }
}

QString openFailureReason(const DbError& error, const QString& notOurs) {
    // NotADatabase takes the caller's wording for the kind of file expected; kinds not listed keep
    // the engine's message.
    switch (error.kind()) {
    case DbError::Kind::NotADatabase:
        return notOurs;
    case DbError::Kind::Damaged:
        return QStringLiteral("The file is damaged. Restore it from a backup.");
    case DbError::Kind::NotFound:
        return QStringLiteral("The file does not exist and cannot be created in that folder.");
    case DbError::Kind::Busy:
        return QStringLiteral("The file is in use by another program. Close it there and try again.");
    case DbError::Kind::ReadOnly:
        return QStringLiteral("The file or its folder cannot be written.");
    default:
        return error.message();
    }
}
}  // namespace tb

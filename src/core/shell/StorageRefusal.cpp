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
    if (failure) failure->reset();
    try {
        return rule();
    } catch (const DbError& e) {
        if (failure) *failure = e.kind();
        return Outcome::refused(storageFailureText(e));
    }
}

}  // namespace tb

// The one error type the storage layer throws: what failed and the engine's own code, for the window to word.
#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace tb {

class DbError final : public std::runtime_error {
public:
    enum class Kind {
        Generic,       // any other engine failure
        NotFound,      // the database file does not exist
        NotADatabase,  // wrong key, or the file is not a database
        Damaged,       // the file is ours and the key is right, but pages of it are damaged or missing
        Busy,          // the file is locked by another connection
        ReadOnly,      // the file or its folder cannot be written
        Constraint,    // a row broke a uniqueness or not-null rule
        Misuse,        // a programming error: unknown column, bad order text and the like
        RowGone,       // the row being read for an edit or written back is no longer stored (deleted elsewhere)
    };

    DbError(Kind kind, int code, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_code(code), m_message(message) {}

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    // The engine's description of the failure, as a user may read it.
    const QString& message() const { return m_message; }

    // Maps an engine result code to a kind. The engine's "malformed" answer comes only after the first
    // page has opened, that is with the right key: the file is damaged.
    static Kind kindOf(int sqliteCode);

private:
    Kind m_kind;
    int m_code;
    QString m_message;
};

// The engine-independent description of a damaged file.
inline const QString kDamagedFile = QStringLiteral("the file is damaged");

}  // namespace tb

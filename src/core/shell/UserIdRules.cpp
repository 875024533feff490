#include "core/shell/UserIdRules.h"

namespace tb {

QString userIdProblem(const QString& userId) {
    const QString t = userId.trimmed();
    if (t == QLatin1String(".") || t == QLatin1String("..")) return kUserIdNotAllowed;
    for (const QChar c : userId) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f ||
            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return kUserIdNotAllowed;
    }
    return {};
}

}  // namespace tb

#include "core/shell/UserIdRules.h"

#include <QDir>
#include <QStringList>

namespace tb {

namespace {

// What the program keeps, or may come to keep, in its data folder beside the users' folders.
const QStringList& programEntries() {
    static const QStringList names = {
        QStringLiteral("Help"),          QStringLiteral("Styles"),        QStringLiteral("Bmps"),
        QStringLiteral("Tallybrook.ini"), QStringLiteral("Tallybrook2.MDB"), QStringLiteral("Tallybrook.mdb"),
        QStringLiteral("Tallybrook.sdb"), QStringLiteral("Quillpost.mdb"),   QStringLiteral("Quillpost.sdb"),
        QStringLiteral("Addresses.cds"), QStringLiteral("AddrBook.cds"),  QStringLiteral("WinSizes.cds"),
    };
    return names;
}

}  // namespace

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

QString userIdReservedMessage(const QString& userId) {
    return QStringLiteral("    User ID - ") + userId +
           QStringLiteral(" is the name of a folder or file of the program. Please choose another User ID.");
}

QString newUserIdProblem(const QString& userId, const QString& rootPath, bool ownFolder) {
    const QString problem = userIdProblem(userId);
    if (!problem.isEmpty()) return problem;
    // QChar::isSpace covers the blank, the no-break space and every Unicode space separator.
    if (!userId.isEmpty() && (userId.front().isSpace() || userId.back().isSpace())) return kUserIdEdgeBlank;
    for (const QChar c : userId)
        if (c.isSpace() && c != QLatin1Char(' ')) return kUserIdOddSpace;
    if (!ownFolder) return {};
    for (const QString& name : programEntries())
        if (name.compare(userId, Qt::CaseInsensitive) == 0) return userIdReservedMessage(userId);
    // Whatever else lies in the data folder: its files are never a user's folder, and a folder that
    // differs only in letter case is the same folder where names ignore case (and looks the same here).
    const QDir root(rootPath);
    const QFileInfoList entries = root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().compare(userId, Qt::CaseInsensitive) != 0) continue;
        if (!entry.isDir()) return userIdReservedMessage(userId);
        if (entry.fileName() != userId)
            return QStringLiteral("       User ID - ") + entry.fileName() + QStringLiteral(" already present.");
    }
    return {};
}

}  // namespace tb

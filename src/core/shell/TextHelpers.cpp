#include "core/shell/TextHelpers.h"

namespace tb {

int InStr(int WrkStart, const QString& WrkString, const QString& WrkChar) {
    if (WrkStart < 1 || WrkStart > WrkString.size() || WrkChar.isEmpty()) return 0;
    const qsizetype at = WrkString.indexOf(WrkChar, WrkStart - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

int InStrRev(const QString& WrkString, QChar WrkChar) {
    const qsizetype at = WrkString.lastIndexOf(WrkChar);
    return at < 0 ? -1 : int(at) + 1;
}

QString RPad(const QString& WrkTranNo) {
    // The blanks are counted from the length as given, the number is then trimmed: a number passed with
    // blanks of its own ends up shorter than ten characters, as it always has.
    const qsizetype blanks = qMax<qsizetype>(0, 10 - WrkTranNo.size());
    return QString(blanks, QLatin1Char(' ')) + WrkTranNo.trimmed();
}

}  // namespace tb

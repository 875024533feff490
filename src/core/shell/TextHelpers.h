// Small text routines many windows share: searching a text and right-aligning transaction numbers.
#pragma once

#include <QString>

namespace tb {

// 1-based position of `WrkChar` in `WrkString` at or after `WrkStart`; 0 when absent or when the start
// lies beyond the end. Case-sensitive.
int InStr(int WrkStart, const QString& WrkString, const QString& WrkChar);

// 1-based position of the last `WrkChar` in `WrkString`; -1 when absent (also for an empty text).
int InStrRev(const QString& WrkString, QChar WrkChar);

// Right-aligns a transaction number in ten characters so that text order is number order: as many
// blanks as 10 minus the length given, then the number trimmed.
QString RPad(const QString& WrkTranNo);

}  // namespace tb

/*
 * Models how the engine treats values, in Qt terms: compareStored ranks two values by storage
 * class and then compares them within that class, while storedForm turns an edited value into what
 * reading the column back would give. Both work on the QVariant types alone and read nothing from
 * the database.
 */
#include "storage/StoredValue.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace tb {

namespace {

// Storage classes in the engine's sort order: null, numbers, text, blobs.
int storageRank(const QVariant& v) {
    // Invalid and null variants rank lowest and compare equal to one another.
    if (!v.isValid() || v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        // Only these four types rank as numbers; any other type not handled below ranks as text.
        return 1;
    case QMetaType::QByteArray:
        return 3;
    default:
        return 2;
    }
}

int compareBytes(const QByteArray& x, const QByteArray& y) {
    // The common prefix is compared bytewise; if it matches, the shorter value sorts first, so
    // "ab" comes before "abc".
    const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
    if (c != 0) return c < 0 ? -1 : 1;
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

// Text that reads as a number (a whole one for a whole-number column) is stored as that number; other text
// is stored as it came.
QVariant numberFromText(const QVariant& v, bool whole) {
    bool ok = false;
    const QString text = v.toString().trimmed();
    // Surrounding spaces are ignored: " 12 " in a whole-number column gives 12, while "12.5" fails
    // toLongLong and stays text.
    const QVariant number = whole ? QVariant(text.toLongLong(&ok)) : QVariant(text.toDouble(&ok));
    return ok ? number : v;
}

}  // namespace

int compareStored(const QVariant& a, const QVariant& b) {
    const int ra = storageRank(a);
    const int rb = storageRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1: {
        // Two 64-bit integers compare exactly; any pair involving another numeric type is compared
        // as doubles.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2:
        // Text compares by its UTF-8 bytes, the engine's binary collation.
        return compareBytes(a.toString().toUtf8(), b.toString().toUtf8());
    default:
        return compareBytes(a.toByteArray(), b.toByteArray());
    }
}

QVariant storedForm(ColType type, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (type) {
    case ColType::Id:
    case ColType::Integer:
    case ColType::Boolean:
        if (v.typeId() == QMetaType::Bool) return QVariant(qint64(v.toBool() ? 1 : 0));
        // A double is truncated toward zero, so 2.9 becomes 2.
        if (v.typeId() == QMetaType::Double) return QVariant(qint64(v.toDouble()));
        if (v.typeId() == QMetaType::QString) return numberFromText(v, true);
        // Other integer types are widened to qint64.
        return QVariant(v.toLongLong());
    case ColType::Number:
        if (v.typeId() == QMetaType::QString) return numberFromText(v, false);
        return QVariant(v.toDouble());
    case ColType::DateTime:
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (v.typeId() == QMetaType::QDate)
            return QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
        return QVariant(v.toString());
    case ColType::Blob:
        return QVariant(v.toByteArray());
    case ColType::Text:
    case ColType::LongText:
        if (v.typeId() == QMetaType::QString) return v;
        // Up to 15 significant digits in 'g' form, so 12.5 gives "12.5" and 0.1 gives "0.1" rather
        // than its binary tail.
        if (v.typeId() == QMetaType::Double) return QVariant(QString::number(v.toDouble(), 'g', 15));
        return QVariant(v.toString());
    }
    // Reached only for a type value outside the cases above; the value then passes through
    // unchanged.
    return v;
}

}  // namespace tb

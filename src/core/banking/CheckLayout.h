// Where the ten items of a check are printed on one bank account's check forms, as the set-up window lays
// them out and check printing reads them: positions and widths in the units of the on-screen check
// picture, the picture's size, the factors that turn its units into inches, the paper, the form and how
// many checks a page holds. One `CheckFile` row per user and account.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tb {

class Database;

enum class CheckItem { Number, Date, PayLabel, PayTo, AlphaDollars, DollarSign, NumericDollars, ForLabel, ForMemo, Signature };
inline constexpr int kCheckItems = 10;

// What an item is: its key, the text the check picture and the test sample show, the caption shown while
// it is selected, the prefix of its four stored columns and where a new layout puts it.
struct CheckItemSpec {
    QString key;
    QString sampleText;
    QString caption;
    QString prefix;
    int x, y, width;
};
const std::array<CheckItemSpec, kCheckItems>& checkItemSpecs();
inline const CheckItemSpec& specOf(CheckItem item) { return checkItemSpecs()[size_t(item)]; }

struct CheckItemPlace {
    bool print = true;
    double x = 0, y = 0, width = 0;
};

inline const QString kPageOriented = QStringLiteral("Page Oriented");
inline const QString kContinuous = QStringLiteral("Continuous");

struct CheckLayout {
    static constexpr int kMaxWidth = 760, kMaxHeight = 360, kMinSize = 100;

    QString paperType = kPageOriented;
    QString checkType = QStringLiteral("Standard");
    int width = 567, height = 259;
    // Picture units per inch: a new layout's picture is a 5.5 × 2.75 inch check.
    double factorX = 103, factorY = 94;
    std::array<CheckItemPlace, kCheckItems> items{};
    int perPageCode = 1;  // as stored: 0 one check a page, 1 two, 2 three
    qint64 lastCheckNumber = 0;

    // A new layout: every item printed, at its first place.
    static CheckLayout fresh();
    int checksPerPage() const { return perPageCode + 1; }
    CheckItemPlace& place(CheckItem item) { return items[size_t(item)]; }
    const CheckItemPlace& place(CheckItem item) const { return items[size_t(item)]; }
};

// The check form types offered, and those also recognised in a stored layout.
const QStringList& offeredCheckTypes();
const QStringList& knownCheckTypes();

// The account's layout, when the user has one for it (looked up by user and account number exactly).
std::optional<CheckLayout> loadCheckLayout(Database& db, const QString& user, const QString& account);
// Writes the layout of the account (its row made when it has none), in one transaction; the last check
// number printed stays as it is.
void saveCheckLayout(Database& db, const QString& user, const QString& book, const QString& bank, const QString& account,
                     const CheckLayout& layout);
// Records the last check number printed on the account's layout, inside the caller's transaction; false
// when the account has no layout.
bool storeLastCheckNumber(Database& db, const QString& user, const QString& account, qint64 number);

}  // namespace tb

/*
 * Reads and writes the one CheckFile row a user keeps per account for its check layout, and holds
 * the fixed table of the ten check items. Each item is stored in four columns named from its
 * spec's prefix: the prefix alone holds the print flag, then X, Y and SZ. loadCheckLayout starts
 * from CheckLayout::fresh and overwrites it from the row, so a value it cannot use keeps the new
 * layout's. saveCheckLayout writes everything but the last check number, which only
 * storeLastCheckNumber changes.
 */
#include "core/banking/CheckLayout.h"

#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace K = col::CheckFile;

namespace {

const QString kUnderline = QStringLiteral("______________________________");

// Every lookup and write finds the row by user and account number alone, so the book and bank
// stored with it never select a row.
void openLayout(TableCursor& c, const QString& user, const QString& account) {
    c.open({{K::CKUSER, FilterOp::Eq, user}, {K::CKBKACCNT, FilterOp::Eq, account}}, orderOf({K::CKUSER, K::CKBKACCNT}));
}

}  // namespace

// Entry i must describe CheckItem(i), because items are indexed by the enum's value. The three
// numbers are x, y and width in picture units: at the new layout's factor 103, the check number's
// x of 424 is about 4.12 inches from the check's left edge.
const std::array<CheckItemSpec, kCheckItems>& checkItemSpecs() {
    static const std::array<CheckItemSpec, kCheckItems> specs{{
        {QStringLiteral("NUMBER"), QStringLiteral("Check No."), QStringLiteral("Check Number"), K::CKNUMBRF, 424, 6, 120},
        {QStringLiteral("DATE"), kUnderline, QStringLiteral("Date"), K::CKDATEF, 426, 26, 133},
        {QStringLiteral("PAYLABEL"), QStringLiteral("Pay To The Order of"), QStringLiteral("Pay To Label"), K::CKPAYLB, 16, 74, 120},
        {QStringLiteral("PAYTO"), kUnderline, QStringLiteral("Payee"), K::CKPAYTO, 144, 76, 383},
        {QStringLiteral("ADOLLAR"), kUnderline, QStringLiteral("Alpha Dollars"), K::CKADOLLR, 20, 110, 393},
        {QStringLiteral("DOLLSIGN"), QStringLiteral("$"), QStringLiteral("Dollar Sign"), K::CKDOLSGN, 404, 108, 24},
        {QStringLiteral("NDOLLAR"), kUnderline, QStringLiteral("Dollar Amt"), K::CKNDOLLR, 428, 108, 133},
        {QStringLiteral("FORLABEL"), QStringLiteral("For"), QStringLiteral("For Label"), K::CKFORLB, 22, 228, 39},
        {QStringLiteral("AFOR"), kUnderline, QStringLiteral("For Memo"), K::CKFORMEM, 64, 226, 143},
        {QStringLiteral("SIGNATURE"), kUnderline, QStringLiteral("Signature"), K::CKSIGNTR, 408, 226, 143},
    }};
    return specs;
}

CheckLayout CheckLayout::fresh() {
    CheckLayout layout;
    for (int i = 0; i < kCheckItems; ++i) {
        const CheckItemSpec& s = checkItemSpecs()[size_t(i)];
        layout.items[size_t(i)] = {true, double(s.x), double(s.y), double(s.width)};
    }
    return layout;
}

const QStringList& offeredCheckTypes() {
    static const QStringList types{QStringLiteral("Standard"), QStringLiteral("Voucher"), QStringLiteral("Laser Wallet")};
    return types;
}

const QStringList& knownCheckTypes() {
    // The two laser forms are recognised in a stored layout but are not offered as a new choice.
    static const QStringList types = offeredCheckTypes() + QStringList{QStringLiteral("Laser Standard"), QStringLiteral("Laser Voucher")};
    return types;
}

std::optional<CheckLayout> loadCheckLayout(Database& db, const QString& user, const QString& account) {
    TableCursor c(db, K::kTable);
    openLayout(c, user, account);
    if (c.isEmpty()) return std::nullopt;
    CheckLayout layout = CheckLayout::fresh();
    // Any paper value other than Continuous, an empty one included, reads as page oriented.
    layout.paperType = c.text(K::CKPAPERTYP) == kContinuous ? kContinuous : kPageOriented;
    const QString type = c.text(K::CKCHECKTYP).trimmed();
    if (knownCheckTypes().contains(type)) layout.checkType = type;
    // A size or factor never stored keeps the new layout's.
    if (!c.isNull(K::CKWIDTH)) layout.width = int(c.number(K::CKWIDTH));
    if (!c.isNull(K::CKHEIGHT)) layout.height = int(c.number(K::CKHEIGHT));
    // A factor that is not above zero keeps the default, so check printing, which divides
    // positions by these factors, never divides by zero or by a negative.
    if (c.number(K::CKFACTORX) > 0) layout.factorX = c.number(K::CKFACTORX);
    if (c.number(K::CKFACTORY) > 0) layout.factorY = c.number(K::CKFACTORY);
    for (int i = 0; i < kCheckItems; ++i) {
        const QString& p = checkItemSpecs()[size_t(i)].prefix;
        CheckItemPlace& place = layout.items[size_t(i)];
        place.print = c.number(p) != 0;
        place.x = c.number(p + QLatin1Char('X'));
        place.y = c.number(p + QLatin1Char('Y'));
        place.width = c.number(p + QStringLiteral("SZ"));
    }
    // The code is clamped into 0 to 2, so a stored 5 becomes 2, which is three checks a page.
    if (!c.isNull(K::CKPERPAGE)) layout.perPageCode = std::clamp(int(c.number(K::CKPERPAGE)), 0, 2);
    layout.lastCheckNumber = qint64(c.number(K::CKLSTCHKNO));
    return layout;
}

void saveCheckLayout(Database& db, const QString& user, const QString& book, const QString& bank, const QString& account,
                     const CheckLayout& layout) {
    Transaction tx(db);
    TableCursor c(db, K::kTable);
    openLayout(c, user, account);
    const QString now = storedNow();
    // A true result is taken to mean a new row: only then are the owner and DateCreated written,
    // so saving an existing layout keeps its creation time.
    if (c.editOrAppend()) {
        c.setValue(K::CKUSER, user);
        c.setValue(K::DateCreated, now);
    }
    c.setValue(K::CKBKBOOKID, book);
    c.setValue(K::CKBANK, bank);
    c.setValue(K::CKBKACCNT, account);
    c.setValue(K::CKPAPERTYP, layout.paperType);
    c.setValue(K::CKCHECKTYP, layout.checkType);
    c.setValue(K::CKWIDTH, layout.width);
    c.setValue(K::CKHEIGHT, layout.height);
    c.setValue(K::CKFACTORX, layout.factorX);
    c.setValue(K::CKFACTORY, layout.factorY);
    for (int i = 0; i < kCheckItems; ++i) {
        const QString& p = checkItemSpecs()[size_t(i)].prefix;
        const CheckItemPlace& place = layout.items[size_t(i)];
        c.setValue(p, place.print);
        c.setValue(p + QLatin1Char('X'), place.x);
        c.setValue(p + QLatin1Char('Y'), place.y);
        c.setValue(p + QStringLiteral("SZ"), place.width);
    }
    c.setValue(K::CKPERPAGE, layout.perPageCode);
    // The last check number is check printing's: a layout saved meanwhile leaves it as printing left it.
    c.setValue(K::LastUpdate, now);
    c.post();
    tx.commit();
}

// It opens no transaction of its own, unlike saveCheckLayout, so within markPrinted it writes
// inside the transaction that marks the checks. The result is whether post succeeded.
bool storeLastCheckNumber(Database& db, const QString& user, const QString& account, qint64 number) {
    TableCursor c(db, K::kTable);
    openLayout(c, user, account);
    if (c.isEmpty()) return false;
    c.edit();
    c.setValue(K::CKLSTCHKNO, double(number));
    c.setValue(K::LastUpdate, storedNow());
    return c.post();
}

}  // namespace tb

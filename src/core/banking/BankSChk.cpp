/*
 * Edits one account's check layout, held in memory. openFor loads the layout from the user
 * database, or starts a fresh one, and only save writes it back. Each typed number passes
 * wholeNumber or readFactors before anything is stored, so a refused entry leaves the layout as it
 * was. The selected item is shared state: select and moveTo set it, and setPrint and setCoordinate
 * act on whichever item it names. sample builds a print job from the layout as it stands, without
 * touching the database.
 */
#include "core/banking/BankSChk.h"

#include "core/banking/CheckRun.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"

#include <QRegularExpression>

#include <cmath>

namespace tb {

namespace {

// Accepts one to six digits after trimming, with no sign or point, so "-5", "12.0" and "1234567"
// all give nullopt; six digits always fit in an int.
std::optional<int> wholeNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return std::nullopt;
    return t.toInt();
}

}  // namespace

BankSChk::BankSChk(AppState& state) : m_state(state) {}

Outcome BankSChk::openFor(const QString& bank, const QString& account, const QString& book) {
    // Drops any earlier connection first, so a failed connect leaves the window with no database
    // rather than the previous account's.
    close();
    m_bank = bank.trimmed();
    m_account = account.trimmed();
    m_book = book.trimmed();
    m_db = connectUserDatabase(m_state);
    // Returns not ok with no message; the layout from before is not reloaded, though the bank,
    // account and book names already changed.
    if (!m_db) return Outcome{false, {}, Outcome::Channel::None, {}};
    m_layout = loadCheckLayout(*m_db, m_state.USER_ID, m_account).value_or(CheckLayout::fresh());
    // A stored type outside the offered list is remembered so checkTypes can still show it; an
    // offered type needs no extra entry.
    m_storedType = offeredCheckTypes().contains(m_layout.checkType) ? QString() : m_layout.checkType;
    m_selected = CheckItem::Signature;
    return Outcome::done();
}

void BankSChk::close() { m_db.reset(); }

QStringList BankSChk::checkTypes() const {
    QStringList types = offeredCheckTypes();
    if (!m_storedType.isEmpty()) types << m_storedType;
    return types;
}

void BankSChk::select(CheckItem item) { m_selected = item; }

// Acts on the selected item, not on one passed in, so select or moveTo must have named it first.
void BankSChk::setPrint(bool print) { m_layout.place(m_selected).print = print; }

Outcome BankSChk::moveTo(CheckItem item, int x, int y) {
    if (x < 0 || y < 0 || x >= m_layout.width || y >= m_layout.height)
        return Outcome::refusedOnStatus(QStringLiteral("Place the item on the check."));
    m_selected = item;
    m_layout.place(item).x = x;
    m_layout.place(item).y = y;
    return Outcome::done();
}

Outcome BankSChk::setCoordinate(Coordinate which, const QString& text) {
    if (text.trimmed().isEmpty()) return Outcome::done();
    const char* field = which == Coordinate::X ? "FIELDX" : which == Coordinate::Y ? "FIELDY" : "FIELDSIZE";
    const std::optional<int> value = wholeNumber(text);
    // X and Width are both bounded by the check width, Y by its height: with a width of 300, X
    // accepts 0 to 299 and Width 1 to 299.
    const int limit = which == Coordinate::Y ? m_layout.height : m_layout.width;
    // Refused before any member changes, with the field's widget name passed along with the
    // refusal.
    if (!value || *value >= limit || (which == Coordinate::Width && *value < 1)) {
        const QString what = which == Coordinate::Width ? QStringLiteral("width") : QStringLiteral("position");
        return Outcome::refusedOnStatus(QStringLiteral("Enter a %1 from %2 to %3: the item must stay on the check.")
                                            .arg(what)
                                            .arg(which == Coordinate::Width ? 1 : 0)
                                            .arg(limit - 1),
                                        QString::fromLatin1(field));
    }
    CheckItemPlace& place = m_layout.place(m_selected);
    (which == Coordinate::X ? place.x : which == Coordinate::Y ? place.y : place.width) = *value;
    return Outcome::done();
}

Outcome BankSChk::setCheckWidth(const QString& text) {
    if (text.trimmed().isEmpty()) return Outcome::done();
    const std::optional<int> value = wholeNumber(text);
    if (!value) return Outcome::refusedOnStatus(kCheckSizeNumber, QStringLiteral("CHECKX"));
    // A value of kMinSize or less passes the number test but changes nothing, and anything above
    // kMaxWidth is cut to kMaxWidth.
    if (*value > CheckLayout::kMinSize) m_layout.width = std::min(*value, CheckLayout::kMaxWidth);
    return Outcome::done();
}

Outcome BankSChk::setCheckHeight(const QString& text) {
    if (text.trimmed().isEmpty()) return Outcome::done();
    const std::optional<int> value = wholeNumber(text);
    if (!value) return Outcome::refusedOnStatus(kCheckSizeNumber, QStringLiteral("CHECKY"));
    if (*value > CheckLayout::kMinSize) m_layout.height = std::min(*value, CheckLayout::kMaxHeight);
    return Outcome::done();
}

// Any text other than kContinuous counts as page-oriented.
void BankSChk::setPaperType(const QString& type) { m_layout.paperType = type == kContinuous ? kContinuous : kPageOriented; }

void BankSChk::setCheckType(const QString& type) {
    // Checked against knownCheckTypes rather than the offered list; an unknown type is ignored
    // without a refusal.
    if (knownCheckTypes().contains(type)) m_layout.checkType = type;
}

// Codes outside 0..2 are pulled to the nearer end, so -1 gives 0 and 5 gives 2.
void BankSChk::setPerPageCode(int code) { m_layout.perPageCode = std::clamp(code, 0, 2); }

QString BankSChk::standardHeightText() const {
    // factorX times the page's 8.5, shared among checksPerPage(): with factorX 96 and three
    // checks, 816 / 3 gives 272; 'g' with ten digits drops trailing zeros.
    return QString::number(m_layout.factorX * 8.5 / m_layout.checksPerPage(), 'g', 10);
}

Outcome BankSChk::readFactors(const QString& factorX, const QString& factorY) {
    bool okX = false, okY = false;
    const double x = parseNumber(factorX, &okX), y = parseNumber(factorY, &okY);
    // X is tested first, so when both are bad the refusal names FACTORX; neither factor is stored
    // unless both pass.
    if (!okX || !std::isfinite(x) || x <= 0) return Outcome::refused(kFactorNumber, QStringLiteral("FACTORX"));
    if (!okY || !std::isfinite(y) || y <= 0) return Outcome::refused(kFactorNumber, QStringLiteral("FACTORY"));
    m_layout.factorX = x;
    m_layout.factorY = y;
    return Outcome::done();
}

Outcome BankSChk::save(const QString& factorX, const QString& factorY) {
    const Outcome factors = readFactors(factorX, factorY);
    if (!factors.ok) return factors;
    // readFactors has already stored the factors in m_layout, so they are kept even when the save
    // itself is refused here.
    if (!m_db || m_account.isEmpty())
        return Outcome::refused(QStringLiteral("Open this window from a Bank Account to save its check layout."));
    saveCheckLayout(*m_db, m_state.USER_ID, m_book, m_bank, m_account, m_layout);
    return Outcome::doneWithStatus(QStringLiteral("The check layout of account %1 is saved.").arg(m_account));
}

Outcome BankSChk::sample(const QString& factorX, const QString& factorY, int fontMultiplier, PrintJob& job) {
    const Outcome factors = readFactors(factorX, factorY);
    if (!factors.ok) return factors;
    job = PrintJob{};
    job.title = QStringLiteral("Test Check Print");
    job.pageWidth = PageGeometry::kCheckWidth;
    job.pageHeight = PageGeometry::kCheckHeight;
    job.expected = 1;
    // The placed texts are computed now and captured by value, so edits made after this call do
    // not change the job.
    job.paint = [texts = placeSample(m_layout, checkFontUnits(14, fontMultiplier))](ReportCanvas& canvas,
                                                                                     const std::function<bool(qint64)>& keepGoing) {
        const PageGeometry geometry(canvas.pageSize().width(), canvas.pageSize().height(), PageGeometry::kCheckWidth,
                                    PageGeometry::kCheckHeight);
        drawPlacedTexts(canvas, geometry, texts);
        // With no callback the page counts as done; otherwise one page is reported and the
        // callback's answer decides.
        return !keepGoing || keepGoing(1);
    };
    return Outcome::doneWithStatus(samplePosition());
}

QString BankSChk::samplePosition() const {
    const CheckItemPlace& number = m_layout.place(CheckItem::Number);
    // Picture units divided by the factor, times 600, truncated: x 150 with factorX 100 gives 900.
    return QStringLiteral("%1 - %2").arg(int(number.x / m_layout.factorX * 600)).arg(int(number.y / m_layout.factorY * 600));
}

}  // namespace tb

/*
 * Turns an account's layout and its waiting checks into placed texts and a print job, and
 * afterwards marks the checks printed. BankPChk is used in order: openFor loads the layout;
 * prepare validates the choice, selects and numbers the checks and fixes the run's settings; job
 * builds the printing, which calls paintChecks and so placeCheck for each check. markPrinted
 * updates the expense rows and the layout's last number. Positions are layout units divided by the
 * layout's factors, which gives inches on a check-sized page.
 */
#include "core/banking/CheckRun.h"

#include "core/banking/CheckWords.h"
#include "core/reports/MonthReport.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QDate>
#include <QRegularExpression>

namespace tb {

namespace E = col::Expenses;

namespace {

constexpr double kPageWidth = PageGeometry::kCheckWidth, kPageHeight = PageGeometry::kCheckHeight;
const QString kCheckStatusWaiting = QStringLiteral("A");
const QString kCheckStatusPrinted = QStringLiteral("P");

// Converts layout units to inches: at factorX 103, an x of 206 is 2 inches.
double across(const CheckLayout& l, double units) { return units / l.factorX; }
double down(const CheckLayout& l, double units) { return units / l.factorY; }

// Accepts digits only after trimming, and at most maxDigits of them: " 07 " gives 7, while "7a",
// "" or a five-digit year give nothing.
std::optional<int> wholeNumber(const QString& text, int maxDigits) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > maxDigits || !digits.match(t).hasMatch()) return std::nullopt;
    return t.toInt();
}

}  // namespace

std::vector<PlacedText> placeCheck(const CheckLayout& layout, const CheckRunSettings& run, const CheckToPrint& check, int slot) {
    // The height of one check sets where each slot starts. A new layout's 259 units at factor 94
    // is about 2.76 inches, so slot 1 starts 2.76 inches below slot 0, both below the top margin.
    const double checkHeight = down(layout, layout.height);
    const double xShift = run.xMarginPercent / 100.0 * kPageWidth;
    const double yShift = run.yMarginPercent / 100.0 * kPageHeight;
    const double top = yShift + slot * checkHeight;
    std::vector<PlacedText> out;
    for (int i = 0; i < kCheckItems; ++i) {
        const CheckItem item = CheckItem(i);
        const CheckItemPlace& place = layout.place(item);
        if (!place.print) continue;
        PlacedText t{across(layout, place.x) + xShift, down(layout, place.y) + top, {}, run.fontUnits};
        const double width = across(layout, place.width);
        switch (item) {
        case CheckItem::Number:
            t.text = QString::number(check.number);
            t.x -= xShift;  // the number keeps its place on the form whatever the margin
            break;
        case CheckItem::Date:
            t.text = run.date;
            t.y += yShift;
            break;
        case CheckItem::PayLabel: t.text = kCheckPayLabel; break;
        case CheckItem::PayTo:
            t.text = check.payee;
            // Payee and memo get both a fit width (the item's width in inches) and the cut flag;
            // the amount in words gets only the width.
            t.fitWidth = width;
            t.cut = true;
            break;
        case CheckItem::AlphaDollars:
            t.text = checkWords(check.amount).value_or(QString());
            t.fitWidth = width;
            break;
        case CheckItem::DollarSign: t.text = QStringLiteral("$"); break;
        case CheckItem::NumericDollars: t.text = checkFigures(check.amount).value_or(QString()); break;
        case CheckItem::ForLabel: t.text = QStringLiteral("For"); break;
        case CheckItem::ForMemo:
            t.text = check.memo;
            t.fitWidth = width;
            t.cut = true;
            break;
        case CheckItem::Signature: t.text = kSignatureLine; break;
        }
        out.push_back(t);
    }
    // On plain paper the lower edge of the check shows where the form would end.
    if (run.trial) out.push_back({xShift, checkHeight + top, QString(93, QLatin1Char('-')), run.fontUnits});
    return out;
}

std::vector<PlacedText> placeSample(const CheckLayout& layout, int fontUnits) {
    std::vector<PlacedText> out;
    for (int i = 0; i < kCheckItems; ++i) {
        // Sample texts ignore margins, slots and print flags, so every item shows at its layout
        // place.
        const CheckItemPlace& place = layout.items[size_t(i)];
        out.push_back({across(layout, place.x), down(layout, place.y), checkItemSpecs()[size_t(i)].sampleText, fontUnits});
    }
    return out;
}

bool paintChecks(ReportCanvas& canvas, const CheckLayout& layout, const CheckRunSettings& run,
                 const std::vector<CheckToPrint>& checks, const std::function<bool(qint64)>& keepGoing) {
    const PageGeometry geometry(canvas.pageSize().width(), canvas.pageSize().height(), kPageWidth, kPageHeight);
    const int perPage = layout.checksPerPage();
    for (size_t i = 0; i < checks.size(); ++i) {
        // Checks fill the slots in order, and a new page starts before each check that wraps back
        // to slot 0: with two checks a page, checks 0 and 1 share page one and check 2 opens page
        // two.
        const int slot = int(i) % perPage;
        if (i > 0 && slot == 0 && !canvas.newPage()) return false;
        drawPlacedTexts(canvas, geometry, placeCheck(layout, run, checks[i], slot));
        // keepGoing is told how many checks have been painted so far, and returning false stops
        // the run.
        if (keepGoing && !keepGoing(qint64(i) + 1)) return false;
    }
    return true;
}

BankPChk::BankPChk(AppState& state) : m_state(state) {}

Outcome BankPChk::openFor(const QString& bank, const QString& account, const QString& book) {
    // Closing first drops the previous account's checks, layout and connection, so a failed open
    // leaves nothing of the old account behind.
    close();
    m_bank = bank.trimmed();
    m_account = account.trimmed();
    m_book = book.trimmed();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome{false, {}, Outcome::Channel::None, {}};
    m_layout = loadCheckLayout(*m_db, m_state.USER_ID, m_account);
    return m_layout ? Outcome::done() : Outcome::refused(kSetUpLayoutFirst);
}

void BankPChk::close() {
    m_checks.clear();
    m_layout.reset();
    m_db.reset();
}

QString BankPChk::proposedFirstNumber() const {
    return QString::number(m_layout ? m_layout->lastCheckNumber + 1 : 1);
}

Outcome BankPChk::prepare(const Choice& choice, int fontMultiplier) {
    // The run is cleared and unmarked first, so a refused choice leaves no earlier run to print or
    // mark.
    m_checks.clear();
    m_marked = false;
    if (!m_db || !m_layout) return Outcome::refused(kSetUpLayoutFirst);
    const std::optional<int> fromYear = wholeNumber(choice.fromYear, 4), toYear = wholeNumber(choice.toYear, 4);
    const std::optional<int> fromMonth = wholeNumber(choice.fromMonth, 2), toMonth = wholeNumber(choice.toMonth, 2);
    // A year must be exactly four digits and not zero: "99" and "0000" are refused, and each
    // refusal names its field.
    if (!fromYear || choice.fromYear.trimmed().size() != 4 || *fromYear < 1) return Outcome::refused(kReportYear, QStringLiteral("SCFRYEAR"));
    if (!toYear || choice.toYear.trimmed().size() != 4 || *toYear < 1) return Outcome::refused(kReportYear, QStringLiteral("SCTOYEAR"));
    if (!fromMonth || *fromMonth < 1 || *fromMonth > 12)
        return Outcome::refused(QStringLiteral("Enter the Month as a number from 1 to 12."), QStringLiteral("SCFRMONTH"));
    if (!toMonth || *toMonth < 1 || *toMonth > 12)
        return Outcome::refused(QStringLiteral("Enter the Month as a number from 1 to 12."), QStringLiteral("SCTOMONTH"));
    const QString from = MonthReport::monthKey(*fromYear, *fromMonth), to = MonthReport::monthKey(*toYear, *toMonth);
    if (from > to) return Outcome::refused(kReportMonthOrder, QStringLiteral("SCFRYEAR"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    const QString first = choice.firstNumber.trimmed();
    // The first number must be one to ten digits and at least 1, so "0" and an eleven-digit number
    // are refused.
    if (!digits.match(first).hasMatch() || first.toLongLong() < 1) return Outcome::refused(kFirstCheckNumber, QStringLiteral("SCFRCHECKNO"));

    const TableDef& t = Schema::table(E::kTable);
    const auto c = [&t](const QString& column) { return t.quoted(column); };
    // Selects the user's waiting ("A") expenses of this account whose year-month key lies in the
    // range, both ends included. Rows are ordered by that key and then by ID, and the check
    // numbers follow that order.
    Statement st = m_db->prepare(
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM \"%6\" WHERE %7 = ? AND %8 = ? AND %9 = ? ")
            .arg(c(E::ID), c(E::EXTRAN), c(E::EXPAYEE), c(E::EXAMOUNT), c(E::EXDESC), t.name(), c(E::EXUSER),
                 c(E::EXBKACCNT), c(E::EXCHKPRINT)) +
        QStringLiteral("AND %1 >= ? AND %1 <= ? ORDER BY %1, %2").arg(c(E::EXYRMNTH), c(E::ID)));
    st.bindAll({m_state.USER_ID, m_account, kCheckStatusWaiting, from, to});
    qint64 number = first.toLongLong();
    std::vector<CheckToPrint> checks;
    while (st.step()) {
        // Numbers run on from the first: starting at 1051, three rows get 1051, 1052 and 1053.
        CheckToPrint check{st.int64(0), st.text(1).trimmed(), st.text(2), st.real(3), st.text(4), number++};
        // Refused before anything prints: a check must carry its amount in words.
        if (!checkWords(check.amount))
            return Outcome::refused(QStringLiteral("The amount of transaction %1 (%2) cannot be written on a check.")
                                        .arg(check.tran, moneyText(check.amount)));
        checks.push_back(check);
    }
    if (checks.empty())
        return Outcome::refused(QStringLiteral("There are no checks waiting to be printed for account %1 from %2 %3 to %4 %5.")
                                    .arg(m_account, reportMonthNames().value(*fromMonth - 1), QString::number(*fromYear),
                                         reportMonthNames().value(*toMonth - 1), QString::number(*toYear)),
                                QStringLiteral("SCFRYEAR"));
    // The first number can fit in ten digits while the last does not: 9999999999 with two checks
    // ends at 10000000000, which has eleven digits, so the run is refused.
    if (QString::number(checks.back().number).size() > 10) return Outcome::refused(kFirstCheckNumber, QStringLiteral("SCFRCHECKNO"));
    m_checks = std::move(checks);
    m_run.xMarginPercent = std::clamp(choice.xMarginPercent, 0, 30);
    m_run.yMarginPercent = std::clamp(choice.yMarginPercent, 0, 30);
    m_run.fontUnits = checkFontUnits(std::clamp(choice.fontSize, 10, 20), fontMultiplier);
    m_run.trial = choice.trial;
    m_run.date = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    return Outcome::done();
}

PrintJob BankPChk::job() {
    PrintJob job;
    job.title = QStringLiteral("Printing Checks");
    job.pageWidth = kPageWidth;
    job.pageHeight = kPageHeight;
    job.expected = qint64(m_checks.size());
    // The painter captures copies of the layout, the settings and the checks, so changes to the
    // window after job leave this print as it was prepared.
    job.paint = [layout = *m_layout, run = m_run, checks = m_checks](ReportCanvas& canvas, const std::function<bool(qint64)>& keepGoing) {
        return paintChecks(canvas, layout, run, checks, keepGoing);
    };
    // A trial run gets no printed callback, so printing a trial marks nothing through the job.
    if (!m_run.trial) job.printed = [this] { return markPrinted(); };
    return job;
}

Outcome BankPChk::markPrinted() {
    // Does nothing without a run or once the run is marked, so a second call neither renumbers nor
    // re-marks the same checks.
    if (!m_db || m_checks.empty() || m_marked) return Outcome::done();
    const TableDef& t = Schema::table(E::kTable);
    Transaction tx(*m_db);
    // Each row is updated only while its status is still waiting, so a row that is no longer
    // waiting leaves the count of changed rows at something other than one.
    Statement mark = m_db->prepare(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ? AND %2 = ?")
                                       .arg(t.name(), t.quoted(E::EXCHKPRINT), t.quoted(E::EXCHKNO), t.quoted(E::LastUpdate),
                                            t.quoted(E::ID)));
    const QString now = storedNow();
    for (const CheckToPrint& check : m_checks) {
        mark.reset();
        mark.bindAll({kCheckStatusPrinted, QString::number(check.number), now, check.id, kCheckStatusWaiting});
        mark.exec();
        // A check changed by another window while it printed: nothing of the run is marked.
        if (m_db->changes() != 1)
            return Outcome::refused(QStringLiteral("Transaction %1 changed while its check printed: no check was marked printed.")
                                        .arg(check.tran));
    }
    // The last number is written to the layout row inside the same transaction, and to the loaded
    // layout only after the commit, so proposedFirstNumber then offers the number after it.
    storeLastCheckNumber(*m_db, m_state.USER_ID, m_account, m_checks.back().number);
    tx.commit();
    m_layout->lastCheckNumber = m_checks.back().number;
    m_marked = true;
    return Outcome::doneWithStatus(QStringLiteral("%1 checks marked printed, numbers %2 to %3.")
                                       .arg(m_checks.size())
                                       .arg(m_checks.front().number)
                                       .arg(m_checks.back().number));
}

}  // namespace tb

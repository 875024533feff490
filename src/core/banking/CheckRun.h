// Printing a bank account's checks: the checks waiting to be printed ("A") in a range of year-months, each
// numbered from a first number and placed by the account's layout, so many to a page; a trial run on plain
// paper draws the edge of each check. Checks are marked printed ("P") with their numbers, and the last
// number kept with the layout, only once the whole run went to a printer or a PDF, in one transaction.
#pragma once

#include "core/banking/CheckLayout.h"
#include "core/reports/ReportPainter.h"
#include "core/shell/Outcome.h"
#include "storage/Database.h"

#include <optional>
#include <vector>

namespace tb {

class AppState;

inline const QString kSetUpLayoutFirst =
    QStringLiteral(" Please setup a check print layout. Choose Setup Check Print on the same menu as Print Checks.");
inline const QString kFirstCheckNumber = QStringLiteral("Enter the First Check Number as a whole number of up to ten digits.");
inline const QString kCheckPayLabel = QStringLiteral("Pay To the Order of");
inline const QString kSignatureLine = QStringLiteral("________________________");

// One check of a run.
struct CheckToPrint {
    qint64 id = 0;  // the expense row
    QString tran;
    QString payee;
    double amount = 0;
    QString memo;
    qint64 number = 0;
};

// How a run prints: the margins (percent of the page across and down), the font (canvas units), the date
// on every check ("MM/dd/yyyy") and whether it is a trial.
struct CheckRunSettings {
    int xMarginPercent = 0, yMarginPercent = 0;
    int fontUnits = 70;
    QString date;
    bool trial = true;
};

// The texts of one check in slot `slot` of its page (0 at the top), placed by `layout`, in inches.
std::vector<PlacedText> placeCheck(const CheckLayout& layout, const CheckRunSettings& run, const CheckToPrint& check, int slot);
// The test sample: every item's sample text at its place (whatever its print flag), at the page's corner.
std::vector<PlacedText> placeSample(const CheckLayout& layout, int fontUnits);
// Paints the checks, the layout's number of them to a page, telling `keepGoing` after each.
bool paintChecks(ReportCanvas& canvas, const CheckLayout& layout, const CheckRunSettings& run,
                 const std::vector<CheckToPrint>& checks, const std::function<bool(qint64)>& keepGoing = {});
// The font of a check for the size chosen (10 to 20) and the report font setting, in canvas units (fifths
// of a point): the usual 14 at the usual setting 8 is 8 points, the size at which a new layout's items fit
// their places; 20 is about 11 points.
inline int checkFontUnits(int size, int fontMultiplier) { return size * fontMultiplier * 5 / 14; }

// The rules of the check printing window.
class BankPChk {
public:
    explicit BankPChk(AppState& state);

    // The window's account: its layout read. Refused with kSetUpLayoutFirst (printing then refused too)
    // when the account has none.
    Outcome openFor(const QString& bank, const QString& account, const QString& book);
    void close();
    bool hasLayout() const { return m_layout.has_value(); }
    const QString& bank() const { return m_bank; }
    const QString& account() const { return m_account; }
    // The number after the last one printed (1 when none was).
    QString proposedFirstNumber() const;

    struct Choice {
        QString fromYear, fromMonth, toYear, toMonth;
        QString firstNumber;
        int xMarginPercent = 0, yMarginPercent = 0;
        int fontSize = 14;
        bool trial = true;
    };
    // Print: checks the choice, reads the checks waiting in the range and numbers them; refused when there
    // is nothing to print or an amount no check can carry. Nothing is marked here.
    Outcome prepare(const Choice& choice, int fontMultiplier);
    const std::vector<CheckToPrint>& checks() const { return m_checks; }
    // The prepared run as a print job ("Printing Checks"); unless it is a trial, a whole print marks it.
    PrintJob job();
    // Marks the prepared checks printed with their numbers and keeps the last number, all or nothing.
    Outcome markPrinted();

private:
    AppState& m_state;
    std::optional<Database> m_db;
    std::optional<CheckLayout> m_layout;
    QString m_bank, m_account, m_book;
    CheckRunSettings m_run;
    std::vector<CheckToPrint> m_checks;
    bool m_marked = false;
};

}  // namespace tb

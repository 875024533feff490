// The rules of the check set-up window: one account's layout edited on the check picture (an item chosen,
// dragged, or placed and sized by typed numbers, its print flag), the picture's size and factors, paper,
// form and checks per page; a test sample through the print preview; Save.
#pragma once

#include "core/banking/CheckLayout.h"
#include "core/reports/ReportPainter.h"
#include "core/shell/Outcome.h"
#include "storage/Database.h"

#include <optional>

namespace tb {

class AppState;

inline const QString kCheckSizeNumber = QStringLiteral("Enter the check size as a whole number.");
inline const QString kFactorNumber = QStringLiteral("Enter the conversion factors as numbers greater than zero.");

class BankSChk {
public:
    explicit BankSChk(AppState& state);

    // The window's account: its layout, or a new one with every item printed.
    Outcome openFor(const QString& bank, const QString& account, const QString& book);
    void close();
    const QString& account() const { return m_account; }

    const CheckLayout& layout() const { return m_layout; }
    CheckItem selected() const { return m_selected; }
    // The check form types the list shows: the offered three, and a stored older type when the layout has one.
    QStringList checkTypes() const;

    // An item clicked (a double click on the amount in figures chooses the amount in words).
    void select(CheckItem item);
    // "Print Field on Check" for the chosen item, at once.
    void setPrint(bool print);
    // The chosen item dropped with its top-left corner at (x, y) of the picture; refused off the check.
    Outcome moveTo(CheckItem item, int x, int y);
    // A typed X, Y or width of the chosen item: a whole number on the check (an empty field changes nothing).
    enum class Coordinate { X, Y, Width };
    Outcome setCoordinate(Coordinate which, const QString& text);
    // A typed check width or height: above the largest it is the largest, above 100 it sizes the picture,
    // 100 or less (or nothing yet) changes nothing; letters are refused.
    Outcome setCheckWidth(const QString& text);
    Outcome setCheckHeight(const QString& text);
    void setPaperType(const QString& type);
    void setCheckType(const QString& type);
    void setPerPageCode(int code);  // 0 one, 1 two, 2 three
    // Whether the form type and checks per page may change (not on continuous paper).
    bool formChoicesEnabled() const { return m_layout.paperType != kContinuous; }
    // The height the picture takes for a standard form on page-oriented paper, as the window shows it.
    QString standardHeightText() const;

    // Save: the factors typed, then the layout written (a row made for a new account).
    Outcome save(const QString& factorX, const QString& factorY);
    // The test sample ("Test Check Print"): every item at its place on plain paper, from what is on screen;
    // nothing read or written. Refused while a factor is not a number.
    Outcome sample(const QString& factorX, const QString& factorY, int fontMultiplier, PrintJob& job);
    // Where the sample put the check number, in dots of a 600 dpi page: "x - y".
    QString samplePosition() const;

private:
    Outcome readFactors(const QString& factorX, const QString& factorY);

    AppState& m_state;
    std::optional<Database> m_db;
    QString m_bank, m_account, m_book;
    CheckLayout m_layout = CheckLayout::fresh();
    QString m_storedType;
    CheckItem m_selected = CheckItem::Signature;
};

}  // namespace tb

// Expense search: moves the expense window to the first of the user's expenses whose number, payee,
// year-month or bank name begins with what the user typed.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>

namespace tb {

class ExpMain;

inline const QString kExpFindBadNumber = QStringLiteral("Transaction No. must be a whole number of at most 10 digits.");

class ExpTrnFind final {
public:
    // The radio buttons: "Transaction No." (chosen at first), "Transaction Payer", "Transaction Date",
    // "Bank Account / Check No.".
    enum class Choice { Number, Payer, Date, Bank };

    explicit ExpTrnFind(ExpMain& expenses) : m_expenses(expenses) {}

    Choice choice = Choice::Number;
    // The four fields' texts.
    QString number;
    QString payer;
    QString date;  // a year-month key as typed: 2024 or 202403
    QString bank;

    // Leaving the number field: its text becomes the trimmed number in the ten-character form.
    void numberLeft() { number = padNumber(number); }
    static QString padNumber(const QString& text);

    // OK: switches the expense window to the matching order and moves it to the first row whose column
    // begins with the text (letter case respected). No match leaves it on its row and says nothing; a
    // number that no transaction can have is refused with a message.
    Outcome search();

private:
    ExpMain& m_expenses;
};

}  // namespace tb

// Transaction search: moves the expense or income window to the first of the user's rows whose number,
// payee or payer, year-month or bank name begins with what the user typed.
#pragma once

#include "core/transactions/BankTransactionRules.h"

namespace tb {

class TrnFind {
public:
    // The radio buttons: "Transaction No." (chosen at first), "Transaction Payer", "Transaction Date",
    // "Bank Account / Check No.".
    enum class Choice { Number, Payer, Date, Bank };
    // The number field, as a refusal names it for the focus.
    static inline const QString kNumberField = QStringLiteral("number");

    // `badNumber` is the refusal of a number no transaction can have; `digitsOnly` refuses letters too.
    TrnFind(BankTransactionRules& rows, QString badNumber, bool digitsOnly)
        : m_rows(rows), m_badNumber(std::move(badNumber)), m_digitsOnly(digitsOnly) {}
    virtual ~TrnFind() = default;

    Choice choice = Choice::Number;
    // The four fields' texts.
    QString number;
    QString payer;
    QString date;  // a year-month key as typed: 2024 or 202403
    QString bank;

    // Leaving the number field: a number that can be one becomes the trimmed number in the ten-character form.
    void numberLeft();
    static QString padNumber(const QString& text);
    // The window's order that each choice switches to.
    static BankTransactionRules::Sort orderFor(Choice c);

    // OK: switches the window to the choice's order and moves it to the first row whose column begins with
    // the choice's text (letter case counts). No match leaves the row and is no refusal; found() tells.
    // Refused for a number no transaction can have, or when the window's pending edit cannot be saved.
    Outcome search();
    bool found() const { return m_found; }

private:
    bool numberFits(const QString& text) const;

    BankTransactionRules& m_rows;
    const QString m_badNumber;
    const bool m_digitsOnly;
    bool m_found = false;
};

}  // namespace tb

/*
 * Income search turns the user's choice and typed text into a prefix search on the income window.
 * search() normalizes the text for the chosen field and rejects a transaction number that does not
 * fit. It then asks the window's findPrefix, under the sort order that orderFor maps the choice
 * to, and records in m_found whether a row was reached.
 */
#include "core/incexp/IncTrnFind.h"

#include "core/incexp/IncInput.h"
#include "core/shell/TextHelpers.h"

namespace tb {

QString IncTrnFind::padNumber(const QString& typed) {
    // Trimmed first: blanks typed around the number would otherwise count against the padding.
    return RPad(typed.trimmed());
}

IncMain::SortOrder IncTrnFind::orderFor(Choice c) {
    switch (c) {
    case Choice::Number:
        return IncMain::SortOrder::Number;
    case Choice::Payer:
        return IncMain::SortOrder::Payer;
    case Choice::Date:
        return IncMain::SortOrder::Date;
    case Choice::Bank:
        return IncMain::SortOrder::Bank;
    }
    // Reached only for a Choice value outside the four named ones.
    return IncMain::SortOrder::Number;
}

Outcome IncTrnFind::search(const QString& number, const QString& payer, const QString& yearMonth, const QString& bank) {
    m_found = false;
    QString text;
    switch (choice) {
    case Choice::Number:
        if (!IncInput::numberFits(number))
            return Outcome::refused(IncInput::numberTooLongMessage(), QStringLiteral("NumberEdit"));
        // A number is trimmed and then padded by RPad before it is compared, so the typed text is
        // matched in its padded form.
        text = padNumber(number);
        break;
    case Choice::Payer:
        text = payer.trimmed();
        break;
    case Choice::Date:
        text = yearMonth.trimmed();
        break;
    case Choice::Bank:
        text = bank.trimmed();
        break;
    }
    Outcome refusal;
    // findPrefix fills `refusal` when it refuses, and that outcome is handed back to the caller.
    m_found = m_income.findPrefix(orderFor(choice), text, &refusal);
    return refusal;
}

}  // namespace tb

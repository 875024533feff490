#include "core/transactions/TrnFind.h"

#include "core/shell/TextHelpers.h"

namespace tb {

QString TrnFind::padNumber(const QString& text) {
    // Trimmed first: blanks typed around the number would otherwise count against the padding.
    return RPad(text.trimmed());
}

bool TrnFind::numberFits(const QString& text) const {
    // Numbers are stored in ten characters: anything longer can never be found.
    const QString digits = text.trimmed();
    bool allDigits = true;
    for (const QChar ch : digits) allDigits = allDigits && ch.isDigit() && ch.unicode() < 128;
    return digits.size() <= 10 && (allDigits || !m_digitsOnly);
}

void TrnFind::numberLeft() {
    // An empty field stays empty rather than turning into ten blanks.
    if (!number.trimmed().isEmpty() && numberFits(number)) number = padNumber(number);
}

BankTransactionRules::Sort TrnFind::orderFor(Choice c) {
    using S = BankTransactionRules::Sort;
    switch (c) {
    case Choice::Number: return S::Number;
    case Choice::Payer: return S::Payee;
    case Choice::Date: return S::Date;
    case Choice::Bank: return S::Bank;
    }
    return S::Number;
}

Outcome TrnFind::search() {
    m_found = false;
    QString key;
    switch (choice) {
    case Choice::Number:
        if (!numberFits(number)) return Outcome::refused(m_badNumber, kNumberField);
        key = padNumber(number);
        break;
    case Choice::Payer: key = payer.trimmed(); break;
    case Choice::Date: key = date.trimmed(); break;
    case Choice::Bank: key = bank.trimmed(); break;
    }
    return m_rows.find(orderFor(choice), key, &m_found);
}

}  // namespace tb

/*
 * Finds an expense in the expense window by the one key chosen: a transaction number, payee,
 * year-month or bank. A typed number is checked first. The window's sort is then set to that key's
 * column, and the window moves to the first row whose column starts with the trimmed key.
 */
#include "core/incexp/ExpTrnFind.h"

#include "core/incexp/ExpMain.h"
#include "core/shell/TextHelpers.h"

namespace tb {

QString ExpTrnFind::padNumber(const QString& text) { return RPad(text.trimmed()); }

Outcome ExpTrnFind::search() {
    ExpMain::Sort sort = ExpMain::Sort::Number;
    QString column;
    QString key;
    switch (choice) {
    case Choice::Number: {
        const QString digits = number.trimmed();
        bool allDigits = true;
        // Only ASCII digits pass, because isDigit also accepts digits of other scripts.
        for (const QChar ch : digits) allDigits = allDigits && ch.isDigit() && ch.unicode() < 128;
        // Numbers are stored in ten characters: anything longer or not a number can never be found.
        if (!allDigits || digits.size() > 10) return Outcome::refused(kExpFindBadNumber, QStringLiteral("Number"));
        sort = ExpMain::Sort::Number;
        column = QStringLiteral("EXTRAN");
        // The number key goes through RPad, the same call that padNumber makes.
        key = RPad(digits);
        break;
    }
    case Choice::Payer:
        sort = ExpMain::Sort::Payee;
        column = QStringLiteral("EXPAYEE");
        key = payer.trimmed();
        break;
    case Choice::Date:
        sort = ExpMain::Sort::Date;
        column = QStringLiteral("EXYRMNTH");
        key = date.trimmed();
        break;
    case Choice::Bank:
        sort = ExpMain::Sort::Bank;
        column = QStringLiteral("EXBKBANK");
        key = bank.trimmed();
        break;
    }
    // The sort is set before the move, and a refused sort returns its outcome before any row is
    // moved to.
    if (const Outcome o = m_expenses.setSort(sort); !o.ok) return o;
    m_expenses.moveToFirstStartingWith(column, key);
    return Outcome::done();
}

}  // namespace tb

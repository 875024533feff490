/*
 * Holds the getting-started guide as fixed pages of lines, with a cursor over them. pages builds
 * the list once, pageCount and pageText read it by 1-based number, and the instance's m_page says
 * where the reader is. show puts the cursor back on page 1. next and back move it only within 1 to
 * pageCount, return the new page's text, and report through an optional flag whether the view must
 * be redrawn.
 */
#include "core/utilities/QuikStart.h"

namespace tb {

// Lines are kept short enough for the window's width at its font size, and pages short enough for its
// height: the guide is read without scrolling.
const QList<QStringList>& QuikStart::pages() {
    // A function-local static, so the seven pages are built once, on the first call, and live
    // until the program ends.
    static const QList<QStringList> guide = {
        {
            QStringLiteral("Welcome to Tallybrook"),
            QString(),
            QStringLiteral("Tallybrook keeps the books of your household in one place:"),
            QStringLiteral("bank accounts and checks, credit cards, income and expenses,"),
            QStringLiteral("and your investments, with inquiries and printed reports."),
            QString(),
            QStringLiteral("The next pages show how to begin, step by step."),
            QStringLiteral("Click Next and Back on the tool bar to turn the pages."),
        },
        {
            QStringLiteral("How to start"),
            QString(),
            QStringLiteral("The first time the sign-on window asks for a User ID and Password,"),
            QStringLiteral("click Cancel: the Create New User window opens."),
            QStringLiteral("Enter a User ID, a Password and the Password again, and click OK."),
            QStringLiteral("Your own database file is made at once, protected with that Password,"),
            QStringLiteral("and you are signed on. Keep the Password safe:"),
            QStringLiteral("without it the file cannot be opened."),
            QString(),
            QStringLiteral("Should the file ever be left without a Password, protect it again"),
            QStringLiteral("in the Lockwright window: leave the Old Password blank"),
            QStringLiteral("and enter the same Password as the New and Confirm Password."),
        },
        {
            QStringLiteral("Which files to build first"),
            QString(),
            QStringLiteral("Every transaction refers to tables you build once. Build them first:"),
            QStringLiteral("1. Company contacts: your banks, card issuers, payers and payees."),
            QStringLiteral("2. Bank accounts, each made from its bank's company contact."),
            QStringLiteral("3. Payers and payees: where income comes from, where expenses go."),
            QStringLiteral("4. Credit cards, each made from the card issuer's company contact."),
            QString(),
            QStringLiteral("All four are on the File menu and among the Accounts tiles."),
        },
        {
            QStringLiteral("Three ways to build your contacts"),
            QString(),
            QStringLiteral("1. Enter them by hand in File > Company Contact Maintenance."),
            QStringLiteral("2. Use the address book: an address-book database with its books,"),
            QStringLiteral("such as the *FINANCE book for the companies you deal with."),
            QStringLiteral("3. Use a contact file: your own, kept in your folder,"),
            QStringLiteral("or another contact file wherever you keep it."),
            QString(),
            QStringLiteral("The bank account, credit card and payer or payee windows"),
            QStringLiteral("pick their companies from the contacts you choose."),
        },
        {
            QStringLiteral("Linking your contacts"),
            QString(),
            QStringLiteral("Open Utilities > Set Application Options and Styles, Options tab."),
            QStringLiteral("Tick Use Internal Contact Table to keep your own contact file,"),
            QStringLiteral("or tick the other contact file choice and give its path."),
            QStringLiteral("With neither ticked, the address book named in"),
            QStringLiteral("Path to Address Book File is used."),
            QString(),
            QStringLiteral("Keep your financial companies in the *FINANCE address book:"),
            QStringLiteral("choose *FINANCE as the Startup Address Book, or switch to it"),
            QStringLiteral("with Utilities > Select Address Book."),
        },
        {
            QStringLiteral("Entering your bank accounts"),
            QString(),
            QStringLiteral("Open File > Bank Account Maintenance and click the add button (+)"),
            QStringLiteral("on the window's tool bar. Choose the bank in Company Selection:"),
            QStringLiteral("its name, and the account number kept with it, come along."),
            QStringLiteral("Check the account number and description, choose the type"),
            QStringLiteral("(Checking, Savings, CD or Liability) and enter today's balance."),
            QStringLiteral("Click Post to save the account."),
        },
        {
            QStringLiteral("Then your transactions"),
            QString(),
            QStringLiteral("With these tables in place, enter your income, expenses"),
            QStringLiteral("and investments: Income Transaction Maintenance and"),
            QStringLiteral("Expense Transaction Maintenance on the File menu,"),
            QStringLiteral("investment accounts and transactions on the Investments menu."),
            QStringLiteral("Each one is booked against an account and a payer or payee."),
            QString(),
            QStringLiteral("These pages open after every sign-on until you untick"),
            QStringLiteral("Display Startup Tips on App Start in the Options window."),
        },
    };
    // The returned reference stays valid for the program's lifetime, so callers may keep it.
    return guide;
}

// size() is a qsizetype; the narrowing to int is harmless for seven pages.
int QuikStart::pageCount() { return int(pages().size()); }

QString QuikStart::pageText(int page) {
    // Numbers outside 1 to 7 give an empty text rather than reading past the list; for example, 0
    // and 8 both return empty.
    if (page < 1 || page > pageCount()) return {};
    // The page number is 1-based and the list 0-based, so page 1 is element 0. Joining with '\n'
    // turns each empty QString into an empty line, which gives the blank line after each heading.
    return pages()[page - 1].join(QLatin1Char('\n'));
}

// The cursor starts on page 1 through its member initializer.
QuikStart::QuikStart() = default;

QString QuikStart::show() {
    // Any earlier position is dropped, so each showing starts again from the welcome page.
    m_page = 1;
    return pageText(1);
}

QString QuikStart::next(bool* redraw) {
    // The move is decided before m_page changes. On page 7, moves is false, the page stays, the
    // result is empty and the flag is false. On page 3, the cursor goes to 4 and page 4's text is
    // returned.
    const bool moves = canGoNext();
    if (moves) ++m_page;
    // The flag is optional: a null pointer is simply not written.
    if (redraw) *redraw = moves;
    return moves ? pageText(m_page) : QString();
}

QString QuikStart::back(bool* redraw) {
    // This mirrors next. On page 1 nothing moves; on page 4 the cursor goes to 3 and page 3's text
    // is returned.
    const bool moves = canGoBack();
    if (moves) --m_page;
    if (redraw) *redraw = moves;
    return moves ? pageText(m_page) : QString();
}

}  // namespace tb

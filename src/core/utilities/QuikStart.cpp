#include "core/utilities/QuikStart.h"

namespace tb {

namespace {
struct Range {
    int from, to;
};
// The lines each page shows; pages past the text show nothing.
const Range kPages[10] = {{0, 28}, {12, 16}, {17, 40}, {41, 46}, {46, 52},
                          {53, 58}, {59, 66}, {67, 73}, {74, 81}, {82, 89}};
}  // namespace

const QStringList& QuikStart::lines() {
    static const QStringList text = {
        QStringLiteral("Welcome to Tallybrook, the books of your household in one place."),
        QStringLiteral(""),
        QStringLiteral("How to start:"),
        QStringLiteral("When the sign-on window asks for a User ID and Password, click Cancel"),
        QStringLiteral("to reach Create New User, then enter a User ID and a Password twice."),
        QStringLiteral("Your own database file is created at once, protected with that Password."),
        QStringLiteral("Keep the Password safe: without it the file cannot be opened."),
        QStringLiteral("To change it later, use User Maintenance and the Lockwright window,"),
        QStringLiteral("entering the old Password and the new one twice."),
        QStringLiteral(""),
        QStringLiteral("Which files to build first:"),
        QStringLiteral("Build the tables that every transaction refers to before anything else."),
        QStringLiteral("1. Company contacts: the banks, card issuers, payers and payees you deal with."),
        QStringLiteral("2. Bank accounts, each created from its bank's company contact."),
        QStringLiteral("3. Payers and payees, each created from a company contact."),
        QStringLiteral("4. Credit cards, created from the card issuer's contact."),
        QStringLiteral("5. Income and expense types, to group your totals."),
        QStringLiteral(""),
        QStringLiteral("Three ways to build the contact file:"),
        QStringLiteral("Enter your contacts by hand in Company Contact Maintenance."),
        QStringLiteral("Or link to the address table of the Quillpost contact program"),
        QStringLiteral("(its address book database, Quillpost.mdb, in the data folder),"),
        QStringLiteral("or to a Quillpost contact file, Addresses.cds, kept anywhere you choose."),
        QStringLiteral(""),
        QStringLiteral("How to link them:"),
        QStringLiteral("Open Utilities > Set Application Options and Styles, Options tab."),
        QStringLiteral("Tick Use Internal Contact Table to keep your own contacts,"),
        QStringLiteral("or tick Use Quillpost Contacts and give the path of the contact file."),
        QStringLiteral("Choose *FINANCE as the Startup Address Book for your financial companies."),
        QStringLiteral(""),
        QStringLiteral("How to enter bank accounts:"),
        QStringLiteral("Open File > Bank Account Maintenance and click the add button of the tool bar."),
        QStringLiteral("Pick the bank from the company list; the account number comes with it."),
        QStringLiteral("Choose the account type and enter the balance of the account today."),
        QStringLiteral("Click the post button to save the account."),
        QStringLiteral(""),
        QStringLiteral("Income, expense and investment transactions come after these tables:"),
        QStringLiteral("each one is booked against an account and a payer or payee you built first."),
        QStringLiteral(""),
        QStringLiteral("You can switch these tips off in the Options window."),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral(""),
    };
    return text;
}

QString QuikStart::pageText(int page) {
    if (page < 1 || page > 10) return {};
    const Range r = kPages[page - 1];
    const QStringList& all = lines();
    QStringList shown;
    for (int i = r.from; i <= r.to && i < all.size(); ++i) shown << all[i];
    return shown.join(QLatin1Char('\n'));
}

QuikStart::QuikStart() = default;

QString QuikStart::show() {
    m_page = 1;
    return pageText(1);
}

QString QuikStart::next(bool* redraw) {
    if (m_page > 9) {
        m_page = 1;
        if (redraw) *redraw = false;
        return {};
    }
    ++m_page;
    if (redraw) *redraw = true;
    return pageText(m_page);
}

QString QuikStart::back(bool* redraw) {
    if (m_page < 2) {
        m_page = 1;
        if (redraw) *redraw = false;
        return {};
    }
    --m_page;
    if (redraw) *redraw = true;
    return pageText(m_page);
}

}  // namespace tb

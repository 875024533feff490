/*
 * Builds the main window's command tables: the menu bar's titles with their shortcuts, the flat
 * list of menu entries, and the tile lists grouped under titles. Each table is built on the first
 * call to its accessor, kept in a function-local static and handed out by const reference, so the
 * references and the entry pointers from entryFor stay valid for the rest of the run. Entries name
 * their menu only by its title text, which is spelled as menus() spells it. menus() also lists a
 * Windows title, which no entry here fills. entryFor finds a command's entry by a linear search
 * over the entries list.
 */
#include "core/shell/MainCommands.h"

namespace tb {

namespace {

// The braces hold the values in the order menu, text, shortcut, command, printFrom, always, so
// MenuEntry must take them in that order. With the defaults (no shortcut, always false, empty
// printFrom), most calls give only menu, text and command.
MenuEntry item(const char* menu, const char* text, Command c, const char* shortcut = "", bool always = false,
               const char* printFrom = "") {
    return {QString::fromUtf8(menu), QString::fromUtf8(text), QString::fromUtf8(shortcut), c,
            QString::fromUtf8(printFrom), always};
}
// A separator is an entry with empty text and shortcut and Command::None. Only its menu title and
// its `always` flag vary.
MenuEntry separator(const char* menu, bool always = false) { return {QString::fromUtf8(menu), {}, {}, Command::None, {}, always}; }

// All menus' entries sit in one list, each carrying its own menu title. Within a title they keep
// the order written here. Apart from Command::None, which every separator uses, each command
// appears on exactly one entry. The printFrom letters are not unique: InvestHistoryReport's tile
// and InvestHistoryBySecurity's entry aside, both the Investment History Report and Investment
// History by Security entries carry "H".
std::vector<MenuEntry> makeEntries() {
    // Titles spelled exactly as in menus(), ampersands included ("&File", not "File"), since the
    // text is the only link between an entry and its menu.
    const char* F = "&File";
    const char* E = "&Edit";
    const char* I = "Investments";
    const char* Q = "Inquiry";
    const char* R = "Reports";
    const char* U = "Utilities";
    const char* H = "&Help";
    // Entries with `always` true here are Exit, Select Another User, Create New User, Display
    // Calendar, Display Calculator, Table of Contents, About Tallybrook and the separators between
    // them. Every other entry takes the default false.
    return {
        item(F, "Income Transaction Maintenance", Command::IncomeTransactions, "Ctrl+I"),
        item(F, "Expense Transaction Maintenance", Command::ExpenseTransactions, "Ctrl+E"),
        item(F, "Income Type Maintenance", Command::IncomeTypes),
        item(F, "Expense Type Maintenance", Command::ExpenseTypes),
        separator(F),
        item(F, "Bank Account Maintenance", Command::BankAccounts, "Ctrl+B"),
        item(F, "Credit Card Maintnence", Command::CreditCards),
        item(F, "Payer / Payee Maintenance", Command::PayerPayee),
        item(F, "Company Contact Maintenance", Command::CompanyContacts),
        separator(F, true),
        item(F, "Exit", Command::Exit, "Ctrl+Z", true),
        item(E, "&Copy", Command::Copy, "Ctrl+C"),
        item(E, "C&ut", Command::Cut, "Ctrl+X"),
        item(E, "&Paste", Command::Paste, "Ctrl+V"),
        item(I, "Investment Account Maintenance", Command::InvestAccounts),
        item(I, "Investment Type Maintenance", Command::InvestTypes),
        item(I, "Investment Purchase/Sales Transaction Maintenance", Command::InvestTransactions),
        item(I, "Investment Activity Tracking Maintenance", Command::InvestHistory),
        separator(I),
        item(I, "Investment Summary Maintenance", Command::InvestSummary),
        item(I, "Archive Sold Securities", Command::ArchiveSold),
        item(I, "Change Investment Account Number", Command::ChangeInvestAccount),
        item(Q, "Quick Monthly Inquiry", Command::QuickMonthlyInquiry),
        item(Q, "Year Inquiry by Month", Command::YearInquiryByMonth),
        item(Q, "Income Inquiry", Command::IncomeInquiry),
        item(Q, "Expense Inquiry", Command::ExpenseInquiry),
        separator(Q),
        item(Q, "Investment Summary Inquiry", Command::InvestSummaryInquiry),
        item(Q, "Investment Progress Inquiry", Command::InvestProgressInquiry),
        item(Q, "Investment Account Inquiry", Command::InvestAccountInquiry),
        item(Q, "Investment Account History Inquiry", Command::InvestAccountHistoryInquiry),
        item(Q, "Sold Security Archive", Command::SoldSecurityArchive),
        item(Q, "Balance Sheet", Command::BalanceSheet),
        item(R, "Yearly Income and Expense Report", Command::YearlyReport),
        item(R, "Income Transaction Report", Command::IncomeReport),
        item(R, "Income Detail Report", Command::IncomeDetailReport),
        item(R, "Income Comparison Worksheet", Command::IncomeWorksheet),
        item(R, "Expense Transaction Report", Command::ExpenseReport),
        separator(R),
        item(R, "Investment Summary Report", Command::InvestSummaryReport),
        item(R, "Current Investments by Account", Command::CurrentInvestmentsByAccount, "", false, "A"),
        item(R, "Investment History Report", Command::InvestHistoryReport, "", false, "H"),
        item(R, "Investment Capital Gain / Loss Report", Command::CapitalGainLossReport, "", false, "C"),
        item(R, "Sold Securities and Purchases", Command::SoldAndPurchases, "", false, "S"),
        item(R, "Investment History by Security", Command::InvestHistoryBySecurity, "", false, "H"),
        item(R, "Sold Security Archive Report", Command::SoldArchiveReport),
        item(R, "Print Balance Sheet", Command::PrintBalanceSheet),
        item(U, "Set Application Options and Styles", Command::Options),
        item(U, "User Maintenance", Command::UserMaintenance),
        item(U, "Select Another User", Command::SelectAnotherUser, "", true),
        item(U, "Select Address Book", Command::SelectAddressBook),
        item(U, "Save or Restore all Personal Finance Files", Command::BackupRestore),
        item(U, "Create New User", Command::CreateNewUser, "", true),
        separator(U, true),
        item(U, "Display Calendar", Command::Calendar, "", true),
        item(U, "Display Calculator", Command::Calculator, "", true),
        separator(U, true),
        item(U, "Get Data From App Previous  Version", Command::PreviousVersion),
        item(U, "Create CSV File from Internal Files", Command::CsvExport),
        item(H, "Table of Contents", Command::TableOfContents, "F12", true),
        item(H, "Quick Tips", Command::QuickTips),
        item(H, "About Tallybrook", Command::About, "", true),
    };
}

// Each list is a title, a flag and its tiles. The flag is true only for the first list, Accounts.
// Unlike menu entries, one command can appear on several tiles: IncomeTypes and ExpenseTypes sit
// under both Accounts and Transactions, and InvestHistoryReport appears twice within Reports. A
// search by command over tiles would therefore not find a single answer, and entryFor searches
// menu entries only.
std::vector<TileList> makeTiles() {
    // Converts the UTF-8 literals and fills a TileEntry in the order title, description, command.
    auto t = [](const char* title, const char* desc, Command c) {
        return TileEntry{QString::fromUtf8(title), QString::fromUtf8(desc), c};
    };
    // Lists appear in this order, and each list's tiles keep the order written. The tile titles
    // are free text, independent of the menu entries' texts for the same command.
    return {
        {QStringLiteral("Accounts"), true,
         {t("User Maintnenance", "Create and Maintain Users", Command::UserMaintenance),
          t("Contacts", "Contacts, Names and Numbers", Command::CompanyContacts),
          t("Bank Accounts", "Bank Accounts and all Banking Information", Command::BankAccounts),
          t("Payer / Payee", "Payer or Payee Information for Income or Expense Transactions", Command::PayerPayee),
          t("Income Types", "Group Incomes by Types Created Here.", Command::IncomeTypes),
          t("Expense Types", "Group Expenses by Types Created Here.", Command::ExpenseTypes),
          t("Credit Cards", "Track Credit Cards and Balances", Command::CreditCards)}},
        {QStringLiteral("Transactions"), false,
         {t("Income Transactions", "Record all Income Transactions", Command::IncomeTransactions),
          t("Expense Transactions", "Record all Expense Transactions", Command::ExpenseTransactions),
          t("Income Types", "Create Types of Income for Total Groupings", Command::IncomeTypes),
          t("Expense Types", "Create Types of Expenses for Total Groupings", Command::ExpenseTypes),
          t("Quick Yearly Inquiry", "View Income and Expenses for a given Year by Month.", Command::QuickMonthlyInquiry),
          t("Income/Expense Report", "Print Income and Expenses for a given year.", Command::YearlyReport)}},
        {QStringLiteral("Investments"), false,
         {t("Investment Accounts", "Investment Brokage Accounts, Stocks and Bond Accounts, Retirement Accounts",
            Command::InvestAccounts),
          t("Investment Transactions", "Investment Purchases, Sales, Stock Splits, Mergers, etc.",
            Command::InvestTransactions),
          t("Investment Activity History", "Investment Transaction History, Stocks, and Fund Growth History.",
            Command::InvestHistory),
          t("Investment Type", "Investment Types as Stocks, Bonds, Mutual Funds, ETFs, Indexes", Command::InvestTypes),
          t("Investment Summary", "Summary of all Stocks, Bonds, and Funds regardless of Account.",
            Command::InvestSummary),
          t("Archive Sold Securities", "View History of Sold Security Purchases, Sales, and Chart Activity.",
            Command::ArchiveSold),
          t("Change Account Number", "Change Investment Account Number.", Command::ChangeInvestAccount)}},
        {QStringLiteral("Inquiry"), false,
         {t("Quick Yearly Inquiry", "View Income and Expenses for a given year.", Command::QuickMonthlyInquiry),
          t("Income/Expenses by Month", "Print Income and Expenses for a given year.", Command::YearInquiryByMonth),
          t("Income Inquiry", "Record of all Income Transactions.", Command::IncomeInquiry),
          t("Expense Inquiry", "Record of all Expense Transactions", Command::ExpenseInquiry),
          t("Investment Summary Inquiry", "Investment Summary Inquiry", Command::InvestSummaryInquiry),
          t("Investment Progress Inquiry", "View Progress of Individual Stocks and Mutual Funds.",
            Command::InvestProgressInquiry),
          t("Investment Account Inquiry", "Investment Transaction History and Chart by Account.",
            Command::InvestAccountInquiry),
          t("Investment Account History", "Current History of Stock, Bond, and Mutual Fund Losses and Gains.",
            Command::InvestAccountHistoryInquiry),
          t("Sold Security Archive Inquiry", "Sold Stocks, Bonds, and Mutual Funds Archive.",
            Command::SoldSecurityArchive),
          t("Balance Sheet", "Total Assets and Liabilities", Command::BalanceSheet)}},
        {QStringLiteral("Reports"), false,
         {t("Income/Expense Yearly Report", "View Income and Expenses for a given year.", Command::YearlyReport),
          t("Income Report", "Print Income and Expenses for a given year.", Command::IncomeReport),
          t("Income Detail Report", "Record of all Income Detail Transactions.", Command::IncomeDetailReport),
          t("Expense Detail Report", "Record of all Expense Transactions", Command::ExpenseReport),
          t("Investment History Summary Report", "Chart Stocks, Bonds and Mutual Funds from Purchase to Sale.",
            Command::InvestHistoryReport),
          t("Investment Account Report", "Investment Transaction History and Chart by Account.",
            Command::CurrentInvestmentsByAccount),
          t("Investment Progress Report", "View Progress of Individual Stocks and Mutual Funds.",
            Command::InvestHistoryBySecurity),
          t("Investment Account History", "Current History of Stock, Bond, and Mutual Fund Losses and Gains.",
            Command::InvestHistoryReport),
          t("Captial Gain/Loss Report", "Capital Gains or Losses of Individual Investments Sold.",
            Command::CapitalGainLossReport),
          t("Sold Security Archive Report", "Sold Stocks, Bonds, and Mutual Funds Archive.", Command::SoldArchiveReport),
          t("Balance Sheet Report", "Total Assets and Liabilities", Command::PrintBalanceSheet),
          t("Income Comparison WorkSheet", "Income Detail by individual Investment per Month.",
            Command::IncomeWorksheet),
          t("Investment Summary Report", "Summary or Total by Investment across all accounts.",
            Command::InvestSummaryReport)}},
        {QStringLiteral("Tools"), false,
         {t("Set Application Options", "Set Tallybrook Options", Command::Options),
          t("Select Another User", "Select another User's Financial Information", Command::SelectAnotherUser),
          t("User Maintenance", "Maintain Current User.", Command::UserMaintenance),
          t("Select Another Address Book", "Select another Default Address Book", Command::SelectAddressBook),
          t("Save and Restore Database", "Save and Restore User's Database", Command::BackupRestore),
          t("Create New User", "Create a New User with new set of Data.", Command::CreateNewUser),
          t("Create CSV File from Tables", "Create CSV File from Internal Files", Command::CsvExport),
          t("Get Data from Previous Version", "Copy Data Files from Tallybrook 3.1 or later.", Command::PreviousVersion),
          t("Help with Tallybrook", "Help with Tallybrook.", Command::TableOfContents),
          t("About Tallybrook", "About Tallybrook.", Command::About)}},
    };
}

}  // namespace

// Menu bar titles in order, each paired with a shortcut. Only "&File" has one, Ctrl+A; the others
// carry an empty string.
const std::vector<std::pair<QString, QString>>& MainCommands::menus() {
    static const std::vector<std::pair<QString, QString>> m = {
        {QStringLiteral("&File"), QStringLiteral("Ctrl+A")}, {QStringLiteral("&Edit"), {}},
        {QStringLiteral("Investments"), {}}, {QStringLiteral("Inquiry"), {}}, {QStringLiteral("Reports"), {}},
        {QStringLiteral("Utilities"), {}}, {QStringLiteral("Windows"), {}}, {QStringLiteral("&Help"), {}},
    };
    return m;
}

// Built once on the first call; the static keeps the vector alive to the end of the run. Because
// its elements are never added to or moved afterwards, the pointers entryFor returns into it never
// dangle. The language makes that first initialization happen once even if two threads call at the
// same time.
const std::vector<MenuEntry>& MainCommands::entries() {
    static const std::vector<MenuEntry> e = makeEntries();
    return e;
}

// Built once on the first call and kept, like entries(). The returned reference stays valid for
// the rest of the run.
const std::vector<TileList>& MainCommands::tileLists() {
    static const std::vector<TileList> t = makeTiles();
    return t;
}

// Walks the entries in list order and returns the first whose command matches, or nullptr when
// none does. For any real command the match is its single entry. Asking for Command::None returns
// the first separator, the one after Expense Type Maintenance on the File menu, not a null
// pointer.
const MenuEntry* MainCommands::entryFor(Command c) {
    for (const auto& e : entries())
        if (e.command == c) return &e;
    return nullptr;
}

}  // namespace tb

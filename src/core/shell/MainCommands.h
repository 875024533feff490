// The main window's commands: its menus, shortcuts and tiles, and which need a signed-on user.
#pragma once

#include <QString>
#include <vector>

namespace tb {

enum class Command {
    None,
    IncomeTransactions, ExpenseTransactions, IncomeTypes, ExpenseTypes, BankAccounts, CreditCards,
    PayerPayee, CompanyContacts, Exit,
    Copy, Cut, Paste,
    InvestAccounts, InvestTypes, InvestTransactions, InvestHistory, InvestSummary, ArchiveSold,
    ChangeInvestAccount,
    QuickMonthlyInquiry, YearInquiryByMonth, IncomeInquiry, ExpenseInquiry, InvestSummaryInquiry,
    InvestProgressInquiry, InvestAccountInquiry, InvestAccountHistoryInquiry, SoldSecurityArchive, BalanceSheet,
    YearlyReport, IncomeReport, IncomeDetailReport, IncomeWorksheet, ExpenseReport, InvestSummaryReport,
    CurrentInvestmentsByAccount, InvestHistoryReport, CapitalGainLossReport, SoldAndPurchases,
    InvestHistoryBySecurity, SoldArchiveReport, PrintBalanceSheet,
    Options, UserMaintenance, SelectAnotherUser, SelectAddressBook, BackupRestore, CreateNewUser,
    Calendar, Calculator, PreviousVersion, CsvExport,
    TableOfContents, QuickTips, About,
    // Windows of one bank account, opened from the bank account window's menu (no menu item or tile).
    BankTransfer, VoidCheck, CheckReconciliation, CheckSetup, PrintChecks,
    // The result window of an income or expense inquiry, opened from its selection window.
    IncomeInquiryResult, ExpenseInquiryResult,
    // The result windows of the investment inquiries on a day, opened from their selection windows.
    InvestDayResult, InvestAccountDayResult, InvestProgressResult, AccountProgressResult,
};

struct MenuEntry {
    QString menu;         // the top-level menu's text
    QString text;         // the item's text; empty for a separator
    QString shortcut;     // e.g. "Ctrl+I"
    Command command = Command::None;
    QString printFrom;    // the report code the command sets, if any
    bool alwaysAvailable = false;  // stays enabled without a signed-on user
};

struct TileEntry {
    QString title;
    QString description;
    Command command;
};

struct TileList {
    QString tab;
    bool actsOnEveryClick;  // the Accounts list; the others act when a tile becomes selected
    std::vector<TileEntry> tiles;
};

class MainCommands final {
public:
    // The top-level menus in order with their shortcuts ("&File" with "Ctrl+A" and so on).
    static const std::vector<std::pair<QString, QString>>& menus();
    static const std::vector<MenuEntry>& entries();
    static const std::vector<TileList>& tileLists();
    // Whether a command may be used: always-available ones always, the others with a signed-on user.
    static bool enabledWhen(const MenuEntry& e, bool signedOn) { return e.alwaysAvailable || signedOn; }
    static const MenuEntry* entryFor(Command c);
};

}  // namespace tb

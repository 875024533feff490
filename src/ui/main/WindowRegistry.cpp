/*
 * windowMakers builds the program's table of command, factory and life once, and a WindowRegistry
 * works from its own copy of such a list together with a WindowContext. window() returns the
 * latest live window of a command, or makes one without showing it. open() makes a fresh window
 * for a PerRequest maker or goes through window() otherwise, then hands over the subject and shows
 * the window. Made windows are recorded as QPointer pairs, so windows deleted on close drop out of
 * windowsOf and madeWindows on their own. Lookups scan the maker list in order.
 */
#include "ui/main/WindowRegistry.h"

#include "core/shell/AppState.h"
#include "core/reports/IncExpReports.h"
#include "core/reports/InvestReports.h"
#include "core/shell/InstallSettings.h"
#include "ui/banking/TBankMain1.h"
#include "ui/banking/TBankPChk1.h"
#include "ui/banking/TBankSChk1.h"
#include "ui/banking/TBankRecn1.h"
#include "ui/banking/TBankTran1.h"
#include "ui/banking/TBankVoid1.h"
#include "ui/banking/TCredCard1.h"
#include "ui/contacts/TPayree1.h"
#include "ui/inquiries/TIncExpInquiry1.h"
#include "ui/inquiries/TInvstAHQ1.h"
#include "ui/inquiries/TInvstOnDay1.h"
#include "ui/inquiries/TInvstProgress1.h"
#include "ui/inquiries/TQuickMonth1.h"
#include "ui/inquiries/TYearByMonth1.h"
#include "ui/incexp/TExpMain1.h"
#include "ui/incexp/TIncMain1.h"
#include "ui/inquiries/TBalanceSheet1.h"
#include "ui/investments/TInvestAccount1.h"
#include "ui/investments/TInvstArch1.h"
#include "ui/investments/TInvstHist1.h"
#include "ui/investments/TInvstRegroup1.h"
#include "ui/investments/TInvstSum1.h"
#include "ui/investments/TInvstTrn1.h"
#include "ui/main/NameListWindows.h"
#include "ui/reports/TMonthReport1.h"
#include "ui/shell/TSecondaryWindow.h"
#include "ui/utilities/TSetOptn1.h"
#include "ui/utilities/UserTran1.h"
#include "ui/shell/TTallybrookAbout1.h"
#include "ui/shell/TUserMain1.h"
#include "ui/utilities/TUserCaldr1.h"
#include "ui/utilities/TUserCrtCsv1.h"

namespace tb {

const std::vector<WindowMaker>& windowMakers() {
    using C = WindowContext;
    // The table is built on the first call only. Each factory reads only the context it is called
    // with, so one table serves any registry.
    static const std::vector<WindowMaker> makers = {
        {Command::BankAccounts, [](const C& c) { return new TBankMain1(c.state, c.host, c.parent); }},
        {Command::CheckSetup, [](const C& c) { return new TBankSChk1(c.state, c.host, c.parent); }},
        {Command::PrintChecks, [](const C& c) { return new TBankPChk1(c.state, c.host, c.parent); }},
        {Command::BankTransfer, [](const C& c) { return new TBankTran1(c.state, c.host, c.parent); }},
        {Command::VoidCheck, [](const C& c) { return new TBankVoid1(c.state, c.host, c.parent); }},
        {Command::CheckReconciliation, [](const C& c) { return new TBankRecn1(c.state, c.host, &c.winSizes, c.parent); }},
        {Command::CreditCards, [](const C& c) { return new TCredCard1(c.state, c.host, c.parent); }},
        {Command::PayerPayee, [](const C& c) { return new TPayree1(c.state, c.host, c.parent); }},
        {Command::ExpenseTransactions, [](const C& c) { return new TExpMain1(c.state, c.host, &c.winSizes, c.parent); }},
        {Command::IncomeTransactions, [](const C& c) { return new TIncMain1(c.state, c.host, &c.winSizes, c.parent); }},
        {Command::ExpenseTypes, [](const C& c) { return new TExpType1(c.state, c.host, c.parent); }},
        {Command::IncomeTypes, [](const C& c) { return new TIncType1(c.state, c.host, c.parent); }},
        {Command::InvestAccounts, [](const C& c) { return new TInvestAccount1(c.state, c.host, c.parent); }},
        {Command::InvestTypes, [](const C& c) { return new TInvestType1(c.state, c.host, c.parent); }},
        {Command::InvestTransactions, [](const C& c) { return new TInvstTrn1(c.state, c.host, &c.winSizes, c.parent); }},
        {Command::InvestHistory, [](const C& c) { return new TInvstHist1(c.state, c.host, &c.winSizes, c.parent); }},
        {Command::ArchiveSold, [](const C& c) { return new TInvstArch1(c.state, c.host, c.parent); }},
        {Command::ChangeInvestAccount, [](const C& c) { return new TInvstAccTrn1(c.state, c.host, c.parent); }},
        {Command::YearlyReport, [](const C& c) { return new TMonthReport1(c.state, c.host, std::make_unique<YearlyReport>(c.state), c.parent); }},
        {Command::IncomeReport, [](const C& c) { return new TMonthReport1(c.state, c.host, std::make_unique<IncomeReport>(c.state), c.parent); }},
        {Command::IncomeDetailReport,
         [](const C& c) { return new TMonthReport1(c.state, c.host, std::make_unique<IncomeDetailReport>(c.state), c.parent); }},
        {Command::IncomeWorksheet,
         [](const C& c) { return new TMonthReport1(c.state, c.host, std::make_unique<IncomeWorksheet>(c.state), c.parent); }},
        {Command::ExpenseReport, [](const C& c) { return new TMonthReport1(c.state, c.host, std::make_unique<ExpenseReport>(c.state), c.parent); }},
        {Command::InvestSummaryReport,
         [](const C& c) { return new TMonthReport1(c.state, c.host, std::make_unique<InvestSummaryReport>(c.state), c.parent); }},
        {Command::CurrentInvestmentsByAccount,
         [](const C& c) {
             using R = InvestAccountHistoryReport;
             // The same report class serves two commands, told apart by its Mode: OneAccount here,
             // AllAccounts for InvestHistoryReport.
             return new TMonthReport1(c.state, c.host, std::make_unique<R>(c.state, R::Mode::OneAccount), c.parent);
         }},
        {Command::InvestHistoryReport,
         [](const C& c) {
             using R = InvestAccountHistoryReport;
             return new TMonthReport1(c.state, c.host, std::make_unique<R>(c.state, R::Mode::AllAccounts), c.parent);
         }},
        {Command::CapitalGainLossReport,
         [](const C& c) {
             using R = CapitalGainReport;
             // CapitalGainReport likewise serves two commands: CapitalGain here, SoldSecurities
             // for SoldAndPurchases.
             return new TMonthReport1(c.state, c.host, std::make_unique<R>(c.state, R::Mode::CapitalGain), c.parent);
         }},
        {Command::SoldAndPurchases,
         [](const C& c) {
             using R = CapitalGainReport;
             return new TMonthReport1(c.state, c.host, std::make_unique<R>(c.state, R::Mode::SoldSecurities), c.parent);
         }},
        {Command::InvestHistoryBySecurity,
         [](const C& c) { return new TMonthReport1(c.state, c.host, std::make_unique<ProgressHistoryReport>(c.state), c.parent); }},
        {Command::SoldArchiveReport,
         [](const C& c) { return new TMonthReport1(c.state, c.host, std::make_unique<SoldArchiveReport>(c.state), c.parent); }},
        {Command::QuickMonthlyInquiry, [](const C& c) { return new TQuickMonth1(c.state, c.host, c.parent); }},
        {Command::YearInquiryByMonth, [](const C& c) { return new TYearByMonth1(c.state, c.host, c.parent); }},
        {Command::IncomeInquiry, [](const C& c) { return new TIncExpInqSel1(c.state, c.host, InquirySide::Income, c.parent); }},
        {Command::ExpenseInquiry, [](const C& c) { return new TIncExpInqSel1(c.state, c.host, InquirySide::Expense, c.parent); }},
        {Command::IncomeInquiryResult, [](const C& c) { return new TIncExpInq1(c.state, c.host, InquirySide::Income, c.parent); },
         WindowLife::PerRequest},
        {Command::ExpenseInquiryResult, [](const C& c) { return new TIncExpInq1(c.state, c.host, InquirySide::Expense, c.parent); },
         WindowLife::PerRequest},
        {Command::BalanceSheet, [](const C& c) { return new TBalanceSheet1(c.state, c.host, c.parent); }},
        {Command::InvestSummaryInquiry, [](const C& c) { return new TInvstOnDaySel1(c.state, c.host, false, c.parent); }},
        {Command::InvestAccountHistoryInquiry, [](const C& c) { return new TInvstOnDaySel1(c.state, c.host, true, c.parent); }},
        {Command::InvestDayResult, [](const C& c) { return new TInvstOnDay1(c.state, c.host, false, c.parent); }, WindowLife::PerRequest},
        {Command::InvestAccountDayResult, [](const C& c) { return new TInvstOnDay1(c.state, c.host, true, c.parent); },
         WindowLife::PerRequest},
        {Command::InvestProgressInquiry, [](const C& c) { return new TInvstProgressSel1(c.state, c.host, ProgressOf::Investment, c.parent); }},
        {Command::InvestAccountInquiry, [](const C& c) { return new TInvstProgressSel1(c.state, c.host, ProgressOf::Account, c.parent); }},
        {Command::SoldSecurityArchive, [](const C& c) { return new TInvstAHQ1(c.state, c.host, &c.winSizes, c.parent); }},
        {Command::InvestProgressResult, [](const C& c) { return new TInvstProgress1(c.state, c.host, ProgressOf::Investment, c.parent); }},
        {Command::AccountProgressResult, [](const C& c) { return new TInvstProgress1(c.state, c.host, ProgressOf::Account, c.parent); }},
        {Command::Options, [](const C& c) { return new TSetOptn1(c.state, c.host, c.options, c.parent); }},
        {Command::PreviousVersion, [](const C& c) { return new UserTran1(c.state, c.host, c.options, c.parent); }},
        {Command::UserMaintenance, [](const C& c) { return new TUserMain1(c.state, c.host, c.launcher, c.parent); }},
        {Command::Calendar, [](const C& c) { return new TUserCaldr1(c.state, c.host, nullptr, c.parent); }},
        {Command::CsvExport, [](const C& c) { return new TUserCrtCsv1(c.state, c.host, c.parent); }},
        // Made anew on each opening (it is destroyed when closed), with the quote server the ini names now.
        {Command::InvestSummary, [](const C& c) { return new TInvstSum1(c.state, c.host, InstallSettings::load(c.state.ROOTPATH), c.parent); },
         WindowLife::UntilClosed},
        {Command::About, [](const C& c) { return new TTallybrookAbout1(c.state, c.host, nullptr, c.parent); }},
    };
    // The reference stays valid for the program's life; the registry's constructor copies the
    // vector it names.
    return makers;
}

// The context holds references and a pointer, so the registry reaches the same objects as its
// creator; those objects must outlive it.
WindowRegistry::WindowRegistry(std::vector<WindowMaker> makers, const WindowContext& context)
    : m_makers(std::move(makers)), m_context(context) {}

const WindowMaker* WindowRegistry::makerFor(Command command) const {
    // The first maker with the command wins; a later duplicate is never used.
    for (const WindowMaker& maker : m_makers)
        if (maker.command == command) return &maker;
    return nullptr;
}

// Answers only whether a maker exists, not whether its window has been made.
bool WindowRegistry::has(Command command) const { return makerFor(command) != nullptr; }

TSecondaryWindow* WindowRegistry::make(const WindowMaker& maker) {
    TSecondaryWindow* w = maker.make(m_context);
    // Nothing of it stays once it is closed: the next use makes another.
    if (maker.life != WindowLife::Kept) w->setAttribute(Qt::WA_DeleteOnClose, true);
    // Kept windows stay alive, while UntilClosed and PerRequest windows are deleted on close and
    // their QPointer turns null. Entries are never removed, so the list grows by one for each
    // window made.
    m_made.append({maker.command, w});
    return w;
}

TSecondaryWindow* WindowRegistry::window(Command command) {
    const WindowMaker* maker = makerFor(command);
    if (!maker) return nullptr;
    // An UntilClosed window that was closed is gone, so its list is empty and the next call makes
    // a new one. A Kept window only ever has one entry.
    const QList<TSecondaryWindow*> made = windowsOf(command);
    return made.isEmpty() ? make(*maker) : made.last();
}

TSecondaryWindow* WindowRegistry::open(Command command, const WindowSubject& subject) {
    const WindowMaker* maker = makerFor(command);
    if (!maker) return nullptr;
    // Only PerRequest makes a window on every use; the other lives go through window(), so an
    // UntilClosed window that is still open is reused.
    TSecondaryWindow* w = maker->life == WindowLife::PerRequest ? make(*maker) : window(command);
    // Before the show: a window opens its data on show, and for the subject it was given.
    if (!subject.isEmpty()) w->openFor(subject);
    // Every open shows the window, whether it was just made or reused.
    w->showAgain();
    return w;
}

QList<TSecondaryWindow*> WindowRegistry::windowsOf(Command command) const {
    QList<TSecondaryWindow*> out;
    // Entries whose window has been destroyed read null and are skipped.
    for (const auto& [c, w] : m_made)
        if (c == command && w) out << w;
    return out;
}

QList<TSecondaryWindow*> WindowRegistry::madeWindows() const {
    QList<TSecondaryWindow*> out;
    // Order follows m_made, which is the order the windows were made.
    for (const auto& [c, w] : m_made)
        if (w) out << w;
    return out;
}

}  // namespace tb

// The codes a bank account row stores (its status and its type), and the origin mark of a balance typed
// in the bank account window. Every rule that reads or writes these columns spells them from here.
#pragma once

#include <QString>

namespace tb::bank {

// BKSTATUS
inline const QString kOpen = QStringLiteral("A");
inline const QString kClosed = QStringLiteral("C");

// BKTYPE
inline const QString kSavings = QStringLiteral("1");
inline const QString kChecking = QStringLiteral("2");
inline const QString kCD = QStringLiteral("3");
inline const QString kLiability = QStringLiteral("4");  // a loan: its balance is kept at or below zero
// The type an account made from a contact holds until its first save gives it the type chosen.
inline const QString kTypeNotChosen = QStringLiteral("C");

// AppState::SYNCHBKMNYACCTN_FLG while the bank account window is open: a balance saved there is handed to
// the investment account whose money market the account is.
inline const QString kSyncFromBankWindow = QStringLiteral("B");
// ... while the investment account window is open: a money-market balance saved there is handed to the
// bank account that mirrors it.
inline const QString kSyncFromInvestWindow = QStringLiteral("I");

}  // namespace tb::bank

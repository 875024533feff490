/*
 * Checks a database received from another copy with the user's key, then swaps it in for his own.
 * checkReceivedDatabase runs the soundness check, and replaceWithReceived runs that check before
 * calling swapInUserDatabase. A refusal names only the received file, not its whole path.
 */
#include "core/utilities/ReceivedDatabase.h"

#include "core/shell/AppState.h"
#include "core/utilities/DatabaseCopies.h"

#include <QFileInfo>

namespace tb {

namespace {

// Builds the refusal text from the received file's name and the cause given by databaseProblem.
QString stays(const QString& received, const QString& why) {
    return QStringLiteral("The file received, %1, %2. Your data are unchanged; the file stays beside your database.")
        .arg(QFileInfo(received).fileName(), why);
}

}  // namespace

QString keptBeforeExchange(const AppState& state) { return state.databasePath() + QStringLiteral(".before-exchange"); }

Outcome checkReceivedDatabase(AppState& state, const QString& received) {
    // The sender's copy of the user's database opens with his password, whatever salt that file was keyed with.
    if (const QString problem = databaseProblem(received, userKeyFor(state, received)); !problem.isEmpty())
        return Outcome::refused(stays(received, problem));
    return Outcome::done();
}

Outcome replaceWithReceived(AppState& state, const QString& received) {
    // The check comes first, so a file that fails it never reaches the swap. Either step's failure
    // is returned unchanged.
    if (const Outcome o = checkReceivedDatabase(state, received); !o.ok) return o;
    if (const Outcome o = swapInUserDatabase(state, received, keptBeforeExchange(state)); !o.ok) return o;
    return Outcome::doneWithStatus(QStringLiteral("Your data were replaced with the data just sent; your previous database is kept as %1.")
                                       .arg(QFileInfo(keptBeforeExchange(state)).fileName()));
}

}  // namespace tb

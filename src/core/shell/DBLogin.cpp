/*
 * Applies the sign-on dialog's actions to the shared AppState. OK stores the typed ID and password
 * untrimmed, and Cancel sets CANCEL_FLG.
 */
#include "core/shell/DBLogin.h"

#include "core/shell/AppState.h"

namespace tb {

DBLogin::Activation DBLogin::activate(const QString& userIdText) {
    m_state.CANCEL_FLG = false;
    return {m_state.PASSWORD, !userIdText.trimmed().isEmpty()};
}

Outcome DBLogin::ok(const QString& userIdText, const QString& passwordText) {
    if (userIdText.trimmed().isEmpty()) return Outcome::refused(QStringLiteral("User Name cannot be Blank"), QStringLiteral("UserID"));
    m_state.PASSWORD = passwordText;
    m_state.USER_ID = userIdText;
    return Outcome::done();
}

void DBLogin::cancel() {
    // FRMENUSR_FLG is cleared in both cases, so it spares only a single cancel from setting
    // CANCEL_FLG.
    if (!m_state.FRMENUSR_FLG) m_state.CANCEL_FLG = true;
    m_state.FRMENUSR_FLG = false;
}

}  // namespace tb

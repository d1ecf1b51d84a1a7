/*
 * Derives each sign-in snapshot from an earlier one, which itself stays unchanged.
 */
#include "core/features/auth/AuthState.h"

namespace tavrin {

AuthState AuthState::signedOut() {
    // Starts from a default state, so no company or selection carries over.
    return AuthState().copyWith({.status = AuthStatus::unauthenticated});
}

AuthState AuthState::copyWith(const AuthStateChange& change) const {
    AuthState next = *this;
    next.m_status = change.status.value_or(m_status);
    // Unlike the other fields, the message is not kept: a change without one clears the old error.
    next.m_errorMessage = change.errorMessage;
    if (change.firms) {
        next.m_firms = *change.firms;
    }
    if (change.selectedFirma) {
        next.m_selectedFirma = change.selectedFirma;
    }
    if (change.selectedSube) {
        next.m_selectedSube = *change.selectedSube;
    }
    next.m_isOfflineReady = change.isOfflineReady.value_or(m_isOfflineReady);
    if (change.setupProgressText) {
        next.m_setupProgressText = change.setupProgressText;
    }
    next.m_setupProgress = change.setupProgress.value_or(m_setupProgress);
    return next;
}

} // namespace tavrin

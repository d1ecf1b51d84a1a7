#pragma once

#include "core/models/FirmalarModel.h"
#include "core/models/SubeModel.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavrin {

enum class AuthStatus { initial, loading, unauthenticated, authenticated, selectBranch, initialSetup, error };

// The values a transition changes; everything left out keeps its value, except errorMessage, which is always
// taken from the change (so every transition that does not give one clears it).
struct AuthStateChange {
    std::optional<AuthStatus> status;
    std::optional<QString> errorMessage;
    std::optional<std::vector<FirmalarModel>> firms;
    std::optional<FirmalarModel> selectedFirma;
    // Given as std::optional<SubeModel>{} it clears the branch choice.
    std::optional<std::optional<SubeModel>> selectedSube;
    std::optional<bool> isOfflineReady;
    std::optional<QString> setupProgressText;
    std::optional<double> setupProgress;
};

// Immutable snapshot of the sign-in state machine.
class AuthState {
public:
    AuthState() = default;

    // The snapshot after signing out or a reset: the initial one, unauthenticated.
    static AuthState signedOut();

    AuthState copyWith(const AuthStateChange& change) const;

    AuthStatus status() const { return m_status; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::vector<FirmalarModel>& firms() const { return m_firms; }
    const std::optional<FirmalarModel>& selectedFirma() const { return m_selectedFirma; }
    const std::optional<SubeModel>& selectedSube() const { return m_selectedSube; }
    bool isOfflineReady() const { return m_isOfflineReady; }
    const std::optional<QString>& setupProgressText() const { return m_setupProgressText; }
    double setupProgress() const { return m_setupProgress; }

    friend bool operator==(const AuthState&, const AuthState&) = default;

private:
    AuthStatus m_status = AuthStatus::initial;
    std::optional<QString> m_errorMessage;
    std::vector<FirmalarModel> m_firms;
    std::optional<FirmalarModel> m_selectedFirma;
    std::optional<SubeModel> m_selectedSube;
    bool m_isOfflineReady = false;
    std::optional<QString> m_setupProgressText;
    double m_setupProgress = 0.0;
};

} // namespace tavrin

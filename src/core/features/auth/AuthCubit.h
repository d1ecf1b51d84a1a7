#pragma once

#include "core/features/auth/AuthState.h"
#include "core/state/Cubit.h"

#include <QCoroTask>
#include <optional>

namespace tavrin {

class AuthService;
class CacheManager;
class DatabaseManager;
class SyncService;

// Takes the terminal from not signed in to ready for price checks: the stored session, sign-in, company and
// branch choice, the first full download, sign-out and the terminal reset. Failures end in status error
// with a Turkish message, never in an exception.
class AuthCubit final : public Cubit<AuthState> {
public:
    // On the process-wide services.
    AuthCubit();
    AuthCubit(AuthService& auth, CacheManager& cache, DatabaseManager& database, SyncService& sync);

    void checkAuthStatus();
    QCoro::Task<void> login(QString username, QString password);
    void selectFirma(FirmalarModel company);
    void selectSube(SubeModel branch);
    QCoro::Task<void> confirmSelection();
    // Forgets the session; the remembered credentials stay.
    QCoro::Task<void> logout();
    // True when the terminal was wiped. Without forceLocal the server must agree first; with it the local
    // wipe happens even when the server call fails.
    QCoro::Task<bool> resetUserAndData(bool forceLocal = false);

private:
    QCoro::Task<void> saveSelectionAndFinish(FirmalarModel company, std::optional<SubeModel> branch);
    QCoro::Task<void> wipeAndSignOut();
    void publishError(const QString& message);

    AuthService& m_auth;
    CacheManager& m_cache;
    DatabaseManager& m_database;
    SyncService& m_sync;
};

} // namespace tavrin

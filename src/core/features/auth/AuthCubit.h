#pragma once

#include "core/cache/CacheManager.h"
#include "core/features/auth/AuthState.h"
#include "core/state/Cubit.h"

#include <QCoroTask>
#include <optional>

namespace tavrin {

class AuthService;
class CacheManager;
class CallCancellation;
class DatabaseManager;
class SyncService;

// What a terminal reset did. `failure` names the part that did not happen; `message` says it in Turkish.
struct ResetOutcome {
    enum class Failure { none, server, otherProcess, database, preferences };
    Failure failure = Failure::none;
    bool serverReset = false;    // the server confirmed the reset of the user (not asked in a local reset)
    bool serverAnswered = false; // the server was reached (it answered, also with a refusal)
    QString message;
    bool wiped() const { return failure == Failure::none; }
};

// Takes the terminal from not signed in to ready for price checks: the stored session, sign-in, company and
// branch choice, the first full download, sign-out and the terminal reset. Failures end in status error
// with a Turkish message, never in an exception. It follows the stored session: when it ends elsewhere (the
// back office refused the token, another process signed out or reset the terminal) the terminal is signed
// out, with the refusal's message when there is one; a session that another process stores while this one
// is signed out signs it in.
class AuthCubit final : public Cubit<AuthState> {
public:
    // On the process-wide services.
    AuthCubit();
    AuthCubit(AuthService& auth, CacheManager& cache, DatabaseManager& database, SyncService& sync);
    ~AuthCubit() override;
    void close() override;

    void checkAuthStatus();
    QCoro::Task<void> login(QString username, QString password);
    void selectFirma(FirmalarModel company);
    void selectSube(SubeModel branch);
    QCoro::Task<void> confirmSelection();
    // Forgets the session; the remembered credentials stay. A synchronization under way stops first.
    QCoro::Task<void> logout();
    // True when the terminal was wiped. Without forceLocal the server must agree first; with it the local
    // wipe happens even when the server call fails, and a wipe that fails twice throws its message.
    QCoro::Task<bool> resetUserAndData(bool forceLocal = false);
    // The same reset, saying which part failed instead of throwing. Cancelling `serverStep` (optional, it
    // must outlive the call) ends the server's part at once, as if the server could not be reached.
    QCoro::Task<ResetOutcome> resetTerminal(bool forceLocal = false,
                                            const CallCancellation* serverStep = nullptr);

private:
    QCoro::Task<void> saveSelectionAndFinish(FirmalarModel company, std::optional<SubeModel> branch);
    // Before the first download for `owner`: another company's or branch's catalogue is wiped first. The
    // reason when that failed.
    QCoro::Task<std::optional<QString>> handCatalogTo(CatalogOwner owner);
    // Stops the runs of this and other processes and empties the database; the reason when it failed.
    QCoro::Task<std::optional<QString>> wipeCatalogue();
    // While runs are stopped: takes the lock that runs of other processes hold, waiting for such a run to
    // stop (with `endSessionFirst`, after clearing the stored session so that it does).
    QCoro::Task<bool> lockOutOtherRuns(bool endSessionFirst);
    void followStoredSession();
    // The session this holder itself stored: not a change made elsewhere.
    void noteOwnSession() { m_followed = m_cache.session(); }
    // While one of this holder's own flows (sign-in, sign-out, reset) changes the stored session, it is not
    // followed: the flow publishes its own states, and what it stored counts as seen when it ends.
    class OwnFlow;
    // Stops every synchronization (also one of another process on the same files), empties the database
    // and the preferences and signs out; `outcome` gains the failure, if any.
    QCoro::Task<ResetOutcome> wipeAndSignOut(ResetOutcome outcome);
    QCoro::Task<ResetOutcome> wipeStopped(ResetOutcome outcome);
    void publishError(const QString& message);

    AuthService& m_auth;
    CacheManager& m_cache;
    DatabaseManager& m_database;
    SyncService& m_sync;
    StoredSession m_followed;
    int m_ownFlows = 0;
    bool m_showsUnreadableStore = false; // the error shown is that the preferences could not be read
    int m_cacheListener = 0;
};

} // namespace tavrin

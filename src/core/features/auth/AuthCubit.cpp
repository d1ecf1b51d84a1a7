/*
 * Leads the terminal through sign-in, company and branch choice and the first download, and back
 * out through sign-out or reset. Progress and failures are published as AuthState snapshots, while
 * the session and the selection are kept in CacheManager. Sign-out, reset and a change of store
 * stop synchronization runs before they touch stored data, and let them resume afterwards. Changes
 * that other processes make to the stored session arrive through a cache listener, which stands
 * aside while a flow started here is running.
 */
#include "core/features/auth/AuthCubit.h"

#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/services/AuthService.h"
#include "core/services/ProductImageLoader.h"
#include "core/services/ReplyMessage.h"
#include "core/services/SyncService.h"

#include <QDebug>
#include <chrono>
#include <stdexcept>

namespace tavrin {

namespace {

// A reply without a status counts as failed.
bool isGoodStatus(const std::optional<int>& status) {
    return status && *status >= 200 && *status <= 299;
}

std::optional<SubeModel> firstBranch(const FirmalarModel& company) {
    if (!company.sube() || company.sube()->empty()) {
        return std::nullopt;
    }
    return company.sube()->front();
}

// The first present of the record's message, the envelope's error and the fixed text.
template <typename Record> QString failureText(const BaseResponseModel<Record>& reply, const char* fallback) {
    if (reply.data && reply.data->message()) {
        return *reply.data->message();
    }
    return reply.error.value_or(QString::fromUtf8(fallback));
}

// A run of another process stops at its next write once the stored session is gone; it may be waiting for
// the server, whose replies may take up to 120 s.
constexpr std::chrono::milliseconds kOtherRunWait = std::chrono::seconds(130);

// The outcome comes in by value, so flags set earlier, such as serverReset, are kept beside the
// failure.
ResetOutcome failed(ResetOutcome outcome, ResetOutcome::Failure failure, const QString& message) {
    qDebug().noquote() << QStringLiteral("[AuthCubit] resetUserAndData hata: ") + message;
    outcome.failure = failure;
    outcome.message = message;
    return outcome;
}

} // namespace

// Counts flows instead of setting a flag because they nest: login holds one while
// saveSelectionAndFinish holds a second, and the end of the inner one must not let the listener
// act. As a local of the coroutine it lasts across each co_await and is released on co_return and
// on an exception alike.
class AuthCubit::OwnFlow {
public:
    explicit OwnFlow(AuthCubit& cubit)
        : m_cubit(cubit) {
        ++m_cubit.m_ownFlows;
    }
    ~OwnFlow() {
        --m_cubit.m_ownFlows;
        m_cubit.noteOwnSession();
    }
    OwnFlow(const OwnFlow&) = delete;
    OwnFlow& operator=(const OwnFlow&) = delete;

private:
    AuthCubit& m_cubit;
};

AuthCubit::AuthCubit()
    : AuthCubit(AuthService::instance(), CacheManager::instance(), DatabaseManager::instance(),
                SyncService::instance()) {}

// Its snapshots are plain values: choosing the same branch again or a repeated progress report is not a new
// state, and the sign-in screen and tavrinctl redraw only on a change.
AuthCubit::AuthCubit(AuthService& auth, CacheManager& cache, DatabaseManager& database, SyncService& sync)
    : Cubit<AuthState>(AuthState(), kSkipRepeatedSnapshots)
    , m_auth(auth)
    , m_cache(cache)
    , m_database(database)
    , m_sync(sync)
    , m_followed(cache.session()) {
    // m_followed was filled in the initializer list, so the first notice is compared with the
    // session found at construction. The callback holds `this`, so it has to be removed before the
    // object goes.
    m_cacheListener = m_cache.listen([this] { followStoredSession(); });
}

AuthCubit::~AuthCubit() {
    // After close() this passes the same listener number a second time, so unlisten has to accept
    // one already removed.
    m_cache.unlisten(m_cacheListener);
}

void AuthCubit::close() {
    m_cache.unlisten(m_cacheListener);
    Cubit<AuthState>::close();
}

void AuthCubit::followStoredSession() {
    if (m_showsUnreadableStore && m_cache.isLoaded() && !isClosed()) {
        checkAuthStatus(); // read at last: whatever it holds decides, a stored session or none
        return;
    }
    const StoredSession stored = m_cache.session();
    // While an own flow runs, m_followed stays as it is here; the flow's end brings it up to date.
    if (stored == m_followed || isClosed() || m_ownFlows > 0) {
        return;
    }
    // Recorded before the status is looked at: a change that arrives during, say, the branch
    // choice counts as seen and is not acted on later.
    m_followed = stored;
    const AuthStatus status = state().status();
    if (status == AuthStatus::authenticated && !m_cache.isLoggedIn()) {
        m_sync.stopPeriodicSync(); // nothing to synchronize for until the next sign-in
        const auto refusal = m_cache.getSessionRefusal();
        qDebug().noquote() << QStringLiteral("[AuthCubit] Oturum sona erdi: ") +
                                  refusal.value_or(QStringLiteral("başka bir uygulamada kapatıldı."));
        // Built from signedOut() and not from the current state, so the companies and the
        // selection of the ended session do not linger.
        publish(refusal
                    ? AuthState::signedOut().copyWith({.status = AuthStatus::error, .errorMessage = refusal})
                    : AuthState::signedOut());
    } else if ((status == AuthStatus::unauthenticated || status == AuthStatus::error) &&
               m_cache.isLoggedIn()) {
        // Signed in by another process (the operator command line), which has set the terminal up.
        qDebug().noquote() << QStringLiteral("[AuthCubit] Başka bir uygulamada oturum açıldı.");
        publish(
            AuthState::signedOut().copyWith({.status = AuthStatus::authenticated, .isOfflineReady = true}));
    }
}

void AuthCubit::publishError(const QString& message) {
    // Only the status and the message change. The companies and the selection stay, so
    // confirmSelection can be tried again after a failed setup.
    publish(state().copyWith({.status = AuthStatus::error, .errorMessage = message}));
}

void AuthCubit::checkAuthStatus() {
    noteOwnSession();
    m_showsUnreadableStore = false;
    // The order decides: a stored session wins over everything, then the reason the last one
    // ended, then a failed read of the preferences. Only when none of these holds is the terminal
    // plainly signed out.
    if (m_cache.isLoggedIn()) {
        publish(state().copyWith({.status = AuthStatus::authenticated, .isOfflineReady = true}));
    } else if (const auto refusal = m_cache.getSessionRefusal()) {
        publish(state().copyWith({.status = AuthStatus::error, .errorMessage = refusal})); // why it ended
    } else if (m_cache.loadFailure()) {
        // Tells followStoredSession to run this check again once the preferences are loaded; the
        // reset above clears it on each new check.
        m_showsUnreadableStore = true;
        // The stored session may be intact in a file that could not be read: say so rather than "signed out".
        publish(state().copyWith(
            {.status = AuthStatus::error,
             .errorMessage = QStringLiteral("Kayıtlı ayarlar okunamadı; dosya korunuyor ve yeniden okunmaya "
                                            "çalışılıyor. Sorun sürerse sistem yöneticisine başvurun.")}));
    } else {
        publish(state().copyWith({.status = AuthStatus::unauthenticated}));
    }
}

QCoro::Task<void> AuthCubit::login(QString username, QString password) {
    const OwnFlow flow(*this);
    publish(state().copyWith({.status = AuthStatus::loading}));

    auto signingIn = m_auth.login(username, password);
    const auto login = co_await signingIn;
    noteOwnSession();
    // A 2xx status alone is not enough: an error text or a missing token also ends the sign-in.
    if (!isGoodStatus(login.statusCode) || login.error || !login.data || !login.data->token()) {
        publishError(failureText(login, "Giriş yapılamadı. Bilgilerinizi kontrol ediniz."));
        co_return;
    }

    auto listing = m_auth.preLogin(username, password);
    const auto pre = co_await listing;
    if (!isGoodStatus(pre.statusCode) || pre.error || !pre.data) {
        publishError(failureText(pre, "Firma ve şube bilgileri alınamadı."));
        co_return;
    }
    // A missing company list is treated like an empty one.
    const std::vector<FirmalarModel> companies = pre.data->firmalar().value_or(std::vector<FirmalarModel>{});
    if (companies.empty()) {
        publishError(QStringLiteral("Kullanıcıya atanmış firma bulunamadı."));
        co_return;
    }
    const FirmalarModel& first = companies.front();
    // One company with one branch or none leaves nothing to choose, so setup starts at once. One
    // company with two branches, or two companies, brings up the choice with the first company and
    // its first branch preselected.
    if (companies.size() == 1 && (!first.sube() || first.sube()->size() <= 1)) {
        auto finishing = saveSelectionAndFinish(first, firstBranch(first));
        co_await finishing;
        co_return;
    }
    publish(state().copyWith({.status = AuthStatus::selectBranch,
                              .firms = companies,
                              .selectedFirma = first,
                              .selectedSube = firstBranch(first)}));
}

void AuthCubit::selectFirma(FirmalarModel company) {
    // Read before the company is moved into the change below. The previous company's branch must
    // not stay selected with the new one.
    const auto branch = firstBranch(company);
    publish(state().copyWith({.selectedFirma = std::move(company), .selectedSube = branch}));
}

void AuthCubit::selectSube(SubeModel branch) {
    publish(state().copyWith({.selectedSube = std::move(branch)}));
}

QCoro::Task<void> AuthCubit::confirmSelection() {
    if (!state().selectedFirma()) {
        publishError(QStringLiteral("Lütfen bir firma seçiniz."));
        co_return;
    }
    auto finishing = saveSelectionAndFinish(*state().selectedFirma(), state().selectedSube());
    co_await finishing;
}

// Company and branch are taken by value because the state they came from is replaced by each
// publish during the setup.
QCoro::Task<void> AuthCubit::saveSelectionAndFinish(FirmalarModel company, std::optional<SubeModel> branch) {
    // Needed here as well: confirmSelection arrives without a flow of its own.
    const OwnFlow flow(*this);
    const auto branchId = branch ? branch->id() : std::nullopt;
    const auto branchLabel = branch ? branch->label() : std::nullopt;
    auto saving = m_cache.saveFirmaAndSube(company.id(), company.name(), branchId, branchLabel);
    co_await saving;
    noteOwnSession();
    publish(state().copyWith({.status = AuthStatus::initialSetup,
                              .selectedFirma = company,
                              .selectedSube = branch,
                              .setupProgressText = QStringLiteral("İlk kurulum başlatılıyor..."),
                              .setupProgress = 0.05}));
    try {
        // This has to finish before the download, or the new store's products would be added to
        // those of the previous one.
        auto handing = handCatalogTo(CatalogOwner{company.id(), branchId});
        const std::optional<QString> refused = co_await handing;
        if (refused) {
            publishError(QStringLiteral("İlk kurulum tamamlanamadı: ") + *refused);
            co_return;
        }
        // The download is awaited in this coroutine, so the progress callback's reports come
        // between the 0.05 above and the final state.
        auto syncing = m_sync.syncAll(true, [this](const QString& text, double fraction) {
            publish(state().copyWith(
                {.status = AuthStatus::initialSetup, .setupProgressText = text, .setupProgress = fraction}));
        });
        const SyncResult result = co_await syncing;
        if (!result.success) {
            publishError(QStringLiteral("İlk kurulum tamamlanamadı: ") + result.message);
            co_return;
        }
        // Published only after a successful full download, since isOfflineReady promises local
        // data to work with.
        publish(state().copyWith({.status = AuthStatus::authenticated,
                                  .selectedFirma = company,
                                  .selectedSube = branch,
                                  .isOfflineReady = true}));
    } catch (const std::exception& error) {
        publishError(QStringLiteral("İlk kurulum sırasında hata oluştu: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<std::optional<QString>> AuthCubit::handCatalogTo(CatalogOwner owner) {
    // A catalogue of unknown owner (none recorded yet) is wiped too: an empty one costs nothing.
    if (m_cache.getCatalogOwner() == owner) {
        co_return std::nullopt;
    }
    auto wiping = wipeCatalogue();
    const std::optional<QString> failure = co_await wiping;
    if (failure) {
        co_return failure;
    }
    // The owner is recorded only after the wipe succeeded. If the wipe fails, the old owner stays
    // on record and the next attempt wipes again. A different branch of the same company is a
    // different owner too.
    auto saving = m_cache.saveCatalogOwner(owner);
    co_await saving;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AuthCubit::wipeCatalogue() {
    auto stopping = m_sync.stopRuns();
    co_await stopping;
    // Failures are collected here and not returned at once, so that a refused lock or a failed
    // wipe still reaches resumeRuns(); otherwise synchronization would stay stopped.
    std::optional<QString> failure;
    try {
        // A run of another process works for the session this sign-in replaced: it stops at its next write.
        auto locking = lockOutOtherRuns(false);
        const bool locked = co_await locking;
        if (!locked) {
            failure = QStringLiteral("Başka bir uygulamadaki senkronizasyon durdurulamadı; önceki mağazanın "
                                     "ürünleri silinemedi.");
        } else {
            auto clearing = m_database.clearAllTables();
            co_await clearing;
            qDebug().noquote() << QStringLiteral("[AuthCubit] Başka bir mağazanın yerel verileri silindi.");
        }
    } catch (const std::exception& error) {
        failure =
            QStringLiteral("Önceki mağazanın yerel verileri silinemedi: ") + QString::fromUtf8(error.what());
    }
    m_sync.resumeRuns();
    co_return failure;
}

QCoro::Task<bool> AuthCubit::lockOutOtherRuns(bool endSessionFirst) {
    // The first try does not wait: when the lock is free, the stored session is left alone even
    // with endSessionFirst.
    SyncRunLock::Outcome lock = m_sync.tryLockOutOtherProcesses();
    // Only a lock held by another process is worth waiting for; another outcome than locked gives
    // false at once.
    if (lock == SyncRunLock::Outcome::heldElsewhere) {
        if (endSessionFirst) {
            auto ending = m_cache.clearSession();
            co_await ending;
        }
        auto locking = m_sync.lockOutOtherProcesses(kOtherRunWait);
        lock = co_await locking;
    }
    co_return lock == SyncRunLock::Outcome::locked;
}

QCoro::Task<void> AuthCubit::logout() {
    const OwnFlow flow(*this);
    // Runs end before the session does, so none of them continues with a session that is being
    // closed.
    auto stopping = m_sync.stopRuns();
    co_await stopping;
    try {
        auto signingOut = m_auth.logout();
        co_await signingOut;
    } catch (...) {
        // When the sign-out throws, runs are allowed again and the signed-out state is not
        // published.
        m_sync.resumeRuns();
        throw;
    }
    m_sync.resumeRuns();
    publish(AuthState::signedOut());
}

QCoro::Task<bool> AuthCubit::resetUserAndData(bool forceLocal) {
    auto resetting = resetTerminal(forceLocal);
    const ResetOutcome outcome = co_await resetting;
    // Only a forced reset throws; otherwise a failure comes back as false and its message is
    // dropped. Callers that need the reason use resetTerminal.
    if (forceLocal && !outcome.wiped()) {
        throw std::runtime_error(outcome.message.toStdString());
    }
    co_return outcome.wiped();
}

QCoro::Task<ResetOutcome> AuthCubit::resetTerminal(bool forceLocal, const CallCancellation* serverStep) {
    const OwnFlow flow(*this);
    ResetOutcome outcome;
    // A forced reset does not ask the server at all, so serverReset and serverAnswered stay false
    // in its outcome.
    if (!forceLocal) {
        RawResponse reply;
        try {
            auto resetting = m_auth.resetUser(serverStep);
            reply = co_await resetting;
        } catch (const std::exception& error) {
            co_return failed(outcome, ResetOutcome::Failure::server,
                             QStringLiteral("Sunucu sıfırlama servisine ulaşılamadı: ") +
                                 QString::fromUtf8(error.what()));
        }
        // A status code means that the server was reached: a 500 counts as answered, an exception
        // above does not.
        outcome.serverAnswered = reply.statusCode.has_value();
        if (!isGoodStatus(reply.statusCode) || reply.error) {
            // The text "null" stands in when a bad status carries no error.
            const QString reason = reply.error.value_or(QStringLiteral("null"));
            qDebug().noquote() << QStringLiteral("[AuthCubit] resetUser API çağrısı başarısız: ") + reason;
            outcome.failure = ResetOutcome::Failure::server;
            // The server's own words when it answered, else what the transport said.
            const auto said = replyMessage(reply);
            outcome.message = QStringLiteral("Sunucu sıfırlamayı onaylamadı: ") +
                              (said && !said->isEmpty() ? *said : reason);
            co_return outcome;
        }
        outcome.serverReset = true;
    }
    // Each attempt gets its own copy of the outcome. The second therefore starts without the first
    // one's failure, and wiped() judges the last attempt alone.
    auto wiping = wipeAndSignOut(outcome);
    ResetOutcome wiped = co_await wiping;
    if (forceLocal && !wiped.wiped()) {
        // A forced reset tries the local wipe once more.
        auto again = wipeAndSignOut(outcome);
        wiped = co_await again;
    }
    co_return wiped;
}

QCoro::Task<ResetOutcome> AuthCubit::wipeAndSignOut(ResetOutcome outcome) {
    // No run may write after the wipe: ours is cancelled and awaited, and no new one starts meanwhile.
    auto stopping = m_sync.stopRuns();
    co_await stopping;
    ResetOutcome result;
    try {
        auto wiping = wipeStopped(outcome);
        result = co_await wiping;
    } catch (...) {
        // Stopped runs have to be released on this path too before the exception goes on.
        m_sync.resumeRuns();
        throw;
    }
    m_sync.resumeRuns();
    co_return result;
}

QCoro::Task<ResetOutcome> AuthCubit::wipeStopped(ResetOutcome outcome) {
    // Another process that is synchronizing stops at its next write once the session is gone from the stored
    // preferences, and its lock comes free.
    auto locking = lockOutOtherRuns(true);
    const bool locked = co_await locking;
    if (!locked) {
        // The session was cleared only if another process held the lock. If locking failed in
        // another way, the user is still signed in and the state stays.
        if (!m_cache.isLoggedIn()) {
            publish(AuthState::signedOut()); // the session is gone all the same
        }
        co_return failed(outcome, ResetOutcome::Failure::otherProcess,
                         QStringLiteral("Başka bir uygulamadaki senkronizasyon durdurulamadı; yerel veriler "
                                        "silinmedi."));
    }
    try {
        // The database goes first: if clearing it fails, the preferences are not deleted.
        auto clearing = m_database.clearAllTables();
        co_await clearing;
    } catch (const std::exception& error) {
        co_return failed(outcome, ResetOutcome::Failure::database,
                         QStringLiteral("Yerel veritabanı temizlenemedi: ") +
                             QString::fromUtf8(error.what()));
    }
    auto deleting = m_cache.deleteAll();
    const bool removed = co_await deleting;
    ProductImageLoader::instance().clear();
    // The session is gone from memory either way, so the terminal is signed out.
    publish(AuthState::signedOut());
    if (!removed) {
        // Reported as a failure although the terminal is already signed out, so wiped() is false
        // and a forced reset tries again.
        co_return failed(outcome, ResetOutcome::Failure::preferences,
                         QStringLiteral("Yerel veritabanı temizlendi, ancak ayarlar ve oturum bilgileri "
                                        "silinemedi."));
    }
    co_return outcome;
}

} // namespace tavrin

#include "core/features/auth/AuthCubit.h"

#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/services/AuthService.h"
#include "core/services/SyncService.h"

#include <QDebug>
#include <chrono>
#include <stdexcept>

namespace tavrin {

namespace {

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

ResetOutcome failed(ResetOutcome outcome, ResetOutcome::Failure failure, const QString& message) {
    qDebug().noquote() << QStringLiteral("[AuthCubit] resetUserAndData hata: ") + message;
    outcome.failure = failure;
    outcome.message = message;
    return outcome;
}

} // namespace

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
    , m_sync(sync) {}

void AuthCubit::publishError(const QString& message) {
    publish(state().copyWith({.status = AuthStatus::error, .errorMessage = message}));
}

void AuthCubit::checkAuthStatus() {
    if (m_cache.isLoggedIn()) {
        publish(state().copyWith({.status = AuthStatus::authenticated, .isOfflineReady = true}));
    } else {
        publish(state().copyWith({.status = AuthStatus::unauthenticated}));
    }
}

QCoro::Task<void> AuthCubit::login(QString username, QString password) {
    publish(state().copyWith({.status = AuthStatus::loading}));

    auto signingIn = m_auth.login(username, password);
    const auto login = co_await signingIn;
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
    const std::vector<FirmalarModel> companies = pre.data->firmalar().value_or(std::vector<FirmalarModel>{});
    if (companies.empty()) {
        publishError(QStringLiteral("Kullanıcıya atanmış firma bulunamadı."));
        co_return;
    }
    const FirmalarModel& first = companies.front();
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

QCoro::Task<void> AuthCubit::saveSelectionAndFinish(FirmalarModel company, std::optional<SubeModel> branch) {
    const auto branchId = branch ? branch->id() : std::nullopt;
    const auto branchLabel = branch ? branch->label() : std::nullopt;
    auto saving = m_cache.saveFirmaAndSube(company.id(), company.name(), branchId, branchLabel);
    co_await saving;
    publish(state().copyWith({.status = AuthStatus::initialSetup,
                              .selectedFirma = company,
                              .selectedSube = branch,
                              .setupProgressText = QStringLiteral("İlk kurulum başlatılıyor..."),
                              .setupProgress = 0.05}));
    try {
        auto syncing = m_sync.syncAll(true, [this](const QString& text, double fraction) {
            publish(state().copyWith(
                {.status = AuthStatus::initialSetup, .setupProgressText = text, .setupProgress = fraction}));
        });
        const SyncResult result = co_await syncing;
        if (!result.success) {
            publishError(QStringLiteral("İlk kurulum tamamlanamadı: ") + result.message);
            co_return;
        }
        publish(state().copyWith({.status = AuthStatus::authenticated,
                                  .selectedFirma = company,
                                  .selectedSube = branch,
                                  .isOfflineReady = true}));
    } catch (const std::exception& error) {
        publishError(QStringLiteral("İlk kurulum sırasında hata oluştu: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> AuthCubit::logout() {
    auto stopping = m_sync.stopRuns();
    co_await stopping;
    try {
        auto signingOut = m_auth.logout();
        co_await signingOut;
    } catch (...) {
        m_sync.resumeRuns();
        throw;
    }
    m_sync.resumeRuns();
    publish(AuthState::signedOut());
}

QCoro::Task<bool> AuthCubit::resetUserAndData(bool forceLocal) {
    auto resetting = resetTerminal(forceLocal);
    const ResetOutcome outcome = co_await resetting;
    if (forceLocal && !outcome.wiped()) {
        throw std::runtime_error(outcome.message.toStdString());
    }
    co_return outcome.wiped();
}

QCoro::Task<ResetOutcome> AuthCubit::resetTerminal(bool forceLocal) {
    ResetOutcome outcome;
    if (!forceLocal) {
        RawResponse reply;
        try {
            auto resetting = m_auth.resetUser();
            reply = co_await resetting;
        } catch (const std::exception& error) {
            co_return failed(outcome, ResetOutcome::Failure::server,
                             QStringLiteral("Sunucu sıfırlama servisine ulaşılamadı: ") +
                                 QString::fromUtf8(error.what()));
        }
        if (!isGoodStatus(reply.statusCode) || reply.error) {
            const QString reason = reply.error.value_or(QStringLiteral("null"));
            qDebug().noquote() << QStringLiteral("[AuthCubit] resetUser API çağrısı başarısız: ") + reason;
            outcome.failure = ResetOutcome::Failure::server;
            outcome.message = QStringLiteral("Sunucu sıfırlamayı onaylamadı: ") + reason;
            co_return outcome;
        }
        outcome.serverReset = true;
    }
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
        m_sync.resumeRuns();
        throw;
    }
    m_sync.resumeRuns();
    co_return result;
}

QCoro::Task<ResetOutcome> AuthCubit::wipeStopped(ResetOutcome outcome) {
    SyncRunLock::Outcome lock = m_sync.tryLockOutOtherProcesses();
    if (lock == SyncRunLock::Outcome::heldElsewhere) {
        // Another process is synchronizing: with the session gone from the stored preferences it stops at its
        // next write, and its lock comes free.
        auto ending = m_cache.clearSession();
        co_await ending;
        auto locking = m_sync.lockOutOtherProcesses(kOtherRunWait);
        lock = co_await locking;
    }
    if (lock != SyncRunLock::Outcome::locked) {
        if (!m_cache.isLoggedIn()) {
            publish(AuthState::signedOut()); // the session is gone all the same
        }
        co_return failed(outcome, ResetOutcome::Failure::otherProcess,
                         QStringLiteral("Başka bir uygulamadaki senkronizasyon durdurulamadı; yerel veriler "
                                        "silinmedi."));
    }
    try {
        auto clearing = m_database.clearAllTables();
        co_await clearing;
    } catch (const std::exception& error) {
        co_return failed(outcome, ResetOutcome::Failure::database,
                         QStringLiteral("Yerel veritabanı temizlenemedi: ") +
                             QString::fromUtf8(error.what()));
    }
    auto deleting = m_cache.deleteAll();
    const bool removed = co_await deleting;
    // The session is gone from memory either way, so the terminal is signed out.
    publish(AuthState::signedOut());
    if (!removed) {
        co_return failed(outcome, ResetOutcome::Failure::preferences,
                         QStringLiteral("Yerel veritabanı temizlendi, ancak ayarlar ve oturum bilgileri "
                                        "silinemedi."));
    }
    co_return outcome;
}

} // namespace tavrin

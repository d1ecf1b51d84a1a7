#include "core/services/SyncService.h"

#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/services/BaseService.h"
#include "core/services/ChangeProcessor.h"
#include "core/services/SyncError.h"
#include "core/services/SyncStore.h"

#include <QDebug>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

void report(const SyncProgress& onProgress, const QString& text, double fraction) {
    if (onProgress) {
        onProgress(text, fraction);
    }
}

// Clears the running flag on every way out of a run.
class FlagReset {
public:
    explicit FlagReset(bool& flag)
        : m_flag(flag) {}
    ~FlagReset() { m_flag = false; }
    FlagReset(const FlagReset&) = delete;
    FlagReset& operator=(const FlagReset&) = delete;

private:
    bool& m_flag;
};

} // namespace

SyncService& SyncService::instance() {
    static SyncService service(BaseService::instance(), CacheManager::instance(), DatabaseManager::instance(),
                               Scheduler::instance());
    return service;
}

SyncService::SyncService(BaseService& base, CacheManager& cache, DatabaseManager& database,
                         Scheduler& scheduler)
    : m_base(base)
    , m_cache(cache)
    , m_database(database)
    , m_scheduler(scheduler)
    , m_store(std::make_unique<SyncStore>(database))
    , m_changes(std::make_unique<ChangeProcessor>(base, cache, database, *m_store)) {}

SyncService::~SyncService() {
    stopPeriodicSync();
}

QCoro::Task<SyncResult> SyncService::syncAll(bool forceFullSync, SyncProgress onProgress) {
    if (m_isSyncing) {
        co_return SyncResult{false, QStringLiteral("Senkronizasyon zaten çalışıyor.")};
    }
    const auto token = m_cache.getToken();
    const auto company = m_cache.getFirmaId();
    if (!token || !company) {
        co_return SyncResult{false, QStringLiteral("Oturum bilgisi bulunamadı. Lütfen giriş yapın.")};
    }
    m_isSyncing = true;
    const SyncSession session{*company, m_cache.getSubeId(), token, m_cache.getUserId()};
    auto run = runFlagged(session, forceFullSync, std::move(onProgress));
    co_return co_await run;
}

QCoro::Task<SyncResult> SyncService::runFlagged(SyncSession session, bool forceFullSync,
                                                SyncProgress onProgress) {
    FlagReset reset(m_isSyncing);
    try {
        auto counting = m_database.getTotalProductsCount();
        const qint64 stored = co_await counting;
        if (forceFullSync || stored == 0) {
            auto full = fullRun(session, onProgress);
            co_return co_await full;
        }
        report(onProgress, QStringLiteral("Değişiklikler kontrol ediliyor..."), 0.1);
        auto processing = m_changes->syncProcess(session, onProgress);
        const SyncResult result = co_await processing;
        auto recounting = m_database.getTotalProductsCount();
        const qint64 count = co_await recounting;
        auto saving = m_cache.saveSyncInfo(count);
        co_await saving;
        co_return result;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("[SyncService] Hata: ") + text;
        co_return SyncResult{false, QStringLiteral("Senkronizasyon sırasında hata oluştu: ") + text};
    }
}

QCoro::Task<SyncResult> SyncService::fullRun(SyncSession session, SyncProgress onProgress) {
    report(onProgress, QStringLiteral("İlk kurulum yapılıyor, parametreler indiriliyor..."), 0.05);
    auto parameters = syncParametersInitial(session);
    co_await parameters;
    report(onProgress, QStringLiteral("Ürünler indiriliyor..."), 0.15);
    auto products = downloadAllProductsInitial(session, onProgress);
    const qint64 total = co_await products;
    auto saving = m_cache.saveSyncInfo(total);
    co_await saving;
    report(onProgress, QStringLiteral("Senkronizasyon tamamlandı!"), 1.0);
    co_return SyncResult{true, QString::number(total) + QStringLiteral(" ürün başarıyla indirildi.")};
}

QCoro::Task<void> SyncService::syncParametersInitial(SyncSession session) {
    auto listing = m_base.post(QStringLiteral("op-Parameter/listParameter"),
                               session.listBody(QStringLiteral("update"), 0, kParameterPageSize));
    const RawResponse reply = co_await listing;
    const auto* records = SyncSession::recordsOf(reply);
    if (records == nullptr) {
        co_return; // the products still come
    }
    auto saving = m_store->saveParameters(std::make_shared<const nlohmann::ordered_json>(*records),
                                          session.company, session.branch);
    co_await saving;
}

QCoro::Task<qint64> SyncService::downloadAllProductsInitial(SyncSession session, SyncProgress onProgress) {
    qint64 total = 0;
    auto listing = requestProductPage(session, 0);
    for (qint64 page = 0;; ++page) {
        RawResponse reply = co_await listing;
        if (!reply.isSuccess() || !reply.data) {
            if (page == 0) {
                throw SyncError(reply.error.value_or(QStringLiteral("Sunucudan ürünler alınamadı")));
            }
            co_return total; // the pages already stored stay
        }
        const auto* records = SyncSession::recordsOf(reply);
        if (records == nullptr || records->empty()) {
            co_return total;
        }
        const bool fullPage = static_cast<qint64>(records->size()) == kProductPageSize;
        // The next page is already on its way while this one is written: whether it is needed is known
        // from this page's size alone.
        if (fullPage) {
            listing = requestProductPage(session, page + 1);
        }
        // The page moves to the database worker, which reads and maps it there.
        auto shared = std::make_shared<const nlohmann::ordered_json>(std::move((*reply.data)["records"]));
        auto saving = m_store->saveProductListToDatabase(std::move(shared), session.company);
        const SavedProducts saved = co_await saving;
        total += saved.count;

        const double fraction = 0.15 + std::min(std::max(static_cast<double>(page) * 0.05, 0.0), 0.8);
        report(onProgress,
               QString::number(total) + QStringLiteral(" ürün indirildi (Sayfa: ") +
                   QString::number(page + 1) + QStringLiteral(")..."),
               fraction);
        if (!fullPage) {
            co_return total;
        }
    }
}

QCoro::Task<RawResponse> SyncService::requestProductPage(SyncSession session, qint64 page) {
    auto listing = m_base.post(QStringLiteral("op-Product/listProduct"),
                               session.listBody(QStringLiteral("update"), page, kProductPageSize));
    co_return co_await listing;
}

void SyncService::startPeriodicSync(std::function<void(const SyncResult&)> onComplete) {
    stopPeriodicSync();
    m_timer = m_scheduler.periodic(kPeriod, [this, onComplete] {
        if (m_isSyncing) {
            return;
        }
        periodicRun(onComplete); // runs on by itself; the task handle is not needed
    });
}

void SyncService::stopPeriodicSync() {
    if (m_timer) {
        m_scheduler.cancel(*m_timer);
        m_timer.reset();
    }
}

QCoro::Task<void> SyncService::periodicRun(std::function<void(const SyncResult&)> onComplete) {
    auto run = syncAll();
    const SyncResult result = co_await run;
    if (onComplete) {
        onComplete(result);
    }
}

} // namespace tavrin

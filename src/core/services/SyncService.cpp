#include "core/services/SyncService.h"

#include "core/cache/CacheManager.h"
#include "core/database/BarcodeIndex.h"
#include "core/database/DatabaseManager.h"
#include "core/services/BaseService.h"
#include "core/services/ChangeProcessor.h"
#include "core/services/ProductRowMapper.h"
#include "core/services/SeenProductIds.h"
#include "core/services/SyncError.h"
#include "core/services/SyncStopped.h"
#include "core/services/SyncStore.h"
#include "core/utils/AllocatorTuning.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>

namespace tavrin {

namespace {

void report(const SyncProgress& onProgress, const QString& text, double fraction) {
    if (onProgress) {
        onProgress(text, fraction);
    }
}

const char* const kAlreadyRunning = "Senkronizasyon zaten çalışıyor.";

// Runs `onExit` on every way out of a scope.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> onExit)
        : m_onExit(std::move(onExit)) {}
    ~ScopeExit() { m_onExit(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> m_onExit;
};

} // namespace

SyncService& SyncService::instance() {
    static SyncService service(BaseService::instance(), CacheManager::instance(), DatabaseManager::instance(),
                               Scheduler::instance());
    return service;
}

SyncService::SyncService(BaseService& base, CacheManager& cache, DatabaseManager& database,
                         Scheduler& scheduler, QString lockPath)
    : m_base(base)
    , m_cache(cache)
    , m_database(database)
    , m_scheduler(scheduler)
    , m_guard(cache)
    , m_lock(std::move(lockPath))
    , m_store(std::make_unique<SyncStore>(database, m_guard))
    , m_changes(std::make_unique<ChangeProcessor>(base, cache, database, *m_store, m_guard)) {}

SyncService::~SyncService() {
    stopPeriodicSync();
}

QCoro::Task<SyncResult> SyncService::syncAll(bool forceFullSync, SyncProgress onProgress) {
    if (m_isSyncing) {
        co_return SyncResult{false, QString::fromUtf8(kAlreadyRunning)};
    }
    if (m_stopped) {
        co_return SyncResult{false, QStringLiteral("Senkronizasyon durduruldu: oturum kapatılıyor.")};
    }
    const auto token = m_cache.getToken();
    const auto company = m_cache.getFirmaId();
    if (!token || !company) {
        // A session the back office refused says so until the next sign-in.
        co_return SyncResult{false, m_cache.getSessionRefusal().value_or(
                                        QStringLiteral("Oturum bilgisi bulunamadı. Lütfen giriş yapın."))};
    }
    // Another process (the kiosk, the operator command line) may be writing the same database.
    switch (m_lock.tryLock()) {
    case SyncRunLock::Outcome::locked:
        break;
    case SyncRunLock::Outcome::heldElsewhere:
        co_return SyncResult{false, QString::fromUtf8(kAlreadyRunning)};
    case SyncRunLock::Outcome::failed:
        co_return SyncResult{false, QStringLiteral("Senkronizasyon başlatılamadı: kilit dosyası "
                                                   "oluşturulamadı (") +
                                        m_lock.path() + QStringLiteral(").")};
    }
    m_isSyncing = true;
    const SyncSession session{*company, m_cache.getSubeId(), token, m_cache.getUserId()};
    m_guard.begin(session);
    const auto refusedBefore = m_base.lastSessionRefusal();
    auto run = runFlagged(session, forceFullSync, std::move(onProgress));
    SyncResult result = co_await run;
    // A token the back office no longer accepts fails every later run the same way: the session ends here.
    const auto refused = m_base.lastSessionRefusal();
    // A run stopped for a sign-out or reset (whose server reset ends the token) keeps its own result.
    if (refused && refused->token == *token && (!refusedBefore || refused->number > refusedBefore->number) &&
        !m_stopped) {
        auto ending = endRefusedSession(*token, refused->message);
        if (const std::optional<SyncResult> ended = co_await ending) {
            result = *ended;
        }
    }
    co_return result;
}

QCoro::Task<std::optional<SyncResult>> SyncService::endRefusedSession(QString token, QString serverMessage) {
    // Only the session that was refused: another process may have signed out or in meanwhile.
    auto reading = m_cache.readSessionFromDisk();
    const StoredSession stored = co_await reading;
    if (stored.token != token || m_cache.getToken() != token || m_stopped) {
        co_return std::nullopt;
    }
    const QString message =
        serverMessage.trimmed().isEmpty()
            ? QStringLiteral("Oturum sunucu tarafından reddedildi. Lütfen tekrar giriş yapın.")
            : QStringLiteral("Oturum sunucu tarafından reddedildi: ") + serverMessage.trimmed();
    qDebug().noquote() << QStringLiteral("[SyncService] ") + message;
    auto ending = m_cache.endRefusedSession(message);
    co_await ending;
    co_return SyncResult{false, message};
}

QCoro::Task<SyncResult> SyncService::runFlagged(SyncSession session, bool forceFullSync,
                                                SyncProgress onProgress) {
    const ScopeExit ending([this] { endRun(); });
    QElapsedTimer elapsed;
    elapsed.start();
    bool full = false;
    std::optional<qint64> stored;
    SyncResult result;
    try {
        auto counting = m_database.getTotalProductsCount();
        stored = co_await counting;
        full = forceFullSync || stored == 0 || m_cache.isFullDownloadPending();
        if (full) {
            auto full = fullRun(session, onProgress);
            result = co_await full;
        } else {
            report(onProgress, QStringLiteral("Değişiklikler kontrol ediliyor..."), 0.1);
            // Hundreds of small commits: none waits for the disk; acknowledgements and the end sync first.
            auto relaxing = m_database.setCommitsDurable(false);
            co_await relaxing;
            std::exception_ptr failure;
            try {
                auto processing = m_changes->syncProcess(session, onProgress);
                result = co_await processing;
            } catch (...) {
                failure = std::current_exception();
            }
            auto restoring = restoreDurableCommits(failure);
            co_await restoring;
            // Only a completed run moves the last synchronization time.
            if (result.success) {
                auto recounting = m_database.getTotalProductsCount();
                const qint64 count = co_await recounting;
                stored = count;
                auto checking = m_guard.checkpoint();
                co_await checking;
                auto saving = m_cache.saveSyncInfo(count);
                co_await saving;
            }
        }
    } catch (const SyncStopped& stopped) {
        qDebug().noquote() << QStringLiteral("[SyncService] Senkronizasyon durduruldu (") +
                                  QString::fromUtf8(stopped.what()) +
                                  QStringLiteral("); hiçbir şey yazılmadı.");
        co_return SyncResult{false, QStringLiteral("Senkronizasyon durduruldu: oturum kapatıldı veya "
                                                   "terminal sıfırlandı.")};
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("[SyncService] Hata: ") + text;
        result = SyncResult{false, QStringLiteral("Senkronizasyon sırasında hata oluştu: ") + text};
    }
    if (!result.success) {
        auto recording = recordFailure(result.message);
        co_await recording;
    } else {
        // The run's counts are in the result's text ("320 ürün başarıyla indirildi.", "12 ürün
        // güncellendi."); an incremental run adds the products now stored.
        qInfo().noquote() << QStringLiteral("[SyncService] Senkronizasyon tamamlandı (%1, %2 ms): %3%4")
                                 .arg(full ? QStringLiteral("tam indirme") : QStringLiteral("değişiklikler"))
                                 .arg(elapsed.elapsed())
                                 .arg(result.message)
                                 .arg(full || !stored ? QString()
                                                      : QStringLiteral(" Kayıtlı ürün: %1.").arg(*stored));
    }
    co_return result;
}

QCoro::Task<void> SyncService::recordFailure(QString message) {
    try {
        auto checking = m_guard.checkpoint();
        co_await checking;
        auto saving = m_cache.saveSyncFailure(message);
        co_await saving;
    } catch (const SyncStopped&) {
        // The session is no longer this run's: its failure is nobody's to show.
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("[SyncService] Hata kaydedilemedi: ") +
                                  QString::fromUtf8(error.what());
    }
}

QCoro::Task<SyncResult> SyncService::fullRun(SyncSession session, SyncProgress onProgress) {
    report(onProgress, QStringLiteral("İlk kurulum yapılıyor, parametreler indiriliyor..."), 0.05);
    // Until the last page is stored, every later run is a full one: an incremental run would take a cut
    // catalogue for a whole one.
    auto checking = m_guard.checkpoint();
    co_await checking;
    auto marking = m_cache.saveFullDownloadPending(true);
    co_await marking;
    // Until the pending flag is cleared a cut download is done again, so its commits need not wait for the
    // disk; they are made durable, and every commit waits again, before anything else happens.
    auto relaxing = m_database.setCommitsDurable(false);
    co_await relaxing;
    Download download;
    std::exception_ptr failure;
    try {
        // Into an empty catalogue the rows go in without per-row barcode index work (lookups meanwhile run
        // the literal queries). Over a stored one the triggers keep the index: the literal queries over a
        // large catalogue would keep every scan of the download waiting for seconds.
        auto counting = m_database.getTotalProductsCount();
        if (co_await counting == 0) {
            auto suspending = m_database.suspendBarcodeIndex();
            co_await suspending;
        }
        auto parameters = syncParametersInitial(session);
        co_await parameters;
        report(onProgress, QStringLiteral("Ürünler indiriliyor..."), 0.15);
        auto products = downloadAllProductsInitial(session, onProgress);
        download = co_await products;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto committing = m_database.commitSharedUnits(); // also the pages written before a failure
        co_await committing;
        // In one pass, also over the rows of a download that failed; a stopped run leaves it suspended
        // (lookups stay right on the literal queries) for the next full download. An index the triggers kept
        // through the run needs no second pass.
        auto checking = m_guard.checkpoint();
        co_await checking;
        auto asking =
            m_database.run([](Executor& executor) { return BarcodeIndex::current(executor).usesIndex(); });
        if (!co_await asking) {
            auto indexing = m_database.rebuildBarcodeIndex();
            co_await indexing;
        }
    } catch (...) {
        if (!failure) {
            failure = std::current_exception(); // a failure of the run itself is the one to report
        }
    }
    auto restoring = restoreDurableCommits(failure); // a failure leaves the flag set: all again next time
    co_await restoring;
    auto rechecking = m_guard.checkpoint();
    co_await rechecking;
    auto saving = m_cache.saveSyncInfo(download.total);
    co_await saving;
    if (download.complete) {
        auto unmarking = m_cache.saveFullDownloadPending(false);
        co_await unmarking;
    } else {
        qDebug().noquote() << QStringLiteral("[SyncService] Ürün listesi son sayfasına kadar alınamadı; "
                                             "sonraki senkronizasyon her şeyi yeniden "
                                             "indirecek.");
    }
    report(onProgress, QStringLiteral("Senkronizasyon tamamlandı!"), 1.0);
    co_return SyncResult{true,
                         QString::number(download.total) + QStringLiteral(" ürün başarıyla indirildi.")};
}

QCoro::Task<void> SyncService::restoreDurableCommits(std::exception_ptr failure) {
    try {
        auto restoring = m_database.setCommitsDurable(true);
        co_await restoring;
    } catch (...) {
        if (!failure) {
            throw;
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> SyncService::syncParametersInitial(SyncSession session) {
    auto listing = m_guard.call(m_base, QStringLiteral("op-Parameter/listParameter"),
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

QCoro::Task<SyncService::Download> SyncService::downloadAllProductsInitial(SyncSession session,
                                                                           SyncProgress onProgress) {
    Download download;
    qint64 received = 0; // products of the pages that arrived
    SeenProductIds seen;
    // Pages overlap: a page's products are read and mapped to rows on a pool thread while its body is
    // scanned, the next page is requested as soon as this one has arrived full, and this one is written
    // while the next travels. The pages queue on the database worker in order, each going on from the one
    // before without waiting for this thread; a page is written only once the page before it is, so a failure
    // still ends the run before any later page is written.
    DatabaseManager::ChainOrder order;
    std::deque<QCoro::Task<void>> writing; // pages given to the worker, oldest first
    std::exception_ptr failure;
    try {
        auto listing = requestProductPage(session, 0);
        for (qint64 page = 0;; ++page) {
            ProductPage fetched = co_await listing;
            const RawResponse& reply = fetched.reply;
            if (!reply.isSuccess() || !reply.data) {
                if (page == 0) {
                    throw SyncError(reply.error.value_or(QStringLiteral("Sunucudan ürünler alınamadı")));
                }
                break; // the pages already stored stay
            }
            if (!fetched.records) {
                break;
            }
            ProductPageRecords& records = *fetched.records;
            if (records.size == 0) {
                download.complete = true;
                break;
            }
            received += static_cast<qint64>(records.size);
            checkDownloadLimits(received);
            seen.addNewPage(std::move(records.ids), page);
            const bool fullPage = static_cast<qint64>(records.size) == kProductPageSize;
            if (fullPage) {
                listing = requestProductPage(session, page + 1);
            }
            if (records.unreadable) {
                std::rethrow_exception(records.unreadable); // nothing of this page is written
            }
            writing.push_back(savePage(std::move(records.rows), page, order, download, onProgress));
            while (writing.size() >= kPagesQueued) {
                QCoro::Task<void> written = std::move(writing.front());
                writing.pop_front();
                co_await written;
            }
            if (!fullPage) {
                download.complete = true;
                break;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    std::exception_ptr writeFailure; // an earlier page failed first
    for (QCoro::Task<void>& pending : writing) {
        try {
            co_await pending;
        } catch (...) {
            if (!writeFailure) {
                writeFailure = std::current_exception();
            }
        }
    }
    if (writeFailure) {
        failure = writeFailure;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return download;
}

void SyncService::checkDownloadLimits(qint64 received) const {
    if (received > m_limits.maxProducts) {
        throw SyncError(
            QStringLiteral("İndirme durduruldu: sunucu %1 üründen fazlasını gönderdi; ürün listesi "
                           "bitmiyor. Bir sonraki eşitleme her şeyi yeniden indirecek.")
                .arg(m_limits.maxProducts));
    }
    const QStorageInfo disk(QFileInfo(m_database.filePath()).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < m_limits.minFreeDiskBytes) {
        throw SyncError(
            QStringLiteral("İndirme durduruldu: diskte yeterli boş alan yok (%1 MiB boş, en az %2 MiB "
                           "gerekli). Bir sonraki eşitleme her şeyi yeniden indirecek.")
                .arg(disk.bytesAvailable() / (1024 * 1024))
                .arg(m_limits.minFreeDiskBytes / (1024 * 1024)));
    }
}

QCoro::Task<void> SyncService::savePage(SyncStore::MappedProducts products, qint64 page,
                                        DatabaseManager::ChainOrder& order, Download& download,
                                        const SyncProgress& onProgress) {
    auto saving = m_store->saveProductRows(std::move(products), DatabaseManager::Commits::shared, &order);
    const SavedProducts saved = co_await saving;
    // Reported as soon as the page is written, not when the loop next looks.
    download.total += saved.count;
    const double fraction = 0.15 + std::min(std::max(static_cast<double>(page) * 0.05, 0.0), 0.8);
    report(onProgress,
           QString::number(download.total) + QStringLiteral(" ürün indirildi (Sayfa: ") +
               QString::number(page + 1) + QStringLiteral(")..."),
           fraction);
}

QCoro::Task<SyncService::ProductPage> SyncService::requestProductPage(SyncSession session, qint64 page) {
    // The page is read into rows while its body is scanned, on the pool thread that decodes it.
    auto reader = std::make_shared<ProductPageReader>(
        session.company, ProductRowMapper::editDatetime(QDateTime::currentDateTime()));
    auto listing = m_guard.call(m_base, QStringLiteral("op-Product/listProduct"),
                                session.listBody(QStringLiteral("update"), page, kProductPageSize),
                                [reader](const QByteArray& body) { return reader->read(body); });
    RawResponse reply = co_await listing;
    co_return ProductPage{std::move(reply), reader->takeRecords()};
}

void SyncService::startPeriodicSync(std::function<void(const SyncResult&)> onComplete) {
    stopPeriodicSync();
    m_periodicOnComplete = onComplete;
    m_timer =
        m_scheduler.periodic(m_base.config().syncInterval, [this, onComplete] { startRunNow(onComplete); });
}

void SyncService::startRunNow(std::function<void(const SyncResult&)> onComplete) {
    if (m_isSyncing || m_stopped) {
        return;
    }
    periodicRun(std::move(onComplete)); // runs on by itself; the task handle is not needed
}

void SyncService::stopPeriodicSync() {
    if (m_timer) {
        m_scheduler.cancel(*m_timer);
        m_timer.reset();
    }
    m_periodicOnComplete = {};
}

QCoro::Task<void> SyncService::stopRuns() {
    if (m_timer) {
        m_pausedPeriodic = m_periodicOnComplete; // resumed when a session is still there afterwards
    }
    stopPeriodicSync();
    m_stopped = true;
    m_guard.cancel();
    auto ending = m_guard.finished();
    co_await ending;
}

SyncRunLock::Outcome SyncService::tryLockOutOtherProcesses() {
    return m_lock.isLocked() ? SyncRunLock::Outcome::locked : m_lock.tryLock();
}

QCoro::Task<SyncRunLock::Outcome> SyncService::lockOutOtherProcesses(std::chrono::milliseconds wait) {
    if (m_lock.isLocked()) {
        co_return SyncRunLock::Outcome::locked;
    }
    auto locking = m_lock.lock(wait);
    co_return co_await locking;
}

void SyncService::resumeRuns() {
    if (!m_isSyncing) {
        m_lock.unlock();
    }
    m_stopped = false;
    // A sign-out or reset that failed leaves the terminal signed in: its periodic runs go on.
    auto paused = std::exchange(m_pausedPeriodic, {});
    if (paused && m_cache.isLoggedIn()) {
        startPeriodicSync(std::move(paused));
    }
}

void SyncService::endRun() {
    m_isSyncing = false;
    m_lock.unlock();
    m_guard.end();
    // What the run's pages and replies took is free now; without this it stays with the allocator.
    allocator::releaseFreeMemory();
}

QCoro::Task<void> SyncService::periodicRun(std::function<void(const SyncResult&)> onComplete) {
    auto run = syncAll();
    const SyncResult result = co_await run;
    if (onComplete) {
        onComplete(result);
    }
}

} // namespace tavrin

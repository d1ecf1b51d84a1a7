/*
 * Drives the price-check screen by publishing a new ScannerState snapshot at each step. A scan
 * goes from searching to found, notFound or lookupFailed, and a timer then brings it back to idle;
 * found and miss displays share one timer slot, so starting either cancels the other. Init
 * publishes the stored header info before it starts the periodic runs, and cache notifications are
 * ignored until then. Coroutines resume after this object may have been destroyed, so each copies
 * m_alive before waiting and tests it before touching a member again.
 */
#include "core/features/scanner/ScannerCubit.h"

#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/services/SyncService.h"
#include "core/utils/SoundUtil.h"

#include <QDebug>
#include <QStringList>
#include <exception>

namespace tavrin {

namespace {
// UTF-8 bytes with a non-ASCII letter, so it has to be decoded with QString::fromUtf8 before use.
const char* const kDefaultStoreName = "Mağaza";

void logLine(const QString& text) {
    qDebug().noquote() << QStringLiteral("[ScannerCubit] ") + text;
}
} // namespace

ScannerCubit::ScannerCubit()
    : ScannerCubit(DatabaseManager::instance(), CacheManager::instance(), SyncService::instance(),
                   Scheduler::instance()) {}

// An empty search function falls back to the database. That fallback captures the database
// reference rather than this object, so a lookup needs nothing from the holder.
ScannerCubit::ScannerCubit(DatabaseManager& database, CacheManager& cache, SyncService& sync,
                           Scheduler& scheduler, ProductSearch search)
    : Cubit<ScannerState>(ScannerState())
    , m_database(database)
    , m_cache(cache)
    , m_sync(sync)
    , m_scheduler(scheduler)
    , m_search(search ? std::move(search) : [&database](QString barcode) {
        return database.searchByBarcode(std::move(barcode));
    }) {
    // Without a mark init() has not published yet, so there is nothing on screen to refresh.
    // Comparing marks filters out notifications about preferences that are not displayed, such as
    // the sound setting.
    m_cacheListener = m_cache.listen([this] {
        // A run of this process reports its own figures when it ends.
        if (m_storedMark && !m_sync.isSyncing() && storedMark() != *m_storedMark) {
            refreshStoredInfo();
        }
    });
}

// An explicit close() beforehand is allowed, and the teardown is then not repeated. The flag drops
// last, telling coroutines and callbacks still holding a copy that this object is gone.
ScannerCubit::~ScannerCubit() {
    if (!isClosed()) {
        close();
    }
    *m_alive = false;
}

void ScannerCubit::close() {
    m_cache.unlisten(m_cacheListener);
    cancelDisplayTimer();
    m_sync.stopPeriodicSync();
    Cubit<ScannerState>::close();
}

// Starts from the figures on screen, so a failed count leaves the old number in place and carries
// the reason in failure. The cached time is still read after such a failure, but not once the
// holder is gone, because m_cache is reached through it.
QCoro::Task<ScannerCubit::SyncFigures> ScannerCubit::readSyncFigures() {
    SyncFigures figures{state().totalProductsInDb(), state().lastSyncTime(), std::nullopt};
    const auto alive = m_alive;
    try {
        auto counting = m_database.getTotalProductsCount();
        const qint64 products = co_await counting;
        figures.products = products;
    } catch (const std::exception& error) {
        figures.failure = QStringLiteral("Ürün sayısı okunamadı: ") + QString::fromUtf8(error.what());
        logLine(*figures.failure);
    }
    if (*alive) {
        figures.lastSyncTime = m_cache.getLastSyncTime();
    }
    co_return figures;
}

QCoro::Task<void> ScannerCubit::init() {
    if (isClosed()) {
        co_return;
    }
    const auto alive = m_alive;
    auto reading = readSyncFigures();
    const SyncFigures figures = co_await reading;
    if (!*alive || isClosed()) {
        co_return;
    }
    // Taken right before the names are read for publishing, with no wait in between, so the mark
    // describes what is shown. Later notifications are compared against it.
    m_storedMark = storedMark();
    publish(state().withStoredInfo(storedInfo(figures)));
    // The action may run after this holder is closed or gone: it checks first.
    const auto onRunEnded = [this, alive](const SyncResult&) {
        if (*alive && !isClosed()) {
            refreshAfterPeriodicRun();
        }
    };
    m_sync.startPeriodicSync(onRunEnded);
    // A catalogue missing (a damaged database moved aside) or cut short is fetched now, not in two minutes.
    const bool catalogueMissing =
        m_cache.isFullDownloadPending() || (!figures.failure && figures.products == 0);
    if (m_cache.isLoggedIn() && catalogueMissing) {
        logLine(QStringLiteral("Ürün kataloğu eksik, indirme hemen başlatılıyor."));
        m_sync.startRunNow(onRunEnded);
    }
}

ScannerStoredInfo ScannerCubit::storedInfo(const SyncFigures& figures) const {
    return {m_cache.getFirmaName().value_or(QString::fromUtf8(kDefaultStoreName)), m_cache.getSubeName(),
            figures.lastSyncTime, figures.products, figures.failure.value_or(QString())};
}

// The separator keeps neighbouring fields apart: firm id 12 named "A" with no branch and no time
// gives "12", "A" and three empty parts. Milliseconds are kept so that two runs within the same
// second still differ.
QString ScannerCubit::storedMark() const {
    const auto number = [](std::optional<qint64> value) {
        return value ? QString::number(*value) : QString();
    };
    const auto time = m_cache.getLastSyncTime();
    return QStringList{number(m_cache.getFirmaId()), m_cache.getFirmaName().value_or(QString()),
                       number(m_cache.getSubeId()), m_cache.getSubeName().value_or(QString()),
                       time ? time->toString(Qt::ISODateWithMs) : QString()}
        .join(QChar(0x1f));
}

QCoro::Task<void> ScannerCubit::refreshStoredInfo() {
    // Updated before the wait, so a further notification with the same values does not start a
    // second read.
    m_storedMark = storedMark();
    if (isClosed()) {
        co_return;
    }
    const auto alive = m_alive;
    auto reading = readSyncFigures();
    const SyncFigures figures = co_await reading;
    if (*alive && !isClosed()) {
        publish(state().withStoredInfo(storedInfo(figures)));
    }
}

// Merges with copyWith instead of withStoredInfo: the header names stay as they are, and an absent
// time keeps the one shown. An empty problem text clears an earlier failure.
QCoro::Task<void> ScannerCubit::refreshAfterPeriodicRun() {
    const auto alive = m_alive;
    auto reading = readSyncFigures();
    const SyncFigures figures = co_await reading;
    if (*alive) {
        publish(state().copyWith({.totalProductsInDb = figures.products,
                                  .lastSyncTime = figures.lastSyncTime,
                                  .databaseProblem = figures.failure.value_or(QString())}));
    }
}

QCoro::Task<void> ScannerCubit::searchBarcode(QString barcode) {
    const QString text = barcode.trimmed();
    if (text.isEmpty() || isClosed()) {
        co_return;
    }
    // A countdown left from the previous scan would otherwise fire during this search and put the
    // screen back to idle.
    cancelDisplayTimer();
    // Scan A takes 1 and scan B takes 2; when A's answer arrives late, 1 no longer equals 2 and it
    // is dropped.
    const quint64 search = ++m_latestSearch;
    SoundUtil::playBeep(m_cache);
    publish(state().copyWith({.status = ScannerStatus::searching, .scannedBarcode = text}));

    const auto alive = m_alive;
    std::optional<ProductLookupResult> found;
    std::optional<QString> failure;
    // The call itself is inside the try as well, so an error thrown before the lookup first
    // suspends is reported the same way.
    try {
        auto lookup = m_search(text);
        found = co_await lookup;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!*alive || isClosed()) {
        co_return;
    }
    if (search != m_latestSearch) {
        // A later scan is on screen: this answer would show under its code. Its timers are left alone.
        logLine(QStringLiteral("Önceki aramanın geç gelen sonucu atlandı: ") + text);
        co_return;
    }
    if (failure) {
        logLine(QStringLiteral("Ürün bilgisi okunamadı (%1): %2").arg(text, *failure));
        // A failed read says nothing about whether the catalogue is complete, so the loading hint
        // stays off.
        showMiss(ScannerStatus::lookupFailed, text, false);
        co_return;
    }
    if (!found) {
        showMiss(ScannerStatus::notFound, text, isCatalogueLoading());
        co_return;
    }
    const int seconds = m_cache.getSettings().timeoutSeconds();
    publish(state().copyWith({.status = ScannerStatus::found,
                              .product = std::move(found),
                              .countdownRemaining = seconds,
                              .totalTimeout = seconds}));
    // With a timeout of 0 or less no timer starts, and the product stays until the next scan or an
    // explicit reset.
    if (seconds > 0) {
        startCountdown(seconds);
    }
}

void ScannerCubit::showMiss(ScannerStatus status, const QString& barcode, bool catalogueLoading) {
    SoundUtil::playError(m_cache);
    publish(state().copyWith({.status = status,
                              .scannedBarcode = barcode,
                              .catalogueLoading = catalogueLoading,
                              .clearProduct = true}));
    cancelDisplayTimer();
    m_displayTimer = m_scheduler.singleShot(kNotFoundDelay, [this] {
        // The single shot has already fired, so its id is forgotten first and resetToIdle() does
        // not cancel a spent timer.
        m_displayTimer.reset();
        resetToIdle();
    });
}

// The count is 0 until it has been read successfully once, so a miss before that also counts as
// loading.
bool ScannerCubit::isCatalogueLoading() const {
    return m_cache.isFullDownloadPending() || state().totalProductsInDb() == 0;
}

void ScannerCubit::startCountdown(int seconds) {
    cancelDisplayTimer();
    m_remaining = seconds;
    m_displayTimer = m_scheduler.periodic(kCountdownTick, [this] { countdownTick(); });
}

// With 3 seconds, the found state shows 3, the ticks publish 2 and 1, and the third tick goes to
// idle, which also cancels this repeating timer.
void ScannerCubit::countdownTick() {
    m_remaining -= 1;
    if (m_remaining <= 0) {
        resetToIdle();
        return;
    }
    publish(state().copyWith({.countdownRemaining = m_remaining}));
}

// Harmless when no timer is pending; clearing the id ensures each timer is cancelled at most once.
void ScannerCubit::cancelDisplayTimer() {
    if (m_displayTimer) {
        m_scheduler.cancel(*m_displayTimer);
        m_displayTimer.reset();
    }
}

// Leaves the scanned barcode and the synchronization fields untouched; only the product, the
// countdown and the status change.
void ScannerCubit::resetToIdle() {
    cancelDisplayTimer();
    publish(state().copyWith({.status = ScannerStatus::idle, .countdownRemaining = 0, .clearProduct = true}));
}

QCoro::Task<void> ScannerCubit::syncNow() {
    if (m_sync.isSyncing() || isClosed()) {
        co_return;
    }
    publish(state().copyWith({.isSyncing = true,
                              .syncProgressText = QStringLiteral("Senkronizasyon başlatılıyor..."),
                              .syncProgress = 0.0}));
    const auto alive = m_alive;
    // Progress may be reported after the holder is gone, so the callback checks its own copy of
    // the flag.
    auto running = m_sync.syncAll(false, [this, alive](const QString& text, double fraction) {
        if (*alive) {
            publish(state().copyWith({.syncProgressText = text, .syncProgress = fraction}));
        }
    });
    const SyncResult result = co_await running;
    // Tested after each of the two waits, since the holder can be destroyed during either one.
    if (!*alive) {
        co_return;
    }
    auto reading = readSyncFigures();
    const SyncFigures figures = co_await reading;
    if (!*alive) {
        co_return;
    }
    // The run is over even when its figures cannot be read; the message then says so after the result.
    const QString message =
        figures.failure ? result.message + QStringLiteral(" ") + *figures.failure : result.message;
    // The progress fraction is not given, so it keeps the last value the run reported.
    publish(state().copyWith({.isSyncing = false,
                              .syncProgressText = message,
                              .totalProductsInDb = figures.products,
                              .lastSyncTime = figures.lastSyncTime,
                              .databaseProblem = figures.failure.value_or(QString())}));
}

} // namespace tavrin

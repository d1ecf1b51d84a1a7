#include "core/database/DatabaseManager.h"

#include "core/cache/CacheManager.h"
#include "core/database/BarcodeIndexSchema.h"
#include "core/database/BarcodeLookup.h"
#include "core/database/DatabaseError.h"
#include "core/database/DatabaseFileCheck.h"
#include "core/database/JobScheduler.h"
#include "core/database/LookupConnection.h"
#include "core/database/SqlIdentifier.h"
#include "core/database/SqliteConnection.h"
#include "core/database/Transactions.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/database/tables/SysParametrelerTable.h"
#include "core/database/tables/SysSyncTable.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>
#include <sqlite3.h>

namespace tavrin {

namespace {

constexpr qint64 kSchemaVersion = 1;
// Another process (the operator command line, a second kiosk start) may hold the write lock for a while.
constexpr int kBusyTimeoutMs = 15000;
constexpr int kDamagedOpenAttempts = 3;
const char* const kDamagedMessage =
    "Yerel veritabanı bozuk olduğu için kenara alındı; ürünler bir sonraki eşitlemede yeniden indirilecek.";

void configure(Executor& executor) {
    executor.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    // A row that INSERT OR REPLACE removes then leaves the barcode index through its delete trigger.
    executor.execute(QStringLiteral("PRAGMA recursive_triggers = ON"));
    // The index's triggers make SQLite keep statement journals; in memory they cost no file writes.
    executor.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    executor.query(QStringLiteral("PRAGMA journal_mode = WAL"));
}

void create(Executor& executor) {
    SysItemsTable::createTable(executor);
    SysItemsAltbirimlerTable::createTable(executor);
    SysParametrelerTable::createTable(executor);
    SysSyncTable::createTable(executor);
    BarcodeIndexSchema::make(executor);
}

qint64 schemaVersion(Executor& executor) {
    const auto rows = executor.query(QStringLiteral("PRAGMA user_version"));
    return rows.empty() ? 0 : dbValueToInteger(rows.front().begin()->second).value_or(0);
}

// Create step on a file without a schema version, then the version is recorded; no upgrade steps exist.
void applySchemaVersion(Executor& executor) {
    const qint64 version = schemaVersion(executor);
    if (version == kSchemaVersion) {
        return;
    }
    inWriteTransaction(executor, [version](Executor& e) {
        if (version == 0) {
            create(e);
        }
        e.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    });
}

bool schemaIsIntact(Executor& executor) {
    try {
        verifySchema(executor);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

void clearTables(Executor& executor) {
    executor.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    const auto tables =
        executor.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name "
                                      "NOT LIKE 'sqlite_%' AND name NOT LIKE 'android_%'"));
    for (const Row& table : tables) {
        const QString name = dbValueToText(table.at(QStringLiteral("name")));
        try {
            executor.execute(QStringLiteral("DELETE FROM ") + quoteIdentifier(name));
        } catch (const DatabaseError& error) {
            qDebug().noquote() << QStringLiteral("[DatabaseManager] Error clearing table ") + name +
                                      QStringLiteral(": ") + QString::fromUtf8(error.what());
        }
        try {
            executor.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {name});
        } catch (const DatabaseError&) {
            // no AUTOINCREMENT table yet: nothing to reset
        }
    }
    executor.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

} // namespace

DatabaseManager& DatabaseManager::instance() {
    static DatabaseManager manager;
    return manager;
}

QString DatabaseManager::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Tavrin/database/tavrin.db"));
}

DatabaseManager::DatabaseManager(QString filePath, const CacheManager& preferences)
    : m_filePath(std::move(filePath))
    , m_preferences(preferences)
    , m_resumeContext(std::make_unique<QObject>()) {
    m_barcodeLookup = std::make_unique<BarcodeLookup>(*this);
    m_scheduler = std::make_unique<JobScheduler>(
        JobScheduler::Connection{[this](const std::function<void(Executor&)>& use) { withOpen(use); },
                                 [this] { return m_executor.get(); },
                                 [this] {
                                     dropConnection();
                                 }},
        *m_resumeContext);
    m_lookups = std::make_unique<LookupConnection>([this] { return this->filePath(); }, m_opens, *m_scheduler,
                                                   *m_resumeContext);
}

DatabaseManager::DatabaseManager(QString filePath)
    : DatabaseManager(std::move(filePath), CacheManager::instance()) {}

DatabaseManager::~DatabaseManager() {
    // Drain the queues while everything they touch still exists; lookups may hand jobs to the scheduler.
    m_lookups.reset();
    m_scheduler.reset();
}

JobQueue& DatabaseManager::writes() {
    return *m_scheduler;
}

JobQueue& DatabaseManager::lookups() {
    return *m_lookups;
}

QCoro::Task<void> DatabaseManager::initFfiIfNeeded() {
    SqliteConnection::ensureLibraryLoaded();
    co_return;
}

QCoro::Task<SqliteConnection*> DatabaseManager::database() {
    auto opened = run([](Executor& executor) { return &executor.connection(); });
    co_return co_await opened;
}

namespace {

// Syncs one of the connection's files (the database, or its write-ahead log) through SQLite's own handle.
void syncFile(sqlite3* db, int pointerOp) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", pointerOp, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr) {
        return; // not open: nothing of it to sync
    }
    const int rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) {
        throwSqliteError(db, rc);
    }
}

// Commits made with synchronous NORMAL are in the log (or already copied into the database by a checkpoint).
void syncCommitted(Executor& executor) {
    sqlite3* db = executor.connection().handle();
    syncFile(db, SQLITE_FCNTL_JOURNAL_POINTER);
    syncFile(db, SQLITE_FCNTL_FILE_POINTER);
}

} // namespace

QCoro::Task<void> DatabaseManager::setCommitsDurable(bool durable) {
    auto setting = run([durable](Executor& executor) {
        executor.execute(durable ? QStringLiteral("PRAGMA main.synchronous = FULL")
                                 : QStringLiteral("PRAGMA main.synchronous = NORMAL"));
        if (durable) {
            syncCommitted(executor);
        }
    });
    co_await setting;
}

QCoro::Task<void> DatabaseManager::syncToDisk() {
    auto syncing = run([](Executor& executor) { syncCommitted(executor); });
    co_await syncing;
}

QCoro::Task<void> DatabaseManager::clearAllTables() {
    auto clearing = run([this](Executor& executor) {
        try {
            inWriteTransaction(executor, [](Executor& e) {
                // The barcode index's row triggers would make every DELETE row by row; the index table is
                // emptied with the others.
                BarcodeIndexSchema::dropTriggers(e);
                clearTables(e);
                BarcodeIndexSchema::createTriggers(e);
            });
        } catch (const DatabaseError& error) {
            // A wipe that meets a damaged file, or one that lost a table this program made (dropped by hand),
            // starts an empty database instead of failing for ever; any other failure is the caller's.
            if (!isDamageCode(error.code()) && schemaIsIntact(executor)) {
                throw;
            }
            putDamagedFileAside(filePath(), error);
            openOnWorker(); // the new, empty file, so the wipe fails if it cannot be made
        }
    });
    co_await clearing;
}

QCoro::Task<void> DatabaseManager::suspendBarcodeIndex() {
    auto suspending = transaction([](Executor& executor) { BarcodeIndexSchema::suspend(executor); });
    co_await suspending;
}

QCoro::Task<void> DatabaseManager::rebuildBarcodeIndex() {
    auto rebuilding = transaction([](Executor& executor) { BarcodeIndexSchema::rebuild(executor); });
    co_await rebuilding;
}

QCoro::Task<qint64> DatabaseManager::getTotalProductsCount() {
    auto counting = run([](Executor& executor) { return SysItemsTable::getCount(executor); });
    co_return co_await counting;
}

QCoro::Task<std::optional<ProductLookupResult>> DatabaseManager::searchByBarcode(QString barcode) {
    auto lookup = m_barcodeLookup->searchByBarcode(std::move(barcode), m_preferences.getFirmaId(),
                                                   m_preferences.getSubeId());
    co_return co_await lookup;
}

QCoro::Task<int> DatabaseManager::getActivePriceTier() {
    auto reading = m_barcodeLookup->getActivePriceTier(m_preferences.getFirmaId(), m_preferences.getSubeId());
    co_return co_await reading;
}

QCoro::Task<void> DatabaseManager::close() {
    WorkAwaiter<void> closing(
        writes(), [](Executor&) {}, JobMode::close);
    co_await closing;
    WorkAwaiter<void> closingLookups(
        lookups(), [](Executor&) {}, JobMode::close);
    co_await closingLookups;
}

void DatabaseManager::addOpenHook(std::function<void(Executor&)> hook) {
    std::lock_guard lock(m_hooksMutex);
    m_hooks.push_back(std::move(hook));
}

QCoro::Task<void> DatabaseManager::transactionsInTurn(std::size_t count,
                                                      std::function<void(Executor&, std::size_t)> unit,
                                                      Commits commits, ChainOrder* order) {
    auto chain = m_scheduler->transactionsInTurn(count, std::move(unit), commits == Commits::shared, order);
    co_await chain;
}

QCoro::Task<void> DatabaseManager::commitSharedUnits() {
    // As every job that is not a shared unit, this one commits the shared transaction before it runs.
    auto committing = run([this](Executor&) { m_scheduler->reportFailedSharedCommit(); });
    co_await committing;
}

void DatabaseManager::withOpen(const std::function<void(Executor&)>& use) {
    try {
        use(openOnWorker());
    } catch (const DatabaseError& error) {
        if (!isDamageCode(error.code())) {
            throw;
        }
        dropConnection(); // the next job opens again
        if (!damageConfirmed(filePath())) {
            throw DatabaseError(std::string("disk okuma hatası: ") + error.what(), SQLITE_IOERR_READ);
        }
        // Pages went bad under an open connection: the next use starts on a fresh file.
        putDamagedFileAside(filePath(), error);
        throw DatabaseError(kDamagedMessage, error.code());
    }
}

void DatabaseManager::dropConnection() {
    m_scheduler->connectionClosing();
    m_executor.reset();
}

Executor& DatabaseManager::openOnWorker() {
    if (m_executor && fileIdentity(m_executor->connection().path()) != m_openedFile) {
        // Another process moved the file aside and made a new one: this connection reads a file no one
        // else will see again.
        qDebug().noquote() << QStringLiteral(
            "[DatabaseManager] Veritabanı dosyası değişmiş; yeniden açılıyor.");
        dropConnection();
    }
    if (!m_executor) {
        m_executor = openConnection();
        m_openedFile = fileIdentity(m_executor->connection().path());
        m_hooksApplied = 0;
        m_opens.fetch_add(1, std::memory_order_release); // the lookups' connection opens anew
    }
    try {
        applyNewHooks(*m_executor);
    } catch (...) {
        dropConnection(); // the next use opens again and reruns every hook
        throw;
    }
    return *m_executor;
}

std::unique_ptr<Executor> DatabaseManager::openConnection() {
    try {
        SqliteConnection::ensureLibraryLoaded();
        const QString path = filePath();
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            throw DatabaseError("cannot create folder " + folder.toStdString(), SQLITE_CANTOPEN);
        }
        qDebug().noquote() << QStringLiteral("[DatabaseManager] Veritabanı yolu: ") + path;
        // A read that fails on the way can look like damage (SQLite reports some as a corrupt page): only a
        // file that shows damage at every one of a few opens is put aside.
        std::optional<DatabaseError> damage;
        for (int attempt = 0; attempt < kDamagedOpenAttempts; ++attempt) {
            try {
                return openChecked(path);
            } catch (const DatabaseError& error) {
                if (!isDamageCode(error.code())) {
                    throw;
                }
                damage = error;
            }
        }
        putDamagedFileAside(path, *damage);
        return openChecked(path);
    } catch (const DatabaseError& error) {
        // Not damage: the file stays, the job fails with what is wrong, and the next job opens again.
        const QString detail = QString::fromUtf8(error.what());
        const QString reason = failureReason(error.code());
        const QString text = QStringLiteral("Veritabanı açılamadı: ") + (reason.isEmpty() ? detail : reason);
        qWarning().noquote() << QStringLiteral("[DatabaseManager] %1 (%2)").arg(text, detail);
        throw DatabaseError(text.toStdString(), error.code());
    }
}

std::unique_ptr<Executor> DatabaseManager::openChecked(const QString& path) {
    auto executor = std::make_unique<Executor>(std::make_unique<SqliteConnection>(path));
    if (looksTruncated(executor->connection())) {
        throw DatabaseError("the file is shorter than its header says", SQLITE_CORRUPT);
    }
    executor->connection().setBusyTimeout(kBusyTimeoutMs);
    configure(*executor);
    applySchemaVersion(*executor);
    SysSyncTable::createTable(*executor);
    verifySchema(*executor);
    if (!BarcodeIndexSchema::ensure(*executor)) {
        qDebug().noquote() << QStringLiteral("[DatabaseManager] Barkod dizini oluşturuldu.");
    }
    if (!BarcodeIndexSchema::removeFormerIndexFile(path)) {
        qDebug().noquote() << QStringLiteral(
                                  "[DatabaseManager] Eski barkod dizini dosyası henüz silinemedi: ") +
                                  BarcodeIndexSchema::formerIndexFile(path);
    }
    return executor;
}

void DatabaseManager::putDamagedFileAside(const QString& path, const DatabaseError& cause) {
    dropConnection();
    if (m_lookups) { // none while the manager goes away
        m_lookups->closeAndWait();
    }
    const QString aside = moveDatabaseAside(path);
    // A warning, not a debug line: the operator command line shows it even when it hides diagnostics.
    qWarning().noquote() << QStringLiteral("[DatabaseManager] %1 (%2; eski dosya: %3)")
                                .arg(QString::fromUtf8(kDamagedMessage), QString::fromUtf8(cause.what()),
                                     aside);
}

QString DatabaseManager::filePath() const {
    return m_filePath.isEmpty() ? defaultPath() : m_filePath;
}

void DatabaseManager::applyNewHooks(Executor& executor) {
    for (;;) {
        std::function<void(Executor&)> hook;
        {
            std::lock_guard lock(m_hooksMutex);
            if (m_hooksApplied >= m_hooks.size()) {
                return;
            }
            hook = m_hooks[m_hooksApplied];
        }
        hook(executor);
        ++m_hooksApplied;
    }
}

} // namespace tavrin

#pragma once

#include "core/cache/SyncFailure.h"
#include "core/models/AppSettingsModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tavrin {

class FileSystemCalls;
class PreferencesWriter;
struct PreferencesEdit;

// The session values a synchronization run works for, as one store holds them.
struct StoredSession {
    std::optional<QString> token;
    std::optional<qint64> firmaId;
    std::optional<qint64> subeId;
    bool operator==(const StoredSession&) const = default;
};

// The company and branch whose products, units, parameters and change-log rows the local database holds.
struct CatalogOwner {
    std::optional<qint64> firmaId;
    std::optional<qint64> subeId;
    bool operator==(const CatalogOwner&) const = default;
};

// The kiosk's persistent key-value memory: session, remembered credentials, terminal settings, test-mode
// flag and synchronization bookkeeping. Reads are synchronous from memory; a write changes memory at once
// and is written to disk in the background, in order, by atomic replacement of the file. Each write's task
// completes once it is on disk and yields whether it got there: false when the write failed (a full disk,
// say; reported on the debug console, the file on disk keeps its previous content) or came before init().
// Token and password reach the disk only sealed for the current operating-system user.
// A file that cannot be read at init() (a passing I/O error, after a few tries) is kept as it is: the store
// stays not loaded and writes nothing (loadFailure() says why) until a reload reads it.
class CacheManager {
public:
    // The process-wide store in defaultDirectory() with the credential key in defaultKeyDirectory();
    // flushed when the application quits.
    static CacheManager& instance();
    // <generic data location>/Tavrin, e.g. ~/.local/share/Tavrin.
    static QString defaultDirectory();
    // Where the sealing key is kept, apart from the data it seals (and from backups of the data folder):
    // <$XDG_STATE_HOME or ~/.local/state>/Tavrin on Linux; empty (beside the data) elsewhere.
    static QString defaultKeyDirectory();

    // A store kept in `directory` (tests and tools use their own folder), its credential key in keyDirectory
    // (beside the preferences when empty). Reads go through `calls`.
    explicit CacheManager(QString directory, QString keyDirectory = {});
    CacheManager(QString directory, QString keyDirectory, FileSystemCalls& calls);
    ~CacheManager(); // waits until every write is on disk
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    // True once the values are in memory; false when the file could not be read (loadFailure()).
    QCoro::Task<bool> init();
    bool isLoaded() const { return m_loaded; }
    // Why the last init() could not read the file; none once loaded.
    std::optional<QString> loadFailure() const { return m_loadFailure; }
    // Completes when every write made before it has been written or has failed: true when the disk holds
    // everything written so far.
    QCoro::Task<bool> flush();
    void waitUntilFlushed();

    std::optional<QString> getToken() const;
    QCoro::Task<bool> saveToken(QString token);
    bool isLoggedIn() const;

    std::optional<QString> getUserId() const;
    QCoro::Task<bool> saveUserInfo(std::optional<QString> fullName, std::optional<QString> userId);

    QCoro::Task<bool> saveCredentials(QString username, QString password);
    std::optional<QString> getSavedUsername() const;
    std::optional<QString> getSavedPassword() const;

    QCoro::Task<bool> saveFirmaAndSube(std::optional<qint64> firmaId, std::optional<QString> firmaName,
                                       std::optional<qint64> subeId, std::optional<QString> subeName);
    std::optional<qint64> getFirmaId() const;
    std::optional<QString> getFirmaName() const;
    std::optional<qint64> getSubeId() const;
    std::optional<QString> getSubeName() const;

    QCoro::Task<bool> saveIsTestMode(bool isTestMode);
    bool getIsTestMode() const;

    AppSettingsModel getSettings() const;
    QCoro::Task<bool> saveSettings(AppSettingsModel settings);

    QCoro::Task<bool> saveLastSyncTime();
    QCoro::Task<bool> saveSyncInfo(qint64 productCount);
    std::optional<QDateTime> getLastSyncTime() const;
    // Records a run that did not complete (the last synchronization time stays as it was).
    QCoro::Task<bool> saveSyncFailure(QString message);
    // The last failed run while it is newer than the last completed one; none otherwise.
    std::optional<SyncFailure> getLastSyncFailure() const;
    // Set before a full download and cleared only when it has finished, so a download cut short (the
    // process killed, a page refused) is done again by the next run.
    QCoro::Task<bool> saveFullDownloadPending(bool pending);
    bool isFullDownloadPending() const;

    // The session as this store holds it in memory.
    StoredSession session() const;
    // The session as the file on disk holds it now, after every write of this store: another process may
    // have signed out or reset the terminal since this store was loaded. Empty when there is no file; the
    // session in memory when the file cannot be read (the writes that follow then fail, the file is kept).
    QCoro::Task<StoredSession> readSessionFromDisk();
    // The same for a thread that may block (the database worker, never the UI thread); throws
    // std::runtime_error when the file cannot be read.
    StoredSession readSessionFromDiskBlocking();

    QCoro::Task<bool> clearSession();
    // Empties the store; true only once the empty store is on disk.
    QCoro::Task<bool> deleteAll();

    // Whose catalogue the local database holds: written when a sign-in hands it to a company and branch, and
    // kept across sign-outs (the catalogue stays), so the next sign-in can tell whether it is another
    // store's.
    QCoro::Task<bool> saveCatalogOwner(CatalogOwner owner);
    std::optional<CatalogOwner> getCatalogOwner() const;

    // The back office refused the session's token: the session is cleared (as clearSession) and the
    // message kept, so the sign-in screen and the command line can say why; a new token forgets it.
    QCoro::Task<bool> endRefusedSession(QString message);
    std::optional<QString> getSessionRefusal() const;

    // Reads the file again and takes over what another process changed (the writes of this store that are
    // not on disk yet stay applied). True when the values in memory changed. A store whose init() could not
    // read the file tries init() again; a read that fails leaves the values in memory as they are.
    QCoro::Task<bool> reloadFromDisk();

    // `listener` is called from the event loop after the values in memory changed, by a write of this store
    // or by a reload that found another process's changes; several changes may come as one call.
    int listen(std::function<void()> listener);
    void unlisten(int id);

private:
    std::optional<QString> text(const QString& key) const { return textIn(m_values, key); }
    std::optional<qint64> integer(const QString& key) const { return integerIn(m_values, key); }
    std::optional<bool> boolean(const QString& key) const;
    static std::optional<QString> textIn(const QJsonObject& values, const QString& key);
    static std::optional<qint64> integerIn(const QJsonObject& values, const QString& key);
    static StoredSession sessionIn(const QJsonObject& values);
    // Sets each given value in order (a missing one leaves its key unchanged), then persists once; does
    // nothing before init().
    using Change = std::pair<QString, std::optional<QJsonValue>>;
    QFuture<bool> write(std::initializer_list<Change> changes);
    // Applies the edit to memory at once and to the file in the background; does nothing before init().
    QFuture<bool> apply(PreferencesEdit edit);
    void notifyChanged();

    struct AppliedEdit;
    std::unique_ptr<PreferencesWriter> m_writer;
    QJsonObject m_values;
    bool m_loaded = false;
    std::optional<QString> m_loadFailure;
    // Edits since the oldest reload under way was asked for: a reload applies them again over what it read.
    std::vector<AppliedEdit> m_recentEdits;
    quint64 m_editCount = 0;
    std::multiset<quint64> m_reloadsFrom;
    std::map<int, std::function<void()>> m_listeners;
    int m_lastListenerId = 0;
    bool m_notifyQueued = false;
    std::unique_ptr<QObject> m_notifyContext;
};

} // namespace tavrin

#pragma once

#include "core/models/AppSettingsModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace tavrin {

class PreferencesWriter;

// The kiosk's persistent key-value memory: session, remembered credentials, terminal settings, test-mode
// flag and synchronization bookkeeping. Reads are synchronous from memory; a write changes memory at once
// and is written to disk in the background, in order, by atomic replacement of the file. Token and
// password reach the disk only sealed for the current operating-system user.
class CacheManager {
public:
    // The process-wide store in defaultDirectory(); flushed when the application quits.
    static CacheManager& instance();
    // <generic data location>/Tavrin, e.g. ~/.local/share/Tavrin.
    static QString defaultDirectory();

    // A store kept in `directory` (tests and tools use their own folder).
    explicit CacheManager(QString directory);
    ~CacheManager(); // waits until every write is on disk
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    QCoro::Task<void> init();
    bool isLoaded() const { return m_loaded; }
    // Completes when every write made before it is on disk.
    QCoro::Task<void> flush();
    void waitUntilFlushed();

    std::optional<QString> getToken() const;
    QCoro::Task<void> saveToken(QString token);
    bool isLoggedIn() const;

    std::optional<QString> getUserId() const;
    QCoro::Task<void> saveUserInfo(std::optional<QString> fullName, std::optional<QString> userId);

    QCoro::Task<void> saveCredentials(QString username, QString password);
    std::optional<QString> getSavedUsername() const;
    std::optional<QString> getSavedPassword() const;

    QCoro::Task<void> saveFirmaAndSube(std::optional<qint64> firmaId, std::optional<QString> firmaName,
                                       std::optional<qint64> subeId, std::optional<QString> subeName);
    std::optional<qint64> getFirmaId() const;
    std::optional<QString> getFirmaName() const;
    std::optional<qint64> getSubeId() const;
    std::optional<QString> getSubeName() const;

    QCoro::Task<void> saveIsTestMode(bool isTestMode);
    bool getIsTestMode() const;

    AppSettingsModel getSettings() const;
    QCoro::Task<void> saveSettings(AppSettingsModel settings);

    QCoro::Task<void> saveLastSyncTime();
    QCoro::Task<void> saveSyncInfo(qint64 productCount);
    std::optional<QDateTime> getLastSyncTime() const;

    QCoro::Task<void> clearSession();
    QCoro::Task<bool> deleteAll();

private:
    std::optional<QString> text(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    // Sets each given value in order (a missing one leaves its key unchanged), then persists once; does
    // nothing before init().
    using Change = std::pair<QString, std::optional<QJsonValue>>;
    void write(std::initializer_list<Change> changes);
    void persist();

    std::unique_ptr<PreferencesWriter> m_writer;
    QJsonObject m_values;
    bool m_loaded = false;
};

} // namespace tavrin

#include "core/cache/CacheManager.h"

#include "core/cache/PreferencesFile.h"
#include "core/cache/PreferencesWriter.h"
#include "core/cache/SyncTimeText.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QStandardPaths>
#include <chrono>

namespace tavrin {

namespace {

namespace Key {
const QString authToken = QStringLiteral("auth_token");
const QString userId = QStringLiteral("user_id");
const QString userFullname = QStringLiteral("user_fullname");
const QString authUsername = QStringLiteral("auth_username");
const QString authPassword = QStringLiteral("auth_password");
const QString firmaId = QStringLiteral("selected_firma_id");
const QString firmaName = QStringLiteral("selected_firma_name");
const QString subeId = QStringLiteral("selected_sube_id");
const QString subeName = QStringLiteral("selected_sube_name");
const QString isTestMode = QStringLiteral("is_test_mode");
const QString timeoutSeconds = QStringLiteral("kiosk_timeout_seconds");
const QString soundEnabled = QStringLiteral("kiosk_sound_enabled");
const QString apiMode = QStringLiteral("kiosk_api_mode");
const QString lastSyncTime = QStringLiteral("kiosk_last_sync_time");
const QString lastSyncCount = QStringLiteral("kiosk_last_sync_count");
const QString lastSyncFailureTime = QStringLiteral("kiosk_last_sync_failure_time");
const QString lastSyncFailureMessage = QStringLiteral("kiosk_last_sync_failure_message");
const QString fullDownloadPending = QStringLiteral("kiosk_full_download_pending");
} // namespace Key

template <typename T> std::optional<QJsonValue> given(const std::optional<T>& value) {
    return value ? std::optional<QJsonValue>(QJsonValue(*value)) : std::nullopt;
}

// The task an operation returns: it waits for the writer and yields whether the values reached the disk.
QCoro::Task<bool> onDisk(QFuture<bool> saving) {
    co_return co_await saving;
}

// Before init() nothing is written, and the caller is told so.
QFuture<bool> notWritten() {
    return QtFuture::makeReadyFuture(false);
}

QString nowText() {
    return formatLocalDateTime(std::chrono::system_clock::now());
}

} // namespace

CacheManager& CacheManager::instance() {
    static CacheManager manager(defaultDirectory());
    static const bool hooked = [] {
        if (auto* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { manager.waitUntilFlushed(); });
        }
        return true;
    }();
    (void)hooked;
    return manager;
}

QString CacheManager::defaultDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tavrin");
}

CacheManager::CacheManager(QString directory)
    : m_writer(std::make_unique<PreferencesWriter>(std::make_unique<PreferencesFile>(
          std::move(directory), QStringList{Key::authToken, Key::authPassword}))) {}

CacheManager::~CacheManager() = default;

QCoro::Task<void> CacheManager::init() {
    if (m_loaded) {
        co_return;
    }
    QFuture<QJsonObject> loading = m_writer->load();
    QJsonObject values = co_await loading;
    if (!m_loaded) {
        m_values = std::move(values);
        m_loaded = true;
    }
}

QCoro::Task<bool> CacheManager::flush() {
    return onDisk(m_writer->flushed());
}

void CacheManager::waitUntilFlushed() {
    m_writer->waitForDone();
}

std::optional<QString> CacheManager::getToken() const {
    return text(Key::authToken);
}

QCoro::Task<bool> CacheManager::saveToken(QString token) {
    return onDisk(write({{Key::authToken, token}}));
}

bool CacheManager::isLoggedIn() const {
    const auto token = getToken();
    return token && !token->isEmpty() && getFirmaId().has_value();
}

std::optional<QString> CacheManager::getUserId() const {
    return text(Key::userId);
}

QCoro::Task<bool> CacheManager::saveUserInfo(std::optional<QString> fullName, std::optional<QString> userId) {
    return onDisk(write({{Key::userId, given(userId)}, {Key::userFullname, given(fullName)}}));
}

QCoro::Task<bool> CacheManager::saveCredentials(QString username, QString password) {
    return onDisk(write({{Key::authUsername, username}, {Key::authPassword, password}}));
}

std::optional<QString> CacheManager::getSavedUsername() const {
    return text(Key::authUsername);
}
std::optional<QString> CacheManager::getSavedPassword() const {
    return text(Key::authPassword);
}

QCoro::Task<bool> CacheManager::saveFirmaAndSube(std::optional<qint64> firmaId,
                                                 std::optional<QString> firmaName,
                                                 std::optional<qint64> subeId,
                                                 std::optional<QString> subeName) {
    return onDisk(write({{Key::firmaId, given(firmaId)},
                         {Key::firmaName, given(firmaName)},
                         {Key::subeId, given(subeId)},
                         {Key::subeName, given(subeName)}}));
}

std::optional<qint64> CacheManager::getFirmaId() const {
    return integer(Key::firmaId);
}
std::optional<QString> CacheManager::getFirmaName() const {
    return text(Key::firmaName);
}
std::optional<qint64> CacheManager::getSubeId() const {
    return integer(Key::subeId);
}
std::optional<QString> CacheManager::getSubeName() const {
    return text(Key::subeName);
}

QCoro::Task<bool> CacheManager::saveIsTestMode(bool isTestMode) {
    return onDisk(write({{Key::isTestMode, isTestMode}}));
}

bool CacheManager::getIsTestMode() const {
    return boolean(Key::isTestMode).value_or(false);
}

AppSettingsModel CacheManager::getSettings() const {
    const auto timeout = integer(Key::timeoutSeconds);
    return AppSettingsModel(timeout ? static_cast<int>(*timeout) : AppSettingsModel::defaultTimeoutSeconds,
                            boolean(Key::soundEnabled).value_or(AppSettingsModel::defaultSoundEnabled),
                            text(Key::apiMode).value_or(AppSettingsModel::defaultApiMode()));
}

QCoro::Task<bool> CacheManager::saveSettings(AppSettingsModel settings) {
    return onDisk(write({{Key::timeoutSeconds, settings.timeoutSeconds()},
                         {Key::soundEnabled, settings.soundEnabled()},
                         {Key::apiMode, settings.apiMode()}}));
}

QCoro::Task<bool> CacheManager::saveLastSyncTime() {
    return onDisk(write({{Key::lastSyncTime, nowText()}}));
}

QCoro::Task<bool> CacheManager::saveSyncInfo(qint64 productCount) {
    return onDisk(write({{Key::lastSyncTime, nowText()}, {Key::lastSyncCount, productCount}}));
}

std::optional<QDateTime> CacheManager::getLastSyncTime() const {
    const auto stored = text(Key::lastSyncTime);
    return stored ? parseLocalDateTime(*stored) : std::nullopt;
}

QCoro::Task<bool> CacheManager::saveSyncFailure(QString message) {
    return onDisk(write({{Key::lastSyncFailureTime, nowText()}, {Key::lastSyncFailureMessage, message}}));
}

std::optional<SyncFailure> CacheManager::getLastSyncFailure() const {
    const auto storedTime = text(Key::lastSyncFailureTime);
    const auto when = storedTime ? parseLocalDateTime(*storedTime) : std::nullopt;
    if (!when) {
        return std::nullopt;
    }
    // A completed run since then makes the failure history.
    if (const auto lastSuccess = getLastSyncTime(); lastSuccess && *lastSuccess >= *when) {
        return std::nullopt;
    }
    return SyncFailure{*when, text(Key::lastSyncFailureMessage).value_or(QString())};
}

QCoro::Task<bool> CacheManager::saveFullDownloadPending(bool pending) {
    if (!m_loaded) {
        return onDisk(notWritten());
    }
    if (pending) {
        m_values.insert(Key::fullDownloadPending, true);
    } else {
        m_values.remove(Key::fullDownloadPending);
    }
    return onDisk(persist());
}

bool CacheManager::isFullDownloadPending() const {
    return boolean(Key::fullDownloadPending).value_or(false);
}

StoredSession CacheManager::session() const {
    return sessionIn(m_values);
}

QCoro::Task<StoredSession> CacheManager::readSessionFromDisk() {
    QFuture<QJsonObject> loading = m_writer->load();
    const QJsonObject values = co_await loading;
    co_return sessionIn(values);
}

StoredSession CacheManager::readSessionFromDiskBlocking() {
    return sessionIn(m_writer->loadBlocking());
}

StoredSession CacheManager::sessionIn(const QJsonObject& values) {
    return StoredSession{textIn(values, Key::authToken), integerIn(values, Key::firmaId),
                         integerIn(values, Key::subeId)};
}

QCoro::Task<bool> CacheManager::clearSession() {
    if (!m_loaded) {
        return onDisk(notWritten());
    }
    for (const QString& key : {Key::authToken, Key::userId, Key::userFullname, Key::firmaId, Key::firmaName,
                               Key::subeId, Key::subeName}) {
        m_values.remove(key);
    }
    return onDisk(persist());
}

QCoro::Task<bool> CacheManager::deleteAll() {
    if (!m_loaded) {
        return onDisk(notWritten());
    }
    m_values = QJsonObject();
    return onDisk(persist());
}

std::optional<QString> CacheManager::textIn(const QJsonObject& values, const QString& key) {
    const QJsonValue value = values.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<qint64> CacheManager::integerIn(const QJsonObject& values, const QString& key) {
    const QJsonValue value = values.value(key);
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double asDouble = value.toDouble();
    const qint64 asInteger = value.toInteger(-1);
    // toInteger falls back for non-integral numbers; tell a stored -1 from that fallback
    if (asInteger == -1 && asDouble != -1.0) {
        return std::nullopt;
    }
    return asInteger;
}

std::optional<bool> CacheManager::boolean(const QString& key) const {
    const QJsonValue value = m_values.value(key);
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

QFuture<bool> CacheManager::write(std::initializer_list<Change> changes) {
    if (!m_loaded) {
        return notWritten();
    }
    for (const auto& [key, value] : changes) {
        if (value) {
            m_values.insert(key, *value);
        }
    }
    return persist();
}

QFuture<bool> CacheManager::persist() {
    return m_writer->save(m_values);
}

} // namespace tavrin

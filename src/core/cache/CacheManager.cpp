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
} // namespace Key

template <typename T> std::optional<QJsonValue> given(const std::optional<T>& value) {
    return value ? std::optional<QJsonValue>(QJsonValue(*value)) : std::nullopt;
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

QCoro::Task<void> CacheManager::flush() {
    QFuture<void> flushed = m_writer->flushed();
    co_await flushed;
}

void CacheManager::waitUntilFlushed() {
    m_writer->waitForDone();
}

std::optional<QString> CacheManager::getToken() const {
    return text(Key::authToken);
}

QCoro::Task<void> CacheManager::saveToken(QString token) {
    write({{Key::authToken, token}});
    co_return;
}

bool CacheManager::isLoggedIn() const {
    const auto token = getToken();
    return token && !token->isEmpty() && getFirmaId().has_value();
}

std::optional<QString> CacheManager::getUserId() const {
    return text(Key::userId);
}

QCoro::Task<void> CacheManager::saveUserInfo(std::optional<QString> fullName, std::optional<QString> userId) {
    write({{Key::userId, given(userId)}, {Key::userFullname, given(fullName)}});
    co_return;
}

QCoro::Task<void> CacheManager::saveCredentials(QString username, QString password) {
    write({{Key::authUsername, username}, {Key::authPassword, password}});
    co_return;
}

std::optional<QString> CacheManager::getSavedUsername() const {
    return text(Key::authUsername);
}
std::optional<QString> CacheManager::getSavedPassword() const {
    return text(Key::authPassword);
}

QCoro::Task<void> CacheManager::saveFirmaAndSube(std::optional<qint64> firmaId,
                                                 std::optional<QString> firmaName,
                                                 std::optional<qint64> subeId,
                                                 std::optional<QString> subeName) {
    write({{Key::firmaId, given(firmaId)},
           {Key::firmaName, given(firmaName)},
           {Key::subeId, given(subeId)},
           {Key::subeName, given(subeName)}});
    co_return;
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

QCoro::Task<void> CacheManager::saveIsTestMode(bool isTestMode) {
    write({{Key::isTestMode, isTestMode}});
    co_return;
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

QCoro::Task<void> CacheManager::saveSettings(AppSettingsModel settings) {
    write({{Key::timeoutSeconds, settings.timeoutSeconds()},
           {Key::soundEnabled, settings.soundEnabled()},
           {Key::apiMode, settings.apiMode()}});
    co_return;
}

QCoro::Task<void> CacheManager::saveLastSyncTime() {
    write({{Key::lastSyncTime, nowText()}});
    co_return;
}

QCoro::Task<void> CacheManager::saveSyncInfo(qint64 productCount) {
    write({{Key::lastSyncTime, nowText()}, {Key::lastSyncCount, productCount}});
    co_return;
}

std::optional<QDateTime> CacheManager::getLastSyncTime() const {
    const auto stored = text(Key::lastSyncTime);
    return stored ? parseLocalDateTime(*stored) : std::nullopt;
}

QCoro::Task<void> CacheManager::clearSession() {
    if (m_loaded) {
        for (const QString& key : {Key::authToken, Key::userId, Key::userFullname, Key::firmaId,
                                   Key::firmaName, Key::subeId, Key::subeName}) {
            m_values.remove(key);
        }
        persist();
    }
    co_return;
}

QCoro::Task<bool> CacheManager::deleteAll() {
    if (!m_loaded) {
        co_return false;
    }
    m_values = QJsonObject();
    persist();
    co_return true;
}

std::optional<QString> CacheManager::text(const QString& key) const {
    const QJsonValue value = m_values.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<qint64> CacheManager::integer(const QString& key) const {
    const QJsonValue value = m_values.value(key);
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

void CacheManager::write(std::initializer_list<Change> changes) {
    if (!m_loaded) {
        return;
    }
    for (const auto& [key, value] : changes) {
        if (value) {
            m_values.insert(key, *value);
        }
    }
    persist();
}

void CacheManager::persist() {
    m_writer->save(m_values);
}

} // namespace tavrin

/*
 * Holds the terminal's preferences as one JSON object in memory and passes changes to a background
 * writer for the file. Getters read that object by key and type, so a missing or wrongly typed
 * entry reads as none or a default. Savers build a PreferencesEdit for apply(), which changes
 * memory, keeps the edit for reloads under way, queues a call to the listeners and queues the
 * save. A successful init() must come first; until then edits are dropped and yield false. The
 * members have no lock, so calls belong on one thread, except the blocking session read, which
 * uses only the writer.
 */
#include "core/cache/CacheManager.h"

#include "core/cache/FileSystemCalls.h"
#include "core/cache/PreferencesFile.h"
#include "core/cache/PreferencesWriter.h"
#include "core/cache/SyncTimeText.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <chrono>
#include <stdexcept>

namespace tavrin {

namespace {

namespace Key {
// These strings are the names entries have in the store; renaming one leaves values saved under
// the old name unread.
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
const QString catalogFirmaId = QStringLiteral("kiosk_catalog_firma_id");
const QString catalogSubeId = QStringLiteral("kiosk_catalog_sube_id");
const QString sessionRefusal = QStringLiteral("kiosk_session_refused_message");
} // namespace Key

// What ends with a session. The remembered user name and password, the terminal settings, the
// synchronization bookkeeping and the catalogue owner are not listed, so they outlive it.
const QStringList& sessionKeys() {
    static const QStringList keys{Key::authToken, Key::userId, Key::userFullname, Key::firmaId,
                                  Key::firmaName, Key::subeId, Key::subeName};
    return keys;
}

// An entry without a value asks for its key to be removed. This differs from a Change given to
// write(), where no value means leave the key alone.
PreferencesEdit removing(const QStringList& keys) {
    PreferencesEdit edit;
    for (const QString& key : keys) {
        edit.entries.emplace_back(key, std::nullopt);
    }
    return edit;
}

template <typename T> std::optional<QJsonValue> given(const std::optional<T>& value) {
    return value ? std::optional<QJsonValue>(QJsonValue(*value)) : std::nullopt;
}

// The task an operation returns: it waits for the writer and yields whether the values reached the disk.
QCoro::Task<bool> onDisk(QFuture<bool> saving) {
    // The future is a by-value parameter, so it lives in the coroutine frame across the wait; a
    // reference to the caller's temporary would dangle.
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
    static CacheManager manager(defaultDirectory(), defaultKeyDirectory());
    // Runs once, on the first call, so the application object has to exist by then for quitting to
    // wait for pending saves.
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

QString CacheManager::defaultKeyDirectory() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The XDG state folder: kept across restarts, and not where the data (or its backup) is.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable comes back as an empty string, which is not absolute either, so one test
    // covers both unset and relative values.
    if (!QDir::isAbsolutePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/Tavrin");
#else
    return {};
#endif
}

// An edit kept while a reload runs. Its number is its place among the edits applied so far, which
// tells a reload whether the edit came after its read was asked for.
struct CacheManager::AppliedEdit {
    quint64 number = 0;
    PreferencesEdit edit;
};

CacheManager::CacheManager(QString directory, QString keyDirectory)
    : CacheManager(std::move(directory), std::move(keyDirectory), FileSystemCalls::real()) {}

// The two listed keys are the entries sealed on disk; another secret entry would have to join this
// list.
CacheManager::CacheManager(QString directory, QString keyDirectory, FileSystemCalls& calls)
    : m_writer(std::make_unique<PreferencesWriter>(std::make_unique<PreferencesFile>(
          std::move(directory), QStringList{Key::authToken, Key::authPassword}, std::move(keyDirectory),
          calls)))
    , m_notifyContext(std::make_unique<QObject>()) {}

// Defaulted here because PreferencesWriter and AppliedEdit are incomplete types in the header.
// m_notifyContext is declared last and so destroyed first, which discards a queued notification
// before the members it would use are gone.
CacheManager::~CacheManager() = default;

QCoro::Task<bool> CacheManager::init() {
    if (m_loaded) {
        co_return true;
    }
    QFuture<PreferencesRead> loading = m_writer->load();
    PreferencesRead read = co_await loading;
    // Checked again because another init() may have finished during the wait; taking over this
    // read as well would overwrite edits applied since then.
    if (m_loaded) {
        co_return true;
    }
    if (read.failure) {
        // Not loaded: every write is refused, so an empty store never replaces the file that is there.
        m_loadFailure = read.failure;
        qDebug().noquote() << QStringLiteral("[CacheManager] Tercihler yüklenemedi (%1); dosya korunuyor, "
                                             "okunana kadar hiçbir değişiklik kaydedilmeyecek.")
                                  .arg(*read.failure);
        co_return false;
    }
    m_loadFailure.reset();
    m_values = std::move(read.values);
    m_loaded = true;
    co_return true;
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
    PreferencesEdit edit;
    // One edit carries both changes, so a new token and an outdated refusal message do not stand
    // side by side between two saves.
    edit.entries = {{Key::authToken, QJsonValue(token)}, {Key::sessionRefusal, std::nullopt}};
    return onDisk(apply(std::move(edit)));
}

// Needs a non-empty token and a stored firma id; a missing sube id does not count against it.
bool CacheManager::isLoggedIn() const {
    const auto token = getToken();
    return token && !token->isEmpty() && getFirmaId().has_value();
}

std::optional<QString> CacheManager::getUserId() const {
    return text(Key::userId);
}

// An argument without a value keeps what is stored: saving only a full name leaves the earlier
// user id in place.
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
    // Each setting falls back on its own, so one missing or wrongly typed entry does not reset the
    // other two.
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
    // Time and count go in one write so that they describe the same run; saveLastSyncTime() moves
    // the time alone and leaves the earlier count.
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
    // A stored time that cannot be parsed is treated like no failure at all.
    const auto when = storedTime ? parseLocalDateTime(*storedTime) : std::nullopt;
    if (!when) {
        return std::nullopt;
    }
    // A completed run since then makes the failure history.
    if (const auto lastSuccess = getLastSyncTime(); lastSuccess && *lastSuccess >= *when) {
        // Equal times count as completed: a failure at 10:05 is reported after a success at 10:00,
        // but not after one at 10:05. The failure entries stay stored and are merely not reported.
        return std::nullopt;
    }
    return SyncFailure{*when, text(Key::lastSyncFailureMessage).value_or(QString())};
}

QCoro::Task<bool> CacheManager::saveFullDownloadPending(bool pending) {
    PreferencesEdit edit;
    // Uses apply() directly because clearing the flag means removing its key, and write() skips
    // entries without a value.
    edit.entries = {{Key::fullDownloadPending, pending ? std::optional<QJsonValue>(true) : std::nullopt}};
    return onDisk(apply(std::move(edit)));
}

bool CacheManager::isFullDownloadPending() const {
    return boolean(Key::fullDownloadPending).value_or(false);
}

StoredSession CacheManager::session() const {
    return sessionIn(m_values);
}

// The values read are not taken into m_values, so another process's changes show in the result
// without altering this store or calling its listeners.
QCoro::Task<StoredSession> CacheManager::readSessionFromDisk() {
    QFuture<PreferencesRead> loading = m_writer->load();
    const PreferencesRead read = co_await loading;
    // An unreadable file is not a signed-out one (PreferencesFile::load has reported it).
    co_return read.failure ? session() : sessionIn(read.values);
}

// Touches only m_writer. Falling back on session(), as the awaited version does, would read
// m_values from this thread while the owning thread may be changing it, so a failed read throws
// instead.
StoredSession CacheManager::readSessionFromDiskBlocking() {
    const PreferencesRead read = m_writer->loadBlocking();
    if (read.failure) {
        throw std::runtime_error(
            QStringLiteral("Tercih dosyası okunamadı: %1").arg(*read.failure).toStdString());
    }
    return sessionIn(read.values);
}

// Used for both memory and file contents, so the two are read by the same type rules and their
// results can be compared directly.
StoredSession CacheManager::sessionIn(const QJsonObject& values) {
    return StoredSession{textIn(values, Key::authToken), integerIn(values, Key::firmaId),
                         integerIn(values, Key::subeId)};
}

QCoro::Task<bool> CacheManager::clearSession() {
    return onDisk(apply(removing(sessionKeys())));
}

QCoro::Task<bool> CacheManager::deleteAll() {
    PreferencesEdit edit;
    edit.clearAll = true;
    return onDisk(apply(std::move(edit)));
}

QCoro::Task<bool> CacheManager::saveCatalogOwner(CatalogOwner owner) {
    PreferencesEdit edit;
    // apply() removes a key whose value is missing, which is needed here: going from firma 1, sube
    // 2 to firma 3 without a sube leaves no sube stored, whereas write() would keep the 2.
    edit.entries = {{Key::catalogFirmaId, given(owner.firmaId)}, {Key::catalogSubeId, given(owner.subeId)}};
    return onDisk(apply(std::move(edit)));
}

std::optional<CatalogOwner> CacheManager::getCatalogOwner() const {
    // The firma id decides whether there is an owner; a sube id stored alone counts as none.
    const auto company = integer(Key::catalogFirmaId);
    if (!company) {
        return std::nullopt;
    }
    return CatalogOwner{company, integer(Key::catalogSubeId)};
}

QCoro::Task<bool> CacheManager::endRefusedSession(QString message) {
    // Removals and message share one edit, so listeners do not find the session gone with its
    // reason still missing.
    PreferencesEdit edit = removing(sessionKeys());
    edit.entries.emplace_back(Key::sessionRefusal, QJsonValue(message));
    return onDisk(apply(std::move(edit)));
}

std::optional<QString> CacheManager::getSessionRefusal() const {
    return text(Key::sessionRefusal);
}

QCoro::Task<bool> CacheManager::reloadFromDisk() {
    if (!m_loaded) {
        // With no recorded failure, init() has not been called or has not finished, and a reload
        // does not start it.
        if (!m_loadFailure) {
            co_return false;
        }
        auto loading = init();
        if (!co_await loading) {
            co_return false;
        }
        // init() itself does not notify, so listeners learn here that the values have arrived.
        notifyChanged();
        co_return true;
    }
    // The read is queued behind every save asked so far; edits made while it runs are applied over it.
    const quint64 from = m_editCount;
    // While this entry is present, apply() keeps a copy of each edit, so it must be in place
    // before the wait. A multiset lets two reloads start at the same count, and its iterator stays
    // valid while others come and go.
    const auto started = m_reloadsFrom.insert(from);
    QFuture<PreferencesRead> loading = m_writer->load();
    PreferencesRead read = co_await loading;
    if (read.failure) {
        m_reloadsFrom.erase(started);
        co_return false;
    }
    QJsonObject values = std::move(read.values);
    // With from at 5, edits 6 and 7 made during the read may be absent from its result, so they
    // are applied again in their original order. Edits up to 5 were queued before the read and are
    // skipped.
    for (const AppliedEdit& later : m_recentEdits) {
        if (later.number > from) {
            later.edit.applyTo(values);
        }
    }
    m_reloadsFrom.erase(started);
    // Keeps only what another running reload can still need. With reloads from 5 and 8 and an edit
    // count of 9, finishing the first leaves 8 as the smallest, so edits up to 8 go and 9 stays.
    // With no reload left, the limit is the edit count and the list empties.
    const quint64 stillNeeded = m_reloadsFrom.empty() ? m_editCount : *m_reloadsFrom.begin();
    std::erase_if(m_recentEdits,
                  [stillNeeded](const AppliedEdit& edit) { return edit.number <= stillNeeded; });
    // Reading back nothing new, for instance only this store's own saves, calls no listener.
    if (values == m_values) {
        co_return false;
    }
    m_values = std::move(values);
    notifyChanged();
    co_return true;
}

int CacheManager::listen(std::function<void()> listener) {
    // Ids count up from 1 and are not handed out again, so a late unlisten() with an old id cannot
    // remove a newer listener.
    const int id = ++m_lastListenerId;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void CacheManager::unlisten(int id) {
    m_listeners.erase(id);
}

void CacheManager::notifyChanged() {
    // A notification already queued will see this change too, as listeners read the values when
    // they run; that folds several edits into one call.
    if (m_listeners.empty() || m_notifyQueued) {
        return;
    }
    m_notifyQueued = true;
    // From the event loop: a listener may publish states and write preferences itself.
    QMetaObject::invokeMethod(
        m_notifyContext.get(),
        [this] {
            // Cleared before the listeners run, so that a change made by one of them queues
            // another round instead of being swallowed.
            m_notifyQueued = false;
            // The ids are copied first because a listener may add or remove listeners, which could
            // invalidate an iterator over the map. One added during the round waits for the next.
            std::vector<int> ids;
            for (const auto& [id, listener] : m_listeners) {
                ids.push_back(id);
            }
            for (int id : ids) {
                const auto it = m_listeners.find(id); // an earlier listener may have ended it
                if (it != m_listeners.end()) {
                    // Calls a copy, since a listener that ends itself would otherwise destroy the
                    // function object while it is running.
                    const auto listener = it->second;
                    listener();
                }
            }
        },
        Qt::QueuedConnection);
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
    // A stored 2.5 gives the fallback -1 while asDouble is 2.5, so the result is none; a stored -1
    // gives -1 in both and is kept.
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
    PreferencesEdit edit;
    for (const auto& [key, value] : changes) {
        // Missing values are dropped here because apply() would take them as removals.
        if (value) {
            edit.entries.emplace_back(key, *value);
        }
    }
    return apply(std::move(edit));
}

QFuture<bool> CacheManager::apply(PreferencesEdit edit) {
    if (!m_loaded) {
        return notWritten();
    }
    // The copy serves to detect a real change. Saving an equal value again calls no listener, yet
    // still goes to the writer, as another process may have put something else in the file.
    const QJsonObject before = m_values;
    edit.applyTo(m_values);
    if (!m_reloadsFrom.empty()) {
        // Stored as a copy, since the edit itself is moved to the writer below. Without a reload
        // under way nobody would apply it again, so it is not kept.
        m_recentEdits.push_back(AppliedEdit{m_editCount + 1, edit});
    }
    // Counts edits even when no reload runs, so a later reload's starting point and the edit
    // numbers stay on one scale.
    ++m_editCount;
    if (m_values != before) {
        notifyChanged();
    }
    // Only the keys this edit names reach the file; the others stay as the file has them.
    return m_writer->save(std::move(edit));
}

} // namespace tavrin

#include "core/cache/PreferencesWatcher.h"

#include "core/cache/CacheManager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <utility>

namespace tavrin {

PreferencesWatcher::PreferencesWatcher(CacheManager& cache, QString directory, Scheduler& scheduler)
    : m_cache(cache)
    , m_scheduler(scheduler) {
    // The file is replaced by a rename, so its folder is what is watched; it exists from the start on.
    QDir().mkpath(directory);
    QFile::setPermissions(directory,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!m_watcher.addPath(directory)) {
        qDebug().noquote() << QStringLiteral("[PreferencesWatcher] Tercih klasörü izlenemiyor: ") +
                                  directory +
                                  QStringLiteral("; değişiklikler her senkronizasyonda okunacak.");
    }
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { changed(); });
    if (m_cache.loadFailure()) {
        m_retry = m_scheduler.periodic(kRetryUnreadable, [this] {
            if (m_cache.isLoaded()) {
                m_scheduler.cancel(*std::exchange(m_retry, std::nullopt));
                return;
            }
            m_cache.reloadFromDisk(); // reads again; the store tells its listeners once it could
        });
    }
}

PreferencesWatcher::~PreferencesWatcher() {
    for (const auto& timer : {m_settle, m_retry}) {
        if (timer) {
            m_scheduler.cancel(*timer);
        }
    }
}

void PreferencesWatcher::changed() {
    if (m_settle) {
        m_scheduler.cancel(*m_settle);
    }
    m_settle = m_scheduler.singleShot(kSettle, [this] {
        m_settle.reset();
        m_cache.reloadFromDisk(); // runs on by itself; the store tells its listeners
    });
}

} // namespace tavrin

/*
 * Wraps a QLockFile so that one process at a time works on the database. Both ways of locking
 * first answer for a lock already held, then create the directory, and pass their result through
 * outcome(), which tells DatabaseFileLock that the file is held. unlock() withdraws that note, and
 * the destructor calls it.
 */
#include "core/services/SyncRunLock.h"

#include "core/database/DatabaseFileLock.h"
#include "core/database/DatabaseManager.h"

#include <QCoroFuture>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

namespace tavrin {

// m_file is built from m_path, so m_path must stay declared before it.
SyncRunLock::SyncRunLock(QString path)
    : m_path(path.isEmpty() ? DatabaseFileLock::pathFor(DatabaseManager::defaultPath()) : std::move(path))
    , m_file(std::make_unique<QLockFile>(m_path)) {
    // A run may take minutes; only a dead owner makes the lock stale, never its age.
    m_file->setStaleLockTime(0);
}

SyncRunLock::~SyncRunLock() {
    unlock();
}

SyncRunLock::Outcome SyncRunLock::tryLock() {
    if (m_file->isLocked()) {
        return Outcome::locked;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return outcome(m_file->tryLock(0));
}

QCoro::Task<SyncRunLock::Outcome> SyncRunLock::lock(std::chrono::milliseconds wait) {
    if (m_file->isLocked()) {
        co_return Outcome::locked;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The pool thread works on this raw pointer, so this object must outlive the wait.
    QLockFile* file = m_file.get();
    QFuture<bool> waiting =
        QtConcurrent::run([file, wait] { return file->tryLock(static_cast<int>(wait.count())); });
    const bool locked = co_await waiting;
    co_return outcome(locked);
}

void SyncRunLock::unlock() {
    if (m_file->isLocked()) {
        m_file->unlock();
        DatabaseFileLock::noteHeld(m_path, false);
    }
}

bool SyncRunLock::isLocked() const {
    return m_file->isLocked();
}

SyncRunLock::Outcome SyncRunLock::outcome(bool locked) const {
    if (locked) {
        DatabaseFileLock::noteHeld(m_path, true); // moving damaged files aside needs no second lock
        return Outcome::locked;
    }
    // LockFailedError means another owner has the file; other errors, such as a missing
    // permission, count as failed.
    if (m_file->error() == QLockFile::LockFailedError) {
        return Outcome::heldElsewhere;
    }
    qDebug().noquote() << QStringLiteral("[SyncService] Kilit dosyası oluşturulamadı: ") + m_path;
    return Outcome::failed;
}

} // namespace tavrin

/*
 * Runs an action under the database's lock file, pairing a QLockFile against other processes with
 * a mutex-guarded count per lock path for this one. A path already counted here runs the action at
 * once; otherwise the file is tried once and counted while the action runs.
 */
#include "core/database/DatabaseFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <map>
#include <mutex>

namespace tavrin {

namespace {

std::mutex& holdsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<QString, int>& holds() {
    static std::map<QString, int> held;
    return held;
}

bool heldHere(const QString& lockPath) {
    std::lock_guard lock(holdsMutex());
    const auto it = holds().find(QFileInfo(lockPath).absoluteFilePath());
    return it != holds().end() && it->second > 0;
}

} // namespace

QString DatabaseFileLock::pathFor(const QString& databasePath) {
    return databasePath + QStringLiteral(".sync.lock");
}

void DatabaseFileLock::noteHeld(const QString& lockPath, bool held) {
    std::lock_guard lock(holdsMutex());
    // A path not seen before starts at 0, and a release without a matching hold stays at 0 instead
    // of reaching -1.
    int& count = holds()[QFileInfo(lockPath).absoluteFilePath()];
    count = std::max(0, count + (held ? 1 : -1));
}

bool DatabaseFileLock::whileHeld(const QString& databasePath, const std::function<void()>& action) {
    const QString path = pathFor(databasePath);
    if (heldHere(path)) {
        action();
        return true;
    }
    // QLockFile creates no folders, so without this tryLock would fail where the database's folder
    // does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile file(path);
    file.setStaleLockTime(0); // only a dead owner makes it stale
    if (!file.tryLock(0)) {
        return false;
    }
    noteHeld(path, true);
    try {
        action();
    } catch (...) {
        noteHeld(path, false);
        throw;
    }
    noteHeld(path, false);
    return true;
}

} // namespace tavrin

/*
 * Counts opens and reads per bare file name and fails those whose number lies in a range set
 * beforehand; the rest go to the base class. A read gets just a descriptor, so a successful open
 * records its path, which readSome looks up until closeFile erases it.
 */
#include "FailingFileCalls.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <cerrno>

namespace tavrin::test {

void FailingFileCalls::fail(const QString& fileName, Call call, int error, int count, int pass) {
    QMutexLocker lock(&m_mutex);
    // Ranges start from the calls already made: with 2 done, pass 1 and count 3, calls 4 to 6
    // fail.
    const int done = m_counts[{fileName, call}];
    m_rules.push_back(Rule{fileName, call, error, done + pass + 1, done + pass + count});
}

int FailingFileCalls::calls(const QString& fileName, Call call) const {
    QMutexLocker lock(&m_mutex);
    const auto found = m_counts.find({fileName, call});
    return found == m_counts.end() ? 0 : found->second;
}

bool FailingFileCalls::failing(const QString& path, Call call) {
    QMutexLocker lock(&m_mutex);
    const QString name = QFileInfo(path).fileName();
    const int number = ++m_counts[{name, call}];
    for (const Rule& rule : m_rules) {
        if (rule.fileName == name && rule.call == call && number >= rule.first && number <= rule.last) {
            errno = rule.error;
            return true;
        }
    }
    return false;
}

int FailingFileCalls::openForReading(const QString& path) {
    if (failing(path, Call::open)) {
        return -1;
    }
    const int fd = FileSystemCalls::openForReading(path);
    if (fd >= 0) {
        QMutexLocker lock(&m_mutex);
        m_openFiles[fd] = path;
    }
    return fd;
}

qint64 FailingFileCalls::readSome(int fd, char* buffer, qint64 size) {
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        path = m_openFiles[fd];
    }
    if (failing(path, Call::read)) {
        return -1;
    }
    return FileSystemCalls::readSome(fd, buffer, size);
}

void FailingFileCalls::closeFile(int fd) {
    {
        QMutexLocker lock(&m_mutex);
        // Erased before the real close, because a closed number can go to another open at once,
        // whose new entry would then be lost.
        m_openFiles.erase(fd);
    }
    FileSystemCalls::closeFile(fd);
}

} // namespace tavrin::test

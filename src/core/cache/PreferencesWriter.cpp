#include "core/cache/PreferencesWriter.h"

#include "core/cache/PreferencesFile.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

namespace tavrin {

PreferencesWriter::PreferencesWriter(std::unique_ptr<PreferencesFile> file)
    : m_file(std::move(file)) {
    m_pool.setMaxThreadCount(1); // one thread: jobs run in the order they were queued
}

PreferencesWriter::~PreferencesWriter() {
    waitForDone();
}

QFuture<QJsonObject> PreferencesWriter::load() {
    return QtConcurrent::run(&m_pool, [file = m_file.get()] { return file->load(); });
}

void PreferencesWriter::save(QJsonObject snapshot) {
    {
        QMutexLocker lock(&m_mutex);
        m_pending = std::move(snapshot);
    }
    m_pool.start([this] { writePending(); });
}

QFuture<void> PreferencesWriter::flushed() {
    return QtConcurrent::run(&m_pool, [] {});
}

void PreferencesWriter::waitForDone() {
    m_pool.waitForDone();
}

void PreferencesWriter::writePending() {
    std::optional<QJsonObject> snapshot;
    {
        QMutexLocker lock(&m_mutex);
        snapshot.swap(m_pending);
    }
    if (snapshot && !m_file->save(*snapshot)) {
        qDebug().noquote() << QStringLiteral("[CacheManager] Tercihler kaydedilemedi: ") + m_file->path();
    }
}

} // namespace tavrin

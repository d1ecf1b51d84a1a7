#pragma once

// Shared by the synchronization benchmarks: a generated catalogue served by a tavrin-backoffice child
// process on loopback, a terminal signed in to it, and a meter of the UI thread's event-loop stalls.

#include "AwaitTask.h"
#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/services/AuthService.h"
#include "core/services/BaseService.h"
#include "core/services/SyncService.h"
#include "core/state/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace tavrin::bench {

// Records the worst lateness of a 10 ms timer while it runs.
class StallMeter {
public:
    StallMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 late = m_clock.restart() - kTickMs;
            m_worstMs = std::max(m_worstMs, late);
        });
    }
    void start() {
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 worstMs() const { return m_worstMs; }

private:
    static constexpr int kTickMs = 10;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_worstMs = 0;
};

// `products` products of company 1 written by tavrin-catalog-gen to a file in `home`, served by a
// tavrin-backoffice child on loopback (both tools from ../bin beside the benchmark) for the object's life.
class Backoffice {
public:
    Backoffice(const QString& home, int products)
        : m_catalogueFile(home + "/catalog.json") {
        const QString tools = QCoreApplication::applicationDirPath() + "/../bin";
        const QString& file = m_catalogueFile;
        QProcess gen;
        gen.start(tools + "/tavrin-catalog-gen", {"--count", QString::number(products), "--out", file});
        if (!gen.waitForFinished(600000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0) {
            std::fprintf(stderr, "cannot generate the catalogue with %s/tavrin-catalog-gen\n",
                         qPrintable(tools));
            return;
        }
        m_process.start(tools + "/tavrin-backoffice", {"--catalog", file});
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(120000)) {
            std::fprintf(stderr, "the back office did not start\n");
            return;
        }
        m_url = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~Backoffice() {
        m_process.kill(); // the child started above, by its own handle
        m_process.waitForFinished();
    }
    Backoffice(const Backoffice&) = delete;
    Backoffice& operator=(const Backoffice&) = delete;

    // The base address; empty (after a line on stderr) when the back office did not start.
    const QString& url() const { return m_url; }
    // The catalogue the back office serves.
    const QString& catalogueFile() const { return m_catalogueFile; }

private:
    QString m_catalogueFile;
    QProcess m_process;
    QString m_url;
};

// A terminal signed in as "demo" for company 1 and branch 1 against `url`, with its files in `home`.
struct SignedInTerminal {
    SignedInTerminal(const QString& url, const QString& home)
        : cache(home + "/prefs")
        , base(DeploymentConfig{url, url, "0", {}}, cache)
        , db(home + "/tavrin.db")
        , sync(base, cache, db, Scheduler::instance(), home + "/sync.lock") {
        test::awaitTask(cache.init());
        AuthService auth(base, cache, [] { return DeviceInfo{"bench", "bench"}; });
        test::awaitTask(auth.login("demo", "demo1234"));
        test::awaitTask(cache.saveFirmaAndSube(1, QStringLiteral("Bench"), 1, QStringLiteral("Bench")));
    }

    CacheManager cache;
    BaseService base;
    DatabaseManager db;
    SyncService sync;
};

} // namespace tavrin::bench

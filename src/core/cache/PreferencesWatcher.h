#pragma once

#include "core/state/Scheduler.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace tavrin {

class CacheManager;

// Keeps a store in step with its file while another process (the operator command line) may sign the
// terminal out, reset it or sign it in elsewhere: every change of the folder that holds the file makes the
// store read it again, once the changes have settled for a moment. The store then tells its listeners.
// A store whose file could not be read at start is also read again every kRetryUnreadable until it is.
class PreferencesWatcher final : public QObject {
public:
    static constexpr std::chrono::milliseconds kSettle{150};
    static constexpr std::chrono::milliseconds kRetryUnreadable{5000};

    PreferencesWatcher(CacheManager& cache, QString directory, Scheduler& scheduler = Scheduler::instance());
    ~PreferencesWatcher() override;

private:
    void changed();

    CacheManager& m_cache;
    Scheduler& m_scheduler;
    QFileSystemWatcher m_watcher;
    std::optional<Scheduler::TimerId> m_settle;
    std::optional<Scheduler::TimerId> m_retry;
};

} // namespace tavrin

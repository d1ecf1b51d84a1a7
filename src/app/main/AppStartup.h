#pragma once

#include "app/main/AppComponentRegistry.h"
#include "engine/UiEngine.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace tavrin {

class HostSoundConnection;
class KioskSession;
class WindowPreparer;

// The UI program's start-up, in order: the program's own components, the database driver, the preferences
// store, the window manager, the window preparation (not awaited), the feedback sounds' way to the host, then
// the root application, and in a kiosk session its window rules.
class AppStartup {
public:
    explicit AppStartup(engine::UiEngine& engine,
                        std::vector<AppComponentRegistry::Registration> registrations =
                            AppComponentRegistry::defaultRegistrations());
    ~AppStartup();

    // Runs the start-up; a failing step is printed and ends the event loop with exit code 1.
    void start();
    bool isFinished() const { return m_finished; }
    bool hasFailed() const { return m_failed; }

private:
    QCoro::Task<void> run();

    engine::UiEngine& m_engine;
    std::vector<AppComponentRegistry::Registration> m_registrations;
    std::unique_ptr<WindowPreparer> m_windowPreparer;
    std::unique_ptr<HostSoundConnection> m_sounds;
    std::unique_ptr<KioskSession> m_kiosk;
    std::optional<QCoro::Task<void>> m_task;
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace tavrin

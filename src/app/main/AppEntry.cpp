// The UI program's entry point, resolved by name by the host.

#include "app/main/AppStartup.h"
#include "core/utils/KioskLog.h"
#include "core/utils/ProcessHardening.h"
#include "engine/UiEngine.h"

#include <QCoreApplication>
#include <memory>
#include <type_traits>

namespace {
std::unique_ptr<tavrin::AppStartup> g_startup;
}

extern "C" Q_DECL_EXPORT int tavrin_app_entry(const tavrin::engine::EntryArguments& /*args*/,
                                              tavrin::engine::UiEngine& engine) {
    // Command-line arguments are accepted and deliberately unused.
    tavrin::KioskLog::install();
    tavrin::ProcessHardening::keepSecretsOutOfCoreDumps(); // before the preferences (and the session) load
    g_startup = std::make_unique<tavrin::AppStartup>(engine);
    g_startup->start();
    // The start-up object lives as long as the application; it is released with the application object.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { g_startup.reset(); });
    return g_startup->hasFailed() ? 1 : 0;
}

static_assert(std::is_same_v<decltype(&tavrin_app_entry), tavrin::engine::EntryFunction>,
              "the entry function must match what the host resolves");

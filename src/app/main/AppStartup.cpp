/*
 * Brings the UI up in one coroutine, which start() launches and m_task holds. It may suspend while
 * the database and the preferences get ready, so start() can return before a window or root view
 * exists. The objects made on the way stay in members because they go on working after the
 * coroutine ends.
 */
#include "app/main/AppStartup.h"

#include "app/main/HostSoundConnection.h"
#include "app/main/KioskSession.h"
#include "app/main/TavrinApp.h"
#include "app/main/WindowPreparer.h"
#include "app/theme/FontLoader.h"
#include "core/cache/CacheManager.h"
#include "core/config/DeploymentConfig.h"
#include "core/database/DatabaseManager.h"

#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

namespace tavrin {

AppStartup::AppStartup(engine::UiEngine& engine,
                       std::vector<AppComponentRegistry::Registration> registrations)
    : m_engine(engine)
    , m_registrations(std::move(registrations)) {}

// Defined here because deleting the unique_ptr members needs the complete types, which the header
// only forward-declares.
AppStartup::~AppStartup() = default;

void AppStartup::start() {
    m_task.emplace(run());
}

QCoro::Task<void> AppStartup::run() {
    try {
        // Engine binding: the application object must exist before any platform call.
        if (QCoreApplication::instance() == nullptr) {
            throw std::runtime_error("uygulama nesnesi yok");
        }
        FontLoader::loadEmbeddedFonts();
        // The returned names are not used: a failed component is printed but does not stop the
        // start-up.
        AppComponentRegistry::registerAll(m_registrations);

        auto database = DatabaseManager::instance().initFfiIfNeeded();
        co_await database;
        auto preferences = CacheManager::instance().init();
        co_await preferences;

        auto* window = m_engine.componentAs<engine::WindowManagement>(engine::kWindowManagementName);
        if (window == nullptr) {
            throw std::runtime_error("pencere yönetimi bileşeni kayıtlı değil");
        }
        window->ensureInitialized();
        const auto* screens = m_engine.componentAs<engine::ScreenInformation>(engine::kScreenInformationName);
        const DeploymentConfig& config = DeploymentConfig::current();
        WindowOptions options;
        options.kiosk = config.kioskMode;
        m_windowPreparer = std::make_unique<WindowPreparer>(*window, screens, options);
        m_windowPreparer->start();
        m_sounds = std::make_unique<HostSoundConnection>(m_engine);

        // Built after both stores are ready, because its constructor already runs the
        // stored-session check through the screen gate.
        auto* root = new TavrinApp;
        m_engine.setRootView(root);
        if (config.kioskMode) {
            m_kiosk = std::make_unique<KioskSession>(*window, root, config.accessCode);
        }
    } catch (const std::exception& e) {
        m_failed = true;
        std::fprintf(stderr, "[TavrinApp] Başlatma hatası: %s\n", e.what());
        // Without a running event loop this call has no effect; a failure before the first
        // suspension reaches the host through hasFailed() in the entry function instead.
        QCoreApplication::exit(1);
    }
    // Reached after a caught failure too, so finished does not mean succeeded.
    m_finished = true;
}

} // namespace tavrin

/*
 * Creates each holder through its factory at the first request, returns that same object
 * afterwards and closes whatever was created at the end.
 */
#include "app/main/AppStateHolders.h"

#include "core/cache/CacheManager.h"
#include "core/cache/PreferencesWatcher.h"
#include "core/features/auth/AuthCubit.h"
#include "core/features/scanner/ScannerCubit.h"

namespace tavrin {

AppStateHolders::AppStateHolders()
    : AppStateHolders([] { return std::make_unique<AuthCubit>(); },
                      [] { return std::make_unique<ScannerCubit>(); }) {
    // Set up only by this constructor, so holders from a caller's factories run without a file
    // watcher.
    m_watcher =
        std::make_unique<PreferencesWatcher>(CacheManager::instance(), CacheManager::defaultDirectory());
}

AppStateHolders::AppStateHolders(AuthFactory auth, ScannerFactory scanner)
    : m_makeAuth(std::move(auth))
    , m_makeScanner(std::move(scanner)) {}

AppStateHolders::~AppStateHolders() {
    // Stopped before the holders close, so a late file change is not followed during the shutdown.
    m_watcher.reset();
    // The kiosk's holder first: it stops its timers and the periodic synchronization.
    if (m_scanner) {
        m_scanner->close();
    }
    if (m_auth) {
        m_auth->close();
    }
}

AuthCubit& AppStateHolders::auth() {
    if (!m_auth) {
        m_auth = m_makeAuth();
        // Runs once, before the first caller gets the reference.
        m_auth->checkAuthStatus();
    }
    return *m_auth;
}

ScannerCubit& AppStateHolders::scanner() {
    if (!m_scanner) {
        m_scanner = m_makeScanner();
    }
    return *m_scanner;
}

} // namespace tavrin

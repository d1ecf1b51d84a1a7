#pragma once

#include <functional>
#include <memory>

namespace tavrin {

class AuthCubit;
class PreferencesWatcher;
class ScannerCubit;

// The two application-wide state holders, one each for the run. The sign-in holder is created with its
// stored-session check already done, so its first state is authenticated or unauthenticated; the kiosk's
// holder is created when the kiosk screen first needs it. Both are closed when this object ends. On the
// process-wide services the preferences file is watched, so both follow what another process (the operator
// command line) does to the session: a sign-out or reset shows the sign-in screen, a sign-in elsewhere the
// other store's header and catalogue.
class AppStateHolders {
public:
    using AuthFactory = std::function<std::unique_ptr<AuthCubit>()>;
    using ScannerFactory = std::function<std::unique_ptr<ScannerCubit>()>;

    // On the process-wide services.
    AppStateHolders();
    // With holders made by the caller (tests).
    AppStateHolders(AuthFactory auth, ScannerFactory scanner);
    ~AppStateHolders();
    AppStateHolders(const AppStateHolders&) = delete;
    AppStateHolders& operator=(const AppStateHolders&) = delete;

    AuthCubit& auth();
    ScannerCubit& scanner();
    bool hasScanner() const { return m_scanner != nullptr; }

private:
    AuthFactory m_makeAuth;
    ScannerFactory m_makeScanner;
    std::unique_ptr<AuthCubit> m_auth;
    std::unique_ptr<ScannerCubit> m_scanner;
    std::unique_ptr<PreferencesWatcher> m_watcher;
};

} // namespace tavrin

#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

namespace tavrin {

// Settings of a deployment, read once: environment variables (TAVRIN_ and the key in capitals) over the
// settings file over built-in defaults. The file is <GenericConfigLocation>/Tavrin/tavrin.conf (e.g.
// ~/.config/Tavrin/tavrin.conf) or the file named by TAVRIN_CONFIG; resources/tavrin.conf.example documents
// every key. Keys:
//   api_url           back office, bare ("https://bo.example") or with the API path ("…/v2.8.1/api/")
//   storage_url       picture host, bare or with "/storage"; the back office's host when not set
//   access_code       test-mode access code
//   ca_file           extra CA certificates (PEM) for a private back office
//   sync_interval     seconds between synchronizations (at least 30)
//   allow_plain_http  plain http to a host other than this machine (credentials travel in clear)
//   kiosk_mode        full screen without frame, the pointer hidden when still, closing only with the access
//                     code; "--kiosk" on the command line turns it on too
// TAVRIN_TEST_SYNC_INTERVAL (environment only) sets the interval in seconds below the floor, for soaks.
struct DeploymentConfig {
    QString apiUrl;
    QString storageUrl;
    QString accessCode;
    QString caFile;
    std::chrono::seconds syncInterval{kDefaultSyncIntervalSeconds};
    bool allowPlainHttp = false;
    bool kioskMode = false;

    // Mistakes found in the file and the environment, one line each (the file's line named).
    QStringList warnings;
    // Each key's effective value and its source, for `tavrinctl config`; the access code is masked.
    struct Source {
        QString key;
        QString value;
        QString origin; // "default", "file <path>:<line>", "environment TAVRIN_…"
    };
    std::vector<Source> sources;

    static constexpr const char* kDefaultApiUrl = "http://127.0.0.1:8686";
    static constexpr const char* kDefaultAccessCode = "241508362";
    static constexpr const char* kApiPath = "/v2.8.1/api/";
    static constexpr const char* kStoragePath = "/storage";
    static constexpr int kDefaultSyncIntervalSeconds = 120;
    static constexpr int kMinSyncIntervalSeconds = 30;
    static constexpr const char* kKioskSwitch = "--kiosk";

    // Every key the file may hold, in the documented order.
    static const QStringList& keys();
    // The settings file read (TAVRIN_CONFIG or the default place).
    static QString filePath();

    // Reads the current sources anew (tests change the environment between calls), with the process's
    // command line, or the arguments given.
    static DeploymentConfig load();
    static DeploymentConfig load(const QStringList& arguments);
    // The values loaded at first use, for the rest of the process; that first load prints the warnings, and
    // with allow_plain_http on a plain-http back office elsewhere, that the credentials travel in clear.
    static const DeploymentConfig& current();
    // Forgets the cached values so the next current() reads again.
    static void reload();
};

} // namespace tavrin

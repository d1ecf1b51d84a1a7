#pragma once

#include <QString>

namespace tavrin {

// Settings of a deployment, read once: environment variables over the config file over built-in defaults.
//   TAVRIN_API_URL      back-office host, e.g. https://backoffice.example   ("/v2.8.1/api/" is appended by
//   the code) TAVRIN_STORAGE_URL  picture host                                          ("/storage" is
//   appended by the code) TAVRIN_ACCESS_CODE  test-mode access code TAVRIN_CA_FILE      extra CA certificates
//   (PEM) for a private back office
// The config file is <AppConfigLocation>/tavrin.conf (INI keys api_url, storage_url, access_code, ca_file),
// or the file named by TAVRIN_CONFIG.
struct DeploymentConfig {
    QString apiUrl;
    QString storageUrl;
    QString accessCode;
    QString caFile;

    static constexpr const char* kDefaultApiUrl = "http://127.0.0.1:8686";
    static constexpr const char* kDefaultAccessCode = "241508362";

    // Reads the current sources anew (tests change the environment between calls).
    static DeploymentConfig load();
    // The values loaded at first use, for the rest of the process.
    static const DeploymentConfig& current();
    // Forgets the cached values so the next current() reads again.
    static void reload();
};

} // namespace tavrin

#include "core/config/DeploymentConfig.h"

#include <QSettings>
#include <QStandardPaths>
#include <optional>

namespace tavrin {

namespace {

std::optional<DeploymentConfig> g_current;

QString configFilePath() {
    const QString explicitPath = qEnvironmentVariable("TAVRIN_CONFIG");
    if (!explicitPath.isEmpty()) {
        return explicitPath;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tavrin/tavrin.conf";
}

QString pick(const char* env, const QSettings& file, const QString& key, const QString& fallback) {
    const QString fromEnv = qEnvironmentVariable(env).trimmed();
    if (!fromEnv.isEmpty()) {
        return fromEnv;
    }
    const QString fromFile = file.value(key).toString().trimmed();
    return fromFile.isEmpty() ? fallback : fromFile;
}

QString withoutTrailingSlash(QString url) {
    while (url.endsWith('/')) {
        url.chop(1);
    }
    return url;
}

} // namespace

DeploymentConfig DeploymentConfig::load() {
    const QSettings file(configFilePath(), QSettings::IniFormat);
    DeploymentConfig c;
    c.apiUrl = withoutTrailingSlash(pick("TAVRIN_API_URL", file, "api_url", kDefaultApiUrl));
    // Pictures come from the back office's own host unless a separate storage host is configured.
    c.storageUrl = withoutTrailingSlash(pick("TAVRIN_STORAGE_URL", file, "storage_url", c.apiUrl));
    c.accessCode = pick("TAVRIN_ACCESS_CODE", file, "access_code", kDefaultAccessCode);
    c.caFile = pick("TAVRIN_CA_FILE", file, "ca_file", QString());
    return c;
}

const DeploymentConfig& DeploymentConfig::current() {
    if (!g_current) {
        g_current = load();
    }
    return *g_current;
}

void DeploymentConfig::reload() {
    g_current.reset();
}

} // namespace tavrin

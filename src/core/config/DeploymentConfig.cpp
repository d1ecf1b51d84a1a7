/*
 * Builds the deployment settings by asking the environment, then the parsed settings file, then a
 * default for each key, and caches the result for the process. load() drives it: each take()
 * appends a record to config.sources, and the caller may then correct that last record to the
 * value really in force, which must happen before the next take(). Order matters between keys too,
 * because some settings fall back on or override earlier ones. An interval or switch that cannot
 * be read adds a warning, and a usable value stands in for it.
 */
#include "core/config/DeploymentConfig.h"

#include "core/config/DeploymentConfigFile.h"
#include "core/services/TransportSecurity.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

namespace tavrin {

namespace {

// Empty until the first current() and again after reload(). The reset destroys the object, so a
// reference obtained from current() must not be used after reload().
std::optional<DeploymentConfig> g_current;

// One key's value from the environment, else the file, else the default, with where it came from.
class Sources {
public:
    explicit Sources(DeploymentConfigFile file)
        : m_file(std::move(file)) {}

    // An unset, empty or blank variable and an empty file value both count as not given, so the
    // search goes on to the next source. For a file value m_where keeps the line number, so that a
    // warning points to the line to correct.
    QString take(const QString& key, const QString& fallback, DeploymentConfig& config) {
        const QString variable = QStringLiteral("TAVRIN_") + key.toUpper();
        QString value = qEnvironmentVariable(variable.toLatin1().constData()).trimmed();
        m_where = variable;
        QString origin = QStringLiteral("environment ") + variable;
        if (value.isEmpty()) {
            const auto inFile = m_file.values.find(key);
            if (inFile != m_file.values.end() && !inFile->second.text.isEmpty()) {
                value = inFile->second.text;
                m_where = QStringLiteral("%1:%2").arg(m_file.path).arg(inFile->second.line);
                origin = QStringLiteral("file ") + m_where;
            } else {
                value = fallback;
                m_where = origin = QStringLiteral("default");
            }
        }
        // Recorded with the value as found; callers that normalise, clamp or hide it overwrite
        // sources.back() directly afterwards.
        config.sources.push_back(DeploymentConfig::Source{key, value, origin});
        return value;
    }
    // Where the value last taken came from, for a warning about it: "<file>:<line>" or the variable.
    const QString& where() const { return m_where; }
    const DeploymentConfigFile& file() const { return m_file; }

private:
    DeploymentConfigFile m_file;
    QString m_where;
};

// Accepts the address as printed on a back office's page: with or without the API path and trailing slashes.
QString baseAddress(QString url, const QString& knownPath) {
    // The known path loses its trailing slashes to match the stripped address: with /v2.8.1/api/,
    // bo.example/v2.8.1/api/ first loses its slash, then the path, and bo.example remains.
    const QString path = QString(knownPath).remove(QRegularExpression(QStringLiteral("/+$")));
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    if (url.endsWith(path, Qt::CaseInsensitive)) {
        url.chop(path.size());
    }
    // Cutting the path can expose more slashes: host//v2.8.1/api leaves host/ until this loop
    // runs.
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return url;
}

std::optional<bool> switchValue(const QString& text) {
    const QString value = text.toLower();
    if (value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("yes") ||
        value == QLatin1String("on")) {
        return true;
    }
    if (value == QLatin1String("0") || value == QLatin1String("false") || value == QLatin1String("no") ||
        value == QLatin1String("off")) {
        return false;
    }
    return std::nullopt;
}

void readSyncInterval(Sources& sources, DeploymentConfig& config) {
    const QString text = sources.take(QStringLiteral("sync_interval"),
                                      QString::number(DeploymentConfig::kDefaultSyncIntervalSeconds), config);
    bool valid = false;
    const int seconds = text.toInt(&valid);
    // A text such as 2m fails the whole conversion. config.syncInterval is not touched here
    // because it still holds the default from its initialiser; only the record is corrected.
    if (!valid) {
        config.warnings << QStringLiteral(
                               "%1: sync_interval saniye sayısı olmalı (\"%2\"); %3 s kullanılıyor.")
                               .arg(sources.where(), text)
                               .arg(DeploymentConfig::kDefaultSyncIntervalSeconds);
        config.sources.back().value = QString::number(DeploymentConfig::kDefaultSyncIntervalSeconds);
        return;
    }
    // Zero and negative numbers land here too: 10 and -5 both give 30 s.
    if (seconds < DeploymentConfig::kMinSyncIntervalSeconds) {
        config.warnings << QStringLiteral("%1: sync_interval en az %2 s olabilir (%3); %2 s kullanılıyor.")
                               .arg(sources.where())
                               .arg(DeploymentConfig::kMinSyncIntervalSeconds)
                               .arg(seconds);
        config.sources.back().value = QString::number(DeploymentConfig::kMinSyncIntervalSeconds);
        config.syncInterval = std::chrono::seconds(DeploymentConfig::kMinSyncIntervalSeconds);
        return;
    }
    config.syncInterval = std::chrono::seconds(seconds);
}

// An on/off setting, off by default; anything else is a warning and off.
bool readSwitch(Sources& sources, const QString& key, DeploymentConfig& config) {
    const QString text = sources.take(key, QStringLiteral("false"), config);
    const std::optional<bool> value = switchValue(text);
    if (!value) {
        config.warnings << QStringLiteral("%1: %2 için true ya da false yazın (\"%3\"); kapalı kabul edildi.")
                               .arg(sources.where(), key, text);
    }
    // Stores the meaning, not the spelling, so yes or ON is listed as true and an unrecognised
    // word as false.
    config.sources.back().value = value.value_or(false) ? QStringLiteral("true") : QStringLiteral("false");
    return value.value_or(false);
}

// "--kiosk" on the command line turns the kiosk session on whatever the file says.
void readKioskMode(Sources& sources, const QStringList& arguments, DeploymentConfig& config) {
    config.kioskMode = readSwitch(sources, QStringLiteral("kiosk_mode"), config);
    // The switch can only turn the mode on. The setting is still read first, so a bad kiosk_mode
    // value is reported even with the switch, and sources.back() is the record to overwrite.
    if (arguments.contains(QLatin1String(DeploymentConfig::kKioskSwitch))) {
        config.kioskMode = true;
        config.sources.back().value = QStringLiteral("true");
        config.sources.back().origin = QStringLiteral("command line ") + DeploymentConfig::kKioskSwitch;
    }
}

// Soaks and tests compress weeks of synchronizations into hours: an interval below the deployment floor, from
// the environment only, announced at start.
void readTestSyncInterval(DeploymentConfig& config) {
    const char* variable = "TAVRIN_TEST_SYNC_INTERVAL";
    if (!qEnvironmentVariableIsSet(variable)) {
        return;
    }
    bool valid = false;
    const int seconds = qEnvironmentVariableIntValue(variable, &valid);
    // A refused value leaves the interval chosen by readSyncInterval in force. An accepted one
    // skips the 30 s floor, so 5 sets 5 s.
    if (!valid || seconds < 1) {
        config.warnings << QStringLiteral("%1: saniye sayısı olmalı (\"%2\"); yok sayıldı.")
                               .arg(QLatin1String(variable), qEnvironmentVariable(variable));
        return;
    }
    config.syncInterval = std::chrono::seconds(seconds);
    // Needs the sync_interval record to exist already, so this must run after readSyncInterval,
    // which could otherwise also overwrite the interval set here.
    for (auto& source : config.sources) {
        if (source.key == QLatin1String("sync_interval")) {
            source.value = QString::number(seconds);
            source.origin = QStringLiteral("environment ") + QLatin1String(variable);
        }
    }
    config.warnings << QStringLiteral(
                           "%1: deneme için her %2 s'de bir senkronizasyon (mağazada kullanmayın).")
                           .arg(QLatin1String(variable))
                           .arg(seconds);
}

bool isPlainHttpElsewhere(const QString& address) {
    const QUrl url(address);
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
           !TransportSecurity::isLoopbackHost(url.host());
}

} // namespace

// DeploymentConfigFile::parse drops file lines whose key is not listed here, while take() does not
// consult the list. A setting added to load() but not here would work from the environment only.
const QStringList& DeploymentConfig::keys() {
    static const QStringList known{QStringLiteral("api_url"),       QStringLiteral("storage_url"),
                                   QStringLiteral("access_code"),   QStringLiteral("ca_file"),
                                   QStringLiteral("sync_interval"), QStringLiteral("allow_plain_http"),
                                   QStringLiteral("kiosk_mode")};
    return known;
}

QString DeploymentConfig::filePath() {
    const QString explicitPath = qEnvironmentVariable("TAVRIN_CONFIG");
    if (!explicitPath.isEmpty()) {
        return explicitPath;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tavrin/tavrin.conf";
}

DeploymentConfig DeploymentConfig::load() {
    // QCoreApplication::arguments() needs an application object; without one the list is empty and
    // the kiosk switch has no effect.
    const QStringList arguments =
        QCoreApplication::instance() != nullptr ? QCoreApplication::arguments() : QStringList();
    return load(arguments);
}

DeploymentConfig DeploymentConfig::load(const QStringList& arguments) {
    Sources sources(DeploymentConfigFile::read(filePath()));
    DeploymentConfig c;
    c.warnings = sources.file().warnings;
    // Must come before storage_url, whose fallback is the finished c.apiUrl.
    c.apiUrl = baseAddress(sources.take(QStringLiteral("api_url"), kDefaultApiUrl, c), kApiPath);
    c.sources.back().value = c.apiUrl;
    // Pictures come from the back office's own host unless a separate storage host is configured.
    c.storageUrl = baseAddress(sources.take(QStringLiteral("storage_url"), c.apiUrl, c), kStoragePath);
    c.sources.back().value = c.storageUrl;
    c.accessCode = sources.take(QStringLiteral("access_code"), kDefaultAccessCode, c);
    // Only the length is listed: a nine-character code shows as (9 characters, hidden).
    c.sources.back().value = QStringLiteral("(%1 characters, hidden)").arg(c.accessCode.size());
    c.caFile = sources.take(QStringLiteral("ca_file"), QString(), c);
    readSyncInterval(sources, c);
    readTestSyncInterval(c);
    c.allowPlainHttp = readSwitch(sources, QStringLiteral("allow_plain_http"), c);
    readKioskMode(sources, arguments, c);
    return c;
}

const DeploymentConfig& DeploymentConfig::current() {
    // The warnings are printed inside this branch, so they appear once per load and not at every
    // call.
    if (!g_current) {
        g_current = load();
        for (const QString& warning : g_current->warnings) {
            qWarning().noquote() << QStringLiteral("[DeploymentConfig] ") + warning;
        }
        if (g_current->allowPlainHttp && isPlainHttpElsewhere(g_current->apiUrl)) {
            qWarning().noquote() << QStringLiteral("[DeploymentConfig] allow_plain_http açık: %1 adresine "
                                                   "kullanıcı adı, şifre ve oturum anahtarı şifrelenmeden "
                                                   "gidiyor.")
                                        .arg(g_current->apiUrl);
        }
    }
    return *g_current;
}

void DeploymentConfig::reload() {
    g_current.reset();
}

} // namespace tavrin

/*
 * Checks how DeploymentConfig::load combines a settings file, environment variables and
 * command-line arguments, and what it reports about the result. A test writes its file into a
 * temporary folder, which also points TAVRIN_CONFIG at it, sets overriding variables where needed,
 * then loads and compares values, recorded origins and warnings. The file and the variables have
 * to be in place before load is called, because the returned object is a snapshot. Environment
 * variables belong to the whole process, so the fixture removes them after each test.
 */
#include "core/config/DeploymentConfig.h"
#include "core/services/TransportSecurity.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

// A settings file of the test's own, named through TAVRIN_CONFIG; the variables a test sets are cleared
// after.
class DeploymentConfigTest : public ::testing::Test {
protected:
    // A variable left set would override the file of the next test in the same process, so a
    // variable newly used by a test has to join this list. Unsetting one that was never set does
    // no harm.
    void TearDown() override {
        for (const char* name : {"TAVRIN_CONFIG", "TAVRIN_API_URL", "TAVRIN_SYNC_INTERVAL",
                                 "TAVRIN_ACCESS_CODE", "TAVRIN_KIOSK_MODE", "TAVRIN_TEST_SYNC_INTERVAL"}) {
            qunsetenv(name);
        }
    }
    // Every call uses the same path and truncates it, so a test can call this repeatedly and each
    // load sees just the latest text. The path is returned because warnings and origins begin with
    // it or contain it.
    QString write(const QByteArray& text) {
        const QString path = dir.filePath(QStringLiteral("tavrin.conf"));
        QFile file(path);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // QFile buffers what is written; closing flushes it, so load finds the complete text.
        file.close();
        qputenv("TAVRIN_CONFIG", path.toUtf8());
        return path;
    }
    // The result points into config.sources, so it is valid only while that config lives. An
    // unknown key gives nullptr.
    static const DeploymentConfig::Source* source(const DeploymentConfig& config, const char* key) {
        for (const auto& entry : config.sources) {
            if (entry.key == QLatin1String(key)) {
                return &entry;
            }
        }
        return nullptr;
    }

    QTemporaryDir dir;
};

TEST_F(DeploymentConfigTest, MistakesInTheFileAreNamedByLineAndTheRestIsTaken) {
    const QString path = write("# comment\n"
                               "[General]\n"
                               "api_url = https://bo.example/v2.8.1/api/\n"
                               "api_ur = https://typo.example\n"
                               "sync_interval 60\n"
                               "; another comment\n"
                               "sync_interval = 10\n"
                               "access_code = \"1234\"\n");
    const DeploymentConfig config = DeploymentConfig::load();
    // The version and API path are cut off, leaving the base address.
    EXPECT_EQ(config.apiUrl, QStringLiteral("https://bo.example"));
    EXPECT_EQ(config.accessCode, QStringLiteral("1234"));
    EXPECT_EQ(config.syncInterval, std::chrono::seconds(30)) << "raised to the least allowed";
    // Fatal, because the indexing below needs all four entries.
    ASSERT_EQ(config.warnings.size(), 4) << config.warnings.join('\n').toStdString();
    EXPECT_TRUE(config.warnings[0].startsWith(path + ":2: bölüm başlığı [General]"));
    EXPECT_TRUE(config.warnings[1].startsWith(path + ":4: bilinmeyen ayar \"api_ur\""));
    EXPECT_TRUE(config.warnings[2].startsWith(path + ":5: anlaşılmayan satır"));
    EXPECT_TRUE(config.warnings[3].startsWith(path + ":7: sync_interval en az 30 s"));
}

TEST_F(DeploymentConfigTest, AddressesAreTakenBareOrWithTheirPath) {
    // An empty storage means that the storage_url line is left out of the file altogether.
    struct Case {
        const char* api;
        const char* storage;
        const char* expectedApi;
        const char* expectedStorage;
    };
    // Only the version and API ending is dropped: a port such as 8443 stays, and
    // "/tavrin/v2.8.1/API/" becomes "/tavrin", so the match ignores case. For storage the
    // "/storage" ending goes in the same way.
    const Case cases[] = {
        {"https://bo.example", "", "https://bo.example", "https://bo.example"},
        {"https://bo.example/", "https://img.example/storage/", "https://bo.example", "https://img.example"},
        {"https://bo.example:8443/v2.8.1/api/", "https://img.example/storage", "https://bo.example:8443",
         "https://img.example"},
        {"https://bo.example/v2.8.1/api", "https://img.example", "https://bo.example", "https://img.example"},
        {"https://bo.example/tavrin/v2.8.1/API/", "", "https://bo.example/tavrin",
         "https://bo.example/tavrin"},
    };
    for (const Case& c : cases) {
        write("api_url = " + QByteArray(c.api) + "\n" +
              (QByteArray(c.storage).isEmpty() ? QByteArray()
                                               : "storage_url = " + QByteArray(c.storage) + "\n"));
        const DeploymentConfig config = DeploymentConfig::load();
        EXPECT_EQ(config.apiUrl, QString::fromLatin1(c.expectedApi)) << c.api;
        // Without a storage_url the storage address equals the already shortened API address.
        EXPECT_EQ(config.storageUrl, QString::fromLatin1(c.expectedStorage)) << c.storage;
        EXPECT_TRUE(config.warnings.isEmpty()) << config.warnings.join('\n').toStdString();
    }
}

TEST_F(DeploymentConfigTest, EachValueSaysWhereItCameFromAndTheAccessCodeStaysHidden) {
    // The blank second line is legal. The interval of 300 is there to lose against the 45 from the
    // environment.
    const QString path = write("api_url = https://bo.example\n\naccess_code = 98765\nsync_interval = 300\n");
    qputenv("TAVRIN_SYNC_INTERVAL", "45");
    const DeploymentConfig config = DeploymentConfig::load();
    EXPECT_EQ(config.syncInterval, std::chrono::seconds(45));
    EXPECT_EQ(source(config, "api_url")->origin, "file " + path + ":1");
    EXPECT_EQ(source(config, "sync_interval")->origin, QStringLiteral("environment TAVRIN_SYNC_INTERVAL"));
    // A key set nowhere still gets an entry, so the list describes the complete configuration.
    EXPECT_EQ(source(config, "ca_file")->origin, QStringLiteral("default"));
    EXPECT_EQ(source(config, "allow_plain_http")->value, QStringLiteral("false"));
    EXPECT_FALSE(source(config, "access_code")->value.contains(QStringLiteral("98765")));
    // Ties the list to keys(): a key added there without a recorded source makes the sizes differ.
    EXPECT_EQ(config.sources.size(), static_cast<size_t>(DeploymentConfig::keys().size()));
}

TEST_F(DeploymentConfigTest, PlainHttpElsewhereOnlyWithTheExplicitSetting) {
    write("api_url = http://10.1.2.3:8686\nallow_plain_http = yes\n");
    const DeploymentConfig allowed = DeploymentConfig::load();
    EXPECT_TRUE(allowed.allowPlainHttp);
    const QUrl lan(QStringLiteral("http://10.1.2.3:8686/v2.8.1/api/op-Users/login"));
    // An empty optional means the address is accepted; a refusal carries its reason as text.
    EXPECT_FALSE(TransportSecurity::refusalReason(lan, allowed.allowPlainHttp));
    const auto refused = TransportSecurity::refusalReason(lan, false);
    ASSERT_TRUE(refused);
    // The refusal has to name the setting that would permit the address, so the reader knows what
    // to change.
    EXPECT_TRUE(refused->contains(QStringLiteral("allow_plain_http"))) << refused->toStdString();

    write("allow_plain_http = sometimes\n");
    const DeploymentConfig unclear = DeploymentConfig::load();
    EXPECT_FALSE(unclear.allowPlainHttp);
    ASSERT_EQ(unclear.warnings.size(), 1);
    EXPECT_TRUE(unclear.warnings[0].contains(QStringLiteral(":1: allow_plain_http")))
        << unclear.warnings[0].toStdString();
}

TEST_F(DeploymentConfigTest, KioskModeFromTheFileTheEnvironmentOrTheCommandLine) {
    struct Case {
        // An empty text still replaces the file of the previous row, while a null environment
        // means the variable is unset.
        const char* file;
        const char* environment;
        QStringList arguments;
        bool expected;
        const char* origin; // how the source starts
        bool warned;
    };
    const QStringList kiosk{QStringLiteral("tavrin"), QStringLiteral("--kiosk")};
    const QStringList plain{QStringLiteral("tavrin")};
    // The rows fix the precedence: command line, then environment, then file, then default. With
    // "yes" in the file and "no" in the environment the result is false, while --kiosk wins over
    // both being off. An unclear word such as "always" gives false and a warning, but the origin
    // is still the file. "--kiosk=no" is not the --kiosk switch and changes nothing.
    const Case cases[] = {
        {"", nullptr, plain, false, "default", false},
        {"kiosk_mode = true\n", nullptr, plain, true, "file ", false},
        {"kiosk_mode = on\n", nullptr, plain, true, "file ", false},
        {"kiosk_mode = 0\n", nullptr, plain, false, "file ", false},
        {"kiosk_mode = always\n", nullptr, plain, false, "file ", true},
        {"kiosk_mode = yes\n", "no", plain, false, "environment TAVRIN_KIOSK_MODE", false},
        {"", nullptr, kiosk, true, "command line --kiosk", false},
        {"kiosk_mode = false\n", "off", kiosk, true, "command line --kiosk", false},
        {"", nullptr, {QStringLiteral("tavrin"), QStringLiteral("--kiosk=no")}, false, "default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " | " + (c.environment ? c.environment : "-") + " | " +
                     c.arguments.join(' ').toStdString());
        write(c.file);
        if (c.environment != nullptr) {
            qputenv("TAVRIN_KIOSK_MODE", c.environment);
        } else {
            // Without this the "off" of the last but one row would survive into the last, whose
            // origin would then be the environment instead of the default.
            qunsetenv("TAVRIN_KIOSK_MODE");
        }
        const DeploymentConfig config = DeploymentConfig::load(c.arguments);
        EXPECT_EQ(config.kioskMode, c.expected);
        const auto* entry = source(config, "kiosk_mode");
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->origin.startsWith(QLatin1String(c.origin))) << entry->origin.toStdString();
        EXPECT_EQ(entry->value, c.expected ? QStringLiteral("true") : QStringLiteral("false"));
        EXPECT_EQ(!config.warnings.isEmpty(), c.warned) << config.warnings.join('\n').toStdString();
    }
}

// An ordinary sync_interval is raised to 30 seconds, but this variable gets its 3 seconds through
// and also beats the 300 in the file. The warning is what makes such a setting noticeable.
TEST_F(DeploymentConfigTest, TheTestSyncIntervalGoesBelowTheFloorAndSaysSo) {
    write("sync_interval = 300\n");
    qputenv("TAVRIN_TEST_SYNC_INTERVAL", "3");
    const DeploymentConfig config = DeploymentConfig::load({});
    EXPECT_EQ(config.syncInterval, std::chrono::seconds(3));
    EXPECT_EQ(source(config, "sync_interval")->origin,
              QStringLiteral("environment TAVRIN_TEST_SYNC_INTERVAL"));
    ASSERT_EQ(config.warnings.size(), 1);
    EXPECT_TRUE(config.warnings[0].startsWith(QStringLiteral("TAVRIN_TEST_SYNC_INTERVAL")));

    // Zero is not a usable interval, so the variable is ignored and the file's 300 applies again.
    qputenv("TAVRIN_TEST_SYNC_INTERVAL", "0");
    const DeploymentConfig refused = DeploymentConfig::load({});
    EXPECT_EQ(refused.syncInterval, std::chrono::seconds(300)) << "a nonsense value must leave the setting";
}

} // namespace
} // namespace tavrin

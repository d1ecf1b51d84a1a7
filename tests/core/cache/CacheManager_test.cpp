/*
 * Tests the settings and session store that keeps its values in one JSON file. Calls are tasks
 * that the tests wait for one at a time; init has to finish before values are read or written, and
 * flush or destroying the store brings changes to the disk. Most tests create several stores one
 * after another on the same temporary folder, which acts like restarting the program. Token and
 * password are sealed before they are written while the other values stay readable, so some tests
 * look at the raw file as well. The last tests cover the file class beneath the store and the
 * settings model.
 */
#include "AwaitTask.h"
#include "DebugLineCapture.h"
#include "core/cache/CacheManager.h"
#include "core/cache/PreferencesFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavrin {
namespace {

using test::awaitTask;

int modeOf(const QString& path) {
    struct stat info {};
    // The mask keeps only the permission bits. A missing file gives -1, which matches no mode, so
    // the checks also fail when the file was never created.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Windows seals with DPAPI: no key file, and the user profile's access rules in place of mode bits.
#ifdef _WIN32
constexpr bool kKeyFileAndModes = false;
#else
// Elsewhere the key lies in a file of its own and access is governed by mode bits, so tests can
// check both.
constexpr bool kKeyFileAndModes = true;
#endif

class CacheManagerTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString dir() const { return m_dir.path(); }
    QString storePath() const { return dir() + "/preferences.json"; }

    // Opens a new store on the test's folder and waits until it has loaded. The caller owns it; an
    // earlier store should be destroyed first, so that its pending writes are on disk.
    std::unique_ptr<CacheManager> loaded() {
        auto store = std::make_unique<CacheManager>(dir());
        awaitTask(store->init());
        return store;
    }
    // Replaces the whole file, and closes it on return, so a store loaded afterwards sees exactly
    // these bytes.
    void writeStoreFile(const QByteArray& bytes) {
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one look the same here, so a test that checks for absent text
    // must first check that there are bytes at all.
    QByteArray storeFileBytes() {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(CacheManagerTest, EmptyStoreGivesDefaults) {
    auto store = loaded();
    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_FALSE(store->getIsTestMode());
    EXPECT_EQ(store->getSettings(), AppSettingsModel(8, true, "vexa"));
    EXPECT_FALSE(store->getSettings().isTestMode());
    EXPECT_FALSE(store->getToken());
    EXPECT_FALSE(store->getFirmaId());
    EXPECT_FALSE(store->getSubeName());
    EXPECT_FALSE(store->getLastSyncTime());
}

TEST_F(CacheManagerTest, BeforeInitReadsAreDefaultsAndWritesDoNothing) {
    // init is deliberately not called: reads give defaults, saves are dropped, deleteAll reports
    // false, and even a flush leaves no file behind.
    CacheManager store(dir());
    awaitTask(store.saveToken("t"));
    awaitTask(store.saveFirmaAndSube(1, "F", 2, "S"));
    EXPECT_FALSE(store.getToken());
    EXPECT_FALSE(store.isLoggedIn());
    EXPECT_FALSE(awaitTask(store.deleteAll()));
    awaitTask(store.flush());
    EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(CacheManagerTest, LoggedInNeedsNonEmptyTokenAndFirm) {
    struct Case {
        std::optional<QString> token;
        std::optional<qint64> firmaId;
        bool loggedIn;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false}, {"", 42, false},   {"tok", std::nullopt, false},
        {std::nullopt, 42, false},           {"tok", 42, true},
    };
    for (const Case& c : cases) {
        auto store = loaded();
        // All cases share one folder, and each store writes its values out when destroyed, so what
        // the previous case left must be removed.
        awaitTask(store->deleteAll());
        // No token means the key is never written, while an empty string is saved as such; both
        // must count as logged out.
        if (c.token) {
            awaitTask(store->saveToken(*c.token));
        }
        awaitTask(store->saveFirmaAndSube(c.firmaId, std::nullopt, std::nullopt, std::nullopt));
        EXPECT_EQ(store->isLoggedIn(), c.loggedIn) << c.token.value_or("<none>").toStdString();
    }
}

TEST_F(CacheManagerTest, PartialWritesLeaveOtherKeys) {
    auto store = loaded();
    awaitTask(store->saveFirmaAndSube(1, "Firma A", 3, "Şube 3"));
    // An absent argument leaves the stored value alone and does not clear it: the firm changes
    // from 1 to 2 while the branch stays 3.
    awaitTask(store->saveFirmaAndSube(2, "Firma B", std::nullopt, std::nullopt));
    EXPECT_EQ(store->getFirmaId(), 2);
    EXPECT_EQ(store->getFirmaName(), "Firma B");
    EXPECT_EQ(store->getSubeId(), 3);
    EXPECT_EQ(store->getSubeName(), "Şube 3");

    awaitTask(store->saveUserInfo("Ayşe Yılmaz", "u-1"));
    awaitTask(store->saveUserInfo(std::nullopt, "u-2"));
    EXPECT_EQ(store->getUserId(), "u-2");
}

TEST_F(CacheManagerTest, ClearSessionKeepsCredentialsSettingsAndSyncInfo) {
    auto store = loaded();
    awaitTask(store->saveToken("tok"));
    awaitTask(store->saveUserInfo("Ad Soyad", "u-1"));
    awaitTask(store->saveFirmaAndSube(1, "F", 2, "S"));
    // Credentials, settings, test mode and sync info do not belong to the session, so they have to
    // outlive clearSession.
    awaitTask(store->saveCredentials("kasiyer", "gizli"));
    awaitTask(store->saveSettings(AppSettingsModel(15, false, "other")));
    awaitTask(store->saveIsTestMode(true));
    awaitTask(store->saveSyncInfo(1234));

    awaitTask(store->clearSession());
    EXPECT_FALSE(store->getToken());
    EXPECT_FALSE(store->getUserId());
    EXPECT_FALSE(store->getFirmaId());
    EXPECT_FALSE(store->getFirmaName());
    EXPECT_FALSE(store->getSubeId());
    EXPECT_FALSE(store->getSubeName());
    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_EQ(store->getSavedUsername(), "kasiyer");
    EXPECT_EQ(store->getSavedPassword(), "gizli");
    EXPECT_EQ(store->getSettings(), AppSettingsModel(15, false, "other"));
    EXPECT_TRUE(store->getIsTestMode());
    EXPECT_TRUE(store->getLastSyncTime());

    // The writes must reach the disk before the file is read directly.
    awaitTask(store->flush());
    const QJsonObject onDisk = QJsonDocument::fromJson(storeFileBytes()).object();
    EXPECT_FALSE(onDisk.contains("user_fullname"));
    EXPECT_EQ(onDisk.value("kiosk_last_sync_count").toInteger(), 1234);
}

TEST_F(CacheManagerTest, EveryValueSurvivesAReload) {
    {
        auto store = loaded();
        awaitTask(store->saveToken("tok-1"));
        awaitTask(store->saveUserInfo("Ad", "u-7"));
        awaitTask(store->saveCredentials("kasiyer", "parola"));
        // The first number is 2^53 + 1, which a double cannot hold; passing through one would turn
        // the final 3 into a 2. The -1 must come back as a real id and not as "none".
        awaitTask(store->saveFirmaAndSube(9007199254740993LL, "F", -1, "S"));
        awaitTask(store->saveIsTestMode(true));
        awaitTask(store->saveSettings(AppSettingsModel(0, false, "vexa")));
        awaitTask(store->saveSyncInfo(100000));
        // no flush: destroying the store must write everything out
    }
    auto store = loaded();
    EXPECT_EQ(store->getToken(), "tok-1");
    EXPECT_EQ(store->getUserId(), "u-7");
    EXPECT_EQ(store->getSavedUsername(), "kasiyer");
    EXPECT_EQ(store->getSavedPassword(), "parola");
    EXPECT_EQ(store->getFirmaId(), 9007199254740993LL);
    EXPECT_EQ(store->getSubeId(), -1);
    EXPECT_TRUE(store->getIsTestMode());
    EXPECT_EQ(store->getSettings(), AppSettingsModel(0, false, "vexa"));
    EXPECT_TRUE(store->isLoggedIn());
}

TEST_F(CacheManagerTest, DeleteAllEmptiesTheStoreOnDiskToo) {
    auto store = loaded();
    awaitTask(store->saveToken("tok"));
    awaitTask(store->saveSettings(AppSettingsModel(20, false, "x")));
    EXPECT_TRUE(awaitTask(store->deleteAll()));
    EXPECT_FALSE(store->getToken());
    EXPECT_EQ(store->getSettings(), AppSettingsModel());
    // Destroying the store first makes the next line read from the disk, not from memory.
    store.reset();
    EXPECT_FALSE(loaded()->getToken());
}

TEST_F(CacheManagerTest, CredentialsNeverReachTheDiskInPlainText) {
    // Letters beyond ASCII show that sealing and opening keep the text's encoding intact.
    const QString token = "eyJhbGciOi.TOKEN-Şifre-123";
    const QString password = "P@ssw0rd-ğüşöç";
    {
        auto store = loaded();
        awaitTask(store->saveToken(token));
        awaitTask(store->saveCredentials("kasiyer", password));
        awaitTask(store->flush());
    }
    const QByteArray bytes = storeFileBytes();
    // Without this, the checks for absent text would pass on a missing file.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains(token.toUtf8()));
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    // A fragment catches the case where the token is stored in pieces or with only its special
    // letters escaped.
    EXPECT_FALSE(bytes.contains("TOKEN"));
    EXPECT_TRUE(bytes.contains("kasiyer"));
    const QJsonObject onDisk = QJsonDocument::fromJson(bytes).object();
    EXPECT_TRUE(onDisk.contains("auth_token"));
    EXPECT_TRUE(onDisk.contains("auth_password"));

    if (kKeyFileAndModes) {
        // Both files may be read and written by their owner only.
        EXPECT_EQ(modeOf(storePath()), 0600);
        EXPECT_EQ(modeOf(dir() + "/credential.key"), 0600);
    }

    // A new store has to find the key again and open what the first one sealed.
    auto store = loaded();
    EXPECT_EQ(store->getToken(), token);
    EXPECT_EQ(store->getSavedPassword(), password);
}

TEST_F(CacheManagerTest, FirstSaveCreatesTheFolderAndKeepsTheSealedCredentials) {
    // Three levels of missing folders, so the first save has to create the whole path.
    const QString folder = dir() + "/not/yet/Tavrin";
    {
        CacheManager store(folder);
        awaitTask(store.init());
        EXPECT_TRUE(awaitTask(store.saveToken("tok-1")));
        EXPECT_TRUE(awaitTask(store.saveCredentials("kasiyer", "parola")));
    }
    EXPECT_TRUE(QFile::exists(folder + "/preferences.json"));
    if (kKeyFileAndModes) {
        // The folder itself is closed to others too, not just the files in it.
        EXPECT_EQ(modeOf(folder), 0700);
        EXPECT_EQ(modeOf(folder + "/credential.key"), 0600);
        EXPECT_EQ(modeOf(folder + "/preferences.json"), 0600);
    }
    CacheManager store(folder);
    awaitTask(store.init());
    // If the key had not been kept on the first save, this store could not open the token.
    EXPECT_EQ(store.getToken(), "tok-1");
    EXPECT_EQ(store.getSavedPassword(), "parola");
}

TEST_F(CacheManagerTest, SealedValueThatCannotBeOpenedReadsAsNone) {
    {
        auto store = loaded();
        awaitTask(store->saveToken("tok"));
        awaitTask(store->saveCredentials("kasiyer", "parola"));
        awaitTask(store->saveFirmaAndSube(5, std::nullopt, std::nullopt, std::nullopt));
    }
    // token altered on disk, password sealed under a key that is gone
    QJsonObject onDisk = QJsonDocument::fromJson(storeFileBytes()).object();
    // flip one bit of the sealed bytes, past the prefix and the nonce
    QString stored = onDisk.value("auth_token").toString();
    // Base64 never contains a colon, so the last one marks where the prefix ends.
    const qsizetype prefix = stored.lastIndexOf(':') + 1;
    QByteArray sealed = QByteArray::fromBase64(stored.mid(prefix).toLatin1());
    // The bit is flipped in the decoded bytes, so the text stays valid Base64 and only the check
    // on the sealed content can notice the change.
    sealed[sealed.size() - 1] = char(sealed[sealed.size() - 1] ^ 0x01);
    const QString tampered = stored.left(prefix) + QString::fromLatin1(sealed.toBase64());
    onDisk.insert("auth_token", tampered);
    // The store that wrote the file is already destroyed, so no late write can undo this change.
    writeStoreFile(QJsonDocument(onDisk).toJson());

    auto store = loaded();
    // Only the altered value is lost; the password, sealed on its own, and the plain firm id still
    // load.
    EXPECT_FALSE(store->getToken());
    EXPECT_EQ(store->getSavedPassword(), "parola");
    EXPECT_EQ(store->getFirmaId(), 5);

    if (!kKeyFileAndModes) {
        return; // the rest takes the key away
    }
    store.reset();
    ASSERT_TRUE(QFile::remove(dir() + "/credential.key"));
    store = loaded();
    // Without the key the sealed password reads as none, while the username, stored in plain text,
    // is still there.
    EXPECT_FALSE(store->getSavedPassword());
    EXPECT_EQ(store->getSavedUsername(), "kasiyer");
    EXPECT_FALSE(store->isLoggedIn());
}

TEST_F(CacheManagerTest, UnreadableStoreIsMovedAsideAndStartsEmpty) {
    // A cut-off object, an empty file, valid JSON that is not an object, and bytes that are not
    // JSON: each must be treated as unreadable.
    const QByteArray cases[] = {"{\"auth_username\": \"kas", "", "[1, 2, 3]", "\xff\xfe garbage"};
    for (const QByteArray& content : cases) {
        // Starts every case with a new folder, so that only one moved file can be found below.
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        writeStoreFile(content);
        std::unique_ptr<CacheManager> store;
        QStringList messages;
        {
            // The capture covers just the load, so later output cannot change the count of one
            // message.
            const test::DebugLineCapture console;
            store = loaded();
            messages = console.lines();
        }

        EXPECT_FALSE(store->getSavedUsername());
        ASSERT_EQ(messages.size(), 1) << content.toStdString();
        EXPECT_TRUE(messages.front().startsWith("[CacheManager] ")) << messages.front().toStdString();
        const QStringList aside = QDir(dir()).entryList({"preferences.json.broken-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir() + "/" + aside.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The old file is kept byte for byte, so its content can still be recovered by hand.
        EXPECT_EQ(kept.readAll(), content);

        // Starting empty must leave a store that works: a new value is saved and read back after a
        // reload.
        awaitTask(store->saveCredentials("yeni", "p"));
        store.reset();
        EXPECT_EQ(loaded()->getSavedUsername(), "yeni");
    }
}

TEST_F(CacheManagerTest, LastSyncTimeReadsIsoTextAndIgnoresAnythingElse) {
    struct Case {
        const char* stored;
        std::optional<QDateTime> expected;
    };
    const QDate day(2026, 12, 14);
    // Without a zone the text is local time. Digits past the milliseconds are cut off, so .123456
    // becomes .123, and a date that cannot exist, such as month 13, counts as none.
    const Case cases[] = {
        {"2026-12-14T15:57:35.123", QDateTime(day, QTime(15, 57, 35, 123))},
        {"2026-12-14T15:57:35.123456", QDateTime(day, QTime(15, 57, 35, 123))},
        {"2026-12-14T15:57:35", QDateTime(day, QTime(15, 57, 35))},
        {"dün akşam", std::nullopt},
        {"", std::nullopt},
        {"2026-13-40T99:00:00", std::nullopt},
    };
    for (const Case& c : cases) {
        writeStoreFile(QJsonDocument(QJsonObject{{"kiosk_last_sync_time", c.stored}}).toJson());
        EXPECT_EQ(loaded()->getLastSyncTime(), c.expected) << c.stored;
    }
}

TEST_F(CacheManagerTest, SaveSyncInfoStoresNowInLocalIsoForm) {
    auto store = loaded();
    // One millisecond of slack, so that a small difference in rounding does not fail the lower
    // bound.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    awaitTask(store->saveSyncInfo(42));
    awaitTask(store->flush());
    const QString text =
        QJsonDocument::fromJson(storeFileBytes()).object().value("kiosk_last_sync_time").toString();
    // Three or six fraction digits are accepted, and the anchors rule out a zone suffix.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$")
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    ASSERT_TRUE(store->getLastSyncTime());
    EXPECT_GE(*store->getLastSyncTime(), before);
    EXPECT_LE(*store->getLastSyncTime(), QDateTime::currentDateTime());
}

// The run's session check reads the file before every unit it writes and reuses the last read while the
// file is unchanged: a change by another process must still be seen at once, also one of the same size made
// within the same millisecond.
TEST(PreferencesFileReuse, EveryChangeByAnotherWriterIsSeenAtOnce) {
    QTemporaryDir dir;
    PreferencesFile reader(dir.path(), {QStringLiteral("auth_token")});
    // A second object on the same folder plays the other process; the two share nothing but the
    // file.
    PreferencesFile otherProcess(dir.path(), {QStringLiteral("auth_token")});
    // Each state differs from the one before, so an outdated cached read shows up as a mismatch.
    // The empty state checks that a vanished file counts as a change too.
    const std::vector<QJsonObject> states = {
        {{"auth_token", "aaaa"}, {"firma_id", 1}}, {{"auth_token", "bbbb"}, {"firma_id", 1}}, // same size
        {{"auth_token", "bbbb"}, {"firma_id", 2}}, {}, // signed out and reset: no file
        {{"auth_token", "cccc"}, {"firma_id", 2}},
    };
    for (const QJsonObject& state : states) {
        // save returns an error if there is one, so no value means it succeeded.
        ASSERT_FALSE(otherProcess.save(state).has_value());
        EXPECT_EQ(reader.loadUnlessUnchanged().values, state) << QJsonDocument(state).toJson().constData();
        // Nothing was written in between, so this read may reuse the earlier result and must still
        // give the same values.
        EXPECT_EQ(reader.loadUnlessUnchanged().values, state) << "read again unchanged";
    }
}

TEST(AppSettingsModel, CopyWithReplacesOnlyGivenFields) {
    const AppSettingsModel base(15, true, "custom");
    EXPECT_EQ(base.copyWith(std::nullopt, false), AppSettingsModel(15, false, "custom"));
    // 0 is a given value and replaces the 15; only an absent argument keeps the old field.
    EXPECT_EQ(base.copyWith(0), AppSettingsModel(0, true, "custom"));
    EXPECT_EQ(base.copyWith(), base);
    EXPECT_FALSE(base.copyWith(3, false).isTestMode());
}

} // namespace
} // namespace tavrin

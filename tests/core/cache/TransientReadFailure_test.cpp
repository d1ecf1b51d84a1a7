// A passing failure to open or read the preferences or the credential key (too many open files, a read
// error) is not damage: nothing intact is replaced, renamed or written over, and the next read gets it all.

#include "AwaitTask.h"
#include "DebugLineCapture.h"
#include "FailingFileCalls.h"
#include "core/cache/CacheManager.h"
#include "core/cache/PreferencesFile.h"
#include "core/cache/SodiumCredentialSeal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DebugLineCapture;
using test::FailingFileCalls;
using Call = FailingFileCalls::Call;

const QString kKey = QStringLiteral("credential.key");
const QString kPreferences = QStringLiteral("preferences.json");

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the permission bits without the file type, or -1 when stat fails, which matches no
// expected mode.
int modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Says which call on which file fails and with what errno; name labels the assertion messages.
struct Failure {
    const char* name;
    QString fileName;
    Call call;
    int error;
};

// Each test starts from a store written with the real calls and closed again, its key and
// preferences in separate folders. The bytes of both files are kept in memory, so a test can run
// another store over failing calls and then show that neither file changed.
class TransientReadFailure : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        // A signed-in terminal with remembered credentials, the key apart from the data.
        auto store = open(FileSystemCalls::real());
        ASSERT_TRUE(awaitTask(store->init()));
        ASSERT_TRUE(awaitTask(store->saveToken(QStringLiteral("tok-1"))));
        ASSERT_TRUE(awaitTask(store->saveCredentials(QStringLiteral("kasiyer"), QStringLiteral("parola"))));
        ASSERT_TRUE(
            awaitTask(store->saveFirmaAndSube(7, QStringLiteral("Firma"), 3, QStringLiteral("Şube"))));
        store.reset();
        m_keyBytes = bytesOf(keyPath());
        m_storeBytes = bytesOf(storePath());
        ASSERT_EQ(m_keyBytes.size(), 32);
    }

    QString dataDir() const { return m_home.filePath(QStringLiteral("data/Tavrin")); }
    QString keyDir() const { return m_home.filePath(QStringLiteral("state/Tavrin")); }
    QString keyPath() const { return keyDir() + "/" + kKey; }
    QString storePath() const { return dataDir() + "/" + kPreferences; }

    // The store goes on using calls after this returns: rules added after init still take effect.
    // The tests therefore declare their FailingFileCalls before the store, so that it is destroyed
    // after it.
    std::unique_ptr<CacheManager> open(FileSystemCalls& calls) {
        return std::make_unique<CacheManager>(dataDir(), keyDir(), calls);
    }
    // The listings catch what comparing bytes would miss: a renamed copy or another visible file
    // left beside the intact ones.
    void expectFilesUntouched() {
        EXPECT_EQ(bytesOf(keyPath()), m_keyBytes);
        EXPECT_EQ(bytesOf(storePath()), m_storeBytes);
        EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{kPreferences});
        EXPECT_EQ(QDir(keyDir()).entryList(QDir::Files), QStringList{kKey});
    }
    static void expectSignedIn(const CacheManager& store) {
        EXPECT_EQ(store.getToken(), QStringLiteral("tok-1"));
        EXPECT_EQ(store.getSavedPassword(), QStringLiteral("parola"));
        EXPECT_EQ(store.getSubeName(), QStringLiteral("Şube"));
        EXPECT_TRUE(store.isLoggedIn());
    }

    QTemporaryDir m_home;
    QByteArray m_keyBytes;
    QByteArray m_storeBytes;
};

// Tests pick rows by index: 0, 1 and 6 fail the key, 2 to 5 the preferences, so inserting a row in
// between changes what they cover. The rows copy kKey and kPreferences, which must stay defined
// above, as globals of one file are initialized in order. In the ENOENT rows the file is there
// although the open says it is missing.
const Failure kFailures[] = {
    {"key open, too many open files", kKey, Call::open, EMFILE},
    {"key read error", kKey, Call::read, EIO},
    {"preferences open, too many open files", kPreferences, Call::open, EMFILE},
    {"preferences open, no memory", kPreferences, Call::open, ENOMEM},
    {"preferences read error", kPreferences, Call::read, EIO},
    {"preferences open says missing", kPreferences, Call::open, ENOENT},
    {"key open says missing", kKey, Call::open, ENOENT},
};

TEST_F(TransientReadFailure, OneFailedCallIsTriedAgainAndLosesNothing) {
    for (const Failure& failure : kFailures) {
        FailingFileCalls calls;
        calls.fail(failure.fileName, failure.call, failure.error);
        auto store = open(calls);
        EXPECT_TRUE(awaitTask(store->init())) << failure.name;
        expectSignedIn(*store);
        expectFilesUntouched();
        // Two or more calls mean the failing call was reached and another followed it; without
        // this check the test would also pass if the rule never applied.
        EXPECT_GE(calls.calls(failure.fileName, failure.call), 2) << failure.name;
    }
}

TEST_F(TransientReadFailure, FailureThatLastsIsReportedAndNothingIsWritten) {
    for (const Failure& failure : kFailures) {
        FailingFileCalls calls;
        // The rule covers calls 1 to 1000, so the save, the reset and the reload further down meet
        // the failure as well as init.
        calls.fail(failure.fileName, failure.call, failure.error, 1000);
        auto store = open(calls);
        QStringList lines;
        {
            // Captures during init alone, so the later calls that fail too add nothing to the
            // lines checked below.
            const DebugLineCapture console;
            EXPECT_FALSE(awaitTask(store->init())) << failure.name;
            lines = console.lines();
        }
        EXPECT_FALSE(store->isLoaded());
        EXPECT_TRUE(store->loadFailure()) << failure.name;
        // One line for the whole load, however many attempts failed; lines with other text do not
        // count here.
        EXPECT_TRUE(lines.filter(QStringLiteral("[CacheManager] Tercihler yüklenemedi")).size() == 1)
            << failure.name << ": " << lines.join('\n').toStdString();
        EXPECT_FALSE(store->getToken());
        // Nothing the operator does meanwhile replaces the intact file with an almost empty store.
        EXPECT_FALSE(awaitTask(store->saveIsTestMode(true)));
        EXPECT_FALSE(awaitTask(store->deleteAll()));
        EXPECT_FALSE(awaitTask(store->reloadFromDisk()));
        // The store goes first, so a write made while it is destroyed would show up in the check
        // too.
        store.reset();
        expectFilesUntouched();
    }
}

TEST_F(TransientReadFailure, StoreThatCouldNotBeReadTakesTheFileOverOnceItReadsAgain) {
    FailingFileCalls calls;
    // Opens 1 to kReadAttempts fail, which is enough to make init give up; the reload then gets
    // past the end of that range.
    calls.fail(kPreferences, Call::open, EIO, PreferencesFile::kReadAttempts);
    auto store = open(calls);
    EXPECT_FALSE(awaitTask(store->init()));
    EXPECT_TRUE(awaitTask(store->reloadFromDisk()));
    EXPECT_TRUE(store->isLoaded());
    EXPECT_FALSE(store->loadFailure());
    expectSignedIn(*store);
}

// A save applies its edit to the file as it is then: when that read fails, the save fails and the file stays.
TEST_F(TransientReadFailure, SaveWhoseFileCannotBeReadKeepsTheFile) {
    // (The key is in memory by then.)
    for (const Failure& failure : {kFailures[2], kFailures[3], kFailures[4], kFailures[5]}) {
        FailingFileCalls calls;
        auto store = open(calls);
        ASSERT_TRUE(awaitTask(store->init()));
        // Added after init so that loading succeeds. The range counts on from the calls init made:
        // after one open, opens 2 to 1001 fail.
        calls.fail(failure.fileName, failure.call, failure.error, 1000);
        {
            const DebugLineCapture console;
            EXPECT_FALSE(awaitTask(store->saveIsTestMode(true))) << failure.name;
            EXPECT_FALSE(
                console.lines().filter(QStringLiteral("[CacheManager] Tercihler kaydedilemedi")).isEmpty())
                << failure.name;
        }
        expectFilesUntouched();
        EXPECT_TRUE(store->getIsTestMode()); // the memory keeps the edit for the next save
        store.reset();
    }
}

TEST_F(TransientReadFailure, SessionCheckOfARunSaysTheFileIsUnreadableRatherThanSignedOut) {
    FailingFileCalls calls;
    auto store = open(calls);
    ASSERT_TRUE(awaitTask(store->init()));
    calls.fail(kPreferences, Call::read, EIO, 1000);
    // With the file unreadable, the awaited form answers with the session the store holds in
    // memory, while the blocking form throws.
    EXPECT_EQ(awaitTask(store->readSessionFromDisk()), store->session());
    EXPECT_THROW(store->readSessionFromDiskBlocking(), std::runtime_error);
}

// The seal on its own: a key that cannot be read is never replaced, and the next use reads it.
TEST_F(TransientReadFailure, KeyThatCannotBeReadIsNeverReplaced) {
    SodiumCredentialSeal writer(keyPath().toStdString(), {}, FileSystemCalls::real());
    // Sealed under the key from SetUp, so opening it further down proves that this same key was
    // read.
    const auto sealed = writer.seal("tok-2");
    ASSERT_TRUE(sealed);
    for (const Failure& failure : {kFailures[0], kFailures[1], kFailures[6]}) {
        FailingFileCalls calls;
        // Two failures serve one open and one seal: each use tries the key once, without a retry
        // of its own, so the third use reads it.
        calls.fail(kKey, failure.call, failure.error, 2);
        SodiumCredentialSeal seal(keyPath().toStdString(), {}, calls);
        EXPECT_FALSE(seal.open(*sealed)) << failure.name;
        EXPECT_TRUE(seal.keyError()) << failure.name;
        // Sealing must fail here rather than make a new key, since everything sealed under the old
        // one could then no longer be opened.
        EXPECT_FALSE(seal.seal("x")) << failure.name;
        EXPECT_EQ(bytesOf(keyPath()), m_keyBytes) << failure.name;
        EXPECT_EQ(seal.open(*sealed), "tok-2") << failure.name;
        // A use that succeeds clears the error left by the failed ones.
        EXPECT_FALSE(seal.keyError());
    }
}

TEST_F(TransientReadFailure, KeyOfTheWrongSizeIsLeftAlone) {
    // An empty file, one byte too few and one too many. The file exists, so it does not count as a
    // missing key and no new one is written over it.
    for (const QByteArray& content : {QByteArray(), QByteArray(31, 'k'), QByteArray(33, 'k')}) {
        QFile file(keyPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        SodiumCredentialSeal seal(keyPath().toStdString(), {}, FileSystemCalls::real());
        EXPECT_FALSE(seal.seal("x"));
        EXPECT_TRUE(seal.keyError());
        EXPECT_EQ(bytesOf(keyPath()), content);
    }
}

TEST_F(TransientReadFailure, MissingKeyIsCreatedOwnerOnlyApartFromTheData) {
    ASSERT_TRUE(QFile::remove(keyPath()));
    auto store = open(FileSystemCalls::real());
    ASSERT_TRUE(awaitTask(store->init()));
    EXPECT_FALSE(store->getToken());                                 // sealed under the key that is gone
    EXPECT_EQ(QDir(keyDir()).entryList(QDir::Files), QStringList()); // reading makes no key
    EXPECT_TRUE(awaitTask(store->saveToken(QStringLiteral("tok-3"))));
    EXPECT_EQ(bytesOf(keyPath()).size(), 32);
    EXPECT_EQ(modeOf(keyPath()), 0600);
    // The folder dates from SetUp, as just the key file was removed above.
    EXPECT_EQ(modeOf(keyDir()), 0700);
    EXPECT_FALSE(QFile::exists(dataDir() + "/" + kKey));
    store.reset();
    // A new store has nothing in memory, so its token must come from disk and open with the key
    // just created.
    auto again = open(FileSystemCalls::real());
    awaitTask(again->init());
    EXPECT_EQ(again->getToken(), QStringLiteral("tok-3"));
}

// An earlier version kept the key beside the preferences: it is moved, and only once the copy reads back.
TEST_F(TransientReadFailure, KeyBesideTheDataIsMovedOnceAndNeverLost) {
    const QString legacy = dataDir() + "/" + kKey;
    // Leaves the key folder without a key, so the data folder holds the single copy.
    ASSERT_TRUE(QFile::rename(keyPath(), legacy));
    {
        // The old key cannot be read: nothing is made in its place, nothing moved.
        FailingFileCalls calls;
        // Rules go by file name alone, so this fails reads of the key in either folder.
        calls.fail(kKey, Call::read, EIO, 1000);
        auto store = open(calls);
        EXPECT_FALSE(awaitTask(store->init()));
        EXPECT_EQ(bytesOf(legacy), m_keyBytes);
        EXPECT_FALSE(QFile::exists(keyPath()));
    }
    auto store = open(FileSystemCalls::real());
    ASSERT_TRUE(awaitTask(store->init()));
    expectSignedIn(*store);
    // Shows that the old copy is gone too, because the data folder may list nothing but the
    // preferences.
    expectFilesUntouched();
    EXPECT_EQ(modeOf(keyPath()), 0600);
}

TEST(CredentialKeyLocation, IsTheStateFolderApartFromTheData) {
    // The environment is shared by the whole process, so the value is put back at the end. A null
    // result means the variable was not set, which differs from set but empty; hence the two ways
    // of restoring it.
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/srv/state");
    EXPECT_EQ(CacheManager::defaultKeyDirectory(), QStringLiteral("/srv/state/Tavrin"));
    // A relative value is passed over, and the default below the home folder is used instead.
    qputenv("XDG_STATE_HOME", "relative/ignored");
    EXPECT_EQ(CacheManager::defaultKeyDirectory(), QDir::homePath() + QStringLiteral("/.local/state/Tavrin"));
    EXPECT_FALSE(CacheManager::defaultKeyDirectory().startsWith(CacheManager::defaultDirectory()));
    if (before.isNull()) {
        qunsetenv("XDG_STATE_HOME");
    } else {
        qputenv("XDG_STATE_HOME", before);
    }
}

} // namespace
} // namespace tavrin

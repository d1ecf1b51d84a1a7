// Writes that fail (a full disk, a path that cannot be replaced) keep the previous preferences file as it
// was, reach the debug console, and are reported to the caller; nothing claims to be stored that is not.

#include "AwaitTask.h"
#include "DebugLineCapture.h"
#include "FileSizeLimit.h"
#include "core/cache/CacheManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::awaitTask;
using test::DebugLineCapture;
using test::FileSizeLimit;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool reportedOnce(const DebugLineCapture& capture) {
    const QStringList lines = capture.lines();
    return lines.size() == 1 && lines.front().startsWith(QStringLiteral("[CacheManager] "));
}

class PreferencesWriteFailure : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString dir() const { return m_dir.path(); }
    QString storePath() const { return dir() + QStringLiteral("/preferences.json"); }

    std::unique_ptr<CacheManager> loaded() {
        auto store = std::make_unique<CacheManager>(dir());
        awaitTask(store->init());
        return store;
    }
    // A signed-in terminal with remembered credentials, all of it on disk.
    std::unique_ptr<CacheManager> signedIn() {
        auto store = loaded();
        EXPECT_TRUE(awaitTask(store->saveToken(QStringLiteral("tok-1"))));
        EXPECT_TRUE(awaitTask(store->saveCredentials(QStringLiteral("kasiyer"), QStringLiteral("parola"))));
        EXPECT_TRUE(
            awaitTask(store->saveFirmaAndSube(7, QStringLiteral("Firma"), 3, QStringLiteral("Şube"))));
        return store;
    }
    void expectSignedInOnDisk() {
        auto store = loaded();
        EXPECT_EQ(store->getToken(), QStringLiteral("tok-1"));
        EXPECT_EQ(store->getSavedPassword(), QStringLiteral("parola"));
        EXPECT_EQ(store->getSubeName(), QStringLiteral("Şube"));
        EXPECT_TRUE(store->isLoggedIn());
    }

    QTemporaryDir m_dir;
};

TEST_F(PreferencesWriteFailure, FullDiskKeepsThePreviousFileAndTellsTheCaller) {
    // 0: not one byte fits (a 0-byte file was once put in place); 40: the new file would be cut short.
    for (const rlim_t room : {rlim_t(0), rlim_t(40)}) {
        SCOPED_TRACE(room);
        QDir(dir()).removeRecursively();
        auto store = signedIn();
        const QByteArray before = bytesOf(storePath());
        ASSERT_GT(before.size(), 40);
        {
            const FileSizeLimit fullDisk(room);
            ASSERT_TRUE(fullDisk.isActive());
            const DebugLineCapture console;
            EXPECT_FALSE(awaitTask(store->saveSettings(AppSettingsModel(30, false, QStringLiteral("vexa")))));
            EXPECT_FALSE(awaitTask(store->flush()));
            EXPECT_TRUE(reportedOnce(console)) << console.lines().join('\n').toStdString();
        }
        EXPECT_EQ(bytesOf(storePath()), before);
        // no half-written temporary file is left behind either
        EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList({"credential.key", "preferences.json"}));
        expectSignedInOnDisk();

        // Memory kept the change; the next write that fits stores it with everything else.
        EXPECT_EQ(store->getSettings().timeoutSeconds(), 30);
        EXPECT_TRUE(awaitTask(store->saveIsTestMode(true)));
        EXPECT_TRUE(awaitTask(store->flush()));
        store.reset();
        EXPECT_EQ(loaded()->getSettings().timeoutSeconds(), 30);
        expectSignedInOnDisk();
    }
}

TEST_F(PreferencesWriteFailure, FirstSaveOnAFullDiskLeavesNoUnusableKey) {
    auto store = loaded();
    {
        const FileSizeLimit fullDisk(0);
        ASSERT_TRUE(fullDisk.isActive());
        const DebugLineCapture console;
        EXPECT_FALSE(awaitTask(store->saveToken(QStringLiteral("tok-1"))));
        EXPECT_TRUE(reportedOnce(console)) << console.lines().join('\n').toStdString();
    }
    EXPECT_FALSE(QFile::exists(storePath()));
    // Room again: the key is created now, and what is sealed under it opens after a restart.
    EXPECT_TRUE(awaitTask(store->saveCredentials(QStringLiteral("kasiyer"), QStringLiteral("parola"))));
    EXPECT_TRUE(awaitTask(store->saveFirmaAndSube(7, QStringLiteral("Firma"), 3, QStringLiteral("Şube"))));
    store.reset();
    expectSignedInOnDisk();
}

TEST_F(PreferencesWriteFailure, ResetSaysWhetherTheStoreIsEmptyOnDisk) {
    {
        // Emptying removes the file, which needs no room: a reset works on a full disk.
        auto store = signedIn();
        const FileSizeLimit fullDisk(0);
        ASSERT_TRUE(fullDisk.isActive());
        EXPECT_TRUE(awaitTask(store->deleteAll()));
    }
    EXPECT_FALSE(QFile::exists(storePath()));
    EXPECT_FALSE(loaded()->getSavedUsername());

    // A preferences path that cannot be removed (here a folder in its place, which stops root as well).
    auto store = signedIn();
    ASSERT_TRUE(QFile::remove(storePath()));
    ASSERT_TRUE(QDir().mkpath(storePath() + QStringLiteral("/in-the-way")));
    const DebugLineCapture console;
    EXPECT_FALSE(awaitTask(store->deleteAll()));
    EXPECT_TRUE(reportedOnce(console)) << console.lines().join('\n').toStdString();
    EXPECT_FALSE(store->isLoggedIn()); // memory is empty all the same
}

} // namespace
} // namespace tavrin

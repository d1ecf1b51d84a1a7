// A writer killed with SIGKILL in the middle of replacing the preferences file leaves a store that loads
// with a complete earlier state.

#include "AwaitTask.h"
#include "core/cache/CacheManager.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::awaitTask;

QString bigValue(int n) {
    return QStringLiteral("value-%1;").arg(n).repeated(200000);
}

// Starts the helper writing into `folder`, lets it save a few times, then kills it `delayMs` after it
// starts another save. True when that save had not finished, i.e. the kill landed inside the write.
bool killWriterDuringASave(const QString& folder, int delayMs) {
    QProcess child;
    child.start(QStringLiteral(TAVRIN_STORE_CRASH_HELPER), {QStringLiteral("prefs"), folder});
    EXPECT_TRUE(child.waitForStarted());
    int saved = 0;
    QByteArray writing;
    while (writing.isEmpty() && child.waitForReadyRead(20000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            saved += line.startsWith("saved ") ? 1 : 0;
            if (saved >= 2 && line.startsWith("writing ")) {
                writing = line;
                break;
            }
        }
    }
    EXPECT_FALSE(writing.isEmpty()) << child.readAllStandardError().toStdString();
    QThread::msleep(delayMs);
    child.kill(); // SIGKILL
    EXPECT_TRUE(child.waitForFinished());
    const QByteArray finished = "saved " + writing.mid(8);
    return !child.readAllStandardOutput().contains(finished);
}

TEST(PreferencesCrash, KilledMidWriteLeavesACompleteEarlierState) {
    QTemporaryDir dir;
    {
        CacheManager store(dir.path());
        awaitTask(store.init());
        awaitTask(store.saveFirmaAndSube(77, QStringLiteral("Firma"), 3, QStringLiteral("Şube")));
        awaitTask(store.saveCredentials(QStringLiteral("initial"), QStringLiteral("initial-pw")));
    }
    int interruptedWrites = 0;
    for (int round = 0; round < 5; ++round) {
        interruptedWrites += killWriterDuringASave(dir.path(), round * 2) ? 1 : 0;

        CacheManager store(dir.path());
        awaitTask(store.init());
        EXPECT_EQ(store.getFirmaId(), 77);
        EXPECT_EQ(store.getSubeName(), QStringLiteral("Şube"));
        const QString password = store.getSavedPassword().value_or(QString());
        ASSERT_TRUE(password.startsWith("password-")) << password.toStdString();
        // user name and password come from the same save: the file is never a mix of two writes
        EXPECT_EQ(store.getSavedUsername(), bigValue(password.mid(9).toInt()));
    }
    EXPECT_GE(interruptedWrites, 1);
}

} // namespace
} // namespace tavrin

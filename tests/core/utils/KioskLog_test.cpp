/*
 * Checks the two sides of the log separately: the text of a single line, made by KioskLog::format
 * from a fixed time, and the files that RotatingLogFile spreads the lines over, written to a
 * temporary folder with a very small size limit.
 */
#include "core/utils/KioskLog.h"
#include "core/utils/RotatingLogFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(KioskLogTest, EveryLineCarriesDateTimeLevelAndCategory) {
    const QDateTime at(QDate(2026, 12, 18), QTime(7, 20, 1, 123));
    struct Case {
        QtMsgType type;
        const char* category;
        const char* message;
        const char* expected;
    };
    // A category other than `default` is used as it stands. For `default`, a leading `[Name]` in
    // the message supplies `tavrin.Name` and also stays in the text; without a closed bracket the
    // category is plain `tavrin`. A null category is accepted.
    const Case cases[] = {
        {QtInfoMsg, "tavrin.sync", "bitti", "2026-12-18 07:20:01.123 info tavrin.sync: bitti"},
        {QtDebugMsg, "default", "[SyncService] Hata: x",
         "2026-12-18 07:20:01.123 debug tavrin.SyncService: [SyncService] Hata: x"},
        {QtWarningMsg, "default", "QFont: eksik", "2026-12-18 07:20:01.123 warning tavrin: QFont: eksik"},
        {QtCriticalMsg, nullptr, "[Yarım", "2026-12-18 07:20:01.123 critical tavrin: [Yarım"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KioskLog::format(c.type, c.category, QString::fromUtf8(c.message), at),
                  QString::fromUtf8(c.expected));
    }
}

// Weeks of lines stay within a few files of the bound, and the tail reads across a rotation, oldest first.
TEST(KioskLogTest, TheFileRotatesWithinItsBoundAndTheTailSpansTheFiles) {
    QTemporaryDir dir;
    const QString logs = dir.filePath(QStringLiteral("state/logs"));
    RotatingLogFile file(logs, QStringLiteral("tavrin.log"), 100, 3);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(file.append(QStringLiteral("satır %1 ..........").arg(i, 2, 10, QLatin1Char('0'))));
    }
    const QStringList files = QDir(logs).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"tavrin.log", "tavrin.log.1", "tavrin.log.2"}));
    for (const QString& name : files) {
        EXPECT_LE(QFileInfo(QDir(logs).filePath(name)).size(), 100) << name.toStdString();
    }
    // A line has 20 bytes of text (`ı` takes two), so no more than five fit into 100 bytes and six
    // lines need at least two files. Of 0 to 39, the last six are 34 to 39.
    const QStringList tail = RotatingLogFile::tail(logs, 6, QStringLiteral("tavrin.log"), 3);
    ASSERT_EQ(tail.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(tail[i].startsWith(QStringLiteral("satır %1").arg(34 + i))) << tail[i].toStdString();
    }
}

} // namespace
} // namespace tavrin

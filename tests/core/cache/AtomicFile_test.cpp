// Replacing a file while another process reads it: the reader keeps what it opened, the replacement lands.

#include "core/cache/AtomicFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tavrin {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AtomicFile, ReplacesAFileThatAReaderHoldsOpenForAMoment) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    ASSERT_EQ(replaceFileAtomically(path, "old", QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              std::nullopt);

    // Another process reading the file right after a change, as the kiosk does when the command line wrote
    // it.
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    std::thread closer([&reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reader.close();
    });
    const std::optional<QString> failure =
        replaceFileAtomically(path, "new", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    closer.join();

    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(bytesOf(path), QByteArray("new"));
}

} // namespace
} // namespace tavrin

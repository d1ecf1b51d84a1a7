// The executable's resource script, compiled by the MinGW resource compiler: the icon group the window loads
// exists under the shared id, beside the version block and the manifest.

#include "host/resources/ResourceIds.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace tavrin {
namespace {

TEST(HostResources, IconGroupUnderTheIdTheWindowLoads) {
    const QString windres = QStringLiteral(TAVRIN_MINGW_WINDRES);
    if (windres.isEmpty()) {
        GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    }
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess compiler;
    // Decompiled to text, every resource is listed as "<id> <type number> /* <type name> */".
    compiler.start(windres,
                   {QStringLiteral("-i"), QStringLiteral(TAVRIN_HOST_RESOURCE_SCRIPT), QStringLiteral("-O"),
                    QStringLiteral("rc"), QStringLiteral("-o"), out.filePath(QStringLiteral("tavrin.rc"))});
    ASSERT_TRUE(compiler.waitForFinished(60000));
    ASSERT_EQ(compiler.exitCode(), 0) << compiler.readAllStandardError().toStdString();
    QFile decompiled(out.filePath(QStringLiteral("tavrin.rc")));
    ASSERT_TRUE(decompiled.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(decompiled.readAll());

    QStringList iconGroups;
    const QRegularExpression groupLine(QStringLiteral("^(\\S+) 14 /\\* RT_GROUP_ICON \\*/"),
                                       QRegularExpression::MultilineOption);
    for (auto it = groupLine.globalMatch(text); it.hasNext();) {
        iconGroups << it.next().captured(1);
    }
    EXPECT_EQ(iconGroups.join(QLatin1Char(',')).toStdString(), std::to_string(TAVRIN_APP_ICON_ID));
    EXPECT_TRUE(text.contains(QStringLiteral("VERSIONINFO")));
    EXPECT_TRUE(text.contains(QStringLiteral("/* RT_MANIFEST */")));
}

} // namespace
} // namespace tavrin

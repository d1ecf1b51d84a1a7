// Runs the real tavrin executable from a throw-away folder laid out like an installation: the executable with
// a data/ folder that holds (or lacks) the UI program.

#include "host/EngineProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace tavrin {
namespace {

struct HostRun {
    // Stays -1 unless the process ends normally, so a crash or a kill cannot pass for the codes 0
    // and 1 that the tests expect.
    int exitCode = -1;
    bool finished = false;
    QString standardOutput;
    QString standardError;
};

// A folder laid out like an installation: the executable, and the given library as the UI program in data/.
class Installation {
public:
    // Copies the executable instead of running it in place, so that the data/ folder beside it is
    // the one under test. Without a library, data/ is not created at all. A failed copy shows only
    // in isValid(), which the tests assert before they run anything.
    explicit Installation(const std::optional<QString>& library) {
        m_valid = m_folder.isValid() && QFile::copy(QStringLiteral(TAVRIN_HOST_EXECUTABLE), executable());
        if (m_valid && library) {
            m_valid =
                QDir(m_folder.path()).mkpath(QStringLiteral("data")) && QFile::copy(*library, libraryPath());
        }
    }

    bool isValid() const { return m_valid; }
    QString executable() const {
        return m_folder.filePath(QFileInfo(QStringLiteral(TAVRIN_HOST_EXECUTABLE)).fileName());
    }
    // The name comes from EngineProject, so the file lies where the host looks for it. Whatever is
    // passed in gets this name, which is how a .cpp source can take the place of a library that
    // does not load.
    QString libraryPath() const {
        return m_folder.filePath(QStringLiteral("data/") + EngineProject::libraryFileName());
    }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // Runs the copied executable to its end and collects its output. The order of the environment
    // changes matters: defaults first, then `extra`, so a test can override the platform or set
    // the two variables removed here.
    HostRun run(const QStringList& arguments, const QProcessEnvironment& extra = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Values inherited from the shell that runs the tests would otherwise make each run take a
        // screenshot or exit early.
        environment.remove(QStringLiteral("TAVRIN_SCREENSHOT"));
        environment.remove(QStringLiteral("TAVRIN_EXIT_AFTER_MS"));
        environment.insert(extra);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(executable(), arguments);
        HostRun result;
        // While it waits, QProcess reads both pipes into its buffers, so a child that writes a lot
        // does not block and the output is still there afterwards.
        result.finished = process.waitForFinished(20000);
        if (!result.finished) {
            process.kill();
            // kill() only sends the signal; the second wait lets QProcess notice the end, so that
            // exitStatus() reports a crash and the code becomes -1.
            process.waitForFinished();
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
        result.standardError = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir m_folder;
    bool m_valid = false;
};

TEST(HostExecutable, ExitsWithCodeOneAndSaysWhyWhenTheWindowOrTheUiProgramCannotBeCreated) {
    const QString offscreen = QStringLiteral("offscreen");
    const QString app = QStringLiteral(TAVRIN_HOST_FIXTURE_APP);
    // One way for the start to fail: `reason` is a part of the expected message, and
    // `namesLibraryPath` tells whether the errors must contain the library's full path or must
    // not.
    struct Case {
        const char* name;
        QString platform;
        std::optional<QString> library;
        QStringList arguments;
        QString reason;
        bool namesLibraryPath;
    };
    // clang-format off
    const Case cases[] = {
        {"no data folder", offscreen, std::nullopt, {}, QStringLiteral("The UI program is missing: "), true},
        {"not a library", offscreen, QStringLiteral(TAVRIN_SOURCE_DIR "/tests/host/fixture/NoEntryApp.cpp"), {},
         QStringLiteral("Cannot load the UI program "), true},
        {"no entry function", offscreen, QStringLiteral(TAVRIN_HOST_FIXTURE_NO_ENTRY), {},
         QStringLiteral("has no entry function tavrin_app_entry"), true},
        {"entry fails", offscreen, app, {QStringLiteral("--fail")},
         QStringLiteral("entry function failed with code 3"), false},
        {"no windowing system", QStringLiteral("no-such-platform"), app, {},
         QStringLiteral("Cannot create the window: the windowing system is not available"), false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Installation installation(c.library);
        ASSERT_TRUE(installation.isValid());
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
        // The case's platform replaces the offscreen default. In the last case the library is a
        // working one, so only the platform can be at fault.
        const HostRun result = installation.run(c.arguments, environment);
        ASSERT_TRUE(result.finished);
        // The host's own code for each of these failures: with `--fail` the entry function's 3
        // appears in the message, while the process still exits with 1.
        EXPECT_EQ(result.exitCode, 1);
        const std::string errors = result.standardError.toStdString();
        EXPECT_TRUE(result.standardError.contains(c.reason)) << errors;
        // The view-controller line belongs to a window that exists but whose UI program did not start.
        const bool windowCreated = c.platform == offscreen;
        EXPECT_EQ(result.standardError.contains(QStringLiteral("Failed to create view controller.\n")),
                  windowCreated)
            << errors;
        // Checked in both directions: the path has to be there when the library file is at fault,
        // and has to be absent when the entry function or the platform failed.
        EXPECT_EQ(result.standardError.contains(installation.libraryPath()), c.namesLibraryPath) << errors;
    }
}

TEST(HostExecutable, StartsTheUiProgramShowsTheWindowAndExitsWithZeroWhenClosed) {
    const Installation installation(QStringLiteral(TAVRIN_HOST_FIXTURE_APP));
    ASSERT_TRUE(installation.isValid());
    const QString screenshot = installation.filePath(QStringLiteral("shot.png"));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TAVRIN_SCREENSHOT"), screenshot);
    // Ends the run without a user; it has to stay well below the 20 seconds that run() waits.
    extra.insert(QStringLiteral("TAVRIN_EXIT_AFTER_MS"), QStringLiteral("2000"));

    // The second argument checks that text outside ASCII survives the way to the UI program, the
    // third that an empty argument is not dropped.
    const HostRun result =
        installation.run({QStringLiteral("first"), QStringLiteral("çığ ₺"), QString()}, extra);

    ASSERT_TRUE(result.finished) << "the window was never shown, so it was never closed";
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    // The arguments are joined with `|`, so the bar at the end stands for the empty third one;
    // without it the line would end at `₺`.
    EXPECT_TRUE(result.standardOutput.contains(QStringLiteral("arguments: first|çığ ₺|\n")))
        << result.standardOutput.toStdString();
    EXPECT_TRUE(result.standardOutput.contains(QStringLiteral("Screenshot: ") + screenshot))
        << result.standardOutput.toStdString();
    const QImage image(screenshot);
    // A missing or unreadable file gives a null image, whose size and pixels would tell nothing.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1280, 720));
    // The root view fills the whole client area.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0x02, 0x84, 0xC7));
    // Two pixels in from the opposite corner (1279, 719), so a view too small in either direction
    // would show here.
    EXPECT_EQ(image.pixelColor(1277, 717), QColor(0x02, 0x84, 0xC7));
}

TEST(HostExecutable, UiProgramCanPrepareAndShowTheWindowThroughWindowManagement) {
    const Installation installation(QStringLiteral(TAVRIN_HOST_FIXTURE_APP));
    ASSERT_TRUE(installation.isValid());
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TAVRIN_EXIT_AFTER_MS"), QStringLiteral("100"));

    // The switch is meant for the fixture program, which then sets up the window itself and prints
    // the geometry it reads back; the check below relies on the single screen of the offscreen
    // platform.
    const HostRun result = installation.run({QStringLiteral("--window-management")}, extra);

    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardOutput.contains(QStringLiteral("prepared 800x600 at 20,30 on 1 displays")))
        << result.standardOutput.toStdString();
}

} // namespace
} // namespace tavrin

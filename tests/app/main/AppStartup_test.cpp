/*
 * Runs the program's start sequence against a fake UI engine and checks what its window, root and
 * audio components received. The startup tests call start(), spin the event loop until
 * isFinished() and only then read hasFailed() and the engine's records. The engine is declared
 * before the AppStartup that refers to it, so it is destroyed after it. The registry tests at the
 * end need no engine: they run or read lists of registrations directly.
 */
#include "FakeComponents.h"
#include "app/main/AppComponentRegistry.h"
#include "app/main/AppStartup.h"
#include "app/main/TavrinApp.h"
#include "core/utils/SystemSounds.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavrin {
namespace {

TEST(AppStartup, HandsRootToEngineBeforeWindowIsReadyThenShowsIt) {
    test::FakeUiEngine engine;
    engine.window.maximized = true;
    // One display whose work area is the whole screen, so the centred 1280x800 window below lands
    // at (1920 - 1280) / 2 = 320 and (1080 - 800) / 2 = 140.
    engine.screens.screens = {{"only", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), true}};
    AppStartup startup(engine, {});
    startup.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return startup.isFinished(); }, 10000));
    ASSERT_FALSE(startup.hasFailed());

    // The root application exists while the window is still being prepared and hidden.
    ASSERT_NE(engine.root, nullptr);
    EXPECT_NE(qobject_cast<TavrinApp*>(engine.root.get()), nullptr);
    EXPECT_FALSE(engine.window.visible);
    EXPECT_EQ(engine.window.calls.mid(0, 2), (QStringList{"ensureInitialized", "waitUntilReadyToShow"}));

    // The rest of the preparation runs inside this call, which is why the checks after it need no
    // further wait.
    engine.window.becomeReady();
    EXPECT_TRUE(engine.window.visible);
    EXPECT_FALSE(engine.window.maximized);
    EXPECT_EQ(engine.window.windowSize, QSize(1280, 800));
    EXPECT_EQ(engine.window.windowPosition, QPoint(320, 140));
}

TEST(AppStartup, MissingWindowManagementFailsWithALine) {
    test::FakeUiEngine engine;
    // Must happen before start(), which then finds no window management and ends as failed without
    // handing over a root.
    engine.components.remove(engine::kWindowManagementName);
    AppStartup startup(engine, {});
    ::testing::internal::CaptureStderr();
    startup.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return startup.isFinished(); }, 10000));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(startup.hasFailed());
    EXPECT_NE(err.find("[TavrinApp] Başlatma hatası:"), std::string::npos) << err;
    EXPECT_EQ(engine.root, nullptr);
    // The failure asked the application to quit while no main loop ran; that request stays pending and would
    // end every later event loop of this binary at once, until a main loop has run and taken it.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    // exec() blocks, so its way out is queued first: the zero timer fires inside the loop and
    // calls exit(0).
    QCoreApplication::exec();
}

TEST(AppStartup, FeedbackSoundsReachTheHostsAudioComponentWhileTheProgramRuns) {
    test::FakeUiEngine engine;
    {
        // The inner scope ends the program while the engine is still alive, so its audio record
        // can be read after the last play().
        AppStartup startup(engine, {});
        startup.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return startup.isFinished(); }, 10000));
        SystemSounds::play(SystemSounds::Sound::click);
        SystemSounds::play(SystemSounds::Sound::alert);
        EXPECT_EQ(engine.audio.played, (QStringList{"click", "alert"}));
    }
    // The component is the host's: once the program has ended no sound is sent to it.
    SystemSounds::play(SystemSounds::Sound::click);
    // Still the two entries from inside the scope; a sound sent after the end would make it three.
    EXPECT_EQ(engine.audio.played.size(), 2);
}

TEST(AppStartup, WithoutAnAudioComponentTheKioskStartsSilently) {
    test::FakeUiEngine engine;
    engine.components.remove(engine::kAudioPlaybackName);
    AppStartup startup(engine, {});
    ::testing::internal::CaptureStderr();
    startup.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return startup.isFinished(); }, 10000));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(startup.hasFailed());
    EXPECT_NE(engine.root, nullptr);
    EXPECT_NE(err.find("[TavrinApp] Ses bileşeni kayıtlı değil"), std::string::npos) << err;
    // SystemSounds is reached through static calls, so its connection is shared by the tests of
    // this process. This holds only if earlier startups have disconnected themselves when they
    // ended.
    EXPECT_FALSE(SystemSounds::isConnected());
    SystemSounds::play(SystemSounds::Sound::alert);
    EXPECT_TRUE(engine.audio.played.isEmpty());
}

TEST(AppComponentRegistry, AFailingRegistrationIsReportedAndTheRestStillRun) {
    // The lambdas write here by reference, so the list shows which registrations ran and in what
    // order.
    QStringList ran;
    std::vector<AppComponentRegistry::Registration> registrations{
        {"first",
         [&] {
             ran << "first";
         }},
        {"broken",
         [] {
             throw std::runtime_error("yüklenemedi");
         }},
        {"third",
         [&] {
             ran << "third";
         }},
    };
    ::testing::internal::CaptureStderr();
    const QStringList failed = AppComponentRegistry::registerAll(registrations);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // An exception marks only its own entry as failed: the name comes back in the result, and
    // "third" in the next check proves that the loop went on after the throw.
    EXPECT_EQ(failed, QStringList{"broken"});
    EXPECT_EQ(ran, (QStringList{"first", "third"}));
    EXPECT_NE(err.find("'broken'"), std::string::npos);
    EXPECT_NE(err.find("yüklenemedi"), std::string::npos);
    EXPECT_NE(err.find("projeden çıkarılana kadar"), std::string::npos);
}

// The whole list is compared, so adding, removing or reordering a default registration fails here.
TEST(AppComponentRegistry, DefaultOrderIsDeviceFoldersPreferences) {
    QStringList names;
    for (const auto& r : AppComponentRegistry::defaultRegistrations()) {
        names << r.name;
    }
    EXPECT_EQ(names, (QStringList{"device_information", "folder_locations", "preferences_storage"}));
}

} // namespace
} // namespace tavrin

/*
 * Plays the beep and the error sound through SoundUtil and checks that they reach the audio fake
 * as "click" and then "alert".
 */
#include "AwaitTask.h"
#include "FakeComponents.h"
#include "app/features/scanner/AudioFeedbackSink.h"
#include "core/cache/CacheManager.h"
#include "core/utils/SoundUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

TEST(AudioFeedbackSink, ScanFeedbackReachesTheHostAudioComponentByName) {
    QTemporaryDir dir;
    CacheManager settings(dir.filePath("prefs"));
    awaitTask(settings.init());
    FakeAudioPlayback audio;
    AudioFeedbackSink sink(audio);
    SoundUtil::setSink(&sink);
    SoundUtil::playBeep(settings);
    SoundUtil::playError(settings);
    // The sink is registered globally but lives on this test's stack, so it is unregistered before
    // it goes out of scope.
    SoundUtil::setSink(nullptr);
    EXPECT_EQ(audio.played, QStringList({"click", "alert"}));
}

} // namespace
} // namespace tavrin::test

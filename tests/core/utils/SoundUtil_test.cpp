/*
 * Checks that SoundUtil looks at the cached sound setting on each call: a beep and an error are
 * recorded as `click` and `alert`, and once settings with sound off are saved, the same calls add
 * nothing.
 */
#include "AwaitTask.h"
#include "SoundRecorder.h"
#include "core/cache/CacheManager.h"
#include "core/utils/SoundUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

TEST(SoundUtilTest, FeedbackFollowsTheSoundSettingOnEveryCall) {
    QTemporaryDir dir;
    CacheManager cache(dir.filePath("prefs"));
    awaitTask(cache.init());
    SoundRecorder sounds;
    SoundUtil::playBeep(cache);
    SoundUtil::playError(cache);
    EXPECT_EQ(sounds.played, QStringList({"click", "alert"}));
    awaitTask(cache.saveSettings(AppSettingsModel(8, false, "vexa")));
    SoundUtil::playBeep(cache);
    SoundUtil::playError(cache);
    EXPECT_EQ(sounds.played.size(), 2) << "nothing while sound is off";
}

} // namespace
} // namespace tavrin::test

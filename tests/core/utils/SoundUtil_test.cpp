#include "AwaitTask.h"
#include "RecordingFeedbackSink.h"
#include "core/cache/CacheManager.h"
#include "core/utils/SoundUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavrin::test {
namespace {

class ThrowingSink final : public FeedbackSink {
public:
    int haptics = 0;
    void playSound(Sound) override { throw std::runtime_error("no audio device"); }
    void hapticImpact(Impact) override { ++haptics; }
};

class SoundUtilTest : public ::testing::Test {
protected:
    void SetUp() override { awaitTask(cache.init()); }
    void TearDown() override { SoundUtil::setSink(nullptr); }
    void setSound(bool on) { awaitTask(cache.saveSettings(AppSettingsModel(8, on, "vexa"))); }

    QTemporaryDir dir;
    CacheManager cache{dir.filePath("prefs")};
};

TEST_F(SoundUtilTest, FeedbackFollowsTheSoundSettingOnEveryCall) {
    RecordingFeedbackSink sink;
    SoundUtil::setSink(&sink);
    SoundUtil::playBeep(cache);
    SoundUtil::playError(cache);
    EXPECT_EQ(sink.calls, QStringList({"click", "medium", "alert", "heavy"}));
    setSound(false);
    SoundUtil::playBeep(cache);
    SoundUtil::playError(cache);
    EXPECT_EQ(sink.calls.size(), 4) << "no sound and no pulse while sound is off";
}

TEST_F(SoundUtilTest, FailingOrMissingSinkNeverReachesTheCaller) {
    SoundUtil::playBeep(cache); // no sink installed
    ThrowingSink sink;
    SoundUtil::setSink(&sink);
    EXPECT_NO_THROW(SoundUtil::playBeep(cache));
    EXPECT_NO_THROW(SoundUtil::playError(cache));
    EXPECT_EQ(sink.haptics, 0) << "a sound that failed skips its pulse";
}

} // namespace
} // namespace tavrin::test

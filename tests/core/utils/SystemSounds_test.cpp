/*
 * Checks that an exception from the sound output ends inside SystemSounds::play and leaves a
 * message on stderr.
 */
#include "core/utils/SystemSounds.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tavrin {
namespace {

TEST(SystemSounds, AFailingOutputIsReportedNeverThrown) {
    SystemSounds::setOutput([](SystemSounds::Sound) { throw std::runtime_error("ses aygıtı yok"); });
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(SystemSounds::play(SystemSounds::Sound::click));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The output is static state, so the throwing function is replaced by an empty one before the
    // test ends.
    SystemSounds::setOutput({});
    EXPECT_NE(err.find("[SystemSounds] Ses çalınamadı: ses aygıtı yok"), std::string::npos) << err;
    EXPECT_NO_THROW(SystemSounds::play(SystemSounds::Sound::alert)); // nothing connected
}

} // namespace
} // namespace tavrin

#pragma once

#include "core/utils/FeedbackSink.h"

#include <QStringList>

namespace tavrin::test {

// Records the feedback asked for, as "click", "alert", "medium", "heavy".
class RecordingFeedbackSink final : public FeedbackSink {
public:
    QStringList calls;
    void playSound(Sound sound) override { calls << (sound == Sound::click ? "click" : "alert"); }
    void hapticImpact(Impact impact) override { calls << (impact == Impact::medium ? "medium" : "heavy"); }
};

} // namespace tavrin::test

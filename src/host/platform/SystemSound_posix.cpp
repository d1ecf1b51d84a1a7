#include "host/platform/SystemSound.h"

#ifdef TAVRIN_HAVE_CANBERRA
#include <canberra.h>
#include <memory>
#endif

namespace tavrin::host {

#ifdef TAVRIN_HAVE_CANBERRA
namespace {

struct ContextDeleter {
    void operator()(ca_context* context) const { ca_context_destroy(context); }
};

// One context for the process, created at the first sound; null when the desktop offers no sound backend.
ca_context* soundContext() {
    static const std::unique_ptr<ca_context, ContextDeleter> context = [] {
        ca_context* created = nullptr;
        if (ca_context_create(&created) != CA_SUCCESS) {
            created = nullptr;
        }
        return std::unique_ptr<ca_context, ContextDeleter>(created);
    }();
    return context.get();
}

// Event ids of the freedesktop sound theme.
const char* eventIdFor(SystemSound sound) {
    return sound == SystemSound::alert ? "dialog-warning" : "audio-volume-change";
}

} // namespace

void playSystemSound(SystemSound sound) {
    if (ca_context* context = soundContext()) {
        ca_context_play(context, 0, CA_PROP_EVENT_ID, eventIdFor(sound), nullptr);
    }
}
#else
void playSystemSound(SystemSound) {}
#endif

} // namespace tavrin::host

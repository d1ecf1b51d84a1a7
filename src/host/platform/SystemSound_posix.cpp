#include "host/platform/SystemSound.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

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
    if (!soundUnavailableReason().empty()) {
        return;
    }
    if (ca_context* context = soundContext()) {
        ca_context_play(context, 0, CA_PROP_EVENT_ID, eventIdFor(sound), nullptr);
    }
}
#else
void playSystemSound(SystemSound) {}
#endif

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// A PulseAudio or PipeWire server of the session, or a sound card the kernel knows.
std::string findSoundUnavailableReason() {
#ifndef TAVRIN_HAVE_CANBERRA
    return "ses kitaplığı olmadan derlendi";
#else
    const char* server = std::getenv("PULSE_SERVER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((server != nullptr && *server != '\0') ||
        (runtime != nullptr && exists(std::string(runtime) + "/pulse/native"))) {
        return {};
    }
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && !first.empty() &&
        first.find("no soundcards") == std::string::npos) {
        return {};
    }
    return "ses sunucusu da ses kartı da yok";
#endif
}

} // namespace

const std::string& soundUnavailableReason() {
    static const std::string reason = findSoundUnavailableReason();
    return reason;
}

} // namespace tavrin::host

#pragma once

// The environment of the benchmarks that start the kiosk's screens: a throw-away home (the picture cache and
// the preferences stay out of the real one), the offscreen platform unless one is chosen, and picture
// addresses that fail at once (pictures are not what is measured).

#include <QTemporaryDir>
#include <QtGlobal>

namespace tavrin::bench {

inline void useOffscreenHome(const QTemporaryDir& home) {
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("TAVRIN_STORAGE_URL", "http://127.0.0.1:9");
}

} // namespace tavrin::bench

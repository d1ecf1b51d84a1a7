#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace tavrin {

// The kiosk's log: every console line also goes, with date, time and category, to a rotating file in the
// user's state folder (`RotatingLogFile`, a few files of 1 MiB). The first line names the version.
class KioskLog {
public:
    // <XDG_STATE_HOME or ~/.local/state>/Tavrin/logs on Linux; the application data folder elsewhere.
    static QString defaultDirectory();
    // Installs the message handler for the rest of the process (console as before, plus the file) and writes
    // the first line. Once per process; later calls do nothing.
    static void install(const QString& directory = defaultDirectory());

    // "2026-12-18 07:20:01.123 warning tavrin.sync: text". A message of the default category that starts with
    // "[Name]" is filed under "tavrin.Name".
    static QString format(QtMsgType type, const char* category, const QString& message, const QDateTime& at);
};

} // namespace tavrin

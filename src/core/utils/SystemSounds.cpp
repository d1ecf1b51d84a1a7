/*
 * Passes sounds to a single replaceable function shared by the whole process; while none is
 * connected, play() returns without doing anything.
 */
#include "core/utils/SystemSounds.h"

#include <QDebug>
#include <QString>
#include <exception>

namespace tavrin {

namespace {

SystemSounds::Output& output() {
    // Created at first use, so it exists however early setOutput() is called.
    static SystemSounds::Output connected;
    return connected;
}

} // namespace

void SystemSounds::setOutput(Output next) {
    output() = std::move(next);
}

bool SystemSounds::isConnected() {
    return static_cast<bool>(output());
}

void SystemSounds::play(Sound sound) {
    // A copy: the output may disconnect itself while it plays.
    const Output current = output();
    if (!current) {
        return;
    }
    try {
        current(sound);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("[SystemSounds] Ses çalınamadı: ") +
                                  QString::fromUtf8(error.what());
    }
}

} // namespace tavrin

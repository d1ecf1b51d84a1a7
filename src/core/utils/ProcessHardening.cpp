/*
 * Marks the process as not dumpable through prctl on Linux and does nothing on other systems.
 */
#include "core/utils/ProcessHardening.h"

#include <QDebug>

#if defined(__linux__)
#include <cerrno>
#include <cstring>
#include <sys/prctl.h>
#endif

namespace tavrin {

void ProcessHardening::keepSecretsOutOfCoreDumps() {
#if defined(__linux__)
    // A failure is only logged, and the program goes on without the protection.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        qDebug().noquote() << QStringLiteral("[ProcessHardening] Bellek dökümü kapatılamadı: ") +
                                  QString::fromLocal8Bit(std::strerror(errno));
    }
#endif
    // Elsewhere the platform's own crash reporting settings apply.
}

} // namespace tavrin

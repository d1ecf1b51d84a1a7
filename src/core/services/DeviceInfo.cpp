/*
 * Builds the identity from QSysInfo, widening the id's bytes as Latin-1.
 */
#include "core/services/DeviceInfo.h"

#include <QSysInfo>

namespace tavrin {

DeviceInfo DeviceInfo::fromSystem() {
    return DeviceInfo{QString::fromLatin1(QSysInfo::machineUniqueId()), QSysInfo::machineHostName()};
}

} // namespace tavrin

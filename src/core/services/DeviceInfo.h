#pragma once

#include <QString>
#include <functional>

namespace tavrin {

// The terminal's identity as the back office sees it.
struct DeviceInfo {
    QString deviceId;
    QString deviceName;

    static constexpr const char* kUnknownId = "unknown_device";
    static constexpr const char* kUnknownName = "Barcode Terminal";

    // The machine identifier and the computer name from the operating system.
    static DeviceInfo fromSystem();
};

// Where device information comes from; throws when the platform cannot tell.
using DeviceInfoSource = std::function<DeviceInfo()>;

} // namespace tavrin

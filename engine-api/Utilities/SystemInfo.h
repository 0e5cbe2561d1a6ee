// OndraEngine.SystemInfo: device and platform facts. The graphics queries (shader level,
// render-texture formats) land with the graphics devices.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

class SystemInfo : public System::Object {
    FERROX_CLASS(SystemInfo, System::Object)
public:
    SystemInfo() = default;
    // The system's name and version separated by a blank.
    static ferrox::StringRef get_operatingSystem();
    static std::int32_t get_processorCount();
    static ferrox::StringRef get_deviceUniqueIdentifier();
    static ferrox::StringRef get_deviceName();
    static ferrox::StringRef get_deviceModel();
    static bool get_supportsGyroscope();
};

} // namespace OndraEngine

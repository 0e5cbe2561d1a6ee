// OndraEngine.SystemInfo: device and platform facts, and the graphics device's shader level
// and render-texture formats.
#pragma once

#include "engine-api/Values/RenderTextureFormat.h"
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
    static std::int32_t get_graphicsShaderLevel();
    // False when the device renders to no texture; a value past the enumeration raises
    // System.ArgumentException.
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
};

} // namespace OndraEngine

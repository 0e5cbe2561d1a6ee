// Vorn.Tarnwick.Services.NativeUtils: the network status and the process's resident memory,
// read from the device through the platform's system kit.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::Services {

class NativeUtils final : public System::Object {
    FERROX_CLASS(NativeUtils, System::Object)
public:
    NativeUtils() = default;
    // Logs "NetworkStatus = " and the status; true unless there is no network.
    static bool IsNetworkAvailable();
    // 0 no network, 1 cellular, 2 Wi-Fi.
    static std::int32_t NetworkStatus();
    // In a debug build only: logs the tag, a space and the resident memory in bytes.
    static void ReportMemory(ferrox::StringRef tag);
    // The resident memory of the process in bytes; -1 when it cannot be read.
    static std::int32_t GetCurrentMemoryBytes();
    static std::int32_t MT_GetCurrentMemoryBytes();
};

void RegisterNativeUtilsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services

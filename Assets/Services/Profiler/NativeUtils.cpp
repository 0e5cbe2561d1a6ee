/*
 * Answers questions about the network and the process's memory by asking the platform object in
 * SystemPlatformSlot at each call, keeping no state of its own. The logging methods build on the
 * plain queries and write to the engine's debug log.
 */
#include "Services/Profiler/NativeUtils.h"

#include "Platform/System/PlatformSystem.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(NativeUtils) {
    FERROX_METHOD(builder, IsNetworkAvailable);
    FERROX_METHOD(builder, NetworkStatus);
    FERROX_METHOD(builder, ReportMemory);
    FERROX_METHOD(builder, GetCurrentMemoryBytes);
    FERROX_METHOD(builder, MT_GetCurrentMemoryBytes);
}

namespace {

void Log(const std::string& text) {
    OndraEngine::Debug::Log(ferrox::NewString(text).Get());
}

} // namespace

bool NativeUtils::IsNetworkAvailable() {
    // Read once, so the status in the log is the one the answer rests on.
    const std::int32_t status = NetworkStatus();
    Log("NetworkStatus = " + std::to_string(status));
    return status != 0;
}

std::int32_t NativeUtils::NetworkStatus() {
    return Platform::SystemPlatformSlot().Get().NetworkStatus();
}

void NativeUtils::ReportMemory(ferrox::StringRef tag) {
    // Leaves before the memory is read, so other builds do not pay for the query.
    if (!OndraEngine::Debug::get_isDebugBuild())
        return;
    // A null tag counts as empty: the line then starts with the space.
    Log((tag ? ferrox::ToUtf8(tag.Get()) : std::string()) + " " +
        std::to_string(GetCurrentMemoryBytes()));
}

std::int32_t NativeUtils::GetCurrentMemoryBytes() {
    return MT_GetCurrentMemoryBytes();
}

std::int32_t NativeUtils::MT_GetCurrentMemoryBytes() {
    return Platform::SystemPlatformSlot().Get().MT_GetCurrentMemoryBytes();
}

void RegisterNativeUtilsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NativeUtils>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services

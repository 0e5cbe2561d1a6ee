/*
 * Answers script queries about the device, the operating system and the graphics support by
 * forwarding each one to the engine. A getter calls its internal-call slot and returns the result,
 * with text passing through a shared helper that turns a general object reference into a string
 * reference. Nothing is cached here, so a repeated query makes the call again. The descriptor at
 * the end lists the methods that scripts can reach.
 */
#include "engine-api/Utilities/SystemInfo.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace SystemInfoCalls {
using ferrox::InternalCall;
using ferrox::ObjectRef;
// The slots are constinit, so they are ready before any dynamic initialiser runs; the text is the
// script signature that identifies the engine function.
constinit InternalCall<ObjectRef()> s_OperatingSystem{
    "OndraEngine.SystemInfo::get_operatingSystem()"};
constinit InternalCall<std::int32_t()> s_ProcessorCount{
    "OndraEngine.SystemInfo::get_processorCount()"};
constinit InternalCall<ObjectRef()> s_DeviceUniqueIdentifier{
    "OndraEngine.SystemInfo::get_deviceUniqueIdentifier()"};
constinit InternalCall<ObjectRef()> s_DeviceName{"OndraEngine.SystemInfo::get_deviceName()"};
constinit InternalCall<ObjectRef()> s_DeviceModel{"OndraEngine.SystemInfo::get_deviceModel()"};
constinit InternalCall<bool()> s_SupportsGyroscope{
    "OndraEngine.SystemInfo::get_supportsGyroscope()"};
constinit InternalCall<std::int32_t()> s_GraphicsShaderLevel{
    "OndraEngine.SystemInfo::get_graphicsShaderLevel()"};
// The key names the enum type while the C++ signature takes a 32-bit integer, so the caller has to
// convert.
constinit InternalCall<bool(std::int32_t)> s_SupportsRenderTextureFormat{
    "OndraEngine.SystemInfo::SupportsRenderTextureFormat(OndraEngine.RenderTextureFormat)"};

// An unchecked downcast, valid only for calls that return a string; a null reference stays null
// through the cast. The result is built while the caller's temporary ObjectRef is still alive.
ferrox::StringRef AsString(const ObjectRef& text) {
    return ferrox::StringRef(static_cast<System::String*>(text.Get()));
}
} // namespace SystemInfoCalls
} // namespace

ferrox::StringRef SystemInfo::get_operatingSystem() {
    return SystemInfoCalls::AsString(SystemInfoCalls::s_OperatingSystem());
}
std::int32_t SystemInfo::get_processorCount() {
    return SystemInfoCalls::s_ProcessorCount();
}
ferrox::StringRef SystemInfo::get_deviceUniqueIdentifier() {
    return SystemInfoCalls::AsString(SystemInfoCalls::s_DeviceUniqueIdentifier());
}
ferrox::StringRef SystemInfo::get_deviceName() {
    return SystemInfoCalls::AsString(SystemInfoCalls::s_DeviceName());
}
ferrox::StringRef SystemInfo::get_deviceModel() {
    return SystemInfoCalls::AsString(SystemInfoCalls::s_DeviceModel());
}
bool SystemInfo::get_supportsGyroscope() {
    return SystemInfoCalls::s_SupportsGyroscope();
}
std::int32_t SystemInfo::get_graphicsShaderLevel() {
    return SystemInfoCalls::s_GraphicsShaderLevel();
}
bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
    // No range check happens on this side: the number goes on as it is, and the exception for a
    // value past the enumeration comes from behind the call.
    return SystemInfoCalls::s_SupportsRenderTextureFormat(static_cast<std::int32_t>(format));
}

FERROX_DESCRIBE(SystemInfo) {
    FERROX_METHOD(builder, get_operatingSystem, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_processorCount, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_deviceUniqueIdentifier, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_deviceName, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_deviceModel, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_supportsGyroscope, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_graphicsShaderLevel, ferrox::kMethodStatic);
    FERROX_METHOD(builder, SupportsRenderTextureFormat, ferrox::kMethodStatic);
}

} // namespace OndraEngine

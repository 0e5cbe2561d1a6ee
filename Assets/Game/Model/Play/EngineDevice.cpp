/*
 * Passes a few device queries and settings to the engine's static script calls, but first checks
 * that the script runtime can answer them. When a check fails, a setter does nothing and a getter
 * returns a neutral value. The class holds no state, and each call repeats its own check. The slot
 * defined at the end makes this class the default EngineDevice.
 */
#include "Game/Model/Play/EngineDevice.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"

namespace Vorn::Tarnwick::Game::Play {

namespace {
// True when the script run time is up and the engine registered the call's body.
bool EngineAnswers(const char* internalCall) {
    // The left test comes first so that a name is looked up only once the runtime is up.
    return ferrox::IsInitialized() && ferrox::ResolveInternalCall(internalCall) != nullptr;
}
} // namespace

void OndraEngineDevice::SetTargetFrameRate(std::int32_t framesPerSecond) {
    if (EngineAnswers("OndraEngine.Application::set_targetFrameRate"))
        OndraEngine::Application::set_targetFrameRate(framesPerSecond);
}

OndraEngine::iPhoneGeneration OndraEngineDevice::Generation() {
    return EngineAnswers("OndraEngine.iPhone::get_generation")
               ? OndraEngine::iPhone::get_generation()
               : OndraEngine::iPhoneGeneration::Unknown;
}

std::int32_t OndraEngineDevice::ProcessorCount() {
    // Zero means unknown, not a real count.
    return EngineAnswers("OndraEngine.SystemInfo::get_processorCount")
               ? OndraEngine::SystemInfo::get_processorCount()
               : 0;
}

void OndraEngineDevice::SetMasterTextureLimit(std::int32_t limit) {
    if (EngineAnswers("OndraEngine.QualitySettings::set_masterTextureLimit"))
        OndraEngine::QualitySettings::set_masterTextureLimit(limit);
}

ferrox::Ref<OndraEngine::GameObject> OndraEngineDevice::Find(System::String* name) {
    if (!EngineAnswers("OndraEngine.GameObject::Find"))
        return nullptr;
    return OndraEngine::GameObject::Find(name);
}

// Callers reach the device through EngineDeviceSlot().Get(), as QualityManager does.
ONDRA_DEFINE_SERVICE_SLOT(EngineDeviceSlot, EngineDevice, OndraEngineDevice)

} // namespace Vorn::Tarnwick::Game::Play

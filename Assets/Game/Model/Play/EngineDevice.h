// The engine facts and settings the device quality and the tutorial bridge use: the target frame
// rate (Application.targetFrameRate), the device generation (iPhone.generation), the processor
// count (SystemInfo.processorCount), the master texture limit
// (QualitySettings.masterTextureLimit) and the scene object of a name (GameObject.Find). The
// default answers through the engine's script classes whenever the engine registered the call;
// a process without the engine (a unit test of game code) gets an unknown device with no
// processor count, settings that go nowhere and no scene objects. Tests install a device whose
// facts they set.
#pragma once

#include "engine-api/Input/Handheld.h"
#include "engine-api/Objects/GameObject.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Play {

class EngineDevice {
public:
    virtual ~EngineDevice() = default;
    virtual void SetTargetFrameRate(std::int32_t framesPerSecond) = 0;
    virtual OndraEngine::iPhoneGeneration Generation() = 0;
    virtual std::int32_t ProcessorCount() = 0;
    // 0 uses full-resolution textures, 1 drops the top mip level.
    virtual void SetMasterTextureLimit(std::int32_t limit) = 0;
    // The active scene object with that name, or null.
    virtual ferrox::Ref<OndraEngine::GameObject> Find(System::String* name) = 0;
};

class OndraEngineDevice final : public EngineDevice {
public:
    void SetTargetFrameRate(std::int32_t framesPerSecond) override;
    OndraEngine::iPhoneGeneration Generation() override;
    std::int32_t ProcessorCount() override;
    void SetMasterTextureLimit(std::int32_t limit) override;
    ferrox::Ref<OndraEngine::GameObject> Find(System::String* name) override;
};

ServiceSlot<EngineDevice>& EngineDeviceSlot();

} // namespace Vorn::Tarnwick::Game::Play

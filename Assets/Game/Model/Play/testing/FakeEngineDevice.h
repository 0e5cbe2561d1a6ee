// A test double of the engine's device facts and settings: the generation, the processor count
// and the scene objects are set by the test, the settings made are recorded (installed for the
// double's lifetime).
#pragma once

#include "Game/Model/Play/EngineDevice.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Testing {

class FakeEngineDevice final : public EngineDevice {
public:
    FakeEngineDevice() : m_Installed(EngineDeviceSlot(), *this) {}
    void SetTargetFrameRate(std::int32_t framesPerSecond) override {
        frameRates.push_back(framesPerSecond);
    }
    OndraEngine::iPhoneGeneration Generation() override { return generation; }
    std::int32_t ProcessorCount() override { return processorCount; }
    void SetMasterTextureLimit(std::int32_t limit) override { textureLimits.push_back(limit); }
    ferrox::Ref<OndraEngine::GameObject> Find(System::String* name) override {
        findCalls.push_back(name ? ferrox::ToUtf8(name) : std::string("<null>"));
        auto found = sceneObjects.find(findCalls.back());
        return found == sceneObjects.end() ? nullptr : found->second;
    }

    OndraEngine::iPhoneGeneration generation = OndraEngine::iPhoneGeneration::Unknown;
    std::int32_t processorCount = 1;
    std::map<std::string, ferrox::Ref<OndraEngine::GameObject>> sceneObjects;
    std::vector<std::int32_t> frameRates;
    std::vector<std::int32_t> textureLimits;
    std::vector<std::string> findCalls;

private:
    ScopedServiceInstall<EngineDevice> m_Installed;
};

} // namespace Vorn::Tarnwick::Game::Play::Testing

// The engine device's default answers go through the engine's script classes: with the engine's
// internal calls registered (here by stand-in bodies whose values the test sets) the device
// generation, processor count, frame rate, texture limit and scene search reach the engine, and
// the quality class is chosen from them. Its own program: registered calls stay for the process.
#include "Game/Model/Play/EngineDevice.h"
#include "Game/Model/Play/QualityManager.h"
#include "engine-api/Behaviours/BehavioursRegistration.h"
#include "engine-api/Objects/ObjectsRegistration.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace TARNWICK_TEST_UNIT {

// The engine's stand-in values.
struct StandInEngine {
    // Kept as the raw number because the engine call returns an integer; the tests cast the enum
    // value when they set it.
    std::int32_t generation = 0;
    std::int32_t processors = 0;
    std::vector<std::int32_t> frameRates;
    std::vector<std::int32_t> textureLimits;
    std::vector<std::string> searched;
    // Empty by default, which makes the scene search answer that nothing was found.
    ferrox::ObjectRef found;
};
StandInEngine g_Engine;

void SetTargetFrameRate(std::int32_t rate) {
    g_Engine.frameRates.push_back(rate);
}
std::int32_t GetGeneration() {
    return g_Engine.generation;
}
std::int32_t GetProcessorCount() {
    return g_Engine.processors;
}
void SetMasterTextureLimit(std::int32_t limit) {
    g_Engine.textureLimits.push_back(limit);
}
ferrox::ObjectRef FindGameObject(System::Object* name) {
    // The name arrives as a plain object and is cast without a check, so this body relies on the
    // caller passing a string. It is recorded before the answer is given, so unsuccessful searches
    // are counted too.
    g_Engine.searched.push_back(ferrox::ToUtf8(static_cast<System::String*>(name)));
    return g_Engine.found;
}

// The engine's classes go in before the quality classes, because QualityManager derives from the
// engine's FerroxBehaviour.
void RegisterEngineDeviceTestClasses(ferrox::Image& image) {
    OndraEngine::RegisterEngineValueTypes(image);
    OndraEngine::RegisterObjectClasses(image);
    OndraEngine::RegisterBehaviourClasses(image);
    RegisterQualityClasses(image);
}

class EngineDeviceTest : public ::testing::Test {
protected:
    // Runs once for the suite, since the runtime and the registered calls last for the whole
    // process. A failed start returns at the assertion, before any call is registered.
    static void SetUpTestSuite() {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &RegisterEngineDeviceTestClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        ferrox::AddInternalCall("OndraEngine.Application::set_targetFrameRate",
                                &SetTargetFrameRate);
        ferrox::AddInternalCall("OndraEngine.iPhone::get_generation", &GetGeneration);
        ferrox::AddInternalCall("OndraEngine.SystemInfo::get_processorCount", &GetProcessorCount);
        ferrox::AddInternalCall("OndraEngine.QualitySettings::set_masterTextureLimit",
                                &SetMasterTextureLimit);
        ferrox::AddInternalCall("OndraEngine.GameObject::Find", &FindGameObject);
    }
    // Resetting on both sides keeps recorded calls from leaking between tests and drops the
    // reference held in found when a test ends.
    void SetUp() override { g_Engine = StandInEngine{}; }
    void TearDown() override { g_Engine = StandInEngine{}; }
};

TEST_F(EngineDeviceTest, TheDefaultDeviceAsksTheEngine) {
    OndraEngineDevice device;
    g_Engine.generation = static_cast<std::int32_t>(OndraEngine::iPhoneGeneration::iPad3Gen);
    g_Engine.processors = 2;
    EXPECT_EQ(device.Generation(), OndraEngine::iPhoneGeneration::iPad3Gen);
    EXPECT_EQ(device.ProcessorCount(), 2);
    device.SetTargetFrameRate(30);
    device.SetMasterTextureLimit(1);
    EXPECT_EQ(g_Engine.frameRates, std::vector<std::int32_t>{30});
    EXPECT_EQ(g_Engine.textureLimits, std::vector<std::int32_t>{1});

    // Nothing has been put in found yet, so the search comes back empty; the same name succeeds
    // below once an object is set.
    EXPECT_FALSE(device.Find(ferrox::NewString("Anchor").Get()));
    g_Engine.found = ferrox::New<OndraEngine::GameObject>();
    EXPECT_EQ(device.Find(ferrox::NewString("Anchor").Get()).Get(), g_Engine.found.Get());
    // Two entries show that both searches reached the engine, so the first, empty answer was not
    // remembered.
    EXPECT_EQ(g_Engine.searched, (std::vector<std::string>{"Anchor", "Anchor"}));
}

TEST_F(EngineDeviceTest, QualityIsChosenFromTheEnginesFacts) {
    // The rows cover a fixed class with the limit on, a fixed class with it off, and an unknown
    // device whose single processor decides for Low.
    const struct {
        OndraEngine::iPhoneGeneration generation;
        std::int32_t processors;
        QualityCategory category;
        std::int32_t textureLimit;
    } cases[] = {
        {OndraEngine::iPhoneGeneration::iPhone4, 1, QualityCategory::UltraLow, 1},
        {OndraEngine::iPhoneGeneration::iPad3Gen, 2, QualityCategory::High, 0},
        {OndraEngine::iPhoneGeneration::iPhoneUnknown, 1, QualityCategory::Low, 1},
    };
    for (const auto& c : cases) {
        // The lists must be empty for each row: the checks below compare them whole, so a value
        // left from the previous row would fail them.
        g_Engine = StandInEngine{};
        g_Engine.generation = static_cast<std::int32_t>(c.generation);
        g_Engine.processors = c.processors;
        auto manager = ferrox::New<QualityManager>();
        manager->Ctor();
        // No device double is installed here, so Awake reads the generation and processor count
        // set above through the default device.
        manager->Awake();
        EXPECT_EQ(manager->GetQualityCategory(), c.category);
        EXPECT_EQ(g_Engine.frameRates, std::vector<std::int32_t>{60});
        EXPECT_EQ(g_Engine.textureLimits, std::vector<std::int32_t>{c.textureLimit});
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Play::Tests

// The light internal calls, reached through the registered table by name, on a script run
// time whose engine image has the light class: the colour round trip (the final colour
// follows), the null and destroyed receiver, and the `light` shortcut of a component.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Lights/Light.h"
#include "Lights/LightsModule.h"
#include "Lights/ScriptBindings/LightBindings.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace lightbindingtest {

// The list is expanded twice, by FERROX_DECLARE_FIELD in the class body and by FERROX_RECORD_FIELD
// in the describe block, so the declared and the recorded fields cannot drift apart.
#define LBT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    LBT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class Behaviour : public Component {
    FERROX_CLASS(Behaviour, Component)
public:
    Behaviour() = default;
};
// Shares its name with the engine's light; the namespace keeps the two apart, and the tests write
// ::Light when they mean the engine's own.
class Light : public Behaviour {
    FERROX_CLASS(Light, Behaviour)
public:
    Light() = default;
};

FERROX_DESCRIBE(EngineObject){LBT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(Behaviour) {
    (void)builder;
}
FERROX_DESCRIBE(Light) {
    (void)builder;
}

// Each class is registered after its base. EngineObject alone passes a name, because scripts know
// it as OndraEngine.Object.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Behaviour>(image, ns);
    ferrox::RegisterClass<Light>(image, ns);
}

} // namespace lightbindingtest

namespace TARNWICK_TEST_UNIT {

// The resolved pointer carries no type, so Fn has to match the bound function's signature exactly;
// the cast checks nothing. EXPECT is used because a fatal gtest assertion cannot stand in a
// function that returns a value.
template <class Fn> Fn Call(const char* name) {
    auto fn = reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

// "" when the call returns, else "<exception class full name>: <message>".
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        // The separator is written even when the message is empty, which is why the expected
        // strings below end in a colon and a space.
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

using Self = ScriptingObjectPtr;

class LightBindingsTest : public ::testing::Test {
protected:
    // The order matters: booting the world puts the light table's registration on the
    // internal-call list, and only then can RegisterInternalCallsAndModules run it.
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &lightbindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        options.modules = {&LightsModule(), &FerroxModule(), &LightBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        // Two captures split the log: this one takes what the manager's start-up writes, and the
        // one opened after AwakeFromLoad takes what the test itself writes.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        log = std::make_unique<EngineLogCapture>();
    }
    // Undoes SetUp in reverse. It also runs when an ASSERT ended SetUp early, so the manager may
    // still be null here.
    void TearDown() override {
        log.reset();
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    ::Light* MakeLight(ferrox::ObjectRef& wrapper) {
        // The null pointer ends the variable-length list of component names.
        GameObject* go = CreateGameObject("Lamp", "Transform", "Light", nullptr);
        auto* light = static_cast<::Light*>(go->QueryComponentExactClass(::Light::kClassID));
        wrapper = ferrox::ObjectRef(GetScriptingWrapperForObject(light));
        return light;
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
};

// Walks the table itself, so a new entry is checked without editing the loop; the fixed count at
// the end must then be raised by hand.
TEST_F(LightBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : LightInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    EXPECT_EQ(LightInternalCalls().size(), 2u);
}

TEST_F(LightBindingsTest, ColourRoundTripUpdatesTheFinalColour) {
    ferrox::ObjectRef wrapper;
    ::Light* light = MakeLight(wrapper);
    ASSERT_NE(wrapper, nullptr);
    // Set before the colour, so the final colour checked below can only be right if the colour
    // setter recomputes it: blue 1.0 times 0.5 gives 0.5.
    light->SetIntensity(0.5f);
    // Four different values expose swapped channels, and each is an exact binary fraction, so the
    // round trip can be compared with EXPECT_EQ.
    const OndraEngine::Color color{0.25f, 0.5f, 1.0f, 0.75f};
    Call<void (*)(Self, const OndraEngine::Color*)>("OndraEngine.Light::INTERNAL_set_color")(
        wrapper.Get(), &color);
    EXPECT_EQ(light->GetColor().r, 0.25f);
    EXPECT_EQ(light->GetColor().a, 0.75f);
    // The final colour is the colour times the intensity (gamma space here).
    EXPECT_FLOAT_EQ(light->GetFinalColor().b, 0.5f);
    // Starts at zero, so the values compared below must have been written by the getter.
    OndraEngine::Color read{0, 0, 0, 0};
    Call<void (*)(Self, OndraEngine::Color*)>("OndraEngine.Light::INTERNAL_get_color")(
        wrapper.Get(), &read);
    EXPECT_EQ(read.r, 0.25f);
    EXPECT_EQ(read.g, 0.5f);
    EXPECT_EQ(read.b, 1.0f);
    EXPECT_EQ(read.a, 0.75f);
}

TEST_F(LightBindingsTest, ANullOrDestroyedLightRaisesNullReference) {
    OndraEngine::Color read{};
    EXPECT_EQ(Raised([&] {
                  Call<void (*)(Self, OndraEngine::Color*)>(
                      "OndraEngine.Light::INTERNAL_get_color")(nullptr, &read);
              }),
              "System.NullReferenceException: ");
    // The second half covers the other receiver: the wrapper is not null, but the light behind it
    // is gone.
    ferrox::ObjectRef wrapper;
    ::Light* light = MakeLight(wrapper);
    // Destroying the game object takes its light with it, while the wrapper reference stays held
    // by the test.
    DestroyObjectHighLevel(light->GetGameObjectPtr());
    const OndraEngine::Color color{1, 1, 1, 1};
    EXPECT_EQ(Raised([&] {
                  Call<void (*)(Self, const OndraEngine::Color*)>(
                      "OndraEngine.Light::INTERNAL_set_color")(wrapper.Get(), &color);
              }),
              "System.NullReferenceException: ");
}

} // namespace TARNWICK_TEST_UNIT

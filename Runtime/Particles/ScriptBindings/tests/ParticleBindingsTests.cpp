// The particle system's internal calls, reached through the registered table by name, on a
// script run time whose engine image has the classes the calls use: time, duration and count,
// play, pause and simulate, and the null reference of a destroyed system.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Jobs/JobScheduler.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ScriptBindings/ParticleBindings.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace particlebindingtest {

// One field list expanded twice, once to declare the members and once to describe them to the run
// time, so that the two cannot drift apart.
#define PBT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    PBT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
// Shares its name with the engine's class, which is why the tests below write ::ParticleSystem for
// the engine one.
class ParticleSystem : public Component {
    FERROX_CLASS(ParticleSystem, Component)
public:
    ParticleSystem() = default;
};

FERROX_DESCRIBE(EngineObject){PBT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(ParticleSystem) {
    (void)builder;
}

// Base classes are registered ahead of the classes derived from them. EngineObject is given the
// script name "Object" explicitly because its C++ name differs.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<ParticleSystem>(image, ns);
}

} // namespace particlebindingtest

namespace {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

// Fn must match the registered function's signature exactly, since calling through another pointer
// type is undefined. A missing name is reported here, but the null pointer is still returned.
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
        // An exception without a message gives the class name, a colon and a space, as in
        // "System.NullReferenceException: ". Other C++ exceptions pass through.
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// Boots a world with the script run time and the particle bindings for each test, and takes it
// down in reverse order.
class ParticleBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &particlebindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ParticleBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // Booting the bindings module only adds RegisterParticleBindings to the registration list,
        // so this call has to come after the boot.
        RegisterInternalCallsAndModules();
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // The names are set before AwakeFromLoad so that they are in place when the manager wakes.
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        log = std::make_unique<EngineLogCapture>();
    }
    void TearDown() override {
        // The manager is an engine object, so it goes before the world does. It is null when an
        // assertion ended SetUp early; resetting the empty pointers is then harmless.
        log.reset();
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    // A paused looping system of duration 2 that emits 10 particles a second.
    ::ParticleSystem* MakeSystem(ObjectRef& wrapper) {
        GameObject* go = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
        auto* system = static_cast<::ParticleSystem*>(
            go->QueryComponentExactClass(::ParticleSystem::kClassID));
        // Pausing takes the system out of the update list and clearing drops its particles, so
        // each test starts from a count of 0 whatever creation did.
        system->Pause();
        system->Clear(false);
        system->GetSettings().lengthInSec = 2.0f;
        system->GetSettings().prewarm = false;
        // At 10 particles a second the expected counts follow directly: 1 s gives about 10, 0.25 s
        // gives 2.5.
        system->GetEmissionModule().rate.scalar = 10.0f;
        // The emission shape is switched off because these tests look at counts and times, not at
        // where particles start.
        system->GetShapeModule().enabled = false;
        wrapper = ObjectRef(GetScriptingWrapperForObject(system));
        return system;
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
};

TEST_F(ParticleBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : ParticleInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        // The name must lead to the very function in the table, so another registration under the
        // same name would show up here.
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    // An entry added to or removed from the table needs this number changed.
    EXPECT_EQ(ParticleInternalCalls().size(), 6u);
}

TEST_F(ParticleBindingsTest, ScriptsReadPlayPauseAndSimulateOneSystem) {
    ObjectRef self;
    ::ParticleSystem* system = MakeSystem(self);
    ASSERT_NE(self.Get(), nullptr);
    auto time = Call<float (*)(Self)>("OndraEngine.ParticleSystem::get_time");
    auto duration = Call<float (*)(Self)>("OndraEngine.ParticleSystem::get_duration");
    auto count = Call<std::int32_t (*)(Self)>("OndraEngine.ParticleSystem::get_particleCount");
    // The restart flag is a 32-bit integer in this signature, as in the binding itself.
    auto simulate =
        Call<void (*)(Self, float, std::int32_t)>("OndraEngine.ParticleSystem::Internal_Simulate");
    auto play = Call<void (*)(Self)>("OndraEngine.ParticleSystem::Internal_Play");
    auto pause = Call<void (*)(Self)>("OndraEngine.ParticleSystem::Internal_Pause");
    EXPECT_EQ(duration(self.Get()), 2.0f);
    EXPECT_EQ(count(self.Get()), 0);

    // A restarting simulation of 1 s leaves about ten particles and the system paused.
    simulate(self.Get(), 1.0f, 1);
    // 10 per second over 1 s is 10; the tolerance of one allows for a particle that falls on the
    // border of a step.
    EXPECT_NEAR(float(count(self.Get())), 10.0f, 1.0f);
    EXPECT_NEAR(time(self.Get()), 1.0f, 0.03f);
    // An index of -1 means the system is not in the update list, so the frame update leaves it
    // alone after a simulation.
    EXPECT_EQ(system->GetUpdateListIndex(), -1);
    // Without restart the same system advances further.
    simulate(self.Get(), 0.5f, 0);
    // 1.0 + 0.5 = 1.5 stays below the duration of 2, so the looping time has not wrapped.
    EXPECT_NEAR(time(self.Get()), 1.5f, 0.05f);
    EXPECT_EQ(uint32_t(count(self.Get())), system->GetParticleCount());

    play(self.Get());
    EXPECT_TRUE(system->GetRuntime().playing);
    // Playing puts the system back into the update list, which BeginUpdateAll further down relies
    // on.
    EXPECT_GE(system->GetUpdateListIndex(), 0);
    pause(self.Get());
    EXPECT_FALSE(system->GetRuntime().playing);
    EXPECT_EQ(system->GetUpdateListIndex(), -1);

    // Between the passes, while the update jobs may still run on the workers, a script reads
    // the count the frame's update leaves: the call waits for the jobs first. Workers whatever
    // the processor count.
    CreateJobScheduler(2);
    ASSERT_GE(GetJobScheduler()->GetThreadCount(), 2);
    // Without this the particles of the earlier simulations would satisfy the lower bound on the
    // count by themselves.
    system->Clear(false);
    play(self.Get());
    ::ParticleSystem::BeginUpdateAll(0.25f);
    // Read before EndUpdateAll on purpose: the wait must come from the binding, not from the end
    // pass.
    const std::int32_t during = count(self.Get());
    ::ParticleSystem::EndUpdateAll();
    DestroyJobScheduler();
    // 0.25 s at 10 a second is 2.5 particles, so at least 2 whole ones must exist.
    EXPECT_GE(during, 2);
    // Equality shows that the script saw the finished count and not one from the middle of the
    // update.
    EXPECT_EQ(uint32_t(during), system->GetParticleCount());

    // A destroyed system raises the empty null reference.
    DestroyObjectHighLevel(system);
    // The wrapper itself is still there and only its engine object is gone; the next line passes
    // no wrapper at all. Both must raise the same exception.
    EXPECT_EQ(Raised([&] { count(self.Get()); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { play(nullptr); }), "System.NullReferenceException: ");
}

} // namespace

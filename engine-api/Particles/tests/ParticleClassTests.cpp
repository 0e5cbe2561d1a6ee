// The script-side particle classes end to end: the real "OndraEngine" image over the
// registered particle bodies, with systems in a transform hierarchy.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticlesModule.h"
#include "Particles/ScriptBindings/ParticleBindings.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Particles/ParticleSystem.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Runs the call and turns a script exception into "Full.Class.Name: message", so one string
// comparison checks both type and text. An empty result means that nothing was thrown; C++
// exceptions of other types pass through.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

class ParticleClassTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. Bindings and internal calls are registered before the runtime
    // starts with the image definition.
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        // Static, so the table remains valid after this function returns.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &ParticlesModule(),
                           &ParticleBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        // Opened before the manager exists, so that it captures what is logged while the script
        // classes are loaded.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Opened after loading, which keeps start-up messages out of the log belonging to the test
        // itself.
        log = std::make_unique<EngineLogCapture>();
    }
    // Undoes SetUp in reverse: the later capture closes first, and the manager is destroyed while
    // the world it was created in still exists.
    void TearDown() override {
        log.reset();
        DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    // A paused system, or a bare game object when `withSystem` is false, below `parent`.
    GameObject* Make(const char* name, GameObject* parent, bool withSystem = true) {
        // The trailing nullptr ends the variable-length list of component names.
        GameObject* go = withSystem ? CreateGameObject(name, "Transform", "ParticleSystem", nullptr)
                                    : CreateGameObject(name, "Transform", nullptr);
        if (parent != nullptr)
            static_cast<Transform*>(go->GetTransformComponent())
                ->SetParent(static_cast<Transform*>(parent->GetTransformComponent()));
        // Null for a bare object, which then skips this block. Pausing here gives the tests a
        // known start: a system found playing later was started by the test.
        if (::ParticleSystem* system = Native(go)) {
            system->Pause();
            system->GetShapeModule().enabled = false;
        }
        return go;
    }
    // Returns the engine's own component, in the global namespace, not the script class of the
    // same name. Null when the object has no system.
    static ::ParticleSystem* Native(GameObject* go) {
        return static_cast<::ParticleSystem*>(
            go->QueryComponentExactClass(::ParticleSystem::kClassID));
    }
    // Fetches the script object that stands for the native system. The object must have a system,
    // so this is not meant for one made with withSystem false.
    static ferrox::Ref<OndraEngine::ParticleSystem> Script(GameObject* go) {
        return ferrox::Ref<OndraEngine::ParticleSystem>(static_cast<OndraEngine::ParticleSystem*>(
            static_cast<System::Object*>(GetScriptingWrapperForObject(Native(go)))));
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    // Not held by a smart pointer; TearDown destroys it explicitly.
    FerroxManager* manager = nullptr;
};

TEST_F(ParticleClassTest, TheBridgeFindsTheParticleClassAtStartUp) {
    // A message naming the class during loading would show that the bridge had trouble with it.
    EXPECT_EQ(startLog->Count("OndraEngine.Particle"), 0);
    // Two vectors of 3 floats, 5 single floats and a colour of 4 make 15 floats, or 60 bytes
    // without padding.
    EXPECT_EQ(sizeof(OndraEngine::Particle), 60u);
}

TEST_F(ParticleClassTest, ChainsRunDepthFirstAndStopWhereASystemIsMissing) {
    // receiver -> C1 -> D, receiver -> A (no system) -> B, receiver -> C2.
    GameObject* receiver = Make("Receiver", nullptr);
    GameObject* c1 = Make("C1", receiver);
    GameObject* d = Make("D", c1);
    GameObject* a = Make("A", receiver, false);
    GameObject* b = Make("B", a);
    GameObject* c2 = Make("C2", receiver);
    auto script = Script(receiver);
    ASSERT_NE(script.Get(), nullptr);

    auto systems = OndraEngine::ParticleSystem::GetParticleSystems(script.Get());
    ASSERT_TRUE(systems);
    std::vector<System::Object*> order;
    for (std::int32_t i = 0; i < systems.Length(); ++i)
        order.push_back(systems[i].Get());
    // D comes before C2, which shows depth-first order. B is absent although it has a system,
    // because A above it has none.
    const std::vector<System::Object*> expected = {script.Get(), Script(c1).Get(), Script(d).Get(),
                                                   Script(c2).Get()};
    EXPECT_EQ(order, expected);

    // Without children only the receiver plays.
    script->Play(false);
    EXPECT_TRUE(Native(receiver)->GetRuntime().playing);
    EXPECT_FALSE(Native(c1)->GetRuntime().playing);
    // The overload without arguments includes the children.
    script->Play();
    for (GameObject* go : {receiver, c1, d, c2})
        EXPECT_TRUE(Native(go)->GetRuntime().playing) << go->GetName();
    EXPECT_FALSE(Native(b)->GetRuntime().playing);
    script->Pause();
    for (GameObject* go : {receiver, c1, d, c2})
        EXPECT_FALSE(Native(go)->GetRuntime().playing) << go->GetName();

    // Simulate with restart resets and advances every system of the chain.
    for (GameObject* go : {receiver, c1, d, c2})
        Native(go)->GetEmissionModule().rate.scalar = 20.0f;
    // Half a second at 20 particles per second gives about 10 in each system. The tolerances of 1
    // particle and 0.03 seconds allow for stepping.
    script->Simulate(0.5f, true, true);
    for (GameObject* go : {receiver, c1, d, c2}) {
        EXPECT_NEAR(float(Script(go)->get_particleCount()), 10.0f, 1.0f) << go->GetName();
        EXPECT_NEAR(Script(go)->get_time(), 0.5f, 0.03f);
    }
    // B lies outside the chain, so Simulate did not reach it and it has emitted nothing.
    EXPECT_EQ(Script(b)->get_particleCount(), 0);
    EXPECT_EQ(script->get_duration(), Native(receiver)->GetDuration());
}

TEST_F(ParticleClassTest, ADestroyedReceiverHasNoChainAndRaises) {
    GameObject* receiver = Make("Receiver", nullptr);
    // Fetched before the destruction, since afterwards there is no native component left to look
    // it up from.
    auto script = Script(receiver);
    DestroyObjectHighLevel(Native(receiver));
    EXPECT_FALSE(OndraEngine::ParticleSystem::GetParticleSystems(script.Get()));
    // Here the null array from GetParticleSystems raises. The expected text ends after the colon
    // and blank because the message is empty.
    EXPECT_EQ(Raised([&] { script->Play(); }), "System.NullReferenceException: ");
    // This path never asks for the chain, so the exception must come from the native play call on
    // the destroyed receiver.
    EXPECT_EQ(Raised([&] { script->Play(false); }), "System.NullReferenceException: ");
}

} // namespace TARNWICK_TEST_UNIT

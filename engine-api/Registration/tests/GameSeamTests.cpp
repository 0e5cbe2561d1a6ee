// The game's seams to the engine script API answered by the engine's script classes: the engine
// clocks of the game actions, the client kit's persistent behaviours and delta time, and the
// coroutine hosts of the asynchronous operations.
#include "EngineApiTest.h"
#include "GameTestClasses.h"

#include "ClientKit/Timer/EngineScriptApi.h"
#include "Foundation/Async/AOps/CoroutineStarter.h"
#include "Foundation/Async/Engine/CoroutineHosts.h"
#include "Foundation/Async/Engine/EngineCoroutines.h"
#include "UI/Framework/GameActions/EngineTime.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/Box.h"

#include <algorithm>

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::corlib::IteratorTask;
using Vorn::Engine::EngineObjectId;

class GameSeamTest : public EngineApiTest {};

TEST_F(GameSeamTest, GameActionClocksAreTheEngineClocks) {
    Vorn::UI::GameActions::EngineTime& clock = Vorn::UI::GameActions::EngineTimeSlot().Get();
    const std::int32_t frame = clock.FrameCount();
    EXPECT_EQ(frame, OndraEngine::Time::get_frameCount());
    EXPECT_EQ(clock.Time(), OndraEngine::Time::get_time());
    EXPECT_EQ(clock.RealtimeSinceStartup(), OndraEngine::Time::get_realtimeSinceStartup());
    const float before = clock.RealtimeSinceStartup();
    Frame();
    EXPECT_EQ(clock.FrameCount(), frame + 1);
    EXPECT_GT(clock.RealtimeSinceStartup(), before);
    EXPECT_EQ(clock.Time(), OndraEngine::Time::get_time());
}

TEST_F(GameSeamTest, PersistentBehaviourReceivesTheFrameMessages) {
    using Vorn::ClientKit::Common::EngineBehaviourHost;
    Vorn::ClientKit::Common::EngineScriptApi& engine =
        Vorn::ClientKit::Common::EngineScriptApiSlot().Get();
    auto counter = ferrox::New<apitest::FrameCounter>();
    engine.AddPersistentBehaviour(ferrox::Ref<System::Object>(counter.Get()));
    auto hosts = OndraEngine::Object::FindObjectsOfType<EngineBehaviourHost>();
    ferrox::Ref<EngineBehaviourHost> host;
    for (int i = 0; i < hosts.Length(); ++i)
        if (hosts[i]->Target().Get() == counter.Get())
            host = hosts[i];
    ASSERT_NE(host, nullptr) << Logged();
    EXPECT_EQ(Text(host->get_gameObject()->get_name()), "New Game Object");
    Frame();
    Frame();
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(engine.DeltaTime(), OndraEngine::Time::get_deltaTime());
    EXPECT_GT(engine.DeltaTime(), 0.0f);
    host->SendMessage(S("OnApplicationPause").Get(), ferrox::Box(true).Get());
    host->SendMessage(S("OnApplicationPause").Get(), ferrox::Box(false).Get());
    EXPECT_EQ(counter->pauses, "PR") << Logged();
    // Not a frame-message receiver: nothing is made.
    const int before = OndraEngine::Object::FindObjectsOfType<EngineBehaviourHost>().Length();
    engine.AddPersistentBehaviour(S("not a behaviour"));
    EXPECT_EQ(OndraEngine::Object::FindObjectsOfType<EngineBehaviourHost>().Length(), before);
    OndraEngine::Object::DestroyImmediate(host->get_gameObject().Get());
    Frame();
    EXPECT_EQ(counter->updates, 2);
}

IteratorTask TwoSteps(std::string* trace) {
    *trace += "a";
    co_yield nullptr;
    *trace += "b";
}

TEST_F(GameSeamTest, CoroutineHostsRunCoroutinesAcrossFrames) {
    Vorn::Engine::SetEngineCoroutines({});
    Vorn::Engine::EngineCoroutines& engine = Vorn::Engine::GetEngineCoroutines();
    const EngineObjectId go = engine.newGameObject("Hosts");
    ASSERT_NE(go, 0) << Logged();
    EXPECT_TRUE(engine.isAlive(go));
    EXPECT_EQ(engine.addBehaviour(go, "Vorn.AOps.Coroutines.Internals.Missing"), 0);
    EXPECT_EQ(engine.addBehaviour(go, "ApiTest.FrameCounter"), 0); // no behaviour class
    const EngineObjectId host =
        engine.addBehaviour(go, "Vorn.AsyncOperations.Coroutines.Internals.CoroutineHost");
    ASSERT_NE(host, 0) << Logged();
    engine.setEnabled(host, false); // a disabled behaviour's coroutines still run
    engine.setUseGUILayout(host, false);
    std::string trace;
    ferrox::Ref<System::Object> handle =
        engine.startCoroutine(host, ferrox::Ref<System::Object>(TwoSteps(&trace)));
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(trace, "a");
    Frame();
    EXPECT_EQ(trace, "ab");
    OndraEngine::Object::DestroyImmediate(OndraEngine::GameObject::Find(S("Hosts").Get()).Get());
    EXPECT_FALSE(engine.isAlive(go));
    EXPECT_FALSE(engine.isAlive(host));
    EXPECT_EQ(engine.startCoroutine(host, ferrox::Ref<System::Object>(TwoSteps(&trace))), nullptr);
}

TEST_F(GameSeamTest, CoroutineStarterMakesItsHostOnceAndAgainAfterDestruction) {
    Vorn::Engine::SetEngineCoroutines({});
    using Vorn::AOps::Coroutines::CoroutineStarter;
    CoroutineStarter starter;
    std::string trace;
    starter.StartCoroutine(ferrox::Ref<System::Object>(TwoSteps(&trace)));
    const EngineObjectId host = CoroutineStarter::Host();
    EXPECT_NE(host, 0);
    EXPECT_EQ(CoroutineStarter::Host(), host);
    auto go = OndraEngine::GameObject::Find(S("_Vorn.Coroutines.CoroutineStarter").Get());
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<Vorn::AOps::Coroutines::Internals::CoroutineHost>(), nullptr);
    Frame();
    EXPECT_EQ(trace, "ab");
    OndraEngine::Object::DestroyImmediate(go.Get());
    EXPECT_NE(CoroutineStarter::Host(), host);
    auto again = OndraEngine::GameObject::Find(S("_Vorn.Coroutines.CoroutineStarter").Get());
    ASSERT_NE(again, nullptr);
    OndraEngine::Object::DestroyImmediate(again.Get());
}

// The engine stopped and started again in the same process (as a test program's repetitions
// do): a host left from the first engine reads as destroyed, even once the new engine has given
// its instance ID to an object of its own, and the starter makes a host the new frames run.
TEST_F(GameSeamTest, CoroutineStarterMakesANewHostWhenTheEngineStartsAgain) {
    Vorn::Engine::SetEngineCoroutines({});
    using Vorn::AOps::Coroutines::CoroutineStarter;
    auto restart = [this] {
        log.reset();
        TearDownTestSuite();
        SetUpTestSuite();
        log = std::make_unique<EngineLogCapture>();
    };
    // The host made first thing in a fresh engine, so that its ID does not hang on what the
    // tests before this one made (in any order), and the next engine reaches it the same way.
    restart();
    const EngineObjectId old = CoroutineStarter::Host();
    ASSERT_NE(old, 0) << Logged();
    restart();
    Vorn::Engine::EngineCoroutines& engine = Vorn::Engine::GetEngineCoroutines();
    // New objects until one has the old host's ID (the new engine counts from the start again),
    // before anything asks after the old host. Each filler takes two IDs, its own and its
    // transform's, and which of them lands on the old ID hangs on how many objects the host's
    // making took (its behaviour's script asset among them), so both are looked at.
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
    auto lowestMade = [&made] {
        return std::min(made.back()->GetInstanceID(),
                        made.back()->get_transform()->GetInstanceID());
    };
    for (int i = 0; i < 20000 && (made.empty() || lowestMade() > old); ++i)
        made.push_back(OndraEngine::GameObject::New(S("Filler").Get()));
    ASSERT_TRUE(made.back()->GetInstanceID() == old ||
                made.back()->get_transform()->GetInstanceID() == old)
        << made.back()->GetInstanceID() << " " << old;
    EXPECT_FALSE(engine.isAlive(old));
    CoroutineStarter starter;
    std::string trace;
    starter.StartCoroutine(ferrox::Ref<System::Object>(TwoSteps(&trace)));
    EXPECT_NE(CoroutineStarter::Host(), old);
    Frame();
    EXPECT_EQ(trace, "ab");
    for (const auto& go : made)
        OndraEngine::Object::DestroyImmediate(go.Get());
    OndraEngine::Object::DestroyImmediate(
        OndraEngine::GameObject::Find(S("_Vorn.Coroutines.CoroutineStarter").Get()).Get());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

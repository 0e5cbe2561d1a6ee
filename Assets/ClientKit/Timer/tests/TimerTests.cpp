// The timer's frame: six events in a fixed order, subscription order within each, a throwing
// callback ending the frame's work, the pause event, and the container's one timer.
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "FakeEngine.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::ClientKit::Common {
namespace TARNWICK_TEST_UNIT {

std::vector<std::string> g_Calls;
bool g_ThrowInTick = false;

void Note(std::string what) {
    g_Calls.push_back(std::move(what));
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Calls.clear();
        g_ThrowInTick = false;
        engine.deltaTime = 0.25f;
        timer = Timer::Create();
    }
    // Subscribes a recording callback to each of the six frame events.
    void SubscribeAll() {
        timer->add_OnEarlyTick(
            TickHandler::Static([](float dt) { Note("EarlyTick " + std::to_string(dt)); }));
        timer->add_OnEarlyUpdate(UpdateHandler::Static([] { Note("EarlyUpdate"); }));
        timer->add_OnTick(TickHandler::Static([](float dt) {
            Note("Tick " + std::to_string(dt));
            if (g_ThrowInTick)
                ferrox::corlib::ThrowInvalidOperation("tick failed");
        }));
        timer->add_OnUpdate(UpdateHandler::Static([] { Note("Update"); }));
        timer->add_OnLateTick(
            TickHandler::Static([](float dt) { Note("LateTick " + std::to_string(dt)); }));
        timer->add_OnLateUpdate(UpdateHandler::Static([] { Note("LateUpdate"); }));
    }

    Testing::FakeEngine engine;
    ferrox::Ref<Timer> timer;
};

const std::vector<std::string> kFullFrame = {"EarlyTick 0.250000", "EarlyUpdate",
                                             "Tick 0.250000",      "Update",
                                             "LateTick 0.250000",  "LateUpdate"};

TEST_F(TimerTest, CreateAttachesOneBehaviourThatTheEngineDrives) {
    EXPECT_EQ(engine.BehaviourCount(), 1u);
    SubscribeAll();
    engine.Frame();
    EXPECT_EQ(g_Calls, kFullFrame);
    EXPECT_EQ(engine.deltaTimeReads, 3); // read again before each tick
}

TEST_F(TimerTest, AThrowingCallbackEndsTheFrameAndTheNextFrameStartsAgain) {
    SubscribeAll();
    g_ThrowInTick = true;
    EXPECT_THROW(engine.Frame(), ferrox::ScriptException);
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"EarlyTick 0.250000", "EarlyUpdate", "Tick 0.250000"}));
    g_Calls.clear();
    g_ThrowInTick = false;
    engine.Frame();
    EXPECT_EQ(g_Calls, kFullFrame);
}

TEST_F(TimerTest, ACallbackAddedDuringEarlyTickRunsInTheSameFramesTick) {
    timer->add_OnEarlyTick(TickHandler::Bind(timer, [](Timer* t, float) {
        t->add_OnTick(TickHandler::Static([](float) { Note("late subscriber"); }));
    }));
    engine.Frame();
    EXPECT_EQ(g_Calls, std::vector<std::string>{"late subscriber"});
}

TEST_F(TimerTest, SubscribingTwiceCallsTwiceAndOneRemovalLeavesOne) {
    auto callback = UpdateHandler::Static([] { Note("u"); });
    timer->add_OnUpdate(callback);
    timer->add_OnUpdate(callback);
    engine.Frame();
    EXPECT_EQ(g_Calls.size(), 2u);
    g_Calls.clear();
    timer->remove_OnUpdate(callback);
    engine.Frame();
    EXPECT_EQ(g_Calls.size(), 1u);
    g_Calls.clear();
    timer->remove_OnUpdate(callback);
    timer->remove_OnUpdate(callback); // nothing left to remove: no effect
    engine.Frame();
    EXPECT_TRUE(g_Calls.empty());
}

// A handler that unsubscribes itself while the event runs; its closure (which holds the
// delegate, to remove it) is referenced by the timer's event only.
TEST_F(TimerTest, AHandlerMayUnsubscribeItselfWhileTheEventRuns) {
    struct Holder {
        static void Run(System::Runtime::CompilerServices::Closure* c) {
            Note("self");
            Timer* t = c->Get<Timer>(0);
            t->remove_OnUpdate(ferrox::Ref<UpdateHandler>(c->Get<UpdateHandler>(1)));
        }
    };
    {
        auto closure =
            System::Runtime::CompilerServices::Capture(timer, ferrox::Ref<UpdateHandler>());
        auto selfRemoving = UpdateHandler::Bind(closure, &Holder::Run);
        closure->m_Captured[1] = ferrox::Ref<System::Object>(selfRemoving.Get());
        timer->add_OnUpdate(selfRemoving);
    }
    timer->add_OnUpdate(UpdateHandler::Static([] { Note("after"); }));
    engine.Frame();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"self", "after"}));
    g_Calls.clear();
    engine.Frame();
    EXPECT_EQ(g_Calls, std::vector<std::string>{"after"});
}

// Gated handlers keep their place among the others and run only in frames in which their flag
// is up (or when invoked directly); the flag stays up until its owner lowers it. A gate raised
// by an earlier handler of the same event opens for the same raise.
TEST_F(TimerTest, AGatedHandlerRunsInItsPlaceOnlyWhileItsFlagIsUp) {
    const auto call = [](System::Object* target) {
        Note(static_cast<System::String*>(target)->ToUtf8());
    };
    UpdateGate first(call);
    UpdateGate second(call);
    ferrox::StringRef one = ferrox::NewString("one");
    ferrox::StringRef two = ferrox::NewString("two");
    static bool s_RaiseSecond = false;
    timer->add_OnUpdate(UpdateHandler::Static([] { Note("plain"); }));
    timer->add_OnUpdate(UpdateGate::Handler(one.Get(), first));
    static UpdateGate* s_Second = nullptr;
    s_Second = &second;
    timer->add_OnUpdate(UpdateHandler::Static([] {
        Note("raiser");
        if (s_RaiseSecond)
            s_Second->Raise();
    }));
    ferrox::Ref<UpdateHandler> secondHandler = UpdateGate::Handler(two.Get(), second);
    timer->add_OnUpdate(secondHandler);
    struct Step {
        bool firstUp;
        bool raiseSecond;
        std::vector<std::string> calls;
    };
    const Step steps[] = {
        {false, false, {"plain", "raiser"}},
        {true, false, {"plain", "one", "raiser"}},
        {true, true, {"plain", "one", "raiser", "two"}}, // raised within the raise
        {false, false, {"plain", "raiser", "two"}},      // still up: its owner lowers it
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.calls.size());
        g_Calls.clear();
        if (step.firstUp)
            first.Raise();
        else
            first.Lower();
        s_RaiseSecond = step.raiseSecond;
        timer->Update();
        EXPECT_EQ(g_Calls, step.calls);
    }
    s_RaiseSecond = false;
    second.Lower();
    g_Calls.clear();
    secondHandler->Invoke(); // a direct call is never gated
    EXPECT_EQ(g_Calls, std::vector<std::string>{"two"});
    timer->remove_OnUpdate(secondHandler);
    second.Raise();
    g_Calls.clear();
    timer->Update();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"plain", "raiser"}));
    EXPECT_THROW(UpdateGate::Handler(nullptr, first), ferrox::ScriptException);
}

TEST_F(TimerTest, PauseRaisesOnlyThePauseEvent) {
    SubscribeAll();
    timer->add_OnPause(
        PauseHandler::Static([](bool paused) { Note(paused ? "paused" : "resumed"); }));
    engine.Pause(true);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"paused"});
    engine.Pause(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"paused", "resumed"}));
}

TEST_F(TimerTest, TheContainerSharesOneTimerAndTheFactoryFactoryResolves) {
    auto container = DI::Container::New();
    RegisterSystemServices(container.Get());
    auto child = container->Child();
    const std::size_t before = engine.BehaviourCount();
    auto first = container->Resolve<ITimer>();
    EXPECT_EQ(child->Resolve<ITimer>(), first);
    EXPECT_NE(dynamic_cast<Timer*>(first.Get()), nullptr);
    EXPECT_EQ(engine.BehaviourCount(), before + 1);

    auto factories = container->Resolve<IFactoryFactory>();
    auto* factory = dynamic_cast<IFactoryFactory*>(factories.Get());
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->Create<ITimer>(), first);
    EXPECT_THROW(factory->Create<Timer>(), ferrox::ScriptException); // not registered
    child->Dispose();
    container->Dispose();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Common

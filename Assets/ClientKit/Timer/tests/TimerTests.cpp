// The timer's frame: six events in a fixed order, subscription order within each, a throwing
// callback ending the frame's work, the pause event, and the container's one timer.
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "FakeEngine.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Invoke.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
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

// Gates that their handlers lower when called (as a waiting subscriber takes what it waited
// for), by the first letter of the handler's target.
UpdateGate* g_Gates[4] = {};
std::function<void()> g_Midway;
void ConsumeGate(System::Object* target) {
    const std::string name = static_cast<System::String*>(target)->ToUtf8();
    Note(name);
    g_Gates[name[0] - 'a']->Lower();
}

// A gated handler runs in the first raise that reaches its turn with its flag up, however the
// flag went up: before the frame, from another thread, during the raise by an entry before it
// or after it (then in the next frame), while the list changes, or before it was subscribed;
// and on a second timer as on the first.
TEST_F(TimerTest, AGatedHandlerIsNeverMissedNorCalledWhileDown) {
    UpdateGate a(&ConsumeGate), b(&ConsumeGate), c(&ConsumeGate), d(&ConsumeGate);
    g_Gates[0] = &a;
    g_Gates[1] = &b;
    g_Gates[2] = &c;
    g_Gates[3] = &d;
    ferrox::StringRef names[4] = {ferrox::NewString("a"), ferrox::NewString("b"),
                                  ferrox::NewString("c"), ferrox::NewString("d")};
    ferrox::Ref<UpdateHandler> handlerB = UpdateGate::Handler(names[1].Get(), b);
    // Runs: [p0] [a] [mid] [b c]
    timer->add_OnUpdate(UpdateHandler::Static([] { Note("p0"); }));
    timer->add_OnUpdate(UpdateGate::Handler(names[0].Get(), a));
    timer->add_OnUpdate(UpdateHandler::Static([] {
        Note("mid");
        if (g_Midway)
            g_Midway();
    }));
    timer->add_OnUpdate(handlerB);
    timer->add_OnUpdate(UpdateGate::Handler(names[2].Get(), c));
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> midway;
        std::vector<std::string> first, second;
    };
    const std::vector<std::string> idle = {"p0", "mid"};
    const Case cases[] = {
        {"none up", [] {}, nullptr, idle, idle},
        {"up before the frame", [&] { b.Raise(); }, nullptr, {"p0", "mid", "b"}, idle},
        {"raised on another thread",
         [&] { std::thread([&] { a.Raise(); }).join(); },
         nullptr,
         {"p0", "a", "mid"},
         idle},
        {"raised for a later turn", [] {}, [&] { c.Raise(); }, {"p0", "mid", "c"}, idle},
        {"raised for a turn passed", [] {}, [&] { a.Raise(); }, idle, {"p0", "a", "mid"}},
        {"one up before, one raised midway",
         [&] { a.Raise(); },
         [&] { b.Raise(); },
         {"p0", "a", "mid", "b"},
         idle},
        // b leaves the list during the raise: this raise still calls it (the list it began
        // with), and the entries after it are tested one by one.
        {"the list changes",
         [&] {
             b.Raise();
             c.Raise();
         },
         [&] { timer->remove_OnUpdate(handlerB); },
         {"p0", "mid", "b", "c"},
         idle},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.before();
        g_Midway = k.midway;
        g_Calls.clear();
        timer->Update();
        EXPECT_EQ(g_Calls, k.first);
        g_Midway = nullptr;
        g_Calls.clear();
        timer->Update();
        EXPECT_EQ(g_Calls, k.second);
    }
    // Once off the list, b is not called even while up.
    b.Raise();
    g_Calls.clear();
    timer->Update();
    EXPECT_EQ(g_Calls, idle);
    b.Lower();

    // Up before its handler was subscribed.
    d.Raise();
    ferrox::Ref<UpdateHandler> handlerD = UpdateGate::Handler(names[3].Get(), d);
    timer->add_OnUpdate(handlerD);
    g_Calls.clear();
    timer->Update();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p0", "mid", "d"}));

    // On a second timer (d reports to the first one's notice): called wherever it is up.
    ferrox::Ref<Timer> other = Timer::Create();
    other->add_OnUpdate(handlerD);
    d.Raise();
    g_Calls.clear();
    other->Update();
    EXPECT_EQ(g_Calls, std::vector<std::string>{"d"});
    timer->Update();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"d", "p0", "mid"}));
    d.Raise();
    g_Calls.clear();
    timer->Update();
    other->Update();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p0", "mid", "d"}));
    other->remove_OnUpdate(handlerD);
    for (auto*& gate : g_Gates)
        gate = nullptr;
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

// Scripts reach the events through the timer's virtual operations: the fourteen of the
// interface, in its order, each subscribing or unsubscribing its event.
TEST_F(TimerTest, ScriptsSubscribeThroughTheVirtualOperationsInTheInterfaceOrder) {
    std::vector<std::string> virtuals;
    for (const ferrox::Method& method : ferrox::ClassOf<Timer>()->methods)
        if ((method.flags & ferrox::kMethodVirtual) != 0)
            virtuals.push_back(method.name);
    const std::vector<std::string> interfaceOrder = {
        "add_OnEarlyTick", "remove_OnEarlyTick", "add_OnTick",        "remove_OnTick",
        "add_OnLateTick",  "remove_OnLateTick",  "add_OnEarlyUpdate", "remove_OnEarlyUpdate",
        "add_OnUpdate",    "remove_OnUpdate",    "add_OnLateUpdate",  "remove_OnLateUpdate",
        "add_OnPause",     "remove_OnPause"};
    EXPECT_EQ(virtuals, interfaceOrder);

    auto callback = UpdateHandler::Static([] { Note("scripted"); });
    void* args[] = {callback.Get()};
    ferrox::ExceptionRef error;
    ferrox::Invoke(ferrox::FindMethod(ferrox::ClassOf<Timer>(), "add_OnLateUpdate", 1), timer.Get(),
                   args, &error);
    ASSERT_FALSE(error);
    engine.Frame();
    EXPECT_EQ(g_Calls, std::vector<std::string>{"scripted"});
    g_Calls.clear();
    ferrox::Invoke(ferrox::FindMethod(ferrox::ClassOf<Timer>(), "remove_OnLateUpdate", 1),
                   timer.Get(), args, &error);
    ASSERT_FALSE(error);
    engine.Frame();
    EXPECT_TRUE(g_Calls.empty());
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

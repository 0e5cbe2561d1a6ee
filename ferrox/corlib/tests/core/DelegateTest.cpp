// Delegates: combine, remove, equality, invocation order, reflection-made delegates, closures.
#include "TestCorlib.h"

#include "TestImage.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GC.h"

#include <string>

namespace TARNWICK_TEST_UNIT {

using corlibtest::Agent;
using ferrox::Ref;
using ferrox::corlib::Combine;
using ferrox::corlib::Remove;
using System::Action;
using System::Func;

namespace {

// Shared by LogA and LogB, which are plain functions and have nowhere else to record their calls.
// Clear it before an Invoke whose calls are to be checked.
std::string g_log;

// Appends a letter for the handler and then the argument, so the text shows both who ran and in
// which order: a then b, invoked with 1, gives "a1b1".
void LogA(std::int32_t v) {
    g_log += "a" + std::to_string(v);
}
void LogB(std::int32_t v) {
    g_log += "b" + std::to_string(v);
}

// Returns the full class name of the script exception the body raised, or "nothing raised" when it
// returned normally.
std::string Raised(auto&& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName();
    }
    return "nothing raised";
}

} // namespace

TEST_F(CorlibTest, DelegateCombineRemoveTable) {
    auto a = Action<std::int32_t>::Static(&LogA);
    auto b = Action<std::int32_t>::Static(&LogB);
    // The delegates are built before the first row runs, and a and b are reused across rows, so
    // Combine and Remove must leave their operands unchanged. Taking the pair a, b out of a, b, b
    // leaves one b; removing a delegate that is not present leaves the list as it was.
    const struct {
        Ref<Action<std::int32_t>> d;
        const char* expected;
    } cases[] = {
        {Combine(a, b), "a1b1"},
        {Combine(Combine(a, b), a), "a1b1a1"},
        // Remove takes out the last matching registration.
        {Remove(Combine(Combine(a, b), a), a), "a1b1"},
        {Remove(Combine(Combine(a, b), b), Combine(a, b)), "b1"},
        {Remove(Combine(a, b), b), "a1"},
        {Remove(a, b), "a1"},
        {Combine(Ref<Action<std::int32_t>>(), b), "b1"},
    };
    for (const auto& c : cases) {
        g_log.clear();
        c.d->Invoke(1);
        EXPECT_EQ(g_log, c.expected);
    }
    // Removing the last entry gives null, not a delegate with an empty list, so an event without
    // handlers is a null reference.
    EXPECT_EQ(Remove(a, a), nullptr);
    EXPECT_EQ(Remove(Ref<Action<std::int32_t>>(), a), nullptr);
    // Combining with null gives the other operand itself.
    EXPECT_EQ(Combine(a, Ref<Action<std::int32_t>>()).Get(), a.Get());
}

TEST_F(CorlibTest, DelegateEqualityComparesTargetAndMethod) {
    auto agent = ferrox::New<Agent>();
    auto other = ferrox::New<Agent>();
    // Two separate delegates over the same target and method, one with another target and one with
    // another method. Each of the latter two differs from d1 in exactly one part, so the checks
    // below show that both parts count.
    auto d1 = Func<std::int32_t>::Create<&Agent::Score>(agent);
    auto d2 = Func<std::int32_t>::Create<&Agent::Score>(agent);
    auto d3 = Func<std::int32_t>::Create<&Agent::Score>(other);
    auto d4 = Func<std::int32_t>::Create<&Agent::get_Level>(agent);
    EXPECT_TRUE(d1->Equals(d2.Get()));
    EXPECT_FALSE(d1->Equals(d3.Get()));
    EXPECT_FALSE(d1->Equals(d4.Get()));
    EXPECT_EQ(d1->GetHashCode(), d2->GetHashCode());
    EXPECT_EQ(d1->get_Target().Get(), agent.Get());
    // Combined delegates compare entry by entry and in order: d1, d3 equals d2, d3 because d1
    // equals d2, but swapping the entries breaks equality.
    EXPECT_TRUE(Combine(d1, d3)->Equals(Combine(d2, d3).Get()));
    EXPECT_FALSE(Combine(d1, d3)->Equals(Combine(d3, d1).Get()));
    // Removing an equal (not identical) delegate works.
    EXPECT_EQ(Remove(Combine(d1, d3), d2).Get(), d3.Get());

    // Set after the delegates were made: they refer to the agent and read its level at call time.
    // Score then gives 40 and get_Level gives 4, so the combined result shows which entry supplied
    // it.
    agent->m_Level = 4;
    EXPECT_EQ(d1->Invoke(), 40);
    EXPECT_EQ(Combine(d1, d4)->Invoke(), 4); // the last entry's result
    EXPECT_EQ(d1->GetClass()->name, "Func`1");
    EXPECT_EQ(d1->GetClass()->parent, ferrox::ClassOf<System::MulticastDelegate>());
}

TEST_F(CorlibTest, DelegateFromReflectionDispatchesVirtually) {
    // The target is a Spy while the method record is looked up on Agent. Getting "spy" back shows
    // that the call goes to the target's own override, although the delegate still reports the
    // record it was made from.
    auto spy = ferrox::New<corlibtest::Spy>();
    const ferrox::Method* describe =
        ferrox::FindMethod(ferrox::ClassOf<Agent>(), "Describe", 0, ferrox::kFindInstanceOnly);
    using Describer = Func<Ref<System::String>>;
    Ref<System::Delegate> made =
        System::Delegate::CreateDelegate(ferrox::ClassOf<Describer>(), spy.Get(), describe);
    // The static cast checks nothing at run time; it holds because CreateDelegate was given the
    // class of Describer.
    auto typed = Ref<Describer>(static_cast<Describer*>(made.Get()));
    EXPECT_EQ(typed->Invoke()->ToUtf8(), "spy");
    EXPECT_EQ(typed->GetMethodRecord(), describe);

    auto byName = System::Delegate::CreateDelegate(
        ferrox::ClassOf<Func<std::int32_t, std::int32_t, std::int32_t>>(), spy.Get(), "Add");
    // DynamicInvoke takes its arguments boxed in an object array and returns a boxed result. Unbox
    // gives an untyped pointer, so the cast must name the exact result type, here a 32-bit
    // integer: 2 + 5 = 7.
    auto args = ferrox::ArrayRef<Ref<System::Object>>::New(2);
    args[0] = ferrox::Box(std::int32_t{2});
    args[1] = ferrox::Box(std::int32_t{5});
    EXPECT_EQ(*static_cast<std::int32_t*>(ferrox::Unbox(byName->DynamicInvoke(args).Get())), 7);
    // An instance method needs a target, so null is refused when the delegate is made, not at its
    // first call.
    EXPECT_EQ(Raised([&] {
                  System::Delegate::CreateDelegate(ferrox::ClassOf<Describer>(), nullptr, describe);
              }),
              "System.ArgumentNullException");
    // Agent is not a delegate class, which is an argument error even though target and method fit
    // each other.
    EXPECT_EQ(Raised([&] {
                  System::Delegate::CreateDelegate(ferrox::ClassOf<Agent>(), spy.Get(), describe);
              }),
              "System.ArgumentException");
    // An exception in the target passes through Invoke.
    auto fail = Action<>::Create<&Agent::Fail>(Ref<Agent>(spy));
    EXPECT_EQ(Raised([&] { fail->Invoke(); }), "System.InvalidOperationException");
}

TEST_F(CorlibTest, ClosureCapturesAreTracedAndCollected) {
    using System::Runtime::CompilerServices::Capture;
    using System::Runtime::CompilerServices::Closure;
    // The count is compared with this starting value and not with zero, so agents still alive from
    // elsewhere do not disturb the result.
    const std::int64_t before = ferrox::ClassOf<Agent>()->liveCount.load();
    {
        auto agent = ferrox::New<Agent>();
        agent->m_Level = 3;
        auto handler =
            Func<std::int32_t, std::int32_t>::Bind(Capture(agent), [](Closure* c, std::int32_t x) {
                // Captured references are fetched by position and type: index 0 is the agent
                // passed to Capture. With level 3 and argument 5 the handler returns 15.
                return c->Get<Agent>(0)->m_Level * x;
            });
        EXPECT_EQ(handler->Invoke(5), 15);
        // A cycle through the captured reference: agent -> handler? Build one via a list field.
        auto list = System::Collections::Generic::List<Ref<System::Object>>::New();
        list->Add(handler);
        agent->m_Partner = agent; // self cycle, freed by the collector
        handler->Invoke(1);
    }
    // Must stay after the inner block: until the block ends, its local references keep the agent,
    // the handler and the list alive.
    System::GC::Collect();
    EXPECT_EQ(ferrox::ClassOf<Agent>()->liveCount.load(), before);
}

TEST_F(CorlibTest, EventHandlerInvokesEveryHandlerInOrder) {
    // Static, so that the lambdas below can use it without a capture. It outlives one run of the
    // test, hence the clear.
    static std::string log;
    log.clear();
    auto h1 = System::EventHandler::Static(
        [](Ref<System::Object>, Ref<System::EventArgs>) { log += "1"; });
    auto h2 = System::EventHandler::Static(
        [](Ref<System::Object>, Ref<System::EventArgs>) { log += "2"; });
    // Starts as null, like an event nobody has subscribed to; the first Combine then yields h1.
    Ref<System::EventHandler> event;
    event = Combine(event, h1);
    event = Combine(event, h2);
    event = Combine(event, h1);
    event->Invoke(nullptr, System::EventArgs::Empty());
    EXPECT_EQ(log, "121");
    // h1 is registered twice and only its later entry goes, so 1, 2, 1 becomes 1, 2.
    event = Remove(event, h1);
    log.clear();
    event->Invoke(nullptr, nullptr);
    EXPECT_EQ(log, "12");
    EXPECT_EQ(event->GetInvocationList().size(), 2u);
}

// A handler that changes the event while the event runs: the running call goes on over the
// entries it started with (the event's combined delegate is gone by then; the call holds its
// list), and the next call sees the change.
TEST_F(CorlibTest, AHandlerChangingTheEventLeavesTheRunningCallAlone) {
    // These three are static because the capture-free lambdas have to reach them. The first
    // handler reads `second` only when it runs, so it may be created before `second` is assigned.
    static std::string log;
    static Ref<Action<>> event;
    static Ref<Action<>> second;
    log.clear();
    auto first = Action<>::Static([] {
        log += "1";
        event = Remove(event, second);
    });
    second = Action<>::Static([] { log += "2"; });
    event = Combine(Combine(event, first), second);
    event->Invoke();
    EXPECT_EQ(log, "12");
    log.clear();
    // The event now holds only the first handler. Its Remove finds nothing to take out this time
    // and leaves the event as it is.
    event->Invoke();
    EXPECT_EQ(log, "1");
    // Statics would otherwise hold the delegates after the test has ended.
    event = nullptr;
    second = nullptr;
}

} // namespace TARNWICK_TEST_UNIT

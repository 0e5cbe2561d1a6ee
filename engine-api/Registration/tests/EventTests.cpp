// Events end to end: persistent calls resolved by reflection on live script objects, the
// dispatch order, listeners changed during a dispatch, removal, the argument checks and the
// once-only lookups.
#include "EngineApiTest.h"
#include "EventTestClasses.h"
#include "GameTestClasses.h"

#include "engine-api/Events/OndraEvent.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/CycleCollector.h"

#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/MemoryManagerCore.h"

#include <vector>

// The live allocations of every allocator of the engine's memory manager (global new and
// delete go through it).
namespace TARNWICK_TEST_UNIT {
namespace {
std::size_t LiveAllocations() {
    std::size_t count = 0;
    MemoryManager& manager = GetMemoryManager();
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
        count += manager.GetRegisteredAllocator(i)->GetNumberOfAllocations();
    return count;
}
} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

using apitest::Listener;
using apitest::ListenerBase;
using OndraEngine::Events::ArgArray;
using OndraEngine::Events::OndraAction;
using OndraEngine::Events::OndraActionOf;
using OndraEngine::Events::OndraEvent;
using OndraEngine::Events::OndraEventBase;
using OndraEngine::Events::OndraEventCallState;
using OndraEngine::Events::OndraEventOf;
using OndraEngine::Events::PersistentCall;
using OndraEngine::Events::PersistentListenerMode;

int g_Lookups = 0;

class EventTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        ListenerBase::s_Heard.clear();
        g_Lookups = 0;
        OndraEventBase::s_LookupObserver = [] { ++g_Lookups; };
        listener = OndraEngine::ScriptableObject::CreateInstance<Listener>();
        ASSERT_TRUE(OndraEngine::IsAlive(listener));
    }
    void TearDown() override {
        OndraEventBase::s_LookupObserver = nullptr;
        listener = nullptr;
        EngineApiTest::TearDown();
    }
    template <class E> static ferrox::Ref<E> NewEvent() {
        auto event = ferrox::New<E>();
        event->Ctor();
        return event;
    }
    ferrox::Ref<PersistentCall> AddPersistent(OndraEventBase& event, const char* method,
                                              PersistentListenerMode mode,
                                              ferrox::Ref<OndraEngine::Object> target = nullptr) {
        auto call = ferrox::New<PersistentCall>();
        call->Ctor();
        call->m_Target = target ? target : ferrox::Ref<OndraEngine::Object>(listener);
        call->m_MethodName = S(method);
        call->m_Mode = mode;
        event.PersistentCalls()->m_Calls->Add(call);
        event.DirtyPersistentCalls();
        return call;
    }
    static std::string Heard() {
        std::string heard = ListenerBase::s_Heard;
        ListenerBase::s_Heard.clear();
        return heard;
    }

    ferrox::Ref<Listener> listener;
};

TEST_F(EventTest, PersistentCallsRunBeforeRuntimeListenersInOrder) {
    auto event = NewEvent<OndraEvent>();
    AddPersistent(*event, "First", PersistentListenerMode::Void);
    AddPersistent(*event, "Second", PersistentListenerMode::EventDefined);
    event->AddListener(OndraAction::Static([] { ListenerBase::Heard("runtime"); }).Get());
    event->Invoke();
    EXPECT_EQ(Heard(), "First;Second;runtime;");
    EXPECT_EQ(event->m_Calls->m_ExecutingCalls->Count(), 0);
}

// A typed event mixes calls that take the values as they are (event-defined persistent calls,
// runtime listeners) with calls that take the boxed array or their stored argument: every
// dispatch keeps persistent-then-runtime insertion order, and a change made by a listener
// (removal, a dispatch of its own) leaves the dispatch under way calling what it started with.
TEST_F(EventTest, TypedDispatchKeepsOrderAcrossCallKinds) {
    auto event = NewEvent<OndraEventOf<std::int32_t>>();
    static ferrox::Ref<OndraEventOf<std::int32_t>> s_Event;
    static ferrox::Ref<OndraActionOf<std::int32_t>> s_Removed;
    static int s_Depth = 0;
    s_Event = event;
    AddPersistent(*event, "Count", PersistentListenerMode::EventDefined);
    AddPersistent(*event, "Count", PersistentListenerMode::Int)->m_Arguments->m_IntArgument = 7;
    AddPersistent(*event, "First", PersistentListenerMode::Void);
    AddPersistent(*event, "Count", PersistentListenerMode::EventDefined);
    event->AddListener(OndraActionOf<std::int32_t>::Static([](std::int32_t v) {
                           ListenerBase::Heard("a" + std::to_string(v));
                           // One nested dispatch, and the next listener removed.
                           if (s_Depth++ == 0) {
                               s_Event->RemoveListener(s_Removed.Get());
                               s_Event->Invoke(v + 1);
                           }
                       }).Get());
    s_Removed = OndraActionOf<std::int32_t>::Static(
        [](std::int32_t v) { ListenerBase::Heard("b" + std::to_string(v)); });
    event->AddListener(s_Removed.Get());
    // A call of another class than the event's own typed call: it reads the boxed array.
    auto untyped = ferrox::New<OndraEngine::Events::CachedInvokableCall<std::int32_t>>();
    auto count = System::Reflection::GetMethod(TypeOf<Listener>().Get(), "Count");
    ASSERT_TRUE(count);
    untyped->Ctor(listener.Get(), count.Get(), 9);
    event->AddCall(untyped.Get());
    event->AddListener(OndraActionOf<std::int32_t>::Static([](std::int32_t v) {
                           ListenerBase::Heard("c" + std::to_string(v));
                       }).Get());
    event->Invoke(1);
    // The nested dispatch (value 2) no longer has "b"; the outer one still calls it.
    EXPECT_EQ(Heard(), "Count 1;Count 7;First;Count 1;a1;"
                       "Count 2;Count 7;First;Count 2;a2;Count 9;c2;"
                       "b1;Count 9;c1;");
    s_Depth = 1;
    event->Invoke(5);
    EXPECT_EQ(Heard(), "Count 5;Count 7;First;Count 5;a5;Count 9;c5;");
    s_Event = nullptr;
    s_Removed = nullptr;
}

TEST_F(EventTest, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    auto event = NewEvent<OndraEvent>();
    static ferrox::Ref<OndraEvent> s_Event;
    s_Event = event;
    event->AddListener(OndraAction::Static([] {
                           ListenerBase::Heard("adder");
                           s_Event->AddListener(
                               OndraAction::Static([] { ListenerBase::Heard("late"); }).Get());
                       }).Get());
    event->Invoke();
    EXPECT_EQ(Heard(), "adder;");
    event->Invoke();
    EXPECT_EQ(Heard(), "adder;late;");
    s_Event = nullptr;
}

// A listener that changes the listeners or lets the event's owner go while it is being called:
// alone (the event's single-listener path) and with another listener after it (the loop), the
// dispatch under way calls what it started with, the next dispatch sees the change, and nothing
// is freed while it is still called (the sanitizer build checks the last).
TEST_F(EventTest, ListenerChangingTheEventDuringItsOwnCall) {
    enum class Change { RemoveItself, AddAnother, DestroyOwner };
    struct Case {
        Change change;
        bool withTail;
        const char* first;
        const char* next;
    };
    const Case cases[] = {
        {Change::RemoveItself, false, "self 1;", ""},
        {Change::RemoveItself, true, "self 1;tail 1;", "tail 2;"},
        {Change::AddAnother, false, "self 1;", "self 2;late 2;"},
        {Change::AddAnother, true, "self 1;tail 1;", "self 2;tail 2;late 2;"},
        {Change::DestroyOwner, false, "self 1;", "self 2;"},
        {Change::DestroyOwner, true, "self 1;tail 1;", "self 2;tail 2;"},
    };
    using Event = OndraEventOf<std::int32_t>;
    using Action = OndraActionOf<std::int32_t>;
    static Change s_Change;
    static bool s_Changed;
    static ferrox::Ref<Event> s_Owned; // the owner's reference to its event
    static ferrox::Ref<Action> s_Self;
    static ferrox::Ref<OndraEngine::GameObject> s_Owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.change) * 2 + (c.withTail ? 1 : 0));
        s_Change = c.change;
        s_Changed = false;
        s_Owner = OndraEngine::GameObject::New(S("owner").Get());
        // The dispatch's caller holds the event, as a component calling its own event does.
        ferrox::Ref<Event> event = NewEvent<Event>();
        s_Owned = event;
        s_Self = Action::Static([](std::int32_t v) {
            ListenerBase::Heard("self " + std::to_string(v));
            if (s_Changed)
                return;
            s_Changed = true;
            switch (s_Change) {
            case Change::RemoveItself:
                s_Owned->RemoveListener(s_Self.Get());
                s_Self = nullptr; // the event's dispatch array is what still holds it
                break;
            case Change::AddAnother:
                s_Owned->AddListener(Action::Static([](std::int32_t w) {
                                         ListenerBase::Heard("late " + std::to_string(w));
                                     }).Get());
                break;
            case Change::DestroyOwner:
                OndraEngine::Object::DestroyImmediate(s_Owner.Get());
                s_Owner = nullptr;
                s_Owned = nullptr;
                break;
            }
        });
        event->AddListener(s_Self.Get());
        if (c.withTail)
            event->AddListener(Action::Static([](std::int32_t v) {
                                   ListenerBase::Heard("tail " + std::to_string(v));
                               }).Get());
        event->Invoke(1);
        EXPECT_EQ(Heard(), c.first);
        event->Invoke(2);
        EXPECT_EQ(Heard(), c.next);
        s_Owned = nullptr;
        s_Self = nullptr;
        s_Owner = nullptr;
    }
}

// A listener that drops the last reference to the event it is called from (a script replacing
// a button's click event inside its own click handler: the caller reaches the event through
// the field it replaces and holds no count of its own), or drops it and runs a collection
// while the event's only other holder is a garbage cycle, or while the event is held in a
// cycle through its own listener. The dispatch under way still calls every listener it started
// with, nested dispatches included, touches nothing freed (the sanitizer build checks that),
// and the event and its call list are gone once the dispatch has returned (for a cycle, after
// the next collection).
TEST_F(EventTest, ListenerDroppingTheLastReferenceToItsEvent) {
    using Event = OndraEventOf<std::int32_t>;
    using Action = OndraActionOf<std::int32_t>;
    using Holder = System::Collections::Generic::List<ferrox::Ref<System::Object>>;
    enum class Kind { Drop, Tail, Boxed, Nest };
    // Alone: the dropped reference is the only one. GarbageCycle: a holder in a cycle of its
    // own (and out of reach) holds the event too. ThroughListener: the dropping listener is
    // bound to a holder of the event (a cycle through the dispatch). Both collect on the drop.
    enum class Hold { Alone, GarbageCycle, ThroughListener };
    struct Case {
        std::vector<Kind> listeners;
        Hold hold;
        std::int32_t dropAt; // the value whose dispatch drops the event
        const char* heard;
    };
    const Case cases[] = {
        // One typed listener (the event's single-listener path).
        {{Kind::Drop}, Hold::Alone, 1, "drop 1;"},
        {{Kind::Drop}, Hold::GarbageCycle, 1, "drop 1;"},
        {{Kind::Drop}, Hold::ThroughListener, 1, "drop 1;"},
        // Several: the listeners after the one that dropped the event still run.
        {{Kind::Drop, Kind::Tail, Kind::Tail}, Hold::Alone, 1, "drop 1;tail 1;tail 1;"},
        {{Kind::Tail, Kind::Drop}, Hold::Alone, 1, "tail 1;drop 1;"},
        {{Kind::Drop, Kind::Tail}, Hold::GarbageCycle, 1, "drop 1;tail 1;"},
        // A call of another class after the drop takes the event's boxed argument array.
        {{Kind::Drop, Kind::Boxed, Kind::Tail}, Hold::Alone, 1, "drop 1;Count 9;tail 1;"},
        {{Kind::Drop, Kind::Boxed, Kind::Tail}, Hold::GarbageCycle, 1, "drop 1;Count 9;tail 1;"},
        {{Kind::Drop, Kind::Boxed}, Hold::ThroughListener, 1, "drop 1;Count 9;"},
        // Dropped inside a nested dispatch: the inner one ends, the outer one goes on.
        {{Kind::Nest, Kind::Drop, Kind::Tail},
         Hold::Alone,
         2,
         "nest 1;nest 2;drop 2;tail 2;drop 1;tail 1;"},
        {{Kind::Nest, Kind::Drop, Kind::Tail},
         Hold::GarbageCycle,
         2,
         "nest 1;nest 2;drop 2;tail 2;drop 1;tail 1;"},
        // Dropped by the outer dispatch after a nested one has ended.
        {{Kind::Nest, Kind::Drop, Kind::Tail},
         Hold::Alone,
         1,
         "nest 1;nest 2;drop 2;tail 2;drop 1;tail 1;"},
    };
    static ferrox::Ref<Event> s_Owned; // the reference the listener drops
    static Event* s_Raw;
    static int s_Nested;
    static std::int32_t s_DropAt;
    static bool s_Collect;
    auto count = System::Reflection::GetMethod(TypeOf<Listener>().Get(), "Count");
    ASSERT_TRUE(count);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        s_Nested = 0;
        s_DropAt = c.dropAt;
        s_Collect = c.hold != Hold::Alone;
        s_Owned = NewEvent<Event>();
        s_Raw = s_Owned.Get();
        auto holder = Holder::New();
        holder->Add(ferrox::Ref<System::Object>(s_Owned));
        if (c.hold == Hold::GarbageCycle)
            holder->Add(ferrox::Ref<System::Object>(holder));
        for (Kind kind : c.listeners) {
            switch (kind) {
            case Kind::Drop: {
                auto drop = [](std::int32_t v) {
                    ListenerBase::Heard("drop " + std::to_string(v));
                    if (v != s_DropAt)
                        return;
                    s_Owned = nullptr;
                    if (s_Collect)
                        ferrox::CollectCycles();
                };
                if (c.hold == Hold::ThroughListener)
                    s_Raw->AddListener(Action::Bind(holder, [](Holder*, std::int32_t v) {
                                           ListenerBase::Heard("drop " + std::to_string(v));
                                           s_Owned = nullptr;
                                           ferrox::CollectCycles();
                                       }).Get());
                else
                    s_Raw->AddListener(Action::Static(drop).Get());
                break;
            }
            case Kind::Tail:
                s_Raw->AddListener(Action::Static([](std::int32_t v) {
                                       ListenerBase::Heard("tail " + std::to_string(v));
                                   }).Get());
                break;
            case Kind::Boxed: {
                auto cached = ferrox::New<OndraEngine::Events::CachedInvokableCall<std::int32_t>>();
                cached->Ctor(listener.Get(), count.Get(), 9);
                s_Raw->AddCall(cached.Get());
                break;
            }
            case Kind::Nest:
                s_Raw->AddListener(Action::Static([](std::int32_t v) {
                                       ListenerBase::Heard("nest " + std::to_string(v));
                                       if (s_Nested++ == 0)
                                           s_Raw->Invoke(v + 1);
                                   }).Get());
                break;
            }
        }
        if (c.hold == Hold::Alone)
            holder->Clear();
        holder = nullptr;
        const ferrox::WeakRef<Event> event(s_Owned);
        const ferrox::WeakRef<OndraEngine::Events::InvokableCallList> calls(s_Raw->m_Calls);
        s_Raw->Invoke(1);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_FALSE(s_Owned);
        if (c.hold == Hold::ThroughListener)
            EXPECT_TRUE(event.Lock()); // a cycle the collection during the dispatch kept
        ferrox::CollectCycles();
        EXPECT_FALSE(event.Lock());
        EXPECT_FALSE(calls.Lock());
    }
    // The untyped dispatch (an event without arguments, the argument array form), alone and
    // held by a garbage cycle that the dropping listener collects.
    static ferrox::Ref<OndraEvent> s_Plain;
    for (int shape = 0; shape < 4; ++shape) {
        const bool withTail = shape % 2 == 1;
        s_Collect = shape >= 2;
        SCOPED_TRACE(shape);
        s_Plain = NewEvent<OndraEvent>();
        OndraEvent* raw = s_Plain.Get();
        auto holder = Holder::New();
        if (s_Collect) {
            holder->Add(ferrox::Ref<System::Object>(s_Plain));
            holder->Add(ferrox::Ref<System::Object>(holder));
        }
        holder = nullptr;
        raw->AddListener(OndraAction::Static([] {
                             ListenerBase::Heard("drop");
                             s_Plain = nullptr;
                             if (s_Collect)
                                 ferrox::CollectCycles();
                         }).Get());
        if (withTail)
            raw->AddListener(OndraAction::Static([] { ListenerBase::Heard("tail"); }).Get());
        const ferrox::WeakRef<OndraEvent> event(s_Plain);
        raw->Invoke();
        EXPECT_EQ(Heard(), withTail ? "drop;tail;" : "drop;");
        EXPECT_FALSE(event.Lock());
    }
}

TEST_F(EventTest, RemoveListenerTakesEveryEntryOfTheAction) {
    auto event = NewEvent<OndraEventOf<float>>();
    auto action = OndraActionOf<float>::Bind(listener, [](Listener* l, float f) { l->Amount(f); });
    auto other = OndraActionOf<float>::Bind(listener, [](Listener* l, float f) { l->Scale(f); });
    event->AddListener(action.Get());
    event->AddListener(action.Get());
    event->AddListener(other.Get());
    event->Invoke(2.0f);
    EXPECT_EQ(Heard(), "Amount 2.000000;Amount 2.000000;Scale 2.000000;");
    event->RemoveListener(action.Get());
    event->Invoke(3.0f);
    EXPECT_EQ(Heard(), "Scale 3.000000;");
    // By target and method, as scripts remove methods found by reflection.
    auto byMethod = NewEvent<OndraEvent>();
    auto first = System::Reflection::GetMethod(TypeOf<Listener>().Get(), "First");
    ASSERT_TRUE(first);
    for (int i = 0; i < 2; ++i)
        byMethod->AddCall(byMethod->GetDelegate(listener.Get(), first.Get()).Get());
    byMethod->Invoke();
    EXPECT_EQ(Heard(), "First;First;");
    byMethod->OndraEventBase::RemoveListener(listener.Get(), first.Get());
    byMethod->Invoke();
    EXPECT_EQ(Heard(), "");
}

TEST_F(EventTest, LookupsRunOnceUntilDeserialized) {
    auto event = NewEvent<OndraEvent>();
    AddPersistent(*event, "First", PersistentListenerMode::Void);
    event->Invoke();
    const int first = g_Lookups;
    EXPECT_GT(first, 0);
    event->Invoke();
    event->Invoke();
    EXPECT_EQ(g_Lookups, first);
    EXPECT_EQ(Heard(), "First;First;First;");
    event->OnAfterDeserialize();
    event->Invoke();
    EXPECT_EQ(g_Lookups, 2 * first);
    EXPECT_EQ(Heard(), "First;");
}

TEST_F(EventTest, MethodResolutionRules) {
    auto event = NewEvent<OndraEvent>();
    // A private method of a base class is found; names of the root object class never are.
    AddPersistent(*event, "Hidden", PersistentListenerMode::Void);
    AddPersistent(*event, "ToString", PersistentListenerMode::Void);
    AddPersistent(*event, "GetHashCode", PersistentListenerMode::Void);
    // Int mode does not take a method whose parameter is no primitive.
    AddPersistent(*event, "Boxed", PersistentListenerMode::Int);
    // Off, an empty name and a dead target are left out without a message.
    AddPersistent(*event, "First", PersistentListenerMode::Void)->m_CallState =
        OndraEventCallState::Off;
    AddPersistent(*event, "", PersistentListenerMode::Void);
    auto dead = OndraEngine::ScriptableObject::CreateInstance<Listener>();
    AddPersistent(*event, "Second", PersistentListenerMode::Void, dead);
    OndraEngine::Object::DestroyImmediate(dead.Get());
    event->Invoke();
    EXPECT_EQ(Heard(), "Hidden;");
    EXPECT_EQ(Logged(), "");
}

TEST_F(EventTest, StoredArgumentsByMode) {
    auto event = NewEvent<OndraEvent>();
    AddPersistent(*event, "Count", PersistentListenerMode::Int)->m_Arguments->m_IntArgument = 7;
    AddPersistent(*event, "Scale", PersistentListenerMode::Float)->m_Arguments->m_FloatArgument =
        0.5f;
    AddPersistent(*event, "Named", PersistentListenerMode::String)->m_Arguments->m_StringArgument =
        S("agent");
    AddPersistent(*event, "Flag", PersistentListenerMode::Bool)->m_Arguments->m_BoolArgument = true;
    // Object mode: the stored object when it fits the named type, else null; an unknown type
    // name falls back to the engine object type.
    auto fits = AddPersistent(*event, "TakeListener", PersistentListenerMode::Object);
    fits->m_Arguments->m_ObjectArgument = listener;
    fits->m_Arguments->m_ObjectArgumentAssemblyTypeName = S("ApiTest.Listener, ApiGame");
    auto wrongType = AddPersistent(*event, "TakeListener", PersistentListenerMode::Object);
    wrongType->m_Arguments->m_ObjectArgument =
        OndraEngine::ScriptableObject::CreateInstance<apitest::Settings>();
    wrongType->m_Arguments->m_ObjectArgumentAssemblyTypeName = S("ApiTest.Listener, ApiGame");
    auto unknown = AddPersistent(*event, "Take", PersistentListenerMode::Object);
    unknown->m_Arguments->m_ObjectArgument = listener;
    unknown->m_Arguments->m_ObjectArgumentAssemblyTypeName = S("No.Such.Type, Nowhere");
    event->Invoke();
    EXPECT_EQ(Heard(), "Count 7;Scale 0.500000;Named agent;Flag true;TakeListener;"
                       "TakeListener null;Take object;");
}

TEST_F(EventTest, ArgumentChecksAndErrorsFromListeners) {
    auto call = ferrox::New<OndraEngine::Events::InvokableCallOf<float>>();
    call->CtorWithAction(
        OndraActionOf<float>::Static([](float f) { ListenerBase::Heard("f"); }).Get());
    auto two = ArgArray::New(2);
    EXPECT_EQ(Raised([&] { call->Invoke(two); }),
              "System.ArgumentException: Passed argument 'args' is invalid size. Expected size "
              "is 1");
    auto boxedInt = ArgArray::New(1);
    boxedInt[0] = ferrox::Box(std::int32_t{4});
    EXPECT_EQ(Raised([&] { call->Invoke(boxedInt); }),
              "System.ArgumentException: Passed argument 'args[0]' is of the wrong type. "
              "Type:System.Int32 Expected:System.Single");
    EXPECT_EQ(Heard(), "");
    // Constructor checks.
    auto plain = ferrox::New<OndraEngine::Events::InvokableCall>();
    EXPECT_EQ(Raised([&] { plain->CtorWithTarget(nullptr, nullptr); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: target");
    // A listener's error leaves the event; the later listeners wait, the scratch list empties.
    auto event = NewEvent<OndraEvent>();
    AddPersistent(*event, "Raise", PersistentListenerMode::Void);
    AddPersistent(*event, "First", PersistentListenerMode::Void);
    EXPECT_NE(Raised([&] { event->Invoke(); }), "");
    EXPECT_EQ(Heard(), "");
    EXPECT_EQ(event->m_Calls->m_ExecutingCalls->Count(), 0);
    EXPECT_EQ(Text(event->ToString()),
              "OndraEngine.Events.OndraEvent OndraEngine.Events.OndraEvent");
}

// Once the persistent calls are resolved and the scratch list sized, dispatching keeps no
// allocation alive: the argument array is the event's, small boxes come from the thread's list.
TEST_F(EventTest, InvokeKeepsNoAllocationOnceWarm) {
    auto event = NewEvent<OndraEventOf<std::int32_t>>();
    AddPersistent(*event, "Count", PersistentListenerMode::EventDefined);
    for (int i = 0; i < 4; ++i)
        event->AddListener(OndraActionOf<std::int32_t>::Static([](std::int32_t) {
                               ListenerBase::Heard("n");
                           }).Get());
    event->Invoke(1); // resolves the persistent call, sizes the scratch list
    event->Invoke(2);
    ListenerBase::s_Heard.reserve(4096);
    Heard();
    const std::size_t before = LiveAllocations();
    for (std::int32_t i = 0; i < 100; ++i)
        event->Invoke(i % 7);
    EXPECT_EQ(LiveAllocations(), before);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

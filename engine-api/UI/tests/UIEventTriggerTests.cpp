// The event trigger: no entries do nothing; every entry of the event's type runs in list order
// and others do not; a move reaches its entries as the same record; a callback that empties
// the list ends the walk; the trigger's object receives every event of a hierarchy.
#include "UIDrawingTest.h"

#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/EventTrigger.h"
#include "engine-api/UI/ExecuteEvents.h"

#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using namespace OndraEngine::EventSystems;

// Calls the trigger's handlers, directly or through the hierarchy search, and reads back which
// listeners ran and in what order. The listeners are functions without captures, so they report
// through file-level variables, which SetUp resets before each test. Add fills the trigger's entry
// list, Logger supplies listeners that write a name, and Pointer makes the event record that is
// passed along.
std::vector<std::string> g_Fired;
// Set by the "first" listener only and used just for comparing addresses; it does not keep the
// record alive.
BaseEventData* g_Seen = nullptr;

using Listener = OndraEngine::Events::OndraActionOf<BaseEventData*>;

class UIEventTriggerTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        g_Fired.clear();
        g_Seen = nullptr;
        go = Child(root.Get(), "trigger");
        trigger = go->AddComponent<EventTrigger>();
        // Add appends to this list without a null check, so it has to exist before a test
        // registers anything.
        trigger->delegates = EventTrigger::EntryList::New();
    }
    Ref<TriggerEntry> Add(EventTriggerType type, Ref<Listener> listener) {
        auto entry = ferrox::New<TriggerEntry>();
        // Creating the object does not run its script constructor; that is a separate call, made
        // here before the callback is used.
        entry->Ctor();
        entry->eventID = type;
        entry->callback->AddListener(listener.Get());
        trigger->delegates->Add(entry);
        return entry;
    }
    // Each name needs its own lambda, since a listener that captured the name could not be a plain
    // static function. A name other than "first" or "second" logs "down".
    static Ref<Listener> Logger(const char* name) {
        if (std::string(name) == "first")
            return Listener::Static([](BaseEventData* d) {
                g_Fired.push_back("first");
                g_Seen = d;
            });
        if (std::string(name) == "second")
            return Listener::Static([](BaseEventData*) { g_Fired.push_back("second"); });
        return Listener::Static([](BaseEventData*) { g_Fired.push_back("down"); });
    }
    Ref<PointerEventData> Pointer() {
        auto data = ferrox::New<PointerEventData>();
        data->Ctor(nullptr);
        return data;
    }
    Ref<OndraEngine::GameObject> go;
    Ref<EventTrigger> trigger;
};

TEST_F(UIEventTriggerTest, WithoutEntriesNothingRuns) {
    // Two different cases: no list at all, then a list with nothing in it.
    trigger->delegates = nullptr;
    trigger->OnPointerClick(Pointer().Get());
    trigger->delegates = EventTrigger::EntryList::New();
    trigger->OnPointerClick(Pointer().Get());
    EXPECT_TRUE(g_Fired.empty());
    // Read from an entry whose Ctor was not called, so the default event type is already in place
    // on creation.
    EXPECT_EQ(ferrox::New<TriggerEntry>()->eventID, EventTriggerType::PointerClick);
}

TEST_F(UIEventTriggerTest, EveryEntryOfTheTypeRunsInOrder) {
    Add(EventTriggerType::PointerClick, Logger("first"));
    // Placed between the two click entries, so the test shows filtering and order together: the
    // walk must pass over it and still reach "second".
    Add(EventTriggerType::PointerDown, Logger("down"));
    Add(EventTriggerType::PointerClick, Logger("second"));
    Ref<PointerEventData> click = Pointer();
    trigger->OnPointerClick(click.Get());
    EXPECT_EQ(g_Fired, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(g_Seen, click.Get());
    g_Fired.clear();
    // The same record is passed again; the handler that is called decides the type, not the data.
    trigger->OnPointerDown(click.Get());
    EXPECT_EQ(g_Fired, (std::vector<std::string>{"down"}));
}

TEST_F(UIEventTriggerTest, AMoveArrivesAsTheSameRecord) {
    Add(EventTriggerType::Move, Logger("first"));
    auto move = ferrox::New<AxisEventData>();
    move->Ctor(nullptr);
    trigger->OnMove(move.Get());
    EXPECT_EQ(g_Fired, (std::vector<std::string>{"first"}));
    // Compared through the base type the listener receives; equal addresses show that the move
    // data was neither copied nor replaced.
    EXPECT_EQ(g_Seen, static_cast<BaseEventData*>(move.Get()));
}

TEST_F(UIEventTriggerTest, ACallbackThatEmptiesTheListEndsTheWalk) {
    // Static because the listener below cannot capture the trigger.
    static Ref<EventTrigger> s_Trigger;
    s_Trigger = trigger;
    Add(EventTriggerType::Submit, Listener::Static([](BaseEventData*) {
            g_Fired.push_back("clear");
            // Empties the list while the trigger is walking it. A walk that relied on the count of
            // 2 taken at the start would go on to index 1 of an empty list.
            s_Trigger->delegates->Clear();
        }));
    Add(EventTriggerType::Submit, Logger("second"));
    trigger->OnSubmit(Pointer().Get());
    EXPECT_EQ(g_Fired, (std::vector<std::string>{"clear"}));
    // The static would otherwise hold its reference to the trigger beyond this test.
    s_Trigger = nullptr;
}

TEST_F(UIEventTriggerTest, TheTriggerObjectReceivesEveryEventOfItsChildren) {
    Add(EventTriggerType::Drop, Logger("first"));
    Ref<OndraEngine::GameObject> child = Child(go->get_transform().Get(), "child");
    Ref<PointerEventData> data = Pointer();
    EXPECT_EQ(
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(child.Get(), data.Get(), &ExecuteEvents::Drop)
            .Get(),
        go.Get());
    // Only looks for a handler and runs nothing, so the log below still holds the drop alone. The
    // trigger is found although it has no cancel entry.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<ICancelHandler>(child.Get()).Get(), go.Get());
    EXPECT_EQ(g_Fired, (std::vector<std::string>{"first"}));
    // A press on the child stops at the trigger's object even without a pointer-down entry,
    // and a click on the child (no click receiver of its own) goes to the trigger's object.
    Add(EventTriggerType::PointerClick, Logger("second"));
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(child.Get(), data.Get(),
                                                                   &ExecuteEvents::PointerDown)
                  .Get(),
              go.Get());
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(child.Get(), data.Get(),
                                                                    &ExecuteEvents::PointerClick)
                  .Get(),
              go.Get());
    // The log was not cleared in between: "first" is from the drop, "second" from the click, and
    // the press added nothing.
    EXPECT_EQ(g_Fired, (std::vector<std::string>{"first", "second"}));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

// The pointer sequence of the input modules, driven record by record: enter and exit along the
// hierarchy up to the common root, press targets, click counts against the 0.3 s window, the
// drag threshold, drops and the touch press and release in one frame.
#include "UIDrawingTest.h"

#include "Testing/FakeClock.h"

#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/EventTrigger.h"
#include "engine-api/UI/InputModules.h"
#include "engine-api/UI/Selectable.h"

#include <string>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Vector2;
using namespace OndraEngine::EventSystems;

// Collects what the event triggers heard, as "object:type" lines in call order. SetUp hangs
// recording triggers on a small tree, a test aims one pointer record with Over() and passes it to
// the module, and the log is compared whole or searched. The log is global because the listeners
// are plain functions, so tests clear it to drop the steps that only prepare a state.
std::vector<std::string> g_Log;
// Indexed by the Obj argument of Record, so the order must match the AddAll<0> to AddAll<3> calls
// in SetUp.
const char* const kNames[] = {"root", "panel", "button", "other"};
// Indexed by the numeric value of EventTriggerType, 0 to 16. A reordered entry would still compile
// but log events under the wrong name.
const char* const kTypes[] = {"enter", "exit",   "down", "up",     "click",    "drag",
                              "drop",  "scroll", "upd",  "select", "deselect", "move",
                              "init",  "begin",  "end",  "submit", "cancel"};

using Listener = OndraEngine::Events::OndraActionOf<BaseEventData*>;

// Object and event type are template arguments, so each pair is a function of its own and the
// listener needs no captured state: Record<2, 4> logs "button:click".
template <int Obj, int Type> void Record(BaseEventData*) {
    g_Log.push_back(std::string(kNames[Obj]) + ":" + kTypes[Type]);
}

// Expands the integer sequence into one trigger entry per event type, each with its own Record
// instance. With 17 values the trigger answers every name in kTypes, which also makes its object a
// candidate for presses, drags and drops.
template <int Obj, int... Types>
void AddAll(EventTrigger* trigger, std::integer_sequence<int, Types...>) {
    trigger->delegates = EventTrigger::EntryList::New();
    (
        [&] {
            auto entry = ferrox::New<TriggerEntry>();
            entry->Ctor();
            entry->eventID = static_cast<EventTriggerType>(Types);
            entry->callback->AddListener(Listener::Static(&Record<Obj, Types>).Get());
            trigger->delegates->Add(entry);
        }(),
        ...);
}

class UIInputModuleTest : public UIDrawingTest {
protected:
    // Builds root > panel > {button, other}, while the event system sits on an object outside that
    // tree. The base set-up has to run first because root and rootObject are used here.
    void SetUp() override {
        UIDrawingTest::SetUp();
        g_Log.clear();
        systemObject = GameObject::New(S("events").Get());
        system = systemObject->AddComponent<EventSystem>();
        module = systemObject->AddComponent<TouchInputModule>();
        panel = Child(root.Get(), "panel");
        button = Child(panel->get_transform().Get(), "button");
        other = Child(panel->get_transform().Get(), "other");
        AddAll<0>(rootObject->AddComponent<EventTrigger>().Get(),
                  std::make_integer_sequence<int, 17>{});
        AddAll<1>(panel->AddComponent<EventTrigger>().Get(), std::make_integer_sequence<int, 17>{});
        AddAll<2>(button->AddComponent<EventTrigger>().Get(),
                  std::make_integer_sequence<int, 17>{});
        AddAll<3>(other->AddComponent<EventTrigger>().Get(), std::make_integer_sequence<int, 17>{});
        // Creates the record for pointer 0 that the tests steer by hand; the reference argument
        // receives it.
        module->GetPointerData(0, record, true);
        // Cleared once more so that nothing logged while the triggers were being added reaches a
        // test.
        g_Log.clear();
    }
    void TearDown() override {
        OndraEngine::Object::DestroyImmediate(systemObject.Get());
        UIDrawingTest::TearDown();
    }
    // Stands in for the raycast: names the object under the pointer and moves the record there.
    void Over(GameObject* go, Vector2 position = Vector2{0.0f, 0.0f}) {
        record->pointerCurrentRaycast.Clear();
        record->pointerCurrentRaycast.m_GameObject = go;
        // Worked out before position is overwritten; the other way round it would be zero, and
        // ProcessDrag would see a pointer that does not move.
        record->delta = Vector2{position.x - record->position.x, position.y - record->position.y};
        record->position = position;
    }
    using Log = std::vector<std::string>;
    Ref<GameObject> systemObject, panel, button, other;
    Ref<EventSystem> system;
    Ref<TouchInputModule> module;
    Ref<PointerEventData> record;
};

TEST_F(UIInputModuleTest, PointerRecordsAreKeptPerId) {
    Ref<PointerEventData> again;
    // False means that no new record was made: the one from SetUp is handed out again.
    EXPECT_FALSE(module->GetPointerData(0, again, true));
    EXPECT_EQ(again.Get(), record.Get());
    EXPECT_EQ(record->pointerId, 0);
    // Looking up an unknown id does not create a record, so the count below stays at 1.
    EXPECT_EQ(module->GetLastPointerEventData(7), nullptr);
    EXPECT_EQ(module->PointerCount(), 1);
    EXPECT_FALSE(module->IsPointerOverGameObject(0));
    record->pointerEnter = button;
    EXPECT_TRUE(module->IsPointerOverGameObject(0));
    // The answer is per id: no record exists for -1, so pointer 0 being over the button does not
    // count.
    EXPECT_FALSE(module->IsPointerOverGameObject(-1));
    module->RemovePointerData(record.Get());
    EXPECT_EQ(module->PointerCount(), 0);
}

TEST_F(UIInputModuleTest, CommonRootAndExitsBeforeEnters) {
    EXPECT_EQ(PointerInputModule::FindCommonRoot(button.Get(), other.Get()).Get(), panel.Get());
    // An object counts as its own ancestor here, so the common root of the button with itself is
    // the button, not the panel.
    EXPECT_EQ(PointerInputModule::FindCommonRoot(button.Get(), button.Get()).Get(), button.Get());
    EXPECT_EQ(PointerInputModule::FindCommonRoot(button.Get(), nullptr), nullptr);
    // The event system's object shares no ancestor with the button, so there is no common root.
    EXPECT_EQ(PointerInputModule::FindCommonRoot(button.Get(), systemObject.Get()), nullptr);

    PointerInputModule::HandlePointerExitAndEnter(record.Get(), button.Get());
    EXPECT_EQ(g_Log, (Log{"button:enter", "panel:enter", "root:enter"}));
    g_Log.clear();
    // Panel and root are shared: only the changed branch exits and enters.
    PointerInputModule::HandlePointerExitAndEnter(record.Get(), other.Get());
    EXPECT_EQ(g_Log, (Log{"button:exit", "other:enter"}));
    EXPECT_EQ(record->pointerEnter.Get(), other.Get());
    g_Log.clear();
    PointerInputModule::HandlePointerExitAndEnter(record.Get(), other.Get());
    EXPECT_TRUE(g_Log.empty());
    // With no new target there is no shared branch to spare, so the exits run from the innermost
    // object up to the root.
    PointerInputModule::HandlePointerExitAndEnter(record.Get(), nullptr);
    EXPECT_EQ(g_Log, (Log{"other:exit", "panel:exit", "root:exit"}));
}

TEST_F(UIInputModuleTest, TouchBegunAndEndedInOneFrame) {
    Over(button.Get());
    module->ProcessTouchPress(record.Get(), true, true);
    // Press and release run in one call, in this order. The closing exit reaches the button alone,
    // unlike HandlePointerExitAndEnter with null, which also exits panel and root.
    EXPECT_EQ(g_Log, (Log{"button:enter", "panel:enter", "root:enter", "button:down", "button:init",
                          "button:up", "button:click", "button:exit"}));
    EXPECT_EQ(record->pointerEnter, nullptr);
    EXPECT_EQ(record->get_pointerPress(), nullptr);
    // The release clears the current press but remembers its handler, which the next press needs
    // to decide whether the click count goes on.
    EXPECT_EQ(record->lastPress.Get(), button.Get());
    EXPECT_FALSE(record->eligibleForClick);
    EXPECT_EQ(record->clickCount, 1);
}

TEST_F(UIInputModuleTest, ClickCountsWithinThreeTenthsOfASecond) {
    struct Case {
        double apart;
        std::int32_t count;
    };
    // The clock is read as float seconds: a gap of exactly 0.3 may round either way, so the
    // table stays a hair off it on both sides.
    for (const Case c : {Case{0.25, 2}, Case{0.299, 2}, Case{0.3001, 1}, Case{0.5, 1}}) {
        // Forgetting the last press keeps a case from carrying on the click count of the one
        // before it.
        record->lastPress = nullptr;
        Over(button.Get());
        module->ProcessTouchPress(record.Get(), true, true);
        // The following frame supplies the remaining 0.02 s. For 0.299 the clock moves 0.279 here,
        // and the second press lands just inside the window.
        AdvanceFakeClock(c.apart - 0.02);
        Frame();
        module->ProcessTouchPress(record.Get(), true, true);
        EXPECT_EQ(record->clickCount, c.count) << c.apart;
        // A press on another handler starts again at 1.
        Over(other.Get());
        // No time passes since the press before, so the 1 comes from the changed handler and not
        // from the window.
        module->ProcessTouchPress(record.Get(), true, true);
        EXPECT_EQ(record->clickCount, 1) << c.apart;
    }
}

TEST_F(UIInputModuleTest, DragStartsAtTheThreshold) {
    struct Case {
        float distance;
        bool useThreshold;
        bool starts;
    };
    // The threshold is inclusive: 5.0 starts a drag and 4.9 does not. Without the threshold 0.5 is
    // enough, but a distance of 0 still starts nothing, because the pointer has to move.
    for (const Case c : {Case{5.0f, true, true}, Case{4.9f, true, false}, Case{0.5f, false, true},
                         Case{0.0f, false, false}}) {
        g_Log.clear();
        Over(button.Get(), Vector2{10.0f, 10.0f});
        module->ProcessTouchPress(record.Get(), true, false);
        record->useDragThreshold = c.useThreshold;
        // The press was at x = 10, so the distance from the press and the delta of this step are
        // both c.distance.
        Over(button.Get(), Vector2{10.0f + c.distance, 10.0f});
        module->ProcessDrag(record.Get());
        EXPECT_EQ(record->dragging, c.starts) << c.distance;
        module->ProcessTouchPress(record.Get(), false, true);
        bool sawBegin = false;
        for (const std::string& line : g_Log)
            sawBegin = sawBegin || line == "button:begin";
        EXPECT_EQ(sawBegin, c.starts) << c.distance;
        // Press and drag handler are the same object: the click still follows the release.
        bool sawClick = false;
        for (const std::string& line : g_Log)
            sawClick = sawClick || line == "button:click";
        EXPECT_TRUE(sawClick) << c.distance;
        bool sawEnd = false;
        for (const std::string& line : g_Log)
            sawEnd = sawEnd || line == "button:end";
        // An end is sent only for a drag that began, so a release below the threshold stays a
        // plain click.
        EXPECT_EQ(sawEnd, c.starts) << c.distance;
    }
    // The distance is measured in a straight line, not per axis: 3² + 3.9² = 24.21 is below 5² =
    // 25, while 3² + 4² reaches it exactly.
    EXPECT_FALSE(PointerInputModule::ShouldStartDrag(Vector2{0, 0}, Vector2{3, 3.9f}, 5.0f, true));
    EXPECT_TRUE(PointerInputModule::ShouldStartDrag(Vector2{0, 0}, Vector2{3, 4}, 5.0f, true));
}

TEST_F(UIInputModuleTest, ReleaseElsewhereDropsWithoutClick) {
    Over(button.Get());
    module->ProcessTouchPress(record.Get(), true, false);
    // 20 units from the press is well past the threshold, so the next ProcessDrag begins the drag.
    Over(other.Get(), Vector2{20.0f, 0.0f});
    module->ProcessDrag(record.Get());
    g_Log.clear();
    module->ProcessTouchPress(record.Get(), false, true);
    // The drop goes to the object under the pointer, but up and end go to the pressed and dragged
    // button. The exit is also the button's, since it is still the record's entered object. No
    // click follows, as the release is over another handler.
    EXPECT_EQ(g_Log, (Log{"button:up", "other:drop", "button:end", "button:exit"}));
}

TEST_F(UIInputModuleTest, TouchRecordsPerFinger) {
    struct Case {
        std::int32_t finger;
        OndraEngine::TouchPhase phase;
        bool pressed, released;
        float deltaX;
    };
    // Finger 3 is new: pressed even though it reports Moved. Then it moves, ends; a cancel
    // releases too.
    const Case cases[] = {
        {3, OndraEngine::TouchPhase::Moved, true, false, 0.0f},
        {3, OndraEngine::TouchPhase::Moved, false, false, 4.0f},
        {3, OndraEngine::TouchPhase::Began, true, false, 0.0f},
        {3, OndraEngine::TouchPhase::Ended, false, true, 4.0f},
        {3, OndraEngine::TouchPhase::Canceled, false, true, 4.0f},
    };
    // The position moves 4 to the right with each case, so a delta of 0 shows that a press resets
    // it rather than that the finger stood still.
    float x = 10.0f;
    for (const Case& c : cases) {
        OndraEngine::Touch touch{};
        touch.m_FingerId = c.finger;
        touch.m_Phase = c.phase;
        touch.m_Position = Vector2{x, 5.0f};
        bool pressed = false, released = false;
        Ref<PointerEventData> data = module->GetTouchPointerEventData(touch, pressed, released);
        EXPECT_EQ(pressed, c.pressed) << x;
        EXPECT_EQ(released, c.released) << x;
        EXPECT_EQ(data->delta.x, c.deltaX) << x;
        EXPECT_EQ(data->position.x, x);
        EXPECT_EQ(data->pointerId, c.finger);
        // The record outlives Ended: the Canceled case after it is not reported as pressed and
        // still measures its delta from the previous position.
        EXPECT_EQ(module->GetLastPointerEventData(c.finger).Get(), data.Get());
        x += 4.0f;
    }
}

// A selectable takes presses but not drags or clicks: its panel drags. The press ends for the
// selectable at the first drag frame and the release clicks nothing.
TEST_F(UIInputModuleTest, PressAndDragHandlersApart) {
    // This object gets no EventTrigger, so the search for a drag handler goes up to the panel,
    // while the selectable takes the press itself.
    Ref<GameObject> go = Child(panel->get_transform().Get(), "sel");
    Ref<OndraEngine::UI::Selectable> sel = go->AddComponent<OndraEngine::UI::Selectable>();
    Over(go.Get(), Vector2{0.0f, 0.0f});
    module->ProcessTouchPress(record.Get(), true, false);
    EXPECT_EQ(record->get_pointerPress().Get(), go.Get());
    EXPECT_EQ(record->pointerDrag.Get(), panel.Get());
    EXPECT_EQ(sel->get_currentSelectionState(),
              OndraEngine::UI::Selectable::SelectionState::Pressed);
    g_Log.clear();
    Over(go.Get(), Vector2{10.0f, 0.0f});
    module->ProcessDrag(record.Get());
    EXPECT_EQ(g_Log, (Log{"panel:begin", "panel:drag"}));
    EXPECT_EQ(record->get_pointerPress(), nullptr);
    EXPECT_FALSE(record->eligibleForClick);
    // The selectable has left the pressed state although the finger is still down.
    EXPECT_NE(sel->get_currentSelectionState(),
              OndraEngine::UI::Selectable::SelectionState::Pressed);
    g_Log.clear();
    module->ProcessTouchPress(record.Get(), false, true);
    // The drop climbs from the selectable to the panel, which is also the dragged object and gets
    // the end. No up is logged, as the press was already over, and no click, as eligibility was
    // lost when the drag began.
    EXPECT_EQ(g_Log, (Log{"panel:drop", "panel:end"}));
}

TEST_F(UIInputModuleTest, ClearSelectionExitsAndForgets) {
    PointerInputModule::HandlePointerExitAndEnter(record.Get(), button.Get());
    system->SetSelectedGameObject(button.Get(), record.Get());
    g_Log.clear();
    module->ClearSelection();
    // The whole entered chain is exited first, then the selected object is deselected.
    EXPECT_EQ(g_Log, (Log{"button:exit", "panel:exit", "root:exit", "button:deselect"}));
    // The module forgets the record, though the fixture's own reference still holds the object.
    EXPECT_EQ(module->PointerCount(), 0);
    EXPECT_EQ(system->get_currentSelectedGameObject(), nullptr);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

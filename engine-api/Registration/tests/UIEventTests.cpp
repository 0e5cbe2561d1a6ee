// UI event dispatch on real game objects: receivers found in component order, disabled ones
// skipped, a throwing receiver logged without stopping the others, the climb to the first
// object with receivers, the record check of pointer events; the ranking of raycast results
// (within one raycaster, across cameras) and its stable order; the raycaster registry.
#include "EngineApiTest.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/ExecuteEvents.h"
#include "engine-api/UI/Raycasting.h"
#include "engine-api/UI/UIBehaviour.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <random>
#include <string>
#include <vector>

namespace uitest {

// One log for all the test classes below, cleared by SetUp. Entries are a verb and a name, such as
// "click Button", and the tests compare their order as well as their content.
std::vector<std::string> g_Calls;

// Records clicks and selections; throws on clicks when asked.
class Receiver : public OndraEngine::EventSystems::UIBehaviour,
                 public OndraEngine::EventSystems::IPointerClickHandler,
                 public OndraEngine::EventSystems::ISelectHandler {
    FERROX_CLASS(Receiver, OndraEngine::EventSystems::UIBehaviour)
public:
    Receiver() = default;
    void OnPointerClick(OndraEngine::EventSystems::PointerEventData*) override {
        // Logged before the throw, so a failing receiver still shows up as called.
        g_Calls.push_back("click " + Name());
        if (throws)
            ferrox::RaiseArgument("receiver failed");
    }
    void OnSelect(OndraEngine::EventSystems::BaseEventData*) override {
        g_Calls.push_back("select " + Name());
    }
    std::string Name() { return ferrox::ToUtf8(get_gameObject()->get_name().Get()); }
    bool throws = false;
};

// A raycaster with a settable camera and priority.
class TestRaycaster : public OndraEngine::EventSystems::BaseRaycaster {
    // Only the camera and the sort-order priority are overridden. The render-order priority comes
    // from the base class, which is why the text test below expects -2147483648 for it.
    FERROX_CLASS(TestRaycaster, OndraEngine::EventSystems::BaseRaycaster)
public:
    TestRaycaster() = default;
    void Raycast(OndraEngine::EventSystems::PointerEventData*,
                 OndraEngine::EventSystems::RaycastResultList*) override {}
    ferrox::Ref<OndraEngine::Camera> get_eventCamera() override { return camera; }
    std::int32_t get_sortOrderPriority() override { return sortOrder; }
    ferrox::Ref<OndraEngine::Camera> camera;
    std::int32_t sortOrder = 0;
};

// An input module that records what the event system asks of it.
class TestModule : public OndraEngine::EventSystems::BaseInputModule {
    FERROX_CLASS(TestModule, OndraEngine::EventSystems::BaseInputModule)
public:
    TestModule() = default;
    // Each hook logs its own verb with the tag, so one comparison of g_Calls checks which modules
    // were called, for what and in which order.
    void Process() override { g_Calls.push_back("process " + tag); }
    void UpdateModule() override { g_Calls.push_back("tick " + tag); }
    void ActivateModule() override { g_Calls.push_back("activate " + tag); }
    void DeactivateModule() override { g_Calls.push_back("deactivate " + tag); }
    // The answer is a plain field, so a test can make a module ask for control between two
    // updates.
    bool ShouldActivateModule() override { return wants; }
    std::string tag;
    bool wants = false;
};

// Selects another object from inside its selection handler.
class Grabber : public OndraEngine::EventSystems::UIBehaviour,
                public OndraEngine::EventSystems::ISelectHandler {
    FERROX_CLASS(Grabber, OndraEngine::EventSystems::UIBehaviour)
public:
    Grabber() = default;
    void OnSelect(OndraEngine::EventSystems::BaseEventData*) override {
        g_Calls.push_back("grab");
        // Runs while the event system is still delivering the outer select event, which makes this
        // a nested change. The object passed is the one this component sits on. The current system
        // is used without a null check, so a test must have one in place first.
        OndraEngine::EventSystems::EventSystem::get_current()->SetSelectedGameObjectWithCache(
            get_gameObject().Get());
    }
};

// No handler interfaces to add: the module is reached through its base class.
FERROX_DESCRIBE(TestModule) {}
FERROX_DESCRIBE(Grabber) {
    builder.AddInterface(ferrox::ClassOf<OndraEngine::EventSystems::ISelectHandler>());
}
// Names the same two interfaces as the C++ base list. A handler interface added to the class needs
// its line here too.
FERROX_DESCRIBE(Receiver) {
    builder.AddInterface(ferrox::ClassOf<OndraEngine::EventSystems::IPointerClickHandler>());
    builder.AddInterface(ferrox::ClassOf<OndraEngine::EventSystems::ISelectHandler>());
}
FERROX_DESCRIBE(TestRaycaster) {}

} // namespace uitest

// Stands outside the unnamed namespaces, so it can be called from another source file. A new test
// component needs a line here as well.
void RegisterUITestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<uitest::Receiver>(image, "ApiTest");
    ferrox::RegisterClass<uitest::TestRaycaster>(image, "ApiTest");
    ferrox::RegisterClass<uitest::TestModule>(image, "ApiTest");
    ferrox::RegisterClass<uitest::Grabber>(image, "ApiTest");
}

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Object;
using namespace OndraEngine::EventSystems;
using uitest::g_Calls;
using uitest::Grabber;
using uitest::Receiver;
using uitest::TestModule;
using uitest::TestRaycaster;

class UIEventTest : public EngineApiTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the objects made here live
        // entirely within it.
        EngineApiTest::SetUp();
        g_Calls.clear();
        // A fresh record for each test. New and Ctor are separate steps, and Ctor is called by
        // hand.
        data = ferrox::New<PointerEventData>();
        data->Ctor(nullptr);
    }
    // Destroys in the order of creation, so in these tests a parent goes before the children made
    // under it. Objects a test has created directly with GameObject::New are not in the list and
    // must be destroyed by that test.
    void TearDown() override {
        for (Ref<GameObject>& go : made)
            Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // Use this for objects that should last for the whole test: each one is recorded for TearDown,
    // and the parent is optional.
    Ref<GameObject> Make(const char* name, GameObject* parent = nullptr) {
        Ref<GameObject> go = GameObject::New(S(name).Get());
        if (parent != nullptr)
            go->get_transform()->set_parent(parent->get_transform().Get());
        made.push_back(go);
        return go;
    }
    std::vector<Ref<GameObject>> made;
    Ref<PointerEventData> data;
};

TEST_F(UIEventTest, ExecuteCallsEveryEnabledReceiverAndSurvivesAThrow) {
    Ref<GameObject> go = Make("Button");
    Ref<Receiver> first = go->AddComponent<Receiver>();
    Ref<Receiver> second = go->AddComponent<Receiver>();
    Ref<Receiver> off = go->AddComponent<Receiver>();
    off->set_enabled(false);
    first->throws = true;
    // True means that receivers were found, even though the first one throws.
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(go.Get(), data.Get(),
                                                             &ExecuteEvents::PointerClick));
    // Two entries for three receivers: the first logs and then throws, the second is still called,
    // and the disabled one is skipped.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"click Button", "click Button"}));
    EXPECT_NE(Logged().find("receiver failed"), std::string::npos);

    // Nothing on an inactive or missing object; none for an interface nobody implements.
    g_Calls.clear();
    go->SetActive(false);
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(go.Get(), data.Get(),
                                                              &ExecuteEvents::PointerClick));
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(nullptr, data.Get(),
                                                              &ExecuteEvents::PointerClick));
    // Active again, so that the next false comes from the missing drop receiver and not from the
    // inactive object.
    go->SetActive(true);
    EXPECT_FALSE(ExecuteEvents::Execute<IDropHandler>(go.Get(), data.Get(), &ExecuteEvents::Drop));
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(UIEventTest, PointerEventsRefuseOtherRecords) {
    Ref<GameObject> go = Make("Button");
    go->AddComponent<Receiver>();
    // A base record, not a pointer record, so it fails the type check of PointerClick.
    Ref<BaseEventData> plain = ferrox::New<BaseEventData>();
    plain->Ctor(nullptr);
    // The receiver is found (true) but not called; the argument error is logged.
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(go.Get(), plain.Get(),
                                                             &ExecuteEvents::PointerClick));
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_NE(Logged().find("Invalid type: OndraEngine.EventSystems.BaseEventData passed to event "
                            "expecting OndraEngine.EventSystems.PointerEventData"),
              std::string::npos);
    // Selection takes any record.
    EXPECT_TRUE(
        ExecuteEvents::Execute<ISelectHandler>(go.Get(), plain.Get(), &ExecuteEvents::Select));
    // The same record and the same receiver: only the click was refused.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"select Button"}));
}

// The chain is Top > Grand > Parent > Child, with receivers on Top and Grand only. Starting at
// Child, the climb passes Parent, stops at Grand and does not reach Top.
TEST_F(UIEventTest, HierarchyClimbsToTheFirstObjectWithReceivers) {
    Ref<GameObject> top = Make("Top");
    Ref<GameObject> grand = Make("Grand", top.Get());
    Ref<GameObject> parent = Make("Parent", grand.Get());
    Ref<GameObject> child = Make("Child", parent.Get());
    top->AddComponent<Receiver>();
    grand->AddComponent<Receiver>();
    Ref<GameObject> hit = ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(
        child.Get(), data.Get(), &ExecuteEvents::PointerClick);
    EXPECT_EQ(hit.Get(), grand.Get());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"click Grand"}));
    // Finds the same object as the dispatch above, here as a plain query with neither a record nor
    // a function to call.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child.Get()).Get(), grand.Get());
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(nullptr), nullptr);
    // With no drop receiver anywhere up the chain, the climb ends in null.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IDropHandler>(child.Get()), nullptr);
}

TEST_F(UIEventTest, ResultsRankWithinOneRaycasterAndAcrossCameras) {
    Ref<GameObject> a = Make("A");
    Ref<GameObject> b = Make("B");
    Ref<TestRaycaster> ra = a->AddComponent<TestRaycaster>();
    Ref<TestRaycaster> rb = b->AddComponent<TestRaycaster>();
    // Arguments after the module run from the strongest criterion to the weakest: layer, order,
    // depth, distance. Clear comes before the assignments, since it resets the members and sets
    // some to values other than zero, such as the world normal (0, 1, 0).
    auto result = [](TestRaycaster* module, int layer, int order, int depth, float distance,
                     float index) {
        RaycastResult r{};
        r.Clear();
        r.module = module;
        r.sortingLayer = layer;
        r.sortingOrder = order;
        r.depth = depth;
        r.distance = distance;
        r.index = index;
        return r;
    };
    struct Case {
        RaycastResult lhs, rhs;
        // The sign of the comparison: -1 puts lhs first, 1 puts rhs first, 0 is a tie.
        int expected;
    };
    // Each row decides on one value while the weaker ones are equal or favour the other side.
    // Layer 1 beats layer 0 despite order 5 and depth 5; order 1 beats depth 9; depth 2 beats
    // depth 1. Distance runs the other way: 5 against 1 gives 1, because the nearer result comes
    // first. The last row is equal throughout and gives 0.
    const Case cases[] = {
        {result(ra.Get(), 1, 0, 0, 0, 0), result(ra.Get(), 0, 5, 5, 0, 0), -1},
        {result(ra.Get(), 0, 1, 0, 0, 0), result(ra.Get(), 0, 0, 9, 0, 0), -1},
        {result(ra.Get(), 0, 0, 2, 0, 0), result(ra.Get(), 0, 0, 1, 0, 0), -1},
        {result(ra.Get(), 0, 0, 0, 5, 0), result(ra.Get(), 0, 0, 0, 1, 0), 1},
        {result(ra.Get(), 0, 0, 0, 1, 3), result(ra.Get(), 0, 0, 0, 1, 3), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaycastComparer(c.lhs, c.rhs), c.expected);
    // Different raycasters without cameras: the greater sort-order priority first, over any
    // sorting layer; equal priorities fall through to the result's own values.
    rb->sortOrder = 3;
    // Priority 3 against 0 puts rb first, although the result of ra is on layer 9.
    EXPECT_EQ(RaycastComparer(result(ra.Get(), 9, 0, 0, 0, 0), result(rb.Get(), 0, 0, 0, 0, 0)), 1);
    // Now 3 against 3: the priorities tie, layer 9 beats layer 0, and the sign turns round.
    ra->sortOrder = 3;
    EXPECT_EQ(RaycastComparer(result(ra.Get(), 9, 0, 0, 0, 0), result(rb.Get(), 0, 0, 0, 0, 0)),
              -1);
}

TEST_F(UIEventTest, ResultsWithoutALiveModuleRankByTheirOwnValues) {
    Ref<GameObject> a = Make("A");
    Ref<GameObject> gone = Make("Gone");
    Ref<TestRaycaster> ra = a->AddComponent<TestRaycaster>();
    // The Ref is kept past the destruction, so that results can still be given a pointer to a dead
    // raycaster.
    Ref<TestRaycaster> destroyed = gone->AddComponent<TestRaycaster>();
    ra->sortOrder = 9; // would rank ra's result first if priorities were compared
    Object::DestroyImmediate(destroyed.Get());
    // The game object is a living one in each result, so get_isValid depends on the module alone
    // here.
    auto result = [&](TestRaycaster* module, int layer) {
        RaycastResult r{};
        r.Clear();
        r.m_GameObject = a.Get();
        r.module = module;
        r.sortingLayer = layer;
        return r;
    };
    // Both ways of lacking a module, null and destroyed, must behave alike. The cast gives the two
    // list entries the same type, which the braced list needs.
    for (TestRaycaster* missing : {static_cast<TestRaycaster*>(nullptr), destroyed.Get()}) {
        // Layer 1 beats layer 0, so the result without a module comes first. Comparing priorities
        // would have let the 9 of ra win and given -1.
        EXPECT_EQ(RaycastComparer(result(ra.Get(), 0), result(missing, 1)), 1);
        // The same pair swapped must give the opposite sign, or sorting would depend on which side
        // lacks the module.
        EXPECT_EQ(RaycastComparer(result(missing, 1), result(ra.Get(), 0)), -1);
        EXPECT_EQ(RaycastComparer(result(missing, 0), result(ra.Get(), 0)), 0);
        EXPECT_FALSE(result(missing, 0).get_isValid());
    }
    EXPECT_TRUE(result(ra.Get(), 0).get_isValid());
    RaycastResult lost = result(ra.Get(), 0);
    // Not made with Make, since the test destroys it itself a few lines on.
    Ref<GameObject> hit = GameObject::New(S("Hit").Get());
    lost.m_GameObject = hit.Get();
    Object::DestroyImmediate(hit.Get());
    // The reverse case: the module lives, but the object that was hit is gone.
    EXPECT_FALSE(lost.get_isValid());
}

TEST_F(UIEventTest, ResultsWriteEveryMemberOnItsOwnLine) {
    Ref<GameObject> hit = Make("hit");
    Ref<TestRaycaster> module = hit->AddComponent<TestRaycaster>();
    // Does not go into the result; it must reach the text through the module.
    module->sortOrder = 7;
    RaycastResult r{};
    // Supplies the world normal (0, 1, 0) that the text shows, as the test does not set one.
    r.Clear();
    r.m_GameObject = hit.Get();
    r.module = module.Get();
    r.distance = 2.5f;
    r.index = 3.0f;
    r.depth = 4;
    r.sortingLayer = 5;
    r.sortingOrder = -6;
    r.worldPosition = OndraEngine::Vector3(1.0f, 2.0f, 3.0f);
    // Plain floats drop a trailing zero (2.5, but 3), while vector parts keep one decimal (3.0).
    // The last two lines but two are read from the module, the rest from the result.
    EXPECT_EQ(ferrox::ToUtf8(r.ToString().Get()),
              "Name: hit\nmodule: \ndistance: 2.5\nindex: 3\ndepth: 4"
              "\nworldNormal: (0.0, 1.0, 0.0)\nworldPosition: (1.0, 2.0, 3.0)"
              "\nmodule.sortOrderPriority: 7\nmodule.renderOrderPriority: -2147483648"
              "\nsortingLayer: 5\nsortingOrder: -6");
    // No hit: nothing to name, the module's priorities read as 0.
    RaycastResult none{};
    // After Clear the normal is the only value in the text that is not zero or blank.
    none.Clear();
    EXPECT_EQ(ferrox::ToUtf8(none.ToString().Get()),
              "Name: \nmodule: \ndistance: 0\nindex: 0\ndepth: 0"
              "\nworldNormal: (0.0, 1.0, 0.0)\nworldPosition: (0.0, 0.0, 0.0)"
              "\nmodule.sortOrderPriority: 0\nmodule.renderOrderPriority: 0"
              "\nsortingLayer: 0\nsortingOrder: 0");
}

TEST_F(UIEventTest, SortingKeepsTheOrderOfEquallyRankedResults) {
    Ref<GameObject> a = Make("A");
    Ref<TestRaycaster> ra = a->AddComponent<TestRaycaster>();
    auto list = RaycastResultList::New();
    // Forty results share three depths, so at least fourteen have the same one and there are
    // plenty of ties to keep in order.
    std::mt19937 random(3);
    for (int i = 0; i < 40; ++i) {
        RaycastResult r{};
        r.Clear();
        r.module = ra.Get();
        r.depth = static_cast<std::int32_t>(random() % 3);
        r.worldPosition.x = static_cast<float>(i); // tells equal results apart
        list->Add(r);
    }
    // Sorts the list in place, so the loop below reads the same list.
    SortRaycastResults(list.Get());
    for (std::int32_t i = 1; i < list->Count(); ++i) {
        const RaycastResult& before = list->get_Item(i - 1);
        const RaycastResult& after = list->get_Item(i);
        // Greater depth first. Checking neighbours is enough, as the order carries over from pair
        // to pair.
        ASSERT_GE(before.depth, after.depth);
        if (before.depth == after.depth) {
            // x holds the position at insertion, so within one depth it must rise strictly; a fall
            // would mean that two equal results changed places.
            EXPECT_LT(before.worldPosition.x, after.worldPosition.x);
        }
    }
}

TEST_F(UIEventTest, RaycastersAreRegisteredWhileEnabled) {
    Ref<GameObject> a = Make("A");
    Ref<TestRaycaster> ra = a->AddComponent<TestRaycaster>();
    // Asks the manager for the list on each call and looks for ra by identity, so other raycasters
    // in the list do not matter.
    auto listed = [&] {
        auto list = RaycasterManager::GetRaycasters();
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (list->get_Item(i).Get() == ra.Get())
                return true;
        return false;
    };
    // Adding the component is enough: it registers without a further call.
    EXPECT_TRUE(listed());
    ra->set_enabled(false);
    EXPECT_FALSE(listed());
    // Enabling registers it again, which makes the explicit add below a duplicate.
    ra->set_enabled(true);
    RaycasterManager::AddRaycaster(ra.Get()); // already listed: once
    // Counts entries instead of stopping at the first, because listed() could not tell one from
    // two.
    std::int32_t count = 0;
    auto list = RaycasterManager::GetRaycasters();
    for (std::int32_t i = 0; i < list->Count(); ++i)
        count += list->get_Item(i).Get() == ra.Get() ? 1 : 0;
    EXPECT_EQ(count, 1);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

TEST_F(UIEventTest, SelectionMovesOnceAndRefusesNestedChanges) {
    Ref<GameObject> host = Make("Events");
    Ref<EventSystem> system = host->AddComponent<EventSystem>();
    // Must hold before going on: Grabber calls the current system without a null check.
    ASSERT_EQ(EventSystem::get_current().Get(), system.Get());
    Ref<GameObject> a = Make("A");
    Ref<GameObject> b = Make("B");
    a->AddComponent<Receiver>();
    b->AddComponent<Grabber>();
    system->SetSelectedGameObjectWithCache(a.Get());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"select A"}));
    system->SetSelectedGameObjectWithCache(a.Get()); // the same: nothing sent
    // Still one entry after the second request for the same object.
    EXPECT_EQ(g_Calls.size(), 1u);
    system->SetSelectedGameObjectWithCache(b.Get());
    // The nested request is refused while the outer one completes, so b ends up selected. The
    // single "grab" and the logged message show that the handler ran and that its call was turned
    // down.
    EXPECT_EQ(system->get_currentSelectedGameObject().Get(), b.Get());
    EXPECT_EQ(g_Calls.back(), "grab");
    EXPECT_NE(Logged().find("while already selecting an object."), std::string::npos);
    EXPECT_EQ(system->get_lastSelectedGameObject(), nullptr);
    // Destroys the component only; its host waits for TearDown. With no other system there, the
    // current one falls back to null.
    Object::DestroyImmediate(system.Get());
    EXPECT_EQ(EventSystem::get_current(), nullptr);
}

TEST_F(UIEventTest, UpdateSwitchesModulesWithoutProcessingThatFrame) {
    Ref<GameObject> host = Make("Events");
    Ref<EventSystem> system = host->AddComponent<EventSystem>();
    Ref<TestModule> touch = host->AddComponent<TestModule>();
    Ref<TestModule> mouse = host->AddComponent<TestModule>();
    touch->tag = "touch";
    mouse->tag = "mouse";
    // Collects the modules before the log is cleared, so that the comparisons below start from the
    // first Update.
    system->UpdateModules();
    g_Calls.clear();
    // Nobody wants to run: the first supported module becomes current, nothing processes.
    system->Update();
    // All modules are ticked, in component order, before a current one is chosen.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"tick touch", "tick mouse", "activate touch"}));
    g_Calls.clear();
    system->Update();
    // Nothing changes in this frame, so the current module processes. Only that one does, though
    // both are ticked.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"tick touch", "tick mouse", "process touch"}));
    g_Calls.clear();
    // From now on mouse asks for control, which outranks the fallback to the first supported
    // module.
    mouse->wants = true;
    system->Update(); // the switch frame
    // The old module is deactivated before the new one is activated, and there is no "process"
    // entry in this frame.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"tick touch", "tick mouse", "deactivate touch",
                                                 "activate mouse"}));
    g_Calls.clear();
    // A second system is not current: its Update does nothing at all.
    Ref<GameObject> other = Make("Other");
    // Added while the first system is still there, so the first one stays current.
    Ref<EventSystem> second = other->AddComponent<EventSystem>();
    second->Update();
    EXPECT_TRUE(g_Calls.empty());
    Object::DestroyImmediate(system.Get());
}

TEST_F(UIEventTest, ADestroyedCurrentModuleIsReplacedAndNeverCalledAgain) {
    Ref<GameObject> host = Make("Events");
    Ref<EventSystem> system = host->AddComponent<EventSystem>();
    Ref<TestModule> touch = host->AddComponent<TestModule>();
    Ref<TestModule> mouse = host->AddComponent<TestModule>();
    touch->tag = "touch";
    mouse->tag = "mouse";
    // Makes mouse the current module although touch comes first in component order.
    mouse->wants = true;
    system->UpdateModules();
    system->Update(); // mouse becomes current
    // The rest of the test means something only if the module destroyed next is the current one.
    ASSERT_EQ(system->get_currentInputModule().Get(), mouse.Get());
    // The Ref still holds the destroyed module, so a stray call to it would show up in the log.
    Object::DestroyImmediate(mouse.Get());
    g_Calls.clear();
    system->Update();
    // The destroyed module is neither ticked, deactivated nor processed: the first supported
    // module takes over, and processes from the next frame on.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"tick touch", "activate touch"}));
    // touch does not ask for control; it takes over as the first supported module left.
    EXPECT_EQ(system->get_currentInputModule().Get(), touch.Get());
    g_Calls.clear();
    system->Update();
    // The frame after the replacement is an ordinary one: tick, then process.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"tick touch", "process touch"}));
    Object::DestroyImmediate(system.Get());
}

TEST_F(UIEventTest, MoveDirectionsHaveADeadZone) {
    struct Case {
        float x, y;
        MoveDirection expected;
    };
    // Length decides, not the single axes: (0.5, 0.3) is about 0.58 long and gives None, while
    // (0.5, -0.5) at about 0.71 gives a direction. The larger axis then picks the side, as in
    // (0.7, 0.2) to Right, and equal axes go to the vertical one, hence Down.
    const Case cases[] = {{0.5f, 0.3f, MoveDirection::None},
                          {0.7f, 0.2f, MoveDirection::Right},
                          {-0.7f, 0.2f, MoveDirection::Left},
                          {0.2f, 0.7f, MoveDirection::Up},
                          {0.5f, -0.5f, MoveDirection::Down}};
    // The input pair is printed on failure, since the expected direction alone would not tell
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(c.x, c.y), c.expected)
            << c.x << "," << c.y;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

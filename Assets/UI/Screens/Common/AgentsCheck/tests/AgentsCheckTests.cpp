// The agents check over the real play rules: the entries (bosses tagged, every text on three
// lines, sorted by text), the scroll position restored on the third frame and saved after it
// stood still and undragged for 30 frames, the entry view, and the state that shows
// "AgentsCheckView" and closes through its close action.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Common/AgentsCheck/AgentsCheck.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck::Testing {

namespace M = Tarnwick::Game::Model;
namespace Fsm = UIIoC::Common::Fsm;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;
using Movement = UIScrollViewMovement;

// One log shared by the prefs, the prefab factory, the fullscreen appearance and the close
// actions. Tests compare it as a whole, so it proves the order of events as well as their
// presence. SetUp empties it because the static outlives each test.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Keeps the float preferences in a map and logs each write; everything else in the wrapper
// interface is left to NullPlayerPrefsMembers.
class MemoryPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(MemoryPrefs, System::Object)
public:
    MemoryPrefs() = default;
    // A key that was never stored reads as 0 and is not inserted, which is why a first opening
    // starts from scroll position 0.
    float GetFloat(ferrox::StringRef key) override {
        auto found = floats.find(Text(key));
        return found == floats.end() ? 0.0f : found->second;
    }
    // The logged number is cut to an integer: -120.0f gives "save agents_check_scroll_position
    // -120". The map keeps the full float.
    void SetFloat(ferrox::StringRef key, float value) override {
        floats[Text(key)] = value;
        Log().push_back("save " + Text(key) + " " + std::to_string(static_cast<int>(value)));
    }
    // Public so that a test can seed a stored position directly, without the "save" line that
    // SetFloat would log.
    std::map<std::string, float> floats;
};
FERROX_DESCRIBE(MemoryPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// Passing false to SetParent keeps the child's local position, rotation and scale as they are
// under the new parent.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// "AgentsCheckView": the screen's view with its close button and its scroll view's panel.
class ScreenPrefabs final : public System::Object,
                            public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(ScreenPrefabs, System::Object)
public:
    ScreenPrefabs() = default;
    // Builds a fresh object on every call and uses the name only to name it. The grid, its root
    // and the entry prefab stay unset, so screens opened through this factory cover scrolling and
    // closing; EntriesUnderTheGrid builds its own view for the rows.
    GoRef CreatePrefab(System::String* name) override {
        GoRef go = OndraEngine::GameObject::New(name);
        auto view = go->AddComponent<AgentsCheckView>();
        view->CloseButton = Child(go, "Close")->AddComponent<UIButton>();
        GoRef scroll = Child(go, "Scroll");
        // The panel goes on the same object ahead of the scroll view, whose get_panel() the tests
        // use to read and move the position.
        scroll->AddComponent<UIPanel>();
        view->AgentsScroll = scroll->AddComponent<UICustomScrollView>();
        return go;
    }
    // Logs the spawn after parenting, so a "spawn" line means that the screen already hangs under
    // its parent.
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        Log().push_back("spawn " + ferrox::ToUtf8(name));
        return go;
    }
    // Hands back the prefab itself: no copy is made and the parent is ignored.
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        return GoRef(prefab);
    }
};
FERROX_DESCRIBE(ScreenPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

void RegisterAgentsCheckTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MemoryPrefs>(image, "AgentsCheckTests");
    ferrox::RegisterClass<ScreenPrefabs>(image, "AgentsCheckTests");
}

namespace {

// Two agents whose names sort the other way round from their ids, and one boss.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="a1" nameId="Bea" icon="bea_icon" rarity="Common" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="a2" nameId="alma" icon="alma_icon" rarity="Common" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="InfusionTargetRef" id="boss1" nameId="Warden" icon="warden_icon"/>)";

// Play rules over a small parsed catalogue and a fresh play state. The records can be replaced, so
// a test can run the same rules over a catalogue with rows left out.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;

    explicit World(const std::string& records = kRecords) {
        const std::string xml =
            std::string("<reference><t><records>") + records + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        // The id matches the GameRef row in kRecords; the reduced catalogues keep that row, so
        // this lookup works for them too.
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        auto state = M::State::PlayState::New();
        // Level 1 is the one level that has a PlayerLevelupRef row in the records.
        state->playerLevel = 1;
        // The loop goes over the addresses of the fields, so each new miner lands in the state
        // itself. All of them start at the clock's current time, the same clock the rules were
        // given.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        // The state is handed over last, once its level, miners and times are filled in.
        rules->AssignGame(cfg, state);
    }
};

// The world is a member, so every test gets its own reference, rules and state, built before SetUp
// runs.
class AgentsCheckTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
        // The container lambdas capture nothing, so they reach the fixture's objects through these
        // statics, which must be set before anything is resolved.
        s_ui2d = ui2d;
        s_rules = world.rules;
        s_prefs = prefs = ferrox::New<MemoryPrefs>();
        c = DI::Container::New();
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        c->Register<Services::IPlayerPrefsWrapper>([](CRef) -> ObjectRef { return s_prefs; });
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<ScreenPrefabs>(); });
        // The screen's parent is looked up by type and name; Open() later expects to find the
        // opened view directly under this object.
        c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                            [](CRef) { return s_ui2d->get_transform(); });
        // Logs "fullscreen" when the appearance is made for a screen object, which lets a test
        // check that this follows the spawn.
        c->Register<Common::DialogAppearanceFactory>(S("Fullscreen"), [](CRef) {
            return Common::DialogAppearanceFactory::Static([](GoRef go) -> ObjectRef {
                Log().push_back("fullscreen");
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
            });
        });
        // Adds the screen's own factories, which Vm() and Open() resolve, beside the services
        // registered above.
        AgentsCheckRegistrationSteps::Register(c);
    }
    void TearDown() override {
        // Destroying the root also takes every screen still parented under it. The check covers a
        // test that has already destroyed it.
        if (OndraEngine::IsAlive(ui2d))
            OndraEngine::Object::DestroyImmediate(ui2d.Get());
        // Statics would keep their objects referenced after the test, so they are released before
        // the base class tears down.
        s_ui2d = nullptr;
        s_rules = nullptr;
        s_prefs = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // The view model alone, with no view or state; its close action only logs.
    ferrox::Ref<AgentsCheckViewModel> Vm() {
        return AgentsCheckViewModel::New(
            world.rules, c->Resolve<AgentsCheckItemViewModelFactory>(), prefs,
            System::Action<>::Static([] { Log().push_back("close"); }));
    }
    // The screen, opened through its state.
    ferrox::Ref<AgentsCheckView> Open(ObjectRef& state) {
        // The state goes out through the parameter so that the caller keeps hold of it and can
        // call Exit at the end of the test.
        state = c->Resolve<AgentsCheckUIStateFactory>()->Invoke(
            System::Action<>::Static([] { Log().push_back("close"); }));
        auto& face = Fsm::AsState(state.Get());
        // The state is entered first and then receives the event that shows the screen.
        face.Enter();
        face.Dispatch(ferrox::New<EvtShowAgentsCheck>());
        ferrox::Ref<OndraEngine::Transform> root = ui2d->get_transform();
        // Anything but exactly one child means that no screen, or more than one, was opened;
        // callers stop on the null with ASSERT_TRUE.
        if (root->get_childCount() != 1)
            return nullptr;
        return root->GetChild(0)->get_gameObject()->GetComponent<AgentsCheckView>();
    }
    void EntriesUnderTheGrid();
    static float PanelX(AgentsCheckView& view) {
        return view.AgentsScroll->get_panel()->get_transform()->get_localPosition().x;
    }
    // Sets the transform directly, with no drag and no spring, so the view sees a plain jump to x.
    static void MovePanel(AgentsCheckView& view, float x) {
        view.AgentsScroll->get_panel()->get_transform()->set_localPosition({x, 0.0f, 0.0f});
    }
    // Calls the view's per-frame check by hand instead of running engine frames, which makes the
    // countdowns exact to a single call.
    static void Frames(AgentsCheckView& view, int count) {
        for (int i = 0; i < count; ++i)
            view.CheckScroll();
    }

    World world;
    ferrox::Ref<MemoryPrefs> prefs;
    GoRef ui2d;
    CRef c;
    static inline GoRef s_ui2d;
    static inline ObjectRef s_rules, s_prefs;
};

// Collects the entry texts in list order, so comparing the result checks both content and sorting.
std::vector<std::string> Names(AgentsCheckItems& items) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < items.get_Count(); ++i)
        names.push_back(Text(items.get_Item(i)->name()->get_value()));
    return names;
}

TEST_F(AgentsCheckTest, EveryAgentAndBossIsListedOnThreeLinesSortedByItsText) {
    auto vm = Vm();
    auto items = vm->items();
    // "alma" comes before "Bea" although 'B' (66) is less than 'a' (97), so a plain byte
    // comparison would fail here. The boss tag sits on the id line, after the id, in NGUI colour
    // markup.
    EXPECT_EQ(Names(*items),
              (std::vector<std::string>{"alma\na2\nalma_icon", "Bea\na1\nbea_icon",
                                        "Warden\nboss1[ffff00] BOSS[-]\nwarden_icon"}));
    EXPECT_EQ(Text(items->get_Item(0)->iconId()->get_value()), "alma_icon");
    EXPECT_EQ(Text(items->get_Item(2)->iconId()->get_value()), "warden_icon");
    EXPECT_EQ(vm->scrollPosition()->get_value(), 0.0f) << "nothing stored yet";
    vm->Destroy();
}

// A catalogue without bosses (the sample one) or without agents lists what it has instead of
// failing to open.
TEST_F(AgentsCheckTest, ACatalogueWithoutBossesOrAgentsListsWhatItHas) {
    // The fixture's records without the lines naming `dropped`.
    const auto without = [](const std::string& dropped) {
        std::string kept;
        std::string all = kRecords;
        // Walks the text line by line. The last line has no newline, so find returns npos and min
        // turns it into the text's length; at then becomes length + 1 and the loop ends.
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = std::min(all.find('\n', at), all.size());
            const std::string line = all.substr(at, end - at);
            if (line.find(dropped) == std::string::npos)
                kept += line + "\n";
            at = end + 1;
        }
        return kept;
    };
    struct Case {
        const char* dropped;
        std::vector<std::string> names;
    };
    // The first marker removes boss1; the second removes a1 and a2 but leaves the AgentRarityRef
    // row, which does not contain it.
    const Case kCases[] = {
        {"InfusionTargetRef", {"alma\na2\nalma_icon", "Bea\na1\nbea_icon"}},
        {"refClass=\"AgentRef\"", {"Warden\nboss1[ffff00] BOSS[-]\nwarden_icon"}},
    };
    for (const Case& each : kCases) {
        SCOPED_TRACE(each.dropped);
        // A separate world, so the fixture's full catalogue stays untouched; the container's item
        // factory and the prefs are still shared.
        World less(without(each.dropped));
        auto vm = AgentsCheckViewModel::New(
            less.rules, c->Resolve<AgentsCheckItemViewModelFactory>(), prefs, nullptr);
        EXPECT_EQ(Names(*vm->items()), each.names);
        vm->Destroy();
    }
}

TEST_F(AgentsCheckTest, TheStoredPositionIsReadAndASaveStoresIt) {
    prefs->floats["agents_check_scroll_position"] = -240.0f;
    auto vm = Vm();
    EXPECT_EQ(vm->scrollPosition()->get_value(), -240.0f);
    // One call has to change both the observable value and the stored preference, as the next two
    // checks show.
    vm->SavePosition(-80.0f);
    EXPECT_EQ(vm->scrollPosition()->get_value(), -80.0f);
    // Seeding through the map logged nothing, so this single line is the save.
    EXPECT_EQ(Log(), std::vector<std::string>{"save agents_check_scroll_position -80"});
    vm->Close();
    EXPECT_EQ(Log().back(), "close");
    vm->Destroy();
}

TEST_F(AgentsCheckTest, TheSavedPositionIsRestoredOnTheThirdFrameAfterOpening) {
    prefs->floats["agents_check_scroll_position"] = -300.0f;
    ObjectRef state;
    ferrox::Ref<AgentsCheckView> view = Open(state);
    ASSERT_TRUE(view);
    // The object is created under the UI root first and only then given its fullscreen appearance.
    EXPECT_EQ(Log(), (std::vector<std::string>{"spawn AgentsCheckView", "fullscreen"}));
    GoRef panel = view->AgentsScroll->get_panel()->get_gameObject();
    Frames(*view, 2);
    EXPECT_FALSE(panel->GetComponent<SpringPanel>()) << "not before the third frame";
    Frames(*view, 1);
    // The restore is seen as a spring on the panel, not as a jump: the test checks its target and
    // strength and does not wait for the panel to arrive.
    ferrox::Ref<SpringPanel> spring = panel->GetComponent<SpringPanel>();
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->target.x, -300.0f);
    EXPECT_EQ(spring->strength, 10.0f);
    Fsm::AsState(state.Get()).Exit();
}

TEST_F(AgentsCheckTest, ANewPositionIsSavedAfterThirtyStillUndraggedFrames) {
    ObjectRef state;
    ferrox::Ref<AgentsCheckView> view = Open(state);
    ASSERT_TRUE(view);
    // Nothing is stored here, so the restore position is 0. These three frames must pass first,
    // since saving is only watched for after the restore.
    Frames(*view, 3); // the restore
    Log().clear();
    MovePanel(*view, -120.0f);
    // The move is followed by 29 silent frames, and the 30th saves.
    Frames(*view, 29);
    EXPECT_TRUE(Log().empty());
    Frames(*view, 1);
    EXPECT_EQ(Log(), std::vector<std::string>{"save agents_check_scroll_position -120"});

    // While dragged nothing counts; released, the first frame refills the countdown.
    Log().clear();
    MovePanel(*view, -200.0f);
    // NGUI treats a scroll view as dragged while both flags are set, so clearing mPressed alone is
    // enough to release it below.
    view->AgentsScroll->mPressed = true;
    view->AgentsScroll->mDragStarted = true;
    // Well over 30 frames, so a countdown that ran on during the drag would show up as a save.
    Frames(*view, 50);
    EXPECT_TRUE(Log().empty());
    view->AgentsScroll->mPressed = false;
    // One frame more than after the plain move: frame 1 after the release refills the countdown,
    // frames 2 to 31 run it down, and the save falls on the 31st.
    Frames(*view, 30);
    EXPECT_TRUE(Log().empty());
    Frames(*view, 1);
    EXPECT_EQ(Log(), std::vector<std::string>{"save agents_check_scroll_position -200"});
    // Standing on the saved position saves nothing more.
    Log().clear();
    Frames(*view, 100);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(PanelX(*view), -200.0f);

    // Runs the button's click handlers as a click would. The close action only logs, so the test
    // still has to leave the state itself.
    EventDelegate::Execute(view->CloseButton->onClick.Get());
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    Fsm::AsState(state.Get()).Exit();
}

TEST_F(AgentsCheckTest, TheEntriesAreMadeFromTheItemPrefabUnderTheGridAndNamedByIndex) {
    // The body sits in its own method so that a script exception is reported with its class name
    // and message; uncaught, the failure would not show them.
    try {
        EntriesUnderTheGrid();
    } catch (const ferrox::ScriptException& e) {
        FAIL() << e.Get()->GetClass()->name << ": " << ferrox::ExceptionMessage(e.Get());
    }
}

// Builds the whole view by hand, with a grid and an entry template, then follows the rows from
// binding to removal.
void AgentsCheckTest::EntriesUnderTheGrid() {
    GoRef root = OndraEngine::GameObject::New(S("AgentsCheckView").Get());
    root->get_transform()->SetParent(ui2d->get_transform().Get(), false);
    GoRef scroll = Child(root, "Scroll");
    // The clip region sets the visible window. At 400 high it gives rows to two of the three
    // entries, which the expected list below relies on.
    scroll->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
    auto view = root->AddComponent<AgentsCheckView>();
    view->AgentsScroll = scroll->AddComponent<UICustomScrollView>();
    view->AgentsScroll->movement = Movement::Vertical;
    view->AgentsScrollGrid = scroll->AddComponent<UIVirtualGridScroll>();
    view->AgentsRoot = Child(scroll, "Root")->AddComponent<UIVirtualGrid>();
    GoRef prefab = Child(root, "EntryTemplate");
    auto templateView = prefab->AddComponent<AgentsCheckItemView>();
    templateView->Name =
        Child(prefab, "Name")->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    // The template is switched off so that it does not show as a row; the rows made from it must
    // be active, or they would be listed as "hidden".
    prefab->SetActive(false);
    view->AgentsCheckItemPrefab = prefab;
    Frame(); // the grid scroll finds its scroll view when it starts
    auto vm = Vm();
    view->set_viewModel(vm);
    // The rows of the visible range (two in this window), each made from the template under the
    // grid, named by its index and bound to the item at that index.
    std::vector<std::string> shown;
    ferrox::Ref<OndraEngine::Transform> entries = view->AgentsRoot->get_transform();
    for (std::int32_t i = 0; i < entries->get_childCount(); ++i) {
        GoRef entry = entries->GetChild(i)->get_gameObject();
        auto item = entry->GetComponent<AgentsCheckItemView>();
        // Children without an entry view or without a bound item are not rows on show, so they are
        // passed over.
        if (!item || !item->get_viewModel())
            continue;
        shown.push_back(Text(entry->get_name()) + (entry->get_activeSelf() ? " " : " hidden ") +
                        Text(item->get_viewModel()->iconId()->get_value()));
    }
    // The order of the children need not follow the index. Sorting works because the names are
    // zero-padded: "00" before "01".
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"00 alma_icon", "01 bea_icon"}));
    // Unbinding the screen removes every row made: their game objects go with them.
    std::vector<GoRef> made;
    // The rows are collected before unbinding, because afterwards they can no longer be found
    // through the grid. Holding a reference does not keep the engine object alive, so IsAlive
    // still tells.
    for (std::int32_t i = 0; i < entries->get_childCount(); ++i)
        if (entries->GetChild(i)->get_gameObject()->GetComponent<AgentsCheckItemView>())
            made.push_back(entries->GetChild(i)->get_gameObject());
    // Without a row the loop below would check nothing and pass.
    ASSERT_FALSE(made.empty());
    view->set_viewModel(nullptr);
    // A frame has to pass because engine objects are normally destroyed at the end of the frame,
    // not during the call.
    Frame();
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_FALSE(OndraEngine::IsAlive(made[i])) << "row " << i;
    vm->Destroy();
}

TEST_F(AgentsCheckTest, AnEntryClearsItsTexturesAndShowsItsTextInUpperCase) {
    GoRef go = OndraEngine::GameObject::New(S("Entry").Get());
    auto entry = go->AddComponent<AgentsCheckItemView>();
    entry->Name = Child(go, "Name")->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    entry->Full = Child(go, "Full")->AddComponent<UITexture>();
    // Only the first and the last of the ten texture slots are filled; the eight between stay null
    // to show that a missing texture is passed on, not skipped.
    entry->Slot3 = Child(go, "Slot3")->AddComponent<UITexture>();
    std::vector<std::string> bound;
    // The callback captures nothing and writes through this static pointer. It points at a local,
    // so it is reset at the end of the test.
    static std::vector<std::string>* s_bound = nullptr;
    s_bound = &bound;
    entry->Setup(Asset::CharactersIconBindingWithShiftingFactory::Static(
        [](ObjectRef, ferrox::Ref<UITexture> texture, ferrox::StringRef variant) -> ObjectRef {
            s_bound->push_back(Text(variant) + (texture ? "" : "(none)"));
            return nullptr;
        }));
    // Setup has to come first, since binding the view model below calls the factory it was given.
    entry->ClearTextures();
    EXPECT_FALSE(entry->Full->get_mainTexture());
    entry->set_viewModel(
        AgentsCheckItemViewModel::New(AgentCheckInfo::New(S("bea_icon"), S("Bea\na1\nbea_icon"))));
    EXPECT_EQ(Text(entry->Name->get_nonLocalizedText()), "BEA\nA1\nBEA_ICON");
    // Each variant is asked for once and in this order; "(none)" marks a slot whose texture is not
    // set.
    EXPECT_EQ(bound, (std::vector<std::string>{
                         "full", "list_item(none)", "dossier(none)", "head(none)", "mbox(none)",
                         "bfight(none)", "bcreate(none)", "slot1(none)", "slot2(none)", "slot3"}));
    s_bound = nullptr;
    // This object was never put under ui2d, so TearDown would not remove it.
    OndraEngine::Object::DestroyImmediate(go.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck::Testing

// Supplies the image for this test program, built once on first use. Its callback registers the
// game's classes and then the two classes defined here.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"UiAgentsCheckTests",
                                          [](ferrox::Image& image) {
                                              Vorn::Tarnwick::Registry::RegisterGameClasses(image);
                                              Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck::
                                                  Testing::RegisterAgentsCheckTestClasses(image);
                                          },
                                          nullptr};
    return image;
}

// The agent picker over the real play rules: the first agent starts selected, one mark at a
// time, the choice reaching the caller after the picker's close, an empty query, the query run
// again on a state change (entries kept by passport), the entry values and view, and the
// picker's state with its dossier machine.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EmptyScreens.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Common/Agents/AgentInfo.h"
#include "UI/Screens/Common/Agents/AgentPicker/AgentPicker.h"
#include "UI/Screens/Common/Agents/AgentPicker/AgentPickerHosting.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/Shell/Navigation/UINavigation.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::Testing {

namespace M = Tarnwick::Game::Model;
namespace Fsm = UIIoC::Common::Fsm;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;

// One list for everything the picker tests record, spawns, appearances and callbacks alike,
// because the order between them is what is checked. It is static so that lambdas without captures
// can write to it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// "AgentPicker": the picker's view with its two buttons (no list: the entries are the view
// models' business here).
class PickerPrefabs final : public System::Object,
                            public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(PickerPrefabs, System::Object)
public:
    PickerPrefabs() = default;
    // Gives a picker view whatever name is asked for, and writes nothing to the log. Both buttons
    // must be set, because the tests press them through the view's fields.
    GoRef CreatePrefab(System::String* name) override {
        GoRef go = OndraEngine::GameObject::New(name);
        auto view = go->AddComponent<AgentPickerView>();
        view->AssignButton = Child(go, "Assign")->AddComponent<UIButton>();
        view->CloseButton = Child(go, "Close")->AddComponent<UIButton>();
        return go;
    }
    // Only this path logs, so a "spawn" line stands for an instance placed under a parent, not for
    // a bare prefab.
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        Log().push_back("spawn " + ferrox::ToUtf8(name));
        return go;
    }
    // Hands back the very object it was given; no copy is made and the parent is ignored.
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        return GoRef(prefab);
    }
};
// Names the interface for the runtime class too, beside the C++ base, as the container is asked
// for the factory by that interface.
FERROX_DESCRIBE(PickerPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

void RegisterAgentPickerTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PickerPrefabs>(image, "AgentPickerTests");
}

namespace {

// Two agents of the same rarity, so both share the row of training caps: training level 2 gives a
// cap of 7. Their training deltas are 0.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="ada" firstNameId="Ada" lastNameId="Vance" icon="ada_icon" rarity="Common" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="bo" firstNameId="Bo" lastNameId="Lind" icon="bo_icon" rarity="Common" tDelta_O="1:0" tDelta_D="1:0"/>)";

// Real rules with two agents, and a container whose factories hand out the fixture's objects.
// Those factories are lambdas without captures, so what they return is kept in the s_ statics as
// well as in the members.
class AgentPickerTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        const std::string xml =
            std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        auto state = M::State::PlayState::New();
        state->playerLevel = 1;
        // Goes through the addresses of the fields, so each miner is stored in the state itself,
        // with no mining time elapsed.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        rules->AssignGame(cfg, state);
        // The two differ in both training and level, so a value taken from the wrong agent shows
        // up in the checks.
        ada = Add("ada", 2, 4);
        bo = Add("bo", 3, 1);
        s_offered = AgentStateList::New();
        // The order matters: the picker starts with the first offered agent selected, which is ada
        // in these tests.
        s_offered->Add(ada);
        s_offered->Add(bo);
        s_rules = rules;
        ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
        s_ui2d = ui2d;
        c = DI::Container::New();
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        // An inert navigation state to begin with. Tests that need dispatches to arrive register
        // their own machine under the same name.
        c->Register<Fsm::IState>(S("UINavigation"),
                                 [](CRef) -> ObjectRef { return Fsm::DelegateState::New(); });
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<PickerPrefabs>(); });
        // The picker's object is placed under this transform, which is how the tests find it again
        // as a child of ui2d.
        c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                            [](CRef) { return s_ui2d->get_transform(); });
        // Stands in for the tweened appearance with one that only uses the game object, so no
        // animation has to run before a picker counts as shown or left.
        c->Register<UpTweenedStackedDialogAppearanceFactory>([](CRef) {
            return UpTweenedStackedDialogAppearanceFactory::Static([](GoRef go) -> ObjectRef {
                Log().push_back("stacked");
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
            });
        });
        AgentPickerRegistrationSteps::Register(c);
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(ui2d))
            OndraEngine::Object::DestroyImmediate(ui2d.Get());
        // The statics would otherwise keep this test's objects alive into the next one, beyond the
        // fixture that made them.
        s_ui2d = nullptr;
        s_rules = nullptr;
        s_offered = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // Makes an agent from a record and registers it with the rules. The callers use its passport
    // afterwards to tell which agent was chosen. The reference must be parsed and the game
    // assigned before this is called.
    AgentStateRef Add(const char* id, std::int32_t training, std::int32_t level) {
        auto agent = ferrox::New<M::State::Agents::AgentState>();
        agent->agentRef = reference->Get<M::Reference::Agents::AgentRef>(S(id));
        agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        agent->trainingLevels->Add(training);
        agent->xpLevel = level;
        agent->miner = M::State::Miner::New();
        rules->RegisterAgent(agent);
        return agent;
    }
    // Reads s_offered at each call, so a test changes the offer by replacing that list and
    // throwing the rules' event. The copy keeps the picker from holding the fixture's own list.
    static ferrox::Ref<QueryAgentsDelegate> Query() {
        return QueryAgentsDelegate::Static([]() -> ferrox::Ref<AgentStateList> {
            auto copy = AgentStateList::New();
            for (std::int32_t i = 0; i < s_offered->Count(); ++i)
                copy->Add((*s_offered)[i]);
            return copy;
        });
    }
    // A bare view model with no state around it. Its two callbacks only log, "chosen" with the
    // passport or "close", so a test sees exactly which of them a call sets off.
    ferrox::Ref<AgentPickerViewModel> Picker() {
        return AgentPickerViewModel::New(
            rules, Query(), c->Resolve<AgentViewModelFactory>(S("Entry")),
            System::Action<AgentStateRef>::Static([](AgentStateRef agent) {
                Log().push_back("chosen " + std::to_string(agent->passport));
            }),
            System::Action<>::Static([] { Log().push_back("close"); }));
    }
    // One character for each entry in order, "*" when selected; "-*" means that the second of two
    // is marked.
    static std::string Marks(AgentItems& items) {
        std::string marks;
        for (std::int32_t i = 0; i < items.get_Count(); ++i)
            marks += items.get_Item(i)->isSelected()->get_value() ? "*" : "-";
        return marks;
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    AgentStateRef ada, bo;
    GoRef ui2d;
    CRef c;
    // Shared by all tests of the fixture: SetUp fills them before the container can be asked for
    // anything, and TearDown empties them.
    static inline GoRef s_ui2d;
    static inline ObjectRef s_rules;
    static inline ferrox::Ref<AgentStateList> s_offered;
};

TEST_F(AgentPickerTest, OneEntryIsMarkedAtATimeAndTheChoiceComesAfterTheClose) {
    auto picker = Picker();
    auto entries = picker->agents();
    ASSERT_EQ(entries->get_Count(), 2);
    EXPECT_EQ(Marks(*entries), "*-") << "the first agent starts selected";
    EXPECT_TRUE(picker->canSubmit()->get_value());
    // Selecting bo also has to take the mark off ada; the entries don't do that for themselves in
    // the test.
    entries->get_Item(1)->Select();
    EXPECT_EQ(Marks(*entries), "-*");
    picker->Submit();
    // Submit alone reports the choice and does not call the close action; putting the close first
    // is the work of the state, tested further down.
    EXPECT_EQ(Log(), (std::vector<std::string>{"chosen " + std::to_string(bo->passport)}));
    picker->Close();
    EXPECT_EQ(Log().back(), "close");
    picker->Destroy();
}

TEST_F(AgentPickerTest, AnEmptyQueryOffersNothingAndSubmitsNothing) {
    // Replaced before the picker is made, as its first query must already come back empty. With no
    // first agent there is nothing to select, so Submit has nothing to report.
    s_offered = AgentStateList::New();
    auto picker = Picker();
    EXPECT_EQ(picker->agents()->get_Count(), 0);
    EXPECT_FALSE(picker->canSubmit()->get_value());
    picker->Submit();
    EXPECT_TRUE(Log().empty());
    picker->Destroy();
}

TEST_F(AgentPickerTest, AStateChangeRunsTheQueryAgainAndKeepsEntriesByPassport) {
    auto picker = Picker();
    auto entries = picker->agents();
    // Holding the entry keeps it alive, so the pointer comparison below can't be met by a new
    // object placed at the same address.
    ferrox::Ref<IAgentViewModel> boEntry = entries->get_Item(1);
    // The selected agent leaves the offer: still submittable, but nothing is marked.
    s_offered = AgentStateList::New();
    s_offered->Add(bo);
    // Nothing looks at s_offered until the rules throw their event; this is what makes the picker
    // query again.
    rules->ThrowEvent();
    ASSERT_EQ(entries->get_Count(), 1);
    EXPECT_EQ(entries->get_Item(0).Get(), boEntry.Get()) << "kept, not made anew";
    EXPECT_EQ(Marks(*entries), "-");
    EXPECT_TRUE(picker->canSubmit()->get_value());
    // The selection is still ada, who is not among the offered agents now, so no choice is
    // reported. Once bo is selected, the same call reports him.
    picker->Submit();
    EXPECT_TRUE(Log().empty());
    entries->get_Item(0)->Select();
    picker->Submit();
    EXPECT_EQ(Log(), (std::vector<std::string>{"chosen " + std::to_string(bo->passport)}));
    picker->Destroy();
}

TEST_F(AgentPickerTest, TheEntryValuesAndItsView) {
    // Made straight from the factory that the picker uses for its entries, so no picker is needed.
    auto entry = c->Resolve<AgentViewModelFactory>(S("Entry"))->Invoke(ada);
    EXPECT_EQ(Text(entry->name()->get_value()), "Ada");
    EXPECT_EQ(Text(entry->surname()->get_value()), "Vance");
    EXPECT_EQ(Text(entry->iconId()->get_value()), "ada_icon");
    EXPECT_EQ(entry->level()->get_value(), 4);
    EXPECT_EQ(entry->trainingLevel()->get_value(), 2);
    // The cap follows the training level: ada is at 2, so t2_cap applies, which is 7.
    EXPECT_EQ(entry->levelMax()->get_value(), 7);
    EXPECT_EQ(Text(entry->speciality()->get_value()), "N/A");
    EXPECT_EQ(entry->deploymentIntelCost()->get_value(), -1);
    EXPECT_EQ(Text(entry->status()->get_value()), "Idle");
    EXPECT_FALSE(entry->hasActivity()->get_value());
    // The number is padded with zeros to four digits; one that already has four stays as it is.
    EXPECT_EQ(EntryName(7), "0007");
    EXPECT_EQ(EntryName(1234), "1234");

    GoRef go = OndraEngine::GameObject::New(S("Entry").Get());
    auto view = go->AddComponent<AgentView>();
    // The view's fields are filled by hand before set_viewModel, because that call already writes
    // the name, the frame and the stars into them.
    view->NameLabel =
        Child(go, "Name")->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    view->FrameSprite = Child(go, "Frame")->AddComponent<UISprite>();
    view->SelectionObject = Child(go, "Selection");
    view->SelectButton = Child(go, "Select")->AddComponent<UIButton>();
    view->TierStars = ferrox::ArrayRef<ferrox::Ref<UISprite>>::New(5);
    for (std::int32_t i = 0; i < 5; ++i)
        view->TierStars[i] = Child(go, "Star")->AddComponent<UISprite>();
    // This time bo, whose training level of 3 lights three of the five stars.
    auto bos = c->Resolve<AgentViewModelFactory>(S("Entry"))->Invoke(bo);
    view->set_viewModel(bos);
    EXPECT_EQ(Text(view->NameLabel->get_nonLocalizedText()), "BO");
    EXPECT_FALSE(view->SelectionObject->get_activeSelf());
    EXPECT_EQ(Text(view->FrameSprite->get_spriteName()), "ui_btnS_off");
    std::string stars;
    for (std::int32_t i = 0; i < 5; ++i)
        stars += Text(view->TierStars[i]->get_spriteName()) == kStarOn ? "*" : "-";
    EXPECT_EQ(stars, "***--");
    // Only the value is set; the frame changes because the view listens to it.
    bos->isSelected()->set_value(true);
    EXPECT_EQ(Text(view->FrameSprite->get_spriteName()), "ui_btnS_on");
    // The selection object follows the press, not the selection: it is hidden again on release
    // although the entry is still selected. The frame's colour is halved while the button is held.
    view->OnPress(true);
    EXPECT_TRUE(view->SelectionObject->get_activeSelf());
    EXPECT_FLOAT_EQ(view->FrameSprite->get_color().r, 0.5f);
    view->OnPress(false);
    EXPECT_FALSE(view->SelectionObject->get_activeSelf());
    EXPECT_FLOAT_EQ(view->FrameSprite->get_color().r, 1.0f);
    entry->Destroy();
    bos->Destroy();
    OndraEngine::Object::DestroyImmediate(go.Get());
}

// Drives the state by hand, entering it first and then dispatching the start event, in the order
// the hosted transition uses. The hide action only logs "leave", so its place before the choice
// can be checked.
TEST_F(AgentPickerTest, TheStateShowsThePickerAndClosesBeforeHandingTheChoiceBack) {
    ObjectRef state = c->Resolve<AgentPickerUIStateFactory>()->Invoke(
        System::Action<>::Static([] { Log().push_back("leave"); }));
    auto& face = Fsm::AsState(state.Get());
    face.Enter();
    auto evt = ferrox::New<EvtStartAgentPicking>();
    evt->queryAgents = Query();
    evt->onSelected = System::Action<AgentStateRef>::Static([](AgentStateRef agent) {
        Log().push_back("selected " + std::to_string(agent->passport));
    });
    face.Dispatch(evt);
    EXPECT_EQ(Log(), (std::vector<std::string>{"spawn AgentPicker", "stacked"}));
    ASSERT_EQ(ui2d->get_transform()->get_childCount(), 1);
    auto view =
        ui2d->get_transform()->GetChild(0)->get_gameObject()->GetComponent<AgentPickerView>();
    ASSERT_TRUE(view);
    // Enabled without any click, since ada starts selected.
    EXPECT_TRUE(view->AssignButton->get_isEnabled());
    // Drops the lines from opening, so that the next comparison covers just what the press causes.
    Log().clear();
    // Runs the button's click handlers directly; no input or camera is involved.
    EventDelegate::Execute(view->AssignButton->onClick.Get());
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"leave", "selected " + std::to_string(ada->passport)}));
    // The dossier machine takes its two events.
    EXPECT_TRUE(face.Dispatch(ferrox::New<EvtStartAgentDossier>()));
    EXPECT_TRUE(face.Dispatch(ferrox::New<EvtExitAgentDossier>()));
    face.Exit();
}

// The shell's super-dialog machine holds the picker (the picker's classes added their hook): its
// start event enters "AgentPickerUIState" and starts it, in turn with the machine's own dialogs;
// the close button and a choice leave it by the machine's hide, the choice reaching the caller
// only after it; an agents check then replaces nothing left open.
TEST_F(AgentPickerTest, TheShellsSuperDialogMachineOpensThePickerAndItsHideLeavesIt) {
    static std::vector<std::string> s_screens;
    // The list is static and would keep the names from an earlier run of this test in the same
    // process.
    s_screens.clear();
    ScreenReport::SetSink([](ScreenReport::ScreenEvent event, std::string_view name) {
        if (event == ScreenReport::ScreenEvent::Entered)
            s_screens.emplace_back(name);
    });
    UINavigationRegistration::RegisterEmptyScreens(c);
    UINavigationRegistration::Register(c);
    static ObjectRef s_machine;
    // Resolved once and kept, so that the factory registered below returns this very machine and
    // not a second one.
    s_machine = c->Resolve<Fsm::IState>(S("SuperDialogsUIState"));
    // The machine's hide is dispatched on the navigation: here the machine itself.
    c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef { return s_machine; });
    auto& machine = Fsm::AsState(s_machine.Get());
    machine.Enter();
    // Makes a new event for each opening, with its own query and continuation.
    auto Pick = [this] {
        auto evt = ferrox::New<EvtStartAgentPicking>();
        evt->queryAgents = Query();
        evt->onSelected = System::Action<AgentStateRef>::Static([](AgentStateRef agent) {
            Log().push_back("selected " + std::to_string(agent->passport));
        });
        return evt;
    };
    // Looks for a picker that is really on show: its object must be active and its view must have
    // a view model, so one that is merely left in the tree doesn't count. The search starts from
    // the last child, hence with the latest added.
    auto Shown = [this]() -> ferrox::Ref<AgentPickerView> {
        ferrox::Ref<OndraEngine::Transform> root = ui2d->get_transform();
        for (std::int32_t i = root->get_childCount() - 1; i >= 0; --i)
            if (auto view = root->GetChild(i)->get_gameObject()->GetComponent<AgentPickerView>())
                if (view->get_gameObject()->get_activeSelf() && view->get_viewModel())
                    return view;
        return nullptr;
    };
    // Opens another dialog first, so the pick has to replace one that is already there, not just
    // enter from an idle machine.
    machine.Dispatch(ferrox::New<EvtShowAgentsCheck>());
    EXPECT_TRUE(machine.Dispatch(Pick()));
    EXPECT_EQ(s_screens, (std::vector<std::string>{"AgentsCheckUIState", "AgentPickerUIState"}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"spawn AgentPicker", "stacked"}));
    ferrox::Ref<AgentPickerView> view = Shown();
    ASSERT_TRUE(view);
    // The close goes by way of the machine's hide, so what is checked is that the machine has left
    // the state.
    EventDelegate::Execute(view->CloseButton->onClick.Get());
    EXPECT_FALSE(Shown()) << "the close left the picker open";
    Log().clear();
    // The second opening shows that the state can be entered again after it was left.
    machine.Dispatch(Pick());
    view = Shown();
    ASSERT_TRUE(view);
    Log().clear();
    EventDelegate::Execute(view->AssignButton->onClick.Get());
    // There is no "leave" line here, because the hide is the machine's own and writes nothing to
    // the log.
    EXPECT_EQ(Log(), (std::vector<std::string>{"selected " + std::to_string(ada->passport)}));
    EXPECT_FALSE(Shown()) << "the choice left the picker open";
    // The sink is process-wide, so it is taken off before the machine exits and before other tests
    // run.
    ScreenReport::SetSink({});
    machine.Exit();
    s_machine = nullptr;
}

// The run's command opens the picker on the navigation over the player's own agents, and
// refuses (false) where the container has no player rules.
TEST_F(AgentPickerTest, TheRunsCommandOffersThePlayersAgentsOnTheNavigation) {
    // Static, so that the factory registered below can return it without capturing anything.
    static ferrox::Ref<Fsm::Fsm> s_machine;
    s_machine = Fsm::Fsm::New();
    // Starts in an empty state, so the pick event is answered by the transition that
    // HostInSuperDialogs adds for any state. Hosting comes before Enter, which makes the
    // transition available from the start.
    s_machine->StartsIn(Fsm::DelegateState::New());
    HostInSuperDialogs(c.Get(), s_machine.Get(), System::Action<>::Static([] {}));
    // The command dispatches on "UINavigation", so the machine has to be registered under that
    // name before the command runs.
    c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef { return s_machine; });
    s_machine->Enter();
    // Succeeds because the IPlayInfo in this container is the real PlayRules; the command needs
    // that concrete type to reach the agents.
    ASSERT_TRUE(ShowPickerOverPlayersAgents(c.Get()));
    ASSERT_EQ(ui2d->get_transform()->get_childCount(), 1);
    auto view =
        ui2d->get_transform()->GetChild(0)->get_gameObject()->GetComponent<AgentPickerView>();
    ASSERT_TRUE(view);
    ferrox::Ref<IAgentPickerViewModel> vm = view->get_viewModel();
    ASSERT_TRUE(vm);
    // Passports are collected in list order on both sides, so the comparison also proves that the
    // picker keeps the order of the rules' agents.
    std::vector<std::int32_t> offered;
    for (std::int32_t i = 0; i < vm->agents()->get_Count(); ++i)
        offered.push_back(vm->agents()->get_Item(i)->model()->passport);
    std::vector<std::int32_t> owned;
    auto agents = rules->GetAgents();
    for (std::int32_t i = 0; i < agents->Count(); ++i)
        owned.push_back((*agents)[i]->passport);
    EXPECT_EQ(offered, owned);
    // Two equal but empty lists would pass the comparison above; the size rules that out.
    EXPECT_EQ(offered.size(), 2u);
    s_machine->Exit();
    s_machine = nullptr;

    // Nothing is registered here, not even a navigation, so the command has to give up before it
    // dispatches anything.
    CRef bare = DI::Container::New();
    EXPECT_FALSE(ShowPickerOverPlayersAgents(bare.Get()));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::Testing

// The agent level-up dialog over the real play rules and the real notification digest: its
// values, the texts its view shows, both buttons, the command that opens it (and what it does
// with a level-up of an agent the player no longer holds), and its state, which shows a new
// "AgentLvlUpNotification" under "UI2D" when started by its event.
#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Notifications/InGameNotifications.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Common/AgentLvlUpNotification/AgentLvlUpNotification.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification::Testing {

namespace M = Tarnwick::Game::Model;
namespace Fsm = UIIoC::Common::Fsm;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;

// Entries from the navigation double, the prefab factory, the hide action and the view model's
// close action all land in this one list, in call order. Tests compare the whole list, so an
// unexpected extra step fails them too. It outlives each test, hence the clear in SetUp.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// The navigation root: records each event's class and keeps the last one.
class RecordingNavigation final : public System::Object, public Fsm::IState {
    FERROX_CLASS(RecordingNavigation, System::Object)
public:
    RecordingNavigation() = default;
    void Enter() override {}
    void Exit() override {}
    // A null event is logged as "null" instead of being dereferenced. The result is true for
    // whatever event arrives, and no dialog state is run, so a dispatch here leads to no "spawn"
    // entry.
    bool DispatchEvent(Fsm::EventKind, const ObjectRef& evt) override {
        Log().push_back(evt ? evt->GetClass()->name : "null");
        last = evt;
        return true;
    }
    // Holds a reference, so the event can still be inspected after the command that created it has
    // returned. The next dispatch replaces it.
    ObjectRef last;
};
FERROX_DESCRIBE(RecordingNavigation) {
    builder.AddInterface(ferrox::ClassOf<Fsm::IState>());
}

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// Returns the localization component, not the UILabel beneath it, because the view's fields hold
// LabelLocalization. Both sit on the same child object, and the label is added first.
LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// "AgentLvlUpNotification": the dialog's view with every widget it names.
class DialogPrefabs final : public System::Object,
                            public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(DialogPrefabs, System::Object)
public:
    DialogPrefabs() = default;
    // Builds a fresh object on every call and logs nothing. NameLabel is a plain UILabel while the
    // other texts are LabelLocalization components, which is why the tests read the name with
    // get_text and the rest through Literal.
    GoRef CreatePrefab(System::String* name) override {
        GoRef go = OndraEngine::GameObject::New(name);
        auto view = go->AddComponent<AgentLvlUpNotificationView>();
        view->AgentImage = Child(go, "AgentImage")->AddComponent<UITexture>();
        view->AgentBackgroundImage = Child(go, "Background")->AddComponent<UITexture>();
        view->NameLabel = Child(go, "Name")->AddComponent<UILabel>();
        view->TrainingLevelLabel = Localized(go, "Training");
        view->LevelLabel = Localized(go, "Level");
        view->LevelMaxLabel = Localized(go, "LevelMax");
        view->DefenseLabel = Localized(go, "Defense");
        view->OffenseLabel = Localized(go, "Offense");
        view->NextLevelXpLabel = Localized(go, "NextLevel");
        view->CloseButton = Child(go, "Close")->AddComponent<UIButton>();
        view->ConfirmButton = Child(go, "Confirm")->AddComponent<UIButton>();
        return go;
    }
    // The "spawn" entry is written only after the view is built and parented, so a test that finds
    // it can look for the object under "UI2D" at once.
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        Log().push_back("spawn " + ferrox::ToUtf8(name));
        return go;
    }
    // Hands back the very object it was given: no copy is made, the parent is ignored and nothing
    // is logged.
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        return GoRef(prefab);
    }
};
FERROX_DESCRIBE(DialogPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

void RegisterLvlUpTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingNavigation>(image, "AgentLvlUpTests");
    ferrox::RegisterClass<DialogPrefabs>(image, "AgentLvlUpTests");
}

namespace {

// One rarity whose first training level caps agents at level 3; levels cost 100 XP each.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="3" t2_cap="5" t3_cap="7" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentLevelRef" id="l2" xpLevel="2" xp="100"/>
    <r refClass="AgentLevelRef" id="l3" xpLevel="3" xp="100"/>
    <r refClass="AgentRef" id="ada" nameId="Ada Vance" icon="ada_icon" backgroundImage="ada_bg" rarity="Common" tDelta_O="1:0" tDelta_D="1:0"/>)";

// Real play rules over the small reference table above, with one player state assigned to them.
// The constructor leaves the roster empty; each test adds the agents it needs through AddAgent.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;

    World() {
        const std::string xml =
            std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The span only views the bytes of xml, so that string has to stay alive until parsing has
        // returned.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        state->playerLevel = 1;
        // The list holds the addresses of the state's miner fields, so the loop fills the fields
        // themselves and not copies. Each miner starts at the clock's current time, which leaves
        // no elapsed time to account for.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        // Comes last, so the rules receive a state whose level, miners and donation time are
        // already filled in.
        rules->AssignGame(cfg, state);
    }
    // Level and XP are written directly, without any levelling, so a test can ask for pairs such
    // as level 2 with 500 XP. Every agent shares the "ada" record and has training level 1, which
    // makes its cap 3. The passport is not set here; callers read it from the agent after
    // RegisterAgent.
    ferrox::Ref<M::State::Agents::AgentState> AddAgent(std::int32_t xpLevel, std::int32_t xp) {
        auto agent = ferrox::New<M::State::Agents::AgentState>();
        agent->agentRef = reference->Get<M::Reference::Agents::AgentRef>(S("ada"));
        agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        agent->trainingLevels->Add(1);
        agent->xpLevel = xpLevel;
        agent->xp = xp;
        agent->miner = M::State::Miner::New();
        rules->RegisterAgent(agent);
        return agent;
    }
};

class AgentLvlUpTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        // Only the keys whose texts the tests compare are listed. Defence is shown with the
        // "Stealth" text and offence with the "Speed" text, so the expected strings use those
        // words.
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_LEVELED_UP"}, "{0} LEVELED UP"},
               {{"", "IDS_STEALTH"}, "Stealth"},
               {{"", "IDS_SPEED"}, "Speed"},
               {{"", "IDS_MAXIMUM_LEVEL_REACHED"}, "Maximum level"},
               {{"", "IDS_NEXT_LEVEL_IN_X_XP"}, "Next level in {0} XP"}}}});
        ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
        // The container's factories capture nothing and reach the fixture through these static
        // members, so they must be set before anything is resolved.
        s_ui2d = ui2d;
        s_nav = ferrox::New<RecordingNavigation>();
        s_rules = world.rules;
        c = DI::Container::New();
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef { return s_nav; });
        // Only logs "hide"; it does not make the state leave. The view therefore stays up after a
        // button click until the test calls Exit itself.
        c->Register<Common::HideMainbarDialog>([](CRef) {
            return Common::HideMainbarDialog::Static([] { Log().push_back("hide"); });
        });
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<DialogPrefabs>(); });
        c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                            [](CRef) { return s_ui2d->get_transform(); });
        // The appearance is the real GameObjectAppearance around the spawned object, so showing
        // and destroying the view follow the real path.
        c->Register<Common::DialogAppearanceFactory>([](CRef) {
            return Common::DialogAppearanceFactory::Static([](GoRef go) -> ObjectRef {
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
            });
        });
        // The dialog's own registrations go into the same container as the doubles, so the state
        // factory and the command resolved from it run the real wiring.
        AgentLvlUpNotificationRegistrationSteps::Register(c);
        digest = ClientKit::Notifications::NotificationDigest::New();
    }
    void TearDown() override {
        Localization::Strings::Destroy();
        // The root may already be gone by the time the test ends, so it is destroyed only while
        // still alive.
        if (OndraEngine::IsAlive(ui2d))
            OndraEngine::Object::DestroyImmediate(ui2d.Get());
        // Static members outlive the fixture object. Without these resets the old root, navigation
        // and rules would be kept until the next SetUp, past the base class's teardown.
        s_ui2d = nullptr;
        s_nav = nullptr;
        s_rules = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // A pending play-rules notification of the agent's level-up, in the digest.
    ObjectRef LevelUp(std::int32_t passport, std::int32_t newLevel) {
        // The old values and deltas are fixed at 12 + 3 and 20 + 4, the numbers the tests expect
        // on the dialog. newLevel goes only into the notification; the agent's own level stays as
        // AddAgent set it.
        auto levelUp = ferrox::New<M::State::Notifications::AgentLevelUpNotification>();
        levelUp->agentId = passport;
        levelUp->newAgentLevel = newLevel;
        levelUp->defenseOld = 12;
        levelUp->defenseDelta = 3;
        levelUp->offenseOld = 20;
        levelUp->offenseDelta = 4;
        auto wrapper = Tarnwick::Notifications::PlayRulesNotification::New(nullptr, nullptr,
                                                                           world.rules, true);
        // The level-up is attached before the wrapper is appended, so the digest never holds an
        // entry without content. The wrapper, not the level-up inside it, is what GetPending is
        // compared with.
        wrapper->notification = levelUp;
        digest->Append(wrapper);
        return wrapper;
    }
    // Creates the view model directly, without container, state or view. Its close action logs
    // "close", which tells it apart from the "hide" of a dialog opened through the state. The
    // caller destroys it.
    ferrox::Ref<AgentLvlUpNotificationViewModel> Vm(const ObjectRef& notification) {
        return AgentLvlUpNotificationViewModel::New(
            world.rules, digest, notification,
            System::Action<>::Static([] { Log().push_back("close"); }));
    }
    // The dialog's state, entered and started with the level-up.
    ObjectRef Open(const ObjectRef& notification) {
        // The state is entered first and then receives the event that carries the digest and the
        // notification. The caller keeps the returned state, because it has to call Exit on it to
        // take the dialog down.
        ObjectRef state = c->Resolve<AgentLvlUpNotificationUIStateFactory>()->Invoke();
        auto& face = Fsm::AsState(state.Get());
        face.Enter();
        auto evt = ferrox::New<EvtShowAgentLvlUpNotification>();
        evt->digest = digest;
        evt->notification = notification;
        face.Dispatch(evt);
        return state;
    }
    ferrox::Ref<AgentLvlUpNotificationView> ShownView() {
        ferrox::Ref<OndraEngine::Transform> root = ui2d->get_transform();
        // Anything but exactly one child gives null, so the caller's assertion fails both when no
        // dialog was shown and when an earlier one was left behind.
        if (root->get_childCount() != 1)
            return nullptr;
        return root->GetChild(0)->get_gameObject()->GetComponent<AgentLvlUpNotificationView>();
    }
    // Reads the literal text set on the localization component, not the text of the UILabel.
    static std::string Literal(const LabelRef& label) {
        return Text(label->get_nonLocalizedText());
    }

    // As a member it is constructed before SetUp runs, so World's constructor must not depend on
    // anything prepared there, such as the text catalogues.
    World world;
    ferrox::Ref<ClientKit::Notifications::NotificationDigest> digest;
    GoRef ui2d;
    CRef c;
    static inline GoRef s_ui2d;
    static inline ferrox::Ref<RecordingNavigation> s_nav;
    static inline ObjectRef s_rules;
};

// Values from two sources meet here: the old stats and deltas come from the notification, while
// names, images, training level and XP come from the agent and its reference record. The maximum
// of 3 is the rarity's t1_cap.
TEST_F(AgentLvlUpTest, TheValuesComeFromTheLevelUpAndTheAgentsState) {
    auto agent = world.AddAgent(2, 150);
    auto vm = Vm(LevelUp(agent->passport, 2));
    EXPECT_EQ(Text(vm->name()->get_value()), "Ada Vance");
    EXPECT_EQ(Text(vm->iconId()->get_value()), "ada_icon");
    EXPECT_EQ(Text(vm->backgroundId()->get_value()), "ada_bg");
    EXPECT_EQ(vm->trainingLevel()->get_value(), 1);
    EXPECT_EQ(vm->level()->get_value(), 2);
    EXPECT_EQ(vm->levelMax()->get_value(), 3);
    EXPECT_EQ(vm->defenseOld()->get_value(), 12);
    EXPECT_EQ(vm->defenseDelta()->get_value(), 3);
    EXPECT_EQ(vm->offenseOld()->get_value(), 20);
    EXPECT_EQ(vm->offenseDelta()->get_value(), 4);
    // Level 3 needs 200 XP in all; the agent holds 150.
    EXPECT_EQ(vm->nextLevelXp()->get_value(), 50);
    EXPECT_FALSE(vm->xpLevelCapReached()->get_value());
    vm->Destroy();
}

TEST_F(AgentLvlUpTest, TheExperienceStillNeededIsNeverNegativeAndTheCapIsTold) {
    struct Case {
        std::int32_t level, xp, needed;
        bool cap;
    };
    // Reaching level 3 takes 100 + 100 = 200 XP. Level 2 with 500 XP would give -300 and is held
    // at 0. At level 3 there is no further level, so 200 stays the target: 120 XP leaves 80. The
    // cap flag follows the level alone, since it is true with 250 XP and with 120.
    for (const Case& k : {Case{1, 0, 100, false}, Case{2, 500, 0, false}, Case{3, 250, 0, true},
                          Case{3, 120, 80, true}}) {
        // Each round registers one more agent with the same reference record, so the view model
        // has to find the right one by the passport in the notification.
        auto agent = world.AddAgent(k.level, k.xp);
        auto vm = Vm(LevelUp(agent->passport, k.level));
        EXPECT_EQ(vm->nextLevelXp()->get_value(), k.needed) << k.level << " " << k.xp;
        EXPECT_EQ(vm->xpLevelCapReached()->get_value(), k.cap) << k.level << " " << k.xp;
        vm->Destroy();
    }
}

TEST_F(AgentLvlUpTest, TheStateShowsTheDialogWithItsTextsAndEitherButtonMarksReadAndHides) {
    // Both rounds share one world, digest and root. The second round can pass only if the first
    // left its notification read and its view destroyed.
    for (const char* button : {"close", "confirm"}) {
        auto agent = world.AddAgent(2, 150);
        ObjectRef notification = LevelUp(agent->passport, 2);
        ASSERT_TRUE(digest->GetPending() == notification);
        // Drops the entries of the previous round, which would otherwise precede the "spawn"
        // expected below.
        Log().clear();
        ObjectRef state = Open(notification);
        EXPECT_EQ(Log(), std::vector<std::string>{"spawn AgentLvlUpNotification"});
        ferrox::Ref<AgentLvlUpNotificationView> view = ShownView();
        ASSERT_TRUE(view);
        // The agent's name is put in upper case before it fills {0}: "Ada Vance" becomes "ADA
        // VANCE LEVELED UP".
        EXPECT_EQ(Text(view->NameLabel->get_text()), "ADA VANCE LEVELED UP");
        EXPECT_EQ(Literal(view->TrainingLevelLabel), "1");
        EXPECT_EQ(Literal(view->LevelLabel), "2");
        EXPECT_EQ(Literal(view->LevelMaxLabel), "/3");
        // The line is built from the coloured stat name, the old value and the coloured gain: 12
        // and 3 give "12 [1AFEAD]+3", not the sum 15.
        EXPECT_EQ(Literal(view->DefenseLabel), "[06FFFF]Stealth:[-] 12 [1AFEAD]+3");
        EXPECT_EQ(Literal(view->OffenseLabel), "[06FFFF]Speed:[-] 20 [1AFEAD]+4");
        EXPECT_EQ(Literal(view->NextLevelXpLabel), "Next level in 50 XP");

        // Runs the button's click handlers directly, so no input or hit testing is involved.
        EventDelegate::Execute(std::string(button) == "close" ? view->CloseButton->onClick.Get()
                                                              : view->ConfirmButton->onClick.Get());
        EXPECT_EQ(Log(), (std::vector<std::string>{"spawn AgentLvlUpNotification", "hide"}));
        EXPECT_FALSE(digest->GetPending()) << "marked read before the dialog hides";
        Fsm::AsState(state.Get()).Exit();
        // The check comes after a frame has passed, so a destruction that is deferred to the
        // frame's end has taken effect by then.
        Frame();
        EXPECT_FALSE(OndraEngine::IsAlive(view)) << "leaving the state destroys the view";
    }
}

// With 250 XP the agent is past the 200 needed for level 3, so the amount still needed would be 0.
// The cap text replaces the whole "Next level in" line instead of showing that 0.
TEST_F(AgentLvlUpTest, AnAgentAtItsCapShowsTheCapLineInsteadOfANumber) {
    auto agent = world.AddAgent(3, 250);
    ObjectRef state = Open(LevelUp(agent->passport, 3));
    ferrox::Ref<AgentLvlUpNotificationView> view = ShownView();
    ASSERT_TRUE(view);
    EXPECT_EQ(Literal(view->NextLevelXpLabel), "[06FFFF]Maximum level");
    Fsm::AsState(state.Get()).Exit();
}

TEST_F(AgentLvlUpTest, TheCommandOpensTheDialogOnlyForAnAgentStillHeld) {
    auto held = world.AddAgent(2, 150);
    auto command = c->Resolve<MainBar::Notifications::AgentLvlUpNotificationCommand>();
    ObjectRef notification = LevelUp(held->passport, 2);
    command->Invoke(digest, notification);
    // The event is the only entry: the command asks the navigation root to show the dialog and
    // spawns nothing itself.
    ASSERT_EQ(Log(), std::vector<std::string>{"EvtShowAgentLvlUpNotification"});
    auto* evt = dynamic_cast<EvtShowAgentLvlUpNotification*>(s_nav->last.Get());
    ASSERT_TRUE(evt);
    EXPECT_TRUE(evt->digest == ObjectRef(digest));
    EXPECT_TRUE(evt->notification == notification);
    EXPECT_TRUE(digest->GetPending() == notification)
        << "the dialog marks it read, not the command";

    // The agent left the roster (sold, merged) before its banner came up: nothing to show, so
    // the level-up is read at once and the banners after it are not held up.
    Log().clear();
    // Reading the first notification here leaves the digest without a pending entry, so the final
    // check speaks for the orphan alone.
    digest->MarkAsRead(notification);
    // The test still holds its own reference to the agent, so its passport can be used for the
    // orphan after the rules have let go of it.
    world.rules->UnregisterAgent(held);
    ObjectRef orphan = LevelUp(held->passport, 2);
    command->Invoke(digest, orphan);
    EXPECT_TRUE(Log().empty()) << "no dialog is opened";
    EXPECT_FALSE(digest->GetPending());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification::Testing

// The image description is a function-local static, built on the first call and returned by
// reference afterwards. Its callback registers the game's classes first and then the two doubles,
// whose descriptions name game interfaces.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiAgentLvlUpTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification::Testing::
                RegisterLvlUpTestClasses(image);
        },
        nullptr};
    return image;
}

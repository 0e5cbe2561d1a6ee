// The home screen over the real play rules (reference records parsed by the real loader, a
// player state bound to them): its items and plates, the tutorial's locks and pins, the state
// "HomeUIState" that shows the "HomeView" prefab, the item views made from their resource
// prefabs, the entry animation's timings and the automatic paging of plates.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Player/ResourceManager.h"
#include "PostProcessing/PostProcessManager.h"
#include "UI/Animation/Materials/MaterialsRegistration.h"
#include "UI/Animation/UIAnimationRegistration.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Screens/Home/HomeFormats.h"
#include "UI/Screens/Home/HomeItemViewModels.h"
#include "UI/Screens/Home/HomeItemViews.h"
#include "UI/Screens/Home/HomePlateViewModels.h"
#include "UI/Screens/Home/HomePlateViews.h"
#include "UI/Screens/Home/HomeRegistration.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Screens/Home/HomeViewModel.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Resources/Resources.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/JSONCodec.h"

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Home::Testing {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
namespace Fsm = UIIoC::Common::Fsm;
namespace Shell = UIIoC::Game::Common;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;

// Seen marks in memory.
class MemoryPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(MemoryPrefs, System::Object)
public:
    MemoryPrefs() = default;
    // The key goes into reads before the lookup, so a test can also prove that a mark was not
    // asked for. An unknown key reads as 0, which the badge tests count as not yet seen. A null
    // key is handled like the empty one.
    std::int32_t GetInt(ferrox::StringRef key) override {
        reads.insert(key ? key->ToUtf8() : "");
        auto found = values.find(key ? key->ToUtf8() : "");
        return found == values.end() ? 0 : found->second;
    }
    // Writes leave reads untouched, so marks that a test sets up itself, such as "cap" or "seen",
    // are not mistaken for marks the screen asked for.
    void SetInt(ferrox::StringRef key, std::int32_t value) override {
        values[key ? key->ToUtf8() : ""] = value;
    }
    std::map<std::string, std::int32_t> values;
    std::set<std::string> reads;
};
// The C++ base is NullPlayerPrefsMembers; the wrapper interface under which the fixture registers
// this object is declared to the runtime class here.
FERROX_DESCRIBE(MemoryPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// Serves "HomeView" as a root carrying the home view over the prefab factory.
class HomePrefabs final : public System::Object,
                          public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(HomePrefabs, System::Object)
public:
    HomePrefabs() = default;
    // The name only labels the object: whatever is asked for, the answer is a new root with a
    // HomeView. The view's own fields stay unset, so a test that needs a grid or scrolls builds
    // its view with MakeView instead.
    GoRef CreatePrefab(System::String* name) override {
        ++loads;
        GoRef go = OndraEngine::GameObject::New(name);
        go->AddComponent<HomeView>();
        if (withSlide) {
            // The slide needs both its tween and its bounding widget filled before the root is
            // handed out, because the appearance is sized and timed through them. The widget sits
            // on a child object, so its size is separate from the root.
            auto slide = go->AddComponent<Shell::Dialogs::UpTweenedDialogAppearance>();
            slide->tweenPosition = go->AddComponent<TweenPosition>();
            GoRef bounds = OndraEngine::GameObject::New(S("Bounds").Get());
            bounds->get_transform()->SetParent(go->get_transform().Get(), false);
            slide->boundingWidget = bounds->AddComponent<UIWidget>();
        }
        return go;
    }
    // Goes through CreatePrefab, so making an instance counts as one load too. A test that opens
    // the screen once therefore expects loads to be 1.
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    // Hands back the object it was given: no copy is made and the parent is ignored.
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        return GoRef(prefab);
    }
    // Static because the container's function makes the factory itself and the tests hold no
    // instance to ask. SetUp puts it back to 0 for each test.
    static inline int loads = 0;
    // The prefab carries the slide below the main bar (the device's prefab does).
    static inline bool withSlide = false;
};
FERROX_DESCRIBE(HomePrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// A navigation root that records the events dispatched to it.
class RecordingState final : public System::Object, public Fsm::IState {
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    void Enter() override {}
    void Exit() override {}
    // Keeps the class name of each event in order of arrival, with "null" for an empty one, and
    // answers true to all of them. A mystery-box event also leaves its box's id in boxes, prefixed
    // with "open " when justOpen is set, so "box1" and "open box1" tell the two ways of showing a
    // box apart.
    bool DispatchEvent(Fsm::EventKind, const ObjectRef& evt) override {
        events.push_back(evt ? evt->GetClass()->name : "null");
        if (auto* box = dynamic_cast<Shell::EvtShowMysteryBox*>(evt.Get()))
            boxes.push_back(box->justOpen ? "open " + BoxId(box->mysteryBox)
                                          : BoxId(box->mysteryBox));
        return true;
    }
    // The id of the box an event names, "none" without one.
    static std::string BoxId(const ObjectRef& box);
    std::vector<std::string> events;
    std::vector<std::string> boxes; // the mystery-box events' boxes
};
FERROX_DESCRIBE(RecordingState) {
    builder.AddInterface(ferrox::ClassOf<Fsm::IState>());
}

// The cast gives null both for an empty reference and for an object of another class, so both read
// as "none".
std::string RecordingState::BoxId(const ObjectRef& box) {
    auto* ref = dynamic_cast<M::Reference::Prizes::MysteryBoxRef*>(box.Get());
    return ref ? Text(ref->id) : "none";
}

// A timer whose update the test raises.
class SteppedTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(SteppedTimer, System::Object)
    using TickHandler = ClientKit::Common::TickHandler;
    using UpdateHandler = ClientKit::Common::UpdateHandler;
    using PauseHandler = ClientKit::Common::PauseHandler;

public:
    SteppedTimer() = default;
    std::vector<ferrox::Ref<UpdateHandler>> updates;
    void Step() {
        auto now = updates;
        for (auto& handler : now)
            handler->Invoke();
    }
    // Only the plain update event keeps its handlers. Handlers given to the early, late, tick and
    // pause events are dropped, so nothing that depends on those runs in these tests.
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler> value) override { updates.push_back(value); }
    // Compares with Equals, so a second delegate over the same target also matches, not just the
    // same object. One entry goes per call: a handler added twice stays once. The return right
    // after the erase matters, since the erase leaves the iterator invalid.
    void remove_OnUpdate(ferrox::Ref<UpdateHandler> value) override {
        for (auto it = updates.begin(); it != updates.end(); ++it)
            if ((*it)->Equals(value.Get())) {
                updates.erase(it);
                return;
            }
    }
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};
FERROX_DESCRIBE(SteppedTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}

// A boss lobby whose answers the test scripts.
class ScriptedLobby final : public System::Object, public Services::IInfusionLobby {
    FERROX_CLASS(ScriptedLobby, System::Object)
    using InfoList = System::Collections::Generic::List<ObjectRef>;

public:
    ScriptedLobby() = default;
    // Null until the first Answer, which lets a test look at the badge before the lobby has
    // replied at all.
    ferrox::Ref<InfoList> active;
    // All listeners combined in one delegate. Removing the last one leaves it null, and the boss
    // badge test uses that to see that the destroyed tile has let go.
    ferrox::Ref<Services::LobbyRequestFinishedHandler> finished;
    ferrox::Ref<InfoList> get_activeInfoList() override { return active; }
    void add_OnRequestFinished(ferrox::Ref<Services::LobbyRequestFinishedHandler> h) override {
        finished = ferrox::corlib::Combine(finished, h);
    }
    void remove_OnRequestFinished(ferrox::Ref<Services::LobbyRequestFinishedHandler> h) override {
        finished = ferrox::corlib::Remove(finished, h);
    }
    // A reply with `count` active bosses.
    void Answer(std::int32_t count) {
        // The new list is in place before the handlers run, so a listener that reads the active
        // bosses during the call sees this reply and not the one before. The entries are plain
        // objects, because only their number is of interest here.
        active = InfoList::New();
        for (std::int32_t i = 0; i < count; ++i)
            active->Add(ferrox::New<System::Object>());
        if (finished)
            finished->Invoke();
    }
};
FERROX_DESCRIBE(ScriptedLobby) {
    builder.AddInterface(ferrox::ClassOf<Services::IInfusionLobby>());
}

// The war plate's doubles (HomeAllianceWarPlateTests.cpp): a player alliance digest without an
// alliance, a war digest without a war, a message dialog command that shows nothing.
void RegisterWarPlateTestClasses(ferrox::Image& image);
void RegisterWarPlateServices(const ferrox::Ref<DI::Container>& c);

// Each double in this file that has a FERROX_DESCRIBE block is registered here too, after the war
// plate's doubles. EngineApiTestGameImage calls this last, once the screen's own classes are
// registered.
void RegisterHomeTestClasses(ferrox::Image& image) {
    RegisterWarPlateTestClasses(image);
    ferrox::RegisterClass<ScriptedLobby>(image, "HomeTests");
    ferrox::RegisterClass<SteppedTimer>(image, "HomeTests");
    ferrox::RegisterClass<MemoryPrefs>(image, "HomeTests");
    ferrox::RegisterClass<HomePrefabs>(image, "HomeTests");
    ferrox::RegisterClass<RecordingState>(image, "HomeTests");
}

namespace {

// The records shared by the worlds, without a GameRef, because tests differ in that one. There is
// a single influence rank, so no rank lies above the current one and the PvP tile has 0 points to
// show for the next. "rank1Reward" also serves as the content of box1's package.
const char* kBaseRecords =
    R"(<r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>)";

// Records of a world whose game configuration lists the banners.
std::string Records(const std::string& bannerIds, const std::string& extra) {
    // Builds the GameRef around the comma-separated banner ids and gives it the id "default",
    // under which World looks it up. The extra records come last and may hold whatever banners,
    // gear or agents a test needs.
    return std::string(
               R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8" landingPageBannerIds=")") +
           bannerIds + "\"/>" + kBaseRecords + extra;
}

// A reference, the rules over it and a player state bound to those rules, all made in the
// constructor. Tests change the state or the records through these fields, then raise a signal
// through the rules so that the screen reads them again.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;

    explicit World(const std::string& records) {
        // The loader expects records nested in a table inside the reference element, so the bare
        // records are wrapped here and the tests write only the records.
        const std::string xml =
            std::string("<reference><t><records>") + records + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The span only points into xml, which lives to the end of the constructor and so outlasts
        // the parse.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        // Looks for the id "default", so the records of each world must hold a GameRef with that
        // id. Records writes one, and the class shop tests write their own.
        auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        // Level 1 is what the lock tests count on: content locked until level 3 or 5 starts out
        // locked.
        state->playerLevel = 1;
        using M::Enums::CoreStat;
        // Each pair sets a stat's current value, and the same number becomes its maximum, so HP
        // starts at 100 of 100. Influence is the exception: it starts at 0 and its maximum is the
        // largest 32-bit integer, so the cap does not get in the way of a test that raises it.
        for (auto [stat, value] : {std::pair{CoreStat::HP, 100}, std::pair{CoreStat::EPvE, 50},
                                   std::pair{CoreStat::EPvP, 20}, std::pair{CoreStat::EAW, 70},
                                   std::pair{CoreStat::Offense, 5}, std::pair{CoreStat::Defense, 5},
                                   std::pair{CoreStat::Influence, 0}}) {
            state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
            state->curStats->set_Item(stat, value);
        }
        // The array holds pointers to the state's own fields, so each assignment fills the field
        // itself and not a copy of the reference. Every miner starts at the clock's present time,
        // like the donation time below.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        // The state is bound last, once its level, stats, miners and donation time are filled in,
        // so the rules do not meet a half-built state.
        rules->AssignGame(cfg, state);
    }
};

// One banner of each type used here: MBox becomes a promo plate, Boss a new-content plate and QLab
// an event plate. box1's package holds a reward and no agent, so its promo plate has no icons. The
// titles are plain words, so the tests can compare them directly with the text shown.
const char* kThreeBanners =
    R"(<r refClass="BannerRef" id="b_box" titleId="Box Title" subtitleId="box sub" bannerType="MBox" contentId="box1"/>
    <r refClass="BannerRef" id="b_boss" titleId="Boss Title" subtitleId="boss sub" bannerType="Boss"/>
    <r refClass="BannerRef" id="b_lab" titleId="Lab Title" subtitleId="lab sub" bannerType="QLab"/>
    <r refClass="MysteryBoxRef" id="box1" packageTag="pk1"/>
    <r refClass="PackageItemRef" id="pi1" packageTag="pk1" itemId="rank1Reward" quantity="1"/>)";

// Makes every tile and plate a plain recording double of the right kind.
std::vector<std::string>& Made() {
    static std::vector<std::string> made;
    return made;
}

// Fixture of the screen tests. Its objects are held twice, in members for the tests and in statics
// for the container's functions, which are lambdas without captures. A test makes a World, calls
// Use, installs the resource prefabs if it needs views, and only then makes the view model with
// Home and the view with MakeView.
class HomeTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The flag is static and AnimationIn behaves differently once it is cleared. Without this
        // reset the entry animation test would depend on which tests ran before it.
        HomeView::_firstTime = true;
        HomePrefabs::loads = 0;
        Made().clear();
        s_Navigated.clear();
        ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
        // The static copy is what the "UI2D" registration reads, so it must be set before anything
        // resolves that transform.
        s_ui2d = ui2d;
        prefs = ferrox::New<MemoryPrefs>();
        s_prefs = prefs;
        nav = ferrox::New<RecordingState>();
        s_nav = nav;
        timer = ferrox::New<SteppedTimer>();
        s_timer = timer;
        // A fresh container for each test, so registrations made by one test, such as the boss
        // lobby or the slide's sizes, do not reach the next.
        c = DI::Container::New();
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<HomePrefabs>(); });
        c->Register<OndraEngine::Transform>(S("UI2D"),
                                            [](CRef) { return s_ui2d->get_transform(); });
        c->Register<Services::IPlayerPrefsWrapper>([](CRef) -> ObjectRef { return s_prefs; });
        c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef { return s_nav; });
        c->Register<ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return s_timer; });
        // Titles go into the same list as the navigation commands, marked by "title ", so one
        // comparison shows both what happened and in which order.
        c->Register<Shell::SetMainbarTitle>([](CRef) {
            return Shell::SetMainbarTitle::Static(
                [](ferrox::StringRef t) { s_Navigated.push_back("title " + Text(t)); });
        });
// A macro because the name is needed both as a type and as text. Each command is replaced by one
// that only writes its own name to s_Navigated, so a tap can be checked without opening another
// screen.
#define VORN_RECORD_COMMAND(Name_)                                                                 \
    c->Register<Shell::Name_>(                                                                     \
        [](CRef) { return Shell::Name_::Static([] { s_Navigated.push_back(#Name_); }); });
        VORN_RECORD_COMMAND(NavigateToAgentListCommand)
        VORN_RECORD_COMMAND(NavigateToFacilitiesCommand)
        VORN_RECORD_COMMAND(NavigateToGlobeCommand)
        VORN_RECORD_COMMAND(NavigateToPvpMatchmaking)
        VORN_RECORD_COMMAND(NavigateToGearShopCommand)
        VORN_RECORD_COMMAND(NavigateToFactionsCommand)
        VORN_RECORD_COMMAND(NavigateToClassShop)
        VORN_RECORD_COMMAND(NavigateToCraftLaboratoryCommand)
        VORN_RECORD_COMMAND(NavigateToBossScreenCommand)
#undef VORN_RECORD_COMMAND
    }
    // Resources go first, then the UI root, and the statics and the container after the objects
    // made from them. The base class comes last, because the earlier steps still work on engine
    // objects.
    void TearDown() override {
        UninstallResources();
        if (OndraEngine::IsAlive(ui2d))
            OndraEngine::Object::DestroyImmediate(ui2d.Get());
        // Statics outlive the fixture object. Left set, they would keep this test's objects
        // referenced after the test has ended.
        s_ui2d = nullptr;
        s_prefs = nullptr;
        s_nav = nullptr;
        s_timer = nullptr;
        s_rules = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // Must run before Home or any resolve of a home service. The play info registration reads
    // s_rules at the time of the call and not the world passed here, so a test that loops over
    // several worlds can call Use again and further resolves see the newest rules.
    void Use(World& world) {
        s_rules = world.rules;
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        RegisterWarPlateServices(c);
        HomeRegistrationSteps::Register(c);
    }
    // Builds the view model directly, with its item and plate factories from the container and no
    // war plate factory; the war plate test passes that one itself. The caller must call Destroy
    // on the result when done, so that its tiles stop listening.
    ferrox::Ref<HomeViewModel> Home() {
        return HomeViewModel::New(s_rules, nullptr, nullptr, c->Resolve<HomeItemViewModelFactory>(),
                                  c->Resolve<HomePlateViewModelFactory>(), nullptr);
    }
    // The resource prefabs of the views, each a root carrying its view with a button.
    void InstallResources() {
        // From here on the engine's resource lookups go to this manager. Tests that look only at
        // view models skip this step, and UninstallResources allows for that.
        resources =
            static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
        SetManagerInContext(kResourceManager, resources);
        // The order of these calls sets the indices in templates: agents 0, missions 1, PvP 2,
        // facilities 3, gear 4, reputation 5, class shop 6. Two tests change templates[4] and
        // templates[6] directly, so a new prefab belongs at the end. This is not the order of the
        // tiles on screen, where missions come first and agents fourth.
        Prefab<HomeAgentsItemView>("HomeAgentsItemView");
        Prefab<HomeMissionsItemView>("HomeMissionsItemView");
        Prefab<HomePVPItemView>("HomePVPItemView");
        Prefab<HomeFacilitiesItemView>("HomeFacilitiesItemView");
        Prefab<HomeGearItemView>("HomeGearItemView");
        Prefab<HomeReputationItemView>("HomeReputationItemView");
        Prefab<HomeClassShopItemView>("HomeClassShopItemView");
        Prefab<HomeLaboratoryItemView>("HomeLaboratoryItemView");
        Prefab<HomeBossItemView>("HomeBossItemView");
        PlatePrefab<HomeEventPlateView>("HomeEventPlateView");
        PlatePrefab<HomeNewContentPlateView>("HomeNewContentPlateView");
        PlatePrefab<HomePromoPlateView>("HomePromoPlateView");
    }
    // Does nothing when InstallResources was not called, so TearDown can call it for every test.
    void UninstallResources() {
        if (!resources)
            return;
        // The manager leaves the context before it is destroyed, so the context at no time points
        // to a destroyed object.
        SetManagerInContext(kResourceManager, nullptr);
        DestroySingleObject(resources);
        resources = nullptr;
        // The templates have no parent under the UI root, so destroying that root does not reach
        // them. A template may already be gone, hence the check for each.
        for (GoRef& go : templates)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        templates.clear();
    }
    // Builds the least a tile view needs here: one button on a child object, and the curves of its
    // entry animation. With exactly one button per tile, the lock test can read the buttons as one
    // flag per tile.
    template <class V> void Prefab(const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        ferrox::Ref<V> view = go->AddComponent<V>();
        GoRef button = OndraEngine::GameObject::New(S("Button").Get());
        button->get_transform()->SetParent(go->get_transform().Get(), false);
        view->Button = button->AddComponent<UIButton>();
        ferrox::Ref<UIAnimationCurvesScale> curves = go->AddComponent<UIAnimationCurvesScale>();
        // Far above the delays the entry animation hands out, which end at 0.81, so a tile that
        // still shows 9 was plainly left alone.
        curves->Delay = 9.0f; // the prefab's own delay
        view->CurvesAppear = curves;
        File(go, name);
    }
    // Plates get two labels and a button but no appearance curves, since the delay checks cover
    // only the dividers and the item tiles.
    template <class V> void PlatePrefab(const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        ferrox::Ref<V> view = go->AddComponent<V>();
        view->Title = Label(go, "Title");
        view->Subtitle = Label(go, "Subtitle");
        GoRef button = OndraEngine::GameObject::New(S("Button").Get());
        button->get_transform()->SetParent(go->get_transform().Get(), false);
        view->Button = button->AddComponent<UIButton>();
        File(go, name);
    }
    // A child label of a template.
    static ferrox::Ref<UIIoC::Common::Localization::LabelLocalization> Label(const GoRef& parent,
                                                                             const char* name) {
        // The label and its localization component share one object, and the localization
        // component is returned because that is the type of the views' text fields.
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        go->AddComponent<UILabel>();
        return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    }
    // Makes a template loadable by name. The key is stored in lower case, so "HomeGearItemView" is
    // filed as "homegearitemview". An entry already filed under the same key stays, because
    // emplace does not replace it.
    void File(const GoRef& go, const char* name) {
        go->SetActive(false); // a template, never shown itself
        std::string key = name;
        for (char& ch : key)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The container stores an instance id and not a copy of the object. That is why a test may
        // still add labels to a template after it was filed: views made later come from the
        // changed template.
        resources->m_Container.emplace(
            key,
            ObjectReference{
                static_cast<::Object*>(GetScriptingObjectCachedPtr(go.Get()))->GetInstanceID()});
        // Kept so that UninstallResources can destroy the template, and so that tests can reach it
        // by index.
        templates.push_back(go);
    }
    // A home view with a grid, a plates scroll and a main scroll, bound to `vm`.
    ferrox::Ref<HomeView> MakeView(const ferrox::Ref<IHomeViewModel>& vm,
                                   bool withWarPlateRoot = false) {
        // The root goes under the UI2D object, as the registered screen does, so TearDown destroys
        // it with that object if a test stops early.
        GoRef root = OndraEngine::GameObject::New(S("HomeView").Get());
        root->get_transform()->SetParent(ui2d->get_transform().Get(), false);
        ferrox::Ref<HomeView> view = root->AddComponent<HomeView>();
        // Optional, because only the war plate test wants a place for that plate.
        if (withWarPlateRoot) {
            view->AllianceWarPlateRoot = OndraEngine::GameObject::New(S("WarPlateRoot").Get());
            view->AllianceWarPlateRoot->get_transform()->SetParent(root->get_transform().Get(),
                                                                   false);
        }
        view->PanelPagingPeriod = 4.0f;
        GoRef grid = OndraEngine::GameObject::New(S("ItemsGrid").Get());
        grid->get_transform()->SetParent(root->get_transform().Get(), false);
        view->ItemsGrid = grid->AddComponent<UIWidgetGrid>();
        GoRef plates = OndraEngine::GameObject::New(S("PlatesScroll").Get());
        plates->get_transform()->SetParent(root->get_transform().Get(), false);
        view->PlatesScroll = plates->AddComponent<UIScrollView>();
        GoRef tech = OndraEngine::GameObject::New(S("TechEmbellishments").Get());
        tech->get_transform()->SetParent(root->get_transform().Get(), false);
        view->TechEmbellishments = tech->AddComponent<UIPanel>();
        view->DelayCall = root->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
        // The loop runs over pointers to the view's two fields so that it can assign them. The
        // delay of 0.3 differs from the 0.5 that the first entry sets, so the animation test can
        // tell whether the top divider was changed or left as it was.
        for (auto* curves : {&view->TopDividerScaleCurve, &view->PanelDividerScaleCurve}) {
            GoRef holder = OndraEngine::GameObject::New(S("Curve").Get());
            holder->get_transform()->SetParent(root->get_transform().Get(), false);
            *curves = holder->AddComponent<UIAnimationCurvesScale>();
            (*curves)->Delay = 0.3f;
        }
        // Binding comes last because it makes the item and plate views. The grid, the scroll and
        // the war plate root must be in place by then, and the tests look at their children as
        // soon as this returns.
        view->set_viewModel(vm);
        return view;
    }
    // Gives "name:class" for each direct child in sibling order, so the first tile reads
    // "00:GameObject".
    std::vector<std::string> Children(OndraEngine::GameObject* go) {
        std::vector<std::string> names;
        ferrox::Ref<OndraEngine::Transform> t = go->get_transform();
        for (std::int32_t i = 0; i < t->get_childCount(); ++i)
            names.push_back(Text(t->GetChild(i)->get_gameObject()->get_name()) + ":" +
                            t->GetChild(i)->get_gameObject()->GetClass()->name);
        return names;
    }
    GoRef ui2d;
    // Resolves through functions that read the statics below, so it is of use only between SetUp
    // and TearDown.
    CRef c;
    ferrox::Ref<MemoryPrefs> prefs;
    ferrox::Ref<RecordingState> nav;
    ferrox::Ref<SteppedTimer> timer;
    // Null unless InstallResources ran; UninstallResources decides by this whether there is
    // anything to undo.
    ResourceManager* resources = nullptr;
    std::vector<GoRef> templates;
    static inline GoRef s_ui2d;
    static inline ObjectRef s_prefs, s_nav, s_rules, s_timer;
    // Titles and commands in the order they were raised. Static because the recording lambdas
    // capture nothing.
    static inline std::vector<std::string> s_Navigated;
};

// Gives the runtime class names in collection order, so a failed comparison prints which tile is
// out of place and not just a pointer.
std::vector<std::string> ItemClasses(HomeItemCollection& items) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < items.get_Count(); ++i)
        names.push_back(items.get_Item(i)->GetClass()->name);
    return names;
}

std::vector<std::string> PlateClasses(HomePlateCollection& plates) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < plates.get_Count(); ++i)
        names.push_back(plates.get_Item(i)->GetClass()->name);
    return names;
}

TEST_F(HomeTest, TheNineItemsComeInTheirOrderAndEachTapDispatchesItsCommand) {
    World world(Records("", ""));
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeItemCollection> items = home->items();
    // This order is also the index map for the tests below: missions 0, PvP 1, facilities 2,
    // agents 3, gear 4, boss 5, class shop 6, reputation 7, laboratory 8. A change to it moves
    // those indices as well.
    EXPECT_EQ(ItemClasses(*items),
              (std::vector<std::string>{"HomeMissionsItemViewModel", "HomePVPItemViewModel",
                                        "HomeFacilitiesItemViewModel", "HomeAgentsItemViewModel",
                                        "HomeGearItemViewModel", "HomeBossItemViewModel",
                                        "HomeClassShopItemViewModel", "HomeReputationItemViewModel",
                                        "HomeLaboratoryItemViewModel"}));
    // Each tile is tapped once in collection order, so the commands must come out in the same
    // order as the tiles. The cast to a reference throws if a tile lacks the tile interface, which
    // fails the test at once.
    for (std::int32_t i = 0; i < items->get_Count(); ++i)
        dynamic_cast<IHomeTileViewModel&>(*items->get_Item(i)).Click();
    EXPECT_EQ(s_Navigated,
              (std::vector<std::string>{"NavigateToGlobeCommand", "NavigateToPvpMatchmaking",
                                        "NavigateToFacilitiesCommand", "NavigateToAgentListCommand",
                                        "NavigateToGearShopCommand", "NavigateToBossScreenCommand",
                                        "NavigateToClassShop", "NavigateToFactionsCommand",
                                        "NavigateToCraftLaboratoryCommand"}));
    // A state change re-reads the same ids: the same view models stay.
    ferrox::Ref<IHomeItemViewModel> first = items->get_Item(0);
    // Adding a tutorial rule makes the rules raise their change signal. Many tests use this PvP
    // pin just for that, because it leaves the items and plates as they are.
    world.rules->GetExclusions()->AddExclusion(ferrox::New<Ex::UI_StickHomeScrollToPvp>());
    EXPECT_EQ(items->get_Item(0).Get(), first.Get());
    EXPECT_EQ(items->get_Count(), 9);
    home->Destroy();
}

TEST_F(HomeTest, BannersBecomePlatesByTheirTypeAndSameIdsMakeNothingNew) {
    // Five ids give three plates. "b_odd" has no record at all, and "b_nobox" has one whose box id
    // "ghost" matches nothing; neither may stop the others from being made.
    World world(Records(
        "b_box,b_boss,b_lab,b_odd,b_nobox",
        std::string(kThreeBanners) +
            R"(<r refClass="BannerRef" id="b_nobox" bannerType="MBox" contentId="ghost"/>)"));
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomePlateCollection> plates = home->plates();
    // The box banner whose box is missing makes no plate (logged).
    EXPECT_EQ(PlateClasses(*plates),
              (std::vector<std::string>{"HomePromoPlateViewModel", "HomeNewContentPlateViewModel",
                                        "HomeEventPlateViewModel"}));
    // Held by reference so that it can be compared after the signal: the same pointer shows that
    // the plate was kept, where an equal class name would not.
    ferrox::Ref<IHomePlateViewModel> promo = plates->get_Item(0);
    auto& text = dynamic_cast<IHomeTextPlateViewModel&>(*plates->get_Item(1));
    EXPECT_EQ(Text(text.title()->get_value()), "Boss Title");
    world.rules->GetExclusions()->AddExclusion(ferrox::New<Ex::UI_StickHomeScrollToPvp>());
    EXPECT_EQ(plates->get_Count(), 3);
    EXPECT_EQ(plates->get_Item(0).Get(), promo.Get());
    // The taps go to plates 1, 2 and 0. The boss and lab plates each run a navigation command,
    // while the promo plate sends an event to the navigation root instead. So s_Navigated gets two
    // entries and the third tap shows up in nav.
    text.Click();
    dynamic_cast<IHomeTextPlateViewModel&>(*plates->get_Item(2)).Click();
    dynamic_cast<IHomeTextPlateViewModel&>(*plates->get_Item(0)).Click();
    EXPECT_EQ(s_Navigated, (std::vector<std::string>{"NavigateToBossScreenCommand",
                                                     "NavigateToCraftLaboratoryCommand"}));
    EXPECT_EQ(nav->events, (std::vector<std::string>{"EvtShowMysteryBox"}));
    // The promo plate's tap names its banner's box; the dialog does not open straight into it.
    EXPECT_EQ(nav->boxes, (std::vector<std::string>{"box1"}));
    home->Destroy();
}

TEST_F(HomeTest, ANoChangeSignalKeepsTheDescriptorsAndAnEditedBannerListMakesThemAgain) {
    World world(Records("b_box,b_boss,b_lab", kThreeBanners));
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomePlateCollection> plates = home->plates();
    ferrox::Ref<IHomePlateViewModel> promo = plates->get_Item(0);
    ferrox::Ref<IHomePlateViewModel> event = plates->get_Item(2);
    // Nothing home shows changed: the same descriptor lists come back.
    auto items = home->ReadItems();
    // Kept for comparison by address. The test wants the very same list object back after an idle
    // signal, which a list with equal content would not satisfy.
    auto kept = home->ReadPlates();
    // Raises the change signal with nothing changed behind it.
    world.rules->ThrowEvent();
    EXPECT_EQ(home->ReadItems().Get(), items.Get());
    EXPECT_EQ(home->ReadPlates().Get(), kept.Get());
    // The boss banner leaves the list, then comes back last: the plates follow, and the plates
    // of the banners that stayed keep their view models.
    auto banners = world.rules->GetLandingPageBanners();
    // The record is held here because the next line takes it out of the list; the same record is
    // put back later.
    auto boss = (*banners)[1];
    // This edits the list the rules themselves hand out, so the next signal finds the shorter list
    // without any call that says the banners changed.
    banners->RemoveAt(1);
    world.rules->ThrowEvent();
    EXPECT_NE(home->ReadPlates().Get(), kept.Get());
    EXPECT_EQ(PlateClasses(*plates),
              (std::vector<std::string>{"HomePromoPlateViewModel", "HomeEventPlateViewModel"}));
    // The boss banner now stands after the lab banner, so the plates read promo, event, new
    // content. The event plate has moved from index 2 to index 1 and must still be the same view
    // model.
    banners->Add(boss);
    world.rules->ThrowEvent();
    EXPECT_EQ(PlateClasses(*plates),
              (std::vector<std::string>{"HomePromoPlateViewModel", "HomeEventPlateViewModel",
                                        "HomeNewContentPlateViewModel"}));
    EXPECT_EQ(plates->get_Item(0).Get(), promo.Get());
    EXPECT_EQ(plates->get_Item(1).Get(), event.Get());
    home->Destroy();
}

// Each kind of change home shows is found by the next signal, also where the lists and records
// are edited in place: a banner replaced in the configuration's list, a box that loses its
// package, and tutorial rules a listener adds while a signal runs.
TEST_F(HomeTest, EachKindOfChangeHomeShowsIsFoundByTheNextSignal) {
    World world(Records("b_box,b_boss,b_lab", kThreeBanners));
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomePlateCollection> plates = home->plates();
    ferrox::Ref<HomeItemCollection> items = home->items();
    ferrox::Ref<IHomeItemViewModel> firstItem = items->get_Item(0);
    ferrox::Ref<IHomePlateViewModel> promo = plates->get_Item(0);
    ferrox::Ref<IHomePlateViewModel> boss = plates->get_Item(1);
    // A banner replaced in place (the list's count and version stay) by another of its type.
    auto banners = world.rules->GetLandingPageBanners();
    // The new banner has the boss type but another id, so the plate classes stay the same and only
    // the view model's address shows that the plate was made again.
    auto other = ferrox::New<M::Reference::Game::BannerRef>();
    other->id = ferrox::NewString("b_boss2");
    other->bannerType = M::Enums::LPBannerType::Boss;
    (*banners)[1] = other;
    world.rules->ThrowEvent();
    ASSERT_EQ(plates->get_Count(), 3);
    EXPECT_EQ(plates->get_Item(0).Get(), promo.Get());
    EXPECT_NE(plates->get_Item(1).Get(), boss.Get());
    EXPECT_EQ(PlateClasses(*plates),
              (std::vector<std::string>{"HomePromoPlateViewModel", "HomeNewContentPlateViewModel",
                                        "HomeEventPlateViewModel"}));
    // The promoted box loses its package: its plate leaves.
    auto box = world.reference->Get<M::Reference::Prizes::MysteryBoxRef>(ferrox::NewString("box1"));
    // The box is changed below through this pointer, so the test must stop here if the lookup
    // finds nothing.
    ASSERT_TRUE(box);
    // The box and its banner still exist; only the package is gone. That alone must remove the
    // promo plate, as with the banner whose box cannot be found.
    box->itemsPackage = nullptr;
    world.rules->ThrowEvent();
    EXPECT_EQ(PlateClasses(*plates), (std::vector<std::string>{"HomeNewContentPlateViewModel",
                                                               "HomeEventPlateViewModel"}));
    // A rule that locks the bar, and one a listener of the lock adds during that signal: every
    // flag ends as the rules now stand.
    struct Pin {
        // A static member function, because the delegate is made from a plain function without
        // captures. It reaches the rules through s_rules, which Use has set.
        static void Add() {
            static_cast<M::Rules::PlayRules&>(*s_rules).GetExclusions()->AddExclusion(
                ferrox::New<Ex::UI_StickHomeScrollToFacilities>());
        }
    };
    EXPECT_FALSE(home->isStickToFacilitiesButton()->get_value());
    EXPECT_TRUE(home->isMissionsButtonEnabled()->get_value());
    auto pin = System::Action<>::Static(&Pin::Add);
    home->isEnabled()->add_onValueChanged(pin);
    // One call, two rules. Locking the bar turns isEnabled to false, that change runs Pin::Add,
    // and Pin::Add adds the facilities pin while the first signal is still being handled. The
    // three checks below make sure that the outer pass does not finish with flags read before the
    // second rule existed.
    world.rules->GetExclusions()->AddExclusion(Ex::UI_DisableElement::Create(UIElement::HomeBar));
    EXPECT_FALSE(home->isEnabled()->get_value());
    EXPECT_FALSE(home->isMissionsButtonEnabled()->get_value());
    EXPECT_TRUE(home->isStickToFacilitiesButton()->get_value());
    // Enabling one element lifts it out of the locked bar. Facilities opens again while conflict,
    // which has no such rule, stays locked.
    world.rules->GetExclusions()->AddExclusion(
        Ex::UI_EnableElement::Create(UIElement::FacilitiesButton));
    EXPECT_TRUE(home->isFacilitiesButtonEnabled()->get_value());
    EXPECT_FALSE(home->isConflictButtonEnabled()->get_value());
    // The listener must go before the rules are cleared. Clearing them turns isEnabled back to
    // true, which would run Pin::Add again and leave a new facilities pin behind, and the last
    // flag check would fail.
    home->isEnabled()->remove_onValueChanged(pin);
    world.rules->GetExclusions()->RemoveAllExclusions();
    EXPECT_TRUE(home->isEnabled()->get_value());
    EXPECT_TRUE(home->isConflictButtonEnabled()->get_value());
    EXPECT_FALSE(home->isStickToFacilitiesButton()->get_value());
    // The items never change.
    EXPECT_EQ(items->get_Item(0).Get(), firstItem.Get());
    EXPECT_EQ(items->get_Count(), 9);
    home->Destroy();
}

TEST_F(HomeTest, AnEmptyBannerListMakesNoPlates) {
    World world(Records("", ""));
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    // The collection itself exists and is empty, so a view can bind to it without a special case.
    EXPECT_EQ(home->plates()->get_Count(), 0);
    home->Destroy();
}

TEST_F(HomeTest, TutorialRulesLockTheBarAndPinTheScroll) {
    World world(Records("", ""));
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    EXPECT_TRUE(home->isEnabled()->get_value());
    EXPECT_TRUE(home->isMissionsButtonEnabled()->get_value());
    EXPECT_FALSE(home->isStickToFacilitiesButton()->get_value());
    auto* exclusions = world.rules->GetExclusions();
    // The rules combine: the first locks the whole bar, the second exempts the missions button,
    // the third pins the scroll. So isEnabled is false while isMissionsButtonEnabled stays true,
    // and only the facilities pin is set, not the conflict one.
    exclusions->AddExclusion(Ex::UI_DisableElement::Create(UIElement::HomeBar));
    exclusions->AddExclusion(Ex::UI_EnableElement::Create(UIElement::MissionsButton));
    exclusions->AddExclusion(ferrox::New<Ex::UI_StickHomeScrollToFacilities>());
    EXPECT_FALSE(home->isEnabled()->get_value());
    EXPECT_TRUE(home->isMissionsButtonEnabled()->get_value());
    EXPECT_FALSE(home->isConflictButtonEnabled()->get_value());
    EXPECT_FALSE(home->isFacilitiesButtonEnabled()->get_value());
    EXPECT_TRUE(home->isStickToFacilitiesButton()->get_value());
    EXPECT_FALSE(home->isStickToConflictButton()->get_value());
    home->Destroy();
}

TEST_F(HomeTest, ConstructionCallsTheScreenCreatedRuleForHome) {
    World world(Records("", ""));
    Use(world);
    // Static because the callback captures nothing, and cleared because a static would keep
    // entries from an earlier run of this test in the same process.
    static std::vector<std::int32_t> screens;
    screens.clear();
    // The rule has to exist before Home is called, since constructing the view model is what
    // triggers it. The comparison with a list of one also shows that it is called exactly once.
    world.rules->GetExclusions()->AddExclusion(Ex::UI_OnScreenCreated::Create(
        UIScreen::Home, System::Action<UIScreen>::Static(
                            [](UIScreen s) { screens.push_back(static_cast<std::int32_t>(s)); })));
    ferrox::Ref<HomeViewModel> home = Home();
    EXPECT_EQ(screens, (std::vector<std::int32_t>{static_cast<std::int32_t>(UIScreen::Home)}));
    home->Destroy();
}

TEST_F(HomeTest, TheStateSetsTheTitleAndShowsTheHomeViewOverItsViewModel) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    // Watched as the navigation watches it: its view's opening is reported as shown.
    std::vector<std::string> reported;
    // The sink captures the local list by reference, so it must not stay installed after this test
    // ends. It is taken out again before the first ASSERT, which could otherwise leave the
    // function early.
    Shell::ScreenReport::SetSink([&](Shell::ScreenReport::ScreenEvent event, std::string_view s) {
        reported.push_back(
            (event == Shell::ScreenReport::ScreenEvent::Shown ? "shown " : "entered ") +
            std::string(s));
    });
    // The resolved state is wrapped under its name, and the rest of the test drives the wrapper.
    // That is how entering and showing come to be reported as two separate events.
    ObjectRef state =
        Shell::ScreenReport::Watch(S("HomeUIState"), c->Resolve<Fsm::IState>(S("HomeUIState")));
    auto& home = dynamic_cast<Fsm::IState&>(*state);
    home.Enter();
    // The view gets a frame to open before the reports are checked; "entered" must come ahead of
    // "shown".
    Frame();
    EXPECT_EQ(s_Navigated, (std::vector<std::string>{"title IDS_MAINBARTITLE_HOME"}));
    EXPECT_EQ(reported, (std::vector<std::string>{"entered HomeUIState", "shown HomeUIState"}));
    Shell::ScreenReport::SetSink({});
    ASSERT_EQ(ui2d->get_transform()->get_childCount(), 1);
    ferrox::Ref<HomeView> view = ui2d->get_transform()->GetChild(0)->GetComponent<HomeView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(HomePrefabs::loads, 1);
    ASSERT_TRUE(view->get_viewModel());
    // Checks the concrete class behind the interface: this view model came from the registered
    // function and not from the fixture's Home.
    EXPECT_TRUE(
        ferrox::IsInstanceOf(view->get_viewModel().Get(), ferrox::ClassOf<HomeViewModel>()));
    // Every item is there, under the view itself (this prefab has no grid).
    EXPECT_EQ(view->ItemViews().Count(), 9);
    // The registered war plate factory made the plate's view model.
    EXPECT_TRUE(view->get_viewModel()->homeAllianceWarPlateViewModel()->get_value());
    home.Exit();
    // The view is checked a frame after Exit, so its removal does not have to be immediate.
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(view));
}

// The title comes from a state of its own before the screen's view model exists; the screen
// is made from the registered functions and the named object "HomeView", a new instance each
// time it is asked for.
TEST_F(HomeTest, TheStateSetsTheTitleFirstThenMakesTheScreenFromItsRegisteredParts) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    HomePrefabs::loads = 0;
    ObjectRef state = c->Resolve<Fsm::IState>(S("HomeUIState"));
    auto* parts = dynamic_cast<Fsm::MultiState*>(state.Get());
    // The cast and the length are asserted before the parts are indexed; without them a changed
    // registration would crash here and not fail.
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->_states.Length(), 2);
    EXPECT_TRUE(
        ferrox::IsInstanceOf(parts->_states[0].Get(), ferrox::ClassOf<Fsm::DelegateState>()));
    EXPECT_TRUE(ferrox::IsInstanceOf(parts->_states[1].Get(), ferrox::ClassOf<Shell::UIState>()));
    auto& first = dynamic_cast<Fsm::IState&>(*parts->_states[0]);
    // Entering the first part alone separates the two jobs: the title has been set while loads is
    // still 0, so no screen prefab was touched yet.
    first.Enter();
    EXPECT_EQ(s_Navigated, (std::vector<std::string>{"title IDS_MAINBARTITLE_HOME"}));
    EXPECT_EQ(HomePrefabs::loads, 0);
    first.Exit();
    // The named object: a new instance under "UI2D" at every resolve.
    GoRef one = c->Resolve<OndraEngine::GameObject>(S("HomeView"));
    GoRef two = c->Resolve<OndraEngine::GameObject>(S("HomeView"));
    ASSERT_TRUE(OndraEngine::IsAlive(one));
    EXPECT_NE(one.Get(), two.Get());
    EXPECT_EQ(one->get_transform()->get_parent().Get(), ui2d->get_transform().Get());
    // Both instances go at once, so that the later check for a single child under the UI root
    // counts only the view made by the appearance.
    OndraEngine::Object::DestroyImmediate(one.Get());
    OndraEngine::Object::DestroyImmediate(two.Get());
    // The functions: a new view model each call; the appearance binds it to a new view.
    ferrox::Ref<IHomeViewModel> vm = c->Resolve<HomeViewModelFunction>()->Invoke();
    ASSERT_TRUE(vm);
    // Making the appearance already creates the view under the UI root and binds it. The state is
    // not entered here.
    ObjectRef appearance = c->Resolve<HomeAppearanceFunction>()->Invoke(vm);
    EXPECT_TRUE(ferrox::IsInstanceOf(
        appearance.Get(),
        ferrox::ClassOf<UIIoC::Common::Views::Appearances::GameObjectAppearance>()));
    ASSERT_EQ(ui2d->get_transform()->get_childCount(), 1);
    ferrox::Ref<HomeView> view = ui2d->get_transform()->GetChild(0)->GetComponent<HomeView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->get_viewModel().Get(), vm.Get());
    // The view tests end in this order: unbind while view and view model both still exist, then
    // destroy the view if the test made it itself, then the view model.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
    vm->Destroy();
}

// A prefab with the slide slides in below the main bar's top strip, over the dialogs' duration.
TEST_F(HomeTest, TheHomeViewSlidesInBelowTheMainBarsTopStrip) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    // Values the slide needs and the other tests do without. They are looked up by type and name,
    // so both must be registered before the appearance function is invoked.
    c->Register<std::int32_t>(S("MAIN_BAR_TOP_HEIGHT"), [](CRef) { return std::int32_t{120}; });
    c->Register<float>(S("DIALOG_TWEEN_DURATION"), [](CRef) { return 0.3f; });
    auto root = ui2d->AddComponent<UIRoot>();
    root->scalingStyle = UIRootScaling::FixedSize;
    // With the fixed-size style this height sets the scale of the numbers below: 1000 less the
    // bar's 120 gives 880. That is both the end of the slide and the height of the bounding
    // widget.
    root->manualHeight = 1000;
    HomePrefabs::withSlide = true;
    ferrox::Ref<IHomeViewModel> vm = c->Resolve<HomeViewModelFunction>()->Invoke();
    ObjectRef appearance = c->Resolve<HomeAppearanceFunction>()->Invoke(vm);
    // The flag is static and SetUp does not reset it, so it is put back right after use, before an
    // ASSERT can end the test early and leave the slide on for the tests that follow.
    HomePrefabs::withSlide = false;
    auto* slide = dynamic_cast<Shell::Dialogs::UpTweenedDialogAppearance*>(appearance.Get());
    ASSERT_TRUE(slide);
    EXPECT_FLOAT_EQ(slide->tweenPosition->from.y, 0.0f);
    EXPECT_FLOAT_EQ(slide->tweenPosition->to.y, 880.0f);
    EXPECT_FLOAT_EQ(slide->tweenPosition->duration, 0.3f);
    EXPECT_EQ(slide->boundingWidget->get_height(), 880);
    ferrox::Ref<HomeView> view = slide->get_gameObject()->GetComponent<HomeView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->get_viewModel().Get(), vm.Get());
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
    vm->Destroy();
}

TEST_F(HomeTest, TheViewMakesNamedItemViewsAndTheirButtonsDispatch) {
    World world(Records("b_box,b_boss,b_lab", kThreeBanners));
    Use(world);
    InstallResources();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    // Names are positions in two digits, so sorting by name keeps the order of the view models
    // even past ten entries.
    EXPECT_EQ(Children(view->ItemsGrid->get_gameObject().Get()),
              (std::vector<std::string>{"00:GameObject", "01:GameObject", "02:GameObject",
                                        "03:GameObject", "04:GameObject", "05:GameObject",
                                        "06:GameObject", "07:GameObject", "08:GameObject"}));
    ferrox::Ref<OndraEngine::Transform> grid = view->ItemsGrid->get_transform();
    EXPECT_TRUE(grid->GetChild(0)->GetComponent<HomeMissionsItemView>());
    EXPECT_TRUE(grid->GetChild(8)->GetComponent<HomeLaboratoryItemView>());
    // The fourth tile is the agents tile. The click travels from the button through the item view
    // to its view model, and ends in the recorded command.
    grid->GetChild(3)->GetComponent<HomeAgentsItemView>()->Button->OnClick();
    EXPECT_EQ(s_Navigated, (std::vector<std::string>{"NavigateToAgentListCommand"}));
    // Plates go under the plates' scroll view, named by position.
    ferrox::Ref<OndraEngine::Transform> plates = view->PlatesScroll->get_transform();
    ASSERT_EQ(plates->get_childCount(), 3);
    EXPECT_TRUE(plates->GetChild(0)->GetComponent<HomePromoPlateView>());
    EXPECT_EQ(Text(plates->GetChild(2)->get_gameObject()->get_name()), "02");
    view->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, TheTutorialLocksEveryButtonButTheOneItEnables) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    auto* exclusions = world.rules->GetExclusions();
    // Both rules are in place before the view model and the view are made, so this covers the
    // locks a screen opens with. Changes while the screen is open are covered elsewhere.
    exclusions->AddExclusion(Ex::UI_DisableElement::Create(UIElement::HomeBar));
    exclusions->AddExclusion(Ex::UI_EnableElement::Create(UIElement::MissionsButton));
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    ferrox::Ref<OndraEngine::Transform> grid = view->ItemsGrid->get_transform();
    std::vector<bool> enabled;
    // Passing true also collects buttons on inactive objects, so a hidden tile cannot drop out of
    // the list and shift the flags. With one button per tile the result has nine entries, and the
    // first is missions.
    for (std::int32_t i = 0; i < grid->get_childCount(); ++i)
        for (const auto& button : grid->GetChild(i)->GetComponentsInChildren<UIButton>(true))
            enabled.push_back(button->get_isEnabled());
    EXPECT_EQ(enabled,
              (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
    view->set_viewModel(nullptr);
    home->Destroy();
}

// While the tutorial locks home its banner plates are locked too (drawn disabled, saying nothing
// when tapped), and unlocked with the rest.
TEST_F(HomeTest, ThePlatesShownWhileTheTutorialLocksHomeAreLockedToo) {
    World world(Records("b_box,b_boss,b_lab", kThreeBanners));
    Use(world);
    InstallResources();
    auto* exclusions = world.rules->GetExclusions();
    // Kept in a variable because RemoveExclusion below needs the same rule object.
    auto lock = Ex::UI_DisableElement::Create(UIElement::HomeBar);
    exclusions->AddExclusion(lock);
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    ferrox::Ref<OndraEngine::Transform> plates = view->PlatesScroll->get_transform();
    ASSERT_EQ(plates->get_childCount(), 3);
    // Reads the buttons afresh on each call, so the same check serves before and after the lock is
    // lifted.
    const auto plateButtons = [&plates] {
        std::vector<bool> enabled;
        for (std::int32_t i = 0; i < plates->get_childCount(); ++i)
            for (const auto& button : plates->GetChild(i)->GetComponentsInChildren<UIButton>(true))
                enabled.push_back(button->get_isEnabled());
        return enabled;
    };
    EXPECT_EQ(plateButtons(), (std::vector<bool>{false, false, false}));
    exclusions->RemoveExclusion(lock);
    Frame();
    EXPECT_EQ(plateButtons(), (std::vector<bool>{true, true, true}));
    view->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, ThePinToFacilitiesDisablesTheMainScrollForGood) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    // MakeView leaves the main scroll unset, so this test adds one after binding and before the
    // pin. The first check, while no pin exists, proves that it starts enabled.
    GoRef scroll = OndraEngine::GameObject::New(S("MainScroll").Get());
    scroll->get_transform()->SetParent(view->get_transform().Get(), false);
    scroll->AddComponent<UIPanel>();
    view->MainScroll = scroll->AddComponent<UIScrollView>();
    Frame();
    EXPECT_TRUE(view->MainScroll->get_enabled());
    auto pin = ferrox::New<Ex::UI_StickHomeScrollToFacilities>();
    world.rules->GetExclusions()->AddExclusion(pin);
    Frame();
    EXPECT_FALSE(view->MainScroll->get_enabled());
    EXPECT_TRUE(scroll->GetComponent<SpringPanel>()); // springing to the facilities row
    // Lifting the pin must not bring the scroll back: once pinned, it stays off for as long as
    // this view lives.
    world.rules->GetExclusions()->RemoveExclusion(pin);
    Frame();
    EXPECT_FALSE(view->MainScroll->get_enabled());
    view->set_viewModel(nullptr);
    home->Destroy();
}

// The entry animation's steps, and the delays it gave the decoration's and the items' curves.
std::vector<std::string> Steps(HomeView& view) {
    std::vector<std::string> out;
    // Asking for the animation is also what hands out the curves' delays, so the tests call Steps
    // before they read Delays.
    auto* sequence = dynamic_cast<Vorn::UI::GameActions::ActionSequence*>(view.AnimationIn().Get());
    // Any other kind of action gives an empty list, so the comparison in the test fails with a
    // readable message and not with a crash.
    if (!sequence)
        return out;
    for (std::int32_t i = 0; i < sequence->actions->Count(); ++i)
        out.push_back((*sequence->actions)[i]->GetClass()->name);
    return out;
}

std::vector<float> Delays(HomeView& view) {
    // The result begins with the two dividers, top first, followed by one delay per item view.
    // With nine tiles that makes eleven values, which is how the expected lists are laid out.
    std::vector<float> out{view.TopDividerScaleCurve->Delay, view.PanelDividerScaleCurve->Delay};
    for (std::int32_t i = 0; i < view.ItemViews().Count(); ++i)
        out.push_back(dynamic_cast<IHomeItemView&>(*view.ItemViews()[i]).appearCurves()->Delay);
    return out;
}

void ExpectDelays(const std::vector<float>& got, const std::vector<float>& want) {
    // The ASSERT leaves only this helper, not the calling test, but that is enough to keep the
    // loop from reading past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
}

TEST_F(HomeTest, TheViewSpawnsTheWarPlateUnderItsRootOverThePlatesViewModel) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    // Built by hand because this plate's template is not part of InstallResources. It must be
    // filed before MakeView, since binding is what loads it.
    GoRef plate = OndraEngine::GameObject::New(S("HomeAllianceWarPlateView").Get());
    ferrox::Ref<HomeAllianceWarPlateView> prefab = plate->AddComponent<HomeAllianceWarPlateView>();
    prefab->Title = Label(plate, "Title");
    prefab->Subtitle = Label(plate, "Subtitle");
    File(plate, "HomeAllianceWarPlateView");
    // Same as Home except for the last argument: here the war plate factory is passed, so the view
    // model has a war plate to show.
    ferrox::Ref<HomeViewModel> vm =
        HomeViewModel::New(s_rules, nullptr, nullptr, c->Resolve<HomeItemViewModelFactory>(),
                           c->Resolve<HomePlateViewModelFactory>(),
                           c->Resolve<HomeAllianceWarPlateViewModelFactory>());
    ferrox::Ref<HomeView> view = MakeView(vm, true);
    ferrox::Ref<OndraEngine::Transform> root = view->AllianceWarPlateRoot->get_transform();
    ASSERT_EQ(root->get_childCount(), 1);
    ferrox::Ref<HomeAllianceWarPlateView> shown =
        root->GetChild(0)->GetComponent<HomeAllianceWarPlateView>();
    ASSERT_TRUE(shown);
    // Both sides are turned into plain object references because their static types differ. The
    // point is that the plate shows the home view model's own object and not a second one.
    EXPECT_EQ(ObjectRef(shown->get_viewModel()),
              ObjectRef(vm->homeAllianceWarPlateViewModel()->get_value()));
    // The test's digest has no alliance: the plate invites to one.
    EXPECT_EQ(Text(shown->Title->get_nonLocalizedText()),
              "IDS_HOME_ALLIANCE_PLATE_TITLE_NOT_IN_ALLIANCE");
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(HomeTest, TheFirstEntryPlaysTheLongAnimationAndLaterOnesWaitAQuarterSecond) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    // On the first entry the dividers get 0.5 and 0.6, and the four animated items start at 0.6
    // with 0.07 between them: 0.6, 0.67, 0.74, 0.81. The checks below read the values that this
    // call has set.
    EXPECT_EQ(Steps(*view), (std::vector<std::string>{"ActionAccord", "ActionCall"}));
    // Only the first four items are animated; the rest keep their prefab's delay.
    ExpectDelays(Delays(*view), {0.5f, 0.6f, 0.6f, 0.67f, 0.74f, 0.81f, 9, 9, 9, 9, 9});
    // Building the animation has used up the first time, so the second view below takes the short
    // path.
    EXPECT_FALSE(HomeView::_firstTime);
    EXPECT_FALSE(view->TechEmbellishments->get_gameObject()->get_activeSelf());
    view->set_viewModel(nullptr);
    // A new view over the same view model, bound only after the first one has been released, as
    // when the player comes back to the screen.
    ferrox::Ref<HomeView> again = MakeView(home);
    // A waiting step now leads the sequence, and the item delays start from 0 with the same 0.07
    // between them. Only the presence of the wait is checked here, not its length.
    EXPECT_EQ(Steps(*again),
              (std::vector<std::string>{"ActionDelayRealtimeSec", "ActionAccord", "ActionCall"}));
    // Later entries leave the top dividers' delay as the prefab sets it.
    ExpectDelays(Delays(*again), {0.3f, 0.0f, 0.0f, 0.07f, 0.14f, 0.21f, 9, 9, 9, 9, 9});
    again->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, PagingTurnsToTheNextPlateAndTheLastBackToTheFirst) {
    World world(Records("b_box,b_boss,b_lab", kThreeBanners));
    Use(world);
    InstallResources();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    Frame();
    Frame();
    Frame(); // the recentring runs two frames after wiring
    ferrox::Ref<OndraEngine::Transform> plates = view->PlatesScroll->get_transform();
    // Asserted first, because the lines below read the plate's name through this result.
    ASSERT_TRUE(view->CenteredPlate());
    EXPECT_EQ(Text(view->CenteredPlate()->get_name()), "00");
    // Starting from the last of three plates, the first page turn must wrap from "02" to "00", and
    // the second goes on normally to "01".
    view->CenterOn(plates->GetChild(2)->get_gameObject());
    view->PageOnce();
    EXPECT_EQ(Text(view->CenteredPlate()->get_name()), "00");
    view->PageOnce();
    EXPECT_EQ(Text(view->CenteredPlate()->get_name()), "01");
    view->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, CenteringKeepsTheStripWhereTheLayoutPutsIt) {
    World world(Records("b_box,b_boss,b_lab", kThreeBanners));
    Use(world);
    InstallResources();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    ferrox::Ref<OndraEngine::Transform> plates = view->PlatesScroll->get_transform();
    // The strip is moved before the first frame, so the recentring that follows has to respect an
    // offset it did not set. Centring must add to this position and not start from zero.
    plates->set_localPosition(OndraEngine::Vector3(-475.0f, -28.0f, 0.0f));
    Frame();
    Frame();
    Frame(); // the recentring runs two frames after wiring
    ASSERT_TRUE(view->CenteredPlate());
    ASSERT_EQ(Text(view->CenteredPlate()->get_name()), "00");
    EXPECT_FLOAT_EQ(plates->get_localPosition().x, -475.0f);
    EXPECT_FLOAT_EQ(plates->get_localPosition().y, -28.0f);
    // Sorting the plates by name keeps each where it was on the strip.
    EXPECT_FLOAT_EQ(plates->GetChild(0)->get_localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(plates->GetChild(0)->get_localPosition().y, 0.0f);
    ferrox::Ref<OndraEngine::Transform> second = plates->GetChild(1);
    // The test sets the plate's place on the strip itself, so that the expected shift is a round
    // number.
    second->set_localPosition(OndraEngine::Vector3(300.0f, 0.0f, 0.0f));
    view->CenterOn(second->get_gameObject());
    // Centring a plate moves the strip back by the plate's own offset from the resting place: -475
    // - 300 = -775.
    EXPECT_FLOAT_EQ(plates->get_localPosition().x, -775.0f);
    view->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, PagingWithoutPlatesDoesNothing) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    // The same three frames as in the tests with plates, so the recentring has had its chance and
    // found nothing to centre.
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(view->CenteredPlate());
    // Must return without a centred plate and without disturbing the item tiles, which are counted
    // again below.
    view->PageOnce();
    EXPECT_FALSE(view->CenteredPlate());
    EXPECT_EQ(view->ItemsGrid->get_transform()->get_childCount(), 9);
    view->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, TilesShowTheirFallbacksAndThePvpTileReadsOnce) {
    World world(Records("", ""));
    world.state->playerLevel = 1;
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeItemCollection> items = home->items();
    // The tiles are picked by the order checked in the first test. A cast to the wrong interface
    // throws, so a moved tile fails here and does not give misleading values.
    auto& missions = dynamic_cast<IHomeMissionsItemViewModel&>(*items->get_Item(0));
    auto& pvp = dynamic_cast<IHomePVPItemViewModel&>(*items->get_Item(1));
    auto& facilities = dynamic_cast<IHomeFacilitiesItemViewModel&>(*items->get_Item(2));
    auto& agents = dynamic_cast<IHomeAgentsItemViewModel&>(*items->get_Item(3));
    auto& shop = dynamic_cast<IHomeClassShopItemViewModel&>(*items->get_Item(6));
    // No PvE location at all: an empty name and no progress.
    EXPECT_EQ(Text(missions.locationName()->get_value()), "");
    EXPECT_FLOAT_EQ(missions.locationProgress()->get_value(), 0.0f);
    // No rank above the current one: 0 after the slash.
    EXPECT_EQ(pvp.influencePointsOfNextRank()->get_value(), 0);
    EXPECT_EQ(pvp.influencePointsTotal()->get_value(), 0);
    EXPECT_EQ(agents.count()->get_value(), 0);
    EXPECT_EQ(agents.maxTier()->get_value(), 0);
    EXPECT_FALSE(facilities.hasTimer()->get_value());
    EXPECT_EQ(facilities.timeRemaining()->get_value(), 0);
    EXPECT_EQ(facilities.totalTime()->get_value(), 0);
    // Without an active class the name is the text of IDS_NONE.
    EXPECT_EQ(Text(shop.acitveClassName()->get_value()), "IDS_NONE");
    // The PvP tile follows nothing while the screen is open.
    world.state->curStats->set_Item(M::Enums::CoreStat::Influence, 40);
    world.rules->GetExclusions()->AddExclusion(ferrox::New<Ex::UI_StickHomeScrollToPvp>());
    EXPECT_EQ(pvp.influencePointsTotal()->get_value(), 0);
    home->Destroy();
}

TEST_F(HomeTest, TheClassShopTileIsLockedBelowTheClassesLevel) {
    // Writes its own GameRef because Records has no place for unlockClassesLevel. It lists no
    // banners, so the screen has tiles but no plates to deal with.
    World locked(
        std::string(
            R"(<r refClass="GameRef" id="default" newgame_FCLT="" unlockClassesLevel="5"/>)") +
        kBaseRecords);
    Use(locked);
    ferrox::Ref<HomeViewModel> home = Home();
    auto& shop = dynamic_cast<IHomeClassShopItemViewModel&>(*home->items()->get_Item(6));
    EXPECT_TRUE(shop.isLocked()->get_value());
    // Setting the field raises no signal by itself; the rule added on the next line does. Level 5
    // against a limit of 5 counts as unlocked, so the limit itself is included.
    locked.state->playerLevel = 5;
    locked.rules->GetExclusions()->AddExclusion(ferrox::New<Ex::UI_StickHomeScrollToPvp>());
    EXPECT_FALSE(shop.isLocked()->get_value());
    home->Destroy();
}

TEST_F(HomeTest, TheBossBadgeFollowsTheLobbysRepliesWithoutAStateChange) {
    World world(Records("", ""));
    Use(world);
    // Static so that the registration's lambda can return it without a capture. It is cleared at
    // the end for the same reason as the fixture's statics.
    static ObjectRef s_lobby;
    ferrox::Ref<ScriptedLobby> lobby = ferrox::New<ScriptedLobby>();
    s_lobby = lobby;
    // Registered by name before Home runs, because the boss tile looks for its lobby when it is
    // made.
    c->Register<Services::IInfusionLobby>(S("BossLobby"), [](CRef) { return s_lobby; });
    ferrox::Ref<HomeViewModel> home = Home();
    auto& boss = dynamic_cast<IHomeBossItemViewModel&>(*home->items()->get_Item(5));
    // The lobby has not replied yet and its list is still null, which must show as 0.
    EXPECT_EQ(boss.badgeCount()->get_value(), 0);
    // Answer raises only the lobby's own event and no signal of the rules, so a badge of 2 proves
    // that the tile listens to the lobby directly.
    lobby->Answer(2);
    EXPECT_EQ(boss.badgeCount()->get_value(), 2);
    home->Destroy();
    // Destroyed, the tile no longer listens.
    EXPECT_FALSE(lobby->finished);
    s_lobby = nullptr;
}

// A box banner over a package of agents A, B, C and then D, with the given display orders.
std::string PromoRecords(const char* orderD, const char* orderA = "0") {
    // The package starts with "gem", an item that is no agent, so the plate has to skip it to find
    // the first agent. B and C have no display order of their own in any case; only A and D are
    // varied.
    std::string records = R"(<r refClass="BannerRef" id="b_box" bannerType="MBox" contentId="box"/>
    <r refClass="MysteryBoxRef" id="box" type="MboxGear" packageTag="pk"/>
    <r refClass="ItemRef" id="gem"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="PackageItemRef" id="p0" packageTag="pk" itemId="gem" quantity="1" weight="1"/>)";
    const char* agents[] = {"A", "B", "C", "D"};
    for (const char* agent : agents) {
        records += std::string(R"(<r refClass="AgentRef" id=")") + agent + R"(" icon="icon_)" +
                   agent + R"(" tDelta_O="1:0" tDelta_D="1:0"/>)";
        // Picks the order by the agent's letter: D and A take the arguments, the others take "0",
        // meaning no wish for a place.
        const char* order = agent[0] == 'D' ? orderD : agent[0] == 'A' ? orderA : "0";
        records += std::string(R"(<r refClass="PackageItemRef" id="p)") + agent +
                   R"(" packageTag="pk" itemId=")" + agent +
                   R"(" quantity="1" weight="1" displayOrder=")" + order + R"("/>)";
    }
    return records;
}

std::string Icons(IHomePromoPlateViewModel& promo) {
    // Joins left, centre and right with single spaces, so three empty places read as two spaces.
    return Text(promo.iconLeft()->get_value()) + " " + Text(promo.iconCenter()->get_value()) + " " +
           Text(promo.iconRight()->get_value());
}

TEST_F(HomeTest, ThePromoPlateShowsItsBoxsAgentsInPackageOrderThenByDisplayOrder) {
    struct Case {
        const char* orderD;
        const char* orderA;
        const char* icons;
    };
    // A, B and C take left, centre and right by package order, and D, the fourth, gets in only
    // through a display order: 1 is left, 2 the centre, 3 right. Whoever held that place drops
    // out. In the second case D replaces B; in the last, A takes C's place on the right and D the
    // left that A gave up.
    const Case cases[] = {
        {"0", "0", "icon_A icon_B icon_C"}, // no display orders: the first three, in order
        {"2", "0", "icon_A icon_D icon_C"}, // D asks for the centre
        {"4", "0", "icon_A icon_B icon_C"}, // an order past 3 never moves an agent
        {"1", "3", "icon_D icon_B icon_A"}, // A to the right, D to the left
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.icons);
        World world(Records("b_box", PromoRecords(k.orderD, k.orderA)));
        // Each case has its own world, while the container is shared by all of them. Use points
        // the static rules at the new world before the view model is made.
        Use(world);
        ferrox::Ref<HomeViewModel> home = Home();
        ferrox::Ref<HomePlateCollection> plates = home->plates();
        ASSERT_EQ(plates->get_Count(), 1);
        EXPECT_EQ(Icons(dynamic_cast<IHomePromoPlateViewModel&>(*plates->get_Item(0))), k.icons);
        // Destroyed inside the loop, so the view model of one case is gone before the next world
        // is built.
        home->Destroy();
    }
}

TEST_F(HomeTest, APromoBoxOfGearOnlyLeavesThePlacesEmpty) {
    World world(Records("b_box,b_lab", kThreeBanners));
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomePlateCollection> plates = home->plates();
    ASSERT_EQ(plates->get_Count(), 2);
    // box1 holds only a reward, so the plate exists but its three icon names are empty, and only
    // the two separators of Icons remain.
    EXPECT_EQ(Icons(dynamic_cast<IHomePromoPlateViewModel&>(*plates->get_Item(0))), "  ");
    home->Destroy();
}

// Only the promo plate holds a box and icons; the text plates record just their three fields.
TEST_F(HomeTest, EachPlateViewModelRecordsItsOwnFieldsInOrder) {
    // The first three fields, in this order, are common to all three classes. The lists are
    // compared whole, so an added, renamed or moved field shows up here.
    const std::vector<std::string> text{"_playInfo", "_bannerRef", "_onClick"};
    const struct {
        const ferrox::Class* cls;
        std::vector<std::string> fields;
    } cases[] = {
        {ferrox::ClassOf<HomeEventPlateViewModel>(), text},
        {ferrox::ClassOf<HomeNewContentPlateViewModel>(), text},
        {ferrox::ClassOf<HomePromoPlateViewModel>(),
         {"_playInfo", "_bannerRef", "_onClick", "_mysteryBoxRef", "_icons"}},
    };
    // In this loop c is the case and hides the fixture's container of the same name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls->name);
        std::vector<std::string> recorded;
        for (const ferrox::Field& f : c.cls->fields)
            recorded.push_back(f.name);
        EXPECT_EQ(recorded, c.fields);
    }
}

TEST_F(HomeTest, TheGearBadgeCountsUnseenUnownedUnlockedGearAndHidesAtZero) {
    World world(Records("", R"(<r refClass="GearRef" id="knife" priceSC="100" gearClass="Melee"/>
        <r refClass="GearRef" id="locked" playerLevelLock="5" priceSC="0"/>
        <r refClass="GearRef" id="vest" priceSC="10"/>
        <r refClass="GearRef" id="cap" priceSC="10"/>)"));
    // The inventory is keyed by the record object itself, so the vest must be looked up in this
    // world's reference. A quantity of 1 is enough to count as owned.
    world.state->inventory->set_Item(world.reference->Get<M::Reference::Gear::GearRef>(S("vest")),
                                     1); // owned
    prefs->SetInt(S("cap"), 1);          // seen
    Use(world);
    InstallResources();
    // The gear tile's prefab with its badge label.
    GoRef gear = templates[4];
    // The badge label is added to the template before MakeView, so the tile made from it has one.
    // Gear sits at index 4 of the templates by the order of the calls in InstallResources.
    GoRef badge = OndraEngine::GameObject::New(S("Badge").Get());
    badge->get_transform()->SetParent(gear->get_transform().Get(), false);
    badge->AddComponent<UILabel>();
    gear->GetComponent<HomeGearItemView>()->BadgeCountLabel =
        badge->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    auto& tile = dynamic_cast<IHomeGearItemViewModel&>(*home->items()->get_Item(4));
    // Of four pieces one counts: "locked" needs level 5 while the player is at level 1, the vest
    // is owned and the cap has its mark.
    EXPECT_EQ(tile.badgeCount()->get_value(), 1); // the knife only
    ferrox::Ref<HomeGearItemView> shown =
        view->ItemsGrid->get_transform()->GetChild(4)->GetComponent<HomeGearItemView>();
    ASSERT_TRUE(shown->BadgeCountLabel);
    EXPECT_EQ(Text(shown->BadgeCountLabel->get_nonLocalizedText()), "1");
    EXPECT_TRUE(shown->BadgeCountLabel->get_gameObject()->get_activeSelf());
    // The player looks at the knife; the next state change counts it as seen.
    prefs->SetInt(S("knife"), 1);
    world.rules->GetExclusions()->AddExclusion(ferrox::New<Ex::UI_StickHomeScrollToPvp>());
    EXPECT_EQ(tile.badgeCount()->get_value(), 0);
    // The text still follows the count down to "0"; it is the label's object that is switched off.
    EXPECT_EQ(Text(shown->BadgeCountLabel->get_nonLocalizedText()), "0");
    EXPECT_FALSE(shown->BadgeCountLabel->get_gameObject()->get_activeSelf());
    view->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, PlatesShowTheirBannersTextsInUpperCase) {
    World world(Records("b_box,b_boss,b_lab", kThreeBanners));
    Use(world);
    InstallResources();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    ferrox::Ref<OndraEngine::Transform> plates = view->PlatesScroll->get_transform();
    ASSERT_EQ(plates->get_childCount(), 3);
    auto boss = plates->GetChild(1)->GetComponent<HomeNewContentPlateView>();
    ASSERT_TRUE(boss);
    // The view model hands out "Boss Title" as the record has it, as an earlier test checks, so
    // the upper case is the plate view's work.
    EXPECT_EQ(Text(boss->Title->get_nonLocalizedText()), "BOSS TITLE");
    EXPECT_EQ(Text(boss->Subtitle->get_nonLocalizedText()), "BOSS SUB");
    auto promo = plates->GetChild(0)->GetComponent<HomePromoPlateView>();
    EXPECT_EQ(Text(promo->Title->get_nonLocalizedText()), "BOX TITLE");
    // What the home view reaches of every plate through the plate interface.
    auto lab = plates->GetChild(2)->GetComponent<HomeEventPlateView>();
    ASSERT_TRUE(lab);
    // Pairs each view, seen through the plate interface, with the object its component sits on.
    // The loop then checks that the interface gives that same object and its transform, which the
    // home view relies on to place plates of different classes alike.
    const std::pair<IHomePlateView*, GoRef> shown[] = {{promo.Get(), promo->get_gameObject()},
                                                       {boss.Get(), boss->get_gameObject()},
                                                       {lab.Get(), lab->get_gameObject()}};
    for (const auto& [plate, go] : shown) {
        EXPECT_EQ(plate->gameObject().Get(), go.Get()) << Text(go->get_name());
        EXPECT_EQ(plate->transform().Get(), go->get_transform().Get()) << Text(go->get_name());
    }
    view->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, TheLockedClassShopTileShowsItsLockAndDisablesItsButton) {
    World world(
        std::string(
            R"(<r refClass="GameRef" id="default" newgame_FCLT="" unlockClassesLevel="5"/>)") +
        kBaseRecords);
    Use(world);
    InstallResources();
    // The class shop's template, by the order of the calls in InstallResources. It is extended
    // before MakeView, because the tile's view is made from it.
    GoRef shop = templates[6];
    auto shopView = shop->GetComponent<HomeClassShopItemView>();
    shopView->NameLabel = Label(shop, "NameLabel");
    GoRef lockedPart = OndraEngine::GameObject::New(S("LockedPart").Get());
    lockedPart->get_transform()->SetParent(shop->get_transform().Get(), false);
    // Starts hidden, so finding it active later proves that the view switched it on.
    lockedPart->SetActive(false);
    shopView->LockedPart = lockedPart;
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    auto shown =
        view->ItemsGrid->get_transform()->GetChild(6)->GetComponent<HomeClassShopItemView>();
    ASSERT_TRUE(shown);
    // Label and value each stand in their own colour code, closed by [-]. Both texts appear as
    // bare keys, and IDS_NONE stands in because the player has no active class.
    EXPECT_EQ(Text(shown->NameLabel->get_nonLocalizedText()),
              "[000000]IDS_CLASS:[-] [FCC800]IDS_NONE[-]");
    EXPECT_TRUE(shown->LockedPart->get_activeSelf());
    EXPECT_FALSE(shown->Button->get_isEnabled());
    view->set_viewModel(nullptr);
    home->Destroy();
}

TEST_F(HomeTest, TheAgentsBadgeCountsUnlockedUnseenAgentsForSale) {
    // One agent for each reason to count or not: "cheap" qualifies, "seen" has its mark, "gold"
    // needs level 3 while the player is at level 1, and "hidden" is out of the shop.
    World world(Records("", R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
        <r refClass="AgentRef" id="cheap" cost_MON="30" isInShop="true" tDelta_O="1:0" tDelta_D="1:0"/>
        <r refClass="AgentRef" id="seen" cost_MON="30" isInShop="true" tDelta_O="1:0" tDelta_D="1:0"/>
        <r refClass="AgentRef" id="gold" cost_MON="50" isInShop="true" unlockType="PlayerLevel" unlockValue="3" tDelta_O="1:0" tDelta_D="1:0"/>
        <r refClass="AgentRef" id="hidden" cost_MON="50" isInShop="false" tDelta_O="1:0" tDelta_D="1:0"/>)"));
    prefs->SetInt(S("seen"), 1);
    Use(world);
    ferrox::Ref<HomeViewModel> home = Home();
    auto& agents = dynamic_cast<IHomeAgentsItemViewModel&>(*home->items()->get_Item(3));
    // "cheap" only: "seen" was looked at, "gold" is locked (its mark unread), "hidden" not for
    // sale.
    EXPECT_EQ(agents.badgeCount()->get_value(), 1);
    // The lock is thus tested before the mark: an agent the player cannot have yet costs no
    // lookup.
    EXPECT_EQ(prefs->reads.count("gold"), 0u);
    home->Destroy();
}

TEST_F(HomeTest, TheEngineStartStartsPagingAndUnbindingStopsIt) {
    World world(Records("", ""));
    Use(world);
    InstallResources();
    ferrox::Ref<HomeViewModel> home = Home();
    ferrox::Ref<HomeView> view = MakeView(home);
    // Binding alone does not start paging; it begins with the engine's start call, which comes
    // with the first frame.
    EXPECT_FALSE(view->_paging);
    Frame();
    EXPECT_TRUE(view->_paging);
    // Releasing the view model has to stop paging at once, without waiting for a frame, so that no
    // later page turn runs on an unbound view.
    view->set_viewModel(nullptr);
    EXPECT_FALSE(view->_paging);
    home->Destroy();
}

// The texts are script strings: the run time is started as for the other tests, whatever the
// order they run in.
class HomeFormatsTest : public EngineApiTest {};

TEST_F(HomeFormatsTest, CountdownsAndBarsOfLongAndZeroDurations) {
    // 360123 seconds. Hours are not folded into days, so they may run to three digits, while
    // minutes and seconds are padded to two.
    EXPECT_EQ(Text(HomeFormats::UpgradeTimer(S("LAB"), 100 * 3600 + 2 * 60 + 3)), "LAB 100:02:03");
    EXPECT_EQ(Text(HomeFormats::WarCountdown(2 * 3600 + 5 * 60 + 9)), "02H 05M 09S");
    EXPECT_EQ(Text(HomeFormats::WarCountdown(30 * 3600)), "30H 00M 00S");
    // A countdown already past its end stays at zero and shows no minus sign.
    EXPECT_EQ(Text(HomeFormats::WarCountdown(-5)), "00H 00M 00S");
    // 0.125 is 12.5 percent and shows as 13, so a half is rounded up. The value is exact in
    // binary, which keeps the case free of float noise.
    EXPECT_EQ(Text(HomeFormats::Completion(0.125f, S("DONE"))), "13% DONE");
    // The first argument is the time left: 30 of 120 remain, so 1 - 30/120 = 0.75 is done.
    EXPECT_FLOAT_EQ(HomeFormats::UpgradeBar(30, 120), 0.75f);
    EXPECT_FLOAT_EQ(HomeFormats::UpgradeBar(0, 0), 1.0f); // never NaN
    // A zero whole gives 0 here, where the upgrade bar gives 1. The next line shows that a
    // fraction is not capped at 1 either, so a caller that fills a bar has to allow for more.
    EXPECT_FLOAT_EQ(HomeFormats::Fraction(50, 0), 0.0f);
    EXPECT_FLOAT_EQ(HomeFormats::Fraction(150, 100), 1.5f);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Home::Testing

// Supplies the class image the engine test base runs on, with each library's registration and the
// engine modules the tests use. The image is a function-local static, so it is built on the first
// call and the returned reference stays valid to the end of the program.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiHomeScreenTests",
        [](ferrox::Image& image) {
            // One call for each library whose classes the screen or its tests create. The doubles
            // of this file close the list, after the classes and interfaces they stand in for.
            RegisterWidgetKitClasses(image);
            Vorn::ClientKit::Common::RegisterTimerClasses(image);
            PostProcessing::RegisterPostProcessingClasses(image);
            Vorn::UIAnimation::RegisterOverridableMaterialClasses(image);
            Vorn::JSON::RegisterJSONClasses(image);
            Vorn::ClientKit::Notifications::RegisterNotificationsClasses(image);
            Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
            Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
            Vorn::Tarnwick::Services::RegisterPlayOrdersSeamClasses(image);
            Vorn::UI::GameActions::RegisterGameActionClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            Vorn::UIAnimation::RegisterUIAnimationClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            RegisterScrollViewClasses(image);
            Vorn::DI::RegisterDIClasses(image);
            Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
            Vorn::Tarnwick::Game::Model::RegisterModelClasses(image);
            Vorn::Tarnwick::Game::Model::State::RegisterStateClasses(image);
            Vorn::Tarnwick::Game::Model::State::RegisterPlayStateClasses(image);
            Vorn::Tarnwick::Game::Model::Rules::RegisterPlayRulesClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterShellClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Home::RegisterHomeViewClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Home::RegisterHomeRegistrationClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Home::Testing::RegisterHomeTestClasses(image);
        },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule()}};
    return image;
}

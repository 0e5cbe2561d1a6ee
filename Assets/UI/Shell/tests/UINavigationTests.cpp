// "UINavigation" over recording screen states: the start-up walk, the game's five parts, the
// wrapped screens' main-bar and analytics calls, and the two dialog machines side by side.
#include "ClientKit/Reference/Reference.h"
#include "EmptyScreens.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Services/Events/GameEvents.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/Shell/Navigation/UINavigation.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace NavigationTesting {

using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
using Services::Analytics::GameFeature;

// The one record that states, actions and analytics handlers all write to, so its order is the
// order of the calls. Each entry ends with a space: "+X " for entering, "-X " for leaving, "X<..."
// for an event that reached X. It is static because the registered lambdas capture nothing.
static std::string s_log;
// Close callbacks by state name, as the navigation passed them to the factories. A second state
// made under the same name overwrites the first one's callback.
static std::map<std::string, CloseAction> s_closes;
// The player's gold as PlayInfo reports it; the spending test changes it between calls.
static std::int32_t s_gold = 0;
// The last notification event seen, kept so that a test can call its onClose as the dialog would.
static ferrox::Ref<EvtShowNotEnoughGoldNotification> s_notEnough;
// Null stands for a player who has not chosen a faction, which is what sends the start-up on to
// the faction selection.
static ferrox::Ref<Tarnwick::Game::Model::Reference::Factions::FactionRef> s_faction;

// A screen or dialog state that logs entering, leaving and the start events it gets.
class LogState final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(LogState, System::Object)
public:
    LogState() = default;
    static ObjectRef Make(std::string name) {
        auto s = ferrox::New<LogState>();
        s->name = std::move(name);
        return s;
    }
    void Enter() override { s_log += "+" + name + " "; }
    void Exit() override { s_log += "-" + name + " "; }
    bool DispatchEvent(EventKind kind, const ObjectRef& evt) override {
        // Every current state is offered every event; log only a state's own start event.
        using UIIoC::Common::Fsm::EventKindOf;
        // The name and the kind must both match. Without the name, each state offered the event
        // would add an entry, and the expected logs could not tell which screen it was meant for.
        if ((name == "PvpBattle" && kind == EventKindOf<EvtShowPvpBattle>()) ||
            (name == "AgentsCheck" && kind == EventKindOf<EvtShowAgentsCheck>()) ||
            (name == "ObjectivesUIState" && kind == EventKindOf<EvtShowObjectives>()))
            s_log += name + "<" + evt->GetClass()->name + " ";
        if (name == "MysteryBox" && kind == EventKindOf<EvtShowMysteryBox>()) {
            // The kind has been compared just before, so this static cast is sound; the other
            // branches rely on the same check.
            auto* shown = static_cast<EvtShowMysteryBox*>(evt.Get());
            // The box travels as a wider type, so it is cast with a check; an absent box or one of
            // another class is logged as "null" instead of being dereferenced.
            auto* box = dynamic_cast<Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef*>(
                shown->mysteryBox.Get());
            s_log += name + "<" + (box ? ferrox::ToUtf8(box->id.Get()) : std::string("null")) +
                     (shown->justOpen ? " open " : " ");
        }
        // The commands with an argument: what their events carry.
        if (name == "StoreUIState" && kind == EventKindOf<EvtShowStore>()) {
            // The enums are logged as numbers: the boxes tab with the energy refill in focus gives
            // "StoreUIState<tab2,focus1 ".
            auto* shown = static_cast<EvtShowStore*>(evt.Get());
            s_log += name + "<tab" + std::to_string(static_cast<int>(shown->shopTab)) + ",focus" +
                     std::to_string(static_cast<int>(shown->focusItem)) + " ";
        }
        if (name == "Help" && kind == EventKindOf<EvtStartHelp>()) {
            auto* shown = static_cast<EvtStartHelp*>(evt.Get());
            using Tarnwick::Game::Model::Enums::HelpTextLink;
            // The topic arrives as a boxed value. Its class is compared before unboxing, so a null
            // or differently typed topic is logged as "?", while Gear gives "Help<10 ".
            const bool link =
                shown->topicId && shown->topicId->GetClass() == ferrox::ClassOf<HelpTextLink>();
            s_log += name + "<" +
                     (link ? std::to_string(static_cast<int>(
                                 ferrox::UnboxAs<HelpTextLink>(shown->topicId.Get())))
                           : std::string("?")) +
                     " ";
        }
        if (name == "MapUIState" && kind == EventKindOf<EvtNavigateToMap>()) {
            // A location of another class or none at all is logged as "null", so a wrong record
            // shows up as a failed comparison and not as a crash.
            auto* location = dynamic_cast<Tarnwick::Game::Model::Reference::World::LocationRef*>(
                static_cast<EvtNavigateToMap*>(evt.Get())->location.Get());
            s_log += name + "<" + (location ? ferrox::ToUtf8(location->id.Get()) : "null") + " ";
        }
        // Each deployment screen logs only its own event, so a structure id sent to the wrong one
        // of the two leaves no entry.
        if ((name == "StructureDeploymentUIState" &&
             kind == EventKindOf<EvtNavigateToStructureDeployment>()) ||
            (name == "HQDeploymentUIState" && kind == EventKindOf<EvtNavigateToHQDeployment>())) {
            // Both events have the structure id first.
            const ferrox::StringRef& id =
                kind == EventKindOf<EvtNavigateToHQDeployment>()
                    ? static_cast<EvtNavigateToHQDeployment*>(evt.Get())->structureId
                    : static_cast<EvtNavigateToStructureDeployment*>(evt.Get())->structureId;
            s_log += name + "<" + (id ? ferrox::ToUtf8(id.Get()) : std::string("null")) + " ";
        }
        // Not tied to a state's name: any state offered the event stores it, and storing the same
        // event again changes nothing.
        if (kind == UIIoC::Common::Fsm::EventKindOf<EvtShowNotEnoughGoldNotification>())
            s_notEnough = ferrox::Ref<EvtShowNotEnoughGoldNotification>(
                static_cast<EvtShowNotEnoughGoldNotification*>(evt.Get()));
        if (kind == UIIoC::Common::Fsm::EventKindOf<EvtShowPvpBattle>())
            opponent = static_cast<EvtShowPvpBattle*>(evt.Get())->opponent;
        // The answer is false for every event, so a logging state never claims one for itself.
        return false;
    }
    std::string name;
    ObjectRef opponent;
};
FERROX_DESCRIBE(LogState) {
    // The container registers these states under IState, so the interface is named in the
    // runtime's class data as well as among the C++ bases.
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// The player's data as the navigation sees it. Only the faction and the gold carry meaning; the
// other answers are fixed empty values.
class PlayInfo final : public System::Object, public Tarnwick::Game::Model::Rules::IPlayInfo {
    FERROX_CLASS(PlayInfo, System::Object)
public:
    PlayInfo() = default;
    std::int32_t GetFacilityCount() override { return 0; }
    std::int32_t GetFacilityIncomePerHour() override { return 0; }
    ferrox::Ref<Tarnwick::Game::Model::Reference::World::LocationRef>
    GetLocationById(ferrox::StringRef) override {
        return {};
    }
    float GetLocationProgress(
        ferrox::Ref<Tarnwick::Game::Model::Reference::World::LocationRef>) override {
        return 0;
    }
    bool
    IsLocationUnlocked(ferrox::Ref<Tarnwick::Game::Model::Reference::World::LocationRef>) override {
        return false;
    }
    ferrox::Ref<Tarnwick::Game::Model::Reference::Factions::FactionRef>
    GetActiveFaction() override {
        return s_faction;
    }
    // Read at the time of the call, so a test can change the gold after the container has been
    // built.
    std::int32_t GetPlayerHC() override { return s_gold; }
};
FERROX_DESCRIBE(PlayInfo) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Model::Rules::IPlayInfo>());
}

// An empty object for Bind, which needs a target to call the handler on. The battle test also
// passes one as the opponent.
struct Sink final : System::Object {
    FERROX_CLASS(Sink, System::Object)
public:
    Sink() = default;
};
FERROX_DESCRIBE(Sink) {}

// Held here so that the capture-free registration can return this one object each time. The
// handlers set in SetUp are on it, and a fresh object would have none of them.
static ferrox::Ref<Services::Analytics::GameEvents> s_events;

const char* ModeName(MainBarMode m) {
    // Indexed by the enum's value without a range check, so the names must stay in MainBarMode's
    // order, from 0 for Home to 6 for NoButton.
    static const char* names[] = {"Home", "Mail", "Alliance", "Store", "Goals", "More", "NoButton"};
    return names[static_cast<int>(m)];
}

// Runs the real navigation over screens that only log. A test sends events or invokes commands and
// compares the text that has gathered since the last Take.
class UINavigationTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_log.clear();
        s_closes.clear();
        s_faction = nullptr;
        c = DI::Container::New();
        UINavigationRegistration::RegisterEmptyScreens(c);
// The macro receives each name as a string literal, so the lambda can use it without a capture,
// and every resolve of that name makes a new LogState.
#define VORN_LOG_STATE(Name_)                                                                      \
    c->Register<UIIoC::Common::Fsm::IState>(ferrox::NewString(Name_),                              \
                                            [](CRef) { return LogState::Make(Name_); });
        VORN_NAMED_SCREEN_STATES(VORN_LOG_STATE)
#undef VORN_LOG_STATE
#define VORN_LOG_FACTORY(Name_, ...)                                                               \
    c->Register<Name_>([](CRef) -> ferrox::Ref<Name_> {                                            \
        return Name_::Static([](auto... args) -> ObjectRef {                                       \
            std::string name = #Name_;                                                             \
            name = name.substr(0, name.size() - std::string("UIStateFactory").size());             \
            Keep(name, args...);                                                                   \
            return LogState::Make(name);                                                           \
        });                                                                                        \
    });
        VORN_STATE_FACTORIES(VORN_LOG_FACTORY)
#undef VORN_LOG_FACTORY
        c->Register<SetMainBarMode>([](CRef) {
            // The main bar and notification actions write to the same log as the states, which
            // lets a test check that they come after the screen has been entered.
            return SetMainBarMode::Static(
                [](MainBarMode m) { s_log += std::string("mode:") + ModeName(m) + " "; });
        });
        // The two flags are logged as two digits in the order they are passed: "bar:10" means the
        // first is set and the second is not.
        c->Register<SetMainBarVisibility>([](CRef) {
            return SetMainBarVisibility::Static([](bool h, bool f) {
                s_log += std::string("bar:") + (h ? "1" : "0") + (f ? "1" : "0") + " ";
            });
        });
        c->Register<EnableNotifications>([](CRef) {
            return EnableNotifications::Static(
                [](bool n) { s_log += std::string("notes:") + (n ? "1" : "0") + " "; });
        });
        // The events object has to exist before its handlers are attached below and before the
        // container is asked for it.
        s_events = Services::Analytics::GameEvents::New();
        auto sink = ferrox::New<Sink>();
        // The feature is logged as its enum number; entering Home gives "started:18 ", the globe
        // "started:0 " and a battle "started:1 ".
        s_events->OnFeatureStarted =
            Services::Analytics::GameEventTypes::OnFeature::Bind(sink, [](Sink*, GameFeature f) {
                s_log += "started:" + std::to_string(static_cast<int>(f)) + " ";
            });
        s_events->OnCurrentFeatureEnded =
            Services::Analytics::GameEventTypes::None::Bind(sink, [](Sink*) { s_log += "ended "; });
        c->Register<Services::Analytics::GameEvents>([](CRef) { return s_events; });
        c->Register<Tarnwick::Game::Model::Rules::IPlayInfo>(
            [](CRef) -> ObjectRef { return ferrox::New<PlayInfo>(); });
        // The part under test goes in last, after the screens, actions, events and player data it
        // works with.
        UINavigationRegistration::Register(c);
        SpendGoldDialogRegistration::Register(c);
    }
    // The statics outlive the fixture, so the runtime objects they hold are let go here, before
    // the base class takes its environment down. The gold is reset too, so that no test starts
    // with another's amount.
    void TearDown() override {
        s_events = nullptr;
        s_faction = nullptr;
        s_notEnough = nullptr;
        s_gold = 0;
        s_closes.clear();
        EngineApiTest::TearDown();
    }
    // Each factory calls this with the state's name and everything the navigation passed it; only
    // arguments of type CloseAction are kept. The name is the factory's type without
    // "UIStateFactory", so PvpBattleUIStateFactory files its callback under "PvpBattle".
    template <class... A> static void Keep(const std::string& name, A... args) {
        auto keepClose = [&](auto arg) {
            // The type is tested at compile time because the assignment would not compile for
            // arguments of other types.
            if constexpr (std::is_same_v<decltype(arg), CloseAction>)
                s_closes[name] = arg;
        };
        (keepClose(args), ...);
    }
    // The member holds the navigation while the caller uses the returned reference. Tests call
    // this many times and expect the state to carry on, so each resolve has to yield the same
    // navigation.
    UIIoC::Common::Fsm::IState& Root() {
        root = c->Resolve<UIIoC::Common::Fsm::IState>(ferrox::NewString(kUINavigation));
        return UIIoC::Common::Fsm::AsState(root.Get());
    }
    // Without an argument a default event is sent, which suits events that carry nothing. The
    // result is the navigation's own answer, false for a screen event during start-up.
    template <class E> bool Send(ferrox::Ref<E> evt = ferrox::New<E>()) {
        return Root().Dispatch<E>(evt);
    }
    // Reading empties the log, so each expectation covers just what happened since the previous
    // one. A step whose log is of no interest still needs a Take before the next exact comparison.
    std::string Take() {
        std::string s = s_log;
        s_log.clear();
        return s;
    }
    // The history counts from one lower than the tests do: a back stack with nothing on it reports
    // -1 and gives 0 here, and one holding only Home reports 0 and gives 1.
    int Records() {
        return HistoryOf(c.Get()).get_RecordCount() + 1;
    }
    // Goes straight from start-up to the game without the download dialog and throws the log away.
    // Afterwards Home is open, its feature has started and the back stack holds one record.
    void ToGame() {
        Root().Enter();
        Send<EvtShowGame>();
        Take();
    }
    CRef c;
    ObjectRef root;
};

TEST_F(UINavigationTest, StartUpWalksToTheFactionSelectionWithoutAFactionAndIgnoresScreens) {
    Root().Enter();
    EXPECT_EQ(Take(), "+Startup ");
    // Both checks matter: the event is reported as not handled, and no state was left or entered
    // because of it.
    EXPECT_FALSE(Send<EvtNavigateToGlobe>());
    EXPECT_EQ(Take(), "");
    Send<EvtShowStartupDownloading>();
    EXPECT_EQ(Take(), "-Startup +StartupDownloadingDialog ");
    // at() throws if the factory was never called, so a dialog that was not made fails here
    // instead of a null action being invoked.
    s_closes.at("StartupDownloadingDialog")->Invoke(); // the download has finished
    EXPECT_EQ(Take(), "-StartupDownloadingDialog +FactionSelection ");
    // The start-up screens leave no records, so the player cannot go back into them from the game.
    EXPECT_EQ(Records(), 0);
}

TEST_F(UINavigationTest, ShowGameEntersTheGameAndSeedsTheBackStackWithHomeEachTime) {
    Root().Enter();
    Send<EvtShowStartupDownloading>();
    Take();
    c->Resolve<ShowGameCommand>()->Invoke(); // what the download does for a player with a faction
    // The main bar is entered before the screen, and the mode, visibility, notification and
    // analytics calls follow once the screen itself has been entered.
    EXPECT_EQ(Take(), "-StartupDownloadingDialog +MainBarUIState +HomeUIState mode:Home bar:11 "
                      "notes:0 started:18 ");
    EXPECT_EQ(Records(), 1);
    Send<EvtShowGame>(); // the game again: all five parts leave in reverse and enter again
    EXPECT_EQ(Take(), "ended -HomeUIState -MainBarUIState +MainBarUIState +HomeUIState mode:Home "
                      "bar:11 notes:0 started:18 ");
    // Home is recorded again on the second entry, so the count goes from 1 to 2 instead of
    // starting over.
    EXPECT_EQ(Records(), 2);
}

TEST_F(UINavigationTest, EachScreenStateEnteredIsReportedByNameButNotTheMachinesHoldingThem) {
    std::string entered;
    // The sink holds a reference to the local string, so it must be removed before the test ends.
    ScreenReport::SetSink([&entered](ScreenReport::ScreenEvent event, std::string_view state) {
        if (event == ScreenReport::ScreenEvent::Entered)
            entered += std::string(state) + " ";
    });
    Root().Enter();
    Send<EvtShowStartupDownloading>();
    c->Resolve<ShowGameCommand>()->Invoke();
    c->Resolve<NavigateToGlobeCommand>()->Invoke();
    // A screen its factory makes is reported under the factory's name without "Factory".
    c->Resolve<NavigateToGearShopCommand>()->Invoke();
    // Removed before the comparison, so later state changes cannot write to a string that no
    // longer exists.
    ScreenReport::SetSink({});
    // The reported names are not the logged ones: the state that logs "Startup" is reported as
    // "StartupUIState". The game and the dialog machines would appear between these names if they
    // were reported as well.
    EXPECT_EQ(entered, "StartupUIState StartupDownloadingDialogUIState MainBarUIState HomeUIState "
                       "GlobeUIState GearShopScreenUIState ");
    // The report wraps the states without changing what they do.
    EXPECT_NE(Take().find("-HomeUIState +GlobeUIState"), std::string::npos);
}

TEST_F(UINavigationTest, TheCommandRunnerRunsTheNavigationsArgumentFreeCommandsOnlyWhileEnabled) {
    using CommandRunner::RunResult;
    // The container is fully set up by now, but the runner is still disabled and has none to run
    // against.
    EXPECT_EQ(CommandRunner::Run("NavigateToGlobeCommand"), RunResult::NoContainer);
    // Switched on before ToGame, because that is where the navigation is first resolved and offers
    // its container.
    CommandRunner::SetEnabled(true);
    ToGame(); // the navigation offers its container when it is built
    EXPECT_EQ(CommandRunner::Run("NavigateToGlobeCommand"), RunResult::Ran);
    EXPECT_NE(Take().find("-HomeUIState +GlobeUIState"), std::string::npos);
    // Commands with arguments, names of no command and near misses run nothing.
    for (const char* name : {"NavigateToPve", "Nope", "", "navigatetoglobecommand"})
        EXPECT_EQ(CommandRunner::Run(name), RunResult::UnknownCommand) << name;
    // One that takes an argument needs it.
    EXPECT_EQ(CommandRunner::Run("NavigateToStore"), RunResult::BadArgument);
    // Nothing was logged since the Take after the globe, so none of the refused names touched the
    // navigation.
    EXPECT_EQ(Take(), "");
    CommandRunner::SetEnabled(false); // forgets the container
    EXPECT_EQ(CommandRunner::Run("NavigateToHomeCommand"), RunResult::NoContainer);
}

// The two dialogs the screens open with an event: the agents check takes no argument, the
// mystery box the id of a box record of the container's reference; anything else runs nothing.
// Then the commands with one argument, which take the key of a record and run with the record
// found: the store's tabs a focus item, the help a topic a help text carries, the map a location
// record, the deployments a structure the war screens' check knows. Any other key runs nothing.
// (One navigation for both: each further navigation built in this program moves where the
// collector's leftovers of other tests lie, and LeakSanitizer then names them.)
TEST_F(UINavigationTest, TheCommandRunnerRaisesTheDialogsAndLooksUpTheCommandsArguments) {
    using CommandRunner::RunResult;
    // One record of each type the commands look up. "mbox_a" and "location_0" can be found,
    // "mbox_missing" and "location_9" cannot, and "mbox_a" exists but is the wrong type for the
    // map. The help text ties the Gear topic to a section; no text carries Currencies.
    const std::string xml =
        "<reference><t><records>"
        "<r refClass=\"MysteryBoxRef\" id=\"mbox_a\" type=\"MboxAgent\" rarity=\"Epic\"/>"
        "<r refClass=\"HelpSectionRef\" id=\"help_section\" sortOrder=\"1\"/>"
        "<r refClass=\"HelpTextRef\" id=\"help_gear\" sectionId=\"help_section\" "
        "link=\"Gear\"/>"
        "<r refClass=\"LocationRef\" id=\"location_0\"/>"
        "</records></t></reference>";
    // Static so that the capture-free registration below can return it, and therefore released by
    // hand at the end of the test.
    static ferrox::Ref<ClientKit::Reference::Reference> s_reference;
    s_reference = ferrox::New<ClientKit::Reference::Reference>();
    // The parser takes bytes, so the string is viewed as such without a copy; xml stays alive past
    // the call.
    s_reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    c->Register<ClientKit::Reference::IReference>([](CRef) -> ObjectRef { return s_reference; });
    CommandRunner::SetEnabled(true);
    ToGame();
    EXPECT_EQ(CommandRunner::Run("ShowAgentsCheck"), RunResult::Ran);
    // The dialog opens beside Home, so there is no "-HomeUIState", and the state is entered before
    // it is given its event.
    EXPECT_EQ(Take(), "+AgentsCheck AgentsCheck<EvtShowAgentsCheck ");
    EXPECT_EQ(CommandRunner::Run("ShowMysteryBox", "mbox_a"), RunResult::Ran);
    EXPECT_NE(Take().find("MysteryBox<mbox_a "), std::string::npos);
    // Two refusals are told apart in the table: BadArgument for a known name with an argument it
    // cannot use, UnknownCommand for a name that is not run at all, whatever the argument.
    struct Refused {
        const char* name;
        const char* argument;
        RunResult result;
    };
    const Refused kRefused[] = {
        {"ShowMysteryBox", "", RunResult::BadArgument},             // no box
        {"ShowMysteryBox", "mbox_missing", RunResult::BadArgument}, // not in the reference
        {"ShowMysteryBox", "mbox_a/../x", RunResult::BadArgument},  // no record id
        {"ShowAgentsCheck", "mbox_a", RunResult::BadArgument},      // takes none
        {"NavigateToGlobeCommand", "x", RunResult::BadArgument},    // takes none
        {"NavigateToStore", "x", RunResult::BadArgument},           // no focus item
        {"NavigateToPve", "x", RunResult::UnknownCommand},          // not run by name
        {"showmysterybox", "mbox_a", RunResult::UnknownCommand},
    };
    for (const Refused& refused : kRefused)
        EXPECT_EQ(CommandRunner::Run(refused.name, refused.argument), refused.result)
            << refused.name << "=" << refused.argument;
    // One check for the whole table: a refusal must come before any event is sent.
    EXPECT_EQ(Take(), "");
    // A screen library's own commands: the first added under a name runs, without arguments.
    static int s_ran = 0;
    // A static keeps its value over repeated runs, so the count starts again here.
    s_ran = 0;
    CommandRunner::AddScreenCommand("TestScreenCommand", [](DI::Container*) {
        ++s_ran;
        return true;
    });
    // This second entry under the same name must be ignored. Had it replaced the first, the run
    // below would report NotRegistered and the count would stay at 0.
    CommandRunner::AddScreenCommand("TestScreenCommand", [](DI::Container*) { return false; });
    CommandRunner::AddScreenCommand("TestUnresolvedCommand", [](DI::Container*) { return false; });
    EXPECT_EQ(CommandRunner::Run("TestScreenCommand"), RunResult::Ran);
    EXPECT_EQ(s_ran, 1);
    EXPECT_EQ(CommandRunner::Run("TestScreenCommand", "x"), RunResult::BadArgument);
    // A screen command that returns false is reported as NotRegistered, so the name is known but
    // there was nothing to run.
    EXPECT_EQ(CommandRunner::Run("TestUnresolvedCommand"), RunResult::NotRegistered);
    // Still 1 after the run with "x": the argument was refused before the command was called.
    EXPECT_EQ(s_ran, 1);
    // The set is fixed, whatever is registered.
    for (const char* name :
         {"ShowMysteryBox", "NavigateToStore", "NavigateToShopBank", "NavigateToShopMysteryBox",
          "ShowHelp", "NavigateToDownloadedMapCommand", "NavigateToStructureDeployment",
          "NavigateToHQDeployment", "ShowRewardDetails"})
        EXPECT_TRUE(CommandRunner::TakesArgument(name)) << name;
    // A record command of a library above the shell: not there until the library sets it, then
    // run with the key it was given, once the key is a key at all.
    CommandRunner::SetRecordCommand("ShowRewardDetails", nullptr);
    // The name belongs to the fixed set, so the answer is NotRegistered and not UnknownCommand.
    EXPECT_EQ(CommandRunner::Run("ShowRewardDetails", "reward_0"), RunResult::NotRegistered);
    static std::string s_key;
    s_key.clear();
    CommandRunner::SetRecordCommand("ShowRewardDetails", [](DI::Container*, std::string_view key) {
        // The key is stored before it is judged, so s_key shows the last key that got as far as
        // this runner, accepted or not.
        s_key = key;
        return key == "reward_0" ? RunResult::Ran : RunResult::BadArgument;
    });
    EXPECT_EQ(CommandRunner::Run("ShowRewardDetails", "reward_0"), RunResult::Ran);
    EXPECT_EQ(s_key, "reward_0");
    EXPECT_EQ(CommandRunner::Run("ShowRewardDetails", "reward_9"), RunResult::BadArgument);
    EXPECT_EQ(CommandRunner::Run("ShowRewardDetails", "../reward_0"), RunResult::BadArgument);
    EXPECT_EQ(CommandRunner::Run("ShowRewardDetails", ""), RunResult::BadArgument);
    EXPECT_EQ(s_key, "reward_9"); // neither of the last two reached the runner
    // The setting belongs to the runner and not to the fixture, so it is cleared to keep this
    // lambda out of later tests.
    CommandRunner::SetRecordCommand("ShowRewardDetails", nullptr);
    // Setting a command under a name outside the fixed set must not add that name to it.
    CommandRunner::SetRecordCommand(
        "NotARecordCommand", [](DI::Container*, std::string_view) { return RunResult::Ran; });
    EXPECT_FALSE(CommandRunner::TakesArgument("NotARecordCommand"));
    for (const char* name : {"NavigateToGlobeCommand", "ShowAgentsCheck", "NavigateToPve",
                             "NavigateToBossFightCommand", "showhelp", ""})
        EXPECT_FALSE(CommandRunner::TakesArgument(name)) << name;
    // Without the war screens' check the deployments are not there to run.
    CommandRunner::SetStructureCheck(nullptr);
    EXPECT_EQ(CommandRunner::Run("NavigateToStructureDeployment", "tower_1"),
              RunResult::NotRegistered);
    // The flag tells which deployment is asking: "hq_1" passes only for the HQ and "tower_1" only
    // for the other, so the crossed pairs in the table below are refused.
    CommandRunner::SetStructureCheck([](DI::Container*, std::string_view id, bool hq) {
        return id == (hq ? "hq_1" : "tower_1");
    });
    // One run of a command with the result it should give and the start of the entry it should
    // log.
    struct Case {
        const char* name;
        const char* argument;
        RunResult result;
        const char* shown; // what the entered state got, or "" for nothing
    };
    const Case kCases[] = {
        // Tabs (gold 0, boxes 2) and focus items (none 0, energy 1, money 2, intel 3).
        {"NavigateToShopBank", "None", RunResult::Ran, "StoreUIState<tab0,focus0"},
        {"NavigateToStore", "EnergyRefill", RunResult::Ran, "StoreUIState<tab2,focus1"},
        {"NavigateToShopMysteryBox", "IntelRefill", RunResult::Ran, "StoreUIState<tab2,focus3"},
        {"NavigateToShopBank", "MoneyRefill", RunResult::Ran, "StoreUIState<tab0,focus2"},
        {"NavigateToStore", "energyrefill", RunResult::BadArgument, ""},
        {"NavigateToStore", "3", RunResult::BadArgument, ""},
        {"NavigateToStore", "", RunResult::BadArgument, ""},
        // Gear (10) has a help text; Currencies none; None is no topic.
        {"ShowHelp", "Gear", RunResult::Ran, "Help<10"},
        {"ShowHelp", "Currencies", RunResult::BadArgument, ""},
        {"ShowHelp", "None", RunResult::BadArgument, ""},
        {"ShowHelp", "10", RunResult::BadArgument, ""},
        {"ShowHelp", "help_gear", RunResult::BadArgument, ""},
        {"NavigateToDownloadedMapCommand", "location_0", RunResult::Ran, "MapUIState<location_0"},
        {"NavigateToDownloadedMapCommand", "location_9", RunResult::BadArgument, ""},
        {"NavigateToDownloadedMapCommand", "mbox_a", RunResult::BadArgument, ""}, // no location
        {"NavigateToDownloadedMapCommand", "../location_0", RunResult::BadArgument, ""},
        {"NavigateToStructureDeployment", "tower_1", RunResult::Ran,
         "StructureDeploymentUIState<tower_1"},
        {"NavigateToHQDeployment", "hq_1", RunResult::Ran, "HQDeploymentUIState<hq_1"},
        {"NavigateToStructureDeployment", "hq_1", RunResult::BadArgument, ""},
        {"NavigateToHQDeployment", "tower_1", RunResult::BadArgument, ""},
        {"NavigateToHQDeployment", "tower 1", RunResult::BadArgument, ""},
        {"NavigateToHQDeployment",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", // 65
         RunResult::BadArgument, ""},
    };
    // The cases share one navigation, so each starts from the screen the one before left open.
    // What is logged on leaving depends on that, and so a successful case is searched for its own
    // entry only.
    for (const Case& one : kCases) {
        EXPECT_EQ(CommandRunner::Run(one.name, one.argument), one.result)
            << one.name << "=" << one.argument;
        // Taken in every round, even for refused cases, so that an entry from one case cannot
        // satisfy the next.
        const std::string log = Take();
        // Looks at the first character: the empty text stands for a refusal, which must log
        // nothing at all.
        if (*one.shown)
            EXPECT_NE(log.find(one.shown), std::string::npos)
                << one.name << "=" << one.argument << ": " << log;
        else
            EXPECT_EQ(log, "") << one.name << "=" << one.argument;
    }
    // Keys are letters, digits and underscores, 1 to 64 of them.
    EXPECT_TRUE(CommandRunner::IsRecordKey("location_0"));
    // The two lengths sit on either side of the limit: 64 characters pass here and 65 fail in the
    // list below.
    EXPECT_TRUE(CommandRunner::IsRecordKey(std::string(64, 'a')));
    // The explicit length of 3 keeps the zero byte inside the string, which would otherwise end at
    // "a". The accented letter shows that letters beyond ASCII are refused too.
    for (const std::string& key : {std::string(), std::string(65, 'a'), std::string("a-b"),
                                   std::string("a/b"), std::string("a\0b", 3), std::string("é")})
        EXPECT_FALSE(CommandRunner::IsRecordKey(key)) << key;
    // The check and the enabled flag live in the runner, so both are put back for the tests that
    // follow.
    CommandRunner::SetStructureCheck(nullptr);
    CommandRunner::SetEnabled(false);
    // The same call ran earlier in this test; with the runner disabled it fails before the
    // argument is looked at.
    EXPECT_EQ(CommandRunner::Run("ShowMysteryBox", "mbox_a"), RunResult::NoContainer);
    s_reference = nullptr;
}

TEST_F(UINavigationTest, HomeTwiceReopensItAndEndsTheFeatureBeforeStartingItAgain) {
    ToGame();
    c->Resolve<NavigateToHomeCommand>()->Invoke();
    // Going to the screen already open leaves it and enters it anew, and the feature is ended
    // before it is started again so that the two calls stay paired.
    EXPECT_EQ(Take(), "ended -HomeUIState +HomeUIState mode:Home bar:11 notes:0 started:18 ");
    c->Resolve<NavigateToGlobeCommand>()->Invoke();
    // The globe belongs to no main bar button and allows notifications, whereas Home turns them
    // off.
    EXPECT_EQ(Take(), "ended -HomeUIState +GlobeUIState mode:NoButton bar:11 notes:1 started:0 ");
    Send<EvtShowMoreMenu>();
    Take();
    Send<EvtShowMoreMenu>(); // not reopened
    Send<EvtShowObjectives>();
    EXPECT_NE(Take().find("+ObjectivesUIState"), std::string::npos);
    Send<EvtShowObjectives>(); // not reopened; the open screen is offered its event again
    // Two entries without any "+" or "-": the open state was given the event twice but was neither
    // left nor entered.
    EXPECT_EQ(Take(), "ObjectivesUIState<EvtShowObjectives ObjectivesUIState<EvtShowObjectives ");
}

TEST_F(UINavigationTest, ABattleGetsItsStartEventAndLeavesForMatchmakingOrTheMailbox) {
    ToGame();
    // The command accepts any object as the opponent, so an empty one will do.
    auto opponent = ferrox::New<Sink>();
    c->Resolve<NavigateToSoloPvpBattle>()->Invoke(opponent);
    // The start event reaches the battle only after it has been entered and the calls for main
    // bar, notifications and analytics have been made.
    EXPECT_EQ(Take(), "ended -HomeUIState +PvpBattle mode:NoButton bar:10 notes:0 started:1 "
                      "PvpBattle<EvtShowPvpBattle ");
    // The four battle states were made with their close callbacks, in table order.
    s_closes.at("PvpBattle")->Invoke(); // the last made: social from mail
    EXPECT_NE(Take().find("+MailboxUIState"), std::string::npos);
}

TEST_F(UINavigationTest, OneMainBarDialogAtATimeAndASuperDialogBesideIt) {
    ToGame();
    Send<EvtShowChat>();
    // No "-HomeUIState" appears: dialogs run in machines of their own and leave the screen below
    // them open.
    EXPECT_EQ(Take(), "+ChatUIState ");
    Send<EvtShowSettings>();
    // Both are main-bar dialogs and share one machine, so opening the second closes the first.
    EXPECT_EQ(Take(), "-ChatUIState +SettingsUIState ");
    Send<EvtShowAgentsCheck>();
    // The settings stay open, because the agents check belongs to the other machine.
    EXPECT_EQ(Take(), "+AgentsCheck AgentsCheck<EvtShowAgentsCheck ");
    c->Resolve<HideMainbarDialog>()->Invoke();
    // Hiding the main-bar dialog leaves the agents check alone; its own callback closes it further
    // down.
    EXPECT_EQ(Take(), "-SettingsUIState ");
    c->Resolve<HideMainbarDialog>()->Invoke(); // nothing open: nothing changes
    EXPECT_EQ(Take(), "");
    s_closes.at("AgentsCheck")->Invoke(); // its close callback hides the super dialog
    EXPECT_EQ(Take(), "-AgentsCheck ");
    EXPECT_EQ(Records(), 1); // dialogs never reach the back stack
}

TEST_F(UINavigationTest, ATitledStateSetsItsTitleOnEveryEntryAfterItsViewOpened) {
    // Registered before AddTitle is called, so that the wrapped state finds the recording action.
    c->Register<SetMainbarTitle>([](CRef) {
        return SetMainbarTitle::Static(
            [](ferrox::StringRef t) { s_log += "title:" + ferrox::ToUtf8(t.Get()) + " "; });
    });
    ObjectRef titled =
        RegistrationTools::AddTitle(c, ferrox::NewString("AGENTS"), LogState::Make("Agents"));
    auto& state = UIIoC::Common::Fsm::AsState(titled.Get());
    // Entered twice with an exit between, since a title set only the first time would be lost once
    // another screen had changed it.
    state.Enter();
    state.Exit();
    state.Enter();
    EXPECT_EQ(Take(), "+Agents title:AGENTS -Agents +Agents title:AGENTS ");
}

TEST_F(UINavigationTest, SpendingGoldAtThePriceConfirmsAndOneBelowShowsTheNotificationThenTheBank) {
    ToGame();
    auto sink = ferrox::New<Sink>();
    auto confirmed = System::Action<>::Bind(sink, [](Sink*) { s_log += "confirmed "; });
    auto noGold = System::Action<>::Bind(sink, [](Sink*) { s_log += "no-gold "; });
    // Exactly the price: 100 gold is enough for 100, so both commands confirm at once and no
    // dialog opens.
    s_gold = 100;
    c->Resolve<SpendGoldDialogCommand>()->Invoke(100, confirmed);
    c->Resolve<SpendGoldDialogCommandWithNoGoldAction>()->Invoke(100, confirmed, noGold);
    EXPECT_EQ(Take(), "confirmed confirmed ");
    // One below the price. The no-gold action runs first and the notification opens after it,
    // while the confirm action is not called.
    s_gold = 99;
    c->Resolve<SpendGoldDialogCommandWithNoGoldAction>()->Invoke(100, confirmed, noGold);
    EXPECT_EQ(Take(), "no-gold +NotEnoughGoldNotification ");
    // Stops the test here if no notification event was seen, as the next line dereferences it.
    ASSERT_TRUE(s_notEnough);
    s_notEnough->onClose->Invoke(); // the bank, nothing in focus
    // Opening the bank also logs main bar and analytics calls, so the test searches for the screen
    // instead of comparing the whole text.
    const std::string bank = Take();
    EXPECT_NE(bank.find("+StoreUIState"), std::string::npos) << bank;
    // Clears the super dialog so that the next notification is logged as a plain entry.
    c->Resolve<HideSuperDialog>()->Invoke();
    Take();
    // The gold is still 99 and the price 0, so the notification here does not depend on a
    // comparison of the two.
    c->Resolve<SpendGoldDialogCommandShort>()->Invoke(0); // always the notification
    EXPECT_EQ(Take(), "+NotEnoughGoldNotification ");
    // With 99 gold a price of 1 is affordable, so the command goes on to the confirm action, which
    // is null, and the runtime's error comes out as a C++ exception.
    EXPECT_THROW(c->Resolve<SpendGoldDialogCommand>()->Invoke(1, nullptr), ferrox::ScriptException);
}

} // namespace NavigationTesting

// Stands outside NavigationTesting so that the code setting up the image can call it without
// naming the test's own namespace.
void RegisterNavigationTestClasses(ferrox::Image& image) {
    using namespace NavigationTesting;
    ferrox::RegisterClass<LogState>(image, "Tests");
    ferrox::RegisterClass<PlayInfo>(image, "Tests");
    ferrox::RegisterClass<Sink>(image, "Tests");
}

// The records the commands with an argument look up: help sections and texts, locations.
void RegisterNavigationReferenceClasses(ferrox::Image& image) {
    namespace Refs = Tarnwick::Game::Model::Reference;
    // The reference test's XML names HelpSectionRef, HelpTextRef and LocationRef in its refClass
    // attributes. Each is registered under the namespace it has in the model, unlike the test's
    // own classes, which go under "Tests".
    ferrox::RegisterClass<Refs::Game::HelpSectionRef>(image,
                                                      "Vorn.Tarnwick.Game.Model.Reference.Game");
    ferrox::RegisterClass<Refs::Game::HelpTextRef>(image,
                                                   "Vorn.Tarnwick.Game.Model.Reference.Game");
    ferrox::RegisterClass<Refs::World::LocationRef>(image,
                                                    "Vorn.Tarnwick.Game.Model.Reference.World");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common

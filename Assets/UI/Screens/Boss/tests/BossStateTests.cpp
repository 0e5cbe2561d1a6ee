// The boss screens' states as their registration builds them: the boss screen beside its dialog
// machine (creation, resulted reward), the fight beside its own (settings, reward list,
// resulted reward, choose action, the store's two refills), over recording dialog states, a
// recording screen appearance and "UINavigation".
#include "BossTestSupport.h"

#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Boss/BossNavigation.h"
#include "UI/Screens/Boss/BossScreenStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

namespace {
namespace Fsm = UIIoC::Common::Fsm;
namespace Appearances = UIIoC::Common::Views::Appearances;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;

// One log is shared by the doubles and the tests, so the order of its lines is the order of calls
// across dialogs, appearance and commands. It is static and outlives a test, which is why SetUp
// empties it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// The close action each dialog factory was given, by dialog name.
std::vector<std::pair<std::string, ferrox::Ref<System::Action<>>>>& Closes() {
    // Entries stay in the order the dialogs were made, and a name can occur twice: the boss screen
    // and the fight each make a "resulted reward".
    static std::vector<std::pair<std::string, ferrox::Ref<System::Action<>>>> closes;
    return closes;
}
} // namespace

// A dialog's state: says when it is entered, left and handed an event; handles none itself.
class BossRecordingState final : public System::Object, public Fsm::IState {
    FERROX_CLASS(BossRecordingState, System::Object)
public:
    BossRecordingState() = default;
    std::string name;
    void Enter() override { Log().push_back("enter " + name); }
    void Exit() override { Log().push_back("exit " + name); }
    // Returning false reports the event as unhandled, so the machine holding the dialog can still
    // act on it. That is why a log reads "creation got EvtExitBossCreation" and then "exit
    // creation".
    bool DispatchEvent(Fsm::EventKind, const ObjectRef& evt) override {
        Log().push_back(name + " got " + (evt ? std::string(evt->GetClass()->name) : "null"));
        return false;
    }
};
FERROX_DESCRIBE(BossRecordingState) {}

// The boss screen's appearance: says when it opens and closes.
class BossRecordingAppearance final : public System::Object, public Appearances::IAppearance {
    FERROX_CLASS(BossRecordingAppearance, System::Object)
public:
    BossRecordingAppearance() = default;
    // Subscribers are dropped, here and in the accessors below, so this appearance never tells
    // anyone that it has opened or closed. A screen waiting for the closed event before destroying
    // it will not get that far, and "screen destroy" stays out of the log.
    void add_onOpening(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void remove_onOpening(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void add_onOpened(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void remove_onOpened(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void add_onClosing(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void remove_onClosing(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void add_onClosed(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void remove_onClosed(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void add_onDestroyed(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void remove_onDestroyed(ferrox::Ref<Appearances::AppearanceEvent>) override {}
    void Open() override { Log().push_back("screen open"); }
    void Close() override { Log().push_back("screen close"); }
    void Destroy() override { Log().push_back("screen destroy"); }
};
FERROX_DESCRIBE(BossRecordingAppearance) {
    builder.AddInterface(ferrox::ClassOf<Appearances::IAppearance>());
}

// Called from RegisterBossTestClasses, after the boss screens' own classes. The interface is
// registered ahead of BossRecordingAppearance, whose description names it.
void RegisterBossStateTestClasses(ferrox::Image& image) {
    // The screens' appearances are looked for by this interface.
    ferrox::RegisterInterface<Appearances::IAppearance>(image, Appearances::kAppearancesNamespace);
    ferrox::RegisterClass<Common::NavigateBack>(image, "Vorn.Tarnwick.UIIoC.Game.Common");
    ferrox::RegisterClass<BossRecordingState>(image, "BossTests");
    ferrox::RegisterClass<BossRecordingAppearance>(image, "BossTests");
}

namespace {

// Each call makes a fresh state and files its close action under the same name, so the position in
// Closes() tells which screen asked for the dialog.
ObjectRef Recording(const char* name, ferrox::Ref<System::Action<>> close) {
    auto state = ferrox::New<BossRecordingState>();
    state->name = name;
    Closes().emplace_back(name, std::move(close));
    return state;
}

// Nothing is recorded at registration: Recording runs when a screen's state invokes the resolved
// factory with its close action. The macro uses the fixture's `c` and brings its own semicolon, so
// its uses have none.
#define VORN_BOSS_RECORDING_FACTORY(Factory_, Name_)                                               \
    c->Register<Factory_>([](CRef) {                                                               \
        return Factory_::Static(                                                                   \
            [](Common::CloseAction close) { return Recording(Name_, std::move(close)); });         \
    });

class BossStateTest : public ::testing::Test {
protected:
    CRef c;
    // The run time comes up before the first container is made. The two static lists are emptied
    // before anything is registered, so lines and close actions of an earlier test cannot shift
    // the indices or the expected logs.
    void SetUp() override {
        EnsureRuntime();
        c = DI::Container::New();
        Log().clear();
        Closes().clear();
        // The registration under test goes in first; the doubles below then supply the factories
        // and commands that its states resolve.
        BossScreenStates::Register(c);
        VORN_BOSS_RECORDING_FACTORY(BossCreationUIStateFactory, "creation")
        VORN_BOSS_RECORDING_FACTORY(BossSettingsUIStateFactory, "settings")
        VORN_BOSS_RECORDING_FACTORY(BossRewardListUIStateFactory, "reward list")
        VORN_BOSS_RECORDING_FACTORY(BossResultedRewardUIStateFactory, "resulted reward")
        VORN_BOSS_RECORDING_FACTORY(BossChooseActionUIStateFactory, "choose action")
        VORN_BOSS_RECORDING_FACTORY(Common::PvpEnergyRefillUIStateFactory, "stamina")
        VORN_BOSS_RECORDING_FACTORY(Common::HPRestorationUIStateFactory, "hp")
        c->Register<BossScreenViewModelFactory>([](CRef) {
            // The line is logged when the factory is invoked, so it counts view models made, one
            // for each entry. The view model itself is null, which works because the appearance
            // factory below ignores its argument.
            return BossScreenViewModelFactory::Static([] {
                Log().push_back("screen view model");
                return ferrox::Ref<IBossScreenViewModel>();
            });
        });
        c->Register<BossScreenAppearanceFactory>([](CRef) {
            return BossScreenAppearanceFactory::Static([](ferrox::Ref<IBossScreenViewModel>) {
                return ObjectRef(ferrox::New<BossRecordingAppearance>());
            });
        });
        c->Register<Common::SetMainbarTitle>([](CRef) {
            return Common::SetMainbarTitle::Static(
                [](ferrox::StringRef title) { Log().push_back("title " + U(title)); });
        });
        c->Register<ExitBossResultedReward>([](CRef) {
            return ExitBossResultedReward::Static([] { Log().push_back("exit resulted reward"); });
        });
        c->Register<ExitBossResultedReward>([](CRef) {
            return ExitBossResultedReward::Static([] { Log().push_back("exit resulted reward"); });
        });
        // Of the tests here, only the one closing the fight's resulted reward expects this line.
        c->Register<Common::NavigateBack>([](CRef) {
            return Common::NavigateBack::Static([] { Log().push_back("navigate back"); });
        });
        // Registered under a name, so it is resolved as "UINavigation" and not as just any IState.
        // No expected log holds a "nav" line, so an event or entry that reached it during a
        // compared stretch would fail the comparison.
        c->Register<Fsm::IState>(ferrox::NewString("UINavigation"), [](CRef) -> ObjectRef {
            auto nav = ferrox::New<BossRecordingState>();
            nav->name = "nav";
            return nav;
        });
    }
    void TearDown() override {
        // The close actions sit in a static list and would otherwise keep their targets alive
        // after the container is let go.
        Closes().clear();
        c = nullptr;
    }
    // The returned reference points into the object that `keep` holds, so `keep` must outlive its
    // use. Invoking the factory already makes the screen's two dialogs, before any Enter. The cast
    // throws if the state is not an IState.
    Fsm::IState& Screen(ObjectRef& keep) {
        keep = c->Resolve<Common::BossScreenUIStateFactory>()->Invoke();
        return dynamic_cast<Fsm::IState&>(*keep);
    }
    // Works as Screen does, but making the fight adds six dialogs to Closes().
    Fsm::IState& Fight(ObjectRef& keep) {
        keep = c->Resolve<Common::BossFightUIStateFactory>()->Invoke();
        return dynamic_cast<Fsm::IState&>(*keep);
    }
    // Static, so that &Send<E> is a plain function pointer and fits the table of rounds below. The
    // event is a new, default-made E.
    template <class E> static bool Send(Fsm::IState& state) {
        return state.Dispatch<E>(ferrox::New<E>());
    }
    static void Close(const char* name) {
        for (auto& [dialog, close] : Closes())
            if (dialog == name)
                close->Invoke();
    }
};

#undef VORN_BOSS_RECORDING_FACTORY

// Leaving with a dialog open must take the dialog down before the screen: "exit creation" comes
// ahead of "screen close". The second entry logs no "enter creation", which shows that the dialog
// open at the exit is not brought back.
TEST_F(BossStateTest, TheBossScreenIsTitledAndEachEntryMakesANewViewModelAndAnIdleMachine) {
    ObjectRef keep;
    Fsm::IState& screen = Screen(keep);
    screen.Enter();
    Send<EvtShowBossCreation>(screen);
    screen.Exit(); // the appearance is destroyed once it says it has closed
    screen.Enter();
    const std::vector<std::string> expected = {"screen view model",
                                               "screen open",
                                               "title IDS_BOSSES",
                                               "enter creation",
                                               "creation got EvtShowBossCreation",
                                               "exit creation",
                                               "screen close",
                                               "screen view model",
                                               "screen open",
                                               "title IDS_BOSSES"};
    EXPECT_EQ(Log(), expected);
    // Run after the comparison, so the lines it logs are not checked.
    screen.Exit();
}

// The open dialog is still handed each event, though only its own exit moves the machine. Creation
// is shown twice but entered once, and the resulted reward opens only on the second ask, after
// EvtExitBossCreation has left the machine idle.
TEST_F(BossStateTest, WhileOneDialogIsOpenEveryShowEventAndEveryOtherExitIsIgnored) {
    ObjectRef keep;
    Fsm::IState& screen = Screen(keep);
    screen.Enter();
    // Drops the lines of the screen's own entry, so the expected list starts with the first
    // dialog.
    Log().clear();
    Send<EvtShowBossCreation>(screen);
    Send<EvtShowBossCreation>(screen);
    Send<EvtShowBossResultedReward>(screen);
    Send<EvtShowBossSettings>(screen); // a fight's dialog
    Send<EvtExitBossResultedReward>(screen);
    Send<EvtExitBossCreation>(screen);
    Send<EvtShowBossResultedReward>(screen);
    // The event that opens a dialog is also delivered to it, after its Enter: "enter creation",
    // then "creation got EvtShowBossCreation".
    const std::vector<std::string> expected = {"enter creation",
                                               "creation got EvtShowBossCreation",
                                               "creation got EvtShowBossCreation",
                                               "creation got EvtShowBossResultedReward",
                                               "creation got EvtShowBossSettings",
                                               "creation got EvtExitBossResultedReward",
                                               "creation got EvtExitBossCreation",
                                               "exit creation",
                                               "enter resulted reward",
                                               "resulted reward got EvtShowBossResultedReward"};
    EXPECT_EQ(Log(), expected);
    screen.Exit();
}

TEST_F(BossStateTest, TheFightOpensEachOfItsDialogsAndIgnoresTheBossScreens) {
    ObjectRef keep;
    Fsm::IState& fight = Fight(keep);
    fight.Enter();
    Log().clear();
    // With no dialog open there is no one to log the event, so an empty log means that nothing was
    // entered and nothing was passed on to "nav".
    Send<EvtShowBossCreation>(fight); // the boss screen's dialog
    EXPECT_EQ(Log(), std::vector<std::string>{});
    using Lines = std::vector<std::string>;
    // One dialog's show and exit events with the exact lines the pair must log.
    struct Round {
        bool (*show)(Fsm::IState&);
        bool (*exit)(Fsm::IState&);
        Lines expected;
    };
    // The first four dialogs log four lines each, the two refills three, as they get only the exit
    // event.
    const Round rounds[] = {
        {&Send<EvtShowBossSettings>,
         &Send<EvtExitBossSettings>,
         {"enter settings", "settings got EvtShowBossSettings", "settings got EvtExitBossSettings",
          "exit settings"}},
        {&Send<EvtShowBossRewardList>,
         &Send<EvtExitBossRewardList>,
         {"enter reward list", "reward list got EvtShowBossRewardList",
          "reward list got EvtExitBossRewardList", "exit reward list"}},
        {&Send<EvtShowBossResultedReward>,
         &Send<EvtExitBossResultedReward>,
         {"enter resulted reward", "resulted reward got EvtShowBossResultedReward",
          "resulted reward got EvtExitBossResultedReward", "exit resulted reward"}},
        {&Send<EvtShowBossChooseAction>,
         &Send<EvtExitBossChooseAction>,
         {"enter choose action", "choose action got EvtShowBossChooseAction",
          "choose action got EvtExitBossChooseAction", "exit choose action"}},
        // The refills are entered without their show events.
        {&Send<EvtShowBossRefillStamina>,
         &Send<EvtExitBossRefillStamina>,
         {"enter stamina", "stamina got EvtExitBossRefillStamina", "exit stamina"}},
        {&Send<EvtShowBossHPRestoration>,
         &Send<EvtExitBossHPRestoration>,
         {"enter hp", "hp got EvtExitBossHPRestoration", "exit hp"}},
    };
    // Each round relies on the one before having returned the machine to idle; a dialog left open
    // would swallow the next show. The first expected line, such as "enter settings", labels a
    // failure with its round.
    for (const Round& round : rounds) {
        Log().clear();
        round.show(fight);
        round.exit(fight);
        EXPECT_EQ(Log(), round.expected) << round.expected.front();
    }
    // The stamina refill already open is not entered again.
    Log().clear();
    // The first show only enters the refill. The second finds it open and is handed to it like any
    // other event, so the show event appears once in the log although it was sent twice.
    Send<EvtShowBossRefillStamina>(fight);
    Send<EvtShowBossRefillStamina>(fight);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"enter stamina", "stamina got EvtShowBossRefillStamina"}));
    fight.Exit();
}

// The close actions are invoked without entering either state, so the log holds just what the
// actions do and no dialog lines.
TEST_F(BossStateTest, TheResultedRewardClosesBackToTheBossScreenOrOutOfTheFight) {
    ObjectRef screenKeep, fightKeep;
    Screen(screenKeep);
    Fight(fightKeep);
    // Two dialogs for the screen plus six for the fight. This is an ASSERT because the indices
    // used below would run past a shorter list.
    ASSERT_EQ(Closes().size(), 8u);
    Log().clear();
    // Made for the screen first, then for the fight.
    Closes()[1].second->Invoke();
    // Index 4 is the two screen dialogs plus 2, the fight's third dialog after settings and reward
    // list.
    Closes()[4].second->Invoke();
    EXPECT_EQ(Closes()[1].first, "resulted reward");
    EXPECT_EQ(Closes()[4].first, "resulted reward");
    // The same dialog closes differently by owner: the screen's action runs
    // ExitBossResultedReward, the fight's runs NavigateBack.
    EXPECT_EQ(Log(), (std::vector<std::string>{"exit resulted reward", "navigate back"}));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

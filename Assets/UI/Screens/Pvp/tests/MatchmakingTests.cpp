// The matchmaking view models over the real play rules (reference records parsed by the real
// loader, a player state bound to them) and an order facade that hands out the opponent
// request's operation: the header values and the ladder, the opponents with the tutorial's
// switches, the energy check before a duel, the screen's block over the request however it
// ends, and ratings beyond 32 bits.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/OfflineEmulation.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Pvp/Execution/ExecutionRegistration.h"
#include "UI/Screens/Pvp/Execution/ResultView.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"
#include "UI/Screens/Pvp/PvpBattleRegistration.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Widgets/LabelMarkup.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
namespace Ops = ClientKit::Operations;
using ObjectRef = ferrox::Ref<System::Object>;
using M::Enums::CoreStat;
using M::State::Pvp::PvpOpponent;
using M::State::Pvp::PvpOpponentState;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;

// One log shared by the fakes and the callbacks, so a test can check the order of calls across
// them in a single comparison. It is a function-local static because the callbacks made with
// Static capture nothing and must reach it without the fixture. It outlives a single test: SetUp
// clears it, and a test that loops over cases clears it again for each case it counts.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// The rules' clock, fixed.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // Returns null and drops the callback: the time is already valid here, so code under test must
    // not wait for an answer from this request.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// The facade as far as matchmaking uses it: the request's operation and callback are kept for
// the test to end as the backend would.
class RequestOrders final : public System::Object,
                            public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(RequestOrders, System::Object)
public:
    RequestOrders() = default;
    // Null until the first request, then replaced by each new one. A test has to make a screen
    // before it invokes this.
    ferrox::Ref<Tarnwick::Game::Play::PvpOpponentsFound> callback;
    // The same object the caller received, so Execute on it ends the very operation the screen is
    // waiting for. It is built around a null delegate: running it does no work of its own.
    ferrox::Ref<Ops::DelegateOperation> operation;
    // Has to be set before the screen is made, because the request goes out while the view model
    // is being built.
    bool answerAtOnce = false;
    // Keeps both ends of the request: the callback to deliver an answer and the operation to end
    // it. The test can therefore play them in either order, or play just one of them. The count
    // goes to the log, which is how the opening test sees the number from the records.
    ObjectRef FindPvpOpponents(std::int32_t count,
                               ferrox::Ref<Tarnwick::Game::Play::PvpOpponentsFound> done) override {
        Log().push_back("find " + std::to_string(count));
        // Stored even when the answer comes at once, so a test can invoke it a second time as a
        // late answer.
        callback = done;
        operation = Ops::DelegateOperation::New(nullptr);
        if (answerAtOnce) {
            // As offline: the answer comes inside the call, the operation is already over.
            operation->Execute();
            // This runs before the caller has the returned operation in hand, so the screen gets
            // its answer while it is still being made. The list is empty, as when the search finds
            // no one.
            done->Invoke(Tarnwick::Game::Play::PlayOrdersTypes::OpponentList::Element::New());
        }
        return operation;
    }
};
FERROX_DESCRIBE(RequestOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

void RegisterTeamGroupTestClasses(ferrox::Image& image);

// SetUp creates the clock, the orders and the audio manager with ferrox::New, so their classes are
// put into the image here. A new managed test class needs its own line in this function.
void RegisterPvpTestClasses(ferrox::Image& image) {
    RegisterTeamGroupTestClasses(image);
    ferrox::RegisterClass<FixedClock>(image, "PvpTests");
    ferrox::RegisterClass<RequestOrders>(image, "PvpTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid between tests.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "PvpTests",
        [](ferrox::Image& image) {
            // The game's classes go in ahead of the test ones, which describe themselves through
            // game interfaces such as IPlayOrders.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Pvp::Testing::RegisterPvpTestClasses(image);
        },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing {
namespace {

// Four ranks: 0 (no reward), 1 (two gears; the first, in id order, epic), 2 (3 attribute points, no
// gear) and 3 at the top. The player has 150 influence: rank 1.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" pvpOpponentsCount="3"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="GearRef" id="g_blade" nameId="Blade" gearClass="Melee" rarity="Epic"/>
    <r refClass="GearRef" id="g_coat" nameId="Coat" gearClass="Clothes"/>
    <r refClass="RewardRef" id="r0" rewardAP="9"/>
    <r refClass="RewardRef" id="r1" rewardAP="5" rewardGearIds="g_coat,g_blade"/>
    <r refClass="RewardRef" id="r2" rewardAP="3"/>
    <r refClass="InfluenceRankRef" id="ir0" rank="0" influence="0" rewardId="r0" icon="rank0"/>
    <r refClass="InfluenceRankRef" id="ir1" rank="1" influence="100" rewardId="r1" icon="rank1"/>
    <r refClass="InfluenceRankRef" id="ir2" rank="2" influence="400" rewardId="r2" icon="rank2"/>
    <r refClass="InfluenceRankRef" id="ir3" rank="3" influence="900" rewardId="r2" icon="rank3"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="leader" icon="leader_icon" backgroundImage="leader_bg" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="PlayerClassRef" id="hacker" icon="class_hacker"/>)";

// The rules for factories made with Static, which cannot capture the fixture. SetUp points it at
// the current test's rules and TearDown clears it, so no reference to one test's rules is left for
// the next.
ferrox::Ref<M::Rules::PlayRules> s_rules;

// Each test gets a fresh set: records, then rules over them, then a player state bound to the
// rules, then the fakes. No screen is made here, because a test may first need to add exclusions,
// offer opponents or choose how the request is answered; it calls Screen() when it is ready.
class MatchmakingTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        // kRecords holds bare record elements with no common parent; the wrapping gives the loader
        // one document with one root.
        const std::string xml =
            std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        // The single GameRef of the records. Its pvpOpponentsCount of 3 is what later shows up in
        // the log as "find 3".
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        clock = ferrox::New<FixedClock>();
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        state->playerLevel = 4;
        const System::DateTime now = clock->GetUtcTime();
        // The loop goes over addresses because it replaces the references in the state, not the
        // miners behind them. Each miner gets the clock's present as its last mine time, so zero
        // time lies between the two and the energies set below have nothing to grow from.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = now;
        }
        // Influence 150 lies between the needs of rank 1 (100) and rank 2 (400), which leaves room
        // to climb in the tests.
        for (auto [stat, value] : {std::pair{CoreStat::HP, 100}, std::pair{CoreStat::EPvE, 50},
                                   std::pair{CoreStat::EPvP, 5}, std::pair{CoreStat::EAW, 70},
                                   std::pair{CoreStat::Offense, 5}, std::pair{CoreStat::Defense, 5},
                                   std::pair{CoreStat::Influence, 150}}) {
            // The other stats start full, with their maximum equal to their value. Influence gets
            // the largest signed 32-bit number instead, so tests can raise it to 450 or 1000
            // without a maximum of 150 in the way.
            state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
            state->curStats->set_Item(stat, value);
        }
        // Four different numbers, so a header value wired to the wrong counter fails its check.
        state->pvpWins = 7;
        state->pvpLoses = 2;
        state->executionsPerformed = 4;
        state->timesExecuted = 1;
        // The state is bound after its miners and stats are in place, so the rules start from a
        // complete player.
        rules->AssignGame(cfg, state);
        s_rules = rules;
        orders = ferrox::New<RequestOrders>();
        audio = ferrox::New<Audio::Testing::RecordingAudioManager>();
        // Music calls are echoed into the shared log, which lets a test see where the music falls
        // among the block, the request and the creation hook.
        audio->EchoTo(Audio::Testing::AudioCall::Music, Log());
        events = Services::Analytics::GameEvents::New();
        events->OnFeatureStarted = Services::Analytics::GameEventTypes::OnFeature::Static(
            [](Services::Analytics::GameFeature feature) {
                Log().push_back("feature " + std::to_string(static_cast<int>(feature)));
            });
    }
    void TearDown() override {
        // The screen goes first, while the rules and the run time still exist. Many tests make no
        // screen, and those that destroy theirs set the field to null, so it is null here for
        // them.
        if (screen)
            screen->Destroy();
        screen = nullptr;
        // Released before the base TearDown, so this global holds no object past the end of the
        // test's run time.
        s_rules = nullptr;
        EngineApiTest::TearDown();
    }

    // The rating is a rank number, not an amount of influence: 2 shows the icon of rank 2,
    // although rank 2 needs 400 influence. A null alliance or leader becomes a null string, which
    // is kept apart from an empty one. Two calls with one nickname give the same id but separate
    // objects, and the list test depends on that.
    ferrox::Ref<PvpOpponent> Opponent(const char* nick, std::int64_t rating, const char* alliance,
                                      std::int32_t members, const char* leader = "leader") {
        auto opponent = ferrox::New<PvpOpponent>();
        opponent->id = S((std::string("id-") + nick).c_str());
        opponent->state = ferrox::New<PvpOpponentState>();
        opponent->state->nickname = S(nick);
        opponent->state->rating = rating;
        opponent->state->alliance = alliance ? S(alliance) : ferrox::StringRef();
        opponent->state->membersCount = members;
        opponent->state->playerLevel = 12;
        opponent->teamLeaderRefId = leader ? S(leader) : ferrox::StringRef();
        opponent->teamLeaderLevel = 3;
        opponent->activePlayerClass = S("hacker");
        return opponent;
    }
    // Puts the opponents into the rules directly, as the facade does before it calls back. An open
    // screen follows this without a ThrowEvent: the list test reads the new count straight
    // afterwards.
    void Offer(std::initializer_list<ferrox::Ref<PvpOpponent>> opponents) {
        auto list = M::State::PlayStateTypes::OpponentList::Element::New();
        for (const auto& o : opponents)
            list->Add(o);
        rules->SetPvpOpponents(list);
    }

    static ferrox::Ref<UIIoC::Game::Common::ShowRefillPvpEnergy> Refill() {
        return UIIoC::Game::Common::ShowRefillPvpEnergy::Static(
            [] { Log().push_back("refill energy"); });
    }
    // Makes one item with no screen around it. The callbacks are bound to the opponent so that the
    // log names who was challenged. The fixture keeps no reference to the item, so the test that
    // asks for it destroys it.
    ferrox::Ref<PvpOpponentItemViewModel> Item(ferrox::Ref<PvpOpponent> opponent) {
        auto nick = Text(opponent->state->nickname);
        return PvpOpponentItemViewModel::New(
            rules, opponent,
            System::Action<>::Bind(
                opponent,
                [](PvpOpponent* o) { Log().push_back("solo " + Text(o->state->nickname)); }),
            System::Action<>::Bind(
                opponent,
                [](PvpOpponent* o) { Log().push_back("social " + Text(o->state->nickname)); }),
            Refill());
    }
    // Makes the view model and keeps it for TearDown. The field is overwritten without destroying
    // what it held, so a test that calls this in a loop destroys its screen at the end of each
    // pass. The request, the block and the creation hook all happen inside New.
    ferrox::Ref<MatchmakingViewModel> Screen(bool offline = false) {
        // Takes the rules from s_rules, since a Static callback has no access to the fixture's own
        // field.
        auto opponents = PvpOpponentItemViewModelFactory::Static([](PvpOpponentRef opponent) {
            return ferrox::Ref<IPvpOpponentItemViewModel>(PvpOpponentItemViewModel::New(
                s_rules, opponent, System::Action<>::Static([] { Log().push_back("solo"); }),
                System::Action<>::Static([] { Log().push_back("social"); }), Refill()));
        });
        auto ranks = MatchmakingRankFactory::Static([](InfluenceRankRefRef rank) {
            return ferrox::Ref<IPvpRankItemViewModel>(PvpRankItemViewModel::New(s_rules, rank));
        });
        // False blocks the screen and true releases it. The tests count these two words to prove
        // that the calls come in pairs.
        auto enable = UIIoC::Game::Common::EnableScreenCommand::Static(
            [](bool on) { Log().push_back(on ? "release" : "block"); });
        // Logs caption and text joined by a bar, and returns a null action in the place of one
        // that would close the dialog.
        auto message = UIIoC::Game::Common::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef text, ferrox::Ref<System::Action<>>) {
                Log().push_back("message " + Text(caption) + "|" + Text(text));
                return ferrox::Ref<System::Action<>>();
            });
        screen = MatchmakingViewModel::New(
            rules, orders, audio, opponents, ranks, enable, events,
            System::Action<>::Static([] { Log().push_back("help"); }), message, offline);
        return screen;
    }
    ferrox::Ref<M::Reference::Pvp::InfluenceRankRef> Rank(const char* id) {
        return reference->Get<M::Reference::Pvp::InfluenceRankRef>(S(id));
    }
    // Compares whole lines, not parts of them: "find" would not count "find 3".
    std::int32_t Count(const char* entry) {
        std::int32_t n = 0;
        for (const auto& line : Log())
            n += line == entry ? 1 : 0;
        return n;
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    ferrox::Ref<RequestOrders> orders;
    ferrox::Ref<Audio::Testing::RecordingAudioManager> audio;
    ferrox::Ref<Services::Analytics::GameEvents> events;
    // Null means that there is no screen left to destroy; TearDown relies on this.
    ferrox::Ref<MatchmakingViewModel> screen;
};

TEST_F(MatchmakingTest, OpeningAsksForOpponentsBlockedUntilTheAnswerAndPlaysTheMusic) {
    // The hook is added before the screen exists because it fires during the screen's making.
    // Added afterwards, it would miss the creation.
    rules->AddExclusion(Ex::UI_OnScreenCreated::Create(
        UIScreen::PvpMain,
        ferrox::Ref<System::Action<UIScreen>>(System::Action<UIScreen>::Static(
            [](UIScreen s) { Log().push_back("created " + std::to_string(int(s))); }))));
    Screen();
    // The order is the point of this check. The block comes before the request, since the answer
    // may arrive inside that call and must find a block to release. The creation hook and the
    // music follow. The numbers after "feature" and "created" are enum values cast to int, so
    // reordering those enums changes the expected strings.
    EXPECT_EQ(Log(), (std::vector<std::string>{"block", "feature 1", "find 3", "created 5",
                                               "music Gameplay_PVP"}));
    EXPECT_TRUE(screen->IsWaiting());
    // The answer is stored by the facade before it calls back; the list shows it.
    Offer({Opponent("ann", 1, "", 1), Opponent("bob", 2, "Owls", 4)});
    // The answer carries an empty list, yet two opponents show below: the screen lists what the
    // rules hold, not what the callback is given.
    orders->callback->Invoke(Tarnwick::Game::Play::PlayOrdersTypes::OpponentList::Element::New());
    EXPECT_FALSE(screen->IsWaiting());
    EXPECT_EQ(Count("release"), 1);
    EXPECT_EQ(screen->opponents()->get_Count(), 2);
    // The operation's end after the answer releases nothing more.
    orders->operation->Execute();
    EXPECT_EQ(Count("release"), 1);
}

// The facade calls nothing when the request fails: the block ends with the request's operation,
// and a screen left while it waits gives its block back; each block is released exactly once.
TEST_F(MatchmakingTest, EveryWayTheRequestEndsReleasesTheBlockOnce) {
    struct Case {
        const char* name;
        int end; // 0 operation ends without an answer, 1 screen left, 2 answered at once
    };
    // In "failed" the operation alone has to release the block. In "left" Destroy releases it, and
    // the operation ending afterwards must add nothing. In "offline" the answer comes while the
    // screen is being made, so the block is already gone when Screen() returns.
    for (const Case c : {Case{"failed", 0}, Case{"left", 1}, Case{"offline", 2}}) {
        SCOPED_TRACE(c.name);
        Log().clear();
        orders->answerAtOnce = c.end == 2;
        Screen();
        if (c.end == 0) {
            EXPECT_TRUE(screen->IsWaiting());
            orders->operation->Execute();
        } else if (c.end == 1) {
            screen->Destroy();
            orders->operation->Execute();
        }
        // In the "left" case this asks a screen that is already destroyed; it must still give an
        // answer, and that answer is no.
        EXPECT_FALSE(screen->IsWaiting());
        EXPECT_EQ(Count("block"), 1);
        EXPECT_EQ(Count("release"), 1);
        // A late answer after all that releases nothing more.
        orders->callback->Invoke(
            Tarnwick::Game::Play::PlayOrdersTypes::OpponentList::Element::New());
        EXPECT_EQ(Count("release"), 1);
        // For "left" this is the second Destroy on the same screen, so the view model has to
        // accept being destroyed twice.
        screen->Destroy();
        screen = nullptr;
    }
}

// Offline the search answers no one: the screen says the duels need the network, through the
// shell's message dialog; a list with opponents, or an empty answer online, says nothing. The
// offline answer comes inside the screen's making: the message opens once the making is done,
// over what the tutorial opened on the screen's creation (its nickname dialog).
TEST_F(MatchmakingTest, AnEmptyOfflineSearchSaysTheNetworkIsNeeded) {
    rules->AddExclusion(Ex::UI_OnScreenCreated::Create(
        UIScreen::PvpMain,
        ferrox::Ref<System::Action<UIScreen>>(System::Action<UIScreen>::Static(
            [](UIScreen s) { Log().push_back("created " + std::to_string(int(s))); }))));
    // Caption and text are string ids, because the message command receives them before any
    // translation.
    const std::string said = "message IDS_TITLE_ATTENTION|IDS_NETWORK_NEEDED";
    struct Case {
        const char* name;
        bool offline;
        bool atOnce;
        int found;
        std::vector<std::string> expected; // the log from the creation on
    };
    const Case cases[] = {
        {"offline, at once", true, true, 0, {"created 5", "music Gameplay_PVP", said}},
        {"offline, later, no one", true, false, 0, {"created 5", "music Gameplay_PVP", said}},
        {"offline, later, one", true, false, 1, {"created 5", "music Gameplay_PVP"}},
        {"online, no one", false, false, 0, {"created 5", "music Gameplay_PVP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        orders->answerAtOnce = c.atOnce;
        Screen(c.offline);
        if (!c.atOnce) {
            // The found opponents go to the callback and not into the rules, whose own offer stays
            // empty in all four cases. The message therefore depends on the list handed to the
            // callback: one bare opponent in it is enough to keep the screen silent.
            auto found = Tarnwick::Game::Play::PlayOrdersTypes::OpponentList::Element::New();
            for (int i = 0; i < c.found; ++i)
                found->Add(ferrox::New<PvpOpponent>());
            orders->callback->Invoke(found);
        }
        EXPECT_FALSE(screen->IsWaiting());
        // Keeps the lines that begin with "created", "music" or "message"; rfind with position 0
        // is a prefix test. The block, request and release lines are left out because the two
        // tests above check them, and here just the order of hook, music and message matters.
        std::vector<std::string> seen;
        for (const std::string& line : Log())
            if (line.rfind("created", 0) == 0 || line.rfind("music", 0) == 0 ||
                line.rfind("message", 0) == 0)
                seen.push_back(line);
        EXPECT_EQ(seen, c.expected);
        screen->Destroy();
        screen = nullptr;
    }
}

TEST_F(MatchmakingTest, HeaderShowsRankInfluenceAndRecord) {
    Screen();
    EXPECT_EQ(Text(screen->rankIcon()->get_value()), "rank1");
    EXPECT_EQ(screen->influence()->get_value(), 150);
    // With 150 influence the current rank is 1, and the bar ends at the need of the next rank,
    // 400.
    EXPECT_EQ(screen->influenceMax()->get_value(), 400);
    EXPECT_EQ(screen->wins()->get_value(), 7);
    EXPECT_EQ(screen->losses()->get_value(), 2);
    EXPECT_EQ(screen->finishingMovesPerformed()->get_value(), 4);
    EXPECT_EQ(screen->timesBeingFinishingMoveVictim()->get_value(), 1);
    EXPECT_TRUE(screen->isScrollEnabled()->get_value());
    EXPECT_TRUE(screen->isHelpButtonVisible()->get_value());
    EXPECT_FALSE(screen->isInfluenceTabLocked()->get_value());
    // At the top of the ladder the bar's end is the current rank's own need.
    state->curStats->set_Item(CoreStat::Influence, 1000);
    // The stat was written straight into the state, which tells no one. ThrowEvent is the signal
    // that makes the view models read it again. With 1000 the player is past the 900 of rank 3 and
    // there is no next rank to aim at.
    rules->ThrowEvent();
    EXPECT_EQ(Text(screen->rankIcon()->get_value()), "rank3");
    EXPECT_EQ(screen->influenceMax()->get_value(), 900);
    screen->ShowHelp();
    EXPECT_EQ(Count("help"), 1);
}

TEST_F(MatchmakingTest, TutorialSwitchesAndTheLockedInfluenceTab) {
    Screen();
    // Shows first that the tab does change while it is unlocked. Without this step the last check
    // would also pass for a tab that had never left the opponents.
    screen->tab()->set_value(Tab::Influence);
    EXPECT_EQ(screen->tab()->get_value(), Tab::Influence);
    rules->AddExclusion(Ex::UI_DisableElement::Create(UIElement::PvpMenuScroll));
    rules->AddExclusion(Ex::UI_HideElement::Create(UIElement::HelpButton));
    rules->AddExclusion(Ex::UI_DisableElement::Create(UIElement::PvpInfluenceButton));
    // One signal after all three switches is enough, as the getters work out their values from the
    // exclusions in force at that moment.
    rules->ThrowEvent();
    EXPECT_FALSE(screen->isScrollEnabled()->get_value());
    EXPECT_FALSE(screen->isHelpButtonVisible()->get_value());
    EXPECT_TRUE(screen->isInfluenceTabLocked()->get_value());
    // Reading the tab while the influence tab is locked takes it back to the opponents.
    EXPECT_EQ(screen->tab()->get_value(), Tab::Opponents);
}

TEST_F(MatchmakingTest, LadderStatesAndRewards) {
    Screen();
    auto list = screen->ranks();
    ASSERT_EQ(list->get_Count(), 4);
    struct Row {
        State state;
        const char* icon;
        std::int32_t influence;
        bool hasReward;
        std::int32_t items;
        const char* name;
        Rarity rarity;
    };
    // Rank 0 shows no reward although its record grants 9 points. Rank 1 has two gears, so the
    // count is 2 and its 5 points are not part of it; the name and rarity come from g_blade, which
    // sorts before g_coat although the record lists it second. Ranks 2 and 3 share a reward
    // without gear, so the count is its 3 attribute points and the rarity falls back to Common.
    const Row rows[] = {
        {State::Achieved, "rank0", 0, false, 0, "Attribute Points", Rarity::Common},
        {State::Current, "rank1", 100, true, 2, "Blade", Rarity::Epic},
        {State::NotAchieved, "rank2", 400, true, 3, "Attribute Points", Rarity::Common},
        {State::NotAchieved, "rank3", 900, true, 3, "Attribute Points", Rarity::Common},
    };
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto item = list->get_Item(i);
        EXPECT_EQ(item->state()->get_value(), rows[i].state);
        EXPECT_EQ(Text(item->battleRankIcon()->get_value()), rows[i].icon);
        EXPECT_EQ(item->influence()->get_value(), rows[i].influence);
        EXPECT_EQ(item->hasReward()->get_value(), rows[i].hasReward);
        EXPECT_EQ(item->numerOfItems()->get_value(), rows[i].items);
        EXPECT_EQ(Text(item->itemName()->get_value()), rows[i].name);
        EXPECT_EQ(item->itemRarity()->get_value(), rows[i].rarity);
    }
    // Climbing a rank moves the states and keeps the items.
    auto second = list->get_Item(1);
    // 450 is past the 400 of rank 2 but short of the 900 of rank 3, so rank 2 becomes the current
    // one and rank 1 an achieved one.
    state->curStats->set_Item(CoreStat::Influence, 450);
    rules->ThrowEvent();
    // Compares the objects themselves: an equal but newly made item would fail here.
    EXPECT_EQ(list->get_Item(1).Get(), second.Get());
    EXPECT_EQ(second->state()->get_value(), State::Achieved);
    EXPECT_EQ(list->get_Item(2)->state()->get_value(), State::Current);
}

TEST_F(MatchmakingTest, OpponentItemShowsTheOfferAndItsRank) {
    auto bob = Item(Opponent("b[ff0000]ob", 2, "Owls", 4));
    // The view model hands on the nickname as typed, brackets included. Escaping belongs to the
    // view, and doing it here too would escape the name twice.
    EXPECT_EQ(Text(bob->name()->get_value()), "b[ff0000]ob");
    EXPECT_EQ(Text(bob->photo()->get_value()), "leader_icon");
    EXPECT_EQ(Text(bob->photoBackground()->get_value()), "leader_bg");
    EXPECT_EQ(Text(bob->classIcon()->get_value()), "class_hacker");
    EXPECT_EQ(bob->trainingLevel()->get_value(), 3);
    EXPECT_EQ(bob->level()->get_value(), 12);
    // The members count includes the opponent, so 4 members make 3 allies. The lone player below
    // has a count of 1 and therefore 0 allies.
    EXPECT_EQ(bob->allies()->get_value(), 3);
    EXPECT_TRUE(bob->isInAlliance()->get_value());
    EXPECT_EQ(Text(bob->rankIcon()->get_value()), "rank2");
    // No team leader: no photo, but everything else; an empty alliance is no alliance.
    auto lone = Item(Opponent("lone", 1, "", 1, nullptr));
    // The missing pictures are null strings, not empty ones.
    EXPECT_FALSE(lone->photo()->get_value());
    EXPECT_FALSE(lone->photoBackground()->get_value());
    EXPECT_EQ(Text(lone->name()->get_value()), "lone");
    EXPECT_EQ(Text(lone->rankIcon()->get_value()), "rank1");
    EXPECT_FALSE(lone->isInAlliance()->get_value());
    EXPECT_EQ(lone->allies()->get_value(), 0);
    bob->Destroy();
    lone->Destroy();
}

// A rating is 64 bits: beyond 32 bits it names the top or the bottom rank, and the getter never
// fails.
TEST_F(MatchmakingTest, RatingsBeyondThirtyTwoBitsTakeTheEndRanks) {
    // The ratings are picked so that cutting them to 32 bits gives a wrong rank. The low 32 bits
    // of 2^40 are zero, which would name rank 0 instead of the top. 2147483648 would turn into the
    // lowest negative number, and -2147483649 into 2147483647, the opposite end each time. The
    // rating 3 is the ordinary case, within the ladder.
    const std::int64_t big = std::int64_t{1} << 40;
    struct Case {
        std::int64_t rating;
        const char* icon;
    } cases[] = {{big, "rank3"},
                 {-big, "rank0"},
                 {std::int64_t{2147483647} + 1, "rank3"},
                 {std::int64_t{-2147483647} - 2, "rank0"},
                 {3, "rank3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        auto item = Item(Opponent("x", c.rating, "", 1));
        ferrox::StringRef icon;
        EXPECT_NO_THROW(icon = item->rankIcon()->get_value());
        EXPECT_EQ(Text(icon), c.icon);
        item->Destroy();
    }
}

TEST_F(MatchmakingTest, DuelButtonsFollowTheTutorial) {
    auto first = Item(Opponent("a", 1, "", 1));
    auto second = Item(Opponent("b", 1, "", 1));
    // As the list view does: the item is read when it is made, then told its place; the stored
    // index shows from the next change signal on.
    EXPECT_EQ(second->index()->get_value(), 0);
    second->SetIndex(1);
    EXPECT_EQ(second->index()->get_value(), 0);
    rules->ThrowEvent();
    EXPECT_EQ(second->index()->get_value(), 1);
    struct Case {
        const char* name;
        bool onlyOne, disabled;
        bool firstDuel, firstSocial, secondDuel, secondSocial;
    } cases[] = {{"free", false, false, true, true, true, true},
                 {"only one", true, false, true, false, false, false},
                 {"disabled", true, true, false, false, false, false}};
    // The exclusions pile up from one case to the next, as none is removed, so the order of the
    // rows matters: "disabled" runs with the only-one switch still on. With that switch alone, the
    // item at index 0 keeps its duel button and loses the social one, while the item at index 1
    // loses both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third case wants this exclusion too and finds it in place from the second, so it is
        // not added twice.
        if (c.onlyOne && !rules->GetExclusions()->Has<Ex::UI_EnableOnlyOneDuelButton>())
            rules->AddExclusion(ferrox::New<Ex::UI_EnableOnlyOneDuelButton>());
        if (c.disabled)
            rules->AddExclusion(Ex::UI_DisableElement::Create(UIElement::PvpOpponentListButtons));
        rules->ThrowEvent();
        EXPECT_EQ(first->isDuelButtonEnabled()->get_value(), c.firstDuel);
        EXPECT_EQ(first->isSocialButtonEnabled()->get_value(), c.firstSocial);
        EXPECT_EQ(second->isDuelButtonEnabled()->get_value(), c.secondDuel);
        EXPECT_EQ(second->isSocialButtonEnabled()->get_value(), c.secondSocial);
    }
    first->Destroy();
    second->Destroy();
}

// A duel needs one PvP energy: with none the refill dialog opens instead.
TEST_F(MatchmakingTest, DuelsStartOnlyWithEnergy) {
    auto ann = Item(Opponent("ann", 1, "", 1));
    struct Case {
        std::int32_t energy;
        std::vector<std::string> log;
    } cases[] = {{0, {"refill energy", "refill energy"}}, {1, {"solo ann", "social ann"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        Log().clear();
        // Changed without a ThrowEvent on purpose of the check: the energy has to be read when the
        // button is pressed, not taken from an earlier signal. With 1 energy both duels go
        // through, since the callbacks here spend none; with 0 each press opens the refill dialog.
        state->curStats->set_Item(CoreStat::EPvP, c.energy);
        ann->StartSolo();
        ann->StartSocial();
        EXPECT_EQ(Log(), c.log);
    }
    ann->Destroy();
}

TEST_F(MatchmakingTest, OpponentListKeepsItemsByOfferAndDropsTheGone) {
    auto ann = Opponent("ann", 1, "", 1);
    auto bob = Opponent("bob", 1, "", 1);
    // Offered before the screen is made, so the list is filled from what the rules already hold,
    // without any answer from the request.
    Offer({ann, bob});
    Screen();
    auto list = screen->opponents();
    ASSERT_EQ(list->get_Count(), 2);
    auto annItem = list->get_Item(0);
    // The same offers again after a newcomer: the old items stay, one new item comes.
    auto cat = Opponent("cat", 1, "", 1);
    // The newcomer stands first, which moves ann from place 0 to place 1. The list follows the
    // order of the offer and takes each kept item along to its new place. The test goes on reading
    // the same list object, so the changes must be made in place.
    Offer({cat, ann, bob});
    EXPECT_EQ(list->get_Count(), 3);
    EXPECT_EQ(Text(list->get_Item(0)->name()->get_value()), "cat");
    EXPECT_EQ(list->get_Item(1).Get(), annItem.Get());
    // A fresh request gives new state objects: new items, even for the same player.
    auto annAgain = Opponent("ann", 1, "", 1);
    // The id is again "id-ann", but the opponent is another object. Items are matched by object
    // and not by id, so old values cannot linger in a kept item.
    Offer({annAgain});
    ASSERT_EQ(list->get_Count(), 1);
    EXPECT_NE(list->get_Item(0).Get(), annItem.Get());
    // An offer without a team leader is not listed.
    Offer({Opponent("ghost", 1, "", 1, nullptr), annAgain});
    // Two opponents were offered and one is listed; the ghost takes up no place in the list.
    EXPECT_EQ(list->get_Count(), 1);
}

// ---- the views

ferrox::Ref<OndraEngine::GameObject> Child(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                           const char* name) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// An opponent item as the prefab "PvpOpponentItem" holds it (pictures bind nothing).
ferrox::Ref<PvpOpponentItemView> NewOpponentView() {
    // The references a prefab would carry are set by hand here. When the view starts to read
    // another widget, this function needs a child for it.
    auto go = OndraEngine::GameObject::New(S("PvpOpponentItem").Get());
    auto view = go->AddComponent<PvpOpponentItemView>();
    view->NameLabel = Child(go, "Name")->AddComponent<UILabel>();
    view->LevelLabel = Child(go, "Level")->AddComponent<UILabel>();
    view->AlliesLabel = Child(go, "Allies")->AddComponent<UILabel>();
    view->InAllianceGroup = Child(go, "InAlliance");
    view->NotInAllianceGroup = Child(go, "NotInAlliance");
    view->StartSoloButton = Child(go, "Solo")->AddComponent<UIButton>();
    view->StartSocialButton = Child(go, "Social")->AddComponent<UIButton>();
    view->AlphaCurve = go->AddComponent<UIAnimationCurvesColor>();
    view->PositionCurve = go->AddComponent<UIAnimationCurvesPosition>();
    view->BrightnessCurve = go->AddComponent<UIAnimationCurvesColor>();
    // The name given here is temporary: the view renames this object after the item's index.
    view->ArrowDummy = Child(go, "Arrow");
    return view;
}

ferrox::Ref<PvpRankItemView> NewRankView() {
    auto go = OndraEngine::GameObject::New(S("PvpRankItem").Get());
    auto view = go->AddComponent<PvpRankItemView>();
    view->RewardLabel = Child(go, "Reward")->AddComponent<UILabel>();
    view->RankIcon = Child(go, "Icon")->AddComponent<UISprite>();
    view->BackgroundSprite = Child(go, "Background")->AddComponent<UISprite>();
    // The colour is white for any rarity, which is where the FFFFFF in the expected reward text
    // comes from.
    view->Setup(Common::Mappers::RarityToColor::Static(
        [](Rarity) { return OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f); }));
    return view;
}

// Adds the view and its object tree to the play setup of the base. The view is left unbound, so
// that a test can offer opponents or change the factories first and then set the view model, which
// is when the item views are made.
class MatchmakingViewTest : public MatchmakingTest {
protected:
    void SetUp() override {
        MatchmakingTest::SetUp();
        root = OndraEngine::GameObject::New(S("PvpMatchmakingScreen").Get());
        view = root->AddComponent<MatchmakingView>();
        view->OpponentsGroup = Child(root, "Opponents");
        view->InfluenceGroup = Child(root, "Influence");
        // Each grid hangs under its tab's group, so switching a group off hides the items with it.
        view->OpponentsGrid = Child(view->OpponentsGroup, "Grid")->AddComponent<UIGrid>();
        view->RanksGrid = Child(view->InfluenceGroup, "Grid")->AddComponent<UIGrid>();
        view->WinsLabel = Child(root, "Wins")->AddComponent<UILabel>();
        view->InfluenceLabel = Child(root, "InfluenceLabel")->AddComponent<UILabel>();
        view->HelpButton = Child(root, "Help")->AddComponent<UIButton>();
        // The factories have to be in place before a view model is set, because binding asks them
        // for the item views.
        view->Setup(MatchmakingOpponentViewFactory::Static([] { return NewOpponentView(); }),
                    MatchmakingRankViewFactory::Static([] { return NewRankView(); }));
    }
    void TearDown() override {
        // The teardown runs from the outside in: the view lets go of its view model, then its
        // objects are destroyed, and the base destroys the screen last. In another order the view
        // could still be bound to a screen that is gone.
        if (view)
            view->set_viewModel(nullptr);
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        MatchmakingTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<MatchmakingView> view;
};

TEST_F(MatchmakingViewTest, OpponentsStandInTheirGridAndOnlyTheFirstFiveFadeIn) {
    // Six opponents, one more than the number that fade in, so both sides of the limit are
    // covered.
    Offer({Opponent("a[b]x", 1, "Owls", 3), Opponent("b", 1, "", 1), Opponent("c", 1, "", 1),
           Opponent("d", 1, "", 1), Opponent("e", 1, "", 1), Opponent("f", 1, "", 1)});
    view->set_viewModel(Screen());
    auto grid = view->OpponentsGrid->get_transform();
    ASSERT_EQ(grid->get_childCount(), 6);
    // Each entry starts a tenth of a second after the one before it, beginning at one second.
    const float delays[] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f};
    for (std::int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto item = grid->GetChild(i)->get_gameObject()->GetComponent<PvpOpponentItemView>();
        ASSERT_TRUE(item);
        // The object names are the index padded to three digits, "000" to "005", so sorting by
        // name gives the order of the offer.
        EXPECT_EQ(Text(item->get_gameObject()->get_name()), "00" + std::to_string(i));
        if (i < 5) {
            EXPECT_NEAR(item->AlphaCurve->Delay, delays[i], 1e-5f);
            EXPECT_TRUE(item->AlphaCurve->get_Playing());
        } else {
            EXPECT_FALSE(item->AlphaCurve->get_Playing());
        }
    }
    auto first = grid->GetChild(0)->get_gameObject()->GetComponent<PvpOpponentItemView>();
    // The nickname is the other player's text: upper-cased, its brackets escaped.
    EXPECT_EQ(Text(first->NameLabel->get_text()), "A[[]B]X");
    EXPECT_TRUE(first->InAllianceGroup->get_activeSelf());
    EXPECT_FALSE(first->NotInAllianceGroup->get_activeSelf());
    // The arrow dummies follow the stored index from the next change signal on.
    rules->ThrowEvent();
    auto last = grid->GetChild(5)->get_gameObject()->GetComponent<PvpOpponentItemView>();
    // The last entry has index 5, written with two digits. Until the signal above, the name would
    // still follow the index the item had when it was made.
    EXPECT_EQ(Text(last->ArrowDummy->get_name()), "05PvpDuelButton_ArrowDummy");
    // Only the end of the label is checked, the closed colour tag and the 7 wins, so the wording
    // of the caption in front of it does not matter.
    EXPECT_NE(Text(view->WinsLabel->get_text()).find(":[-]7"), std::string::npos);
    EXPECT_EQ(Text(view->InfluenceLabel->get_text()), "150/400");
}

// Item views come from their factories wherever the prefab put them; under their grid they
// stand at its origin, unrotated, at unit scale, in its layer.
TEST_F(MatchmakingViewTest, ItemViewsTakeANeutralPlaceUnderTheirGrid) {
    auto displaced = [](ferrox::Ref<OndraEngine::Transform> t) {
        t->set_localPosition(OndraEngine::Vector3(5.0f, -7.0f, 2.0f));
        t->set_localScale(OndraEngine::Vector3(2.0f, 2.0f, 2.0f));
        t->set_localRotation(OndraEngine::Quaternion::Euler(0.0f, 0.0f, 30.0f));
    };
    // The factory lambdas below may not capture, so they reach the helper through a static
    // pointer. The unary plus turns the lambda, which captures nothing either, into a plain
    // function pointer.
    static void (*s_displace)(ferrox::Ref<OndraEngine::Transform>) = +displaced;
    view->Setup(MatchmakingOpponentViewFactory::Static([] {
                    auto item = NewOpponentView();
                    s_displace(item->get_transform());
                    return item;
                }),
                MatchmakingRankViewFactory::Static([] {
                    auto item = NewRankView();
                    s_displace(item->get_transform());
                    return item;
                }));
    // Set on the grids alone and not on the items, so an item found in layer 5 must have taken it
    // from its grid.
    view->OpponentsGrid->get_gameObject()->set_layer(5);
    view->RanksGrid->get_gameObject()->set_layer(5);
    Offer({Opponent("a", 1, "", 1)});
    view->set_viewModel(Screen());
    for (auto grid : {view->OpponentsGrid->get_transform(), view->RanksGrid->get_transform()}) {
        ASSERT_GT(grid->get_childCount(), 0);
        auto item = grid->GetChild(0);
        const OndraEngine::Vector3 scale = item->get_localScale();
        const OndraEngine::Quaternion turn = item->get_localRotation();
        EXPECT_EQ(scale.x, 1.0f);
        EXPECT_EQ(scale.y, 1.0f);
        EXPECT_EQ(scale.z, 1.0f);
        // A unit quaternion with w equal to 1 is no rotation at all. The 30 degrees given by the
        // factory would leave w at cos 15, about 0.966.
        EXPECT_FLOAT_EQ(turn.w, 1.0f);
        EXPECT_EQ(item->get_gameObject()->get_layer(), 5);
    }
    // The rank items do not move; the opponent entries may slide in from their curve's start.
    const OndraEngine::Vector3 at =
        view->RanksGrid->get_transform()->GetChild(0)->get_localPosition();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
}

TEST_F(MatchmakingViewTest, TabsSwitchTheGroupsAndTheRanksShowTheirRewards) {
    view->set_viewModel(Screen());
    EXPECT_TRUE(view->OpponentsGroup->get_activeSelf());
    EXPECT_FALSE(view->InfluenceGroup->get_activeSelf());
    // No ThrowEvent follows: the tab signals its own change, and the view must switch the groups
    // from that.
    screen->tab()->set_value(Tab::Influence);
    EXPECT_FALSE(view->OpponentsGroup->get_activeSelf());
    EXPECT_TRUE(view->InfluenceGroup->get_activeSelf());
    auto ranks = view->RanksGrid->get_transform();
    ASSERT_EQ(ranks->get_childCount(), 4);
    auto zero = ranks->GetChild(0)->get_gameObject()->GetComponent<PvpRankItemView>();
    auto two = ranks->GetChild(2)->get_gameObject()->GetComponent<PvpRankItemView>();
    // Rank 0 has no reward to show, so the whole label object is switched off instead of being
    // left with empty text.
    EXPECT_FALSE(zero->RewardLabel->get_gameObject()->get_activeSelf());
    // The count stands in its own colour with a multiplication sign, then the upper-cased name in
    // the colour from the rarity mapper, which is white in this setup. Each part closes its colour
    // tag, so the first does not run into the second.
    EXPECT_EQ(Text(two->RewardLabel->get_text()), "[00FFFF]3\u00D7[-][FFFFFF]ATTRIBUTE POINTS[-]");
    // A rank not reached yet shows its icon half transparent.
    EXPECT_FLOAT_EQ(two->RankIcon->get_alpha(), 0.5f);
    rules->AddExclusion(Ex::UI_HideElement::Create(UIElement::HelpButton));
    rules->ThrowEvent();
    EXPECT_FALSE(view->HelpButton->get_gameObject()->get_activeSelf());
}

// The game's container: the matchmaking state factory is the screen's (its screen under the main
// bar's title), not the shell's empty one; the result dialog's factory is registered.
TEST_F(MatchmakingTest, TheCompositionUsesTheMatchmakingScreen) {
    // Drops any container an earlier test left behind, so the composition is built anew under the
    // setting on the next line. The emulation is switched on before the container is asked for,
    // because services may be chosen while it is built.
    DI::Injector::ResetForTests();
    Registry::SetUseOfflineEmulation(true);
    auto game = DI::Injector::GetContainerInstance();
    ObjectRef state = game->Resolve<Common::PvpMatchmakingUIStateFactory>()->Invoke();
    ASSERT_TRUE(state);
    // The factory returns a general object, so the kind of state is told from its class name. A
    // mismatch prints the full name to show what was built instead.
    EXPECT_NE(std::string(state->GetClass()->FullName()).find("MultiState"), std::string::npos)
        << state->GetClass()->FullName();
    // The finishing move's result dialog: a startable dialog state per call.
    ObjectRef result = game->Resolve<Execution::ExecutionResultUIStateFactory>()->Invoke(
        System::Action<>::Static([] {}), System::Action<>::Static([] {}));
    ASSERT_TRUE(result);
    EXPECT_NE(std::string(result->GetClass()->FullName()).find("StartableUIState"),
              std::string::npos)
        << result->GetClass()->FullName();
    // Disposed and then reset, so the next test to ask for the container does not get this
    // finished one.
    game->Dispose();
    DI::Injector::ResetForTests();
}

// The game's container: the battle's state factory is the screen's (a battle screen beside its
// finishing-move machine), for both kinds and both ways back; the finishing moves' state is the
// dialog beside its result machine; the globe's state is the overview beside its dialog machine.
TEST_F(MatchmakingTest, TheCompositionUsesTheBattleFinishingMovesAndGlobeScreens) {
    DI::Injector::ResetForTests();
    Registry::SetUseOfflineEmulation(true);
    auto game = DI::Injector::GetContainerInstance();
    // A null state gives false instead of being dereferenced, so a factory that returns nothing
    // shows up as a failed check and the test goes on to the others.
    auto isMulti = [](const ObjectRef& state) {
        return state &&
               std::string(state->GetClass()->FullName()).find("MultiState") != std::string::npos;
    };
    for (auto type : {Common::PvpType::SOLO, Common::PvpType::SOCIAL}) {
        ObjectRef battle = game->Resolve<Common::PvpBattleUIStateFactory>()->Invoke(
            type, System::Action<>::Static([] {}));
        EXPECT_TRUE(isMulti(battle)) << static_cast<int>(type);
    }
    EXPECT_TRUE(isMulti(game->Resolve<Execution::ExecutionUIStateFactory>()->Invoke(
        System::Action<>::Static([] {}))));
    EXPECT_TRUE(game->Resolve<ShowExecution>());
    // This state is resolved by name through the general state interface; the string has to match
    // the registered name exactly.
    EXPECT_TRUE(isMulti(game->Resolve<UIIoC::Common::Fsm::IState>(S("GlobeUIState"))));
    // Each resolution of a maker is a new one.
    EXPECT_NE(game->Resolve<PvpGearItemFactory>().Get(), game->Resolve<PvpGearItemFactory>().Get());
    game->Dispose();
    DI::Injector::ResetForTests();
}

// The battle state: the finishing moves open over the battle on the first EvtShowExecution only,
// close before the battle when it is left, and every new fight starts with them closed.
std::vector<std::string>& MovesLog() {
    static std::vector<std::string> log;
    return log;
}

TEST_F(MatchmakingTest, TheBattleOpensItsFinishingMovesOnceAndClosesThemFirst) {
    namespace Fsm = UIIoC::Common::Fsm;
    using Strings = std::vector<std::string>;
    MovesLog().clear();
    // A small container of its own instead of the game's. The finishing moves are replaced by a
    // state that logs its entry and exit, which makes their opening and closing visible without
    // any screen.
    auto c = DI::Container::New();
    c->Register<Execution::ExecutionUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return Execution::ExecutionUIStateFactory::Static([](Common::CloseAction) {
            return Common::StateRef(Fsm::DelegateState::New(
                System::Action<>::Static([] { MovesLog().push_back("moves in"); }),
                System::Action<>::Static([] { MovesLog().push_back("moves out"); })));
        });
    });
    PvpBattleRegistration registration;
    registration.Register(c.Get());
    ObjectRef battle = c->Resolve<Common::PvpBattleUIStateFactory>()->Invoke(
        Common::PvpType::SOLO, System::Action<>::Static([] {}));
    // The factory returns a plain object, while entering, leaving and sending events go through
    // the state interface. If the cast fails the test stops here, as everything below needs the
    // pointer.
    auto* state = dynamic_cast<Fsm::IState*>(battle.Get());
    ASSERT_NE(state, nullptr);
    // Both fights run on the same state object. The second pass proves that leaving the battle
    // also resets the moves: if they still counted as open, the event would log nothing.
    for (int fight = 1; fight <= 2; ++fight) {
        state->Enter();
        EXPECT_EQ(MovesLog(), Strings{}) << fight;
        state->Dispatch(ferrox::New<EvtShowExecution>());
        state->Dispatch(ferrox::New<EvtShowExecution>()); // already open: nothing more
        EXPECT_EQ(MovesLog(), Strings{"moves in"}) << fight;
        state->Exit();
        EXPECT_EQ(MovesLog(), (Strings{"moves in", "moves out"})) << fight;
        MovesLog().clear();
    }
    c->Dispose();
}

// Another player's nickname shows exactly as typed, upper-cased: its brackets open no markup.
// Script strings and colours: the run time is started.
class MatchmakingTexts : public EngineApiTest {};

TEST_F(MatchmakingTexts, NicknamesShowLiterally) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"b[ff0000]ob", "B[FF0000]OB"}, {"[b]x[/b]", "[B]X[/B]"}, {"ann", "ANN"}};
    for (const Case& c : cases) {
        ferrox::StringRef label = LiteralUpper(S(c.typed));
        const std::u16string text(label->View());
        // Stripping the markup from the escaped label must give back the typed name in capitals,
        // so the escape characters themselves never reach the reader.
        EXPECT_EQ(Text(ferrox::NewStringUtf16(UI::Widgets::StripMarkup(text))), c.shown) << c.typed;
        const auto runs = UI::Widgets::ParseMarkup(text);
        // One run with default style means the text was read as a single plain piece. Had [b] or a
        // colour tag in the name taken effect, there would be a bold or coloured run instead.
        ASSERT_EQ(runs.size(), 1u) << c.typed;
        EXPECT_FALSE(runs[0].bold);
        EXPECT_EQ(runs[0].color, UI::Widgets::MarkupColor{});
    }
    // A null nickname is accepted and gives an empty text.
    EXPECT_EQ(Text(LiteralUpper(nullptr)), "");
}

TEST_F(MatchmakingTexts, RankColoursAsHexDigits) {
    EXPECT_EQ(PvpRankItemView::ColorToHex(OndraEngine::Color(1, 1, 1, 1)), "FFFFFF");
    // Half of 255 is 127.5, and it is cut to 127, which is 7F; rounding up would give 80. The
    // alpha of 0 leaves no trace, as the result holds just the six digits of red, green and blue.
    EXPECT_EQ(PvpRankItemView::ColorToHex(OndraEngine::Color(0.5f, 0, 1, 0)), "7F00FF");
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing

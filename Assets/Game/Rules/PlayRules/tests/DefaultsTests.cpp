// New player and bot states built from the new-game constants: the table of resulting values,
// passports, presets, the first loyalty-cap period, classes, and the bot's overlay.
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

// The base catalogue of these tests; some append further records to it. In newgame_AGNT the number
// after the colon is a count of copies (a:2 is two copies of a), while in a bot's agentIds it is a
// training level (x:4 is x at level 4). The three bots cover an agent new to the state, an agent
// the new game already gives, and no agents at all.
const char* kNewGame = R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="a" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="b" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="x" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="GearRef" id="knife"/>
    <r refClass="ItemRef" id="gem"/>
    <r refClass="FacilityRef" id="safe" effectIds="" facilityType="Safe" tag="safe"/>
    <r refClass="FacilityUpgradeRef" id="safe1" tag="safe" level="1" upgCost="10" upgTime="60" safeCapacity="300"/>
    <r refClass="FactionRef" id="fa"/>
    <r refClass="FactionRef" id="fb"/>
    <r refClass="PlayerClassRef" id="c1"/>
    <r refClass="PlayerClassRef" id="c2"/>
    <r refClass="PlayerClassRef" id="c3"/>
    <r refClass="BotGameRef" id="bot" level="4" influence="25" sc="777" offense="9" agentIds="x:4" gearIds="knife:2"/>
    <r refClass="BotGameRef" id="both" agentIds="a:3"/>
    <r refClass="BotGameRef" id="lonely"/>
    <r refClass="GameRef" id="newgame" newgame_AGNT="a:2,b:1" newgame_GEAR="knife:2" newgame_ITEM="gem:3" newgame_FCLT="safe" newgame_influence="10" newgame_MON="500" team_presets_count="3"/>)";

// The clock is pinned to half an hour before midnight with odd milliseconds, so that the start of
// the day, the end of the day and the current time are three different values. The engine is then
// replaced by one built around the "newgame" record.
struct NewGameWorld : World {
    NewGameWorld() : World(kNewGame) {
        clock->now = At(2026, 3, 1, 23, 30, 0, 417);
        // An engine that serves only the state it builds.
        rules = PlayRules::New(Get<Reference::Game::GameRef>("newgame"), reference.Get(),
                               clock.Get(), nullptr);
    }
};

// Copies a preset's passports into a plain vector, so that a whole preset can be compared, and
// printed on failure, in one expectation.
std::vector<std::int32_t> Slots(const ferrox::Ref<State::Teams::TeamPreset>& preset) {
    std::vector<std::int32_t> slots;
    for (const std::int32_t passport : *preset->agentPassports)
        slots.push_back(passport);
    return slots;
}

class DefaultsTest : public RulesTest {};

TEST_F(DefaultsTest, ANewPlayersState) {
    NewGameWorld w;
    auto s = w.rules->AssignDefaultPlayState();
    // The returned state is also the one the engine now holds: the same object, not a copy.
    EXPECT_EQ(w.rules->GetPlayState().Get(), s.Get());
    EXPECT_EQ(s->firstLaunchDateTime, w.clock->now);
    EXPECT_EQ(s->resources->get_Item(Resource::Money), 500);
    ASSERT_EQ(s->agents->Count(), 2);
    auto a = s->agents->get_Item(0);
    auto b = s->agents->get_Item(1);
    EXPECT_EQ(U(a->agentRef->id), "a");
    // a:2 becomes one agent state with two training levels, not two agent states, which is why the
    // agent count above is 2 and not 3.
    EXPECT_EQ(a->trainingLevels->Count(), 2);
    // Passports are handed out in list order, so a gets a lower one than b.
    EXPECT_LT(a->passport, b->passport);
    // Gear and items come from two separate constants but end up in the same inventory.
    EXPECT_EQ(s->inventory->get_Item(w.Get<Reference::Items::ItemRef>("knife")), 2);
    EXPECT_EQ(s->inventory->get_Item(w.Get<Reference::Items::ItemRef>("gem")), 3);
    ASSERT_EQ(s->facilities->Count(), 1);
    // The constant names the facility, while the state stores an upgrade: the level-1 record that
    // shares the facility's tag.
    EXPECT_EQ(U(s->facilities->get_Item(0)->upgrade->id), "safe1");
    EXPECT_EQ(s->curStats->get_Item(CoreStat::Influence), 10);
    // The largest signed 32-bit value, so in practice influence has no ceiling.
    EXPECT_EQ(s->maxStats->get_Item(CoreStat::Influence), 2147483647);
    EXPECT_EQ(s->curStats->get_Item(CoreStat::HP), 100);
    ASSERT_EQ(s->teamPresets->Count(), 3);
    // All three presets start alike: the first agent of the list in the first slot, and 0 for an
    // empty slot. Passport 0 must therefore not be given to an agent.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(Slots(s->teamPresets->get_Item(p)),
                  (std::vector<std::int32_t>{a->passport, 0, 0, 0, 0}));
    std::vector<bool> locks;
    for (bool locked : *s->teamSlotLockStates)
        locks.push_back(locked);
    // Only the first slot is open at the start, which matches the single agent placed in each
    // preset.
    EXPECT_EQ(locks, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(U(s->teamLeaderRefId), "a");
    EXPECT_EQ(s->teamLeaderTrainingLevel, 1);
    EXPECT_EQ(s->pvpEnergyMiner->lastMineTime, w.clock->now);
    EXPECT_GE(s->seed, 0);
    EXPECT_LE(s->seed, 10000);
    EXPECT_EQ(U(s->motto), "");
    EXPECT_EQ(s->playerLevel, 1);
    EXPECT_EQ(s->battleRank, 1);
    // One entry per faction of the catalogue, fa and fb, in both the lasting and the daily table.
    EXPECT_EQ(s->loyalties->Count(), 2);
    EXPECT_EQ(s->dailyLoyalties->Count(), 2);
    // The loyalty-cap period of today: midnight to midnight; the counter moved twice for it.
    ASSERT_EQ(s->durables->Count(), 1);
    // The list holds durables of different kinds, so the cast gives null for another kind, and the
    // assertion below stops the test before a null is used.
    auto cap = ferrox::Ref<State::Activities::LoyaltyCapActivity>(
        dynamic_cast<State::Activities::LoyaltyCapActivity*>(s->durables->get_Item(0).Get()));
    ASSERT_TRUE(cap);
    // The period follows the calendar day, not the moment of creation: at 23:30 on 1 March it
    // started 23.5 hours ago and ends in 30 minutes.
    EXPECT_EQ(cap->durableStarted, At(2026, 3, 1, 0, 0, 0));
    EXPECT_EQ(cap->durableToBeFinished, At(2026, 3, 2, 0, 0, 0));
    // lastPassportIndex holds the next free passport, so the last one handed out is one lower.
    EXPECT_EQ(cap->passport, s->lastPassportIndex - 1);
    // One state per class; the active class drawn with the server-only seed (never the first).
    EXPECT_EQ(s->playerClasses->Count(), 3);
    ASSERT_TRUE(s->activePlayerClassRef);
    EXPECT_NE(U(s->activePlayerClassRef->id), "c1");
    EXPECT_TRUE(s->seasonSyncInfo);
}

// Both worlds share the pinned clock, so whatever is drawn while building, the seeds included, has
// to follow from it. A source of chance outside the clock would make the two texts differ.
TEST_F(DefaultsTest, TheSameClockGivesTheSameState) {
    NewGameWorld w1;
    NewGameWorld w2;
    EXPECT_EQ(ToJson(w1.rules->AssignDefaultPlayState()),
              ToJson(w2.rules->AssignDefaultPlayState()));
}

TEST_F(DefaultsTest, ABotsState) {
    NewGameWorld w;
    auto botRules = w.rules->CreateBotRules(w.Get<Reference::Pvp::BotGameRef>("bot"));
    auto s = botRules->GetPlayState();
    // A bot has never launched the game, so this date stays at its default instead of the clock's
    // time.
    EXPECT_EQ(s->firstLaunchDateTime, System::DateTime());
    // The bot's sc replaces the new-game money: 777, not 500 + 777.
    EXPECT_EQ(s->resources->get_Item(Resource::Money), 777);
    // The bot is laid over a complete new-player state: a and b are still there, and x joins them
    // as the third.
    ASSERT_EQ(s->agents->Count(), 3);
    auto x = botRules->GetAgentState(S("x"));
    EXPECT_EQ(x->trainingLevels->get_Item(0), 4);
    // Gear adds up where money is replaced: 2 knives from the new game and 2 from the bot make 4.
    EXPECT_EQ(s->inventory->get_Item(w.Get<Reference::Items::ItemRef>("knife")), 4);
    EXPECT_EQ(s->curStats->get_Item(CoreStat::Offense), 9);
    // Influence is replaced as well: 25, not 10 + 25.
    EXPECT_EQ(s->curStats->get_Item(CoreStat::Influence), 25);
    EXPECT_EQ(s->maxStats->get_Item(CoreStat::Influence), 2147483647);
    // The presets are rewritten for the bot's own agent, so x stands in the first slot where a new
    // player has a.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(Slots(s->teamPresets->get_Item(p)),
                  (std::vector<std::int32_t>{x->passport, 0, 0, 0, 0}));
    EXPECT_EQ(U(s->teamLeaderRefId), "x");
    // The leader's level follows the bot's x:4, where a new player's leader starts at 1.
    EXPECT_EQ(s->teamLeaderTrainingLevel, 4);
    EXPECT_EQ(s->teamSlotLockStates->Count(), 5);
    EXPECT_EQ(s->playerLevel, 4);
    // Battle points take the bot's influence.
    EXPECT_EQ(s->battlePoints, 25);
    EXPECT_EQ(s->battleRank, 2); // influence 25: rank 2 (20)
    // The bot's engine reads the acting engine's clock.
    EXPECT_EQ(s->hpMiner->lastMineTime, w.clock->now);
}

TEST_F(DefaultsTest, ABotAgentThatIsAlsoANewGameAgentGetsACopyAtLevelOne) {
    NewGameWorld w;
    auto botRules = w.rules->CreateBotRules(w.Get<Reference::Pvp::BotGameRef>("both"));
    auto a = botRules->GetAgentState(S("a"));
    std::vector<std::int32_t> levels;
    for (const std::int32_t level : *a->trainingLevels)
        levels.push_back(level);
    // The two new-game copies of a stay, and the bot's entry adds one more at level 1. The 3 in
    // a:3 is not used as a level here, or the last value would be 3.
    EXPECT_EQ(levels, (std::vector<std::int32_t>{1, 1, 1}));
}

TEST_F(DefaultsTest, ABotWithoutATeamIsRefusedBeforeAnythingIsBuilt) {
    NewGameWorld w;
    // A state is bound first, so that the last check can tell a refusal from a half-finished
    // replacement.
    auto before = w.rules->AssignDefaultPlayState();
    EXPECT_EQ(MessageOf([&] {
                  w.rules->AssignBotPlayState(w.Get<Reference::Pvp::BotGameRef>("lonely"));
              }),
              "RuntimeException: PlayRules.AssignBotPlayState: bot lonely has no team");
    EXPECT_EQ(w.rules->GetPlayState().Get(), before.Get());
}

// A catalogue is outside input: a new-game constant the rest of the catalogue cannot serve is
// refused with the entity's name, never a failure on a missing record.
TEST_F(DefaultsTest, ACatalogueThatCannotStartANewPlayerIsRefusedByName) {
    // One refused catalogue: a label for the failure output, the records added to the base
    // catalogue, the id of the game to start from, and the full message expected.
    struct Case {
        const char* what;
        const char* records;
        const char* game;
        const char* message;
    };
    const Case cases[] = {
        {"a facility without upgrades",
         R"(<r refClass="FacilityRef" id="bare" effectIds="" facilityType="Safe" tag="bare"/>
            <r refClass="GameRef" id="g" newgame_FCLT="bare" team_presets_count="1"/>)",
         "g",
         "RuntimeException: PlayRules.AssignDefaultPlayState: facility 'bare' has no level-1 "
         "upgrade"},
        {"a facility whose upgrades start above level 1",
         R"(<r refClass="FacilityRef" id="late" effectIds="" facilityType="Safe" tag="late"/>
            <r refClass="FacilityUpgradeRef" id="late2" tag="late" level="2"/>
            <r refClass="GameRef" id="g" newgame_FCLT="late" team_presets_count="1"/>)",
         "g",
         "RuntimeException: PlayRules.AssignDefaultPlayState: facility 'late' has no level-1 "
         "upgrade"},
        {"a game without team presets",
         R"(<r refClass="GameRef" id="g" newgame_FCLT="" newgame_AGNT="a:1"/>)", "g",
         "RuntimeException: PlayRules.AssignDefaultPlayState: game 'g' has no team presets "
         "(team_presets_count 0)"},
        {"a game with a negative preset count",
         R"(<r refClass="GameRef" id="g" newgame_FCLT="" team_presets_count="-2"/>)", "g",
         "RuntimeException: PlayRules.AssignDefaultPlayState: game 'g' has no team presets "
         "(team_presets_count -2)"},
        {"no game at all", "", "missing",
         "RuntimeException: PlayRules.AssignDefaultPlayState: no game configuration to build a "
         "state from"},
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so without this label a failure would not say which
        // catalogue caused it.
        SCOPED_TRACE(c.what);
        // Each case gets its own world, because the id "g" is used again from case to case with
        // different content.
        World w(std::string(kNewGame) + c.records);
        auto rules = PlayRules::New(w.reference->Get<Reference::Game::GameRef>(S(c.game)),
                                    w.reference.Get(), w.clock.Get(), nullptr);
        EXPECT_EQ(MessageOf([&] { rules->AssignDefaultPlayState(); }), c.message);
    }
}

TEST_F(DefaultsTest, ABotBelowEveryInfluenceRankIsRefusedByName) {
    // The bot does have an agent, so it gets past the team check, and its influence is what stops
    // it.
    World w(std::string(kNewGame) +
            R"(<r refClass="BotGameRef" id="weak" influence="-5" agentIds="x:1"/>)");
    auto rules = PlayRules::New(w.Get<Reference::Game::GameRef>("newgame"), w.reference.Get(),
                                w.clock.Get(), nullptr);
    EXPECT_EQ(
        MessageOf([&] { rules->AssignBotPlayState(w.Get<Reference::Pvp::BotGameRef>("weak")); }),
        "RuntimeException: PlayRules.AssignBotPlayState: bot weak has influence -5 below "
        "every influence rank");
}

TEST_F(DefaultsTest, AGameWithoutPresetsKeepsTheBoundState) {
    // The record sets no team_presets_count, which counts as 0 and makes the build fail.
    World w(std::string(kNewGame) + R"(<r refClass="GameRef" id="g" newgame_FCLT=""/>)");
    auto rules = PlayRules::New(w.Get<Reference::Game::GameRef>("g"), w.reference.Get(),
                                w.clock.Get(), nullptr);
    // Binds the world's own state to the engine before the failing call, to have something that
    // could be lost.
    rules->AssignGame(w.Get<Reference::Game::GameRef>("g"), w.state);
    // Any message will do here; the exact wording is checked in the table of refused catalogues.
    EXPECT_NE(MessageOf([&] { rules->AssignDefaultPlayState(); }), "");
    // The build must succeed before the bound state is replaced, so a failure leaves the engine
    // with the state it had.
    EXPECT_EQ(rules->GetPlayState().Get(), w.state.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

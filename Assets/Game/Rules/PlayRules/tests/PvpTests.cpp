// The PvP family: bot pools around the player's influence rank drawn with the seed, real
// opponents, the backend's PvP news, mission creation (solo and social), the attack's five dice
// traced against Randomizer draws made here, executions and the money at stake.
#include "ClientKit/Orders/OrderLoggers.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/Random.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "RulesTestSupport.h"

#include <algorithm>
#include <set>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Pvp::PvpExecutionRef;
using State::Pvp::PvpType;
using State::Pvp::WardogRole;
namespace Ex = Tutorial::Exclusions;

// Bots b0..b3 at influence ranks 0..3, "tut" a tutorial bot; agents "spy" and "ace"; gear of
// weights 2, 5 and 9; executions "sure" (100 %) and "never" (0 %).
const char* kPvp = R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="spy" rate_OFF="2" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="ace" rate_OFF="3" rate_DEF="3" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="PlayerClassRef" id="cls"/>
    <r refClass="LocationRef" id="loc"/>
    <r refClass="BotGameRef" id="b0" playerId="p0" rank="0" influence="1" agentIds="spy:4"/>
    <r refClass="BotGameRef" id="b1" playerId="p1" rank="1" influence="11" agentIds="spy:4"/>
    <r refClass="BotGameRef" id="b2" playerId="p2" rank="2" influence="21" agentIds="ace:2,spy:1"/>
    <r refClass="BotGameRef" id="b3" playerId="p3" rank="3" influence="31" agentIds="spy:4"/>
    <r refClass="BotGameRef" id="tut" playerId="pt" rank="0" isTutorialOnly="true" agentIds="spy:1"/>
    <r refClass="GearRef" id="g2" statBoostAttack="1" statBoostDefence="1"/>
    <r refClass="GearRef" id="g5" statBoostAttack="4" statBoostDefence="1"/>
    <r refClass="GearRef" id="g9" statBoostAttack="5" statBoostDefence="4"/>
    <r refClass="RewardRef" id="loot" rewardHC="2"/>
    <r refClass="PvpExecutionRef" id="sure" baseSuccessRate="100" rewardId="loot" bonusRewardId="loot" bonusRewardChance="0" successRateGainChance="100"/>
    <r refClass="PvpExecutionRef" id="never" baseSuccessRate="0" rewardId="loot" successRateGainChance="100"/>)";

// Each PvpWorld builds its own store from kPvp, so the same id fetched from two worlds gives two
// different objects. `game` is a string of extra attributes such as
// maxFailedExecutionHpPenalty="1"; left empty, the defaults stay. Tests with two sides build one
// world per side.
struct PvpWorld : World {
    explicit PvpWorld(const std::string& game = "") : World(kPvp, game) {}
    // Returns the owning reference. Rules that take a raw pointer, such as
    // GetExecutionSuccessChance, need a further .Get() on it.
    ferrox::Ref<Reference::Pvp::PvpExecutionRef> X(const char* id) {
        return Get<PvpExecutionRef>(id);
    }
};

// Joins ids in list order, so comparing two results checks the order of the draw as well as its
// members. A bot is shown by its record id ("tut") because its opponent id is a composed one
// ("##robot_pt"); opponents without a bot fall back to their own id.
std::string Ids(const std::vector<ferrox::Ref<State::Pvp::PvpOpponent>>& opponents) {
    std::string ids;
    for (const auto& opponent : opponents)
        ids += (ids.empty() ? "" : ",") + U(opponent->bot ? opponent->bot->id : opponent->id);
    return ids;
}

// The bots a draw over `pool` (in store order) takes with the seed.
std::string Expected(std::vector<std::string> pool, int seed, int count) {
    // One generator serves the whole draw. Making a new one per pick would repeat the first value
    // of the seed and describe another sequence.
    auto random = Plexa::Random::New(seed);
    std::string ids;
    // Stops at whichever runs out first: a count of 9 over a pool of five gives five ids, and a
    // count of 0 gives an empty string.
    while (count-- > 0 && !pool.empty()) {
        // The upper bound has to be exclusive, since the result indexes the pool directly; it
        // shrinks with the pool on each pass.
        const int index = random->Next(0, static_cast<int>(pool.size()));
        ids += (ids.empty() ? "" : ",") + pool[static_cast<std::size_t>(index)];
        // Erasing prevents repeats and keeps the order of the rest, which decides what later
        // indices mean. From b0,b1,b2, index 1 takes b1; index 1 on the next pass is then b2.
        pool.erase(pool.begin() + index);
    }
    return ids;
}

// The first value of a fresh Randomizer. The rules use one seed per die and move the state's seed
// on by one each time, so the n-th die of an action is Die(seed + n - 1, ...), not the n-th value
// of a single generator.
int Die(int seed, int low, int high) {
    return Plexa::Randomizer::New(seed)->GetInt(low, high);
}

class PvpTest : public RulesTest {};

// Compares the engine's draws with Expected over pools written out by hand. The pools must be
// listed in the order of the records in kPvp, or the same random indices would pick other bots.
TEST_F(PvpTest, BotPoolsWidenAroundTheRankAndDrawWithTheSeed) {
    PvpWorld w;
    for (int seed : {0, 5, 77}) {
        w.state->seed = seed;
        w.state->matchmakingRating = 0; // rank 0: first window 0..1
        // Two bots are asked from a window that holds exactly two, so both are taken and the seed
        // decides just their order.
        EXPECT_EQ(Ids(w.rules->CreateFakePvpOpponents(2)), Expected({"b0", "b1"}, seed, 2));
        // The same call again has to give the same bots in the same order, as drawing leaves the
        // state's seed alone.
        EXPECT_EQ(Ids(w.rules->CreateFakePvpOpponents(2)), Expected({"b0", "b1"}, seed, 2));
        EXPECT_EQ(w.state->seed, seed); // read, not advanced
        // Three bots: the window grows to 0..2.
        EXPECT_EQ(Ids(w.rules->CreateFakePvpOpponents(3)), Expected({"b0", "b1", "b2"}, seed, 3));
        // More than the ranks hold: after ten widenings every bot, tutorial ones included.
        EXPECT_EQ(Ids(w.rules->CreateFakePvpOpponents(9)),
                  Expected({"b0", "b1", "b2", "b3", "tut"}, seed, 9));
        // The top rank keeps max at the top while min goes down.
        w.state->matchmakingRating = 35;
        // A rating of 35 lies above the highest influence in the records, b3's 31, so the player
        // is at rank 3 and the two-bot window is ranks 2..3.
        EXPECT_EQ(Ids(w.rules->CreateFakePvpOpponents(2)), Expected({"b2", "b3"}, seed, 2));
    }
    EXPECT_TRUE(w.rules->CreateFakePvpOpponents(0).empty());
    // With this exclusion the pool is the tutorial bots alone. "tut" is the single one, so asking
    // for three gives one and the window is not filled up with b0..b3.
    w.rules->AddExclusion(ferrox::New<Ex::Game_UsePvpBotsOnly>());
    auto bots = w.rules->CreateFakePvpOpponents(3);
    EXPECT_EQ(Ids(bots), "tut");
    // The opponent id is the prefix "##robot_" followed by the record's playerId ("pt"), not by
    // its id ("tut").
    EXPECT_EQ(U(bots[0]->id), "##robot_pt");
    // Leader and level come from the bot's agentIds entry "spy:1".
    EXPECT_EQ(U(bots[0]->teamLeaderRefId), "spy");
    EXPECT_EQ(bots[0]->teamLeaderLevel, 1);
    // The bot record names no class; "cls" is the sole player class in these records.
    EXPECT_EQ(U(bots[0]->activePlayerClass), "cls");
    EXPECT_EQ(bots[0]->state->rating, 0);
}

TEST_F(PvpTest, RealOpponentsStoredAndListed) {
    PvpWorld w;
    auto states = ClientKit::Reference::EntityList<State::Pvp::PvpOpponentState>::Element::New();
    // Three states: one with a real leader, one whose leader is left unset (its player id is empty
    // too), and one whose leader is the literal text "null".
    for (const char* leader : {"spy", "", "null"}) {
        auto state = ferrox::New<State::Pvp::PvpOpponentState>();
        state->playerId = S(leader);
        state->nickname = S("nick");
        state->activePlayerClassRef = w.Get<Reference::PlayerClasses::PlayerClassRef>("cls");
        if (*leader)
            state->teamLeaderRefId = S(leader);
        states->Add(state);
    }
    auto opponents = w.rules->CreatePvpOpponents(states);
    // The state without a leader is dropped at creation, while the "null" one passes and is hidden
    // later, on reading. The assert stops the test before opponents[0] is touched.
    ASSERT_EQ(opponents.size(), 2u);
    EXPECT_EQ(U(opponents[0]->location->id), "loc");
    // The agent list can be counted even though the loop above never filled it in.
    EXPECT_EQ(opponents[0]->state->pvpAgents->Count(), 0);
    auto list = State::PlayStateTypes::OpponentList::Element::New();
    for (const auto& opponent : opponents)
        list->Add(opponent);
    // Storing keeps both opponents; the filter works in GetPvpOpponents. Code that reads
    // pvpOpponents directly therefore still sees the hidden entry.
    w.rules->SetPvpOpponents(list);
    EXPECT_EQ(w.state->pvpOpponents->Count(), 2);
    EXPECT_EQ(w.rules->GetPvpOpponents().size(), 1u); // the "null" leader is hidden
    auto self = w.rules->SelfAsOpponent(S("me"));
    // The player's resources as they are now, kept apart from the live state.
    const auto money = w.state->resources->GetValue(Enums::Resource::Money, 0);
    EXPECT_NE(self->state->resources.Get(), w.state->resources.Get());
    // The fallback of -1 makes a missing money entry fail here, where a fallback of 0 could pass
    // for a real amount.
    EXPECT_EQ(self->state->resources->GetValue(Enums::Resource::Money, -1), money);
    w.state->resources->set_Item(Enums::Resource::Money, money + 7);
    EXPECT_EQ(self->state->resources->GetValue(Enums::Resource::Money, -1), money);
    EXPECT_EQ(U(self->id), "me");
}

// The player defends in both patches, so the result turns on whether `winner` equals `playerRole`:
// the first is a win, the second a loss.
TEST_F(PvpTest, NewsOfAttacksCountsWinsByRole) {
    PvpWorld w;
    auto news = ferrox::New<State::PvpInfoPatch>();
    news->type = State::PvpInfoPatchType::PvpAttackPerformed;
    news->playerRole = WardogRole::Defender;
    news->winner = WardogRole::Defender;
    w.rules->ApplyPvpInfoPatch(news);
    // The same patch object is applied again with one field changed; each application counts as a
    // separate attack.
    news->winner = WardogRole::Attacker;
    w.rules->ApplyPvpInfoPatch(news);
    EXPECT_EQ(w.state->pvpWins, 1);
    EXPECT_EQ(w.state->pvpLoses, 1);
    EXPECT_EQ(w.rules->GetPvpStats().loses, 1);
}

// The table covers every step from -4 to 4 and one value far beyond each end: -10 gives the same
// 2.0 as -4, and 10 the same 0.1 as 4, so the coefficient is clamped at both ends.
TEST_F(PvpTest, LevelDifferenceCoefficientsAndSums) {
    const std::pair<int, float> table[] = {{-10, 2.0f}, {-4, 2.0f}, {-3, 1.5f}, {-2, 1.2f},
                                           {-1, 1.1f},  {0, 1.0f},  {1, 0.9f},  {2, 0.5f},
                                           {3, 0.25f},  {4, 0.1f},  {10, 0.1f}};
    for (auto [delta, coef] : table)
        EXPECT_EQ(PvpRules::GetLevelDiffCoef(delta), coef) << delta;
    // This test builds no World, so the runtime is brought up by hand before the maps are created.
    EnsureRuntime();
    StatMap dest = StatMap::Element::New();
    dest->set_Item(CoreStat::Offense, 1);
    dest->set_Item(CoreStat::Defense, 2);
    StatMap src = StatMap::Element::New();
    src->set_Item(CoreStat::Offense, 3);
    // Adds src into dest in place: Offense becomes 1 + 3 = 4, and Defense, which src lacks, keeps
    // its 2.
    PvpRules::SumDictionaryValues(dest, src);
    EXPECT_EQ(dest->get_Item(CoreStat::Offense), 4);
    EXPECT_EQ(dest->get_Item(CoreStat::Defense), 2);
}

// Gives the attacker more agents and gear than a solo fight uses, so that the solo mission shows
// what is left out and the social one shows how many extras the coefficients let in.
TEST_F(PvpTest, SoloAndSocialMissionCreation) {
    PvpWorld attacker(R"(pvpSocialAgentsCoef="1.5" pvpSocialGearCoef="1.0")");
    PvpWorld defender;
    auto lead = attacker.AddAgent("spy");
    attacker.Seat(0, lead->passport);
    std::vector<int> extras;
    // Two spies and two aces beside the seated lead, none of them seated: they are the reserve
    // from which the social mission takes its extras.
    for (int i = 0; i < 4; ++i)
        extras.push_back(attacker.AddAgent(i % 2 ? "ace" : "spy")->passport);
    for (const char* id : {"g2", "g5", "g9"})
        attacker.state->inventory->set_Item(attacker.Get<Reference::Items::ItemRef>(id), 1);
    defender.Seat(0, defender.AddAgent("ace")->passport);

    auto solo = PvpRules::CreatePvpMission(attacker.rules.Get(), defender.rules.Get(), nullptr);
    // Just the seated lead fights; the four reserve agents do not enter a solo mission.
    EXPECT_EQ(solo->attackerAgents->Count(), 1);
    EXPECT_EQ(solo->attackerGear->Count(), 1); // the strongest gear only
    EXPECT_EQ(U(solo->attackerGear->get_Item(0)->id), "g9");
    EXPECT_EQ(solo->attackerAllyCount, 1);
    EXPECT_EQ(solo->defenderAllyCount, 1);
    EXPECT_EQ(solo->defenderAgents->Count(), 1);
    EXPECT_EQ(solo->defenderMoney, 100);
    // The expected figure is built from the defender's own totals: the full offence plus half the
    // defence, rounded once at the end. With an offence of 3 and a defence of 4 that is 3 + 2 = 5.
    const int o =
        defender.rules->GetEffectiveTotalOffence(Effects::EffectDomain::PvP, false, PvpType::SOLO);
    const int d =
        defender.rules->GetEffectiveTotalDefence(Effects::EffectDomain::PvP, false, PvpType::SOLO);
    EXPECT_EQ(solo->defenderStatToCompare,
              Plexa::Math::RoundToInt(static_cast<float>(o) + static_cast<float>(d) * 0.5f));
    // The running total exists from the start, while the last outcome stays null until an attack,
    // an execution or a first GetLastOutcome fills it.
    EXPECT_TRUE(solo->finalOutcome);
    EXPECT_FALSE(solo->lastOutcome);

    // allyCount 3: a = 2, three extra agents (RoundToInt(1.5 * 2)), g = 2: one extra gear.
    auto social =
        PvpRules::CreateSocialPvpMission(attacker.rules.Get(), defender.rules.Get(), 3, 1, nullptr);
    // The seated lead plus three extras make four, so one of the four reserve agents stays out.
    // The two pieces of gear are the strongest and one extra.
    EXPECT_EQ(social->attackerAgents->Count(), 4);
    EXPECT_EQ(social->attackerGear->Count(), 2);
    // The mission does not keep the count passed in: 3 on the attacker's side is stored as 2,
    // while the defender's 1 stays 1.
    EXPECT_EQ(social->attackerAllyCount, 2);
    EXPECT_EQ(social->defenderAllyCount, 1);
    EXPECT_EQ(social->missionType, PvpType::SOCIAL);

    // Starting places the mission in the attacker's state, where GetActivePvpMission finds it;
    // cancelling clears that field again.
    attacker.rules->StartPvpMission(defender.rules.Get(), nullptr);
    EXPECT_TRUE(attacker.rules->GetActivePvpMission());
    attacker.rules->CancelPvpMission(attacker.rules->GetActivePvpMission(), nullptr);
    EXPECT_FALSE(attacker.state->pvpMission);
}

// "hunter" fights with one handgun; "prey" is countered by "hunter", whose defenders then
// gain 50 offence.
const char* kCounterClasses = R"(
    <r refClass="EffectRef" id="counter50" target="CounterClassBonusOffence" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:50"/>
    <r refClass="PlayerClassRef" id="hunter" battleGearClassesIds="Handguns"/>
    <r refClass="PlayerClassRef" id="prey" counterClassId="hunter" defaultEffectIds="counter50" descriptionId="Prey {e1value}"/>
    <r refClass="GearRef" id="gun" gearClass="Handguns" statBoostAttack="1" statBoostDefence="0"/>)";

// Each case builds two new worlds, then checks three things about the created mission: which gear
// the attacker brings, the defender's figure to beat, and the lines logged on the way.
TEST_F(PvpTest, ClassesChooseTheSoloGearAndTheCounterClassRaisesTheDefence) {
    struct Case {
        const char* name;
        const char* attackerClass; // none when null
        const char* defenderClass;
        PvpType type;
        const char* gear;  // the attacker's gear ids
        bool counterBonus; // the defender's offence gains 50, logged before and after
    };
    // The attacker owns g2, g9 and gun in each case. "hunter" in a solo fight brings gun (weight
    // 1) and leaves g9 (weight 9). "prey" has no battle gear classes and so brings nothing, which
    // differs from having no class at all, where the strongest gear is taken.
    const Case cases[] = {
        {"no classes, solo: the strongest gear", nullptr, nullptr, PvpType::SOLO, "g9", false},
        {"a class, solo: its battle gear alone", "hunter", nullptr, PvpType::SOLO, "gun", false},
        {"a class, social: the plain gear", "hunter", nullptr, PvpType::SOCIAL, "g9", false},
        {"the countering class", "hunter", "prey", PvpType::SOLO, "gun", true},
        {"another class meets prey", "prey", "prey", PvpType::SOLO, "", false},
        {"no attacker class meets prey", nullptr, "prey", PvpType::SOLO, "g9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string records = std::string(kPvp) + kCounterClasses;
        World attacker(records);
        World defender(records);
        attacker.Seat(0, attacker.AddAgent("spy")->passport);
        defender.Seat(0, defender.AddAgent("ace")->passport);
        for (const char* id : {"g2", "g9", "gun"})
            attacker.state->inventory->set_Item(attacker.Get<Reference::Items::ItemRef>(id), 1);
        // In the game both engines read one reference store: the classes are the same objects.
        using ClassRef = Reference::PlayerClasses::PlayerClassRef;
        if (c.attackerClass)
            attacker.state->activePlayerClassRef = defender.Get<ClassRef>(c.attackerClass);
        if (c.defenderClass)
            defender.state->activePlayerClassRef = defender.Get<ClassRef>(c.defenderClass);
        // A real logger in place of the null passed elsewhere, because the log lines are part of
        // what is checked.
        auto log = ClientKit::Orders::ServerOrderLogger::New();
        auto mission = PvpRules::CreatePvpMission(c.type, attacker.rules.Get(),
                                                  defender.rules.Get(), 0, 0, log.Get());
        std::string gear;
        for (const auto& item : *mission->attackerGear)
            gear += (gear.empty() ? "" : ",") + U(item->id);
        EXPECT_EQ(gear, c.gear);

        const auto pvp = Effects::EffectDomain::PvP;
        // The defender's own totals know nothing of the attacker, so they leave out the counter
        // bonus; the test adds the 50 itself.
        const int o = defender.rules->GetEffectiveTotalOffence(pvp, false, c.type);
        const int d = defender.rules->GetEffectiveTotalDefence(pvp, false, c.type);
        // The bonus is added to the offence, which counts in full, and not to the defence, of
        // which half counts: the figure to beat rises by the whole 50.
        const int offence = o + (c.counterBonus ? 50 : 0);
        EXPECT_EQ(
            mission->defenderStatToCompare,
            Plexa::Math::RoundToInt(static_cast<float>(offence) + static_cast<float>(d) * 0.5f));
        std::vector<std::string> lines;
        // The whole log is compared. In the cases without a bonus the expected list is empty, so
        // any other line written while creating the mission would fail the test.
        for (const auto& entry : *log->GetLogEntries())
            lines.push_back(U(entry));
        std::vector<std::string> expected;
        // The first line gives the offence before the bonus and the second after it: an offence of
        // 3 would be logged as 3, then 53.
        if (c.counterBonus)
            expected = {"[PvpRules] CreatePvpMission(): defenderOffence(1): " + std::to_string(o),
                        "[PvpRules] CreatePvpMission(): defenderOffence(2): " +
                            std::to_string(offence)};
        EXPECT_EQ(lines, expected);
    }
}

// Two attacks' outcomes into the running total: amounts add up, flags and the latest results are
// the last attack's, stats add key by key (a key the total lacks is added).
TEST_F(PvpTest, OutcomesAddUpIntoTheFinalOutcomeAndTheLastIsMadeOnRead) {
    PvpWorld attacker;
    PvpWorld defender;
    auto mission = PvpRules::CreatePvpMission(attacker.rules.Get(), defender.rules.Get(), nullptr);
    // This instance is bound to the mission: AddToFinalOutcome writes into mission->finalOutcome,
    // which is where the totals are read below.
    auto pvp = PvpRules::New(attacker.rules.Get(), mission, nullptr);
    auto loot = attacker.Get<Reference::Prizes::RewardRef>("loot")->Info();
    struct Step {
        float points;
        int energy, money, xp, stamina, offence;
        bool defenderDead;
        WardogRole winner;
    };
    // The two steps disagree on the winner and on every flag, so a total that kept the first
    // values, or combined the flags with "or", would be caught: isAttackerIsDead is true first and
    // must end false.
    const Step steps[] = {{10.5f, 3, 40, 7, 5, 2, false, WardogRole::Defender},
                          {4.0f, 2, 15, 1, 6, 0, true, WardogRole::Attacker}};
    for (const Step& step : steps) {
        // A new outcome already holds the stat changes of both roles; the code below fetches them
        // with get_Item without adding them first.
        auto outcome = PvpRules::CreateOutcome();
        outcome->attackerPoints = step.points;
        outcome->defenderPoints = step.points * 2;
        outcome->energyConsumed = step.energy;
        outcome->isDefenderIsDead = step.defenderDead;
        outcome->isAttackerIsDead = !step.defenderDead;
        outcome->isExecutionSuccess = step.defenderDead;
        outcome->executionReward = step.defenderDead ? loot : nullptr;
        // Gives 0.105, then 0.04. The total is expected to be 0.04, so this value is replaced and
        // not summed like the points.
        outcome->successRateUp = step.points / 100;
        outcome->winner = step.winner;
        outcome->staminaLoss->set_Item(WardogRole::Attacker, step.stamina);
        outcome->staminaLoss->set_Item(WardogRole::Defender, step.stamina * 10);
        auto mine = outcome->statChanges->get_Item(WardogRole::Attacker);
        mine->money = step.money;
        mine->xp = step.xp;
        // Present in both steps, so the total is 1 + 1 = 2; this is the case of a key that the
        // total already has.
        mine->stats->set_Item(CoreStat::Influence, 1);
        // A zero leaves the key out altogether. The second step thus has no Offense, and the total
        // must keep the 2 from the first.
        if (step.offence)
            mine->stats->set_Item(CoreStat::Offense, step.offence);
        outcome->statChanges->get_Item(WardogRole::Defender)->money = -step.money;
        pvp->AddToFinalOutcome(outcome);
    }
    const auto& total = *mission->finalOutcome;
    EXPECT_EQ(total.attackerPoints, 14.5f);
    EXPECT_EQ(total.defenderPoints, 29.0f);
    EXPECT_EQ(total.energyConsumed, 5);
    EXPECT_TRUE(total.isDefenderIsDead);
    EXPECT_FALSE(total.isAttackerIsDead);
    EXPECT_TRUE(total.isExecutionSuccess);
    EXPECT_EQ(total.executionReward.Get(), loot.Get());
    EXPECT_EQ(total.successRateUp, 0.04f);
    EXPECT_EQ(total.winner, WardogRole::Attacker);
    // The stamina losses are summed per role: 5 + 6 = 11 for the attacker and 50 + 60 = 110 for
    // the defender.
    EXPECT_EQ(total.staminaLoss->get_Item(WardogRole::Attacker), 11);
    EXPECT_EQ(total.staminaLoss->get_Item(WardogRole::Defender), 110);
    auto mine = total.statChanges->get_Item(WardogRole::Attacker);
    EXPECT_EQ(mine->money, 55);
    EXPECT_EQ(mine->xp, 8);
    EXPECT_EQ(mine->stats->get_Item(CoreStat::Influence), 2);
    EXPECT_EQ(mine->stats->get_Item(CoreStat::Offense), 2);
    EXPECT_EQ(total.statChanges->get_Item(WardogRole::Defender)->money, -55);

    // The last outcome is made and kept on the first read; without a mission a fresh one is
    // given each time and kept nowhere.
    EXPECT_FALSE(mission->lastOutcome);
    // Adding to the total did not set the last outcome, so this read is the one that creates it
    // and stores it in the mission.
    auto last = pvp->GetLastOutcome();
    EXPECT_EQ(mission->lastOutcome.Get(), last.Get());
    EXPECT_EQ(pvp->GetLastOutcome().Get(), last.Get());
    auto none = PvpRules::New(attacker.rules.Get(), nullptr, nullptr);
    auto fresh = none->GetLastOutcome();
    ASSERT_TRUE(fresh);
    // `fresh` is still held here, so its address cannot be reused and differing pointers do prove
    // two objects.
    EXPECT_NE(none->GetLastOutcome().Get(), fresh.Get());
}

// Works out each die and the result before the attack, then compares. Dice order is part of the
// contract: attacker's roll, defender's roll, experience, winner's hit points, loser's hit points.
// Swapping two of them in the rules would shift the seeds and change the results.
TEST_F(PvpTest, AnAttackRollsFiveDiceOnTheSeedTrace) {
    for (int seed : {0, 31, 999}) {
        PvpWorld attacker;
        PvpWorld defender;
        attacker.rules->StartPvpMission(defender.rules.Get(), nullptr);
        auto mission = attacker.state->pvpMission;
        // Puts the defender on the attacker's level, so the level coefficient is 1.0 and the money
        // moved below is a plain half.
        mission->defenderLevel = 1;
        // Set after the mission has started, so that nothing done while starting it can move the
        // seed the dice are counted from.
        attacker.state->seed = seed;
        const auto pvp = Effects::EffectDomain::PvP;
        // The totals are read before the attack, which changes the attacker's hit points and
        // energy.
        const int offence = attacker.rules->GetEffectiveTotalOffence(pvp, false, PvpType::SOLO);
        const int defence = attacker.rules->GetEffectiveTotalDefence(pvp, false, PvpType::SOLO);
        const auto& cfg = *attacker.rules->GetGameRef();
        const int attack = Die(seed, 1, cfg.pvpStatRandomRoll);
        const int defend = Die(seed + 1, 1, cfg.pvpStatRandomRoll);
        // The die is added before rounding, so the sum is rounded once as a whole.
        const float points = static_cast<float>(Plexa::Math::RoundToInt(
            static_cast<float>(offence) + static_cast<float>(defence) * cfg.pvpSecondaryStatCoef +
            static_cast<float>(attack)));
        // The defender's figure was rounded when the mission was created; just the die is added
        // now.
        const float against = static_cast<float>(mission->defenderStatToCompare + defend);
        // A tie goes to the attacker: 12 points against 12 is a win.
        const bool attackerWins = points >= against;
        const int xp = Die(seed + 2, 1, cfg.pvpMaxXpGain);
        const int winnerHp = Die(seed + 3, 1, cfg.pvpWinnerHpMaxChange);
        // The loser's range begins where the winner's ends, so the loser never loses fewer hit
        // points than the winner.
        const int loserHp = Die(seed + 4, cfg.pvpWinnerHpMaxChange, cfg.pvpLoserHpMaxChange);

        attacker.rules->PerformPvpAttack(mission, nullptr);
        // One step of the seed per die. A die added to or removed from the attack changes this
        // number and the results of everything rolled afterwards.
        EXPECT_EQ(attacker.state->seed, seed + 5);
        auto outcome = mission->lastOutcome;
        EXPECT_EQ(outcome->attackerPoints, points);
        EXPECT_EQ(outcome->defenderPoints, against);
        EXPECT_EQ(outcome->winner, attackerWins ? WardogRole::Attacker : WardogRole::Defender);
        auto winner = outcome->statChanges->get_Item(outcome->winner);
        auto loser = outcome->statChanges->get_Item(attackerWins ? WardogRole::Defender
                                                                 : WardogRole::Attacker);
        EXPECT_EQ(winner->xp, xp);
        EXPECT_EQ(loser->xp, 0);
        // Hit point losses are stored as negative changes, hence the sign.
        EXPECT_EQ(winner->stats->get_Item(CoreStat::HP), -winnerHp);
        EXPECT_EQ(loser->stats->get_Item(CoreStat::HP), -loserHp);
        // Both have 100 money and level 1: half of it moves.
        EXPECT_EQ(winner->money, 50);
        EXPECT_EQ(loser->money, -50);
        EXPECT_EQ(attacker.Cur(CoreStat::EPvP), 19);
        // The result is counted from the attacker's side: a lost attack adds to the attacker's own
        // pvpLoses.
        EXPECT_EQ(attackerWins ? attacker.state->pvpWins : attacker.state->pvpLoses, 1);
        // After a single attack the running total equals that attack's points.
        EXPECT_EQ(mission->finalOutcome->attackerPoints, points);
    }
}

TEST_F(PvpTest, ForcedWinsTiesAndHitPointFloors) {
    PvpWorld attacker;
    PvpWorld defender;
    attacker.rules->StartPvpMission(defender.rules.Get(), nullptr);
    auto mission = attacker.state->pvpMission;
    // Far beyond what the attacker can reach, so a win can come from the exclusion alone and not
    // from a lucky roll.
    mission->defenderStatToCompare = 100000;
    attacker.rules->AddExclusion(ferrox::New<Ex::Game_ForceWinPvpBattle>());
    attacker.state->curStats->set_Item(CoreStat::HP, 1); // at pvpHpMinimum
    const int seed = attacker.state->seed;
    attacker.rules->PerformPvpAttack(mission, nullptr);
    // A forced win still rolls all five dice, which keeps the seed in step with an ordinary
    // attack.
    EXPECT_EQ(attacker.state->seed, seed + 5);
    EXPECT_EQ(mission->lastOutcome->winner, WardogRole::Attacker);
    // Just the winner is overridden; the points still show that the attacker was behind.
    EXPECT_LT(mission->lastOutcome->attackerPoints, mission->lastOutcome->defenderPoints);
    // The winner's die is at least 1, but hit points already at the minimum cannot fall further,
    // so the recorded change is cut to 0.
    EXPECT_EQ(mission->lastOutcome->statChanges->get_Item(WardogRole::Attacker)
                  ->stats->get_Item(CoreStat::HP),
              0);
    // Without energy nothing happens.
    attacker.state->curStats->set_Item(CoreStat::EPvP, 0);
    attacker.rules->PerformPvpAttack(mission, nullptr);
    // The unchanged seed shows that the attack was refused before the first die was rolled.
    EXPECT_EQ(attacker.state->seed, seed + 5);
}

TEST_F(PvpTest, ExecutionsRewardPracticeAndPenalty) {
    // With a maximum penalty of 1 the penalty die has one possible result, which makes the hit
    // points after a failure exact.
    PvpWorld attacker(R"(maxFailedExecutionHpPenalty="1")");
    PvpWorld defender;
    attacker.rules->StartPvpMission(defender.rules.Get(), nullptr);
    auto mission = attacker.state->pvpMission;
    // Fetched once and asked again after each execution, so it has to follow the mission and not a
    // copy of its state.
    auto info = attacker.rules->GetPvpInfo(mission);
    // A failure (0 %) costs exactly one hit point; three dice: chance, then the penalty.
    int seed = attacker.state->seed;
    attacker.rules->PerformPvpExecution(mission, attacker.X("never"), nullptr);
    EXPECT_FALSE(mission->lastOutcome->isExecutionSuccess);
    EXPECT_EQ(attacker.Cur(CoreStat::HP), 99);
    EXPECT_EQ(attacker.state->seed, seed + 2);
    // A failed execution leaves the mission open for another try; the successful one below ends
    // it.
    EXPECT_FALSE(info->IsMissionFinished());
    // "sure" succeeds: reward, the bonus die, no practice at 100 %.
    seed = attacker.state->seed;
    attacker.rules->PerformPvpExecution(mission, attacker.X("sure"), nullptr);
    EXPECT_TRUE(mission->lastOutcome->isExecutionSuccess);
    // The reward adds 2 to a starting 20. The bonus reward is the same "loot", but its chance is
    // 0, so a 24 here would mean that it was paid as well.
    EXPECT_EQ(attacker.Res(Resource::HC), 22);
    EXPECT_EQ(attacker.state->seed, seed + 2);
    EXPECT_EQ(mission->lastOutcome->successRateUp, 0.0f);
    // After one failure and one success the player's counter stands at 1 and the mission's at 2:
    // the mission counts both attempts, the player's record the success alone.
    EXPECT_EQ(attacker.state->executionsPerformed, 1);
    EXPECT_EQ(mission->executionsPerformed, 2);
    EXPECT_TRUE(info->IsMissionFinished());
    // Practice on a 0 % execution: the chance grows by one.
    attacker.rules->GainExecutionSuccessChance(attacker.X("never"), 1);
    EXPECT_EQ(attacker.rules->GetExecutionSuccessChance(attacker.X("never").Get()), 1.0f);
    attacker.rules->GainExecutionSuccessChance(attacker.X("sure"), 5);
    // A gain of 5 on top of 100 is cut off: the chance does not pass 100.
    EXPECT_EQ(attacker.rules->GetExecutionSuccessChance(attacker.X("sure").Get()), 100.0f);
}

// "never" has a 0 % chance, so its success can come from the exclusion alone; the reward is paid
// as for a real success.
TEST_F(PvpTest, TheTutorialForcesAnExecutionToSucceed) {
    PvpWorld attacker;
    PvpWorld defender;
    attacker.rules->StartPvpMission(defender.rules.Get(), nullptr);
    auto mission = attacker.state->pvpMission;
    attacker.rules->AddExclusion(ferrox::New<Ex::Game_ForceExecutionSuccess>());
    attacker.rules->PerformPvpExecution(mission, attacker.X("never"), nullptr);
    EXPECT_TRUE(mission->lastOutcome->isExecutionSuccess);
    EXPECT_EQ(attacker.Res(Resource::HC), 22);
    // The defender is left at one hit point.
    EXPECT_EQ(mission->lastOutcome->statChanges->get_Item(WardogRole::Defender)
                  ->stats->get_Item(CoreStat::HP),
              1 - mission->defenderStats->get_Item(CoreStat::HP));
}

// The mission's agents and gear: the strongest owned gear counted by the totals, the rest
// strongest first, the strongest agents outside the team, and each side's agents of a mission.
TEST_F(PvpTest, PvpGearAndAgentsOfAMission) {
    // "boss" outweighs "spy" and "ace" (whose stats are 0 at level 1).
    World w(
        std::string(kPvp) +
        R"(<r refClass="AgentRef" id="boss" rate_OFF="1" rate_DEF="1" tDelta_O="1:9" tDelta_D="1:9"/>)");
    // An empty inventory gives empty lists, not a placeholder.
    EXPECT_TRUE(w.rules->GetPvpGear(PvpType::SOLO).empty());
    EXPECT_TRUE(w.rules->GetExtraPvpGear(PvpType::SOLO, 5).empty());
    auto own = [&w](const char* id) {
        w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>(id), 1);
    };
    auto ids = [](const std::vector<ferrox::Ref<Reference::Gear::GearRef>>& gear) {
        std::string out;
        for (const auto& g : gear)
            out += (out.empty() ? "" : ",") + U(g->id);
        return out;
    };
    // Given out of order on purpose of the check below: "g5,g2" can then come from sorting by
    // weight and not from the order of the inventory.
    for (const char* id : {"g2", "g9", "g5"})
        own(id);
    // No player class is set, so solo and social choose the same gear.
    for (PvpType type : {PvpType::SOLO, PvpType::SOCIAL}) {
        EXPECT_EQ(ids(w.rules->GetPvpGear(type)), "g9");
        // The extras leave out g9, which GetPvpGear already takes. Asking for five gives the two
        // that remain.
        EXPECT_EQ(ids(w.rules->GetExtraPvpGear(type, 5)), "g5,g2");
        EXPECT_EQ(ids(w.rules->GetExtraPvpGear(type, 1)), "g5");
        EXPECT_EQ(ids(w.rules->GetExtraPvpGear(type, 0)), "");
    }
    // The totals count g9 alone, 5 and 4; owned gear that was not chosen adds nothing.
    EXPECT_EQ(w.rules->GetPvPGearOffence(PvpType::SOLO), 5);
    EXPECT_EQ(w.rules->GetPvPGearDefence(PvpType::SOLO), 4);

    // The seated agent, the strongest, is never an extra one.
    auto seated = w.AddAgent("boss");
    w.Seat(0, seated->passport);
    // The weaker agent is added first, so the order of the extras below shows sorting by strength
    // and not by when they joined.
    auto spy = w.AddAgent("spy");
    auto strong = w.AddAgent("boss");
    auto extra = w.rules->GetExtraPvpAgents(5);
    // Three agents are owned and one is seated, which leaves two however many are asked for.
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[0]->passport, strong->passport);
    EXPECT_EQ(extra[1]->passport, spy->passport);
    ASSERT_EQ(w.rules->GetExtraPvpAgents(1).size(), 1u);
    EXPECT_EQ(w.rules->GetExtraPvpAgents(1)[0]->passport, strong->passport);
    EXPECT_TRUE(w.rules->GetExtraPvpAgents(0).empty());

    PvpWorld defender;
    defender.Seat(0, defender.AddAgent("spy")->passport);
    w.rules->StartPvpMission(defender.rules.Get(), nullptr);
    auto mission = w.state->pvpMission;
    auto attackers = w.rules->GetPvpAgents(mission, WardogRole::Attacker);
    ASSERT_EQ(attackers.size(), 1u);
    // The attackers are the player's own agent objects, so the comparison is by identity; the
    // defenders come from the list held in the mission.
    EXPECT_EQ(attackers[0].Get(), seated.Get());
    auto defenders = w.rules->GetPvpAgents(mission, WardogRole::Defender);
    ASSERT_EQ(defenders.size(), 1u);
    EXPECT_EQ(defenders[0].Get(), mission->defenderAgents->get_Item(0).Get());
    EXPECT_TRUE(w.rules->GetPvpAgents(nullptr, WardogRole::Attacker).empty());
    // Without the attacker's list even a query for the defender's side comes back empty, although
    // defenderAgents is still filled.
    mission->attackerAgents = nullptr;
    EXPECT_TRUE(w.rules->GetPvpAgents(mission, WardogRole::Defender).empty());
}

// An execution unlocks at its player level once every prerequisite has reached its chance.
TEST_F(PvpTest, ExecutionsUnlockByLevelAndPrerequisiteChance) {
    World w(
        std::string(kPvp) +
        R"(<r refClass="PvpExecutionRef" id="after" unlockExecutions="never:2" rewardId="loot"/>)");
    auto after = w.Get<PvpExecutionRef>("after");
    auto never = w.Get<PvpExecutionRef>("never");
    // Read from the world so that the cases are set relative to the player's actual level.
    const std::int32_t level = w.rules->GetPlayerLevel();
    struct Case {
        const char* what;
        std::int32_t unlockLevel;
        float practice; // chance gained on "never" before the check
        bool unlocked;
    };
    // The practice on "never" carries over from row to row: its chance is 1, 2, 2 and then 7,
    // against a required 2. The order of the rows therefore matters; in the third row the
    // prerequisite is already met and the level alone refuses.
    const Case cases[] = {
        {"prerequisite below its chance", level, 1, false},
        {"prerequisite at its chance", level, 1, true},
        {"above the player's level", level + 1, 0, false},
        {"at the player's level, prerequisite above", level, 5, true},
    };
    for (const Case& c : cases) {
        // Changes the reference record in this world's store, so each case has to set it anew.
        after->unlockPlayerLevel = c.unlockLevel;
        if (c.practice != 0)
            w.rules->GainExecutionSuccessChance(never, c.practice);
        EXPECT_EQ(w.rules->IsExecutionUnlocked(after.Get()), c.unlocked) << c.what;
        const auto unlocked = w.rules->GetUnlockedExecutions();
        // The list has to agree with the single check: the execution appears once when unlocked
        // and not at all otherwise.
        EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), after), c.unlocked ? 1 : 0)
            << c.what;
    }
}

TEST_F(PvpTest, MoneyAtStakeAndInfluence) {
    PvpWorld w;
    EXPECT_EQ(w.rules->GetTotalMoneyToLock(), 0);
    EXPECT_EQ(w.rules->GetPlayerMoneyToSteal(), 100);
    w.state->resources->set_Item(Resource::Money, -5);
    // A debt leaves nothing to steal, so the amount is raised to 0, while the resource map below
    // still shows the raw -5.
    EXPECT_EQ(w.rules->GetPlayerMoneyToSteal(), 0);
    EXPECT_EQ(w.rules->GetResourcesAvailableToSteal()->get_Item(Resource::Money), -5);
    // Rank 0 against rank 2 with 1 per win and adjustment 1: a win earns 3, a loss costs -1.
    EXPECT_EQ(w.rules->CalculatePvpInfluenceReward(WardogRole::Attacker, 2), 3);
    EXPECT_EQ(w.rules->CalculatePvpInfluenceReward(WardogRole::Defender, 2), -1);
    // Against a rank of -5 the sum would be 1 - 5 = -4; it stops at 0, so a win does not cost
    // influence.
    EXPECT_EQ(w.rules->CalculatePvpInfluenceReward(WardogRole::Attacker, -5), 0);
    // The top rank is that of the highest bot record, b3.
    EXPECT_EQ(w.rules->GetMaxInfluenceRank()->rank, 3);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

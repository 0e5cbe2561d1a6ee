// The debug cheats, built only with the TARNWICK_CHEATS option (the cheats preset); without it
// the record and the rules' cheat methods do not exist.
#include "ClientKit/Notifications/Records.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "RulesTestSupport.h"
#include "ferrox/runtime/Runtime.h"

#include <set>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace TARNWICK_TEST_UNIT {

// Declared outside the #ifdef because both branches define tests on it.
class CheatTest : public RulesTest {};

#ifdef TARNWICK_CHEATS

using Reference::Agents::AgentRef;
using Reference::Facilities::FacilityRef;
using Reference::Facilities::FacilityUpgradeRef;

// safe: levels 1 and 2; mine: levels 1 to 3; lab: level 1 only.
const char* kFacilities =
    R"(<r refClass="FacilityRef" id="safe" effectIds="" facilityType="Safe" tag="safe"/>
    <r refClass="FacilityUpgradeRef" id="safe1" tag="safe" level="1" upgCost="10" safeCapacity="300"/>
    <r refClass="FacilityUpgradeRef" id="safe2" tag="safe" level="2" upgCost="10" safeCapacity="600"/>
    <r refClass="FacilityRef" id="mine" effectIds="" facilityType="Income" tag="mine"/>
    <r refClass="FacilityUpgradeRef" id="mine1" tag="mine" level="1" upgCost="20" incomePerHour="90"/>
    <r refClass="FacilityUpgradeRef" id="mine2" tag="mine" level="2" upgCost="30" incomePerHour="360"/>
    <r refClass="FacilityUpgradeRef" id="mine3" tag="mine" level="3" upgCost="40" incomePerHour="720"/>
    <r refClass="FacilityRef" id="lab" effectIds="" facilityType="Bonus" tag="lab"/>
    <r refClass="FacilityUpgradeRef" id="lab1" tag="lab" level="1" upgCost="5"/>)";

// Two common agents and one rare agent.
const char* kAgents =
    R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRarityRef" id="rare" rarity="Rare" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentLevelRef" id="l2" xpLevel="2" xp="100"/>
    <r refClass="AgentRef" id="c1" rarity="Common" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="c2" rarity="Common" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="r1" rarity="Rare" tDelta_O="1:0" tDelta_D="1:0"/>)";

// Current level of a facility looked up by its reference id. A facility that was built but not
// upgraded yet gives 0.
std::int32_t Level(World& w, const char* facility) {
    return w.rules->GetFacilityCurLevel(w.Get<FacilityRef>(facility).Get());
}

TEST_F(CheatTest, BaseCheatsBuildUpgradeAndRemoveWithoutPaying) {
    World w(kFacilities);
    // Starting from no facilities, this one flag both builds all three and raises each to the last
    // level that kFacilities defines for it: 2, 3 and 1.
    auto maxBase = Cheat::New();
    maxBase->maxBase = true;
    w.rules->Cheat(maxBase);
    EXPECT_EQ(w.state->facilities->Count(), 3);
    EXPECT_EQ(Level(w, "safe"), 2);
    EXPECT_EQ(Level(w, "mine"), 3);
    EXPECT_EQ(Level(w, "lab"), 1);
    // The costs listed for the levels reached add up to 10 + 10 + 20 + 30 + 40 + 5 = 115, more
    // than the 100 held, so any payment would show here.
    EXPECT_EQ(w.Res(Resource::Money), 100); // nothing paid

    // Every facility is at its highest defined level: one more level changes nothing.
    auto upgrade1 = Cheat::New();
    upgrade1->upgrade1 = true;
    w.rules->Cheat(upgrade1);
    EXPECT_EQ(Level(w, "mine"), 3);

    auto removeBase = Cheat::New();
    // The base is emptied so that the following steps start from a facility that is built but has
    // no level.
    removeBase->removeBase = true;
    w.rules->Cheat(removeBase);
    EXPECT_EQ(w.state->facilities->Count(), 0);

    // A built facility has no level; one upgrade jumps to level 2 directly; the next to 3.
    auto build = Cheat::New();
    build->buildFacility = w.Get<FacilityRef>("mine");
    w.rules->Cheat(build);
    EXPECT_EQ(Level(w, "mine"), 0);
    auto upgrade = Cheat::New();
    upgrade->upgradeFacility = w.Get<FacilityRef>("mine");
    w.rules->Cheat(upgrade);
    EXPECT_EQ(Level(w, "mine"), 2);
    // Applying the same record again repeats its request, since the record is not used up: the
    // level goes from 2 to 3.
    w.rules->Cheat(upgrade);
    EXPECT_EQ(Level(w, "mine"), 3);

    // Upgrading a facility that is not owned fails; the money granted before it stays.
    auto unowned = Cheat::New();
    unowned->addMoney = 5;
    // The lab went away with the base and just the mine was rebuilt, so this request has no
    // facility to upgrade.
    unowned->upgradeFacility = w.Get<FacilityRef>("lab");
    EXPECT_EQ(MessageOf([&] { w.rules->Cheat(unowned); }),
              "RuntimeException: PlayRules::Cheat() -> upgradeFacility: the facility lab is not "
              "owned");
    // The money is added before the upgrade is tried, and the exception does not roll it back: 100
    // + 5 = 105.
    EXPECT_EQ(w.Res(Resource::Money), 105);

    // Building everything adds only the facilities not owned yet.
    auto buildAll = Cheat::New();
    buildAll->buildAll = true;
    w.rules->Cheat(buildAll);
    EXPECT_EQ(w.state->facilities->Count(), 3);
    // The mine keeps the level it had, while the safe is new and starts at 0. Building everything
    // does not upgrade anything.
    EXPECT_EQ(Level(w, "mine"), 3);
    EXPECT_EQ(Level(w, "safe"), 0);
}

TEST_F(CheatTest, FacilityCheatsReportEachNewFacilityWhenAnalyticsIsOn) {
    World w(kFacilities);
    // Must come before the cheats, because the log read below is filled while they run.
    w.rules->EnableAnalytics(true);
    auto build = Cheat::New();
    build->buildFacility = w.Get<FacilityRef>("lab");
    w.rules->Cheat(build);
    auto all = Cheat::New();
    all->buildAll = true;
    w.rules->Cheat(all); // lab is owned already: only mine and safe are new
    // Collecting the names in log order lets one comparison check which facilities were reported,
    // how often and in what order.
    std::vector<std::string> names;
    for (const auto& item : w.log->items) {
        names.push_back(U(item->itemName));
        EXPECT_EQ(item->quantity, 1);
        EXPECT_EQ(U(item->source), "CHEAT");
        EXPECT_EQ(U(item->sourceType), "CHEAT");
    }
    // "lab" comes first from its own cheat. After it "mine" precedes "safe", although kFacilities
    // lists the safe first, so the order is not that of the text.
    EXPECT_EQ(names, (std::vector<std::string>{"lab", "mine", "safe"})); // reference order
}

TEST_F(CheatTest, CurrenciesStatsAndCounters) {
    World w;
    // One record carries many requests, and a single call applies them all. Each expected value
    // below is the world's starting amount plus the change, such as HC 20 + 7 = 27 and CF 10 - 4 =
    // 6.
    auto cheat = Cheat::New();
    cheat->addHC = 7;
    cheat->addMoney = 50;
    cheat->addCF = -4;
    cheat->addInfluence = 3;
    cheat->changeMMR = 25;
    cheat->addFreeRoll = true;
    cheat->playerExposure = 15; // ceil(100 * 15 / 100) = 15
    cheat->damagePlayer = 10;
    w.rules->Cheat(cheat);
    EXPECT_EQ(w.Res(Resource::HC), 27);
    EXPECT_EQ(w.Res(Resource::Money), 150);
    EXPECT_EQ(w.Res(Resource::CF), 6);
    EXPECT_EQ(w.Cur(CoreStat::Influence), 3);
    EXPECT_EQ(w.state->matchmakingRating, 25);
    EXPECT_EQ(w.state->freeMboxCount, 1);
    // Both kinds of damage come off the same health: 100 - 15 - 10 = 75.
    EXPECT_EQ(w.Cur(CoreStat::HP), 75);

    // A counter at the top of its range wraps like the rules' other sums instead of overflowing.
    w.state->matchmakingRating = 2147483647;
    w.state->freeMboxCount = 2147483647;
    auto wrap = Cheat::New();
    wrap->changeMMR = 1;
    wrap->addFreeRoll = true;
    w.rules->Cheat(wrap);
    // The lowest 32-bit value is written as a subtraction because the literal 2147483648 does not
    // fit in an int.
    EXPECT_EQ(w.state->matchmakingRating, -2147483647 - 1);
    EXPECT_EQ(w.state->freeMboxCount, -2147483647 - 1);

    // The balances are emptied after the additions of the same record.
    auto zero = Cheat::New();
    // With the opposite order, emptying first and adding afterwards, the balance would end at 10
    // instead of 0.
    zero->addMoney = 10;
    zero->zeroMoney = true;
    zero->zeroHC = true;
    w.rules->Cheat(zero);
    EXPECT_EQ(w.Res(Resource::Money), 0);
    EXPECT_EQ(w.Res(Resource::HC), 0);

    // Energies: a positive value grants, a negative one consumes.
    const struct {
        // The cases share one world, so each row starts from the row before it. From 50, 20 and 70
        // the first row gives 45, 20, 70; the second 45 + 5 = 50, 20 - 20 = 0 and 70; the third
        // 50, 0 + 3 = 3 and 70 - 70 = 0. A zero leaves its energy as it was.
        std::int32_t pve, pvp, aw;
        std::int32_t expectPve, expectPvp, expectAw;
    } cases[] = {{-5, 0, 0, 45, 20, 70}, {5, -20, 0, 50, 0, 70}, {0, 3, -70, 50, 3, 0}};
    for (const auto& c : cases) {
        auto energy = Cheat::New();
        energy->pveEnergy = c.pve;
        energy->pvpEnergy = c.pvp;
        energy->awEnergy = c.aw;
        w.rules->Cheat(energy);
        EXPECT_EQ(w.Cur(CoreStat::EPvE), c.expectPve) << c.pve;
        EXPECT_EQ(w.Cur(CoreStat::EPvP), c.expectPvp) << c.pvp;
        EXPECT_EQ(w.Cur(CoreStat::EAW), c.expectAw) << c.aw;
    }
}

TEST_F(CheatTest, PlayerLevelUpOrDownByOne) {
    World w;
    w.state->playerLevel = 4;
    // An XP value that the level change must replace, so the check below cannot pass on leftover
    // XP.
    w.state->playerXP = 10;
    auto down = Cheat::New();
    down->playerLevelUpDelta = -3; // any value but 1 lowers by exactly one
    w.rules->Cheat(down);
    EXPECT_EQ(w.state->playerLevel, 3);
    // Lowering the level also sets the XP to the amount required for the new level, which keeps
    // the two consistent.
    EXPECT_EQ(w.state->playerXP, w.rules->GetPlayerXPRequiredForLevel(3));

    // A separate world, so the step up is checked from the starting level 1, untouched by the
    // lowering above.
    World up;
    auto one = Cheat::New();
    one->playerLevelUpDelta = 1;
    up.rules->Cheat(one);
    EXPECT_EQ(up.state->playerLevel, 2);
}

TEST_F(CheatTest, RandomAgentDrawsEveryCandidateOfTheRarity) {
    World w(kAgents);
    auto cheat = Cheat::New();
    // The part record is filled in without being assigned first, so Cheat::New() must create it
    // along with the record.
    cheat->randomAgent->generate = true;
    cheat->randomAgent->rarity = Enums::Rarity::Rare;
    w.rules->Cheat(cheat);
    ASSERT_EQ(w.state->agents->Count(), 1);
    EXPECT_EQ(ferrox::ToUtf8(w.state->agents->get_Item(0)->agentRef->id.Get()), "r1");

    // The seed follows the clock's milliseconds; over a second both common agents come up.
    cheat->randomAgent->rarity = Enums::Rarity::Common;
    std::set<std::string> drawn;
    // Steps of 7 ms from 0 to 994 give 143 draws. The clock is set by hand each time, so the
    // seeds, and with them the agents drawn, are the same on every run.
    for (int ms = 0; ms < 1000; ms += 7) {
        // Without this the agents of earlier draws would pile up, and item 0 would not be the one
        // just drawn.
        w.state->agents->Clear();
        w.clock->now = At(2026, 3, 1, 12, 0, 0, ms);
        w.rules->Cheat(cheat);
        ASSERT_EQ(w.state->agents->Count(), 1);
        drawn.insert(ferrox::ToUtf8(w.state->agents->get_Item(0)->agentRef->id.Get()));
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"c1", "c2"}));

    // kAgents has common and rare agents only, so there is no candidate to draw from. The cheat
    // must throw rather than grant nothing silently.
    cheat->randomAgent->rarity = Enums::Rarity::Legendary;
    EXPECT_EQ(MessageOf([&] { w.rules->Cheat(cheat); }),
              "RuntimeException: PlayRules::Cheat() -> randomAgent: no agent of that rarity");
}

TEST_F(CheatTest, AgentCheatsNameTheirAgent) {
    World w(kAgents);
    auto agent = w.AddAgent("c1");
    auto copy = Cheat::New();
    // Agent cheats find an owned agent by its passport number, not by its reference id such as
    // "c1".
    copy->copyAgent = agent->passport;
    w.rules->Cheat(copy);
    EXPECT_TRUE(w.rules->GetAgentState(S("c1")));

    auto xp = Cheat::New();
    xp->grant100XPAgentId = agent->passport;
    w.rules->Cheat(xp);
    EXPECT_EQ(agent->xp, 100);
    // Levelling to the cap raises the XP level up to the training level's cap (5).
    auto cap = Cheat::New();
    cap->levelToCapAgentId = agent->passport;
    w.rules->Cheat(cap);
    // The second argument is the training level. At level 1 the cap comes from t1_cap of the
    // common rarity, which is 5.
    EXPECT_EQ(agent->xpLevel, PlayRules::GetAgentMaxXpLevel(agent->agentRef.Get(), 1));

    auto unknown = Cheat::New();
    unknown->addHC = 1;
    // No agent in this world has this passport, so the lookup fails and the message quotes the
    // number.
    unknown->levelToCapAgentId = 999;
    EXPECT_EQ(MessageOf([&] { w.rules->Cheat(unknown); }),
              "RuntimeException: PlayRules::Cheat() -> levelToCapAgentId: no agent 999");
    // As with the money in the base test, the HC is granted before the failing part runs and
    // stays: 20 + 1 = 21.
    EXPECT_EQ(w.Res(Resource::HC), 21);
}

TEST_F(CheatTest, MissionRunsStopWhenTheIntelIsFullOrStopsGrowing) {
    // Trace of the third row: from 3 the runs leave the intel at 3, 3, 4 and 5, which is 4 runs.
    // The two idle runs are forgiven because the third one gains. In the fourth row the third idle
    // run in a row ends the loop with an error.
    const struct {
        std::int32_t start;
        std::int32_t max;
        std::vector<std::int32_t> gains; // intel gained by each run, the last repeated
        std::int32_t runs;               // runs played
        bool fails;
    } cases[] = {
        {0, 5, {1}, 5, false},                      // one intel a run
        {5, 5, {1}, 0, false},                      // already full: no run
        {3, 5, {0, 0, 1}, 4, false},                // two idle runs are tolerated
        {0, 5, {0}, 3, true},                       // never grows: stops after three idle runs
        {0, 1000, {1}, kCheatMissionMaxRuns, true}, // grows too slowly: the run cap
    };
    for (const auto& c : cases) {
        auto state = ferrox::New<State::Pve::PveMissionState>();
        state->intelGained = c.start;
        std::int32_t played = 0;
        // Stands in for playing a mission, so the stop rules are tested without any reference
        // data. It captures by reference because the loop under test must see the intel it
        // changes.
        auto run = [&] {
            // Past the end of the list the index stays on the last gain, so {1} means one intel on
            // each run.
            const auto index = std::min<std::size_t>(played, c.gains.size() - 1);
            state->intelGained += c.gains[index];
            ++played;
        };
        // MessageOf gives an empty text when nothing is thrown. Since it also catches the
        // exception, the number of runs can still be checked for the failing rows.
        const std::string message =
            MessageOf([&] { RunMissionUntilIntelFull(*state, c.max, run); });
        EXPECT_EQ(played, c.runs) << c.start << "/" << c.max;
        EXPECT_EQ(!message.empty(), c.fails) << message;
    }
}

// paris: m1 (3 taps, intel 2) and m2 (1 tap, intel 3), the operation op1 with o1 (2 taps,
// intel 2); berlin opens after m2. Each tap pays 3 money.
const char* kMissions = R"(<r refClass="RewardRef" id="stepR" rewardMON="3"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="spy" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="StatusUpdateRef" id="su1" actionTextId="act1" updateTextId="upd1" soundId="snd1" icon="ic1"/>
    <r refClass="NarrativeThemeRef" id="th" actionSequenceIds="1:su1" incapacitationUpdateId="su1"/>
    <r refClass="FactionRef" id="fa" dailyCap="100"/>
    <r refClass="PveMissionRef" id="m1" actionsNum="3" actionCostNrj="5" actionRewardId="stepR" narrativeThemeId="th" maxIntelCount="2"/>
    <r refClass="PveMissionRef" id="m2" actionsNum="1" actionCostNrj="5" actionRewardId="stepR" narrativeThemeId="th" maxIntelCount="3"/>
    <r refClass="PveMissionRef" id="o1" actionsNum="2" actionCostNrj="5" actionRewardId="stepR" narrativeThemeId="th" maxIntelCount="2"/>
    <r refClass="SecretOperationRef" id="op1" missionIds="o1"/>
    <r refClass="LocationRef" id="paris" pveMissionAreaIds="a:m1,b:m2" secretOperationAreaIds="x:op1"/>
    <r refClass="LocationRef" id="berlin" reqMissionIds="m2" pveMissionAreaIds="c:m1"/>)";

// A World with the missions above. The zero wound chance keeps random wounds from disturbing the
// runs, whose rewards and intel are checked as exact numbers.
struct MissionWorld : World {
    MissionWorld() : World(kMissions, R"(chanceToWoundAgent="0")") {}
    ferrox::Ref<Reference::Pve::PveMissionRef> M(const char* id) {
        return Get<Reference::Pve::PveMissionRef>(id);
    }
    ferrox::Ref<Reference::World::LocationRef> L(const char* id) {
        return Get<Reference::World::LocationRef>(id);
    }
    // The state of a mission, or null if it was not started; tests use the null to check that
    // nothing was created.
    ferrox::Ref<State::Pve::PveMissionState> Mission(const char* id) {
        return rules->GetPveMissionState(M(id).Get());
    }
};

TEST_F(CheatTest, MissionCheatsPlayTheRemainingStepsSilently) {
    MissionWorld w;
    auto finish = Cheat::New();
    // The mission has not been started yet, so there is no state to play and the cheat must
    // refuse. The same record works further down, once the state exists.
    finish->finishMission = w.M("m1");
    EXPECT_EQ(MessageOf([&] { w.rules->Cheat(finish); }),
              "RuntimeException: PlayRules::Cheat() -> no mission state to play");

    auto agent = w.AddAgent("spy");
    // The agent is seated before the mission starts, and both calls name it by the same passport.
    w.Seat(0, agent->passport);
    w.rules->StartPveMission(w.M("m1"), agent->passport);
    auto state = w.Mission("m1");
    w.rules->PerformPveTap(state); // one of three steps played by hand
    // Taken after the tap by hand, so the differences below come from the cheat alone.
    const std::int32_t energy = w.Cur(CoreStat::EPvE);
    const std::int32_t money = w.Res(Resource::Money);
    w.rules->Cheat(finish);
    EXPECT_EQ(state->completedTimes, 1);
    EXPECT_EQ(state->intelGained, 1);
    // Finishing the last step puts the index back to 0, ready for the next run.
    EXPECT_EQ(state->currentStepIdx, 0);
    // One of the three steps was already paid for by the tap, which leaves 2 * 3 = 6 money.
    // Replaying the whole mission would give 9.
    EXPECT_EQ(w.Res(Resource::Money), money + 6); // the two remaining steps' rewards
    EXPECT_EQ(w.Cur(CoreStat::EPvE), energy);     // no energy spent
    // The silent flags come back.
    EXPECT_FALSE(w.rules->GetGameRef()->disableNotifications);
    // The cheat turns these flags on while it plays. If they stayed on, later normal play would
    // give no notifications or status updates.
    EXPECT_FALSE(w.rules->GetGameRef()->disableStatusUpdates);

    auto five = Cheat::New();
    five->fiveMission = w.M("m1");
    w.rules->Cheat(five);
    // The mission holds at most 2 intel and had 1, so a single run fills it and the runs stop
    // there.
    EXPECT_EQ(state->intelGained, 2);
    EXPECT_EQ(state->completedTimes, 2);
    // Full intel: nothing more to play.
    w.rules->Cheat(five);
    EXPECT_EQ(state->completedTimes, 2);
}

TEST_F(CheatTest, LocationCheatsStartMissingRunsWithTheFirstAgent) {
    MissionWorld w;
    auto unlock = Cheat::New();
    unlock->unlockLocation = w.L("paris");
    EXPECT_EQ(MessageOf([&] { w.rules->Cheat(unlock); }),
              "RuntimeException: PlayRules::Cheat() -> unlockLocation: the mission m1 needs an "
              "agent and the player has none");
    // The check for an agent comes before the mission is started, so the failed cheat leaves no
    // state behind.
    EXPECT_FALSE(w.Mission("m1"));

    auto agent = w.AddAgent("spy");
    // The record that just failed is applied again. The only difference is that the player now has
    // an agent.
    w.rules->Cheat(unlock);
    for (const char* id : {"m1", "m2"}) {
        auto state = w.Mission(id);
        // ASSERT rather than EXPECT, because the lines after it dereference the state.
        ASSERT_TRUE(state) << id;
        EXPECT_EQ(state->agentId, agent->passport) << id;
        // Unlocking plays one full run of each mission, whatever its number of steps: three for m1
        // and one for m2. That brings 1 intel each, not yet the maximum of 2 and 3.
        EXPECT_EQ(state->completedTimes, 1) << id;
        EXPECT_EQ(state->intelGained, 1) << id;
    }
    EXPECT_FALSE(w.Mission("o1")); // operations are not ordinary missions

    auto secrets = Cheat::New();
    // Goes on from the runs above and fills the intel of the ordinary missions: m1 from 1 to 2, m2
    // from 1 to 3.
    secrets->unlockSecrets = w.L("paris");
    w.rules->Cheat(secrets);
    EXPECT_EQ(w.Mission("m1")->intelGained, 2);
    EXPECT_EQ(w.Mission("m2")->intelGained, 3);

    auto operations = Cheat::New();
    // This reaches o1 through the operation op1 of the location. Its mission was not started yet,
    // so the cheat starts it with the player's agent and then plays it until the intel is at its
    // maximum of 2.
    operations->finishSecrets = w.L("paris");
    w.rules->Cheat(operations);
    ASSERT_TRUE(w.Mission("o1"));
    EXPECT_EQ(w.Mission("o1")->intelGained, 2);
    EXPECT_EQ(w.Mission("o1")->agentId, agent->passport);
}

TEST_F(CheatTest, LoyaltyAndRegionCheats) {
    MissionWorld w;
    auto faction = w.Get<Reference::Factions::FactionRef>("fa");
    // A starting value other than 0 shows that the cheat adds to the loyalty instead of setting
    // it: 5 + 250 = 255.
    w.state->loyalties->set_Item(faction, 5);
    auto loyalty = Cheat::New();
    loyalty->addLoyalty->faction = faction;
    loyalty->addLoyalty->amount = 250; // above the daily cap: the cheat is not capped
    w.rules->Cheat(loyalty);
    EXPECT_EQ(w.state->loyalties->get_Item(faction), 255);

    // Berlin requires m2, which has not been played in this world.
    EXPECT_FALSE(w.rules->IsLocationUnlocked(w.L("berlin")));
    auto regions = Cheat::New();
    regions->unlockRegions = true;
    w.rules->Cheat(regions);
    EXPECT_TRUE(w.rules->IsLocationUnlocked(w.L("berlin")));
    // The cheat unlocks by emptying the requirement list in the reference data, not by recording
    // finished missions in the player's state. The change therefore holds for whatever else uses
    // the same reference data.
    EXPECT_EQ(w.L("berlin")->reqMissionIds->Count(), 0);
}

// The record's fields in declaration order: their names on the wire.
const char* const kCheatFields[] = {"skipTutorial",
                                    "skipPveTutorial",
                                    "resetUser",
                                    "addHC",
                                    "addMoney",
                                    "addCF",
                                    "addInfluence",
                                    "zeroMoney",
                                    "zeroHC",
                                    "resetUpgradeTimer",
                                    "speedUpUpgradeTimer",
                                    "addMysteryBox",
                                    "trainingLevelUpAgentId",
                                    "levelToCapAgentId",
                                    "grant100XPAgentId",
                                    "buildAll",
                                    "upgrade1",
                                    "maxBase",
                                    "speedUpAgentTimer",
                                    "resetAgentTimerId",
                                    "incapacitatedAgent",
                                    "stopIncapacitationAgentId",
                                    "copyAgent",
                                    "removeStructure",
                                    "addLoyalty",
                                    "changeMMR",
                                    "pveEnergy",
                                    "pvpEnergy",
                                    "awEnergy",
                                    "playerLevelUpDelta",
                                    "sendSelfMail",
                                    "leaderboardReward",
                                    "craftComponent",
                                    "playerExposure",
                                    "damagePlayer",
                                    "finishMission",
                                    "fiveMission",
                                    "unlockRegions",
                                    "addFreeRoll",
                                    "zeroLoyalty",
                                    "unlockLocation",
                                    "unlockSecrets",
                                    "finishSecrets",
                                    "removeBase",
                                    "buildFacility",
                                    "upgradeFacility",
                                    "randomAgent",
                                    "giveRecombinator",
                                    "awELO",
                                    "awBP",
                                    "awZeroBP",
                                    "awAF",
                                    "awZeroAF",
                                    "awCheatSeason"};

TEST_F(CheatTest, RecordTravelsThroughTheJsonCodecUnderItsFieldNames) {
    // The record and its three part types must all be registered as serializable under the rules'
    // namespace, since the codec has to write and read them.
    for (const ferrox::Class* cls : {ferrox::ClassOf<Cheat>(), ferrox::ClassOf<AgentSpeedup>(),
                                     ferrox::ClassOf<LoyaltyMod>(), ferrox::ClassOf<ByRarity>()}) {
        EXPECT_EQ(cls->FullName(), "Vorn.Tarnwick.Game.Model.Rules." + cls->name);
        EXPECT_TRUE(cls->flags & ferrox::kClassSerializable) << cls->name;
    }
    // Both reference sets are joined because the record names a facility and also asks for an
    // agent by rarity.
    World w(std::string(kFacilities) + kAgents);
    auto cheat = Cheat::New();
    cheat->addMoney = 50;
    cheat->pveEnergy = -5;
    cheat->buildFacility = w.Get<FacilityRef>("mine");
    cheat->randomAgent->generate = true;
    cheat->randomAgent->rarity = Enums::Rarity::Rare;
    // List entries are separate objects, so this one is created and added by hand, unlike the
    // randomAgent part that comes with the record.
    auto speedup = ferrox::New<AgentSpeedup>();
    speedup->agent = 3;
    speedup->time = 60;
    cheat->speedUpAgentTimer->Add(speedup);
    auto mail = ferrox::New<ClientKit::Mail::Mail>();
    mail->messageId = S("self-1");
    cheat->sendSelfMail = mail;
    cheat->awELO = -2;

    const std::string json = ToJson(cheat);
    // An independent parser checks the syntax, so a mistake shared by the writer and reader here
    // would not go unnoticed.
    EXPECT_TRUE(PythonAcceptsJson(json)) << json;
    std::size_t last = 0;
    for (const char* field : kCheatFields) {
        // The quotes and the colon make this match a whole key, so neither a longer name nor a
        // text value can be taken for the field.
        const std::size_t at = json.find("\"" + std::string(field) + "\":");
        ASSERT_NE(at, std::string::npos) << field << " in " << json;
        // The first key stands at index 1, right after the opening brace, so comparing with a
        // starting value of 0 works. From then on each key must come later than the one before it.
        EXPECT_GT(at, last) << field << " out of order in " << json;
        last = at;
    }
    // These show how each kind of value is written: a reference as "@" and its id, an enum by its
    // name, an unset reference as null, and a part nobody filled in as a full object with its
    // defaults.
    for (const char* part :
         {R"("addMoney":50)", R"("pveEnergy":-5)", R"("buildFacility":"@mine")",
          R"("randomAgent":{"generate":true,"rarity":"Rare"})",
          R"("speedUpAgentTimer":[{"agent":3,"time":60}])",
          R"("addLoyalty":{"faction":null,"amount":0})", R"("sendSelfMail":{"messageId":"self-1",)",
          R"("awELO":-2)", R"("finishMission":null)"})
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;

    // Read back, the record applies exactly like the one that was written.
    auto read = FromJson<Cheat>(json, w.reference.Get());
    ASSERT_TRUE(read);
    // Writing the record read back must give the same text, which also covers the fields not
    // checked one by one above.
    EXPECT_EQ(ToJson(read), json);
    // A second world with the same references and an untouched state, so the two results can be
    // compared without writing down the expected amounts.
    World direct(std::string(kFacilities) + kAgents);
    // Carries just the money, energy and facility requests that are compared below. The random
    // agent is checked on its own afterwards.
    auto original = Cheat::New();
    original->addMoney = 50;
    original->pveEnergy = -5;
    original->buildFacility = direct.Get<FacilityRef>("mine");
    w.rules->Cheat(read);
    direct.rules->Cheat(original);
    EXPECT_EQ(w.Res(Resource::Money), direct.Res(Resource::Money));
    EXPECT_EQ(w.Cur(CoreStat::EPvE), direct.Cur(CoreStat::EPvE));
    EXPECT_EQ(w.state->facilities->Count(), 1);
    ASSERT_EQ(w.state->agents->Count(), 1); // the random rare agent
    EXPECT_EQ(ferrox::ToUtf8(w.state->agents->get_Item(0)->agentRef->id.Get()), "r1");
}

TEST_F(CheatTest, AbsentPartsRequestNothingAndAnAbsentRecordIsRefused) {
    World w(kFacilities);
    // The whole state as text, so a change to any serialized field would be noticed, not just the
    // ones a cheat is expected to touch.
    const std::string before = ToJson(w.state);
    // A record whose part records are null or missing from the text requests nothing.
    for (const char* text :
         {"{}", R"({"addLoyalty":null,"randomAgent":null,"speedUpAgentTimer":null})",
          R"({"addLoyalty":{"faction":null,"amount":7},"randomAgent":{"generate":false}})"}) {
        auto cheat = FromJson<Cheat>(text, w.reference.Get());
        ASSERT_TRUE(cheat) << text;
        // Null parts must be skipped without an exception, so the message has to be empty.
        EXPECT_EQ(MessageOf([&] { w.rules->Cheat(cheat); }), "") << text;
        EXPECT_EQ(ToJson(w.state), before) << text;
    }
    // Unlike an empty record, a null one is an error. Just the start of the message is compared,
    // which ties the test to the exception type and not to its wording.
    EXPECT_EQ(MessageOf([&] { w.rules->Cheat(nullptr); }).rfind("ArgumentNullException", 0), 0u)
        << MessageOf([&] { w.rules->Cheat(nullptr); });
    EXPECT_EQ(ToJson(w.state), before);
}

#else
// The check has to go through a template parameter. There an invalid call makes the concept false,
// whereas the same call on a concrete type would stop the build.
template <class R>
concept HasCheatMethod = requires(R& rules) {
    rules.Cheat(nullptr);
};
// Checked while compiling, so a cheat method that slips into this configuration breaks the build
// before any test runs.
static_assert(!HasCheatMethod<PlayRules>, "the rules' cheat exists only with TARNWICK_CHEATS");

// Without the option no cheat class (the record, its parts, the cheat order or command) is in
// any image, while the rules' own classes are.
TEST_F(CheatTest, CheatsAreNotBuiltWithoutTheOption) {
    // Collecting names instead of counting them makes a failure show which classes are present.
    std::vector<std::string> cheats;
    bool rulesFound = false;
    for (const ferrox::Image* image : ferrox::Images())
        for (const ferrox::Class& cls : image->classes) {
            // Guards against an empty pass: if no images or classes were listed, the list of
            // cheats would be empty too. The |= keeps the result once the class has been seen.
            rulesFound |= cls.FullName() == "Vorn.Tarnwick.Game.Model.Rules.PlayRules";
            // The name search covers classes with "Cheat" in their name. The three part types do
            // not contain it and must be listed; a new part type without that word needs to be
            // added here as well.
            if (cls.name.find("Cheat") != std::string::npos || cls.name == "AgentSpeedup" ||
                cls.name == "LoyaltyMod" || cls.name == "ByRarity")
                cheats.push_back(cls.FullName());
        }
    EXPECT_TRUE(rulesFound);
    EXPECT_EQ(cheats, std::vector<std::string>{});
}
#endif

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

// The PvE family: open missions and locations under the tutorial's locks, progress and intel,
// requirements, secret operations, and mission play tap by tap with the seeded dice traced
// against Randomizer draws made independently here.
#include "Foundation/Plexa/Randomizer.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Pve::PveMissionRef;
using Reference::Pve::SecretOperationRef;
using Reference::World::LocationRef;
using State::Pve::PveMissionState;
using StatusType = Enums::PveStatusUpdateType;
namespace Ex = Tutorial::Exclusions;

// paris: ordinary m1 (3 taps, intel 2, loyalty choice) and m2 (needs m1, one tap), the special
// assignment "sa" (chance gain 0.25), the operation op1 (o1 then o2, opened by m1's intel).
// berlin (opened by m2): m3; zurich also lists m3. A lone mission "m0" has no location.
const char* kPve = R"(<r refClass="RewardRef" id="stepR" rewardMON="3"/>
    <r refClass="MysteryBoxRef" id="sbox" type="MboxGear"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="spy" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="GearRef" id="knife" gearClass="Melee"/>
    <r refClass="StatusUpdateRef" id="su1" actionTextId="act1" updateTextId="upd1" soundId="snd1" icon="ic1"/>
    <r refClass="StatusUpdateRef" id="su3" actionTextId="act3" updateTextId="upd3" soundId="snd3" icon="ic3"/>
    <r refClass="StatusUpdateRef" id="suw" icon="wound"/>
    <r refClass="NarrativeThemeRef" id="th" actionSequenceIds="1:su1,3:su3" incapacitationUpdateId="suw"/>
    <r refClass="FactionRef" id="fa" dailyCap="100"/>
    <r refClass="FactionRef" id="fb" dailyCap="100"/>
    <r refClass="PveMissionRef" id="m1" actionsNum="3" actionCostNrj="5" actionRewardId="stepR" narrativeThemeId="th" maxIntelCount="2" choiseFaction1="fa" choiseFaction2="fb" loyaltyGain="10" loyaltyGrindGain="4" reqAgents="spy" reqGear="knife:2"/>
    <r refClass="PveMissionRef" id="m2" reqMission="m1" actionsNum="1" actionCostNrj="2" actionRewardId="stepR" narrativeThemeId="th" maxIntelCount="0"/>
    <r refClass="PveMissionRef" id="m3" actionsNum="2" actionRewardId="stepR" narrativeThemeId="th"/>
    <r refClass="PveMissionRef" id="m0" actionsNum="2" actionRewardId="stepR"/>
    <r refClass="PveMissionRef" id="sa" actionsNum="9" actionCostNrj="1" actionRewardId="stepR" narrativeThemeId="th" maxIntelCount="1" chanceGain="0.25" specialRewardId="sbox"/>
    <r refClass="PveMissionRef" id="o1" actionsNum="1" actionRewardId="stepR" narrativeThemeId="th" maxIntelCount="1"/>
    <r refClass="PveMissionRef" id="o2" reqMission="o1" actionsNum="1" actionRewardId="stepR" narrativeThemeId="th" maxIntelCount="1"/>
    <r refClass="SecretOperationRef" id="op1" reqMissionIds="m1" missionIds="o1,o2"/>
    <r refClass="LocationRef" id="paris" pveMissionAreaIds="a:m1,b:m2" specialMissionAreaIds="s:sa" secretOperationAreaIds="x:op1"/>
    <r refClass="LocationRef" id="zurich" pveMissionAreaIds="c:m3"/>
    <r refClass="LocationRef" id="berlin" reqMissionIds="m2" pveMissionAreaIds="c:m3"/>
    <r refClass="LocationRef" id="empty"/>)";

// World loaded with the kPve data, plus one agent who leads every mission started here. Wounds are
// switched off by default, so a test that wants them passes its own game settings. Tests usually
// obtain a mission state from Start, drive it with PerformPveTap and compare the state afterwards.
// Where dice matter they write state->seed themselves, because each roll moves the seed on by one.
struct PveWorld : World {
    explicit PveWorld(const std::string& game = R"(chanceToWoundAgent="0")") : World(kPve, game) {
        for (const char* id : {"fa", "fb"}) {
            // Both factions get an entry of 0 in the total and the daily loyalties, so a later
            // reading is the gain itself.
            state->loyalties->set_Item(Get<Reference::Factions::FactionRef>(id), 0);
            state->dailyLoyalties->set_Item(Get<Reference::Factions::FactionRef>(id), 0);
        }
        leader = AddAgent("spy");
        Seat(0, leader->passport);
    }
    ferrox::Ref<PveMissionRef> M(const char* id) { return Get<PveMissionRef>(id); }
    ferrox::Ref<LocationRef> L(const char* id) { return Get<LocationRef>(id); }
    ferrox::Ref<PveMissionState> Start(const char* id) {
        // Starting does not check whether the mission is open: tests start o2 while op1 is still
        // locked, and m1 without the gear it requires.
        rules->StartPveMission(M(id), leader->passport);
        return rules->GetPveMissionState(M(id).Get());
    }
    ferrox::Ref<AgentState> leader;
};

// Joins the ids with commas in list order; an empty list gives an empty string.
std::string Ids(const std::vector<ferrox::Ref<PveMissionRef>>& missions) {
    std::string ids;
    for (const auto& mission : missions)
        ids += (ids.empty() ? "" : ",") + U(mission->id);
    return ids;
}

// Writes each update as its type number, followed by ":id" for a mission or location it refers to.
// For example, "1,4:m2" is an update of type 1 and then one of type 4 that names m2.
std::string Updates(const ferrox::Ref<PveMissionState>& mission) {
    std::string text;
    for (const auto& update : *mission->statusUpdates) {
        text += text.empty() ? "" : ",";
        text += std::to_string(static_cast<int>(update->type));
        if (update->pveMissionRef)
            text += ":" + U(update->pveMissionRef->id);
        if (update->locationRef)
            text += ":" + U(update->locationRef->id);
    }
    return text;
}

// A fresh Randomizer per call gives the first draw for that seed, which matches the one die a tap
// rolls before the seed moves on.
int Roll(int seed) {
    return Plexa::Randomizer::New(seed)->GetInt(1, 100);
}

class PveTest : public RulesTest {};

TEST_F(PveTest, OpenMissionsFollowRequirementsAndTheTutorialLock) {
    PveWorld w;
    // m2 is absent because it needs m1. m3 is present through zurich, which has no requirement,
    // although berlin is still closed.
    EXPECT_EQ(Ids(w.rules->GetPveMissions(nullptr)), "m1,m3");
    EXPECT_EQ(Ids(w.rules->GetPveMissions(w.L("paris").Get())), "m1");
    // sa is listed by paris, yet it is returned for zurich: the location does not narrow the
    // special missions.
    EXPECT_EQ(Ids(w.rules->GetSpecialMissions(w.L("zurich").Get())), "sa");
    // A mission in two locations belongs to the first in store order.
    EXPECT_EQ(U(w.rules->GetMissionLocation(w.M("m3").Get())->id), "berlin");
    // o2 is not listed by any location directly; it is found through op1, which belongs to paris.
    EXPECT_EQ(U(w.rules->GetMissionLocation(w.M("o2").Get())->id), "paris");
    EXPECT_FALSE(w.rules->GetMissionLocation(w.M("m0").Get()));

    auto lock = Ex::Game_LockAllPveMissions::New();
    w.rules->AddExclusion(lock);
    EXPECT_EQ(Ids(w.rules->GetPveMissions(nullptr)), "");
    w.rules->RemoveExclusion(lock);
    lock = Ex::Game_LockAllPveMissions::New();
    // The exception list is filled before the exclusion is added. m1 then disappears although its
    // own requirements are met, and only m3 stays.
    lock->except->Add(S("m3"));
    w.rules->AddExclusion(lock);
    EXPECT_EQ(Ids(w.rules->GetPveMissions(nullptr)), "m3");
    w.rules->AddExclusion(ferrox::New<Ex::Game_HideSpecialMissions>());
    EXPECT_EQ(Ids(w.rules->GetSpecialMissions(nullptr)), "");
    EXPECT_FALSE(w.rules->IsOperationMissionUnlocked(w.M("o1").Get()));
}

TEST_F(PveTest, ProgressIntelAndLocations) {
    PveWorld w;
    // A location without missions reports 0 progress instead of dividing by zero.
    EXPECT_EQ(w.rules->GetLocationProgress(w.L("empty")), 0.0f);
    EXPECT_EQ(w.rules->GetLocationProgress(w.L("paris")), 0.0f);
    EXPECT_FALSE(w.rules->IsLocationUnlocked(w.L("berlin")));
    EXPECT_TRUE(w.rules->IsLocationUnlocked(w.L("paris")));
    EXPECT_EQ(w.rules->GetPveLocations().size(), 2u); // paris, zurich
    // The data holds four locations, but the one without missions is not counted. berlin is
    // counted here although it is locked.
    EXPECT_EQ(w.rules->GetAllPveLocations().size(), 3u);
    // Only the ordinary missions count: 2 from m1 and 0 from m2. The intel of sa, o1 and o2 is
    // left out.
    EXPECT_EQ(w.rules->GetTotalIntelForLocation(w.L("paris").Get()), 2);

    auto m1 = w.Start("m1");
    // Writing the state directly stands in for a played run and is enough to open m2, because the
    // rules read the requirement from this state.
    m1->completedTimes = 1;
    m1->intelGained = 1;
    // m2 opens: one of two missions done.
    EXPECT_EQ(w.rules->GetLocationProgress(w.L("paris")), 0.5f);
    EXPECT_EQ(w.rules->GetGatheredIntelForLocation(w.L("paris").Get()), 1);
    EXPECT_TRUE(w.rules->IsMissionCompletedAtLeastOnce(w.M("m1").Get()));

    // The text "null" is treated as no mission, not as an id to look up.
    w.state->lastPlayedMissionId = S("null");
    EXPECT_FALSE(w.rules->GetLastPlayedPveMission());
    w.state->lastPlayedMissionId = S("m1");
    EXPECT_EQ(w.rules->GetLastPlayedPveMission().Get(), m1.Get());
    EXPECT_EQ(w.rules->GetCraftedGearCount(nullptr), 0);
    // An unknown villain id raises an error that names the id, so there is no null result to test
    // for.
    EXPECT_EQ(MessageOf([&] { w.rules->GetVillainById(S("nobody")); }),
              "KeyNotFoundException: PlayRules.GetVillainById: no villain with id nobody");
}

TEST_F(PveTest, RequirementsAndOperations) {
    PveWorld w;
    auto m1 = w.M("m1");
    auto requirement = w.rules->GetPveMissionRequirement(m1.Get());
    EXPECT_TRUE(requirement->agents->get_Item(w.Get<Reference::Agents::AgentRef>("spy")));
    // The number is what is still lacking, not what the mission asks for in total. With no knife
    // owned it is 2; with 5 owned it stops at 0 and does not become -3.
    EXPECT_EQ(requirement->gears->get_Item(w.Get<Reference::Gear::GearRef>("knife")), 2);
    EXPECT_FALSE(w.rules->ArePveMissionRequirementsMet(m1.Get()));
    w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>("knife"), 5);
    EXPECT_EQ(w.rules->GetPveMissionRequirement(m1.Get())->gears->get_Item(
                  w.Get<Reference::Gear::GearRef>("knife")),
              0);
    EXPECT_TRUE(w.rules->ArePveMissionRequirementsMet(m1.Get()));

    auto op = w.Get<SecretOperationRef>("op1");
    EXPECT_TRUE(w.rules->IsPveOperationLocked(op.Get()));
    EXPECT_TRUE(w.rules->IsLastMissionInPveOperation(w.M("o2").Get()));
    EXPECT_FALSE(w.rules->IsLastMissionInPveOperation(w.M("o1").Get()));
    // A mission outside operations counts as unlocked in this check, so it says nothing about the
    // mission's other requirements.
    EXPECT_TRUE(w.rules->IsPveOperationMissionUnlocked(w.M("m1").Get())); // outside operations
    EXPECT_FALSE(w.rules->IsPveOperationMissionUnlocked(w.M("o2").Get()));
    EXPECT_FALSE(w.rules->IsOperationMissionUnlocked(w.M("o2").Get()));
    // Full intel opens the operation, here 2 of 2 for m1. completedTimes is still 0, so
    // completions are not what counts.
    w.Start("m1")->intelGained = 2;
    EXPECT_FALSE(w.rules->IsPveOperationLocked(op.Get()));
    // Inside the operation the same rule applies from mission to mission: o1 with 1 of 1 intel
    // opens o2 and counts as the one completed mission.
    w.Start("o1")->intelGained = 1;
    EXPECT_TRUE(w.rules->IsPveOperationMissionUnlocked(w.M("o2").Get()));
    EXPECT_TRUE(w.rules->IsOperationMissionUnlocked(w.M("o2").Get()));
    EXPECT_EQ(w.rules->GetCompletedPveOperationMissions(op.Get()), 1);
    // m2 has no intel to gather: complete before it is played.
    auto op2 = w.Get<SecretOperationRef>("op1");
    op2->reqMissions->Add(w.M("m2"));
    EXPECT_FALSE(w.rules->IsPveOperationLocked(op2.Get()));
}

TEST_F(PveTest, StartingKeepsProgressAndResumeResetsAFinishedRun) {
    PveWorld w;
    std::vector<std::string> seen;
    w.rules->add_OnPveMissionStarted(PlayRulesTypes::PveMissionHandler::Bind(
        w.log, [](EventLog* l, ferrox::Ref<PveMissionState>) { l->calls.push_back("started"); }));
    auto m1 = w.Start("m1");
    EXPECT_EQ(U(w.state->lastPlayedMissionId), "m1");
    EXPECT_EQ(w.log->Count("started"), 1);
    // These values differ from those of a new state, so the second start shows which ones survive.
    // Intel, completions and the special chance stay; the step and the last outcome's updates are
    // reset.
    m1->intelGained = 2;
    m1->completedTimes = 4;
    m1->specialRewardChance = 0.5f;
    m1->currentStepIdx = 2;
    auto again = w.Start("m1");
    // The second start reuses the stored state object, so a reference taken earlier stays valid
    // and no duplicate entry appears.
    EXPECT_EQ(again.Get(), m1.Get());
    EXPECT_EQ(w.state->pveMissions->Count(), 1);
    EXPECT_EQ(m1->intelGained, 2);
    EXPECT_EQ(m1->completedTimes, 4);
    EXPECT_EQ(m1->specialRewardChance, 0.5f);
    EXPECT_EQ(m1->currentStepIdx, 0);
    EXPECT_EQ(m1->lastOutcome->statusUpdates->Count(), 0);

    m1->currentStepIdx = 2;
    // Step 2 of 3 is an unfinished run and is left alone. Step 3 equals actionsNum, which means
    // the run is over, so the next resume begins at 0.
    w.rules->ResumePveMission(m1);
    EXPECT_EQ(m1->currentStepIdx, 2);
    m1->currentStepIdx = 3;
    w.rules->ResumePveMission(m1);
    EXPECT_EQ(m1->currentStepIdx, 0);
}

TEST_F(PveTest, ARunOfTapsSpendsRewardsAndCompletes) {
    PveWorld w;
    w.rules->add_OnPveMissionFinished(PlayRulesTypes::PveMissionHandler::Bind(
        w.log, [](EventLog* l, ferrox::Ref<PveMissionState> mission) {
            // The step and the count are copied into the text at the moment of the event, because
            // both change right after it.
            l->calls.push_back("finished:" + std::to_string(mission->currentStepIdx) + ":" +
                               std::to_string(mission->completedTimes));
        }));
    auto m1 = w.Start("m1");
    // A known seed makes the number of dice countable: it rises by one for each roll, so 502 means
    // two rolls in three taps.
    w.state->seed = 500;
    const int money = w.Res(Resource::Money);
    for (int tap = 1; tap <= 3; ++tap)
        w.rules->PerformPveTap(m1);
    // Two non-final taps roll the wound die (chance 0: never wounds); the final tap rolls none.
    EXPECT_EQ(w.state->seed, 502);
    // Every tap costs 5 energy and pays 3 Money, the final one included. Intel and the completion
    // count go up once for the whole run.
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 50 - 15);
    EXPECT_EQ(w.Res(Resource::Money), money + 9);
    EXPECT_EQ(m1->currentStepIdx, 0);
    EXPECT_EQ(m1->completedTimes, 1);
    EXPECT_EQ(m1->intelGained, 1);
    EXPECT_EQ(m1->lastOutcome->rewardIntel, 1);
    EXPECT_TRUE(m1->lastOutcome->lastStep);
    EXPECT_EQ(m1->lastOutcome->stepIdx, 0);
    EXPECT_EQ(w.state->normalMissionsComplete, 1);
    EXPECT_EQ(w.state->attributePoints, 1);
    EXPECT_EQ(w.rules->GetIntel(w.L("paris")), 1);
    // The finish sees the last step and the count before the run is counted.
    EXPECT_EQ(w.log->Count("finished:2:0"), 1);
    // The list holds the updates of the latest tap only. m2 is named because completing m1 opened
    // it.
    EXPECT_EQ(Updates(m1), "1,4:m2");
    EXPECT_FALSE(w.state->teamSlotLockStates->get_Item(2)); // slot 3 opens with m1

    // m2: one tap per run; its completion opens berlin. Intel is already complete (0).
    auto m2 = w.Start("m2");
    const int seed = w.state->seed;
    w.rules->PerformPveTap(m2);
    // The only tap of m2 is also its final one, so no wound die is rolled and the seed stays put.
    EXPECT_EQ(w.state->seed, seed);
    EXPECT_EQ(Updates(m2), "5,7:berlin");
    // No new start is needed: the step is already back at 0, so another tap plays another run.
    // berlin is reported only when it opens, which is why the second run leaves just "5".
    w.rules->PerformPveTap(m2);
    EXPECT_EQ(m2->completedTimes, 2);
    EXPECT_EQ(m2->currentStepIdx, 0);
    EXPECT_EQ(Updates(m2), "5");
}

TEST_F(PveTest, WoundsOnNonFinalTapsOnly) {
    // A chance of 1 makes every wound roll succeed, so the result does not depend on the seed.
    PveWorld w(R"(chanceToWoundAgent="1")");
    auto m1 = w.Start("m1");
    w.rules->PerformPveTap(m1);
    EXPECT_EQ(Updates(m1), "0");
    EXPECT_TRUE(w.rules->IsAgentIncapacitated(w.leader.Get()));
    // The icon comes from the theme's incapacitationUpdateId, which replaces the icon of the step
    // while the wound is the latest update.
    EXPECT_EQ(U(w.rules->GetPveInfo(m1)->GetStatusIcon()), "wound");
    // A second wound adds no second activity.
    const int durables = w.state->durables->Count();
    w.rules->PerformPveTap(m1);
    EXPECT_EQ(w.state->durables->Count(), durables);
    w.rules->PerformPveTap(m1);
    EXPECT_EQ(Updates(m1), "1,4:m2");

    // The tutorial's exclusion keeps the agent healthy; the update is still recorded.
    PveWorld t(R"(chanceToWoundAgent="1")");
    t.rules->AddExclusion(ferrox::New<Ex::Game_DisableAgentIncapacitation>());
    auto tm = t.Start("m1");
    t.rules->PerformPveTap(tm);
    EXPECT_EQ(Updates(tm), "0");
    EXPECT_FALSE(t.rules->IsAgentIncapacitated(t.leader.Get()));
}

TEST_F(PveTest, SpecialAssignmentChanceGrowsAndWinsOnTheSeedTrace) {
    // Several seeds are tried so that wins fall on different taps; the expected outcome is
    // recomputed for each one instead of being written down.
    for (int start : {0, 17, 4242}) {
        PveWorld w;
        auto sa = w.Start("sa");
        w.state->seed = start;
        float chance = 0;
        int boxes = 0;
        for (int tap = 0; tap < 9; ++tap) {
            // The seed has to be read before the tap, since the tap moves it on and the same die
            // could not be replayed afterwards.
            const int seed = w.state->seed;
            w.rules->PerformPveTap(sa);
            EXPECT_EQ(w.state->seed, seed + 1) << "every tap rolls one die";
            // The first tap has chance 0 and the lowest roll is 1, so it cannot win. Four losses
            // raise the chance to 1.0, which beats even a roll of 100, so a win comes on the fifth
            // tap at the latest.
            const bool win = chance * 100.0f >= static_cast<float>(Roll(seed));
            EXPECT_EQ(static_cast<bool>(sa->lastOutcome->specialReward), win) << tap;
            chance = win ? 0 : chance + 0.25f;
            boxes += win;
            // Exact comparison works because 0.25 and its multiples are represented exactly in a
            // float.
            EXPECT_EQ(sa->specialRewardChance, chance);
        }
        // Nine taps hold at least one win, so the inventory has an entry for the box.
        EXPECT_EQ(w.state->inventory->get_Item(w.Get<Reference::Items::ItemRef>("sbox")), boxes);
        // Special assignments count no completions and never wound.
        EXPECT_EQ(w.state->normalMissionsComplete + w.state->secretMissionsComplete, 0);
        // The nine taps make up one full run. The mission's own counter records it even though the
        // player's totals do not.
        EXPECT_EQ(sa->completedTimes, 1);
    }
}

TEST_F(PveTest, FirstCompletionOfTheLastOperationMissionGrantsABox) {
    PveWorld w;
    auto o2 = w.Start("o2");
    w.rules->PerformPveTap(o2);
    // The box depends on the first completion of the operation's last mission, not on the whole
    // operation: o1 has not been played at this point.
    EXPECT_EQ(w.state->freeMboxCount, 1);
    EXPECT_EQ(w.state->secretMissionsComplete, 1);
    w.rules->PerformPveTap(o2);
    EXPECT_EQ(w.state->freeMboxCount, 1);
    EXPECT_EQ(w.state->secretMissionsComplete, 2);
    auto o1 = w.Start("o1");
    w.rules->PerformPveTap(o1);
    // This is a first completion too, but o1 is not the last mission, so no box is added.
    EXPECT_EQ(w.state->freeMboxCount, 1);
}

TEST_F(PveTest, DisabledStatusUpdatesSpendNothingAndRecordNothing) {
    PveWorld w(R"(chanceToWoundAgent="1" disableStatusUpdates="true")");
    auto m1 = w.Start("m1");
    // Three taps still make a complete run with its Money, 100 + 3 * 3 = 109. Energy, wounds and
    // updates are left out, even with a wound chance of 1.
    for (int tap = 0; tap < 3; ++tap)
        w.rules->PerformPveTap(m1);
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 50);
    EXPECT_FALSE(w.rules->IsAgentIncapacitated(w.leader.Get()));
    EXPECT_EQ(m1->statusUpdates->Count(), 0);
    EXPECT_EQ(m1->completedTimes, 1);
    EXPECT_EQ(w.Res(Resource::Money), 109);
}

TEST_F(PveTest, LoyaltyChoiceAndItsGain) {
    PveWorld w;
    auto m1 = w.Start("m1");
    // The info object reads the mission state live, so the same one answers correctly after each
    // change to intelGained below.
    auto info = w.rules->GetPveInfo(m1);
    EXPECT_TRUE(info->NeedToMakeChoice());
    EXPECT_EQ(info->GetLoyaltyGain(S("fa")), 10);
    w.rules->MakePveChoise(m1, S("fa"));
    auto fa = w.Get<Reference::Factions::FactionRef>("fa");
    EXPECT_EQ(w.state->loyalties->get_Item(fa), 10);
    ASSERT_EQ(m1->statusUpdates->Count(), 1);
    EXPECT_EQ(m1->statusUpdates->get_Item(0)->loyaltyGained, 10);
    m1->intelGained = 2;
    // Once intel reaches the maximum of 2, loyaltyGrindGain (4) replaces loyaltyGain (10). The
    // choice is still offered at exactly 2 and ends only above it.
    EXPECT_EQ(info->GetLoyaltyGain(S("fa")), 4);
    EXPECT_TRUE(info->NeedToMakeChoice());
    m1->intelGained = 3;
    EXPECT_FALSE(info->NeedToMakeChoice());
    // Intel goes back to 0, where the choice was offered before, so the exclusion alone explains
    // the refusal.
    m1->intelGained = 0;
    w.rules->AddExclusion(ferrox::New<Ex::Game_DisablePveLoyaltyChoice>());
    EXPECT_FALSE(info->NeedToMakeChoice());
    EXPECT_FALSE(w.rules->GetPveInfo(w.Start("sa"))->NeedToMakeChoice());
}

TEST_F(PveTest, NarrativeFollowsTheTheme) {
    PveWorld w;
    auto m1 = w.Start("m1");
    auto info = w.rules->GetPveInfo(m1);
    // Before the first tap: the next step is 1.
    EXPECT_EQ(U(info->GetActionName()), "act1");
    EXPECT_EQ(U(info->GetActionSound()), "snd1");
    w.rules->PerformPveTap(m1);
    // Step 2 has no entry: the action falls back to 1 and the sound to the empty update.
    EXPECT_EQ(U(info->GetActionName()), "act1");
    EXPECT_EQ(U(info->GetActionSound()), "");
    // The action looks ahead to the next step, while the narrative and the icon describe the step
    // just played, here step 1.
    EXPECT_EQ(U(info->GetNarrative()), "upd1");
    EXPECT_EQ(U(info->GetStatusIcon()), "ic1");
    w.rules->PerformPveTap(m1);
    // Two taps are done, so the next step is 3, which has its own entry again.
    EXPECT_EQ(U(info->GetActionName()), "act3");
    w.rules->PerformPveTap(m1);
    // The run ended: the narrative of the last step (3) is not the current step (0).
    EXPECT_EQ(U(info->GetNarrative()), "");
    auto step = info->GetCurrentPveStep();
    EXPECT_EQ(step->actionCostNrjShown, 5);
    EXPECT_EQ(step->rewardShown->rewardMON, 3);
    // One finished run has brought 1 of the 2 intel.
    EXPECT_EQ(info->GetIntelLeft(), 1);
    EXPECT_EQ(info->GetTotalStepCount(), 3);
    // The choices keep the order of choiseFaction1 and choiseFaction2, so index 1 is the second
    // faction.
    EXPECT_EQ(U(info->GetChoices()->get_Item(1)), "fb");
}

TEST_F(PveTest, AScriptedRunTwiceGivesTheSameStateJson) {
    // Each call builds a new world, so nothing carries over from the first run to the second
    // except through a fault in the rules.
    auto run = [] {
        PveWorld w(R"(chanceToWoundAgent="0.3")");
        // The fixed seed makes both runs take the same dice. At a wound chance of 0.3 the outcome
        // really depends on them.
        w.state->seed = 99;
        auto m1 = w.Start("m1");
        // Seven taps are two full runs of m1 and the first step of a third, so the compared state
        // includes a run in progress.
        for (int tap = 0; tap < 7; ++tap)
            w.rules->PerformPveTap(m1);
        w.rules->MakePveChoise(m1, S("fb"));
        auto sa = w.Start("sa");
        // Six taps are enough for a certain special win by the fifth, yet leave the nine-step run
        // unfinished.
        for (int tap = 0; tap < 6; ++tap)
            w.rules->PerformPveTap(sa);
        return ToJson(w.state);
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    // Two empty texts would also be equal, so this makes sure that the missions were really
    // written out.
    EXPECT_NE(first.find("\"pveMissions\""), std::string::npos);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

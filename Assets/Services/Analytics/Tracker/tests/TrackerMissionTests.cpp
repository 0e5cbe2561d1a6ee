// Missions as the tracker follows them: PvE missions entered, played, forfeited and completed
// (one record per mission, kept statistics reused), soft currency summed into a mission, PvP
// fights ended by power or energy, boss fights and their kept statistics, purchases from click
// to outcome, and the end of an alliance war.
#include "TrackerTestSupport.h"

#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Vornon/Protocol/Messages.h"

namespace Vorn::Tarnwick::Services::Analytics::Tests {
namespace {

using Game::Model::Enums::AnalyticItemInfo;
using Game::Model::Enums::CoreStat;
using Game::Model::Enums::ItemCurrency;
using Game::Model::Rules::Tests::S;
using Strings = std::vector<std::string>;
namespace Pve = Game::Model::State::Pve;
namespace Inf = Game::Model::State::Infusions;

// A new collection of the class a Ref field holds.
template <class R> R NewOf() {
    // Dereferencing a Ref yields an lvalue reference to the held class, so the reference has to be
    // stripped before the static New can be named. With the decltype of a field as R, a test fills
    // that field without spelling out its collection type.
    return std::remove_reference_t<decltype(*std::declval<R>())>::New();
}

// The state that a PvE action or forfeit is raised with. Its outcome carries the two signals that
// can end a mission: the last step, and a special reward, which ends a special assignment but not
// a field mission. Both are off by default, so a plain PveState(n) lets the mission go on.
ferrox::Ref<Pve::PveMissionState> PveState(std::int32_t intel, bool lastStep = false,
                                           bool specialReward = false) {
    auto state = ferrox::New<Pve::PveMissionState>();
    state->intelGained = intel;
    // The same chance goes into each state. The tracker reports it as a rounded percentage: 0.125
    // is 12.5 percent and is read back as 13.
    state->specialRewardChance = 0.125f;
    auto outcome = ferrox::New<Game::Model::Reference::Pve::PveStepOutcome>();
    outcome->lastStep = lastStep;
    if (specialReward)
        outcome->specialReward = ferrox::New<Game::Model::Reference::Prizes::MysteryBoxRef>();
    state->lastOutcome = outcome;
    return state;
}

// The source is fixed to FACILITY so that a replaced source shows: soft currency held back during
// a mission comes out under PVE instead. The amount goes into both currencyAmount and quantity.
ferrox::Ref<AnalyticItemInfo> Currency(ItemCurrency currency, std::int32_t amount,
                                       const char* sourceType) {
    auto info = AnalyticItemInfo::New();
    info->itemCurrency = currency;
    info->currencyAmount = amount;
    info->quantity = amount;
    info->source = S("FACILITY");
    info->sourceType = S(sourceType);
    return info;
}

// Entering the mission that is already current changes nothing, while entering a different one
// forfeits the current mission before the new one starts. Three enters therefore give two starts
// with one failure between them.
TEST_F(TrackerTest, MissionsAAndAThenB) {
    Start();
    Take();
    Raise(hub->OnPvEMissionEnter, S("mA"));
    // Holding this Ref keeps the first context alive after the tracker has moved on, so that its
    // result and statistics can still be compared further down.
    ferrox::Ref<MissionContext> first = Context().currentMission;
    Raise(hub->OnPvEMissionEnter, S("mA"));
    EXPECT_EQ(Context().currentMission.Get(), first.Get());
    Raise(hub->OnPvEMissionEnter, S("mB"));
    EXPECT_EQ(Take(),
              (Strings{"PROG__MISSION_STARTED 01_0005_field", "PROG__MISSION_FAILED Forfeit",
                       "PROG__MISSION_STARTED 01_0006_field"}));
    // The result is written into the context itself, not just sent, so it can be read after the
    // mission has stopped being current.
    EXPECT_EQ(first->result, MissionResult::Forfeit);

    // Playing A again reuses its statistics.
    Raise(hub->OnPvEMissionEnter, S("mA"));
    // The context is new for each attempt, but the statistics belong to the mission. Both contexts
    // share one statistics object, so the count read through the old context rises to 2 as well.
    EXPECT_EQ(Context().currentMission->missionStats.Get(), first->missionStats.Get());
    EXPECT_EQ(first->missionStats->numStarts, 2);
    EXPECT_NE(Context().currentMission.Get(), first.Get());
}

// No enter event is raised here: the first action on a mission that is not current starts it, and
// the action whose outcome has lastStep set completes it. Three actions thus give one start and
// one completion.
TEST_F(TrackerTest, PveActionsCountAndTheLastStepCompletes) {
    Start();
    Take();
    Raise(hub->OnPvEMissionAction, S("mA"), PveState(1));
    Raise(hub->OnPvEMissionAction, S("mA"), PveState(2));
    auto unlocking = PveState(2, true);
    auto update = ferrox::New<Game::Model::Reference::Pve::PveStatusUpdate>();
    update->type = Game::Model::Enums::PveStatusUpdateType::MissionUnlocked;
    // The update names a mission other than the one being played, so the answer mB can only have
    // come from the status update and not from the current mission.
    update->pveMissionRef = world->Get<Game::Model::Reference::Pve::PveMissionRef>("mB");
    unlocking->lastOutcome->statusUpdates =
        NewOf<decltype(unlocking->lastOutcome->statusUpdates)>();
    // The update has to be in the list before the event is raised, since the tracker takes the
    // unlocked mission from the state it is handed.
    unlocking->lastOutcome->statusUpdates->Add(update);
    Raise(hub->OnPvEMissionAction, S("mA"), unlocking);
    EXPECT_EQ(Take(), (Strings{"PROG__MISSION_STARTED 01_0005_field",
                               "PROG__MISSION_COMPLETED Completed"}));
    // The statistics stay readable after the mission has completed. They come as a list of eight
    // numbers addressed by position, so the order of the slots is part of what is tested.
    auto stats = tracker->GetMissionStats();
    ASSERT_EQ(stats->Count(), 8);
    EXPECT_EQ((*stats)[0], 1); // starts
    EXPECT_EQ((*stats)[1], 1); // completions
    EXPECT_EQ((*stats)[2], 3); // actions
    // Of the three actions, the two that report 2 intel are counted here and the one that reports
    // 1 is not. The completing action is among those counted.
    EXPECT_EQ((*stats)[4], 2); // actions after all intel
    EXPECT_EQ(tracker->GetSpecialAssignmentPrizeChance(), 13);
    EXPECT_EQ(RecordingSender::T(tracker->GetLastUnlockedMission()), "mB");
    EXPECT_EQ(RecordingSender::T(tracker->GetLastMissionOutcome()), "Completed");
}

TEST_F(TrackerTest, ASpecialAssignmentEndsOnItsSpecialRewardAndSecretMissionsTakeTheirTier) {
    Start();
    Take();
    // The last step is off and the special reward is on, so the reward alone must end the special
    // assignment. Had it not, entering o1 would have added a Forfeit to the calls.
    Raise(hub->OnPvEMissionAction, S("sa"), PveState(0, false, true));
    Raise(hub->OnPvEMissionEnter, S("o1"));
    EXPECT_EQ(Take(),
              (Strings{"PROG__MISSION_STARTED 07_0009_specops", "PROG__MISSION_COMPLETED Completed",
                       "PROG__MISSION_STARTED 07_0003_secret"}));
    EXPECT_EQ(RecordingSender::T(tracker->GetLastStartedMissionType()), "secret");
    // The tier is the leading part of the mission's reported name: 07_0003_secret gives 07.
    EXPECT_EQ(RecordingSender::T(tracker->GetLastStartedMissionTier()), "07");
    // A field mission goes on until its last step.
    Raise(hub->OnPvEMissionAction, S("mB"), PveState(0, false, true));
    EXPECT_TRUE(Context().currentMission);
}

// Slots 4 and 5 follow different rules. A cap of 0 keeps the ordinary action out of slot 4, yet
// the forfeit, raised with a state that has 0 intel, still adds one to slot 5.
TEST_F(TrackerTest, AForfeitWithoutIntelCapCountsAFailedActionAfterAllIntel) {
    Start();
    Raise(hub->OnPvEMissionEnter, S("mB"));
    Raise(hub->OnPvEMissionAction, S("mB"), PveState(0));
    Raise(hub->OnPvEMissionForfeit, S("mB"), PveState(0));
    auto stats = tracker->GetMissionStats();
    EXPECT_EQ((*stats)[4], 0); // no action counted after all intel: the cap is 0
    EXPECT_EQ((*stats)[5], 1);
    EXPECT_EQ(RecordingSender::T(tracker->GetLastMissionOutcome()), "Forfeit");
}

// An id that is not a PvE mission raises a script exception that passes through the event to the
// caller. The check has to come before any change: no mission becomes current and nothing is sent.
TEST_F(TrackerTest, AnUnknownPveMissionStartsNothing) {
    Start();
    Take();
    try {
        Raise(hub->OnPvEMissionEnter, S("nowhere"));
        // Reached only if Raise returns normally, so a missing exception fails the test instead of
        // passing unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_NE(RecordingSender::T(e.Get()->get_Message()).find("Mission nowhere is not PVE"),
                  std::string::npos);
    }
    EXPECT_FALSE(Context().currentMission);
    EXPECT_EQ(Take(), Strings{});
}

// Only soft currency whose source type is GAME is held back while a mission runs. Soft currency
// from STORE and the AF funds from GAME go out at once, which shows that both conditions are
// needed.
TEST_F(TrackerTest, SoftCurrencyFromTheGameDuringAMissionIsReportedWhenItEnds) {
    Start();
    Raise(hub->OnPvEMissionEnter, S("mA"));
    Take();
    Raise(hub->OnFundsAcquired, Currency(ItemCurrency::SC, 50, "GAME"));
    EXPECT_EQ(Take(), Strings{});
    Raise(hub->OnFundsAcquired, Currency(ItemCurrency::SC, 50, "STORE"));
    Raise(hub->OnFundsAcquired, Currency(ItemCurrency::AF, 4, "GAME"));
    EXPECT_EQ(Take(), (Strings{"ECO__SC_SOURCE FACILITY/STORE SC 50",
                               "ECO__TC_SOURCE FACILITY/GAME AF 4"}));
    // The held sum is sent before the completion event, under the source PVE. The 50 from STORE
    // has already been reported and is not added again, so the sum is 50 and not 100.
    Raise(hub->OnPvEMissionComplete, S("mA"));
    EXPECT_EQ(Take(),
              (Strings{"ECO__SC_SOURCE PVE/GAME SC 50", "PROG__MISSION_COMPLETED Completed"}));
    // Outside a mission it goes at once.
    Raise(hub->OnFundsAcquired, Currency(ItemCurrency::SC, 50, "GAME"));
    EXPECT_EQ(Take(), Strings{"ECO__SC_SOURCE FACILITY/GAME SC 50"});
}

// The fight ends when the player's hit points or EPvP reach zero, or when the event's own flag
// says so. Each case changes one of these from the first case, in which the fight goes on, so the
// reason in the failure event can be traced to a single cause.
TEST_F(TrackerTest, PvpActionsEndOnPowerOrEnergy) {
    struct Case {
        const char* name;
        std::int32_t hp, stamina;
        bool noPowerFlag;
        const char* ended; // null: the fight goes on
    } cases[] = {{"goes on", 50, 5, false, nullptr},
                 {"no hit points", 0, 5, false, "NoPower"},
                 {"no energy", 50, 0, false, "NoEnergy"},
                 {"flag", 50, 5, true, "NoPower"}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->state->curStats->set_Item(CoreStat::HP, c.hp);
        world->state->curStats->set_Item(CoreStat::EPvP, c.stamina);
        auto state = ferrox::New<Game::Model::State::Pvp::PvpMissionState>();
        state->defenderStats = NewOf<decltype(state->defenderStats)>();
        state->defenderMaxStats = NewOf<decltype(state->defenderMaxStats)>();
        // The opponent's power is a percentage of the maximum: 30 of 120 gives the 25 expected
        // below.
        state->defenderStats->set_Item(CoreStat::HP, 30);
        state->defenderMaxStats->set_Item(CoreStat::HP, 120);
        state->lastOutcome = ferrox::New<Game::Model::State::Pvp::PvpMissionOutcome>();
        // A win for the defender is what makes this a failed action for the player, and the fight
        // can still go on after it.
        state->lastOutcome->winner = Game::Model::State::Objectives::WardogRole::Defender;
        auto opponent = ferrox::New<Game::Model::State::Pvp::PvpOpponent>();
        Take();
        Raise(hub->OnPvPMissionAction, state, opponent, c.noPowerFlag);
        // The current mission may already be over in the cases that end the fight, so the context
        // is taken from lastStartedMission. The cast yields null for another kind of mission, and
        // the assertion then leaves the test before the pointer is used.
        auto* pvp = dynamic_cast<PvPMissionContext*>(Context().lastStartedMission.Get());
        ASSERT_NE(pvp, nullptr);
        EXPECT_EQ(pvp->opponentHealthPC, 25);
        EXPECT_EQ(pvp->missionStats->numFailedActions, 1);
        EXPECT_EQ(RecordingSender::T(tracker->GetLastStartedMission()), "individual");
        Strings expected{"PROG__MISSION_STARTED individual"};
        if (c.ended)
            expected.push_back(std::string("PROG__MISSION_FAILED ") + c.ended);
        EXPECT_EQ(Take(), expected);
        // Closes the fight that went on; otherwise the next case would continue it and report no
        // start. Whatever this sends is dropped by the Take before the next action.
        Raise(hub->OnPvPMissionForfeit);
    }
}

TEST_F(TrackerTest, AFailedExecutionThatGoesOnKeepsTheFight) {
    Start();
    auto state = ferrox::New<Game::Model::State::Pvp::PvpMissionState>();
    state->lastOutcome = ferrox::New<Game::Model::State::Pvp::PvpMissionOutcome>();
    Raise(hub->OnPvPMissionEnter, state, ferrox::New<Game::Model::State::Pvp::PvpOpponent>());
    Take();
    // The flag says that the fight goes on after the execution. The failed finishing move is
    // counted, but the mission and its opponent stay.
    Raise(hub->OnPvPMissionExecution, state, true);
    EXPECT_TRUE(Context().currentMission);
    EXPECT_EQ(Context().currentMission->missionStats->numFailedFinishingMoves, 1);
    EXPECT_TRUE(tracker->get_hasOpponentInfo());
    Raise(hub->OnPvPMissionExecution, state, false);
    // The same state object serves both fights, so success may be set only after the first one has
    // ended with FinishFailed. Set earlier, it would change the outcome of that fight.
    state->lastOutcome->isExecutionSuccess = true;
    Raise(hub->OnPvPMissionEnter, state, ferrox::New<Game::Model::State::Pvp::PvpOpponent>());
    Raise(hub->OnPvPMissionExecution, state, false);
    EXPECT_EQ(Take(),
              (Strings{"PROG__MISSION_FAILED FinishFailed", "PROG__MISSION_STARTED individual",
                       "PROG__MISSION_COMPLETED Completed"}));
    EXPECT_FALSE(tracker->get_hasOpponentInfo());
}

// The owner and the share time together identify a boss fight: p1 and 77 become the id p1+77. The
// owner also decides whether the player counts as its creator.
ferrox::Ref<Inf::InfusionState> Boss(const char* owner, std::int64_t shareTime,
                                     Inf::InfusionScope scope) {
    auto state = ferrox::New<Inf::InfusionState>();
    state->playerId = S(owner);
    state->shareTime = shareTime;
    state->scope = scope;
    return state;
}

TEST_F(TrackerTest, BossFightsAddDamageEndByTheirEventsAndForgetBossesThatAreGone) {
    Start();
    auto mine = Boss("p1", 77, Inf::InfusionScope::Alliance);
    auto other = Boss("p2", 5, Inf::InfusionScope::Public);
    auto hit = [](std::int32_t damage) {
        auto outcome = ferrox::New<Game::Model::Infusions::InfusionOutcome>();
        outcome->damageBoss = damage;
        return outcome;
    };
    auto hits = ferrox::ArrayRef<ferrox::Ref<Game::Model::Infusions::InfusionOutcome>>::New(2);
    hits[0] = hit(30);
    hits[1] = hit(12);
    Take();
    // The damage of all hits in one action is added up: 30 and 12 give 42.
    Raise(hub->OnBossMissionAction, hits, mine);
    EXPECT_EQ(RecordingSender::T(tracker->GetLastBossUID()), "p1+77");
    EXPECT_EQ(tracker->GetLastBossDamageInflicted(), 42);
    EXPECT_TRUE(tracker->GetLastBossAllianceFlag());
    EXPECT_FALSE(tracker->GetLastBossPublicFlag());
    EXPECT_TRUE(tracker->GetLastBossCreatedByPlayerFlag());
    // The current fight is against p1's boss, so this event must not end it. The timeout that
    // follows does, which is why the first failure reads Timer.
    Raise(hub->OnBossDefeated, other); // another boss: ignored
    Raise(hub->OnBossTimeout, mine);
    Raise(hub->OnBossMissionAction, hits, other);
    // Leaving the screen names no boss; it forfeits whichever fight is current, here the one
    // against p2's boss.
    Raise(hub->OnBossScreenLeft);
    EXPECT_EQ(Take(), (Strings{"PROG__MISSION_STARTED <null>", "PROG__MISSION_FAILED Timer",
                               "PROG__MISSION_STARTED <null>", "PROG__MISSION_FAILED Forfeit"}));
    ASSERT_EQ(Context().previousBossMissionsStats->Count(), 2);

    // The list keeps p2's boss, beaten: both records go.
    auto info = ferrox::New<Inf::InfusionInfo>();
    info->state = other;
    // Full progress means the boss is beaten. Statistics are dropped for a boss that is listed as
    // beaten, like p2's, and for one that is no longer listed, like p1's, so a single list clears
    // both.
    info->progress = 1.0f;
    auto list = ferrox::ArrayRef<ferrox::Ref<Inf::InfusionInfo>>::New(1);
    list[0] = info;
    Raise(hub->OnBossActiveListChanged, list);
    EXPECT_EQ(Context().previousBossMissionsStats->Count(), 0);
}

TEST_F(TrackerTest, APurchaseCarriesItsPriceFromClickToOutcome) {
    Start();
    auto gold = world->Get<Game::Model::Reference::Items::IAPRef>("gold");
    Take();
    Raise(hub->OnIAPPurchaseClicked, gold);
    EXPECT_EQ(RecordingSender::T(tracker->GetIAPPackName()), "gold_pack");
    Raise(hub->OnIAPSuccess, S("com.vorn.tarnwick.gold_pack"), S("t1"));
    Raise(hub->OnIAPPurchaseClicked, gold);
    Raise(hub->OnIAPCancelClicked, S("com.vorn.tarnwick.gold_pack"), S("t2"));
    Raise(hub->OnIAPPurchaseClicked, gold);
    // The outcome names a product other than the one clicked, so the clicked price is not used:
    // the event carries 0 and a dash, and the tracked revenue is 0 instead of 499.
    Raise(hub->OnIAPSuccess, S("other"), S("t3"));
    // With NO_ERROR the failure is reported by its numeric code, 2. With any other error type, as
    // in the next call, the error's name takes the place of the number.
    Raise(hub->OnIAPFail, S("other"), S("t4"), 2, Vornon::ErrorType::NO_ERROR);
    Raise(hub->OnIAPFail, S("other"), S("t5"), 2, Vornon::ErrorType::INVALID_SESSION);
    EXPECT_EQ(
        Take(),
        (Strings{"IAP__IAP_PURCHASE_CLICKED com.vorn.tarnwick.gold_pack 499 HC <null> <null>",
                 "IAP__IAP_SUCCESS com.vorn.tarnwick.gold_pack 499 HC t1 <null> 20 100 0",
                 "RevenueTracking 499",
                 "IAP__IAP_PURCHASE_CLICKED com.vorn.tarnwick.gold_pack 499 HC <null> <null>",
                 "IAP__IAP_CANCEL_CLICKED com.vorn.tarnwick.gold_pack 499 HC t2 <null>",
                 "IAP__IAP_PURCHASE_CLICKED com.vorn.tarnwick.gold_pack 499 HC <null> <null>",
                 "IAP__IAP_SUCCESS other 0 - t3 <null> 20 100 0", "RevenueTracking 0",
                 "IAP__IAP_FAIL other 0 - t4 2", "IAP__IAP_FAIL other 0 - t5 INVALID_SESSION"}));
    // Nothing of the click may remain after the outcomes, or its price and pack name could leak
    // into a later purchase.
    EXPECT_FALSE(Context().iapContext);
    EXPECT_FALSE(tracker->GetIAPPackName());
}

// A victory is put down to KILL_ALL or SCORE depending on killAll, and a war not won to TIMER. The
// opponent is named as winner only after a defeat; a victory and a draw both show null here, and
// the last field tells them apart.
TEST_F(TrackerTest, AWarEndsWithItsReasonWinnerAndFunds) {
    struct Case {
        bool victory, killAll, draw;
        const char* call;
    } cases[] = {
        {true, true, false, "AW__WAR_ENDED KILL_ALL winner <null> draw 0"},
        {true, false, false, "AW__WAR_ENDED SCORE winner <null> draw 0"},
        {false, false, false, "AW__WAR_ENDED TIMER winner foes draw 0"},
        {false, false, true, "AW__WAR_ENDED TIMER winner <null> draw 1"},
    };
    Start();
    for (const Case& c : cases) {
        // The end of a war clears this context, so each case needs a new one.
        Context().awContext = AWContext::New();
        auto result = ferrox::New<Game::Model::Warfare::PreviousWarResult>();
        result->victory = c.victory;
        result->killAll = c.killAll;
        result->drawFlag = c.draw;
        result->opponentId = S("foes");
        result->rewardAFunds = 15;
        Take();
        Raise(hub->OnAWWarEnded, result);
        // The reward of 15 is reported after the war's end in each case, whether won, lost or
        // drawn.
        EXPECT_EQ(Take(), (Strings{c.call, "ECO__TC_SOURCE AW/GAME AF 15"}));
        EXPECT_FALSE(Context().awContext);
    }
}

// Both ways of improving a structure report the same pair in the same order: first the funds
// spent, then one item acquired. The item's name is the structure id with _up added, so st4
// becomes st4_up.
TEST_F(TrackerTest, AStructureUpgradeOrSpecialisationSpendsFundsAndAcquiresIt) {
    Start();
    auto rank = ferrox::New<Game::Model::Warfare::StructureUpgradeRankRef>();
    rank->costFunds = 40;
    Take();
    Raise(hub->OnBastionStructureUpgradeStarted, S("st4"), rank);
    EXPECT_EQ(Take(), (Strings{"ECO__TC_SINK <null>/<null> AF 40 st4_up",
                               "ECO__ITEM_SOURCE FACILITY/STORE AF 1 st4_up"}));
    // The structure context lasts only as long as the reporting, so the second purchase starts
    // without anything left from the first.
    EXPECT_FALSE(Context().awStructureContext);
    auto structure = ferrox::New<Game::Model::Warfare::StructureRef>();
    structure->costFunds = 25;
    Raise(hub->OnBastionStructureSpecializationStarted, S("st5"), structure);
    EXPECT_EQ(Take(), (Strings{"ECO__TC_SINK <null>/<null> AF 25 st5_up",
                               "ECO__ITEM_SOURCE FACILITY/STORE AF 1 st5_up"}));
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Analytics::Tests

// Player level and XP, core stats, attribute points, influence ranks with their rewards, the
// reward grant, the paid heal and notifications.
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

// Checks how the rules object turns grants, spends and purchases into changes of a world's state.
// Each test builds its own World, sometimes with extra reference rows as the first argument and
// game settings as the second, and prepares w.state directly before calling w.rules. Results are
// then read back from the state, from the getters and from w.log, which collects events and
// analytics items. Starting values come from World, so an expected total such as 22 HC is the
// starting 20 plus the change under test.
class ProgressionTest : public RulesTest {};

TEST_F(ProgressionTest, XpRequirementFromTablesOrFormula) {
    // The table is keyed by the level being left, so its entries 1 to 3 answer levels 2 to 4. The
    // formula takes n = level - 1 and applies only where there is no entry: level 5 gives 32 + 12
    // + 0.5 = 44.5, rounded up to 45.
    World w("", R"(xpCoef_a="2" xpPower_a="2" xpCoef_b="3" xpPower_b="1" xpCoef_c="0.5")");
    const struct {
        int level;
        int xp;
    } cases[] = {{2, 100},
                 {3, 200},
                 {4, 300},
                 {5, 2 * 16 + 3 * 4 + 1}, // no entry for level 4: ceil(2*4^2 + 3*4 + 0.5)
                 {1, 1}};                 // n = 0: ceil(0 + 0 + 0.5)
    for (const auto& c : cases)
        EXPECT_EQ(w.rules->GetPlayerXPRequiredForLevel(c.level), c.xp) << c.level;
}

TEST_F(ProgressionTest, OneGrantRaisesSeveralLevels) {
    World w;
    auto notifications = ferrox::New<EventLog>();
    w.rules->add_OnNotificationCreated(
        PlayRulesTypes::NotificationHandler::Create<&EventLog::Object>(notifications));
    // Both stats start below their maximum so that the refill made by a level-up is visible
    // further down.
    w.state->curStats->set_Item(CoreStat::HP, 10);
    w.state->curStats->set_Item(CoreStat::EPvE, 0);
    // 350 XP pays 100 for level 2 and 200 for level 3. The 50 left over stays as current XP
    // because level 4 needs 300, while the all-time total keeps the full 350.
    w.rules->GrantPlayerXP(350, true, nullptr);
    EXPECT_EQ(w.state->playerLevel, 3);
    EXPECT_EQ(w.state->playerXP, 50);
    EXPECT_EQ(w.state->playerXpForAllTime, 350);
    EXPECT_EQ(w.rules->GetPlayerXP(), 50);
    EXPECT_EQ(w.rules->GetPlayerXpForAllTime(), 350);
    EXPECT_EQ(w.rules->GetPlayerHC(), 20);
    EXPECT_FALSE(w.rules->GetPlayerCurrentLocation());
    EXPECT_EQ(w.rules->GetNormalMissionsComplete() + w.rules->GetSecretMissionsComplete(), 0);
    EXPECT_EQ(w.state->attributePoints, 10); // levelUpAP 5, twice
    EXPECT_EQ(w.Cur(CoreStat::HP), 100);
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 50);
    EXPECT_EQ(w.log->Count("levelup"), 2);
    ASSERT_EQ(w.state->pendingNotifications->Count(), 2);
    // Notifications are queued one per level in rising order, so index 1 holds the one for level
    // 3.
    auto* second = dynamic_cast<State::Notifications::LevelUpNotification*>(
        w.state->pendingNotifications->get_Item(1).Get());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->newPlayerLevel, 3);
    EXPECT_EQ(notifications->Count("object"), 2);
    // Slot 2 opens at level 3; slot 5 (level 5) stays locked.
    EXPECT_FALSE(w.state->teamSlotLockStates->get_Item(1));
    // The lock list counts from zero, so index 4 is slot 5.
    EXPECT_TRUE(w.state->teamSlotLockStates->get_Item(4));
}

TEST_F(ProgressionTest, ClassShareOnlyWithAnActiveClassAndTheFlag) {
    World w(R"(<r refClass="PlayerClassRef" id="pc"/>)");
    auto cls = w.Get<Reference::PlayerClasses::PlayerClassRef>("pc");
    auto classState = ferrox::New<State::PlayerClasses::PlayerClassState>();
    classState->playerClassRef = cls;
    w.state->playerClasses->Add(classState);
    // The three grants add up to 30 XP, short of the 100 for level 2, so no level-up interferes.
    // Only the last one has both an active class and the flag set, which is why the class ends at
    // 10 and not 30.
    w.rules->GrantPlayerXP(10, true, nullptr); // no active class
    EXPECT_EQ(classState->grantedXP, 0);
    w.state->activePlayerClassRef = cls;
    w.rules->GrantPlayerXP(10, false, nullptr);
    EXPECT_EQ(classState->grantedXP, 0);
    w.rules->GrantPlayerXP(10, true, nullptr);
    EXPECT_EQ(classState->grantedXP, 10);
}

TEST_F(ProgressionTest, StatGrantsConsumesAndChanges) {
    World w;
    // HP starts at 100, so this leaves it at -50. The next grant would reach 450 and is cut to
    // 100.
    w.rules->GrantStat(CoreStat::HP, -150); // no floor when granting
    EXPECT_EQ(w.Cur(CoreStat::HP), -50);
    w.rules->GrantStat(CoreStat::HP, 500); // capped at the maximum
    EXPECT_EQ(w.Cur(CoreStat::HP), 100);
    w.rules->ConsumeStat(CoreStat::EPvP, 25); // never below 0
    EXPECT_EQ(w.Cur(CoreStat::EPvP), 0);
    // Clearing the log makes the count below cover only the events raised by ApplyStatChanges.
    w.log->calls.clear();
    auto changes = Plexa::Collections::Generic::LinqDictionary<CoreStat, std::int32_t>::New();
    changes->set_Item(CoreStat::EPvP, 5);
    // A change of 0 is skipped and raises no event of its own. With two real changes plus the
    // closing event the count is 3, and a dictionary holding only zeros still raises the closing
    // one.
    changes->set_Item(CoreStat::HP, 0);
    changes->set_Item(CoreStat::EPvE, -20);
    w.rules->ApplyStatChanges(changes);
    EXPECT_EQ(w.Cur(CoreStat::EPvP), 5);
    EXPECT_EQ(w.Cur(CoreStat::HP), 100);
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 30);
    EXPECT_EQ(w.log->Count("state"), 3); // one per change, one at the end
    w.log->calls.clear();
    auto zero = Plexa::Collections::Generic::LinqDictionary<CoreStat, std::int32_t>::New();
    zero->set_Item(CoreStat::HP, 0);
    w.rules->ApplyStatChanges(zero);
    EXPECT_EQ(w.log->Count("state"), 1);
    // Refreshing clamps to the maximum.
    w.state->curStats->set_Item(CoreStat::EPvE, 999);
    w.rules->RefreshStats();
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 50);
}

TEST_F(ProgressionTest, SpendingAnAttributePoint) {
    World w;
    auto spent = ferrox::New<EventLog>();
    w.rules->add_OnCosumeAttributePoints(
        System::Action<std::int32_t>::Create<&EventLog::ScChanged>(spent));
    // Analytics is switched on before the spend because the recorded item is checked below.
    w.rules->EnableAnalytics(true);
    w.state->attributePoints = 3;
    // The price is taken from the points (3 - 2 = 1), and the maximum goes up by one step, not by
    // the price. The listener receives the 2 points spent, not the 1 remaining.
    w.rules->SpendAttributePoint(CoreStat::EPvP); // apCost_EPvP 2
    EXPECT_EQ(w.state->attributePoints, 1);
    EXPECT_EQ(w.Max(CoreStat::EPvP), 21);
    EXPECT_EQ(w.Cur(CoreStat::EPvP), 21);
    EXPECT_EQ(spent->ints, std::vector<std::int32_t>{2});
    ASSERT_EQ(w.log->items.size(), 1u);
    EXPECT_EQ(U(w.log->items[0]->itemName), "EPvP");
    EXPECT_EQ(U(w.log->items[0]->itemCategory), "ATTRIBUTE");
    EXPECT_EQ(w.log->items[0]->itemCurrency, Enums::ItemCurrency::AP);
    EXPECT_EQ(w.rules->GetStatAttributePointCost(CoreStat::Offense), 1);
}

TEST_F(ProgressionTest, InfluenceRanksAreSortedInACopy) {
    World w;
    auto registry = w.reference->GetAll<Reference::Pvp::InfluenceRankRef>();
    const auto ids = [](const auto& list) {
        std::string out;
        for (const auto& entry : *list)
            out += U(entry->id) + " ";
        return out;
    };
    // The order is saved as text, not as a second reference to the list. If sorting changed the
    // registry itself, comparing the list with itself would not show it.
    const std::string before = ids(registry);
    EXPECT_EQ(before, "ir_a ir_b ir_c ir_d ");
    const struct {
        int influence;
        const char* rank;
    } cases[] = {{-1, nullptr}, {0, "ir_c"}, {9, "ir_c"}, {10, "ir_b"}, {25, "ir_a"}, {99, "ir_d"}};
    // The cases sit on both sides of a threshold: 9 still gives ir_c and 10 already gives ir_b.
    // Influence below the lowest threshold gives no rank at all, so callers must accept null here.
    for (const auto& c : cases) {
        auto rank = w.rules->GetInfluenceRank(c.influence);
        EXPECT_EQ(rank ? U(rank->id) : std::string("none"), c.rank ? c.rank : "none")
            << c.influence;
    }
    EXPECT_EQ(ids(w.rules->GetInfluenceRanks()), "ir_c ir_b ir_a ir_d ");
    EXPECT_EQ(ids(w.reference->GetAll<Reference::Pvp::InfluenceRankRef>()), before);
    EXPECT_EQ(U(w.rules->GetInfluenceRankByRank(2)->id), "ir_a");
    // An unknown rank number falls back to the lowest rank instead of returning null.
    EXPECT_EQ(U(w.rules->GetInfluenceRankByRank(42)->id), "ir_c");
    EXPECT_EQ(w.rules->GetCurrentInfluenceRank(), 0);
    EXPECT_EQ(U(w.rules->GetNextInfluenceRankRef()->id), "ir_b");
}

TEST_F(ProgressionTest, InfluenceCrossingTwoRanksGrantsTheHighestRewardOnce) {
    World w;
    // Writing the stat directly bypasses the rank logic, so only the following grant can cause a
    // rank change.
    w.state->curStats->set_Item(CoreStat::Influence, 5);
    // 5 + 20 = 25 passes the thresholds at 10 and 25 in one step. That counts as a single rank-up
    // event, and the reward of the rank in between is not paid.
    w.rules->GrantStat(CoreStat::Influence, 20);
    EXPECT_EQ(w.Cur(CoreStat::Influence), 25);
    EXPECT_EQ(w.state->maxGainedInfluenceRank, 2);
    EXPECT_EQ(w.state->battleRank, 2);
    EXPECT_EQ(w.Res(Resource::HC), 22); // rank 2's reward only
    EXPECT_EQ(w.Res(Resource::Money), 120);
    EXPECT_FALSE(w.state->teamSlotLockStates->get_Item(3)); // the rank-2 slot opens
    EXPECT_EQ(w.log->Count("rankup"), 1);
    // Falling back and rising again: the rank follows, the reward is not granted twice.
    w.rules->GrantStat(CoreStat::Influence, -15);
    // 25 - 15 = 10 is exactly the threshold of rank 1, so the rank falls by one only.
    EXPECT_EQ(w.state->battleRank, 1);
    w.rules->GrantStat(CoreStat::Influence, 15);
    EXPECT_EQ(w.state->battleRank, 2);
    EXPECT_EQ(w.Res(Resource::HC), 22);
    // Each of the three grants moved the rank and raised one event, the drop included. The reward
    // is held back by the highest rank ever gained, which does not fall with the current one.
    EXPECT_EQ(w.log->Count("rankup"), 3);
    EXPECT_TRUE(w.rules->IsInfluenceRankWasGained(2));
    EXPECT_FALSE(w.rules->IsInfluenceRankWasGained(3));
}

TEST_F(ProgressionTest, RewardAmountMultipliesOnlyCurrenciesAndXp) {
    World w(
        R"(<r refClass="RewardRef" id="loot" rewardHC="1" rewardMON="2" rewardCF="3" rewardXP="4" rewardINF="5" rewardPvpEnergy="1" rewardFreeMbox="1" rewardAP="2" rewardHP="1" rewardPveEnergy="1"/>)");
    // The stats are emptied first, because a grant is capped at the maximum and a gain of 1 on a
    // full stat would not show.
    for (CoreStat stat : {CoreStat::HP, CoreStat::EPvE, CoreStat::EPvP})
        w.state->curStats->set_Item(stat, 0);
    auto reward = w.Get<Reference::Prizes::RewardRef>("loot")->Info();
    // With a multiplier of 3, HC goes 20 + 3, Money 100 + 6, CF 10 + 9 and XP to 12. The rest
    // arrives once. The 12 XP also stays below a level-up, which would refill HP and EPvE and hide
    // their gain of 1.
    w.rules->GrantReward(reward.Get(), nullptr, 3, true, nullptr);
    EXPECT_EQ(w.Res(Resource::HC), 23);
    EXPECT_EQ(w.Res(Resource::Money), 106);
    EXPECT_EQ(w.Res(Resource::CF), 19);
    EXPECT_EQ(w.state->playerXP, 12);
    EXPECT_EQ(w.Cur(CoreStat::Influence), 5);
    EXPECT_EQ(w.Cur(CoreStat::EPvP), 1);
    EXPECT_EQ(w.state->freeMboxCount, 1);
    EXPECT_EQ(w.state->attributePoints, 2);
    EXPECT_EQ(w.Cur(CoreStat::HP), 1);
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 1);
}

TEST_F(ProgressionTest, HealPrice) {
    const struct {
        int max;
        int cur;
        int level;
        int price;
    } cases[] = {{100, 100, 5, 0},
                 {100, 50, 2, 150},
                 {100, 0, 1, 150},
                 {100, 99, 1, 2},
                 {0, 0, 3, 0}, // no maximum: nothing to heal rather than a
                               // division by zero
                 {0, -5, 3, 0}};
    // The priced cases fit 150 times the level times the missing share of the maximum. Half
    // missing at level 2 gives 0.5 * 150 * 2 = 150, and 1 of 100 missing at level 1 gives 1.5,
    // charged as 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.max) + "/" + std::to_string(c.cur));
        World w;
        w.state->maxStats->set_Item(CoreStat::HP, c.max);
        w.state->curStats->set_Item(CoreStat::HP, c.cur);
        w.state->playerLevel = c.level;
        EXPECT_EQ(w.rules->GetPlayerHealingSCRequired(), c.price);
    }
    World w;
    w.state->curStats->set_Item(CoreStat::HP, 40);
    w.rules->EnableAnalytics(true);
    // 90 is the matching price for 60 missing HP at level 1 (0.6 * 150). It leaves 10 of the 100
    // Money and fills HP completely.
    w.rules->PurchasePlayerHeal(90);
    EXPECT_EQ(w.Res(Resource::Money), 10);
    EXPECT_EQ(w.Cur(CoreStat::HP), 100);
    ASSERT_EQ(w.log->items.size(), 2u);
    EXPECT_EQ(U(w.log->items[0]->itemName), "health_refill");
    EXPECT_EQ(U(w.log->items[1]->source), "STORE");
    EXPECT_EQ(w.log->items[1]->quantity, 1);
}

TEST_F(ProgressionTest, BrokenXpCurvesRaiseInsteadOfLoopingOrRoundingNaN) {
    // No table entries past level 3 and a curve that gives 0: levelling would never end.
    World zero("", R"(xpCoef_a="0" xpCoef_b="0" xpCoef_c="0")");
    // From level 4 the next requirement is that of level 5, the first one without a table entry.
    // With all coefficients 0 it would be 0, and any XP would satisfy it forever.
    zero.state->playerLevel = 4;
    EXPECT_EQ(MessageOf([&] { zero.rules->GrantPlayerXP(10, false, nullptr); }),
              "RuntimeException: PlayRules::GrantPlayerXP() -> the XP requirement of level 5 is "
              "below 1");
    // A negative level under a fractional power.
    World curve("", R"(xpPower_a="1.5")");
    // Level -1 gives n = -2, and a negative base under the power 1.5 is NaN. It has to be caught
    // before the conversion, since turning NaN into an integer is undefined in C++.
    EXPECT_EQ(MessageOf([&] { curve.rules->GetPlayerXPRequiredForLevel(-1); }),
              "RuntimeException: PlayRules::GetPlayerXPRequiredForLevel() -> level -1 has no XP "
              "requirement");
}

TEST_F(ProgressionTest, LevelUpsReportNewlyUnlockedExecutions) {
    World w(R"(<r refClass="PvpExecutionRef" id="jab" unlockPlayerLevel="1" baseSuccessRate="40"/>
        <r refClass="PvpExecutionRef" id="hook" unlockPlayerLevel="2" baseSuccessRate="30"/>
        <r refClass="PvpExecutionRef" id="uppercut" unlockPlayerLevel="2" unlockExecutions="jab:50"/>)");
    auto jab = w.Get<Reference::Pvp::PvpExecutionRef>("jab");
    EXPECT_FLOAT_EQ(w.rules->GetExecutionSuccessChance(jab.Get()), 40.0f);
    // 40 + 90 would be 130, so the chance is capped at 100.
    w.state->executionChanceBonus->set_Item(S("jab"), 90.0f);
    EXPECT_FLOAT_EQ(w.rules->GetExecutionSuccessChance(jab.Get()), 100.0f);
    // The bonus now gives the jab 45, just under the 50 that the uppercut asks for.
    w.state->executionChanceBonus->set_Item(S("jab"), 5.0f);
    w.rules->EnableAnalytics(true);
    // 100 XP is exactly the price of level 2. The analytics source is handed over as a function
    // that builds it, not as a finished object.
    w.rules->GrantPlayerXP(100, false, [] {
        auto info = AnalyticSourceInfo::New();
        info->source = S("PVP");
        return info;
    });
    EXPECT_EQ(w.state->playerLevel, 2);
    // The hook opens with the level; the uppercut waits for the jab's chance of 50.
    std::vector<std::string> finishing;
    for (const auto& item : w.log->items)
        if (U(item->itemCategory) == "FINISHING")
            finishing.push_back(U(item->itemName));
    // The jab is missing here because it was already open at level 1; only executions that open
    // with this level-up are reported.
    EXPECT_EQ(finishing, std::vector<std::string>{"hook"});
    EXPECT_EQ(w.rules->GetUnlockedExecutions().size(), 2u);
}

TEST_F(ProgressionTest, NotificationsCanBeSwitchedOff) {
    World w("", R"(disableNotifications="true")");
    w.rules->GrantPlayerXP(100, false, nullptr);
    // The setting silences the queue only; the level-up itself still happens.
    EXPECT_EQ(w.state->playerLevel, 2);
    EXPECT_EQ(w.state->pendingNotifications->Count(), 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

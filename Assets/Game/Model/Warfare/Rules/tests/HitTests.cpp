// Hit values (exchange, structure share, splash and explosion), applying hits (damage, heals,
// eliminations, keycards, hit-point bands, war points), hit packets, the client's prediction
// against the server's replay, and packets of two attackers on threads against one store.
#include "WarfareTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/State/PlayState.h"

#include <algorithm>
#include <map>
#include <thread>

namespace Vorn::Tarnwick::Game::Model::Warfare::Tests {
namespace {

using Info = HitSoldierAdditionalInfo;
using Model::Enums::CoreStat;
using HitValues = WarfareRules::HitValues;
// Shared fixture for two kinds of test. The tests at the start compute hit values or apply a
// hand-made HitValues on counters the world holds itself, where one number can be checked at a
// time. The later ones run whole packets through HitSoldierServer, mostly against a
// MemoryDynamicsStore, and check the stored counters as well as the packet. Each test builds its
// own WarWorld, posts soldiers, then calls Launch and Start, and changes seeds, energy or hit
// points by hand once the war is running.
class HitTest : public WarfareTest {};

// Equal soldiers, no randomness: every exchange is a win with deal = `deal` and take = 1.
std::string Fixed(int deal) {
    // The same number goes into the minimum and the maximum and the coefficient is 0, so the roll
    // for the deal has one possible outcome.
    const std::string d = std::to_string(deal);
    // Both unalerted coefficients are 1, so a target's alert state does not alter the numbers.
    // Tests built on this string need not set an alert first.
    return R"(aw_stat_random_roll="1" aw_damage_min=")" + d + R"(" aw_damage_max=")" + d +
           R"(" aw_damage_coeff="0" aw_counter_min="1" aw_counter_max="1" aw_counter_coeff="0")"
           R"( aw_crit_chance="0" aw_unalerted_player_damage_coef="1")"
           R"( aw_unalerted_player_counter_coef="1")";
}

// At rank 1 the effect is worth 20 percent, which gives the factor 1.2 in the explosion rows
// below: 9 becomes 10.8 before it is divided among the soldiers.
const char* kExplosion =
    R"(<r refClass="EffectRef" id="boom" target="ExplosionDamagePercent" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:20"/>)";

// Reads through additionalInfo without a check, so the result must carry a list even when nothing
// happened. An empty list gives false.
bool Has(const HitSoldierResult& result, Info info) {
    for (const Info held : *result.additionalInfo)
        if (held == info)
            return true;
    return false;
}

// Joins the numeric enum values with commas. It serves as the failure message, so a missing flag
// shows which flags were set instead.
std::string Infos(const HitSoldierResult& result) {
    std::string text;
    for (const Info held : *result.additionalInfo)
        text += std::to_string(static_cast<int>(held)) + ",";
    return text;
}

TEST_F(HitTest, HitValuesSplitTheDealBetweenStructureTargetAndNeighbours) {
    // The first four values describe the situation, the rest the expected split. The SD columns
    // are the amounts for a structure that is down. They are expected in every row, whether or not
    // the structure stands, because ApplyHitValues picks between the two sets later.
    struct Case {
        const char* label;
        int deal;
        bool destroyed;
        bool explosion;
        int soldiers;
        int structure, target, splash, targetSD, splashSD;
    };
    // With a deal of 20 the structure takes 20 / 4 = 5 and the target the remaining 15, while the
    // SD amount stays at the full 20. With the explosion the shares are rounded up per soldier, so
    // four soldiers at 3 take 12 in total, more than the 10.8 that was dealt.
    const Case cases[] = {
        {"a standing structure takes 25 %", 20, false, false, 1, 5, 15, 0, 20, 0},
        {"a destroyed structure takes nothing", 20, true, false, 1, 0, 20, 0, 20, 0},
        // CeilToInt(9 x 1.2 / 4) = 3 for every soldier of four, the target included.
        {"explosion in a destroyed structure", 9, true, true, 4, 0, 3, 3, 3, 3},
        {"explosion behind a standing structure", 9, false, true, 4, 2, 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        WarWorld w(Fixed(c.deal), kExplosion);
        auto attacker = w.Post(false, "p1", "str_1");
        ferrox::Ref<SoldierState> target;
        // All soldiers stand in the attacked structure. The first becomes the target and the
        // others are the neighbours whose number divides an explosion.
        for (int i = 1; i <= c.soldiers; ++i) {
            auto soldier = w.Post(true, ("e" + std::to_string(i)).c_str(), "str_2");
            if (!target)
                target = soldier;
        }
        // The attacker's own effects: the explosion alone.
        attacker->effects = Effects::EffectsStack::New();
        // Without the effect the stack stays empty, so the first two rows are expected to have no
        // splash at all.
        if (c.explosion) {
            auto boom = Effects::EffectState::New();
            boom->nid = S("boom");
            boom->rank = 1;
            boom->ratio = 1.0f;
            attacker->effects->effects->Add(boom);
        }
        // The effects were replaced directly on the soldier, so results cached for the alliance
        // have to be dropped before the hit values are computed.
        w.A().InvalidateEffectsCache();
        auto structure = w.O().GetStructure(S("str_2"));
        structure->destroyed = c.destroyed;
        w.Launch();
        w.Start();
        HitValues hit = w.rules->GetHitValues(true, attacker, target, structure, nullptr);
        EXPECT_EQ(hit.heal, 0) << c.label;
        EXPECT_TRUE(hit.attackerWin) << c.label; // equal points: the attacker wins
        EXPECT_FALSE(hit.criticalHit) << c.label;
        EXPECT_EQ(hit.takeDamage, 1) << c.label;
        EXPECT_EQ(hit.structureDamage, c.structure) << c.label;
        EXPECT_EQ(hit.targetDamage, c.target) << c.label;
        EXPECT_EQ(hit.splashDamage, c.splash) << c.label;
        // These hold for a standing structure too: the first row expects 15 for the target now and
        // 20 should the structure be down when the hit is applied.
        EXPECT_EQ(hit.targetDamageSD, c.targetSD) << c.label;
        EXPECT_EQ(hit.splashDamageSD, c.splashSD) << c.label;
    }
}

// An unalerted target takes the deal and returns the counter scaled by their coefficients; an
// attacker without hit points deals the dead coefficient's share on top (both rounded down).
TEST_F(HitTest, AlertAndTheAttackersHitPointsScaleTheExchange) {
    // The deal is fixed at 20 and the counter at 8, so the three coefficients are the only thing
    // that can move the results.
    const std::string attributes =
        R"(aw_stat_random_roll="1" aw_damage_min="20" aw_damage_max="20" aw_damage_coeff="0")"
        R"( aw_counter_min="8" aw_counter_max="8" aw_counter_coeff="0" aw_crit_chance="0")"
        R"( aw_unalerted_player_damage_coef="0.5" aw_unalerted_player_counter_coef="0.25")"
        R"( aw_dead_player_damage_coef="0.5")";
    struct Case {
        const char* label;
        bool alerted;
        bool attackerDown;
        int deal, take;
    };
    // Unalerted: 20 x 0.5 = 10 dealt and 8 x 0.25 = 2 taken. An attacker at zero deals 20 x 0.5 =
    // 10 but still takes the full 8. Together the two damage coefficients multiply, 20 x 0.5 x 0.5
    // = 5, while the counter is scaled once, to 2.
    const Case cases[] = {
        {"an alerted target", true, false, 20, 8},
        {"an unalerted target", false, false, 10, 2},
        {"an attacker without hit points", true, true, 10, 8},
        {"both", false, true, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WarWorld w(attributes);
        auto attacker = w.Post(false, "p1", "str_1");
        auto target = w.Post(true, "e1", "str_2");
        w.Launch();
        w.Start();
        // The alert belongs to the target's side and is set on the opponent's counters. The
        // attacker's hit points below belong to the own side.
        if (c.alerted)
            w.opp->AddSetAlert(true, S("e1"));
        if (c.attackerDown)
            w.own->SetSoldierHP(S("p1"), 0);
        auto structure = w.O().GetStructure(S("str_2"));
        structure->destroyed = true; // the whole deal reaches the soldier
        HitValues hit = w.rules->GetHitValues(true, attacker, target, structure, nullptr);
        EXPECT_TRUE(hit.attackerWin);
        EXPECT_EQ(hit.targetDamage, c.deal);
        EXPECT_EQ(hit.takeDamage, c.take);
    }
}

TEST_F(HitTest, EveryRandomNumberTakesOneSeed) {
    WarWorld w(Fixed(9));
    auto attacker = w.Post(false, "p1", "str_1");
    auto target = w.Post(true, "e1", "str_2");
    w.Launch();
    w.Start();
    auto& state = *w.Player().GetPlayState();
    // A round starting value makes the number of draws readable as the difference afterwards.
    state.seed = 1000;
    // The returned values are ignored, since only the number of seeds used matters here. Client
    // and server replay the same hit from the same seed, so a draw added on one side alone would
    // make them drift apart.
    w.rules->GetHitValues(true, attacker, target, w.O().GetStructure(S("str_2")), nullptr);
    // Two point rolls, the guaranteed-win roll, two core rolls, the critical roll.
    EXPECT_EQ(state.seed, 1006);
    const auto log = w.Log();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "[WarfareRules] HitValuesPointsStep(): sourcePoints:9, targetPoints:9"),
              log.end());
}

// Applies a hand-made hit of the attacker p1 (str_1) on e1 (opponent str_2, 100 hit points).
struct Applied {
    // Owns the war that the two soldier references below belong to. Every Applied builds a fresh
    // one, so loops that create one per case start from the same counters.
    WarWorld w;
    ferrox::Ref<SoldierState> attacker;
    ferrox::Ref<SoldierState> target;
    // The attacker p1 carries a keycard in every case, while the parameter decides whether e1
    // does. The bystander e2 stands in another structure without a keycard, so eliminating e1 does
    // not wipe out the opponent's side.
    explicit Applied(bool keycard = false) : w(Fixed(9)) {
        attacker = w.Post(false, "p1", "str_1", true);
        target = w.Post(true, "e1", "str_2", keycard);
        w.Post(true, "e2", "str_3");
        w.Launch();
        w.Start();
    }
    // Fills in a won exchange against e1 without any rolls. The SD amount equals the plain one, so
    // the state of the structure does not matter unless a test overrides it. Tests that change the
    // target have to replace targetStructure as well, because it is fixed to str_2.
    HitValues Hit(int targetDamage, int takeDamage = 0, int structureDamage = 0) {
        HitValues hit;
        hit.isOpponent = true;
        hit.sourceSoldier = attacker;
        hit.targetSoldier = target;
        hit.targetStructure = w.O().GetStructure(S("str_2"));
        hit.attackerWin = true;
        hit.targetDamage = targetDamage;
        hit.targetDamageSD = targetDamage;
        hit.takeDamage = takeDamage;
        hit.structureDamage = structureDamage;
        return hit;
    }
};

TEST_F(HitTest, HitPointBandsReportDropsIntoALowerFifth) {
    // The result is the lower edge of the fifth that the value lies in: 79 of 100 lies between 60
    // and 80 and gives 60. Zero and values above the maximum belong to no band and give -1.
    EXPECT_EQ(WarfareRules::GetHpThreshold(100.0f, 100.0f), 80.0f);
    EXPECT_EQ(WarfareRules::GetHpThreshold(79.0f, 100.0f), 60.0f);
    EXPECT_EQ(WarfareRules::GetHpThreshold(0.0f, 100.0f), -1.0f);
    EXPECT_EQ(WarfareRules::GetHpThreshold(101.0f, 100.0f), -1.0f);
    struct Case {
        int before, damage;
        bool reached;
    };
    // The rows agree with counting full fifths of 20 before and after the hit. From 100 to 99 the
    // count goes from 5 to 4, and from 61 to 59 it goes from 3 to 2, so both report. From 79 to 78
    // and from 61 to 60 it stays at 3.
    const Case cases[] = {{100, 1, true}, {79, 1, false}, {61, 2, true}, {61, 1, false}};
    for (const Case& c : cases) {
        Applied a;
        a.w.opp->SetSoldierHP(S("e1"), c.before);
        auto result = a.w.rules->ApplyHitValues(a.Hit(c.damage));
        EXPECT_EQ(result->opponentThresholdReached, c.reached) << c.before << " - " << c.damage;
        EXPECT_EQ(a.w.Opp("e1_hp"), c.before - c.damage);
        EXPECT_EQ(result->damageDealt, c.damage);
    }
}

// The target's and the neighbours' damage: the plain amounts while the structure had hit points
// before this hit (also when this hit brings it down), the amounts for a structure that is down
// once it had none left.
TEST_F(HitTest, AStructureAlreadyDownLetsTheDamageForADownStructureThrough) {
    struct Case {
        const char* label;
        int structureBefore;
        int target, splash; // the amounts expected to land
        int structureDealt;
        bool structureIsDown;
    };
    // Against 50 hit points all 5 count as structure damage. Against 3 only those 3 count, the
    // structure goes down, and the soldiers still take the plain 10 and 4. At 0 or below nothing
    // counts and the soldiers take 25 and 8. The flag marks the hit that brings the structure
    // down, so it is not raised again for one that was already down.
    const Case cases[] = {
        {"standing", 50, 10, 4, 5, false},
        {"brought down by this hit", 3, 10, 4, 3, true},
        {"down before the hit", 0, 25, 8, 0, false},
        {"below zero before the hit", -7, 25, 8, 0, false},
    };
    for (const Case& c : cases) {
        Applied a;
        // Posted after the constructor has started the war, so the hit points are written by hand
        // on the next line. Standing beside e1, this soldier receives the splash.
        a.w.Post(true, "e3", "str_2");
        a.w.opp->SetSoldierHP(S("e3"), 100);
        a.w.opp->SetStructureHP(S("str_2"), c.structureBefore);
        HitValues hit = a.Hit(10, 0, 5);
        // Plain and SD amounts are made different here, so the assertions can tell which set was
        // applied.
        hit.targetDamageSD = 25;
        hit.splashDamage = 4;
        hit.splashDamageSD = 8;
        auto result = a.w.rules->ApplyHitValues(hit);
        EXPECT_EQ(a.w.Opp("e1_hp"), 100 - c.target) << c.label;
        EXPECT_EQ(a.w.Opp("e3_hp"), 100 - c.splash) << c.label;
        EXPECT_EQ(a.w.Opp("e2_hp"), 100) << c.label; // posted in another structure
        EXPECT_EQ(result->damageDealt, c.target) << c.label;
        EXPECT_EQ(result->aoeDamageDealt, c.splash) << c.label;
        EXPECT_EQ(result->structureDamageDealt, c.structureDealt) << c.label;
        EXPECT_EQ(Has(*result, Info::StructureIsDown), c.structureIsDown) << c.label;
        // The counter takes the full 5 even below zero, so -7 becomes -12. Only the reported
        // structure damage is limited to what was left.
        EXPECT_EQ(a.w.Opp("str_2_hp"), c.structureBefore - 5) << c.label;
        // Points follow the target's damage alone: 100 + 10 x 10 = 200 for a standing structure
        // and 100 + 10 x 25 = 350 for one already down. Splash and structure damage add nothing.
        EXPECT_EQ(result->pointsReceived, 100 + 10 * c.target) << c.label;
    }
}

TEST_F(HitTest, DamageToAnEliminatedSoldierDealsNothing) {
    Applied a;
    std::int32_t hp = 30;
    std::vector<std::string> reports;
    // ApplyDamage reaches the counter only through these callbacks. The first one subtracts and
    // returns the new value, from which the value before the hit can be recovered as new value
    // plus damage.
    const auto hitFor50 = [&] {
        return a.w.rules->ApplyDamage(
            50, [&](std::int32_t d) { return hp -= d; },
            [&](std::int32_t d, std::int32_t left) {
                reports.push_back("damage " + std::to_string(d) + "/" + std::to_string(left));
            },
            [&](std::int32_t dealt) { reports.push_back("kill " + std::to_string(dealt)); });
    };
    // The first hit takes 30 to -20. Since -20 + 50 = 30 was left before it, the kill is reported
    // with 30 and not with 50.
    EXPECT_TRUE(hitFor50());
    // The second hit starts from -20, so the target was already out. The counter still drops, but
    // the call returns false and no callback reports anything.
    EXPECT_FALSE(hitFor50());
    EXPECT_EQ(reports, std::vector<std::string>{"kill 30"});
}

TEST_F(HitTest, HealsFillToTheCapAndNeverRevive) {
    struct Case {
        int before, heal, after, received;
    };
    // At 90 a heal of 30 stops at 100 and counts as 10. An eliminated soldier receives nothing,
    // and one at -5 is expected to read 0 afterwards, not 25.
    const Case cases[] = {{90, 30, 100, 10}, {50, 30, 80, 30}, {0, 30, 0, 0}, {-5, 30, 0, 0}};
    for (const Case& c : cases) {
        Applied a;
        a.w.Post(false, "p2", "str_1");
        a.w.own->SetSoldierHP(S("p2"), c.before);
        HitValues hit;
        hit.isOpponent = false;
        hit.sourceSoldier = a.attacker;
        hit.targetSoldier = a.w.A().GetSoldier(S("p2"));
        hit.targetStructure = a.w.A().GetStructure(S("str_1"));
        hit.heal = c.heal;
        // Taken after the setup and directly before the hit, so the difference is what this one
        // heal cost.
        const int energy = a.w.world.player.Cur(CoreStat::EAW);
        auto result = a.w.rules->ApplyHitValues(hit);
        EXPECT_EQ(a.w.Own("p2_hp"), c.after) << c.before;
        EXPECT_EQ(result->healthReceived, c.received) << c.before;
        EXPECT_EQ(Has(*result, Info::HealPerformed), c.received > 0) << c.before;
        EXPECT_TRUE(result->attackerWin);
        // The energy is spent in every row, including those where the heal restores nothing.
        EXPECT_EQ(a.w.world.player.Cur(CoreStat::EAW), energy - 1);
    }
}

TEST_F(HitTest, EliminatingTheLastKeycardCarrierExposesTheHeadquarters) {
    // Here e1 carries the opponent's only keycard, which is what makes this elimination more than
    // an ordinary one.
    Applied a(true);
    a.w.opp->SetSoldierHP(S("e1"), 5);
    // Makes sure the headquarters had hit points at the start. Without this the zero expected
    // below would prove nothing.
    ASSERT_EQ(a.w.Opp("hq_hp"), 1000);
    auto result = a.w.rules->ApplyHitValues(a.Hit(9));
    EXPECT_TRUE(Has(*result, Info::DefenderIsEliminated)) << Infos(*result);
    EXPECT_TRUE(Has(*result, Info::KeycardFound));
    EXPECT_FALSE(Has(*result, Info::AllOpponentSoldiersKilled)); // e2 still stands
    // The soldier had 5 left, yet the full 9 is reported and paid for in points. Damage to a
    // target is not limited to the remaining hit points, unlike structure damage and the counter
    // damage an attacker receives.
    EXPECT_EQ(result->damageDealt, 9);
    EXPECT_TRUE(result->opponentThresholdReached);
    // Losing the last keycard empties the headquarters and the structures, including some that
    // were not attacked.
    for (const char* key : {"hq_hp", "str_1_hp", "str_2_hp", "str_9_hp"})
        EXPECT_EQ(a.w.Opp(key), 0) << key;
    EXPECT_EQ(a.w.Opp("aw_keycard_count"), 0);
    EXPECT_EQ(a.w.Opp("playersLive"), 1);
    // An elimination without a keycard brings 100 in the packet test below, so the rest of this
    // sum comes from the carrier and the last keycard.
    EXPECT_EQ(a.w.Own("aw_points"), 200 + 400);
    // 100 for the won exchange and 10 per point of damage.
    EXPECT_EQ(result->pointsReceived, 100 + 90);
    EXPECT_EQ(a.w.Player().GetPlayState()->warPoints, 190);
}

TEST_F(HitTest, AnAttackerEliminatedByCounterDamageScoresForTheOpponent) {
    Applied a;
    a.w.own->SetSoldierHP(S("p1"), 3);
    // The target survives the 1 damage while the counter of 5 meets an attacker with 3 hit points,
    // so the one elimination in this exchange is the attacker's.
    auto result = a.w.rules->ApplyHitValues(a.Hit(1, 5));
    EXPECT_TRUE(Has(*result, Info::AttackerIsEliminated));
    // Limited to the 3 hit points that were left, although the counter was 5.
    EXPECT_EQ(result->damageReceived, 3);
    EXPECT_TRUE(result->attackerThresholdReached);
    EXPECT_EQ(a.w.Opp("aw_points"), 200 + 400); // p1 carried the own side's only keycard
    EXPECT_EQ(a.w.Own("playersLive"), 0);
    EXPECT_TRUE(Has(*result, Info::AllAllySoldiersKilled));
}

TEST_F(HitTest, SoldiersInTheHeadquartersDoNotCountAsLiving) {
    Applied a;
    a.w.Post(true, "e3", "hq");
    // Started a second time so that the living soldiers are counted again with e3 posted. The
    // count of 2 covers e1 and e2 only.
    a.w.Start();
    ASSERT_EQ(a.w.Opp("playersLive"), 2);
    // Hit() reads this member, so it has to be changed before the hit is built.
    a.target = a.w.O().GetSoldier(S("e3"));
    a.w.opp->SetSoldierHP(S("e3"), 1);
    HitValues hit = a.Hit(9);
    hit.targetStructure = a.w.O().GetStructure(S("hq"));
    auto result = a.w.rules->ApplyHitValues(hit);
    EXPECT_TRUE(Has(*result, Info::DefenderIsEliminated));
    // The soldier was not part of the count, so eliminating him must not lower it. A plain
    // decrement on every elimination would give 1.
    EXPECT_EQ(a.w.Opp("playersLive"), 2);
}

TEST_F(HitTest, APacketStopsAtTheFirstNewEvent) {
    MemoryDynamicsStore store;
    WarWorld w(Fixed(60), "", StoreProvider(store));
    w.Post(false, "p1", "str_1", true);
    w.Post(true, "e1", "str_2");
    w.Launch();
    w.Start();
    // Five hits are asked for, but 100 goes to 40 and then to -20, so the second eliminates e1 and
    // the remaining three are not replayed.
    auto packet = w.rules->HitSoldierServer(true, S("p1"), S("e1"), 5, nullptr);
    auto& total = *packet->hitSoldierResult;
    EXPECT_EQ(total.numAttacks, 2);
    EXPECT_TRUE(Has(total, Info::DefenderIsEliminated)) << Infos(total);
    EXPECT_TRUE(Has(total, Info::AllOpponentSoldiersKilled));
    // 100 + 10 x 60 each: the total carries the last hit's, the packet the sum.
    EXPECT_EQ(packet->warPointsEarned, 1400);
    EXPECT_EQ(total.pointsReceived, 700);
    EXPECT_EQ(total.numAttackerWins, 2);
    // The store keeps the result of the last decrement as it is, below zero. Readers have to treat
    // any value of 0 or less as eliminated.
    EXPECT_EQ(store.Get("xyz_e1_hp"), "-20");
    EXPECT_EQ(store.Get("abc_aw_points"), "100");
    EXPECT_EQ(store.Get("abc_p1_alert"), "1");
    EXPECT_TRUE(total.alertedStatusChanged);
    EXPECT_EQ(store.Get("abc_aw_class_cf"), std::to_string(1400 * 10));
    // Seed and energy are reported as the server left them, so the requester can continue from the
    // same state.
    EXPECT_EQ(total.seed, w.Player().GetPlayState()->seed);
    EXPECT_EQ(total.energyFinal, w.world.player.Cur(CoreStat::EAW));
    ASSERT_TRUE(packet->dynamicsPush);
    EXPECT_EQ(U(packet->dynamicsPush->allianceId), "abc");
    EXPECT_EQ(U(packet->dynamicsPush->playerId), "p1");
    EXPECT_TRUE(packet->dynamicsPush->values);         // the alert changed
    EXPECT_TRUE(packet->dynamicsPush->valuesOpponent); // a target went down
    // Both sides are brought into one order first, so the comparison does not depend on how the
    // values happen to be listed.
    EXPECT_EQ(Sorted(total.valuesOfTarget), Sorted(w.opp->GetValues()));
}

TEST_F(HitTest, APacketWithoutHitsChangesNothing) {
    MemoryDynamicsStore store;
    WarWorld w(Fixed(60), "", StoreProvider(store));
    w.Post(false, "p1", "str_1", true);
    w.Post(true, "e1", "str_2");
    w.Launch();
    w.Start();
    // Counted after Launch and Start, whose own store exchanges would otherwise be mistaken for
    // the packet's.
    const auto operations = store.Operations().size();
    const int seed = w.Player().GetPlayState()->seed;
    // A negative count is treated like zero: it must neither run the loop nor raise an error.
    for (int count : {0, -3}) {
        auto packet = w.rules->HitSoldierServer(true, S("p1"), S("e1"), count, nullptr);
        EXPECT_EQ(packet->hitSoldierResult->numAttacks, 0);
        EXPECT_EQ(packet->warPointsEarned, 0);
        // Nothing changed, so there is nothing to push to other players.
        EXPECT_FALSE(packet->dynamicsPush);
        EXPECT_EQ(packet->hitSoldierResult->additionalInfo->Count(), 0);
    }
    EXPECT_EQ(store.Operations().size(), operations);
    EXPECT_EQ(w.Player().GetPlayState()->seed, seed);
    EXPECT_EQ(store.Get("xyz_e1_hp"), "100");
}

// A packet that replays no hit still answers with the state it leaves: the requester's war
// energy and seed and both sides' counter values.
TEST_F(HitTest, APacketThatReplaysNoHitStillReportsTheStateItLeaves) {
    struct Case {
        const char* exit;
        int hits;
        const char* targetHp; // written to the store before the packet, when given
        int energy;
    };
    // One row for each way to leave before the first hit: no hits requested, a target the store
    // already shows at 0, and an attacker without energy. Three hits are requested in the last
    // two, so the zero result comes from the state and not from the count.
    const Case cases[] = {
        {"no hits", 0, nullptr, 30},
        {"eliminated target", 3, "0", 30},
        {"no war energy", 3, nullptr, 0},
    };
    for (const Case& c : cases) {
        MemoryDynamicsStore store;
        WarWorld w(Fixed(60), "", StoreProvider(store));
        w.Post(false, "p1", "str_1", true);
        w.Post(true, "e1", "str_2");
        w.Launch();
        w.Start();
        w.Player().GetPlayState()->seed = 4242;
        w.world.player.state->curStats->set_Item(CoreStat::EAW, c.energy);
        // Written past the war's own counters, so the packet can only notice the elimination by
        // reading the store.
        if (c.targetHp)
            store.Set("xyz_e1_hp", c.targetHp);
        auto packet = w.rules->HitSoldierServer(true, S("p1"), S("e1"), c.hits, nullptr);
        const auto& total = *packet->hitSoldierResult;
        EXPECT_EQ(total.numAttacks, 0) << c.exit;
        EXPECT_EQ(total.energyFinal, c.energy) << c.exit;
        EXPECT_EQ(total.seed, 4242) << c.exit;
        EXPECT_FALSE(total.alertedStatusChanged) << c.exit;
        // Guards the next line, which would also pass if both texts were empty.
        EXPECT_NE(Sorted(w.own->GetValues()), "") << c.exit;
        EXPECT_EQ(Sorted(total.values), Sorted(w.own->GetValues())) << c.exit;
        EXPECT_EQ(Sorted(total.valuesOfTarget), Sorted(w.opp->GetValues())) << c.exit;
        // Shows that the answer contains the value read for this packet and not the 100 that the
        // war started with.
        if (c.targetHp)
            EXPECT_NE(Sorted(total.valuesOfTarget).find("e1_hp=0;"), std::string::npos) << c.exit;
    }
}

TEST_F(HitTest, UnpostedSoldiersAreRefusedBeforeAnyCounterIsTouched) {
    MemoryDynamicsStore store;
    WarWorld w(Fixed(60), "", StoreProvider(store));
    w.Post(false, "p1", "str_1", true);
    w.Launch();
    w.Start();
    // The refusal has to come before the batched read, so even that single exchange would show up
    // as a difference.
    const auto operations = store.Operations().size();
    EXPECT_NE(MessageOf([&] {
                  w.rules->HitSoldierServer(true, S("p1"), S("nobody"), 3, nullptr);
              }).find("not posted"),
              std::string::npos);
    EXPECT_NE(MessageOf([&] {
                  w.rules->HitSoldierClient(true, S("ghost"), S("e1"), nullptr);
              }).find("not posted"),
              std::string::npos);
    EXPECT_EQ(store.Operations().size(), operations);
}

// Two identical wars: the client predicts taps on local counters, the server replays them as
// one packet on the store.
TEST_F(HitTest, ClientPredictionAndServerReplayAgree) {
    // The rolls are not fixed here, so several seeds are tried to cover different exchanges.
    for (int seed : {1, 77, 4242}) {
        MemoryDynamicsStore store;
        WarWorld client;
        WarWorld server("", "", StoreProvider(store));
        // Posting, launching and seeding run through one loop, so the two wars cannot differ in
        // their setup. The seed is set after Start, directly before the first tap.
        for (WarWorld* w : {&client, &server}) {
            w->Post(false, "p1", "str_1", true);
            w->Post(false, "p2", "str_2");
            w->Post(true, "e1", "str_4", true);
            w->Post(true, "e2", "str_4");
            w->Post(true, "e3", "str_5");
            w->Launch();
            w->Start();
            w->Player().GetPlayState()->seed = seed;
        }
        constexpr int kTaps = 3;
        for (int i = 0; i < kTaps; ++i)
            client.rules->HitSoldierClient(true, S("p1"), S("e1"), nullptr);
        auto packet = server.rules->HitSoldierServer(true, S("p1"), S("e1"), kTaps, nullptr);
        // Stops the test if the server ended its packet early. The taps would then outnumber the
        // replayed hits and the comparisons below would be meaningless.
        ASSERT_EQ(packet->hitSoldierResult->numAttacks, kTaps) << seed;
        // Equal seeds mean that both sides drew the same number of random values.
        EXPECT_EQ(packet->hitSoldierResult->seed, client.Player().GetPlayState()->seed) << seed;
        EXPECT_EQ(Sorted(packet->hitSoldierResult->valuesOfTarget), Sorted(client.opp->GetValues()))
            << seed;
        EXPECT_EQ(server.Own("p1_hp"), client.Own("p1_hp")) << seed;
        EXPECT_EQ(store.Get("xyz_e1_hp"), std::to_string(client.Opp("e1_hp"))) << seed;
        EXPECT_EQ(store.Get("xyz_str_4_hp"), std::to_string(client.Opp("str_4_hp"))) << seed;
        // Two sides that both did nothing would agree as well, so this checks that damage was
        // really dealt.
        EXPECT_LT(client.Opp("e1_hp"), 100) << seed;
        EXPECT_EQ(server.Player().GetPlayState()->warPoints,
                  client.Player().GetPlayState()->warPoints)
            << seed;
    }
}

// Sums what one attacker's packets report.
struct Dealt {
    long long target = 0;
    long long structure = 0;
};

// Every packet carries a single hit. A packet's result can carry just the last hit's values, as
// with the points above, so packets of several hits could not simply be added up.
Dealt Attack(WarWorld& w, const char* attackerId, int packets) {
    Dealt dealt;
    for (int i = 0; i < packets; ++i) {
        auto packet = w.rules->HitSoldierServer(true, S(attackerId), S("e1"), 1, nullptr);
        dealt.target += packet->hitSoldierResult->damageDealt;
        dealt.structure += packet->hitSoldierResult->structureDamageDealt;
    }
    return dealt;
}

TEST_F(HitTest, TwoAttackersOnThreadsLoseNoDamage) {
    // The store is the only thing the threads share. Each has its own world with its own rules and
    // play state.
    MemoryDynamicsStore store;
    WarWorld first("", "", StoreProvider(store));
    WarWorld second("", "", StoreProvider(store));
    for (WarWorld* w : {&first, &second}) {
        w->Post(false, "p1", "str_1", true);
        w->Post(false, "p2", "str_2");
        w->Post(true, "e1", "str_4", true);
        w->Launch();
    }
    // Gives the second attacker a random sequence of its own.
    second.Player().GetPlayState()->seed = 5000;
    // Starting one world is enough, since both work on the same stored counters. The large values
    // below have to be written after this call or the starting values could replace them.
    first.Start();
    // Large enough that 80 hits cannot eliminate e1 or bring the structure down. Either event
    // would change which damage amounts apply or end the replay.
    store.Set("xyz_e1_hp", "1000000");
    store.Set("xyz_str_4_hp", "1000000");
    Dealt a, b;
    // Each thread writes its own sum, and the main thread reads them after both joins.
    std::thread one([&] { a = Attack(first, "p1", 40); });
    std::thread two([&] { b = Attack(second, "p2", 40); });
    one.join();
    two.join();
    EXPECT_GT(a.target, 0);
    EXPECT_GT(b.target, 0);
    // The sums must match exactly. If a hit read the counter and wrote it back in two steps, one
    // thread could overwrite the other's damage and the stored value would end up too high.
    EXPECT_EQ(store.Get("xyz_e1_hp"), std::to_string(1000000 - a.target - b.target));
    EXPECT_EQ(store.Get("xyz_str_4_hp"), std::to_string(1000000 - a.structure - b.structure));
    EXPECT_EQ(store.Get("abc_p1_alert"), "1");
    EXPECT_EQ(store.Get("abc_p2_alert"), "1");
}

// Store exchanges of a packet: one batched read for the packet; per hit one batched read of the
// two soldiers, the three decrements (attacker, structure, target) and the class-funds
// increment; the attacker's alert flag is written once, in the first hit's batch.
TEST_F(HitTest, StoreExchangesPerPacket) {
    struct Case {
        int hits, reads, decrements, increments, writes;
    };
    // Reads are one plus one per hit, so 2 and 4. Decrements are three per hit, so 3 and 9. There
    // are no more of them although e2 stands beside e1, because no explosion is in play.
    for (const Case& c : {Case{1, 2, 3, 1, 1}, Case{3, 4, 9, 3, 1}}) {
        MemoryDynamicsStore store;
        WarWorld w("", "", StoreProvider(store));
        w.Post(false, "p1", "str_1", true);
        w.Post(true, "e1", "str_4", true);
        w.Post(true, "e2", "str_4");
        w.Launch();
        w.Start();
        const auto before = store.Operations().size();
        w.rules->HitSoldierServer(true, S("p1"), S("e1"), c.hits, nullptr);
        std::map<std::string, int> counts;
        const auto operations = store.Operations();
        for (auto i = before; i < operations.size(); ++i)
            ++counts[operations[i]];
        // A name that never occurred is created with 0 here, so a missing operation fails the
        // comparison instead of the lookup.
        EXPECT_EQ(counts["dynamicGet"], c.reads) << c.hits;
        EXPECT_EQ(counts["dynamicDecrement"], c.decrements) << c.hits;
        EXPECT_EQ(counts["dynamicIncrement"], c.increments) << c.hits;
        EXPECT_EQ(counts["dynamicSet"], c.writes) << c.hits;
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Warfare::Tests

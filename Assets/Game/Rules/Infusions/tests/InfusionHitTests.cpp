// Hits on a small generated boss over real play rules: the seeded arithmetic against an
// independent model and pinned traces, the edge cases of Infuse, progress and caused damage.
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Game/Rules/Infusions/BossPushes.h"
#include "InfusionTestSupport.h"

#include <cmath>

namespace Vorn::Tarnwick::Game::Model::Infusions::Tests {
namespace {

using Enums::CoreStat;
using Enums::Resource;

// One fought hit computed from the rules' own description, outside the rules: the four draws
// on seeds s, s+1, s+2, s+3, the single-precision steps and the clamps.
struct ModelHit {
    // Zero when the roll spares the player, otherwise from 1 up to the hit points left.
    int toPlayer;
    // At least 1 and not capped by the points the target has left.
    int toBoss;
    // The point difference before it is scaled down to a shift.
    int delta;
};
// Worked example: offence 20, defence 10, target defence 4, boss offence 8, power 2 and draws 3,
// -2 and 6. The halves are 5 and 4, delta is 20 + 5 - 4 - 4 + 3 + 2 = 22 and the shift is 2, so
// the player takes (6 - 2) * 2 = 8 and the boss (6 + 2) * 2 = 16.
ModelHit Model(int seed, int offence, int defence, int targetDefence, int bossOffence,
               int powerCount, int hp, float probability) {
    const float coef = 0.5f;
    const int a = Plexa::Math::RoundToInt(static_cast<float>(defence) * coef);
    const int b = Plexa::Math::RoundToInt(static_cast<float>(bossOffence) * coef);
    // Every draw comes from a fresh generator on the next seed, not from one generator drawn four
    // times. Reusing a generator would give other numbers than the rules do.
    const int r1 = Plexa::Randomizer::New(seed)->GetInt(-5, 5);
    const int r2 = Plexa::Randomizer::New(seed + 1)->GetInt(-5, 5);
    const int base = Plexa::Randomizer::New(seed + 2)->GetInt(4, 9);
    const int delta = offence + a - targetDefence - b + r1 - r2;
    // The cast cuts toward zero, so a delta from -9 to 9 shifts nothing, 15 shifts by 1 and -15 by
    // -1.
    const int shift = static_cast<int>(static_cast<float>(delta) * 0.1f);
    // Raised to 1 first and capped by the hit points second. A strong player would otherwise take
    // negative damage and be healed by the hit.
    int toPlayer = std::min(std::max((base - shift) * powerCount, 1), hp);
    const int toBoss = std::max((base + shift) * powerCount, 1);
    // The magnitude of the draw is scaled to 0..1 and a result above the probability spares the
    // player, so 0.6 lets about six hits in ten through. This comes after the clamps, so it
    // overrides the minimum of 1.
    const int raw = Plexa::Randomizer::New(seed + 3)->GetInt();
    const float x = static_cast<float>(raw < 0 ? -raw : raw) / 2147483647.0f;
    if (x > probability)
        toPlayer = 0;
    return {toPlayer, toBoss, delta};
}

class InfusionHitTest : public Rules::Tests::RulesTest {};

TEST_F(InfusionHitTest, FoughtHitsFollowTheModelDrawForDraw) {
    // The last seed lies 647 below the largest int, which leaves room for the twelve seeds that
    // three hits use.
    for (int seed : {0, 1, 777, 123456789, 2147483000}) {
        BossWorld w;
        w.Start();
        w.state->seed = seed;
        // Offence and defence are read once, so the test also relies on hits leaving both
        // unchanged.
        const int offence = w.rules->GetEffectiveTotalOffence(Effects::EffectDomain::Boss, false,
                                                              State::Pvp::PvpType::SOLO);
        const int defence = w.rules->GetEffectiveTotalDefence(Effects::EffectDomain::Boss, false,
                                                              State::Pvp::PvpType::SOLO);
        int hp = w.Cur(CoreStat::HP);
        int s = seed;
        for (int hit = 0; hit < 3; ++hit) {
            const int stage = w.dynamics->GetCurrentStage();
            // These figures repeat the generated boss's definition for its two stages. They have
            // to change together with it.
            const int targetDefence = stage == 0 ? 4 : 6;
            const int bossOffence = stage == 0 ? 8 : 12;
            const float p = stage == 0 ? 0.6f : 0.5f;
            const ModelHit expected =
                Model(s, offence, defence, targetDefence, bossOffence, 2, hp, p);
            // The null class keeps the counter class bonus out of the hit, as the model has no
            // term for it.
            auto pack = w.infusion->ChooseWinnerAndLooser(nullptr, stage, 0, 2);
            ASSERT_TRUE(pack) << "seed " << seed << " hit " << hit;
            EXPECT_EQ(pack->playerDamage, expected.toPlayer) << seed << "/" << hit;
            EXPECT_EQ(pack->bossDamage, expected.toBoss) << seed << "/" << hit;
            EXPECT_EQ(pack->deltaPoints, expected.delta) << seed << "/" << hit;
            s += 4;
            EXPECT_EQ(w.state->seed, s); // four draws per hit, nothing else draws here
            // The remaining hit points go into the next model hit, where they cap the damage.
            hp -= expected.toPlayer;
            EXPECT_EQ(w.Cur(CoreStat::HP), hp);
        }
        // Each of the three hits costs its power count of 2, so 14 of the 20 energy is left.
        EXPECT_EQ(w.Cur(CoreStat::EPvP), 20 - 3 * 2);
    }
}

// Pinned outcome lists of seeded hits on a boss small enough to change stage and fall: three
// Infuse calls of four attempts on targets 0, 1 and 0. Any change in the order of draws, the
// roundings or the stage progression shows here.
TEST_F(InfusionHitTest, GoldenTracesOfSeededHits) {
    // In the outcome text each Infuse call opens with "|" and its hits are separated by spaces.
    // "7/1/0->0" is a hit for 7 on the boss and 1 on the player in stage 0, which stays the
    // current stage.
    struct Trace {
        int seed;
        const char* playerClass;
        const char* outcomes; // damageBoss/damagePlayer/stage->stageChangedTo ("!" defeated)
        int seedAfter;
        int hpAfter;
    };
    const Trace traces[] = {
#include "InfusionGoldenTraces.inc"
    };
    for (const Trace& t : traces) {
        // The targets normally have 30 points in stage 0 and 50 in stage 1. The smaller numbers
        // let a few hits clear a stage.
        BossWorld w(R"(maxPoints="12")", R"(maxPoints="15")");
        w.Start();
        w.state->seed = t.seed;
        std::string text;
        // The three calls share one world, so each starts from the seed, hit points and target
        // points the previous one left. One early difference therefore changes the rest of the
        // trace.
        for (int target : {0, 1, 0}) {
            auto outcomes = w.infusion->Infuse(w.Class(t.playerClass), target, 4, 1, false);
            text += "|";
            // A call may return fewer outcomes than its four attempts, so the list's own count is
            // used.
            for (int i = 0; i < outcomes->Count(); ++i) {
                auto o = outcomes->get_Item(i);
                text += (i ? " " : "") + std::to_string(o->damageBoss) + "/" +
                        std::to_string(o->damagePlayer) + "/" + std::to_string(o->damagedStageId) +
                        "->" + std::to_string(o->stageChangedTo) + (o->defeated ? "!" : "");
            }
        }
        EXPECT_EQ(text, t.outcomes) << "seed " << t.seed;
        EXPECT_EQ(w.state->seed, t.seedAfter) << "seed " << t.seed;
        EXPECT_EQ(w.Cur(CoreStat::HP), t.hpAfter) << "seed " << t.seed;
    }
}

TEST_F(InfusionHitTest, KillTargetAnywayMakesExactlyOneFreeHit) {
    BossWorld w;
    w.Start();
    const int money = w.Res(Resource::Money);
    // Five attempts are asked for, but the forced kill takes the target's whole 30 points at once
    // and gives a single outcome.
    auto outcomes = w.infusion->Infuse(nullptr, 1, 5, 2, true);
    ASSERT_EQ(outcomes->Count(), 1);
    auto o = outcomes->get_Item(0);
    EXPECT_EQ(o->damageBoss, 30);
    EXPECT_EQ(o->damagePlayer, 0);
    EXPECT_EQ(o->damagedStageId, 0);
    EXPECT_EQ(o->damagedTargetId, 1);
    EXPECT_EQ(o->stageChangedTo, 0); // target 0 still stands
    EXPECT_EQ(w.dynamics->GetTargetPoints(1), 0);
    // Energy, hit points and seed keep their starting values: a forced kill costs nothing, does
    // not hurt the player and draws no random number.
    EXPECT_EQ(w.Cur(CoreStat::EPvP), 20);
    EXPECT_EQ(w.Cur(CoreStat::HP), 100);
    EXPECT_EQ(w.state->seed, 0);
    EXPECT_EQ(w.Res(Resource::Money), money + 2 * 3); // the click reward, powerCount times
    auto pack = w.infusion->KillTarget(0, 0);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->deltaPoints, 100500);
    EXPECT_EQ(pack->bossDamage, 30);
    EXPECT_EQ(pack->playerDamage, 0);
    // Stage 0 has targets 0 and 1, stage 1 has target 0 alone, and there is no stage 2. Each pair
    // is just outside those ranges and gives a null pack.
    for (auto [stage, target] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {1, 1}})
        EXPECT_FALSE(w.infusion->KillTarget(stage, target)) << stage << "," << target;
}

TEST_F(InfusionHitTest, ZeroAttemptsOnlyRefreshesTheProgress) {
    BossWorld w;
    w.Start();
    // Damages the target directly, past Infuse, so that the refreshed progress below can only come
    // from the empty call. The total of 110 is 30 + 30 for stage 0 and 50 for stage 1.
    w.dynamics->Damage(0, 20); // 20 of 110 points done
    const int money = w.Res(Resource::Money);
    auto outcomes = w.infusion->Infuse(nullptr, 0, 0, 1, false);
    // The result is an empty list, not null, so callers can read its count.
    EXPECT_EQ(outcomes->Count(), 0);
    EXPECT_EQ(w.Res(Resource::Money), money);
    EXPECT_EQ(w.state->seed, 0);
    EXPECT_FLOAT_EQ(w.dynamics->AsFloat(S("cachedProgress")), 20.0f / 110.0f);
    ASSERT_EQ(w.orderLog->GetLogEntries()->Count(), 1);
    EXPECT_EQ(U(w.orderLog->GetLogEntries()->get_Item(0)),
              "[InfusionRules] Infuse(): attempt count: 0");
}

TEST_F(InfusionHitTest, DamageToThePlayerIsClampedAndRolled) {
    // A huge difference in the player's favour: the computed player damage is negative.
    struct Case {
        const char* grunt;
        int hp;
        int expectedPlayer; // -1: 0 or 1 by the roll
    };
    // Half the target's attack and all of its defence enter the delta, and a tenth of that becomes
    // the shift. A defence of -400 shifts by about 40, far above the base draw, so player damage
    // falls below zero and is raised to 1. In the last case the shift is strongly negative, so
    // player damage passes 30 and is capped, while boss damage is the one raised to 1.
    const Case cases[] = {
        {R"(defence="-400" defaultDamageProbability="100")", 100, 1}, // at least one point
        {R"(attack="-400" defaultDamageProbability="100")", 100, 1},
        {R"(defence="-400" defaultDamageProbability="0")", 100, 0}, // the roll spares the player
        {R"(attack="900" defence="400" defaultDamageProbability="100")", 30, 30}, // at most the HP
    };
    for (const Case& c : cases) {
        BossWorld w(c.grunt);
        w.Start();
        // Set after Start so that the hit sees exactly this value as its cap.
        w.state->curStats->set_Item(CoreStat::HP, c.hp);
        auto pack = w.infusion->ChooseWinnerAndLooser(nullptr, 0, 0, 1);
        ASSERT_TRUE(pack) << c.grunt;
        EXPECT_EQ(pack->playerDamage, c.expectedPlayer) << c.grunt;
        EXPECT_GE(pack->bossDamage, 1) << c.grunt;
        EXPECT_EQ(w.Cur(CoreStat::HP), c.hp - c.expectedPlayer) << c.grunt;
    }
}

TEST_F(InfusionHitTest, ProbabilityZeroSparesThePlayerAndOneHundredNever) {
    int spared100 = 0, hit0 = 0;
    for (int seed = 0; seed < 40; ++seed) {
        for (int probability : {0, 100}) {
            BossWorld w("defaultDamageProbability=\"" + std::to_string(probability) + "\"");
            w.Start();
            // Four seeds are used per hit, so the step of 4 gives each run its own: 0 to 3, then 4
            // to 7, up to 156 to 159. No draw is shared between two runs.
            w.state->seed = seed * 4;
            auto pack = w.infusion->ChooseWinnerAndLooser(nullptr, 0, 0, 1);
            ASSERT_TRUE(pack);
            if (probability == 100 && pack->playerDamage == 0)
                ++spared100;
            if (probability == 0 && pack->playerDamage != 0)
                ++hit0; // only a roll of exactly 0 would do this
        }
    }
    // At 100 % the roll is compared with 1, which its scaled value cannot exceed, so not one hit
    // may be spared.
    EXPECT_EQ(spared100, 0);
    EXPECT_EQ(hit0, 0);
}

TEST_F(InfusionHitTest, ActiveClassProbabilityReplacesTheDefaultAndIsLogged) {
    // grunt: default 60 %, 100 % against the spy class.
    BossWorld w("defaultDamageProbability=\"0\"");
    w.Start();
    // The class that picks the probability is the active one in the state. The class argument of
    // the hits below stays null.
    w.state->activePlayerClassRef = w.Class("spy");
    for (int i = 0; i < 4; ++i) {
        auto pack = w.infusion->ChooseWinnerAndLooser(nullptr, 0, 0, 1);
        ASSERT_TRUE(pack);
        // With the default of 0 these hits would spare the player, so damage on all four shows
        // that the spy's own figure was used.
        EXPECT_GE(pack->playerDamage, 1);
    }
    BossWorld other("defaultDamageProbability=\"0\"");
    other.Start();
    other.state->activePlayerClassRef = other.Class("hacker");
    other.infusion->ChooseWinnerAndLooser(nullptr, 0, 0, 1);
    // A spared player would prove nothing here, as the default of 0 spares him too. The log line
    // is what tells the class's own figure from the default.
    bool logged = false;
    auto entries = other.orderLog->GetLogEntries();
    for (int i = 0; i < entries->Count(); ++i)
        logged |= U(entries->get_Item(i)).find("reduced to 0 due to player class hacker") !=
                  std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(InfusionHitTest, RefusedHitsConsumeNothing) {
    struct Case {
        const char* name;
        int epvp;
        int hp;
        int stage;
        int target;
    };
    // Each row breaks one condition for a hit of power 2: energy 1 is less than the cost, 20 hit
    // points are too few, and stage 2 and target 2 are just past the end.
    const Case cases[] = {
        {"energy", 1, 100, 0, 0},
        {"low hp", 20, 20, 0, 0},
        {"stage", 20, 100, 2, 0},
        {"target", 20, 100, 0, 2},
    };
    for (const Case& c : cases) {
        BossWorld w;
        w.Start();
        w.state->curStats->set_Item(CoreStat::EPvP, c.epvp);
        w.state->curStats->set_Item(CoreStat::HP, c.hp);
        EXPECT_FALSE(w.infusion->ChooseWinnerAndLooser(nullptr, c.stage, c.target, 2)) << c.name;
        // All of these must stay as they were, so the rules have to finish their checks before
        // they spend energy, draw a number or damage a target.
        EXPECT_EQ(w.Cur(CoreStat::EPvP), c.epvp) << c.name;
        EXPECT_EQ(w.Cur(CoreStat::HP), c.hp) << c.name;
        EXPECT_EQ(w.state->seed, 0) << c.name;
        EXPECT_EQ(w.dynamics->GetTargetPoints(0), 30) << c.name;
    }
    // Infuse stops at the first refused hit with what it has.
    BossWorld w;
    w.Start();
    // Energy goes from 5 to 3 to 1, and the third hit can no longer pay its 2. The two hits
    // already made are still returned.
    w.state->curStats->set_Item(CoreStat::EPvP, 5);
    auto outcomes = w.infusion->Infuse(nullptr, 0, 4, 2, false);
    EXPECT_EQ(outcomes->Count(), 2);
    EXPECT_EQ(w.Cur(CoreStat::EPvP), 1);
}

TEST_F(InfusionHitTest, ClearingTheLastStageDefeatsTheBossAndStops) {
    BossWorld w;
    w.Start();
    w.clock->AddSeconds(90);
    auto first = w.infusion->Infuse(nullptr, 0, 3, 1, true);
    ASSERT_EQ(first->Count(), 1);
    // Hit time counts from the start of the boss: 90 seconds is 90000 ms.
    EXPECT_EQ(first->get_Item(0)->hitTimeMS, 90000);
    auto second = w.infusion->Infuse(nullptr, 1, 1, 1, true);
    ASSERT_EQ(second->Count(), 1);
    // Target 0 fell in the first call, so felling target 1 clears stage 0. The outcome already
    // names stage 1, and target 0 now shows that stage's 50 points.
    EXPECT_EQ(second->get_Item(0)->stageChangedTo, 1);
    EXPECT_FALSE(second->get_Item(0)->defeated);
    EXPECT_EQ(w.dynamics->GetCurrentStage(), 1);
    EXPECT_EQ(w.dynamics->GetTargetPoints(0), 50);
    w.clock->AddSeconds(30);
    auto last = w.infusion->Infuse(nullptr, 0, 1, 1, true);
    ASSERT_EQ(last->Count(), 1);
    auto o = last->get_Item(0);
    EXPECT_TRUE(o->defeated);
    // 90 + 30 seconds since the start. The beaten time in the dynamics is the clock's own time
    // instead, hence the comparison with the current time.
    EXPECT_EQ(o->killDurationMS, 120000);
    // There is no stage after the last one, so the number stays at 1 and the defeat shows only in
    // the flag.
    EXPECT_EQ(o->stageChangedTo, 1);
    EXPECT_EQ(w.dynamics->GetTimeBeatenMS(), w.NowMS());
    // Beaten: no more hits.
    EXPECT_EQ(w.infusion->Infuse(nullptr, 0, 3, 1, false)->Count(), 0);
    // Fought hits stop at the defeat too, whatever the attempts left.
    BossWorld f(R"(maxPoints="1")", R"(maxPoints="1")");
    f.Start();
    // With target 1 gone, the first fought hit on target 0 clears stage 0. Every hit takes at
    // least 1 point, so the second one is enough for the 1-point target of stage 1.
    f.infusion->KillTarget(0, 1);
    auto fought = f.infusion->Infuse(nullptr, 0, 10, 1, false);
    ASSERT_EQ(fought->Count(), 2);
    EXPECT_EQ(fought->get_Item(0)->stageChangedTo, 1);
    EXPECT_EQ(fought->get_Item(1)->damagedStageId, 1);
    EXPECT_TRUE(fought->get_Item(1)->defeated);
    // Two fought hits of four draws each. The forced kill before them drew nothing.
    EXPECT_EQ(f.state->seed, 8);
}

TEST_F(InfusionHitTest, TargetsAfterTheFirstStandingOneAreNotLookedAt) {
    BossWorld w;
    w.Start();
    w.infusion->KillTarget(0, 0);
    // Target 1 stands: hitting target 0 again does not clear the stage.
    auto outcomes = w.infusion->Infuse(nullptr, 0, 1, 1, true);
    // Target 0 was already down, yet the forced hit on it still gives an outcome. The stage stays
    // at 0 because a standing target remains.
    EXPECT_EQ(outcomes->get_Item(0)->stageChangedTo, 0);
}

TEST_F(InfusionHitTest, ABossWithoutClickRewardRecordsItsAppliedHitAndStops) {
    BossWorld w;
    // The boss named "plain" has no click reward, and that ends Infuse after one hit although
    // three attempts were asked for.
    w.Start("plain");
    const int money = w.Res(Resource::Money);
    auto outcomes = w.infusion->Infuse(nullptr, 0, 3, 2, false);
    // The first hit's energy, hit points and damage are spent: its outcome is there.
    ASSERT_EQ(outcomes->Count(), 1);
    auto o = outcomes->get_Item(0);
    EXPECT_EQ(w.Cur(CoreStat::EPvP), 18);
    // What the outcome reports has to match what was really taken from the starting 30 target
    // points and 100 hit points.
    EXPECT_EQ(30 - o->damageBoss, w.dynamics->GetTargetPoints(0));
    EXPECT_EQ(100 - o->damagePlayer, w.Cur(CoreStat::HP));
    EXPECT_EQ(w.Res(Resource::Money), money);
    EXPECT_EQ(w.state->seed, 4);
    EXPECT_EQ(o->stageChangedTo, 0);
    // A hit that clears the stage is recorded with the stage unchanged: the stage moves on at
    // the boss's next hit, as on the game server.
    BossWorld k;
    k.Start("plain");
    // Target 1 is removed first, so the forced kill of target 0 empties the whole stage. With a
    // click reward the same hit would report stage 1.
    k.infusion->KillTarget(0, 1);
    auto killed = k.infusion->Infuse(nullptr, 0, 1, 1, true);
    ASSERT_EQ(killed->Count(), 1);
    EXPECT_EQ(killed->get_Item(0)->damageBoss, 30);
    EXPECT_EQ(killed->get_Item(0)->stageChangedTo, 0);
    EXPECT_FALSE(killed->get_Item(0)->defeated);
    EXPECT_EQ(k.dynamics->GetCurrentStage(), 0);
}

TEST_F(InfusionHitTest, CounterClassesAdjustBothSides) {
    // The player's class counters the target's (hacker counters muscle): the player's bonus
    // runs through the play rules. The target's class counters the player's (muscle counters
    // spy): the boss's bonus runs through the "counter_class" effect, here absent (unchanged).
    for (const char* cls : {"hacker", "spy", "muscle"}) {
        // A new world for each class keeps the log to the lines of this one hit.
        BossWorld w;
        w.Start();
        auto pack = w.infusion->ChooseWinnerAndLooser(w.Class(cls), 0, 0, 1);
        ASSERT_TRUE(pack);
        std::string log;
        auto entries = w.orderLog->GetLogEntries();
        for (int i = 0; i < entries->Count(); ++i)
            log += U(entries->get_Item(i)) + "\n";
        EXPECT_NE(log.find("player offense corrected by counter class bonus: "), std::string::npos);
        // 8 is the boss's stage 0 offence, unchanged because this world has no counter class
        // effect.
        EXPECT_NE(log.find("boss offense corrected by counter class bonus: 8"), std::string::npos);
        EXPECT_NE(log.find("hot target grunt with 1 stamina"), std::string::npos);
    }
    BossWorld w;
    w.Start();
    EXPECT_EQ(w.infusion->GetEffectiveCounterClassBonusOffenceBoss(8), 8);
    // A negative offence is raised to 0, even without an effect.
    EXPECT_EQ(w.infusion->GetEffectiveCounterClassBonusOffenceBoss(-3), 0);
}

TEST_F(InfusionHitTest, TheBossCounterBonusComesFromTheCounterClassEffect) {
    // The fourth argument adds the effect to the world. Its 50 percent turns 8 into 12 and 1000000
    // into 1500000, while -8 becomes negative and is raised to 0.
    BossWorld w(
        "", "", "",
        R"(<r refClass="EffectRef" id="counter_class" target="CounterClassBonusOffence" operation="DeltaPercent" impact="Persistent" domainsIds="Boss" stacked="true" values="1:50"/>)");
    w.Start();
    EXPECT_EQ(w.infusion->GetEffectiveCounterClassBonusOffenceBoss(8), 12);
    EXPECT_EQ(w.infusion->GetEffectiveCounterClassBonusOffenceBoss(1000000), 1500000);
    EXPECT_EQ(w.infusion->GetEffectiveCounterClassBonusOffenceBoss(-8), 0);
    // grunt is a muscle, which counters spy: only a spy meets the boss's bonus.
    for (auto [cls, bossOffence] : {std::pair{"spy", 12}, {"hacker", 8}}) {
        BossWorld v(
            "", "", "",
            R"(<r refClass="EffectRef" id="counter_class" target="CounterClassBonusOffence" operation="DeltaPercent" impact="Persistent" domainsIds="Boss" stacked="true" values="1:50"/>)");
        v.Start();
        v.infusion->ChooseWinnerAndLooser(v.Class(cls), 0, 0, 1);
        const std::string expected =
            "[InfusionRules] ChooseWinnerAndLooser(): boss offense corrected by counter class "
            "bonus: " +
            std::to_string(bossOffence);
        // The whole log line is compared, so an 8 cannot match the start of a longer number.
        bool found = false;
        auto entries = v.orderLog->GetLogEntries();
        for (int i = 0; i < entries->Count(); ++i)
            found |= U(entries->get_Item(i)) == expected;
        EXPECT_TRUE(found) << cls;
    }
}

TEST_F(InfusionHitTest, ProgressCountsDoneStagesAndDamagedTargets) {
    BossWorld w;
    w.Start();
    EXPECT_FLOAT_EQ(InfusionRules::GetProgress(w.boss.Get(), w.dynamics.Get()), 0.0f);
    w.dynamics->Damage(1, 10);
    EXPECT_FLOAT_EQ(InfusionRules::GetProgress(w.boss.Get(), w.dynamics.Get()), 10.0f / 110.0f);
    // Target 0 has only 30 points, so 45 damage counts as 30. With the 10 done on target 1 that
    // makes 40.
    w.dynamics->Damage(0, 45); // below 1: the whole target counts
    EXPECT_FLOAT_EQ(InfusionRules::GetProgress(w.boss.Get(), w.dynamics.Get()), 40.0f / 110.0f);
    // A stage left behind counts in full: 60 for stage 0, although target 1 had lost only 10. The
    // 5 points of stage 1 make it 65.
    w.dynamics->GoToNextStage();
    w.dynamics->Damage(0, 5);
    EXPECT_FLOAT_EQ(InfusionRules::GetProgress(w.boss.Get(), w.dynamics.Get()), 65.0f / 110.0f);
    // GetProgress also stores its result in the dynamics, so it is not a pure read.
    EXPECT_FLOAT_EQ(w.dynamics->AsFloat(S("cachedProgress")), 65.0f / 110.0f);
    // A boss without targets has no progress.
    auto empty = ferrox::New<InfusionState>();
    empty->eventRef = w.Boss("empty");
    auto emptyDyn = InfusionDynamics::New(S("e"), w.Boss("empty"));
    // The total is 0 here, so the result has to be an exact zero and not the outcome of a division
    // by zero.
    EXPECT_EQ(InfusionRules::GetProgress(empty.Get(), emptyDyn.Get()), 0.0f);
}

TEST_F(InfusionHitTest, CausedDamageAddsTruncatedPoints) {
    BossWorld w;
    w.Start();
    auto list = OutcomeList::New();
    for (auto [boss, player] : {std::pair{7, 1}, {3, 0}}) {
        auto o = ferrox::New<InfusionOutcome>();
        o->damageBoss = boss;
        o->damagePlayer = player;
        list->Add(o);
    }
    // 7 * 0.5 + 1 * 2.25 = 5.75 -> 5; 3 * 0.5 = 1.5 -> 1.
    EXPECT_EQ(w.infusion->RegisterCausedDamage(list), 6);
    EXPECT_EQ(w.rules->GetActiveInfusion(w.boss.Get())->causedDamagePoints, 6);
    // Sets the points to 40 and does not add to the 6. Registering an empty list then returns 40,
    // which shows that the return value is the running total and not the points just added.
    w.infusion->AdjustCausedDamagePoints(40);
    EXPECT_EQ(w.infusion->RegisterCausedDamage(OutcomeList::New()), 40);
}

TEST_F(InfusionHitTest, BossPushesCarryTheirOutcomes) {
    BossWorld w;
    w.Start();
    auto push = ferrox::New<Pushes::BossProgressPush>();
    push->Ctor();
    push->playerId = S("p1");
    push->curStage = 1;
    push->progress = 0.5f;
    // Too large for 32 bits, so the round trip shows that the score stays a 64-bit number.
    push->score = 5000000000LL;
    push->outcomeList = w.infusion->Infuse(nullptr, 0, 1, 1, true);
    const std::string json = Rules::Tests::ToJson(push);
    // Searching backwards from position 0 can match only at the very start, so the type tag has to
    // be the first member.
    EXPECT_EQ(json.rfind(R"({"@type":"BossProgressPush")", 0), 0u) << json;
    auto back = Rules::Tests::FromJson<Pushes::BossProgressPush>(json);
    ASSERT_TRUE(back && back->outcomeList);
    EXPECT_EQ(back->score, 5000000000LL);
    EXPECT_EQ(back->outcomeList->Count(), 1);
    EXPECT_EQ(back->outcomeList->get_Item(0)->damageBoss, 30);
    // Writing the read push again must give the same text. This also catches a field lost in
    // reading that the checks above do not name.
    EXPECT_EQ(Rules::Tests::ToJson(back), json);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Infusions::Tests

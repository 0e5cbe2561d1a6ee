// The player-class family: the random class against the seed, class levels from XP, ability
// levels bought at once or over time with their locks and status, battle gear and the class
// power counter.
#include "Foundation/Plexa/Random.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::PlayerClasses::PlayerClassAbilityRef;
using Reference::PlayerClasses::PlayerClassAbilityUpgradeRef;
using Reference::PlayerClasses::PlayerClassRef;
using Status = PlayerClassAbilityStatus;

// Classes c_a, c_b, c_c (c_a counts two Handguns and one Melee; levels at 0, 100, 300 XP).
// Ability "ab" has levels 1 (10 CF, 60 s) and 2 (20 CF, needs c_a at level 2); ability "bb"
// needs "ab" at level 2.
const char* kClasses =
    R"(<r refClass="PlayerClassRef" id="c_a" tag="a" battleGearClassesIds="Handguns,Handguns,Melee"/>
    <r refClass="PlayerClassRef" id="c_b" tag="b"/>
    <r refClass="PlayerClassRef" id="c_c" tag="c"/>
    <r refClass="PlayerClassLevelRef" id="la1" playerClassId="c_a" level="1" xp="0"/>
    <r refClass="PlayerClassLevelRef" id="la3" playerClassId="c_a" level="3" xp="300"/>
    <r refClass="PlayerClassLevelRef" id="la2" playerClassId="c_a" level="2" xp="100"/>
    <r refClass="PlayerClassAbilityRef" id="ab" classTags="a" isActiveAbility="true"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="ab1" abilityId="ab" abilityLevel="1" costCF="4" duration="60"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="ab2" abilityId="ab" abilityLevel="2" costCF="5" duration="90" upgReqClassId="c_a" upgReqClassAtLevel="2"/>
    <r refClass="PlayerClassAbilityRef" id="bb" classTags="a"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="bb1" abilityId="bb" abilityLevel="1" costCF="1" upgReqAbilityId="ab" upgReqAbilityAtLevel="2"/>
    <r refClass="GearRef" id="g1" gearClass="Handguns" statBoostAttack="1" statBoostDefence="1"/>
    <r refClass="GearRef" id="g2" gearClass="Handguns" statBoostAttack="5" statBoostDefence="0"/>
    <r refClass="GearRef" id="g3" gearClass="Handguns" statBoostAttack="3" statBoostDefence="1"/>
    <r refClass="GearRef" id="g4" gearClass="Melee" statBoostAttack="1"/>
    <r refClass="GearRef" id="g5" gearClass="Vehicles" statBoostAttack="9"/>)";

// Every test builds its own world from this one catalogue. The second argument puts class
// unlocking at player level 2, the threshold that the active-class test crosses by raising
// playerLevel.
struct ClassWorld : World {
    ClassWorld() : World(kClasses, R"(unlockClassesLevel="2")") {}
    ferrox::Ref<PlayerClassRef> C(const char* id) { return Get<PlayerClassRef>(id); }
    ferrox::Ref<PlayerClassAbilityRef> A(const char* id) { return Get<PlayerClassAbilityRef>(id); }
};

class ClassesTest : public RulesTest {};

// The expected class is worked out from a fresh generator with the same seed, so the test holds
// the engine to one exact draw: the first Next(0, 2) of a new generator. A result of 0 means the
// second class, c_b, and the other result means c_c. An extra draw before it, or a different
// range, would change which class a stored seed yields.
TEST_F(ClassesTest, RandomClassNeverTheFirstAndStableForASeed) {
    ClassWorld w;
    for (int seed = 0; seed < 50; ++seed) {
        w.state->seed = seed;
        // The two seeds stay 1000 apart so that an engine reading the wrong one shows up at any
        // seed where the two draws differ.
        w.state->seedServerOnly = seed + 1000;
        const int k = Plexa::Random::New(seed)->Next(0, 2);
        auto drawn = w.rules->GetRandomPlayerClass(false);
        EXPECT_EQ(U(drawn->id), k == 0 ? "c_b" : "c_c") << seed;
        EXPECT_EQ(w.state->seed, seed); // read, not advanced
        // Passing true switches the draw to seedServerOnly, hence the same offset of 1000 here.
        const int j = Plexa::Random::New(seed + 1000)->Next(0, 2);
        EXPECT_EQ(U(w.rules->GetRandomPlayerClass(true)->id), j == 0 ? "c_b" : "c_c");
    }
    // One class: that class; none: none (the draw would run past the end).
    World one(R"(<r refClass="PlayerClassRef" id="solo" tag="s"/>)");
    EXPECT_EQ(U(one.rules->GetRandomPlayerClass(false)->id), "solo");
    World none;
    EXPECT_FALSE(none.rules->GetRandomPlayerClass(false));
}

TEST_F(ClassesTest, LevelsFromClassXp) {
    ClassWorld w;
    auto a = w.C("c_a");
    // No state exists for c_a yet. Its XP reads as 0, which already reaches la1 (xp 0), so the
    // current level is 1 and not null.
    EXPECT_EQ(w.rules->GetPlayerClassCurrentXP(a.Get()), 0);
    EXPECT_EQ(w.rules->GetPlayerClassCurrentLevel(a.Get())->level, 1);
    EXPECT_EQ(w.rules->GetPlayerClassNextLevel(a.Get())->level, 2);
    auto state = w.rules->AddPlayerClass(a);
    // Adding a class twice returns the state that is already there, so a repeated call can't wipe
    // the XP granted so far.
    EXPECT_EQ(w.rules->AddPlayerClass(a).Get(), state.Get());
    state->grantedXP = 100; // exactly a level's XP
    // Thresholds are inclusive: 100 XP is level 2. The catalogue lists la3 before la2, so a lookup
    // that trusted catalogue order would go wrong here.
    EXPECT_EQ(w.rules->GetPlayerClassCurrentLevel(a.Get())->level, 2);
    EXPECT_EQ(w.rules->GetPlayerClassNextLevel(a.Get())->level, 3);
    state->grantedXP = 5000;
    // XP beyond the last threshold stays at the top level: 5000 is still level 3, and there is no
    // next level, so callers must handle null.
    EXPECT_EQ(w.rules->GetPlayerClassCurrentLevel(a.Get())->level, 3);
    EXPECT_FALSE(w.rules->GetPlayerClassNextLevel(a.Get()));
    // c_b has no level records, so even its current level is null.
    EXPECT_FALSE(w.rules->GetPlayerClassCurrentLevel(w.C("c_b").Get()));
}

TEST_F(ClassesTest, ActiveClassOnlyOnceUnlockedAndOnlyOnChange) {
    ClassWorld w;
    // The class unlock level is not reached yet, so the call leaves the active class empty and
    // throws nothing.
    w.rules->SetActivePlayerClass(w.C("c_b"));
    EXPECT_FALSE(w.state->activePlayerClassRef);
    w.state->playerLevel = 2;
    // The log is emptied here so that the count at the end covers just the two calls below.
    w.log->calls.clear();
    w.rules->SetActivePlayerClass(w.C("c_b"));
    EXPECT_EQ(w.state->activePlayerClassRef.Get(), w.C("c_b").Get());
    w.rules->SetActivePlayerClass(w.C("c_b"));
    // Two calls but one raise: setting the class that is already active does not notify the
    // subscribers again.
    EXPECT_EQ(w.log->Count("state"), 1);
}

TEST_F(ClassesTest, TimedFirstLevelThenLocksAndStatus) {
    ClassWorld w;
    auto ab = w.A("ab");
    EXPECT_EQ(w.rules->GetPlayerClassAbilityStatus(ab.Get()), Status::Available);
    EXPECT_EQ(w.rules->GetPlayerClassAbilityUpgradeCostCF(ab.Get()), 4);
    // The flag picks how the level is bought: false starts a timed upgrade, true completes it at
    // once.
    w.rules->UpgradePlayerClassAbility(ab, false);
    // The price is taken when the timer starts, not when it ends: 10 CF less 4 leaves 6, while the
    // ability does not count as purchased yet.
    EXPECT_EQ(w.Res(Resource::CF), 6);
    EXPECT_FALSE(w.rules->IsPlayerClassAbilityPurchased(ab.Get()));
    EXPECT_EQ(w.rules->GetPlayerClassAbilityStatus(ab.Get()), Status::Upgrading);
    EXPECT_EQ(w.rules->GetPlayerClassAbilityUpgradeFullTime(ab.Get()), 60);
    // The clock has not moved since the start, so the remaining time equals the full 60 seconds.
    EXPECT_EQ(w.rules->GetPlayerClassAbilityUpgradeRemaininTime(ab.Get()), 60);
    // Only one ability upgrade at a time, whatever the ability.
    w.rules->UpgradePlayerClassAbility(w.A("bb"), true);
    EXPECT_EQ(w.Res(Resource::CF), 6);
    // One second past the 60 of ab1. The level is granted by CheckDurables, so moving the clock
    // alone would not be enough.
    w.clock->AddSeconds(61);
    w.rules->CheckDurables();
    EXPECT_TRUE(w.rules->IsPlayerClassAbilityPurchased(ab.Get()));
    EXPECT_EQ(U(w.rules->GetPlayerClassAbilityCurrentOrFirstUpgrade(ab.Get())->id), "ab1");

    // Level 2 needs class c_a at level 2 (the active class is none: the required class counts).
    EXPECT_EQ(w.rules->GetPlayerClassAbilityStatus(ab.Get()), Status::Locked);
    // bb needs ab at level 2 and ab is at level 1, so it stays locked although its price of 1 CF
    // is covered.
    EXPECT_EQ(w.rules->GetPlayerClassAbilityStatus(w.A("bb").Get()), Status::Locked);
    // 100 XP puts c_a exactly at level 2, which lifts the lock on ab2 without any call on the
    // ability itself.
    w.rules->AddPlayerClass(w.C("c_a"))->grantedXP = 100;
    EXPECT_EQ(w.rules->GetPlayerClassAbilityStatus(ab.Get()), Status::Available);
    w.rules->UpgradePlayerClassAbility(ab, true);
    // Bought at once, ab2 costs the same 5 CF from the catalogue (6 - 5 = 1), and its 90 seconds
    // are skipped.
    EXPECT_EQ(w.Res(Resource::CF), 1);
    EXPECT_EQ(w.rules->GetPlayerClassAbilityStatus(ab.Get()), Status::Full);
    // At the top level there is no next upgrade, and the cost reads 0. A zero cost therefore does
    // not mean that something is free to buy; the status tells the two apart.
    EXPECT_EQ(w.rules->GetPlayerClassAbilityUpgradeCostCF(ab.Get()), 0);
    EXPECT_EQ(w.rules->GetPlayerClassAbilityMaxUpgradeLevel(ab.Get()), 2);
    EXPECT_EQ(w.rules->GetPlayerClassAbilityStatus(w.A("bb").Get()), Status::Available);
    // Not enough CF for nothing changed: bb costs 1, we have 1.
    w.rules->UpgradePlayerClassAbility(w.A("bb"), true);
    EXPECT_TRUE(w.rules->IsPlayerClassAbilityPurchased(w.A("bb").Get()));
    // One state per ability: the second level of ab went into its existing state, so ab and bb
    // make two.
    EXPECT_EQ(w.state->playerClassAbilities->Count(), 2);
}

TEST_F(ClassesTest, RefusedPurchasesChangeNothing) {
    ClassWorld w;
    // 3 CF is one short of the 4 that ab1 costs, yet more than the 1 for bb1. The first call is
    // thus refused for its price and the second for its lock alone.
    w.state->resources->set_Item(Resource::CF, 3);
    w.log->calls.clear();
    w.rules->UpgradePlayerClassAbility(w.A("ab"), true);
    w.rules->UpgradePlayerClassAbility(w.A("bb"), true); // locked
    EXPECT_EQ(w.Res(Resource::CF), 3);
    // A refused purchase must not leave an ability state behind either.
    EXPECT_EQ(w.state->playerClassAbilities->Count(), 0);
    EXPECT_EQ(w.log->Count("state"), 0);
}

TEST_F(ClassesTest, AnalyticsNamesTheFirstLevelWithTheUpSuffix) {
    ClassWorld w;
    w.rules->EnableAnalytics(true);
    w.rules->UpgradePlayerClassAbility(w.A("ab"), true);
    ASSERT_FALSE(w.log->items.empty());
    auto record = w.log->items.back();
    // The name is the ability id, not the upgrade id ab1, followed by the suffix.
    EXPECT_EQ(U(record->itemName), "ab_up");
    EXPECT_EQ(U(record->itemCategory), "CLASS");
    EXPECT_EQ(record->quantity, 1);
}

// c_a lists Handguns twice and Melee once, so it takes two handguns and one melee item. Of the
// handguns, g2 (5 and 0) and g3 (3 and 1) beat g1 (1 and 1). g5 has the highest attack of all but
// is left out, because c_a lists no Vehicles.
TEST_F(ClassesTest, BattleGearTakesTheStrongestPerClassCount) {
    ClassWorld w;
    for (const char* id : {"g1", "g2", "g3", "g4", "g5"})
        w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>(id), 1);
    std::string ids;
    for (const auto& gear : w.rules->GetPlayerClassCurrentBattleGears(w.C("c_a").Get()))
        ids += U(gear->id) + ",";
    // The joined string checks the order as well: the strongest comes first within a gear class,
    // and Handguns come before Melee as in the class's own list.
    EXPECT_EQ(ids, "g2,g3,g4,");
    EXPECT_TRUE(w.rules->GetPlayerClassCurrentBattleGears(w.C("c_b").Get()).empty());
}

// The counter measures a run of the same power: p1 three times gives 1, 2, 3, and switching to p2
// starts again at 1. Null ends the run, returns 0 and clears the remembered power.
TEST_F(ClassesTest, ClassPowerCounter) {
    ClassWorld w;
    auto p1 = w.Get<PlayerClassAbilityUpgradeRef>("ab1");
    auto p2 = w.Get<PlayerClassAbilityUpgradeRef>("ab2");
    EXPECT_EQ(w.rules->UpdateClassPowerCounter(p1), 1);
    EXPECT_EQ(w.rules->UpdateClassPowerCounter(p1), 2);
    EXPECT_EQ(w.rules->UpdateClassPowerCounter(p1), 3);
    EXPECT_EQ(w.rules->UpdateClassPowerCounter(p2), 1);
    EXPECT_EQ(w.rules->UpdateClassPowerCounter(nullptr), 0);
    EXPECT_FALSE(w.state->prevClassPower);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

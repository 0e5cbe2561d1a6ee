// Soldiers and keycards: automatic placement, the snapshot, moves and swaps, keycard rules.
#include "AllianceTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
namespace {

using V = ValidationResult;
// Checks where soldiers stand on the base, what their snapshots hold and who may carry a keycard.
// Each test builds an AllianceWorld, adds members through w.Member, which places them
// automatically, and then reads the soldier back from the alliance. Extra reference lines and
// settings passed to the world's constructor shape the grid, the caps and the effects for that
// test. GetSoldier hands out the alliance's own soldier object, so some tests write to it directly
// to set up a case. Effective values are computed from the snapshot when asked for, with structure
// effects added.
class SoldierTest : public Model::Rules::Tests::RulesTest {};

// Gives the id of the structure the player stands in, or "-" when there is none, so a missing
// soldier shows up as a readable mismatch and not as a null access.
std::string Where(AllianceWorld& w, const char* playerId) {
    auto structure = w.alliance->GetStructureWithSoldier(S(playerId));
    return structure ? U(structure->structureId) : "-";
}

TEST_F(SoldierTest, NewMembersFillEmptyStructuresThenCapsThenTheHeadquarters) {
    // 2 x 1 grid: str_1, str_2 (cap 2 + 1 from the headquarters' line each).
    AllianceWorld w("", R"(aw_base_rows_count="2" aw_base_col_count="1")");
    const char* ids[] = {"p1", "p2", "p3", "p4", "p5", "p6", "p7"};
    // The order of joining decides the placement, so the ids must be added in the order of the
    // expected list.
    for (const char* id : ids)
        w.Member(id, AllyRank::Initiate);
    // p1 and p2 each take an empty structure. p3 and p4 then fill str_1 to its cap of 3, p5 and p6
    // do the same for str_2, and p7 finds both full and goes to the headquarters.
    const std::vector<std::string> expected = {"str_1", "str_2", "str_1", "str_1",
                                               "str_2", "str_2", "hq"};
    // Checked after everyone has joined, so this also shows that later members do not push earlier
    // ones out of their places.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Where(w, ids[i]), expected[i]) << ids[i];
    // The snapshot: the player's current values (HP 100, offence and defence 5).
    auto soldier = w.alliance->GetSoldier(S("p1"));
    EXPECT_EQ(soldier->commonMaxHp, 100);
    EXPECT_EQ(soldier->offence, 5);
    EXPECT_EQ(soldier->defence, 5);
    EXPECT_EQ(U(soldier->name), "p1");
    EXPECT_EQ(soldier->agentsOffence->Count(), 0);
    EXPECT_TRUE(soldier->effects);
    // No effect changes these values here, so the effective numbers equal the raw ones: a cap of
    // 100, a start of 30 and a total offence of 5 from the player alone, with no agents and no
    // gear.
    EXPECT_EQ(w.alliance->GetEffectiveSoldierHPCap(soldier.Get()), 100);
    EXPECT_EQ(w.alliance->GetEffectiveSoldierAWEStart(soldier.Get(), 30), 30);
    EXPECT_EQ(w.alliance->GetEffectiveSoldierTotalOffence(soldier.Get(), false), 5);
}

TEST_F(SoldierTest, SnapshotCarriesTheSoloPvpGearBoosts) {
    // The solo PvP gear is the owned gear with the largest attack plus defence boost.
    AllianceWorld w(
        R"(<r refClass="GearRef" id="g1" gearClass="Handguns" statBoostAttack="2" statBoostDefence="1"/>
        <r refClass="GearRef" id="g2" gearClass="Handguns" statBoostAttack="4" statBoostDefence="3"/>)");
    // The gear has to be owned before the member joins, because the soldier's values are taken as
    // a snapshot and not read live from the inventory.
    for (const char* id : {"g1", "g2"})
        w.player.rules->AddItemToInventory(w.Get<Model::Reference::Gear::GearRef>(id), 1, {});
    w.Member("p1", AllyRank::Member);
    auto soldier = w.alliance->GetSoldier(S("p1"));
    ASSERT_TRUE(soldier);
    // g1 sums to 3 and g2 to 7, so g2 is used for both values. The boosts of the two are not added
    // up, which would give 6 and 4.
    EXPECT_EQ(soldier->gearOffence, 4);
    EXPECT_EQ(soldier->gearDefence, 3);
}

TEST_F(SoldierTest, MovesSwapsAndKeycards) {
    AllianceWorld w("", R"(aw_keycard_cap="2")");
    for (const char* id : {"p1", "p2", "p3", "p4"})
        w.Member(id, AllyRank::Member);
    // p1 str_1 (1,1), p2 str_2 (2,1), p3 str_3 (3,1), p4 str_4 (1,2)
    struct Step {
        const char* holder;
        const char* previous;
        V expected;
        bool assign;
    };
    // The steps build on each other: those marked assign really hand out a card, the rest only
    // ask. p4 shares a column with p1 and so can get a card only by taking p1's. Once p1 and p2
    // hold the two allowed, p3 is refused a new card although its column is free, but may take
    // over p2's, since a transfer leaves the count at 2.
    const Step steps[] = {
        {"p1", "", V::Passed, true},    {"p4", "", V::StructureRowAlreadyHasKeycard, false},
        {"p4", "p1", V::Passed, false}, {"p2", "zz", V::CardHolderNotFound, false},
        {"p2", "", V::Passed, true},    {"p3", "", V::KeycardsCapReached, false},
        {"p1", "", V::Passed, false}, // already holds one
        {"p3", "p2", V::Passed, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Name(w.alliance->CanKeycardBeAssignedToPlayer(S(s.holder), S(s.previous))),
                  Name(s.expected))
            << s.holder << " <- " << s.previous;
        // Refused steps and questions must leave the state alone, or the following rows would
        // start from other holders than the table assumes.
        if (s.assign)
            w.alliance->AssignKeycardToPlayer(S(s.holder), S(s.previous));
    }
    EXPECT_EQ(w.alliance->GetKeycardCount(), 2);
    // Passes because both of the two allowed cards are handed out. Further down, one card out of
    // two fails the same check.
    EXPECT_EQ(w.alliance->CheckAWKeycardsCountRestriction(), V::Passed);
    auto ids = w.alliance->GetBastionSoldiersIdsWithKeycards();
    ASSERT_EQ(ids->Count(), 2);
    EXPECT_EQ(U(ids->get_Item(0)), "p1");
    // Eligibility to move: within its own column a holder may go anywhere; into a column with a
    // keycard only as a swap.
    auto p1 = w.alliance->GetAllyState(S("p1"));
    // str_7 is (1,3), in p1's own column, so the card already in that column is p1's and does not
    // block the move. str_5 is (2,2), where p2 holds a card.
    EXPECT_EQ(w.alliance->IsAllyEligibleToBePutIntoStructure(Ally("p1", AllyRank::Member).Get(),
                                                             nullptr, S("str_7")),
              V::Passed);
    EXPECT_EQ(w.alliance->IsAllyEligibleToBePutIntoStructure(Ally("p1", AllyRank::Member).Get(),
                                                             nullptr, S("str_5")),
              V::StructureRowAlreadyHasKeycard);
    // The second ally is the one to swap with. Since p2 leaves str_2 as p1 arrives, the column
    // does not end up with two cards.
    EXPECT_EQ(w.alliance->IsAllyEligibleToBePutIntoStructure(Ally("p1", AllyRank::Member).Get(),
                                                             Ally("p2", AllyRank::Member).Get(),
                                                             S("str_2")),
              V::Passed);
    // Missing or unknown input gets its own result code: no ally to move here, and a structure id
    // that does not exist below.
    EXPECT_EQ(w.alliance->IsAllyEligibleToBePutIntoStructure(nullptr, nullptr, S("str_2")),
              V::TargetIsNotInAlliance);
    EXPECT_EQ(w.alliance->IsAllyEligibleToBePutIntoStructure(Ally("p1", AllyRank::Member).Get(),
                                                             nullptr, S("nowhere")),
              V::InvalidStructureId);
    // A swap keeps the keycard in the holder's old structure.
    w.alliance->ReplaceSoldierInStructure(Ally("p1", AllyRank::Member).Get(),
                                          Ally("p3", AllyRank::Member).Get(), w.player.rules.Get(),
                                          w.player.rules.Get(), S("str_3"));
    EXPECT_EQ(Where(w, "p1"), "str_3");
    EXPECT_EQ(Where(w, "p3"), "str_1");
    EXPECT_FALSE(w.alliance->GetSoldier(S("p1"))->hasKeycard);
    EXPECT_TRUE(w.alliance->GetSoldier(S("p3"))->hasKeycard);
    // A holder moved into another ordinary structure keeps its keycard; into the headquarters
    // loses it.
    auto* rules = w.player.rules.Get();
    // From str_1 to str_7 the soldier stays in the first column, so its card breaks no rule there.
    w.alliance->PutSoldierIntoStructure(S("p3"), S("p3"), rules, w.Str("str_7").Get());
    EXPECT_TRUE(w.alliance->GetSoldier(S("p3"))->hasKeycard);
    w.alliance->PutSoldierIntoStructure(S("p3"), S("p3"), rules, w.Str("hq").Get());
    EXPECT_FALSE(w.alliance->GetSoldier(S("p3"))->hasKeycard);
    // The card taken away in the headquarters is not given to anyone else, so p2's is the last one
    // left.
    EXPECT_EQ(w.alliance->GetKeycardCount(), 1);
    EXPECT_EQ(w.alliance->CheckAWKeycardsCountRestriction(), V::KeycardsCountRequirementNotMet);
    // A keycard held in the headquarters counts but belongs to no column.
    w.alliance->AssignKeycardToPlayer(S("p3"), S(""));
    EXPECT_EQ(w.alliance->GetKeycardCount(), 2);
    EXPECT_FALSE(w.alliance->StructureColHasKeycard(w.Str("hq").Get()));
    // Putting a soldier where it already stands changes nothing, not even the snapshot.
    auto before = w.alliance->GetSoldier(S("p2"));
    // The 99 marks the stored snapshot. If the put below took a new one, offence would return to
    // the player's current value and the mark would be gone.
    before->offence = 99;
    w.alliance->PutSoldierIntoStructure(S("p2"), S("p2"), rules, w.Str("str_2").Get());
    EXPECT_EQ(w.alliance->GetSoldier(S("p2"))->offence, 99);
    EXPECT_EQ(w.alliance->IsAllyEligibleToAssignKeycard(nullptr), V::RequesterIsNotInAlliance);
    // Rank decides here: a plain member may not assign keycards, and an officer may assign soldier
    // slots. A null requester is reported as not being in the alliance.
    EXPECT_EQ(w.alliance->IsAllyEligibleToAssignKeycard(Ally("m", AllyRank::Member).Get()),
              V::RankDoesntHavePermissionToAssignKeycard);
    EXPECT_EQ(w.alliance->IsAllyEligibleToAssignSoldierSlot(Ally("o", AllyRank::Officer).Get()),
              V::Passed);
    (void)p1;
}

TEST_F(SoldierTest, MaskClassDrawSkipsTheFirstClass) {
    // A rubber-mask line on the headquarters gives every soldier skill 2.
    const std::string extra = R"(
      <r refClass="EffectRef" id="mask" target="RubberMaskChance" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:2"/>
      <r refClass="StructureUpgradeRef" id="hqLineC" parentId="hq" effectIds="mask"/>
      <r refClass="StructureUpgradeRankRef" id="hqLineC_1" gradeId="hqLineC" rank="1"/>
      <r refClass="PlayerClassRef" id="classA"/>
      <r refClass="PlayerClassRef" id="classB"/>)";
    AllianceWorld w(extra);
    // Different seeds must all give the same class. With two classes and the first left out,
    // classB is the only one that can be drawn.
    for (int i = 0; i < 5; ++i) {
        // The seed is set before the member is added, because the class is drawn while the soldier
        // is being created.
        w.alliance->SetSeed(Effects::ConstSeedProvider::New(i * 7919).Get());
        w.Member(("p" + std::to_string(i)).c_str(), AllyRank::Member);
        auto soldier = w.alliance->GetSoldier(S(("p" + std::to_string(i)).c_str()));
        EXPECT_EQ(soldier->maskSkill, 2);
        ASSERT_TRUE(soldier->maskPlayerClass);
        EXPECT_EQ(U(soldier->maskPlayerClass->id), "classB");
    }
}

// Each agent's value passes the agent layer and then the team layer, so a flat team bonus counts
// once per agent; the team's sum then passes the total layer once.
TEST_F(SoldierTest, TeamValuesPassTheTeamLayerOncePerAgent) {
    const std::string extra = R"(
      <r refClass="EffectRef" id="teamOff" target="TeamOffense" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:10"/>
      <r refClass="EffectRef" id="teamDef" target="TeamDefense" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:3"/>
      <r refClass="StructureUpgradeRef" id="hqLineT" parentId="hq" effectIds="teamOff,teamDef"/>
      <r refClass="StructureUpgradeRankRef" id="hqLineT_1" gradeId="hqLineT" rank="1"/>
      <r refClass="AgentRarityRef" id="common" rarity="Common"/>
      <r refClass="AgentRef" id="agent_a" tDelta_O="1:0" tDelta_D="1:0"/>
      <r refClass="AgentRef" id="agent_b" tDelta_O="1:0" tDelta_D="1:0"/>)";
    AllianceWorld w(extra);
    w.Member("m1", AllyRank::Member);
    auto soldier = w.alliance->GetSoldier(S("m1"));
    ASSERT_TRUE(soldier);
    auto a = w.player.reference->Get<Reference::Agents::AgentRef>(S("agent_a"));
    auto b = w.player.reference->Get<Reference::Agents::AgentRef>(S("agent_b"));
    // Both agents serve as dictionary keys below, so a failed lookup has to stop the test here.
    ASSERT_TRUE(a && b);
    using Table =
        Plexa::Collections::Generic::LinqDictionary<ferrox::Ref<Reference::Agents::AgentRef>,
                                                    std::int32_t>;
    // With flat bonuses of 10 and 3, one agent of value 7 gives 17 and 10. Two agents of 7 and 8
    // give 17 + 18 = 35 and 10 + 11 = 21; adding the bonus once to the sum would give 25 and 18.
    // Without agents the team is worth 0, so the bonus alone counts for nothing.
    const struct {
        std::vector<std::pair<ferrox::Ref<Reference::Agents::AgentRef>, std::int32_t>> agents;
        std::int32_t offence;
        std::int32_t defence;
    } cases[] = {
        {{}, 0, 0},
        {{{a, 7}}, 17, 10},
        {{{a, 7}, {b, 8}}, 35, 21},
    };
    for (const auto& c : cases) {
        // Fresh tables each round replace those of the stored soldier, so the agents of one case
        // do not carry over into the next.
        soldier->agentsOffence = Table::New();
        soldier->agentsDefence = Table::New();
        for (const auto& [agent, value] : c.agents) {
            soldier->agentsOffence->Add(agent, value);
            soldier->agentsDefence->Add(agent, value);
        }
        EXPECT_EQ(w.alliance->GetEffectiveSoldierTeamOffence(soldier.Get(), false), c.offence)
            << c.agents.size() << " agents";
        EXPECT_EQ(w.alliance->GetEffectiveSoldierTeamDefence(soldier.Get(), false), c.defence)
            << c.agents.size() << " agents";
        // Total offence is the player's own part plus the team's plus the gear's. The team bonus
        // has already been counted in the team part and must not enter a second time.
        EXPECT_EQ(w.alliance->GetEffectiveSoldierTotalOffence(soldier.Get(), false),
                  w.alliance->GetEffectiveSoldierPlayerOffence(soldier.Get(), false) + c.offence +
                      soldier->gearOffence);
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests

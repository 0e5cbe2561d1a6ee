// The personal-boss family: creation with its price and first counters, the active list with
// its banked area damage, state equality and rewards by damage threshold.
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/State/Miner.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Infusions::InfusionRef;
using State::Infusions::InfusionScope;
using State::Infusions::InfusionState;

// "boss": two targets (100, 50) in its first stage, four in its second; costs two gems, needs
// level 2; rewards keyed 0, 100 and 500. "small": area damage 0.25, rewards keyed 100 and 500.
const char* kBosses = R"(<r refClass="ItemRef" id="gem"/>
    <r refClass="MysteryBoxRef" id="box0" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="box100" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="box500" type="MboxGear"/>
    <r refClass="InfusionTargetRef" id="t100" maxPoints="100"/>
    <r refClass="InfusionTargetRef" id="t50" maxPoints="50"/>
    <r refClass="InfusionStageRef" id="s1" targetIds="t100,t50"/>
    <r refClass="InfusionStageRef" id="s2" targetIds="t50,t50,t50,t50"/>
    <r refClass="InfusionRef" id="boss" eventType="Boss" stageIds="s1,s2" damagePerSecondAOE="0.5" reqLevel="2" reqItemIds="gem:2" rewardIds="0:box0,100:box100,500:box500"/>
    <r refClass="InfusionRef" id="small" eventType="Boss" stageIds="s1" damagePerSecondAOE="0.25" rewardIds="100:box100,500:box500"/>
    <r refClass="InfusionRef" id="villain" eventType="Villain" stageIds="s1"/>)";

// Loads kBosses into a fresh World. Each test below builds its own, so gems, active bosses and
// clock shifts do not carry over from one test to the next.
struct BossWorld : World {
    BossWorld() : World(kBosses) {}
    ferrox::Ref<InfusionRef> B(const char* id) { return Get<InfusionRef>(id); }
    // Builds a new state that names a personal boss. A null player or alliance leaves that id
    // unset, which the equality cases rely on. Since each call returns a new object,
    // RewardActiveInfusion can find the active entry only by comparing contents, not pointers.
    ferrox::Ref<InfusionState> Identity(const char* id, const char* player = nullptr,
                                        const char* alliance = nullptr) {
        ferrox::Ref<InfusionState> state = ferrox::New<InfusionState>();
        state->eventRef = B(id);
        state->scope = InfusionScope::Personal;
        if (player)
            state->playerId = S(player);
        if (alliance)
            state->allianceId = S(alliance);
        return state;
    }
};

// Reads one counter of the local state as text, so callers compare against "100" rather than 100.
std::string Value(const ferrox::Ref<State::Infusions::InfusionLocalState>& local, const char* key) {
    return U(local->dynamics->GetValue(S(key), nullptr));
}

class BossesTest : public RulesTest {};

TEST_F(BossesTest, CreationPaysOnceAndSetsTheFirstCounters) {
    BossWorld w;
    auto boss = w.B("boss");
    // The reference holds three infusions. "villain" is left out because its eventType is not
    // Boss.
    EXPECT_EQ(w.rules->GetAllBossesForCreation().size(), 2u);
    EXPECT_TRUE(w.rules->IsInfusionCreationLockedByRequirements(boss.Get())); // level 1
    // With the level met, the lock that remains can come only from the price of two gems.
    w.state->playerLevel = 2;
    EXPECT_TRUE(w.rules->IsInfusionCreationLockedByRequirements(boss.Get())); // no gems
    // Three gems cover one payment of two and leave 1, so a second payment would show in the
    // count.
    w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>("gem"), 3);
    EXPECT_FALSE(w.rules->IsInfusionCreationLockedByRequirements(boss.Get()));
    w.rules->CreateInfusionLocalState(boss, S("me"), 1234);
    // The repeated creation must change nothing: the gems stay at 3 - 2 = 1, both lists keep one
    // entry and the share time stays 1234, not 5678.
    w.rules->CreateInfusionLocalState(boss, S("me"), 5678);
    EXPECT_EQ(w.state->inventory->get_Item(w.Get<Reference::Items::ItemRef>("gem")), 1);
    ASSERT_EQ(w.state->personalInfusions->Count(), 1);
    ASSERT_EQ(w.state->activeInfusions->Count(), 1);
    auto local = w.rules->GetInfusionLocalState(boss.Get());
    // Slots 0 and 1 take the points of t100 and t50 from the first stage. Slots 2 and 3 have no
    // target in that stage, so they are present but read 0; the second stage has four targets.
    EXPECT_EQ(Value(local, "targetPoints_0"), "100");
    EXPECT_EQ(Value(local, "targetPoints_1"), "50");
    EXPECT_EQ(Value(local, "targetPoints_2"), "0");
    EXPECT_EQ(Value(local, "targetPoints_3"), "0");
    EXPECT_EQ(Value(local, "participantsCount"), "1");
    EXPECT_EQ(Value(local, "currentStage"), "0");
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the value open.
    EXPECT_EQ(Value(local, "state").rfind("timeStarted", 0), 0u);
    auto identity = w.rules->GetPersonalActiveInfusionByRef(boss.Get());
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->shareTime, 1234);
    EXPECT_EQ(U(identity->playerId), "me");
    EXPECT_TRUE(w.rules->HasAnyPersonalBosses());
    auto dynamics = w.rules->GetPersonalInfusionDynamics(boss.Get());
    ASSERT_TRUE(dynamics);
    EXPECT_EQ(dynamics->GetParticipantsCount(), 1);

    // The map carries a single key. The new value is then read back through the typed getter,
    // which turns the text "1" into the number 1.
    auto changed = ClientKit::Reference::StringMap::Element::New();
    changed->set_Item(S("currentStage"), S("1"));
    w.rules->SetPersonalInfusionDymanics(boss.Get(), changed);
    EXPECT_EQ(w.rules->GetPersonalInfusionDynamics(boss.Get())->GetCurrentStage(), 1);
    // Removal touches the personal list alone. The entry in the active list must survive it.
    w.rules->DeleteInfusionFromPersonal(boss.Get());
    EXPECT_FALSE(w.rules->HasAnyPersonalBosses());
    EXPECT_EQ(w.state->activeInfusions->Count(), 1); // the boss goes on, shared
}

TEST_F(BossesTest, AreaDamageIsBankedBeforeTheRateChanges) {
    BossWorld w;
    // Both bosses add to one shared rate: 0.5 + 0.25 = 0.75 points a second.
    w.rules->AddInfusionStateToActiveList(w.Identity("boss"));
    w.rules->AddInfusionStateToActiveList(w.Identity("small"));
    w.clock->AddSeconds(2 * 3600);
    // 0.75 per second: 2,700 an hour; two hours bank 5,400 at the next change.
    w.rules->RemoveInfusionStateFromActive(w.state->activeInfusions->get_Item(0));
    // The two hours must be banked at the rate that held while they passed: 7,200 s * 0.75 =
    // 5,400. Dropping "boss" from the rate first would bank just 7,200 * 0.25 = 1,800.
    EXPECT_EQ(w.state->bossParticipationHpMiner->cart, 5400.0f);
    // The mining time moves up to now together with the banking; otherwise the same two hours
    // would count again at the next change.
    EXPECT_EQ(w.state->bossParticipationHpMiner->lastMineTime, w.clock->now);
    EXPECT_EQ(w.state->activeInfusions->Count(), 1);
    w.rules->ClearActiveInfusions();
    EXPECT_EQ(w.state->activeInfusions->Count(), 0);
}

TEST_F(BossesTest, EqualityIgnoresMissingPlayerAndAlliance) {
    BossWorld w;
    // Left and right ids for one boss. An id decides the result only when both sides have it: "p"
    // against null is equal, "p" against "q" is not. In the last row neither id is present on both
    // sides, so the states are equal.
    const struct {
        const char* lp;
        const char* la;
        const char* rp;
        const char* ra;
        bool equal;
    } cases[] = {
        {"p", nullptr, nullptr, nullptr, true}, {"p", "a", "p", "a", true},
        {"p", nullptr, "q", nullptr, false},    {"p", "a", "p", "b", false},
        {nullptr, "a", "q", nullptr, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayRules::AreInfusionStatesEqual(w.Identity("boss", c.lp, c.la).Get(),
                                                    w.Identity("boss", c.rp, c.ra).Get()),
                  c.equal);
    // With no ids on either side, the different boss references alone make the states unequal.
    EXPECT_FALSE(
        PlayRules::AreInfusionStatesEqual(w.Identity("boss").Get(), w.Identity("small").Get()));
}

TEST_F(BossesTest, RewardsByDamageThreshold) {
    BossWorld w;
    // A threshold must be exceeded, not just reached: 500 damage on "boss" earns the 100 reward,
    // while 501 on "small" earns the 500 one. 50 damage gives 0 for both, although "boss" has a
    // reward keyed 0 and "small" has none.
    const struct {
        const char* boss;
        int damage;
        int threshold;
    } cases[] = {{"boss", 500, 100}, {"boss", 50, 0}, {"small", 50, 0}, {"small", 501, 500}};
    for (const auto& c : cases) {
        // Emptying the list first makes item 0 the boss of this case.
        w.state->activeInfusions->Clear();
        w.rules->AddInfusionStateToActiveList(w.Identity(c.boss));
        auto active = w.state->activeInfusions->get_Item(0);
        active->causedDamagePoints = c.damage;
        EXPECT_EQ(w.rules->RewardActiveInfusion(w.Identity(c.boss).Get()), c.threshold)
            << c.boss << " " << c.damage;
        // The flag is set even when the returned threshold is 0, so a 0 result still uses up the
        // collection.
        EXPECT_TRUE(active->wasRewardCollected);
    }
    // The list still holds "small" from the last case, so "villain" matches no active entry and
    // the result is 0.
    EXPECT_EQ(w.rules->RewardActiveInfusion(w.Identity("villain").Get()), 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

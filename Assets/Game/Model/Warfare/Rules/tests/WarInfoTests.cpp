// The war information for the screens (structures and soldiers as views, war points, keycards,
// the class a soldier shows) and a member's reward for a judged war.
#include "WarfareTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/State/PlayState.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Warfare::Tests {
namespace {

using Model::Rules::Resource;

class WarInfoTest : public WarfareTest {};

// Flattens an id list into one comparable string with a comma after each id, so the list order is
// checked too. A null list becomes "<null>" and an empty one "", which keeps the two outcomes
// apart in the expectations.
std::string Joined(const ::Vorn::ClientKit::Reference::StringList& ids) {
    if (!ids)
        return "<null>";
    std::string text;
    for (const auto& id : *ids)
        text += U(id) + ",";
    return text;
}

// Replaces the soldier's whole effects stack with a new one holding a single effect, so a second
// call on the same soldier drops the first effect. The state is written directly; the caller has
// to invalidate the alliance's effects cache afterwards.
void GiveEffect(SoldierState& soldier, const char* effectId, int rank) {
    soldier.effects = Effects::EffectsStack::New();
    auto state = Effects::EffectState::New();
    state->nid = S(effectId);
    state->rank = rank;
    state->ratio = 1.0f;
    soldier.effects->effects->Add(state);
}

TEST_F(WarInfoTest, StructureListsAndViews) {
    WarWorld w(R"(aw_base_rows_count="3" aw_base_col_count="3")");
    EXPECT_EQ(Joined(w.rules->GetStructureIds(false, false)),
              "str_1,str_2,str_3,str_4,str_5,str_6,str_7,str_8,str_9,");
    // Only the presence of the headquarters is checked here, not its place in the list.
    EXPECT_NE(Joined(w.rules->GetStructureIds(false, true)).find("hq"), std::string::npos);
    // With no opponent rules and no counters, questions about the opponent answer null or 0
    // instead of failing. The own side keeps working, as the rest of the test shows.
    w.rules->SetAlliance(true, nullptr, nullptr);
    EXPECT_EQ(Joined(w.rules->GetStructureIds(true, false)), "<null>");
    EXPECT_FALSE(w.rules->GetStructureInfo(true, S("str_1")));
    EXPECT_EQ(w.rules->GetAWPoints(true), 0);
    EXPECT_EQ(w.rules->GetKeycardsLeft(true), 0);

    w.Post(false, "p1", "str_8", true);
    auto info = w.rules->GetStructureInfo(false, S("str_8"));
    ASSERT_TRUE(info);
    // With three columns, row 3 and column 2 give (3 - 1) * 3 + 2 = 8.
    EXPECT_EQ(info->structureNumber, 8); // column 2, row 3
    EXPECT_EQ(info->structureCategory, StructureCategory::Warehouse);
    EXPECT_EQ(info->maxHp, 500);
    EXPECT_EQ(info->soldiersCount, 1);
    EXPECT_EQ(U(info->name), "Warehouse");
    // The headquarters lies outside the numbered grid and reports 0.
    EXPECT_EQ(w.rules->GetStructureInfo(false, S("hq"))->structureNumber, 0);
    EXPECT_FALSE(w.rules->GetStructureInfo(false, S("nowhere")));
    // Outside a war the view shows the full hit points whatever the counter holds.
    w.own->SetStructureHP(S("str_8"), 123);
    EXPECT_EQ(w.rules->GetStructureInfo(false, S("str_8"))->currentHp, 500);
    // Launching makes the war pending, and from then on the same view reads the counter, so the
    // 123 written above appears without being set again.
    w.Launch();
    EXPECT_EQ(w.rules->GetStructureInfo(false, S("str_8"))->currentHp, 123);
    EXPECT_EQ(Joined(w.rules->GetSoldierIds(false, S("str_8"))), "p1,");
    // An unknown structure gives an empty list, whereas the missing opponent above gave a null
    // one.
    EXPECT_EQ(Joined(w.rules->GetSoldierIds(false, S("nowhere"))), "");
}

TEST_F(WarInfoTest, SoldierViewsReadTheirCounters) {
    WarWorld w;
    w.Post(true, "e1", "str_2", true);
    auto view = w.rules->GetSoldier(true, S("e1"));
    ASSERT_TRUE(view);
    EXPECT_EQ(U(view->structureId), "str_2");
    EXPECT_TRUE(view->isOpponent);
    EXPECT_TRUE(view->keycard);
    // The active flag follows the soldier's alert counter: it is false until AddSetAlert below and
    // true in the view fetched after it.
    EXPECT_FALSE(view->active);
    EXPECT_EQ(view->maxHp, 100);
    EXPECT_EQ(view->currentHp, 100);              // no counter yet
    EXPECT_EQ(view->teamLeaderTrainingLevel, -1); // not a member of the roster
    w.opp->SetSoldierHP(S("e1"), 42);
    w.opp->AddSetAlert(true, S("e1"));
    // The view is fetched again after the counters change, so nothing here relies on an older view
    // following them.
    view = w.rules->GetSoldier(true, S("str_2"), S("e1"));
    EXPECT_EQ(view->currentHp, 42);
    EXPECT_TRUE(view->active);
    // The overload with a structure id finds the soldier only inside that structure: e1 stands in
    // str_2, so asking for him in str_3 gives null although he exists.
    EXPECT_FALSE(w.rules->GetSoldier(true, S("str_3"), S("e1")));
    EXPECT_FALSE(w.rules->GetSoldier(true, S("ghost")));
    w.opp->SetAWPoints(300);
    w.opp->SetKeycardCount(2);
    EXPECT_EQ(w.rules->GetAWPoints(true), 300);
    EXPECT_EQ(w.rules->GetKeycardsLeft(true), 2);
    // The opponent's 300 points leave the own side at 0, so reading the wrong side's counter would
    // fail here.
    EXPECT_EQ(w.rules->GetAWPoints(false), 0);
}

// A soldier's team leader comes from his member record; the local player's from his own
// player state, which the roster may not have caught up with; a soldier without a member
// record has none (training level -1).
TEST_F(WarInfoTest, SoldierViewsTakeTheMembersTeamLeader) {
    using Alliances::Terms::AllyRank;
    WarWorld w;
    auto& roster = *w.A().GetState()->roster;
    auto me = Alliances::Tests::Ally("p1", AllyRank::Leader);
    // The roster entry says level 2 while the player state further down says 7, so the expected 7
    // can only come from the player state.
    me->isLocalPlayer = true;
    me->teamLeaderRefId = S("roster_leader");
    me->teamLeaderTrainingLevel = 2;
    roster.Add(me);
    auto mate = Alliances::Tests::Ally("p2", AllyRank::Member);
    mate->teamLeaderRefId = S("mate_leader");
    mate->teamLeaderTrainingLevel = 4;
    roster.Add(mate);
    w.world.player.state->teamLeaderRefId = S("own_leader");
    w.world.player.state->teamLeaderTrainingLevel = 7;
    w.Post(false, "p1", "str_1");
    w.Post(false, "p2", "str_2");
    // p3 is posted as a soldier but never added to the roster, which produces the null leader and
    // the level -1.
    w.Post(false, "p3", "str_3");
    const struct {
        const char* playerId;
        const char* leader; // null: none
        int trainingLevel;
    } cases[] = {{"p1", "own_leader", 7}, {"p2", "mate_leader", 4}, {"p3", nullptr, -1}};
    for (const auto& c : cases) {
        auto view = w.rules->GetSoldier(false, S(c.playerId));
        ASSERT_TRUE(view) << c.playerId;
        if (c.leader)
            EXPECT_EQ(U(view->teamLeaderRefId), c.leader) << c.playerId;
        else
            EXPECT_FALSE(view->teamLeaderRefId) << c.playerId;
        EXPECT_EQ(view->teamLeaderTrainingLevel, c.trainingLevel) << c.playerId;
    }
}

TEST_F(WarInfoTest, GuardDogsSeeThroughRubberMasks) {
    const char* effects =
        R"(<r refClass="EffectRef" id="dogs" target="GuardDogsChance" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:1,2:2,3:3"/>
           <r refClass="EffectRef" id="mask" target="RubberMaskChance" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:1,2:2,3:3"/>
           <r refClass="PlayerClassRef" id="spy"/>
           <r refClass="PlayerClassRef" id="decoy"/>)";
    // Each row sets the source's guard dogs rank against the target's mask rank. At 3 against 3
    // the dogs see the real class and confirm it; at 2 against 3 the mask holds and the decoy is
    // shown unconfirmed. Without a mask the real class is shown, yet it stays unconfirmed.
    struct Case {
        int dogs; // 0: no source soldier
        int mask;
        const char* shown;
        bool confirmed;
    };
    const Case cases[] = {{1, 0, "spy", false},
                          {3, 3, "spy", true},
                          {2, 3, "decoy", false},
                          {0, 0, "spy", false},
                          {0, 2, "decoy", false}};
    for (const Case& c : cases) {
        // A new world for each row keeps effects and cached values of the previous row out of the
        // result.
        WarWorld w("", effects);
        auto source = w.Post(false, "p1", "str_1");
        auto target = w.Post(true, "e1", "str_2");
        target->playerClass = w.world.Get<Reference::PlayerClasses::PlayerClassRef>("spy");
        // The mask class is set in all rows, even those with mask rank 0, so the mask effect
        // decides whether the decoy is shown, not the mere presence of a mask class.
        target->maskPlayerClass = w.world.Get<Reference::PlayerClasses::PlayerClassRef>("decoy");
        if (c.dogs > 0)
            GiveEffect(*source, "dogs", c.dogs);
        if (c.mask > 0)
            GiveEffect(*target, "mask", c.mask);
        // Post already dropped the caches, but the effects stacks were replaced after that. Both
        // sides are invalidated again so that no chance computed before the change can be used.
        w.A().InvalidateEffectsCache();
        w.O().InvalidateEffectsCache();
        // Rank 0 passes a null source view, which the lookup has to accept: the target's mask then
        // works unopposed.
        auto sourceView = c.dogs > 0 ? w.rules->GetSoldier(false, S("p1")) : nullptr;
        auto [shown, confirmed] = w.rules->GetTargetSoldierVisiblePlayerClass(
            sourceView.Get(), w.rules->GetSoldier(true, S("e1")).Get());
        const std::string label = std::to_string(c.dogs) + "/" + std::to_string(c.mask);
        ASSERT_TRUE(shown) << label;
        EXPECT_EQ(U(shown->id), c.shown) << label;
        EXPECT_EQ(confirmed, c.confirmed) << label;
    }
    // Own soldiers show their class, confirmed.
    WarWorld w("", effects);
    auto own = w.Post(false, "p2", "str_1");
    own->playerClass = w.world.Get<Reference::PlayerClasses::PlayerClassRef>("spy");
    auto [shown, confirmed] = w.rules->GetTargetSoldierVisiblePlayerClass(
        nullptr, w.rules->GetSoldier(false, S("p2")).Get());
    EXPECT_EQ(U(shown->id), "spy");
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(U(w.rules->GetOurSoldierPlayerClass(S("p2"))->id), "spy");
    EXPECT_FALSE(w.rules->GetOurSoldierPlayerClass(S("ghost")));
}

// A judged war of the alliance and the player's marks for it.
struct Judged {
    WarWorld w;
    ferrox::Ref<TimeSlotState> war;
    // Launch has to come first because it creates the war state that launchedWar is read from. The
    // alerted flag defaults to true, so a test gets a member entitled to a reward unless it says
    // otherwise.
    explicit Judged(bool victory, int warPoints, bool alerted = true,
                    const std::string& gameAttributes = "")
        : w(gameAttributes) {
        w.Launch();
        // This is the same object the alliance holds as its launched war. The player's mark and
        // the result get clones, so a test can alter one of them without changing the others.
        war = w.A().GetWarState()->launchedWar;
        w.Player().SetLastParticipatedWar(war->Clone());
        w.Player().AddWarPoints(warPoints);
        w.Player().SetAlerted(alerted);
        auto result = ferrox::New<PreviousWarResult>();
        result->timeSlot = war->Clone();
        result->victory = victory;
        result->opponentDisplayName = S("The Other");
        w.A().SetPreviousWarResult(result, 0, 1, 1200);
    }
};

TEST_F(WarInfoTest, RewardsFollowTheResultAndTheWarPoints) {
    // Experience depends on the result alone, while both currencies also grow with the war points.
    // For a defeat with 3 points, sc is 100 + 3 * 10 = 130 and cf is 10 + 3 * 10 = 40, with xp
    // still at 100.
    struct Case {
        bool victory;
        int points;
        int xp, sc, cf;
    };
    // sc: 1000 or 100 plus 10 per war point; cf: 100 or 10 plus 10 per war point.
    const Case cases[] = {{true, 3, 1000, 1030, 130},
                          {false, 3, 100, 130, 40},
                          {true, 0, 1000, 1000, 100},
                          {false, 0, 100, 100, 10}};
    for (const Case& c : cases) {
        Judged j(c.victory, c.points);
        auto reward = j.w.rules->TryGetReward();
        ASSERT_TRUE(reward) << c.victory << c.points;
        EXPECT_EQ(reward->victory, c.victory);
        EXPECT_EQ(reward->xp, c.xp);
        EXPECT_EQ(reward->sc, c.sc);
        EXPECT_EQ(reward->cf, c.cf);
        EXPECT_EQ(reward->classXP, c.victory ? 1000 : 100);
        EXPECT_EQ(reward->allianceXP, c.victory ? 1000 : 10);
        // The alliance points are compared with the value stored in the judged result, so the
        // reward has to pass that value on unchanged.
        EXPECT_EQ(reward->alliancePoints, j.w.A().GetPreviousWarResult()->bpReward);
        EXPECT_EQ(reward->myAlliancePoints, 0);
        EXPECT_EQ(U(reward->opponentDisplayName), "The Other");
        EXPECT_EQ(reward->warStartDateTime, j.war->starting);
        // Once only.
        EXPECT_FALSE(j.w.rules->TryGetReward());
    }
}

// Fractional rates: the soft currency's share is floored, the funds' share rounded with halves
// away from zero; the reward reaches the player's resources and the log.
TEST_F(WarInfoTest, RewardRatesRoundAndTheRewardIsGranted) {
    // At 0.5 per war point, 1 point adds floor(0.5) = 0 to sc and 1 to cf, giving 1000 and 101. 3
    // points add 1.5, which becomes 1 and 2. 4 points add exactly 2 to both. The first row also
    // rules out rounding halves to even, which would leave cf at 100.
    struct Case {
        int points;
        int sc, cf;
    };
    const Case cases[] = {{1, 1000, 101}, {3, 1001, 102}, {4, 1002, 102}};
    for (const Case& c : cases) {
        Judged j(true, c.points, true,
                 R"(aw_ally_SC_per_war_point="0.5" aw_ally_CF_per_war_point="0.5")");
        // The balances are read before the reward is taken, because TryGetReward itself pays it
        // out; comparing differences makes the player's starting balance irrelevant.
        const auto money = j.w.world.player.Res(Resource::Money);
        const auto funds = j.w.world.player.Res(Resource::CF);
        auto reward = j.w.rules->TryGetReward();
        ASSERT_TRUE(reward) << c.points;
        EXPECT_EQ(reward->sc, c.sc) << c.points;
        EXPECT_EQ(reward->cf, c.cf) << c.points;
        EXPECT_EQ(j.w.world.player.Res(Resource::Money) - money, c.sc) << c.points;
        EXPECT_EQ(j.w.world.player.Res(Resource::CF) - funds, c.cf) << c.points;
        // The search below compares whole log entries, so wording, order and spacing of this line
        // must match exactly.
        const std::string line = "[WarfareRules] GetWarReward(): sc:" + std::to_string(c.sc) +
                                 ", cf:" + std::to_string(c.cf) +
                                 ", bp:" + std::to_string(reward->alliancePoints) +
                                 ", warPoints:" + std::to_string(c.points);
        const auto log = j.w.Log();
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
        EXPECT_NE(std::find(log.begin(), log.end(),
                            std::string("[WarfareRules] GetWarReward(): classXP:1000 (1000)")),
                  log.end());
    }
}

TEST_F(WarInfoTest, NoRewardForMembersWhoNeverAttackedOrMissedTheWar) {
    {
        // Five war points do not help a member whose alerted mark is false.
        Judged j(true, 5, false);
        EXPECT_FALSE(j.w.rules->TryGetReward());
        // The war is marked as rewarded all the same.
        EXPECT_TRUE(
            WarfareRules::CompareWarSlots(j.w.Player().GetLastRewardedWar().Get(), j.war.Get()));
    }
    {
        Judged j(true, 5);
        // Cloning leaves the launched war and the result untouched while the player's mark moves
        // back a day, beyond the twenty hours within which two stamps can belong to one war.
        auto older = j.war->Clone();
        older->timeStamp = older->timeStamp.AddDays(-1);
        j.w.Player().GetPlayState()->lastParticipatedWar = older;
        EXPECT_FALSE(j.w.rules->TryGetReward());
        // Unlike the member who never attacked, one who took part in a different war gets no
        // rewarded mark.
        EXPECT_FALSE(j.w.Player().GetLastRewardedWar());
    }
    {
        // Another slot of the same day is another war.
        Judged j(true, 5);
        auto other = j.war->Clone();
        // The stamp stays the same and only the index differs, which on the debug grid is enough
        // to make it a different war.
        other->timeSlotIndex += 1;
        j.w.Player().GetPlayState()->lastParticipatedWar = other;
        EXPECT_FALSE(j.w.rules->TryGetReward());
        EXPECT_FALSE(j.w.Player().GetLastRewardedWar());
    }
    {
        WarWorld w;
        EXPECT_FALSE(w.rules->TryGetReward()); // no judged war
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Warfare::Tests

// Backend patches, pending pushes and the matchmaking rating.
#include "ClientKit/Orders/StatePatch.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using ClientKit::Orders::StatePatch;
using State::WardogRole;
using PatchList = Plexa::Collections::Generic::LinqList<ferrox::Ref<StatePatch>>;

class SyncTest : public RulesTest {};

// The list keeps the order of the arguments, which matters because later patches can overwrite
// what earlier ones set.
ferrox::Ref<PatchList> Patches(std::initializer_list<ferrox::Ref<StatePatch>> patches) {
    auto list = PatchList::New();
    for (const auto& patch : patches)
        list->Add(patch);
    return list;
}

ferrox::Ref<StatePatch> XpPatch(int xp) {
    auto patch = State::PlayerXpPatch::New(S("PVP"), S("GAME"));
    patch->xp = xp;
    // The reference is handed on as the base class, the type that both ApplyPatch and the patch
    // list take.
    return ferrox::Ref<StatePatch>(patch.Get());
}

ferrox::Ref<State::PendingPushPatch> PushPatch(std::initializer_list<int> amounts) {
    auto patch = ferrox::New<State::PendingPushPatch>();
    // The list is made even when there are no amounts, so PushPatch({}) carries an empty list and
    // not null. Tests also take the list out of the patch to preset the state's pending pushes.
    patch->pushes = Plexa::Collections::Generic::LinqList<
        ferrox::Ref<State::Pushes::Abstracts::PendingPush>>::New();
    for (int amount : amounts) {
        auto push = ferrox::New<State::Pushes::AddMoneyPush>();
        push->amount = amount;
        patch->pushes->Add(push);
    }
    return patch;
}

TEST_F(SyncTest, AnEmptyPatchListStillRaisesOnce) {
    World w;
    w.rules->ApplyPatches(Patches({}));
    // The whole log is compared, so any further event, or a second raise, would fail the test too.
    EXPECT_EQ(w.log->calls, std::vector<std::string>{"state"});
}

TEST_F(SyncTest, ResourcePatchBooksLossesAsStolen) {
    World w;
    // The item reports checked below are analytics, so these are switched on before the patch is
    // applied.
    w.rules->EnableAnalytics(true);
    auto patch = State::ResourcePatch::New(S("thief42"), S("GAME"));
    // The amounts are changes, not new totals: Money goes from 100 to 50 and CF from 10 to 15.
    patch->resources->set_Item(Resource::Money, -50);
    patch->resources->set_Item(Resource::CF, 5);
    w.rules->ApplyPatches(Patches({ferrox::Ref<StatePatch>(patch.Get())}));
    EXPECT_EQ(w.Res(Resource::Money), 50);
    EXPECT_EQ(w.Res(Resource::CF), 15);
    ASSERT_EQ(w.log->items.size(), 2u);
    // A loss is reported with the other party as the item and a positive quantity, 50 for the
    // change of -50. The gain that follows names the same party as its source instead.
    EXPECT_EQ(U(w.log->items[0]->itemName), "thief42");
    EXPECT_EQ(U(w.log->items[0]->itemCategory), "STEAL");
    EXPECT_EQ(w.log->items[0]->quantity, 50);
    EXPECT_EQ(U(w.log->items[1]->source), "thief42");
    EXPECT_EQ(U(w.log->items[1]->sourceType), "GAME");
}

TEST_F(SyncTest, ExperiencePatches) {
    const struct {
        int xp;
        int level;
        // What is left after the level-ups. Level 2 takes 100 and level 3 another 200, so 350
        // leaves 50, and exactly 100 already reaches level 2 with nothing left.
        int xpAfter;
    } cases[] = {{-5, 1, 0}, {0, 1, 0}, {50, 1, 50}, {100, 2, 0}, {350, 3, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xp);
        World w;
        w.rules->ApplyPatch(XpPatch(c.xp));
        EXPECT_EQ(w.state->playerLevel, c.level);
        EXPECT_EQ(w.state->playerXP, c.xpAfter);
        // The all-time total counts the full gain, 350 in the last case, without the deduction
        // made for levels. A negative patch doesn't lower it.
        EXPECT_EQ(w.state->playerXpForAllTime, c.xp > 0 ? c.xp : 0);
        // A patch that brings no XP is silent when applied alone; the state event seen for an
        // empty list comes from ApplyPatches.
        if (c.xp <= 0) {
            EXPECT_TRUE(w.log->calls.empty());
        }
    }
}

TEST_F(SyncTest, RatingStatAndPushPatches) {
    World w;
    auto mmr = ferrox::New<State::MMRPatch>();
    mmr->matchmakingRating = 1234;
    auto stats = ferrox::New<State::CoreStatPatch>();
    stats->stats = Plexa::Collections::Generic::LinqDictionary<CoreStat, std::int32_t>::New();
    // Stat values are changes as well: HP falls from 100 to 70, while the 0 for EPvE leaves its 50
    // alone and doesn't set it to zero.
    stats->stats->set_Item(CoreStat::HP, -30);
    stats->stats->set_Item(CoreStat::EPvE, 0);
    auto first = PushPatch({1, 2});
    auto second = PushPatch({7});
    w.rules->ApplyPatches(
        Patches({ferrox::Ref<StatePatch>(mmr.Get()), ferrox::Ref<StatePatch>(stats.Get()),
                 ferrox::Ref<StatePatch>(first.Get()), ferrox::Ref<StatePatch>(second.Get())}));
    EXPECT_EQ(w.rules->GetMMRCached(), 1234);
    // The rating patch was given no banners, yet the getter returns an empty list rather than
    // null.
    ASSERT_TRUE(w.rules->GetLandingPageBanners());
    EXPECT_EQ(w.rules->GetLandingPageBanners()->Count(), 0);
    EXPECT_EQ(w.Cur(CoreStat::HP), 70);
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 50);
    // The later push patch replaces the earlier one's list and doesn't append to it. The state
    // holds the very list object of the patch, so a change to one is seen through the other.
    EXPECT_EQ(w.state->pendingPushes.Get(), second->pushes.Get());
    // News of a PvP action reaches the PvP family: an execution suffered is counted.
    auto pvp = ferrox::New<State::PvpInfoPatch>();
    pvp->type = State::PvpInfoPatchType::PvpExecutionPerformed;
    w.rules->ApplyPatch(ferrox::Ref<StatePatch>(pvp.Get()));
    EXPECT_EQ(w.state->timesExecuted, 1);
}

// News of attacks on the player arriving as patches: the event sees the roles and gains in
// order, the win or loss is counted from the player's role, the PvP-defend objective advances
// only on a defence won, an empty push list clears the pushes and a patch of another class
// changes nothing.
TEST_F(SyncTest, AttackNewsPatchesCountAndAdvanceObjectives) {
    // The objective needs 2 defences, so the single win below leaves it in progress with a count
    // that can be read.
    World w(
        R"(<r refClass="ObjectiveRef" id="defend" enabled="true" objectiveType="PvpDefend" value="2"/>)");
    // Creates the objective's state, which has to exist before the news arrives to be advanced by
    // it.
    w.rules->AddUnlockedObjectives();
    // A log of its own keeps the attack events apart from those the World already subscribes to,
    // so the full sequence can be compared.
    auto seen = ferrox::New<EventLog>();
    w.rules->add_OnPvpAttackPerformed(PlayRulesTypes::PvpAttackHandler::Bind(
        seen,
        [](EventLog* log, WardogRole role, WardogRole winner, std::int32_t xp, std::int32_t sc) {
            log->calls.push_back(std::string(role == WardogRole::Defender ? "D" : "A") +
                                 (winner == WardogRole::Defender ? "D" : "A"));
            log->ints.push_back(xp);
            log->ints.push_back(sc);
        }));
    const auto news = [](WardogRole role, WardogRole winner, int xp, int sc) {
        auto patch = ferrox::New<State::PvpInfoPatch>();
        patch->type = State::PvpInfoPatchType::PvpAttackPerformed;
        patch->playerRole = role;
        patch->winner = winner;
        patch->xpGained = xp;
        patch->scGained = sc;
        return ferrox::Ref<StatePatch>(patch.Get());
    };
    // One push is waiting beforehand; without it, the empty list in the patches would have nothing
    // to clear.
    w.state->pendingPushes = PushPatch({5})->pushes;
    auto cleared = PushPatch({});
    w.rules->ApplyPatches(
        Patches({news(WardogRole::Defender, WardogRole::Defender, 3, 40),
                 news(WardogRole::Defender, WardogRole::Attacker, 7, 0),
                 ferrox::Ref<StatePatch>(cleared.Get()), ferrox::New<StatePatch>()}));
    EXPECT_EQ(seen->calls, (std::vector<std::string>{"DD", "DA"}));
    EXPECT_EQ(seen->ints, (std::vector<std::int32_t>{3, 40, 7, 0}));
    EXPECT_EQ(w.state->pvpWins, 1);
    EXPECT_EQ(w.state->pvpLoses, 1);
    // The cast gives null for an objective state of another kind, and the assertion below catches
    // that before the count is read.
    auto* defend = dynamic_cast<State::Objectives::PvpDefendObjectiveState*>(
        w.rules->GetObjectiveState(w.Get<Reference::Objectives::ObjectiveRef>("defend").Get())
            .Get());
    ASSERT_TRUE(defend);
    // Both pieces of news have the player defending, but only "DD" was won, so the count is 1 and
    // not 2.
    EXPECT_EQ(defend->GetCurrentCount(), 1);
    ASSERT_TRUE(w.state->pendingPushes);
    EXPECT_EQ(w.state->pendingPushes->Count(), 0);
    EXPECT_EQ(w.state->timesExecuted, 0);
}

TEST_F(SyncTest, ProcessingPushesGrantsHardCurrencyAndAsksForMail) {
    World w;
    auto mail = ferrox::New<EventLog>();
    w.rules->add_OnNeedToNotifyWithMail(
        PlayRulesTypes::PendingPushHandler::Create<&EventLog::Object>(mail));
    // The amount of this push is credited as hard currency: 20 + 10 gives the 30 HC checked below.
    w.state->pendingPushes = PushPatch({10})->pushes;
    // A push of the plain base class has no grant of its own; it is the one passed on to the mail
    // event.
    w.state->pendingPushes->Add(ferrox::New<State::Pushes::Abstracts::PendingPush>());
    w.rules->ProcessPushes();
    EXPECT_EQ(w.Res(Resource::HC), 30);
    EXPECT_EQ(w.log->Count("hc"), 1);
    EXPECT_EQ(mail->Count("object"), 1);
    ASSERT_TRUE(w.state->pendingPushes);
    // The list is emptied, not set to null. A push left in it would be granted again by the next
    // call.
    EXPECT_EQ(w.state->pendingPushes->Count(), 0);
    // An empty list processes nothing.
    w.rules->ProcessPushes();
    EXPECT_EQ(mail->Count("object"), 1);
}

TEST_F(SyncTest, MatchmakingRating) {
    // The expected score is rating / (rating + opponent), and the change is a factor k times the
    // result minus that score. For 1000 against 1000 with k = 32 a win gives 32 x (1 - 0.5) = 16.
    // For 10 against 1000 a loss gives -32 x 10 / 1010, about -0.317, which rounds down to -1.
    const struct {
        int rating;
        int opponent;
        bool won;
        int change;
        int after;
    } cases[] = {
        {1000, 1000, true, 16, 1016},  {1000, 1000, false, -16, 984},
        {2000, 2000, true, 12, 2012},  // k2 = 24 from 2000
        {2500, 2500, false, -8, 2492}, // k3 = 16 from 2500
        {10, 1000, false, -1, 9},      // floor of -0.316
        {5, 5, false, -16, 0},         // below mmr_min (0): clamped, the full change returned
        {0, 0, true, 16, 16},          // both 0: an even match, not a division by zero
        {0, 0, false, -16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rating) + " v " + std::to_string(c.opponent));
        World w;
        w.rules->SetMMRCached(c.rating);
        EXPECT_EQ(w.rules->ReEvaluateMMR(c.opponent, c.won), c.change);
        EXPECT_EQ(w.state->matchmakingRating, c.after);
        EXPECT_TRUE(w.log->calls.empty());
    }
    // The lower bound is read from the configuration: 1000 - 16 would be 984, so the rating stops
    // at 990 while the returned change stays -16.
    World floor("", R"(mmr_min="990")");
    floor.rules->SetMMRCached(1000);
    EXPECT_EQ(floor.rules->ReEvaluateMMR(1000, false), -16);
    EXPECT_EQ(floor.state->matchmakingRating, 990);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

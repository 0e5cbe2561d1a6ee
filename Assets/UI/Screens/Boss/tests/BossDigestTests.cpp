// The boss digest over the real play rules and boss rules: its answers in summary and live
// mode, the target choice, the refresh of shared and personal bosses, fighters and log, pushes
// and the one live channel, the batched local hits with their answers, join, share, reward, and
// the screen blocks.
#include "BossTestSupport.h"

#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/Infusions/BossPushes.h"

#include <limits>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {
namespace {

using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;
using Status = MI::InfusionStatus;
using Scope = SI::InfusionScope;
namespace P = ::Vorn::Tarnwick::Game::Model::Infusions::Pushes;

// The fixture holds no state; it only makes sure the runtime is up before a test body creates its
// first objects. A test builds its own BossScene, so the journal, queue, transmitter and screen
// counters start fresh and no order sent by one test is counted in another.
class BossDigestTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

// Joins id and position into one string such as "b:1", so a single vector comparison checks both
// the order of the rows and the position number stored in them. A board sorted correctly but not
// renumbered would still fail.
std::vector<std::string> Ids(const ferrox::Ref<Services::BossTypes::MemberList>& members) {
    std::vector<std::string> ids;
    for (std::int32_t i = 0; i < members->Count(); ++i)
        ids.push_back(U(members->get_Item(i)->playerId) + ":" +
                      std::to_string(members->get_Item(i)->position));
    return ids;
}

// Builds a push as the backend would send it: the score is the fighter's new total and hp is what
// remains on the target, not the damage done. The default hp of 900 matches the fights opened with
// {900, 900}, so a hit with defaults changes board and log but leaves the visible hit points as
// they were. No boss id is set, so a push reaches whichever digest is live.
ferrox::Ref<P::BossProgressPush> Hit(const char* player, std::int64_t score, std::int32_t timeMS,
                                     std::int32_t target = 0, std::int32_t hp = 900) {
    auto push = ferrox::New<P::BossProgressPush>();
    push->playerId = S(player);
    push->playerNickname = S(player);
    push->score = score;
    push->curStage = 0;
    push->targetId = target;
    push->targetHP = hp;
    push->progress = 0.25f;
    push->outcomeList = MI::OutcomeList::New();
    auto outcome = ferrox::New<MI::InfusionOutcome>();
    outcome->damagedStageId = 0;
    // The log line is made from this outcome and not from the push's own fields, so it must carry
    // the target too. Boss damage 7 and player damage 2 differ so that a swap of the two would
    // show.
    outcome->damagedTargetId = target;
    outcome->damageBoss = 7;
    outcome->damagePlayer = 2;
    outcome->hitTimeMS = timeMS;
    push->outcomeList->Add(outcome);
    return push;
}

// Builds the answer to the log and leaderboard order. Players and lines go in exactly as given:
// nothing is sorted and repeated ids stay, which lets a test hand the digest a board that is out
// of order or holds duplicates.
ferrox::Ref<OI::RequestInfusionLogAndLeaderboardOrderResponse>
Board(std::vector<std::pair<const char*, std::int64_t>> players, std::vector<std::string> log) {
    auto answer = ferrox::New<OI::RequestInfusionLogAndLeaderboardOrderResponse>();
    answer->leaderboard = ::Vorn::Plexa::Collections::Generic::LinqList<
        ferrox::Ref<ClientKit::Leaderboards::PlayerLeaderboardEntry>>::New();
    std::int32_t rank = 1;
    for (auto [id, score] : players) {
        auto entry = ferrox::New<ClientKit::Leaderboards::PlayerLeaderboardEntry>();
        entry->playerId = S(id);
        // The "nick-" prefix tells a name that came from the board from one that came from a
        // pushed hit, where the nickname equals the id.
        entry->nickname = S((std::string("nick-") + id).c_str());
        entry->score = score;
        // The rank follows the given order and not the score, so it disagrees with the expected
        // position whenever a test passes an unsorted board. A digest that trusted the rank would
        // put the rows in the wrong order.
        entry->rank = rank++;
        answer->leaderboard->Add(entry);
    }
    answer->operationLog = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    for (auto& line : log)
        answer->operationLog->Add(S(line.c_str()));
    return answer;
}

// The digest is never refreshed here, so it has no counters and must answer from the info it was
// built with: 2 participants and progress 0.4. Everything that needs live counters reads as empty
// or 0, except that the target counts as the last one.
TEST_F(BossDigestTest, SummaryModeAnswersFromTheBackendSummaryAlone) {
    BossScene scene;
    auto info = scene.Info(Scope::Alliance, "boss", scene.Now() - 30'000);
    info->participants = 2;
    info->progress = 0.4f;
    auto digest = scene.Digest(info);
    EXPECT_TRUE(digest->IsSummary());
    EXPECT_EQ(U(digest->get_stageName()), "");
    EXPECT_EQ(U(digest->get_targetName()), "");
    EXPECT_EQ(U(digest->get_targetIcon()), "");
    EXPECT_EQ(U(digest->get_targetClassIcon()), "");
    EXPECT_EQ(digest->get_maxHP(), 0);
    EXPECT_EQ(digest->get_curHP(), 0);
    EXPECT_TRUE(digest->get_isLastTarget());
    EXPECT_EQ(digest->get_curParticipate(), 2);
    EXPECT_FLOAT_EQ(digest->get_progress(), 0.4f);
    EXPECT_EQ(digest->get_maxParticipate(), 3);
    EXPECT_EQ(digest->get_status(), Status::Active);
    // These calls are made to show that they do nothing in summary mode: with no counters there is
    // no target to move to and no fight to hit. The target stays 0, nothing is held back for the
    // flush, and the journal stays empty.
    digest->NextTarget();
    digest->PrevTarget();
    digest->FakeInfuse();
    EXPECT_EQ(digest->TargetId(), 0);
    EXPECT_FALSE(digest->FlushInfuse());
    EXPECT_TRUE(scene.journal->orders.empty());
}

TEST_F(BossDigestTest, TimeLeftCountsTheLifeFromTheStartOrElseFromTheDeath) {
    BossScene scene;
    const std::int64_t now = scene.Now();
    // Start and death are in milliseconds, with -1 for not set, while the expected time left is in
    // seconds. With a life of 3600 seconds, a start 30 seconds ago leaves 3570 and one 4000
    // seconds ago stops at 0 instead of going negative. Without a start, a death 100 seconds ago
    // leaves 3500, and with neither the answer is 0.
    struct Case {
        std::int64_t started, beaten;
        std::int32_t left;
    } cases[] = {
        {now - 30'000, -1, 3570}, {now - 4000'000, -1, 0}, {-1, now - 100'000, 3500}, {-1, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(
            scene.Digest(scene.Info(Scope::Public, "boss", c.started, c.beaten))->get_timeLeft(),
            c.left)
            << c.started << " " << c.beaten;
}

TEST_F(BossDigestTest, TargetsSwitchToTheNextLivingOneCyclically) {
    // Points are the counters of the four targets and 0 means dead. For {0, 12, 0, 7} the first
    // living target is 1, next skips the dead 2 to reach 3, then wraps past 0 back to 1. The
    // last-target flag holds when exactly one target lives: two living ones give false, and so do
    // none at all.
    struct Case {
        std::vector<std::int32_t> points;
        std::int32_t from;
        std::vector<std::int32_t> nexts, prevs;
        bool last;
    } cases[] = {
        {{0, 12, 0, 7}, 1, {3, 1}, {3, 1}, false}, {{0, 12, 0, 0}, 1, {1, 1}, {1, 1}, true},
        {{0, 0, 0, 0}, 0, {0}, {0}, false},        {{5, 0, 0, 0}, 0, {0}, {0}, true},
        {{5, 5, 0, 0}, 0, {1}, {0, 1}, false},
    };
    for (const Case& c : cases) {
        BossScene scene;
        auto digest = scene.Digest(scene.Info(Scope::Alliance, "quad", scene.Now()));
        // The refresh sends the request for the counters, and its answer is what chooses the first
        // target. The journal must therefore hold the request before it can be answered on the
        // next line.
        digest->Refresh();
        scene.AnswerDynamics(*scene.journal->Of("RequestInfusionDynamicsOrder").back(), 0,
                             c.points);
        // An assertion that stops the test, because the lists of next and previous targets are
        // only meaningful from the right starting point.
        ASSERT_EQ(digest->TargetId(), c.from) << "first living target";
        EXPECT_EQ(digest->get_isLastTarget(), c.last);
        for (std::int32_t expected : c.nexts) {
            digest->NextTarget();
            EXPECT_EQ(digest->TargetId(), expected) << "next";
        }
        // The previous steps carry on from where the next steps ended and do not return to the
        // starting target. In the {5, 5, 0, 0} case, next has moved to 1, so the first step back
        // expects 0 and the second wraps to 1.
        for (std::int32_t expected : c.prevs) {
            digest->PrevTarget();
            EXPECT_EQ(digest->TargetId(), expected) << "previous";
        }
    }
}

TEST_F(BossDigestTest, LiveCountersAnswerStageTargetAndHitPoints) {
    BossScene scene;
    // Target 0 starts below zero, as it can when a hit takes more than was left. It must count as
    // dead just like 0, so the first living target is 1 with 20 of its 1000 points.
    auto digest = scene.SharedFight({-5, 20});
    EXPECT_FALSE(digest->IsSummary());
    EXPECT_EQ(digest->TargetId(), 1);
    EXPECT_EQ(digest->get_maxHP(), 1000);
    EXPECT_EQ(digest->get_curHP(), 20);
    EXPECT_EQ(digest->get_curParticipate(), 2);
    digest->PrevTarget(); // target 0 is dead: stays on 1
    EXPECT_EQ(digest->TargetId(), 1);
    // A negative count on the current target reads 0.
    scene.AnswerDynamics(*scene.journal->Of("RequestInfusionDynamicsOrder").back(), 0, {-5, -3});
    // Both targets are now dead, so no choice of target could hide a negative number: whichever
    // one is current, the value shown has to be cut off at 0.
    EXPECT_EQ(digest->get_curHP(), 0);
}

// The backend's state alone gives Beaten; whether the reward was taken is known from the player's
// own list of active infusions. The digest exists before the state is listed and flagged, yet its
// next status read sees the change, so the status must be worked out on each read and not kept
// from construction.
TEST_F(BossDigestTest, CollectedRewardTurnsBeatenIntoBeatenAndCollected) {
    BossScene scene;
    auto info = scene.Info(Scope::Public, "boss", -1, scene.Now() - 1000);
    auto digest = scene.Digest(info);
    EXPECT_EQ(digest->get_status(), Status::Beaten);
    scene.world.rules->AddInfusionStateToActiveList(info->state);
    scene.world.rules->GetActiveInfusion(info->state.Get())->wasRewardCollected = true;
    EXPECT_EQ(digest->get_status(), Status::BeatenAndCollected);
    // A death 99,000 seconds ago is long past the time the boss is kept. Here the reward is
    // collected as well, which shows the precedence: the expired time wins and the status is
    // ToBeRemoved, not BeatenAndCollected.
    auto gone = scene.Digest(scene.Info(Scope::Public, "boss", -1, scene.Now() - 99'000'000));
    scene.world.rules->AddInfusionStateToActiveList(gone->Info()->state);
    scene.world.rules->GetActiveInfusion(gone->Info()->state.Get())->wasRewardCollected = true;
    EXPECT_EQ(gone->get_status(), Status::ToBeRemoved);
}

TEST_F(BossDigestTest, SharedRefreshShowsThePlayerAloneUntilTheBoardAndItsAttributesArrive) {
    BossScene scene;
    auto digest = scene.Digest(scene.Info(Scope::Alliance, "boss", scene.Now()));
    digest->Refresh();
    // Before any answer the player already stands on the board at position 1, so the screen has a
    // row to show. That single refresh also asks for the board and joins the boss's live channel.
    EXPECT_EQ(Ids(digest->get_members()), (std::vector<std::string>{"me:1"}));
    ASSERT_EQ(scene.journal->Count("RequestInfusionLogAndLeaderboardOrder"), 1u);
    EXPECT_EQ(scene.journal->channels,
              (std::vector<std::string>{"subscribe " + U(MI::InfusionRules::GetFullBossId(
                                                           digest->Info()->state.Get()))}));

    auto* board = scene.journal->Of("RequestInfusionLogAndLeaderboardOrder")[0];
    // The answer is untidy on purpose. Fighter "a" comes twice, and the first row with score 5
    // must win: with 99, "a" would lead the board. One log line cannot be parsed and one names
    // "zz", who is not on the board, so two of the four lines remain.
    board->onResponse->Invoke(
        Board({{"a", 5}, {"b", 50}, {"a", 99}, {"c", 20}},
              {U(MI::InfusionRules::GetLogString(S("b"), 0, 1, 4, 1, 200)), "garbage",
               U(MI::InfusionRules::GetLogString(S("zz"), 0, 1, 4, 1, 300)),
               U(MI::InfusionRules::GetLogString(S("a"), 0, 0, 3, 2, 900))}));
    // The log is whole, unsorted, and only of known fighters.
    ASSERT_EQ(digest->get_log()->Count(), 2);
    // The name is looked up on the board, since the log text carries the player's id. This is
    // checked before the attributes are answered, so the log must not wait for them.
    EXPECT_EQ(U(digest->get_log()->get_Item(0)->playerNickname), "nick-b");
    EXPECT_EQ(digest->get_log()->get_Item(1)->timeMS, 900);
    ASSERT_EQ(scene.requests->asks.size(), 1u);
    auto& ask = scene.requests->asks[0];
    // Attributes are asked for once per fighter, in order of first appearance, so the repeated "a"
    // adds no second id to the request.
    EXPECT_EQ(ask.players, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ask.keys,
              (std::vector<std::string>{"playerLevel", "battleRank", "teamLeaderTrainingLevel",
                                        "activePlayerClassRef", "teamLeaderRefId"}));
    auto answer = Q::PlayersAttributes::New();
    // The attributes come back in another order than they were asked for. The final board b, c, a
    // follows the scores 50, 20 and 5, so neither the order of this answer nor that of the request
    // may decide it.
    for (const char* id : {"c", "a", "b"}) {
        auto values = Q::AttributeDictionary::New();
        // Values arrive in different shapes and have to be read in each: the level is a boxed
        // integer, the rank is the text "3", and the class is a quoted text whose leading @ is
        // dropped to get the id "spy". The keys left out here test the default.
        values->Add(S("playerLevel"), ferrox::Box<std::int32_t>(7));
        values->Add(S("battleRank"), ferrox::ObjectRef(S("3").Get()));
        values->Add(S("activePlayerClassRef"), ferrox::ObjectRef(S("\"@spy\"").Get()));
        answer->Add(S(id), values);
    }
    ask.onResponse->Invoke(answer);
    EXPECT_EQ(Ids(digest->get_members()), (std::vector<std::string>{"b:1", "c:2", "a:3"}));
    auto top = digest->get_members()->get_Item(0);
    EXPECT_EQ(top->playerLevel, 7);
    EXPECT_EQ(top->playerRank, 3);
    EXPECT_EQ(top->agentLevel, 0); // missing attribute reads 0
    ASSERT_TRUE(top->playerClassRef);
    EXPECT_EQ(U(top->playerClassRef->id), "spy");

    // An empty board keeps the player alone and the log as it was.
    digest->Refresh();
    scene.journal->Of("RequestInfusionLogAndLeaderboardOrder")[1]->onResponse->Invoke(
        Board({}, {}));
    EXPECT_EQ(Ids(digest->get_members()), (std::vector<std::string>{"me:1"}));
    EXPECT_EQ(digest->get_log()->Count(), 2);
}

TEST_F(BossDigestTest, ScoresSortByTheirWholeValueAndEqualScoresKeepTheirOrder) {
    BossScene scene;
    auto digest = scene.SharedFight({900, 900});
    // The board order may not come from a score difference narrowed to 32 bits. 2^31 + 10 minus 10
    // is 2^31, which turns into -2^31 in a signed 32-bit integer and would reverse the order of
    // the two.
    const std::int64_t big = std::int64_t{1} << 31;
    // With a 32-bit difference "x" (2^31 + 10) would sort below "y" (10).
    digest->ApplyLeaderboardAndLogChanges(Hit("y", 10, 100));
    digest->ApplyLeaderboardAndLogChanges(Hit("x", big + 10, 200));
    digest->ApplyLeaderboardAndLogChanges(Hit("e1", 10, 300));
    digest->ApplyLeaderboardAndLogChanges(Hit("e2", 10, 400));
    // The largest 64-bit score checks the upper end. Its difference to 10, cut to the low 32 bits,
    // reads as -11, so a narrowed comparison would put "huge" below "y". The player's own row has
    // no score yet and closes the board.
    digest->ApplyLeaderboardAndLogChanges(
        Hit("huge", std::numeric_limits<std::int64_t>::max(), 500));
    EXPECT_EQ(Ids(digest->get_members()),
              (std::vector<std::string>{"huge:1", "x:2", "y:3", "e1:4", "e2:5", "me:6"}));
}

// The board and log are kept in order as hits arrive one at a time (each out-of-place entry moved
// back) and when an answer puts many out of place at once (sorted whole): both stable, both by
// the whole score.
TEST_F(BossDigestTest, BoardAndLogStayOrderedWhetherOneOrManyEntriesMove) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::int64_t>> hits; // in arrival order
        std::vector<std::string> board;
    };
    // The low 32 bits of 2^40 are all zero. Cut to 32 bits, "a" would read 0 and "c" would read 1,
    // level with "b", so the expected order c, a, b comes out only when the whole score is
    // compared.
    const std::int64_t big = std::int64_t{1} << 40;
    // A repeated id is a new total for the same fighter and never a second row. In the second case
    // "c" jumps from 10 to 40 and takes the lead, then "b" goes from 20 to 35 and passes "a" at
    // 30. The player's own row stays at the bottom, because all other scores are above zero.
    const std::vector<Case> cases = {
        {"rising", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}, {"d:1", "c:2", "b:3", "a:4", "me:5"}},
        {"a fighter overtakes",
         {{"a", 30}, {"b", 20}, {"c", 10}, {"c", 40}, {"b", 35}},
         {"c:1", "b:2", "a:3", "me:4"}},
        {"ties keep arrival",
         {{"a", 5}, {"b", 5}, {"c", 9}, {"a", 5}},
         {"c:1", "a:2", "b:3", "me:4"}},
        {"wide scores", {{"a", big}, {"b", 1}, {"c", big + 1}}, {"c:1", "a:2", "b:3", "me:4"}},
    };
    for (const Case& c : cases) {
        BossScene scene;
        auto digest = scene.SharedFight({900, 900});
        // Time rises by 10 with each hit, so no two log lines share a time. That allows the strict
        // comparison below, which demands the newest line first and would also catch a line
        // entered twice.
        std::int32_t time = 100;
        for (auto [id, score] : c.hits)
            digest->ApplyLeaderboardAndLogChanges(Hit(id, score, time += 10));
        EXPECT_EQ(Ids(digest->get_members()), c.board) << c.name;
        for (std::int32_t i = 1; i < digest->get_log()->Count(); ++i)
            EXPECT_GT(digest->get_log()->get_Item(i - 1)->timeMS,
                      digest->get_log()->get_Item(i)->timeMS)
                << c.name;
    }
    // An answer of twenty fighters in rising pairs (p0 p1 score 0, p2 p3 score 1, ...): out of
    // place in nine places, sorted at once, each pair kept in its order.
    BossScene scene;
    auto digest = scene.Digest(scene.Info(Scope::Alliance, "boss", scene.Now()));
    digest->Refresh();
    std::vector<std::string> ids;
    // All ids must be in place before the next list takes pointers to their characters. Filling
    // both in one loop would let the growing vector move its strings and leave the earlier
    // pointers dangling.
    for (int i = 0; i < 20; ++i)
        ids.push_back("p" + std::to_string(i));
    std::vector<std::pair<const char*, std::int64_t>> rising;
    for (int i = 0; i < 20; ++i)
        rising.push_back({ids[i].c_str(), i / 2});
    scene.journal->Of("RequestInfusionLogAndLeaderboardOrder")[0]->onResponse->Invoke(
        Board(rising, {}));
    // The fighters get empty attribute dictionaries. The new board is taken over once the
    // attributes are answered, even when the answer holds no values for them.
    auto answer = Q::PlayersAttributes::New();
    for (const std::string& id : ids)
        answer->Add(S(id.c_str()), Q::AttributeDictionary::New());
    scene.requests->asks.at(0).onResponse->Invoke(answer);
    std::vector<std::string> expected;
    // Builds the expected board from the highest pair down: p18 and p19 with score 9 take
    // positions 1 and 2, then p16 and p17 take 3 and 4. The player has no row, because the answer
    // replaced the lone starting board and does not name them.
    for (int pair = 9; pair >= 0; --pair)
        for (int member = 0; member < 2; ++member)
            expected.push_back(ids[pair * 2 + member] + ":" + std::to_string(expected.size() + 1));
    EXPECT_EQ(Ids(digest->get_members()), expected);
}

// A pushed hit moves only its fighter, to where a stable sort of the board would put it: a
// rise goes after the fighters it ties, a fall before them. A board answer replaces every entry,
// and a later push still finds the fighter's new entry.
TEST_F(BossDigestTest, APushedFighterMovesToWhereAStableSortPutsIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::int64_t>> hits; // in arrival order
        std::vector<std::string> board;
    };
    // A stable sort keeps rows with equal scores in the order they had before. A fighter who falls
    // to a tie was above the other one and stays above; one who rises to a tie was below and stays
    // below. With -5, "a" even drops under the player's own row, whose score is 0.
    const std::vector<Case> cases = {
        {"a fighter falls",
         {{"a", 30}, {"b", 20}, {"c", 10}, {"a", 15}},
         {"b:1", "a:2", "c:3", "me:4"}},
        {"a fall to a tie goes before it",
         {{"a", 30}, {"b", 20}, {"c", 10}, {"a", 10}},
         {"b:1", "a:2", "c:3", "me:4"}},
        {"a rise to a tie goes after it",
         {{"a", 30}, {"b", 20}, {"c", 10}, {"c", 30}},
         {"a:1", "c:2", "b:3", "me:4"}},
        {"a fall below everyone", {{"a", 30}, {"b", 20}, {"a", -5}}, {"b:1", "me:2", "a:3"}},
        {"the same score stays", {{"a", 30}, {"b", 20}, {"a", 30}}, {"a:1", "b:2", "me:3"}},
    };
    for (const Case& c : cases) {
        BossScene scene;
        auto digest = scene.SharedFight({900, 900});
        std::int32_t time = 100;
        for (auto [id, score] : c.hits)
            digest->ApplyLeaderboardAndLogChanges(Hit(id, score, time += 10));
        EXPECT_EQ(Ids(digest->get_members()), c.board) << c.name;
    }

    BossScene scene;
    auto digest = scene.Digest(scene.Info(Scope::Alliance, "boss", scene.Now()));
    digest->Refresh();
    // This push arrives while the board request is still open. It gets a row beside the player
    // right away, and the answer then replaces it: "a" goes from the pushed 5 to the answered 40,
    // and the player's row disappears.
    digest->ApplyLeaderboardAndLogChanges(Hit("a", 5, 100));
    EXPECT_EQ(Ids(digest->get_members()), (std::vector<std::string>{"a:1", "me:2"}));
    scene.journal->Of("RequestInfusionLogAndLeaderboardOrder")[0]->onResponse->Invoke(
        Board({{"b", 50}, {"a", 40}}, {}));
    auto answer = Q::PlayersAttributes::New();
    for (const char* id : {"a", "b"})
        answer->Add(S(id), Q::AttributeDictionary::New());
    scene.requests->asks.at(0).onResponse->Invoke(answer);
    EXPECT_EQ(Ids(digest->get_members()), (std::vector<std::string>{"b:1", "a:2"}));
    // The score of 60 lifts "a" over "b" at 50 and must change the row that came with the answer.
    // If the digest still held on to the row from the first push, the board would stay b, a or
    // show "a" twice.
    digest->ApplyLeaderboardAndLogChanges(Hit("a", 60, 200));
    EXPECT_EQ(Ids(digest->get_members()), (std::vector<std::string>{"a:1", "b:2"}));
    // The answered row was named "nick-a". Seeing "a" here shows that a push also updates the
    // nickname of a row that already exists.
    EXPECT_EQ(U(digest->get_members()->get_Item(0)->playerNickname), "a");
}

// A pushed hit's line is made from its numbers: a player id holding the log text's separator
// still gets its line (written as text and read back, it had seven parts and was dropped).
TEST_F(BossDigestTest, APushedHitOfAnIdWithTheSeparatorShowsInTheLog) {
    BossScene scene;
    auto digest = scene.SharedFight({900, 900});
    auto hit = Hit("agent_007", 10, 4321, 1);
    digest->ApplyLeaderboardAndLogChanges(hit);
    ASSERT_EQ(digest->get_log()->Count(), 1);
    auto line = digest->get_log()->get_Item(0);
    EXPECT_EQ(U(line->playerId), "agent_007");
    EXPECT_EQ(U(line->playerNickname), "agent_007");
    // Target 1, boss damage 7, player damage 2 and time 4321 are all different, so a number put
    // into the wrong field of the line would be noticed.
    EXPECT_EQ(line->targetId, 1);
    EXPECT_EQ(line->bossDamage, 7);
    EXPECT_EQ(line->playerDamage, 2);
    EXPECT_EQ(line->timeMS, 4321);
}

TEST_F(BossDigestTest, PushesOfOthersFillBoardAndLogWhichKeepsTheTwentyNewest) {
    BossScene scene;
    auto digest = scene.SharedFight({900, 900});
    scene.journal->Of("RequestInfusionLogAndLeaderboardOrder")[0]->onResponse->Invoke(
        Board({{"me", 0}}, {}));
    // All hits come from one rival, so the log grows by a line each time while the board keeps a
    // single row whose score rises. These twenty carry the times 1000 to 1190 and fill the log
    // exactly to its limit.
    for (int i = 0; i < 20; ++i)
        scene.transmitter->Push(Hit("rival", 10 + i, 1000 + i * 10));
    // Up to twenty lines the log stays the list it was; a trim hands out a new one.
    const auto whole = digest->get_log();
    ASSERT_EQ(whole->Count(), 20);
    for (int i = 20; i < 25; ++i)
        scene.transmitter->Push(Hit("rival", 10 + i, 1000 + i * 10));
    // Compares the identity of the lists and not their content. A reader can tell from the new
    // object that lines were dropped, and the list it took earlier is not the one handed out now.
    EXPECT_NE(digest->get_log().Get(), whole.Get());
    ASSERT_EQ(digest->get_log()->Count(), 20);
    // Twenty-five hits were pushed, with times from 1000 to 1240. The five oldest, 1000 to 1040,
    // are gone, so the log runs from 1240 down to 1050.
    EXPECT_EQ(digest->get_log()->get_Item(0)->timeMS, 1240);
    EXPECT_EQ(digest->get_log()->get_Item(19)->timeMS, 1050);
    EXPECT_EQ(Ids(digest->get_members()), (std::vector<std::string>{"rival:1", "me:2"}));
    EXPECT_EQ(digest->get_curHP(), 900);
    EXPECT_FLOAT_EQ(digest->Info()->progress, 0.25f);

    // The player's own pushed hit moves the counters only.
    auto own = Hit("me", 999, 5000, 0, 500);
    own->progress = 0.5f;
    scene.transmitter->Push(own);
    EXPECT_EQ(digest->get_curHP(), 500);
    EXPECT_FLOAT_EQ(digest->Info()->progress, 0.5f);
    EXPECT_EQ(digest->get_log()->get_Item(0)->timeMS, 1240);
    EXPECT_EQ(digest->get_members()->Count(), 2);
    // A fighter without an id is ignored.
    scene.transmitter->Push(Hit("", 5, 9000));
    EXPECT_EQ(digest->get_members()->Count(), 2);
}

// Another player's hit that opens the next stage names the target of the stage before; the new
// stage's points are the backend's, so the counters are read again. A hit within the stage only
// sets its target's points.
TEST_F(BossDigestTest, APushThatOpensTheNextStageReadsTheCountersAgain) {
    struct Case {
        const char* name;
        std::int32_t stage;
        std::size_t reads;
    };
    const Case cases[] = {{"a hit within the stage", 0, 0}, {"a hit that opened stage 1", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossScene scene;
        auto digest = scene.SharedFight({900, 900});
        // Counted after the fight was set up, because opening it already sends a request for the
        // counters. Only requests caused by the push are compared.
        const auto before = scene.journal->Count("RequestInfusionDynamicsOrder");
        // The hit that opens stage 1 leaves 0 points on target 1, the target it killed in stage 0.
        // Written into the new stage, that 0 would mark a fresh target as dead.
        auto push = Hit("rival", 50, 100, 1, c.stage == 0 ? 850 : 0);
        push->curStage = c.stage;
        scene.transmitter->Push(push);
        EXPECT_EQ(scene.journal->Count("RequestInfusionDynamicsOrder"), before + c.reads);
        EXPECT_EQ(Ids(digest->get_members()), (std::vector<std::string>{"rival:1", "me:2"}));
        if (c.stage == 0)
            continue;
        // The new stage is answered with a single counter of 40. The current target has to come
        // from this answer and fall back to 0, as the target named by the push belongs to the
        // stage before.
        scene.AnswerDynamics(*scene.journal->Of("RequestInfusionDynamicsOrder").back(), 1, {40});
        EXPECT_EQ(digest->TargetId(), 0);
        EXPECT_EQ(digest->get_curHP(), 40);
    }
}

TEST_F(BossDigestTest, TwoDefeatPushesReportTheDefeatOnce) {
    BossScene scene;
    auto digest = scene.SharedFight({900, 900});
    auto counter = ferrox::New<ScreenCounter>();
    // The callback gets the counter as its bound object and uses its taken field as a plain tally;
    // this has nothing to do with blocking the screen.
    scene.events->OnBossDefeated = Services::Analytics::GameEventTypes::OnInfusionState::Bind(
        counter, [](ScreenCounter* c, ferrox::Ref<SI::InfusionState>) { ++c->taken; });
    const auto before = scene.journal->Count("RequestInfusionDynamicsOrder");
    // The same defeat arrives twice, as it can when several fighters land their last hits
    // together. The event may be raised once only, but the counters are requested for each of the
    // two pushes, which gives two more orders.
    for (int i = 0; i < 2; ++i) {
        auto push = Hit("rival", 50, 100);
        push->isDefeated = true;
        scene.transmitter->Push(push);
    }
    EXPECT_EQ(counter->taken, 1);
    // A defeat refreshes the counters.
    EXPECT_EQ(scene.journal->Count("RequestInfusionDynamicsOrder"), before + 2);
}

TEST_F(BossDigestTest, OnlyTheLastFightsDigestAppliesPushesAndOneChannelStaysJoined) {
    BossScene scene;
    auto a = scene.SharedFight({900, 900}, "alpha");
    // Created between the two fights but never refreshed, so it stays a summary. It must not join
    // a channel, nor take the live place away from the fight opened before it.
    auto summary = scene.Digest(scene.Info(Scope::Public, "plain", scene.Now(), -1, "gamma"));
    auto b = scene.SharedFight({800, 800}, "beta");
    const auto channelA = U(MI::InfusionRules::GetFullBossId(a->Info()->state.Get()));
    const auto channelB = U(MI::InfusionRules::GetFullBossId(b->Info()->state.Get()));
    EXPECT_NE(channelA, channelB);
    // The order matters: the old channel is left before the new one is joined, so there is never a
    // moment with two of them. The summary in between adds no entry.
    EXPECT_EQ(scene.journal->channels,
              (std::vector<std::string>{"subscribe " + channelA, "unsubscribe " + channelA,
                                        "subscribe " + channelB}));
    EXPECT_FALSE(a->IsLive());
    EXPECT_TRUE(b->IsLive());
    scene.transmitter->Push(Hit("rival", 10, 100, 0, 111));
    EXPECT_EQ(b->get_curHP(), 111);
    EXPECT_EQ(a->get_curHP(), 900);
    EXPECT_EQ(a->get_log()->Count(), 0);
    EXPECT_EQ(summary->get_members()->Count(), 0);
    // Destroying the summary or A leaves no channel; destroying B leaves its own.
    summary->OnDestroyed();
    a->OnDestroyed();
    EXPECT_EQ(scene.journal->channels.size(), 3u);
    b->OnDestroyed();
    EXPECT_EQ(scene.journal->channels.back(), "unsubscribe " + channelB);
    EXPECT_FALSE(b->IsLive());
}

TEST_F(BossDigestTest, ADestroyedDigestIgnoresPushesAndAnswersAndSendsNothing) {
    BossScene scene;
    auto digest = scene.SharedFight({900, 900});
    // The open board request is picked up before the digest is destroyed, so its answer can be
    // delivered afterwards like one that was still on its way.
    auto* board = scene.journal->Of("RequestInfusionLogAndLeaderboardOrder")[0];
    digest->OnDestroyed();
    EXPECT_FALSE(scene.transmitter->handlers) << "the push handler is removed";
    EXPECT_FALSE(scene.queue->beforeExecution) << "the flush hook is removed";
    board->onResponse->Invoke(Board({{"a", 1}}, {}));
    digest->ApplyLeaderboardAndLogChanges(Hit("rival", 10, 100, 0, 5));
    // Neither the late board nor the direct call added a fighter, so only the player's starting
    // row is left. No attributes were asked for either, which shows that the late answer was
    // dropped at its first step.
    EXPECT_EQ(digest->get_members()->Count(), 1);
    EXPECT_TRUE(scene.requests->asks.empty());
    // Counted after destruction, since the orders from opening the fight are already in the
    // journal. From here on a call may neither add an order nor block the screen, as nothing would
    // be left to release that block.
    const auto sent = scene.journal->orders.size();
    digest->Refresh();
    digest->FakeInfuse();
    digest->Share(Scope::Public);
    digest->Join(nullptr, nullptr);
    digest->Reward();
    EXPECT_EQ(scene.journal->orders.size(), sent);
    EXPECT_TRUE(scene.orders->rewarded.empty());
    EXPECT_EQ(scene.screen->blocked, 0);
}

TEST_F(BossDigestTest, TapsAreHeldBackUntilTheFifthAndGoAheadOfTheQueue) {
    BossScene scene;
    auto digest = scene.PersonalFight();
    const auto hp = digest->get_curHP();
    // Four taps stay below the batch size of five. The digest applies them to its own counters,
    // points and log at once, so the screen reacts without waiting for the backend.
    for (int i = 0; i < 4; ++i)
        digest->FakeInfuse();
    EXPECT_EQ(scene.journal->Count("PerformInfusionOrder"), 0u);
    EXPECT_EQ(digest->FakeHitCount(), 4);
    EXPECT_LT(digest->get_curHP(), hp) << "hits apply locally at once";
    EXPECT_GT(digest->get_points(), 0);
    EXPECT_EQ(digest->get_log()->Count(), 4);
    EXPECT_EQ(U(digest->get_log()->get_Item(0)->playerNickname), "Me");
    ASSERT_TRUE(digest->get_lastClickReward());
    EXPECT_EQ(U(digest->get_lastClickReward()->id), "click");
    digest->FakeInfuse();
    auto perform = scene.journal->Of("PerformInfusionOrder");
    ASSERT_EQ(perform.size(), 1u);
    // The cast is valid because the journal was filtered by this order's name. One order stands
    // for all five taps: the attempt count carries their number, and they share one target and one
    // power count.
    auto* order = static_cast<OI::PerformInfusionOrder*>(perform[0]->order.Get());
    EXPECT_EQ(order->args->attemptCount, 5);
    EXPECT_EQ(order->args->infusionTargetId, 0);
    EXPECT_EQ(order->args->powerCount, 1);
    EXPECT_FALSE(order->args->killTargetAnyway);
    // The order is inserted ahead of those already waiting and not appended, so the backend sees
    // the hits before any command queued earlier.
    EXPECT_EQ(perform[0]->queued, "insert");
    EXPECT_EQ(scene.screen->blocked, 1);
    EXPECT_FALSE(digest->FlushInfuse()) << "nothing held back: nothing sent";
    EXPECT_EQ(scene.journal->Count("PerformInfusionOrder"), 1u);

    // The queue's hook sends what is held back before another command runs.
    digest->SetPowerCount(5);
    digest->FakeInfuse();
    scene.queue->RunHook();
    perform = scene.journal->Of("PerformInfusionOrder");
    ASSERT_EQ(perform.size(), 2u);
    EXPECT_EQ(static_cast<OI::PerformInfusionOrder*>(perform[1]->order.Get())->args->powerCount, 5);
    // Two orders are open and each holds one block. One fails and the other is answered, and both
    // ways must release it: missing the release on failure would leave the screen blocked at 1.
    perform[0]->onFail->Invoke();
    perform[1]->onResponse->Invoke(ferrox::New<MI::PerformInfusionOrderResponse>());
    EXPECT_EQ(scene.screen->blocked, 0);
}

TEST_F(BossDigestTest, ANearlyDeadOrKilledTargetSendsAtOnceForTheTargetHit) {
    BossScene scene;
    scene.world.rules->AddInfusionStateToActiveList(
        scene.Info(Scope::Alliance, "quad", scene.Now(), -1, "other")->state);
    auto digest = scene.Digest(scene.Info(Scope::Alliance, "quad", scene.Now(), -1, "other"));
    digest->Refresh();
    scene.AnswerDynamics(*scene.journal->Of("RequestInfusionDynamicsOrder").back(), 0,
                         {31, 1, 500, 0});
    // Below 30 after the hit: sent at once, addressed to target 0.
    digest->FakeInfuse();
    auto perform = scene.journal->Of("PerformInfusionOrder");
    ASSERT_EQ(perform.size(), 1u);
    EXPECT_EQ(static_cast<OI::PerformInfusionOrder*>(perform[0]->order.Get())->args->attemptCount,
              1);
    // Kill target 1: the batch goes for it and the digest points at it until the answer.
    scene.AnswerDynamics(*scene.journal->Of("RequestInfusionDynamicsOrder").back(), 0,
                         {0, 1, 500, 0});
    ASSERT_EQ(digest->TargetId(), 1);
    digest->FakeInfuse();
    perform = scene.journal->Of("PerformInfusionOrder");
    ASSERT_EQ(perform.size(), 2u);
    EXPECT_EQ(
        static_cast<OI::PerformInfusionOrder*>(perform[1]->order.Get())->args->infusionTargetId, 1);
    EXPECT_EQ(digest->TargetId(), 1);

    // The answer's counters replace the local ones and re-choose the target.
    auto answer = ferrox::New<MI::PerformInfusionOrderResponse>();
    // Counters come as text under keys that end in the target's index. With target 1 at 0 and
    // target 2 at 480, the choice falls on 2; target 0, which the answer leaves out, was dead
    // already and is not picked.
    answer->wasHit = true;
    answer->points = 77;
    answer->dict = ::Vorn::Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef,
                                                                       ferrox::StringRef>::New();
    answer->dict->set_Item(S("targetPoints_1"), S("0"));
    answer->dict->set_Item(S("targetPoints_2"), S("480"));
    answer->outcomeList = MI::OutcomeList::New();
    perform[1]->onResponse->Invoke(answer);
    EXPECT_EQ(digest->TargetId(), 2);
    EXPECT_EQ(digest->get_curHP(), 480);
    EXPECT_EQ(digest->get_points(), 77);
}

// Offline the order command answers every order with a bare acknowledgment. For a personal
// boss the player's own state is the answer: the fight moves on from a killed target, and to
// the beaten boss. A refused acknowledgment, or one for a shared boss (whose counters only the
// backend holds), changes nothing.
TEST_F(BossDigestTest, TheBareOfflineAnswerToAPersonalHitMovesTheFightOn) {
    // The target after the answer tells whether the fight moved on: 1 means the next target was
    // chosen, 0 means the digest still points at the one it killed locally.
    struct Case {
        const char* name;
        bool shared;
        bool validationPassed;
        std::int32_t targetAfter;
    };
    const Case cases[] = {
        {"a personal boss, acknowledged", false, true, 1},
        {"a personal boss, refused", false, false, 0},
        {"a shared boss, acknowledged", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One point per target makes any hit a kill, so a single tap is sent at once and the case
        // does not depend on damage numbers.
        BossScene scene(R"(maxPoints="1")");
        if (c.shared)
            scene.world.rules->AddInfusionStateToActiveList(
                scene.Info(Scope::Alliance, "boss", scene.Now(), -1, "other")->state);
        auto digest = c.shared ? scene.SharedFight({1, 1}, "other") : scene.PersonalFight();
        ASSERT_EQ(digest->TargetId(), 0);
        digest->FakeInfuse();
        auto perform = scene.journal->Of("PerformInfusionOrder");
        ASSERT_EQ(perform.size(), 1u) << "a kill is sent at once";
        ASSERT_EQ(digest->get_curHP(), 0);
        auto answer = ClientKit::Orders::OrderResponse::New();
        answer->validationPassed = c.validationPassed;
        perform[0]->onResponse->Invoke(answer);
        EXPECT_EQ(digest->TargetId(), c.targetAfter);
        EXPECT_EQ(digest->get_curHP() > 0, c.targetAfter != 0);
        EXPECT_EQ(scene.screen->blocked, 0) << "the answer released the hit's block";
        // The acknowledged kill is kept in the player's state, as an answer's counters are.
        if (auto stored = scene.world.rules->GetPersonalInfusionDynamics(scene.world.Boss().Get()))
            EXPECT_EQ(stored->AsInt(stored->GetTargetKey(0)) <= 0, c.validationPassed);
        else
            EXPECT_TRUE(c.shared);
    }

    // A personal boss beaten by local hits alone, each answered offline, without a target tap.
    BossScene scene(R"(maxPoints="1")");
    auto digest = scene.PersonalFight();
    auto defeated = ferrox::New<ScreenCounter>();
    scene.events->OnBossDefeated = Services::Analytics::GameEventTypes::OnInfusionState::Bind(
        defeated, [](ScreenCounter* c, ferrox::Ref<SI::InfusionState>) { ++c->taken; });
    // Marks how far the journal has been worked through, so each order is answered at most once
    // although the journal keeps growing. The limit of 40 taps ends the loop if the boss never
    // falls.
    std::size_t answered = 0;
    for (std::int32_t taps = 0; digest->get_status() == Status::Active && taps < 40; ++taps) {
        EXPECT_GT(digest->get_curHP(), 0) << "tap " << taps << " aims at a standing target";
        digest->FakeInfuse();
        while (answered < scene.journal->orders.size()) {
            // Taken as a copy: the answer can make the digest send more orders into the same
            // journal, and a reference into it could go stale during the call. Orders other than
            // attacks are stepped over without an answer.
            const SentOrder sent = scene.journal->orders[answered++];
            auto answer = ClientKit::Orders::OrderResponse::New();
            answer->validationPassed = true;
            if (sent.Name() == "PerformInfusionOrder")
                sent.onResponse->Invoke(answer);
        }
    }
    EXPECT_EQ(digest->get_status(), Status::Beaten);
    EXPECT_EQ(defeated->taken, 1);
    auto* boss = scene.world.Boss().Get();
    EXPECT_EQ(MI::InfusionRules::GetStatus(
                  scene.world.rules->GetPersonalInfusionDynamics(boss).Get(), boss, scene.Now()),
              Status::Beaten)
        << "the player's state knows the boss is beaten: its reward may be collected";
}

// The tap that beats the boss goes out at once and tells the fight nothing; the backend's
// answer reports the hits and the defeat, the defeat once however many answers report it.
TEST_F(BossDigestTest, TheFinishingTapSendsAtOnceAndItsAnswerReportsTheDefeatOnce) {
    BossScene scene(R"(maxPoints="1")");
    auto digest = scene.PersonalFight();
    auto changed = ferrox::New<ScreenCounter>();
    digest->add_onSomeStateChanged(
        System::Action<>::Bind(changed, [](ScreenCounter* c) { ++c->taken; }));
    auto defeated = ferrox::New<ScreenCounter>();
    scene.events->OnBossDefeated = Services::Analytics::GameEventTypes::OnInfusionState::Bind(
        defeated, [](ScreenCounter* c, ferrox::Ref<SI::InfusionState>) { ++c->taken; });
    // taken: the reports; blocked: their outcomes, and 1000 for a report without the boss.
    auto actions = ferrox::New<ScreenCounter>();
    scene.events->OnBossMissionAction = Services::Analytics::GameEventTypes::OnBossAction::Bind(
        actions, [](ScreenCounter* c, ferrox::ArrayRef<ferrox::Ref<MI::InfusionOutcome>> outcomes,
                    ferrox::Ref<SI::InfusionState> state) {
            ++c->taken;
            c->blocked += outcomes.Length() + (state ? 0 : 1000);
        });

    // Every attack but the finishing one is acknowledged as offline, which moves the fight on.
    std::size_t answered = 0;
    for (std::int32_t taps = 0; digest->get_status() == Status::Active && taps < 40; ++taps) {
        const int changesBefore = changed->taken;
        const auto sentBefore = scene.journal->Count("PerformInfusionOrder");
        digest->FakeInfuse();
        // The status changes with the tap itself, before any answer. Leaving the loop here keeps
        // the finishing order unanswered, so the detailed answers further down can be given to it.
        if (digest->get_status() != Status::Active) {
            EXPECT_EQ(changed->taken, changesBefore) << "the finishing tap raises no change";
            EXPECT_EQ(scene.journal->Count("PerformInfusionOrder"), sentBefore + 1)
                << "the finishing tap is sent at once";
            break;
        }
        while (answered < scene.journal->orders.size()) {
            const SentOrder sent = scene.journal->orders[answered++];
            auto ack = ClientKit::Orders::OrderResponse::New();
            ack->validationPassed = true;
            if (sent.Name() == "PerformInfusionOrder")
                sent.onResponse->Invoke(ack);
        }
    }
    ASSERT_EQ(digest->get_status(), Status::Beaten);
    EXPECT_EQ(digest->FakeHitCount(), 0);
    EXPECT_EQ(defeated->taken, 0) << "only the answer reports the defeat";

    // Makes an answer with two hits, of which only the second can carry the defeat. A digest that
    // looked at the first outcome alone would miss it. The counters are left empty, so the report
    // depends on the outcomes and not on new points.
    auto answer = [&](bool beaten) {
        auto hit = ferrox::New<MI::PerformInfusionOrderResponse>();
        hit->wasHit = true;
        hit->dict = ::Vorn::Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef,
                                                                        ferrox::StringRef>::New();
        hit->outcomeList = MI::OutcomeList::New();
        for (int i = 0; i < 2; ++i) {
            auto outcome = ferrox::New<MI::InfusionOutcome>();
            outcome->defeated = beaten && i == 1;
            hit->outcomeList->Add(outcome);
        }
        return hit;
    };
    auto finishing = scene.journal->Of("PerformInfusionOrder").back();
    // One order is answered three times: without the defeat, with it, and with it again. The first
    // two are reported with two outcomes each, which gives 2 reports and 4 outcomes; the third
    // finds the defeat known and adds nothing. The order's block must be released once, or the
    // final count would be below zero.
    finishing->onResponse->Invoke(answer(false));
    finishing->onResponse->Invoke(answer(true));
    finishing->onResponse->Invoke(answer(true));
    EXPECT_EQ(defeated->taken, 1);
    // Reported for each answer until the defeat is known, each with all its outcomes.
    EXPECT_EQ(actions->taken, 2);
    EXPECT_EQ(actions->blocked, 4);
    EXPECT_EQ(scene.screen->blocked, 0);
}

TEST_F(BossDigestTest, ATapOnABossThatIsNotRunningSendsNothing) {
    BossScene scene;
    auto digest = scene.PersonalFight();
    // 3601 seconds is one more than the life of 3600, so the boss has run out without being
    // beaten.
    scene.Advance(3601'000);
    ASSERT_EQ(digest->get_status(), Status::Spoiled);
    // Six taps are one more than a full batch. Had they been counted, an order would have gone out
    // at the fifth, so the empty journal shows that they were refused and not merely held back.
    for (int i = 0; i < 6; ++i)
        digest->FakeInfuse();
    EXPECT_EQ(digest->FakeHitCount(), 0);
    EXPECT_FALSE(digest->FlushInfuse());
    EXPECT_EQ(scene.journal->Count("PerformInfusionOrder"), 0u);
    EXPECT_FALSE(digest->get_lastClickReward());
    EXPECT_EQ(digest->get_log()->Count(), 0);
}

TEST_F(BossDigestTest, DestroyingTheFightSendsHeldHitsAndEndsEveryBlock) {
    BossScene scene;
    auto digest = scene.PersonalFight();
    // Five taps fill a batch and send it, which takes the first block. The sixth is held back, and
    // sharing takes the second block, so destruction meets two open orders and one unsent hit.
    for (int i = 0; i < 5; ++i)
        digest->FakeInfuse();
    digest->FakeInfuse();
    digest->Share(Scope::Alliance);
    EXPECT_EQ(scene.screen->blocked, 2);
    digest->OnDestroyed();
    EXPECT_EQ(scene.journal->Count("PerformInfusionOrder"), 2u) << "the held hit went out";
    EXPECT_EQ(scene.screen->blocked, 0);
    // Sending the held hit during destruction takes a third block, so the flush has to come before
    // the release of all blocks. In the other order that last block would stay on the screen for
    // good.
    EXPECT_EQ(scene.screen->taken, 3);
    // A late answer neither releases again nor changes anything.
    scene.journal->Of("PerformInfusionOrder")[0]->onResponse->Invoke(
        ferrox::New<MI::PerformInfusionOrderResponse>());
    EXPECT_EQ(scene.screen->blocked, 0);
}

TEST_F(BossDigestTest, JoinRunsItsActionsOnlyForABossThatCanBeJoined) {
    BossScene scene;
    auto counter = ferrox::New<ScreenCounter>();
    // The two actions add 1 and 100 to the same tally, so one number tells which of them ran and
    // how often: 101 at the end means each ran exactly once.
    auto joined = System::Action<>::Bind(counter, [](ScreenCounter* c) { c->taken += 1; });
    auto failed = System::Action<>::Bind(counter, [](ScreenCounter* c) { c->taken += 100; });
    auto full = scene.Info(Scope::Public, "boss", scene.Now(), -1, "x");
    full->participants = 3;
    scene.Digest(full)->Join(joined, failed);
    EXPECT_TRUE(scene.journal->orders.empty());
    {
        // A boss above the player's level: the rules refuse it before anything is sent.
        BossScene high("maxPoints=\"1000\"",
                       R"(<r refClass="InfusionRef" id="high" eventType="Boss" stageIds="st4" )"
                       R"(lifeTimeSec="3600" coolDownTimeSec="600" maxParticipantsCount="3" )"
                       R"(reqLevel="99"/>)");
        high.Digest(high.Info(Scope::Public, "high", high.Now(), -1, "x"))->Join(joined, failed);
        EXPECT_TRUE(high.journal->orders.empty());
        EXPECT_EQ(high.screen->blocked, 0);
    }
    // Neither the full boss nor the one above the player's level ran an action. The failure action
    // belongs to a refusal by the backend; when the rules stop the join beforehand, nothing is
    // called.
    EXPECT_EQ(counter->taken, 0);

    auto open = scene.Digest(scene.Info(Scope::Public, "boss", scene.Now(), -1, "x"));
    open->Join(joined, failed);
    open->Join(joined, failed);
    auto joins = scene.journal->Of("JoinInfusionOrder");
    ASSERT_EQ(joins.size(), 2u);
    // A fresh response has its joined flag unset, which is how the backend refuses. The order was
    // answered, yet the failure action has to run.
    auto refused = ferrox::New<MI::JoinInfusionOrderResponse>();
    joins[0]->onResponse->Invoke(refused);
    EXPECT_EQ(counter->taken, 100);
    auto accepted = ferrox::New<MI::JoinInfusionOrderResponse>();
    accepted->wasJoined = true;
    accepted->activeInfusions =
        ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<SI::InfusionActiveState>>::New();
    joins[1]->onResponse->Invoke(accepted);
    EXPECT_EQ(counter->taken, 101);
    // The player's state takes over the very list that came with the answer, so it is compared by
    // identity. The joined boss appears among the active infusions without a separate request.
    EXPECT_EQ(scene.world.state->activeInfusions.Get(), accepted->activeInfusions.Get());
    EXPECT_EQ(scene.screen->blocked, 0);
}

TEST_F(BossDigestTest, SharingAPersonalBossWithTheAllianceAlsoMailsIt) {
    // Only a personal boss can be shared, so going from the alliance to the public sends nothing.
    // Of the two allowed ways, sharing with the alliance also sends the mail, while sharing with
    // the public does not.
    struct Case {
        Scope from, to;
        std::size_t shares, mails;
    } cases[] = {{Scope::Alliance, Scope::Public, 0, 0},
                 {Scope::Personal, Scope::Alliance, 1, 1},
                 {Scope::Personal, Scope::Public, 1, 0}};
    for (const Case& c : cases) {
        BossScene scene;
        auto digest = scene.Digest(scene.Info(c.from, "boss", scene.Now()));
        digest->Share(c.to);
        ASSERT_EQ(scene.journal->Count("ShareInfusionOrder"), c.shares);
        if (!c.shares)
            continue;
        auto answer = ferrox::New<MI::ShareInfusionOrderResponse>();
        answer->wasShared = true;
        answer->sharedState = scene.Info(c.to, "boss", scene.Now())->state;
        scene.journal->Of("ShareInfusionOrder")[0]->onResponse->Invoke(answer);
        // The digest takes over the shared state from the answer, so the same object now reports
        // the new scope. A caller does not have to build a new digest after sharing.
        EXPECT_EQ(digest->get_scope(), c.to);
        EXPECT_EQ(scene.journal->Count("SendShareInfusionMailOrder"), c.mails);
        // The mail order is still unanswered at this point, so the zero also shows that the mail
        // holds no block of its own.
        EXPECT_EQ(scene.screen->blocked, 0);
    }
}

TEST_F(BossDigestTest, RewardGoesThroughTheOrderFacade) {
    BossScene scene;
    auto info = scene.Info(Scope::Public, "boss", -1, scene.Now());
    scene.Digest(info)->Reward();
    ASSERT_EQ(scene.orders->rewarded.size(), 1u);
    // The facade must receive the digest's own state object and not a copy, so identity is
    // compared.
    EXPECT_EQ(scene.orders->rewarded[0].Get(), info->state.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

// The boss screens of two players over the in-process order host: each client's lobby and
// digests send their orders to that client's host, the hosts share the backend's boss world, and
// a hit by one player reaches the other through the boss channel both have joined. A personal
// boss fought on the host is answered hit by hit.
#include "BossHostSupport.h"

#include <algorithm>

#include "Game/Rules/Infusions/BossPushes.h"
#include "UI/Screens/Boss/BossResultedReward.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {
namespace {

using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;
using Status = Services::BossTypes::InfusionStatus;

class BossHostTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

std::int64_t MemberScore(BossDigestStub& digest, const std::string& playerId) {
    auto members = digest.get_members();
    for (std::int32_t i = 0; members && i < members->Count(); ++i)
        if (U(members->get_Item(i)->playerId) == playerId)
            return members->get_Item(i)->score;
    return -1;
}

std::int32_t LogLinesOf(BossDigestStub& digest, const std::string& playerId) {
    std::int32_t lines = 0;
    auto log = digest.get_log();
    for (std::int32_t i = 0; log && i < log->Count(); ++i)
        lines += U(log->get_Item(i)->playerId) == playerId ? 1 : 0;
    return lines;
}

// One tap by the client, sent at once (a held-back tap too), and everything delivered.
void Tap(BossHostScene& scene, BossClient& client, BossDigestStub& fight) {
    OrdersWorld::Refill(client.world);
    if (fight.get_curHP() == 0)
        fight.NextTarget();
    fight.FakeInfuse();
    fight.FlushInfuse();
    scene.Deliver();
}

TEST_F(BossHostTest, TwoClientsOnOneSharedBossEachSeeTheOthersHitsUntilItFalls) {
    BossHostScene scene;
    const std::string id = scene.ShareRichBoss();

    // p1's lobby lists the shared boss among his active ones, p2's offers it to join.
    scene.one.lobby->RequestActiveInfusions();
    scene.two.lobby->RequestJoinInfusions();
    scene.Deliver();
    ASSERT_EQ(scene.one.lobby->get_activeInfos()->Count(), 1);
    ASSERT_EQ(scene.two.lobby->get_joinInfoList()->Count(), 1);
    auto fight1 = scene.one.Digest(scene.one.lobby->get_activeInfos()->get_Item(0));
    auto fight2 = scene.two.Digest(scene.two.lobby->get_joinInfoList()->get_Item(0));
    auto joined = ferrox::New<ScreenCounter>();
    fight2->Join(System::Action<>::Bind(joined, [](ScreenCounter* c) { c->taken += 1; }),
                 System::Action<>::Bind(joined, [](ScreenCounter* c) { c->taken += 100; }));
    scene.Deliver();
    ASSERT_EQ(joined->taken, 1);
    EXPECT_EQ(scene.Stored(id, "participantsCount"), "2");

    // Both open the fight: the counters come from the host and both join the boss's channel.
    fight1->Refresh();
    fight2->Refresh();
    scene.Deliver();
    EXPECT_TRUE(scene.one.Joined(id));
    EXPECT_TRUE(scene.two.Joined(id));
    for (BossDigestStub* fight : {fight1.Get(), fight2.Get()}) {
        EXPECT_TRUE(fight->IsLive());
        EXPECT_EQ(fight->get_curParticipate(), 2);
        EXPECT_EQ(fight->get_status(), Status::Active);
        EXPECT_EQ(fight->get_curHP(), 30);
    }

    // They take turns; after each hit the other shows what the host holds.
    std::int32_t hits = 0;
    while (fight1->get_status() == Status::Active && hits < 200) {
        const bool second = hits++ % 2 == 1;
        BossClient& hitter = second ? scene.two : scene.one;
        BossDigestStub& fight = second ? *fight2 : *fight1;
        BossDigestStub& watcher = second ? *fight1 : *fight2;
        const std::string player = second ? "p2" : "p1";
        const std::int32_t linesBefore = LogLinesOf(watcher, player);
        const bool logFull = watcher.get_log()->Count() >= BossDigestStub::LOG_LINES_COUNT;
        const std::string stageBefore = scene.Stored(id, "currentStage");
        const std::int32_t target = fight.TargetId();
        const std::size_t ranBefore = scene.ran.size();
        Tap(scene, hitter, fight);
        SCOPED_TRACE("hit " + std::to_string(hits) + " by " + player);
        // The hit went first; the other's refresh of the counters may follow it.
        ASSERT_GT(scene.ran.size(), ranBefore);
        ASSERT_EQ(scene.ran[ranBefore], player + " PerformInfusionOrder");
        const bool sameStage = scene.Stored(id, "currentStage") == stageBefore;
        const std::int32_t stored =
            std::stoi(scene.Stored(id, "targetPoints_" + std::to_string(target)));
        if (sameStage && watcher.TargetId() == target)
            EXPECT_EQ(watcher.get_curHP(), std::max(stored, 0));
        EXPECT_FLOAT_EQ(watcher.get_progress(), fight.get_progress());
        if (fight.get_status() == Status::Active) {
            EXPECT_EQ(MemberScore(watcher, player), scene.w.bosses.leaderboards[id][player]);
            if (sameStage && !logFull)
                EXPECT_EQ(LogLinesOf(watcher, player), linesBefore + 1);
        }
        if (!sameStage) {
            // The stage the hit opened: both aim at a standing target of it.
            EXPECT_GT(watcher.get_curHP(), 0);
            EXPECT_GT(fight.get_curHP(), 0);
        }
    }
    // The last hit's push made the other refresh: both see the boss beaten.
    EXPECT_EQ(fight1->get_status(), Status::Beaten);
    EXPECT_EQ(fight2->get_status(), Status::Beaten);
    EXPECT_EQ(scene.Stored(id, "state").rfind("timeBeaten", 0), 0u);
    EXPECT_GT(scene.w.bosses.leaderboards[id]["p1"], 0);
    EXPECT_GT(scene.w.bosses.leaderboards[id]["p2"], 0);
    EXPECT_EQ(scene.one.screen->blocked, 0);
    EXPECT_EQ(scene.two.screen->blocked, 0);
}

TEST_F(BossHostTest, AClientThatLeftTheFightGetsNoMorePushes) {
    BossHostScene scene;
    const std::string id = scene.ShareRichBoss();
    scene.one.lobby->RequestActiveInfusions();
    scene.two.lobby->RequestJoinInfusions();
    scene.Deliver();
    auto fight1 = scene.one.Digest(scene.one.lobby->get_activeInfos()->get_Item(0));
    auto fight2 = scene.two.Digest(scene.two.lobby->get_joinInfoList()->get_Item(0));
    fight2->Join(nullptr, nullptr);
    scene.Deliver();
    fight1->Refresh();
    fight2->Refresh();
    scene.Deliver();
    Tap(scene, scene.one, *fight1);
    const std::int32_t seen = LogLinesOf(*fight2, "p1");
    ASSERT_EQ(seen, 1);

    fight2->OnDestroyed();
    scene.Deliver();
    EXPECT_FALSE(scene.two.Joined(id));
    EXPECT_TRUE(scene.one.Joined(id));
    const std::size_t pushes = scene.w.bosses.pushes.size();
    Tap(scene, scene.one, *fight1);
    EXPECT_EQ(scene.w.bosses.pushes.size(), pushes + 1) << "the host still broadcasts";
    EXPECT_EQ(LogLinesOf(*fight2, "p1"), seen);
    EXPECT_EQ(scene.two.screen->blocked, 0);
}

TEST_F(BossHostTest, APersonalBossOnTheHostIsAnsweredAndEachKillMovesTheFightOn) {
    BossHostScene scene;
    auto personal = scene.w.CreatePersonal("rich");
    ASSERT_TRUE(personal);
    scene.one.lobby->RequestActiveInfusions();
    scene.Deliver();
    ASSERT_EQ(scene.one.lobby->get_activeInfos()->Count(), 1);
    auto fight = scene.one.Digest(scene.one.lobby->get_activeInfos()->get_Item(0));
    fight->Refresh();
    scene.Deliver();
    ASSERT_EQ(fight->get_curHP(), 30);

    std::int32_t taps = 0, kills = 0;
    while (fight->get_status() == Status::Active && taps < 200) {
        ++taps;
        const std::int32_t target = fight->TargetId();
        const std::string stage = U(fight->get_stageName());
        OrdersWorld::Refill(scene.one.world);
        fight->FakeInfuse(); // no NextTarget: the answers move the fight on
        fight->FlushInfuse();
        scene.Deliver();
        ASSERT_EQ(scene.ran.back(), "p1 PerformInfusionOrder");
        if (fight->get_status() != Status::Active)
            break;
        if (fight->TargetId() != target || U(fight->get_stageName()) != stage) {
            ++kills;
            EXPECT_GT(fight->get_curHP(), 0) << "tap " << taps << ": aims at a standing target";
        }
    }
    EXPECT_EQ(fight->get_status(), Status::Beaten);
    EXPECT_EQ(kills, 2) << "two guards, then the chief";
    EXPECT_TRUE(scene.w.bosses.pushes.empty()) << "a personal boss has no channel";
    EXPECT_TRUE(scene.one.journal->channels.empty());
    EXPECT_EQ(scene.one.screen->blocked, 0);
}

// The tap that beats a personal boss opens the reward dialog at once, before that hit's answer
// (offline there is none): the dialog's reward order, run on the player's own state as the order
// facade runs it locally, finds the boss beaten there and grants the reward of the points.
TEST_F(BossHostTest, TheRewardCollectedBeforeTheBeatingHitsAnswerIsGranted) {
    BossHostScene scene;
    auto personal = scene.w.CreatePersonal("rich");
    ASSERT_TRUE(personal);
    scene.one.lobby->RequestActiveInfusions();
    scene.Deliver();
    ASSERT_EQ(scene.one.lobby->get_activeInfos()->Count(), 1);
    auto fight = scene.one.Digest(scene.one.lobby->get_activeInfos()->get_Item(0));
    fight->Refresh();
    scene.Deliver();
    auto& rules = *scene.one.world.player.rules;
    auto active = rules.GetActiveInfusion(personal.Get());
    ASSERT_TRUE(active);
    for (std::int32_t taps = 0; fight->get_status() == Status::Active && taps < 200; ++taps) {
        OrdersWorld::Refill(scene.one.world);
        fight->FakeInfuse();
        if (fight->get_status() == Status::Active) {
            fight->FlushInfuse();
            scene.Deliver();
        }
    }
    ASSERT_EQ(fight->get_status(), Status::Beaten);
    const auto answered =
        std::count(scene.ran.begin(), scene.ran.end(), std::string("p1 PerformInfusionOrder"));
    ASSERT_EQ(scene.one.journal->Count("PerformInfusionOrder"),
              static_cast<std::size_t>(answered) + 1)
        << "the beating hit is sent and not answered yet";
    // Points enough for the middle reward, so that its box is what the order grants.
    active->causedDamagePoints = 700;

    auto vm = BossResultedRewardViewModel::New(scene.one.world.player.rules, scene.one.lobby, fight,
                                               nullptr, false);
    ASSERT_EQ(scene.one.orders->rewarded.size(), 1u);
    auto order = OI::RewardInfusionOrder::New(scene.one.orders->rewarded[0]);
    HostRun run = scene.w.Run1(order);
    EXPECT_TRUE(run.validated);
    ASSERT_TRUE(run.response);
    EXPECT_TRUE(run.response->validationPassed);
    EXPECT_EQ(order->CachedScore(), 500);
    EXPECT_TRUE(active->wasRewardCollected);
    EXPECT_EQ(fight->get_status(), Status::BeatenAndCollected);
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

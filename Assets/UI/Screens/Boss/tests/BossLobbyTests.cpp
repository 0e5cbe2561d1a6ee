// The boss lobby over the real play rules: its two fetches, what each answer changes, the
// throttled creation check, the unlock countdown and the screen blocks.
#include "BossTestSupport.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {
namespace {

using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;

class BossLobbyTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

ferrox::Ref<MI::FetchActiveBossesOrderResponse>
ActiveAnswer(std::vector<ferrox::Ref<SI::InfusionInfo>> infos, bool withList = true) {
    auto response = ferrox::New<MI::FetchActiveBossesOrderResponse>();
    if (withList) {
        response->activeInfusionInfo = Services::LobbyInfoList::New();
        for (auto& info : infos)
            response->activeInfusionInfo->Add(info);
    }
    return response;
}

TEST_F(BossLobbyTest, CreationChecksAreThrottledToOneInFiveSeconds) {
    struct Case {
        std::int64_t gap;
        std::size_t fetches;
    };
    for (const Case& c : {Case{4999, 1}, Case{5000, 2}, Case{-10000, 1}}) {
        BossScene scene;
        auto lobby = scene.Lobby();
        lobby->RequestCreationAbbility(); // the first one always sends
        scene.Advance(c.gap);
        lobby->RequestCreationAbbility();
        EXPECT_EQ(scene.journal->Count("FetchActiveBossesOrder"), c.fetches) << c.gap;
        for (auto* sent : scene.journal->Of("FetchActiveBossesOrder"))
            EXPECT_EQ(sent->queued, "enqueue");
    }
}

TEST_F(BossLobbyTest, ActiveAnswerReplacesListStatesAndBestTimesAndRaisesBothEvents) {
    BossScene scene;
    auto lobby = scene.Lobby();
    EXPECT_FALSE(lobby->HasAnyCreatedByMe());
    auto counter = ferrox::New<ScreenCounter>();
    lobby->add_OnRequestFinished(
        System::Action<>::Bind(counter, [](ScreenCounter* c) { ++c->taken; }));
    scene.events->OnBossActiveListChanged =
        Services::Analytics::GameEventTypes::OnInfusionList::Bind(
            counter, [](ScreenCounter* c, ferrox::ArrayRef<ferrox::Ref<SI::InfusionInfo>> infos) {
                c->blocked = infos.Length();
            });

    lobby->RequestActiveInfusions();
    ASSERT_EQ(scene.journal->orders.size(), 1u);
    EXPECT_EQ(scene.screen->blocked, 1);
    auto answer =
        ActiveAnswer({scene.Info(SI::InfusionScope::Personal, "boss", scene.Now()),
                      scene.Info(SI::InfusionScope::Public, "plain", scene.Now(), -1, "other")});
    answer->activeInfusions =
        ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<SI::InfusionActiveState>>::New();
    answer->bestInfusionTimeMS = Services::LobbyBestTimes::New();
    answer->bestInfusionTimeMS->Add(scene.world.Boss("boss"), 61000);
    scene.journal->orders[0].onResponse->Invoke(answer);
    EXPECT_EQ(scene.screen->blocked, 0);
    EXPECT_EQ(lobby->get_activeInfos()->Count(), 2);
    EXPECT_EQ(lobby->get_activeInfoList()->Count(), 2);
    EXPECT_TRUE(lobby->HasAnyCreatedByMe());
    EXPECT_EQ(lobby->get_bestTimeMS()->get_Item(scene.world.Boss("boss")), 61000);
    EXPECT_EQ(scene.world.state->activeInfusions.Get(), answer->activeInfusions.Get());
    EXPECT_EQ(counter->taken, 1);
    EXPECT_EQ(counter->blocked, 2);

    // An answer without the list clears the previous list object and still raises both.
    auto objects = lobby->get_activeInfoList();
    auto infos = lobby->get_activeInfos();
    lobby->RequestActiveInfusions();
    scene.journal->orders[1].onResponse->Invoke(ActiveAnswer({}, false));
    EXPECT_EQ(lobby->get_activeInfos().Get(), infos.Get());
    EXPECT_EQ(infos->Count(), 0);
    EXPECT_EQ(objects->Count(), 0);
    EXPECT_EQ(lobby->get_bestTimeMS()->Count(), 0);
    EXPECT_EQ(counter->taken, 2);
    EXPECT_EQ(counter->blocked, 0);
    EXPECT_FALSE(lobby->HasAnyCreatedByMe());
    // A missing state list is kept as an empty one: the rules walk it.
    ASSERT_TRUE(scene.world.state->activeInfusions);
    EXPECT_EQ(scene.world.state->activeInfusions->Count(), 0);
    EXPECT_EQ(
        scene.world.rules->GetActiveInfusion(scene.Info(SI::InfusionScope::Personal)->state.Get()),
        nullptr);
}

// Offline the fetch is only acknowledged: the lobby lists the player's own running boss as the
// backend would (his, started when it started, with its one participant), and lists none
// before he has one; a refused acknowledgment changes nothing.
TEST_F(BossLobbyTest, AnOfflineAcknowledgmentListsThePlayersOwnRunningBoss) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto ack = ClientKit::Orders::OrderResponse::New();
    ack->validationPassed = true;
    lobby->RequestActiveInfusions();
    scene.journal->orders[0].onResponse->Invoke(ack);
    EXPECT_EQ(lobby->get_activeInfos()->Count(), 0);
    EXPECT_FALSE(lobby->HasAnyCreatedByMe());

    scene.world.Start();
    const std::int64_t started = scene.Now();
    scene.Advance(1000);
    auto refused = ClientKit::Orders::OrderResponse::New();
    lobby->RequestActiveInfusions();
    scene.journal->orders[1].onResponse->Invoke(refused);
    EXPECT_EQ(lobby->get_activeInfos()->Count(), 0);
    lobby->RequestActiveInfusions();
    scene.journal->orders[2].onResponse->Invoke(ack);
    ASSERT_EQ(lobby->get_activeInfos()->Count(), 1);
    EXPECT_EQ(lobby->get_activeInfoList()->Count(), 1);
    ferrox::Ref<SI::InfusionInfo> info = lobby->get_activeInfos()->get_Item(0);
    EXPECT_EQ(info->state.Get(), scene.world.boss.Get());
    EXPECT_EQ(info->timeStartedMS, started);
    EXPECT_EQ(info->timeBeatenMS, -1);
    EXPECT_EQ(info->participants, 1);
    EXPECT_TRUE(info->isCreatedByMe);
    EXPECT_TRUE(lobby->HasAnyCreatedByMe());
    EXPECT_GT(lobby->get_timeToUnlock(), 0);
    EXPECT_EQ(scene.screen->blocked, 0);
}

// The offline acknowledgment runs the fetch order's own processing on the player's state: it
// lists every prototype's best time (none recorded offline: 0) as the order does, and a boss
// whose life and cool-down are over leaves the list and the player's states, as the backend
// prunes it.
TEST_F(BossLobbyTest, AnOfflineAcknowledgmentPrunesAnOverBossAsTheOrderDoes) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto ack = ClientKit::Orders::OrderResponse::New();
    ack->validationPassed = true;
    scene.world.Start();
    lobby->RequestActiveInfusions();
    scene.journal->orders[0].onResponse->Invoke(ack);
    ASSERT_EQ(lobby->get_activeInfos()->Count(), 1);
    for (const char* proto : {"boss", "plain", "empty"}) {
        SCOPED_TRACE(proto);
        ASSERT_TRUE(lobby->get_bestTimeMS()->ContainsKey(scene.world.Boss(proto)));
        EXPECT_EQ(lobby->get_bestTimeMS()->get_Item(scene.world.Boss(proto)), 0);
    }

    scene.Advance((3600 + 600 + 1) * 1000LL); // the boss's life and cool-down, and a second
    lobby->RequestActiveInfusions();
    scene.journal->orders[1].onResponse->Invoke(ack);
    EXPECT_EQ(lobby->get_activeInfos()->Count(), 0);
    EXPECT_FALSE(lobby->HasAnyCreatedByMe());
    EXPECT_EQ(scene.world.rules->GetPersonalActiveInfusionByRef(scene.world.Boss().Get()), nullptr);
    EXPECT_EQ(scene.world.state->activeInfusions->Count(), 0);
    EXPECT_EQ(scene.world.state->personalInfusions->Count(), 0);
    EXPECT_EQ(scene.screen->blocked, 0);
}

TEST_F(BossLobbyTest, UnlockCountsToTheCreatedBossesLatestEndAndKeepsItWithoutOne) {
    BossScene scene;
    auto lobby = scene.Lobby();
    const std::int64_t now = scene.Now();
    struct Case {
        const char* what;
        std::int64_t started, beaten;
        std::int32_t expected; // seconds
    };
    // boss: life 3600 s, cool-down 600 s.
    const Case cases[] = {
        {"running 100 s", now - 100'000, -1, 4200 - 100},
        {"beaten 50 s ago", -1, now - 50'000, 600 - 50},
        {"spoiled", now - 4000'000, -1, 0},
    };
    for (const Case& c : cases) {
        auto local = scene.Lobby();
        local->RequestActiveInfusions();
        auto answer =
            ActiveAnswer({scene.Info(SI::InfusionScope::Personal, "boss", c.started, c.beaten)});
        scene.journal->orders.back().onResponse->Invoke(answer);
        EXPECT_EQ(local->get_timeToUnlock(), c.expected) << c.what;
    }
    // Two created bosses: the later end wins; a boss of another player counts for nothing.
    lobby->RequestActiveInfusions();
    scene.journal->orders.back().onResponse->Invoke(
        ActiveAnswer({scene.Info(SI::InfusionScope::Personal, "boss", now - 100'000),
                      scene.Info(SI::InfusionScope::Alliance, "plain", now, -1, "me"),
                      scene.Info(SI::InfusionScope::Public, "plain", now + 999'000, -1, "x")}));
    EXPECT_EQ(lobby->get_timeToUnlock(), 4200);
    // Without a created boss the earlier moment stays, counting down, never below 0.
    lobby->RequestActiveInfusions();
    scene.journal->orders.back().onResponse->Invoke(ActiveAnswer({}));
    scene.Advance(200'000);
    EXPECT_EQ(lobby->get_timeToUnlock(), 4000);
    scene.Advance(5000'000);
    EXPECT_EQ(lobby->get_timeToUnlock(), 0);
}

TEST_F(BossLobbyTest, JoinListHoldsAllianceBossesBeforePublicOnes) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto joinList = lobby->get_joinInfoList();
    lobby->RequestJoinInfusions();
    ASSERT_EQ(scene.journal->Count("FindBossOrder"), 1u);
    auto found = ferrox::New<MI::FindBossOrderResponse>();
    found->publicInfusionInfo = Services::LobbyInfoList::New();
    found->allianceInfusionInfo = Services::LobbyInfoList::New();
    auto p1 = scene.Info(SI::InfusionScope::Public, "boss", scene.Now(), -1, "p1");
    auto p2 = scene.Info(SI::InfusionScope::Public, "plain", scene.Now(), -1, "p2");
    auto a1 = scene.Info(SI::InfusionScope::Alliance, "boss", scene.Now(), -1, "a1");
    found->publicInfusionInfo->Add(p1);
    found->publicInfusionInfo->Add(p2);
    found->allianceInfusionInfo->Add(a1);
    scene.journal->orders[0].onResponse->Invoke(found);
    ASSERT_EQ(joinList->Count(), 3);
    EXPECT_EQ(joinList->get_Item(0).Get(), a1.Get());
    EXPECT_EQ(joinList->get_Item(1).Get(), p1.Get());
    EXPECT_EQ(joinList->get_Item(2).Get(), p2.Get());
    EXPECT_EQ(scene.screen->blocked, 0);

    lobby->RequestJoinInfusions();
    scene.journal->orders[1].onResponse->Invoke(ferrox::New<MI::FindBossOrderResponse>());
    EXPECT_EQ(lobby->get_joinInfoList().Get(), joinList.Get());
    EXPECT_EQ(joinList->Count(), 0);
}

TEST_F(BossLobbyTest, EveryFetchBlockEndsOnceWhateverBecomesOfItsCommand) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto counter = ferrox::New<ScreenCounter>();
    lobby->add_OnRequestFinished(
        System::Action<>::Bind(counter, [](ScreenCounter* c) { ++c->taken; }));
    lobby->RequestActiveInfusions();
    lobby->RequestJoinInfusions();
    lobby->RequestActiveInfusions();
    EXPECT_EQ(scene.screen->blocked, 3);
    // A transport failure releases and changes nothing.
    scene.journal->orders[0].onFail->Invoke();
    EXPECT_EQ(scene.screen->blocked, 2);
    // A reply of another type releases and changes nothing; a second call releases no more.
    scene.journal->orders[1].onResponse->Invoke(ActiveAnswer({}));
    scene.journal->orders[1].onResponse->Invoke(ActiveAnswer({}));
    scene.journal->orders[1].onFail->Invoke();
    EXPECT_EQ(scene.screen->blocked, 1);
    EXPECT_EQ(counter->taken, 0);
    // A command dropped unanswered takes its block with it.
    scene.journal->orders.clear();
    EXPECT_EQ(scene.screen->blocked, 0);
    EXPECT_EQ(scene.screen->taken, 3);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

// The prototype entry of the boss screen over the real lobby and play rules: best time, lock,
// countdown with its throttled re-asking, the tap; and the texts of those times.
#include "BossTestSupport.h"

#include "UI/Screens/Boss/BossProtoItem.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {
namespace {

using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;

class BossProtoItemTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

ferrox::Ref<System::Action<>> Counting(const ferrox::Ref<ScreenCounter>& counter) {
    return System::Action<>::Bind(counter, [](ScreenCounter* c) { ++c->taken; });
}

TEST_F(BossProtoItemTest, TimesReadAsTheirTexts) {
    EnsureRuntime();
    struct Case {
        std::int32_t ms;
        const char* text;
    } best[] = {{3'723'000, "01:02:03"}, {90'061'000, "1.01:01:01"}, {1'999, "00:00:01"}};
    for (const Case& c : best)
        EXPECT_EQ(U(BossTimeTexts::BestTime(c.ms)), c.text);
    EXPECT_EQ(U(BossTimeTexts::Countdown(3725)), "1:02:05");
    EXPECT_EQ(U(BossTimeTexts::Countdown(90061)), "25:01:01");
}

TEST_F(BossProtoItemTest, BestTimeComesFromTheLobbyAndIsZeroForABossNobodyKilled) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto item =
        BossProtoItemViewModel::New(scene.world.rules, lobby, scene.world.Boss(), nullptr, nullptr);
    EXPECT_EQ(item->bestTime()->get_value(), 0);
    lobby->RequestActiveInfusions();
    auto answer = ferrox::New<MI::FetchActiveBossesOrderResponse>();
    answer->bestInfusionTimeMS = Services::LobbyBestTimes::New();
    answer->bestInfusionTimeMS->Add(scene.world.Boss(), 3'723'000);
    scene.journal->orders.back().onResponse->Invoke(answer);
    auto fresh =
        BossProtoItemViewModel::New(scene.world.rules, lobby, scene.world.Boss(), nullptr, nullptr);
    EXPECT_EQ(fresh->bestTime()->get_value(), 3'723'000);
    EXPECT_EQ(BossProtoItemViewModel::New(scene.world.rules, lobby, scene.world.Boss("plain"),
                                          nullptr, nullptr)
                  ->bestTime()
                  ->get_value(),
              0);
}

TEST_F(BossProtoItemTest, APersonalOrCreatedBossLocksCreationAndTheTapDoesNothing) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto created = ferrox::New<ScreenCounter>();
    auto item = BossProtoItemViewModel::New(scene.world.rules, lobby, scene.world.Boss(),
                                            Counting(created), nullptr);
    EXPECT_FALSE(item->IsLocked());
    item->Click();
    EXPECT_EQ(created->taken, 1);

    scene.world.Start(); // a personal boss runs
    EXPECT_TRUE(item->IsLocked());
    item->Click();
    EXPECT_EQ(created->taken, 1);
    scene.world.rules->DeleteInfusionFromPersonal(scene.world.Boss().Get());
    EXPECT_FALSE(item->IsLocked());

    // A shared boss the player created locks it too.
    lobby->RequestActiveInfusions();
    auto answer = ferrox::New<MI::FetchActiveBossesOrderResponse>();
    answer->activeInfusionInfo = Services::LobbyInfoList::New();
    answer->activeInfusionInfo->Add(
        scene.Info(SI::InfusionScope::Alliance, "plain", scene.Now() - 1000));
    scene.journal->orders.back().onResponse->Invoke(answer);
    EXPECT_TRUE(item->IsLocked());
    EXPECT_EQ(item->GetUnlockTime(), 4200 - 1);
}

TEST_F(BossProtoItemTest, ALockedItemWhoseCountdownRanOutAsksAtMostEveryFiveSeconds) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto item =
        BossProtoItemViewModel::New(scene.world.rules, lobby, scene.world.Boss(), nullptr, nullptr);
    scene.world.Start();
    const auto asked = [&] { return scene.journal->Count("FetchActiveBossesOrder"); };
    EXPECT_EQ(item->GetUnlockTime(), 0);
    EXPECT_EQ(asked(), 1u);
    scene.Advance(4999);
    EXPECT_EQ(item->GetUnlockTime(), 0);
    EXPECT_EQ(asked(), 1u);
    scene.Advance(1);
    item->GetUnlockTime();
    EXPECT_EQ(asked(), 2u);
    // An unlocked item never asks.
    scene.world.rules->DeleteInfusionFromPersonal(scene.world.Boss().Get());
    scene.Advance(60'000);
    item->GetUnlockTime();
    EXPECT_EQ(asked(), 2u);
}

// Without a timer the countdown is a cached value re-read on every signal, and reading a run-out
// countdown signals again: the re-read it starts asks no further, so a resumed item neither
// recurses without end nor asks the lobby more than its throttle allows.
TEST_F(BossProtoItemTest, ARunOutCountdownWithoutATimerIsReadOncePerSignal) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto item =
        BossProtoItemViewModel::New(scene.world.rules, lobby, scene.world.Boss(), nullptr, nullptr);
    scene.world.Start();
    auto countdown = item->unlockTime();
    auto locked = item->isLocked();
    EXPECT_EQ(countdown->get_value(), 0);
    EXPECT_TRUE(locked->get_value());
    // Back in use after a pause: every cached value is read again.
    for (int i = 0; i < 3; ++i) {
        item->Suspend();
        item->Resume();
    }
    EXPECT_EQ(countdown->get_value(), 0);
    EXPECT_EQ(scene.journal->Count("FetchActiveBossesOrder"), 1u);
    item->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

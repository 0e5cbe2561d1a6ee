// The durable checks over a stepped device clock: the first early update checks, then at most
// one check per second (a second exactly is not enough), and a clock set back by more than a
// second checks at once instead of waiting for the old time to come round again.
#include "Services/GameTimer/GameTimer.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Mail/MailServices.h"
#include "RulesTestSupport.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

using ClientKit::Common::PauseHandler;
using ClientKit::Common::TickHandler;
using ClientKit::Common::UpdateHandler;

// A timer that remembers the early-update handler and ignores all other subscriptions. Tests fire
// an update by invoking early themselves.
class EarlyTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(EarlyTimer, System::Object)
public:
    EarlyTimer() = default;
    ferrox::Ref<UpdateHandler> early;
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    // Keeps one handler only: a later subscriber replaces the earlier one. WorksWithoutADigest
    // depends on this.
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler> value) override { early = value; }
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};

// Counts the durable checks it is asked for; the rest of the interface answers with empty or false
// values.
class CountingDigest final : public System::Object, public IPlayerAllianceDigest {
    FERROX_CLASS(CountingDigest, System::Object)
public:
    CountingDigest() = default;
    int checks = 0;
    ferrox::Ref<AllianceInfo> GetInfo() override { return {}; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void add_OnInviteRemoved(ferrox::Ref<InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return false; }
    void ClientCheckDurables() override { ++checks; }
    bool get_HasAlliance() override { return false; }
};

FERROX_DESCRIBE(EarlyTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}
// Names both the general and the player's digest interface, as the class can be reached through
// either.
FERROX_DESCRIBE(CountingDigest) {
    builder.AddInterface(ferrox::ClassOf<IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<IPlayerAllianceDigest>());
}

} // namespace Vorn::Tarnwick::Services::Tests

// Declared outside the test namespaces, with external linkage. The interfaces are registered ahead
// of the two test classes, whose descriptions look them up with ClassOf.
void RegisterGameTimerTestClasses(ferrox::Image& image) {
    using namespace Vorn;
    ferrox::RegisterInterface<ClientKit::Common::ITimer>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterInterface<Tarnwick::Services::IAllianceDigest>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterInterface<Tarnwick::Services::IPlayerAllianceDigest>(image,
                                                                         "Vorn.Tarnwick.Services");
    Tarnwick::Services::RegisterGameTimerClasses(image);
    ferrox::RegisterClass<Tarnwick::Services::Tests::EarlyTimer>(image, "Services.Tests");
    ferrox::RegisterClass<Tarnwick::Services::Tests::CountingDigest>(image, "Services.Tests");
}

namespace Vorn::Tarnwick::Services::Tests {
namespace {

// The device time in ticks. Clock is a plain function pointer that can carry no state, so the time
// lives in a global that the tests move by hand.
std::int64_t g_Ticks = 0;
System::DateTime SteppedClock() {
    return System::DateTime::FromTicks(g_Ticks, System::DateTimeKind::Utc);
}

class GameTimerTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    // The base fixture is set up first, then the clock is replaced, so no update in these tests
    // reads the real device time. Resetting g_Ticks gives every test the same starting point.
    void SetUp() override {
        RulesTest::SetUp();
        g_Ticks = 638000000000000000;
        GameTimer::SetClockForTests(&SteppedClock);
        world = std::make_unique<Game::Model::Rules::Tests::World>();
        timer = ferrox::New<EarlyTimer>();
        digest = ferrox::New<CountingDigest>();
        // The player preferences are passed as null, which New accepts; only the timer is
        // required.
        gameTimer = GameTimer::New(ferrox::ObjectRef(timer.Get()), world->rules,
                                   ferrox::ObjectRef(digest.Get()), nullptr);
    }
    // The clock is shared by the whole process, so it is put back here; otherwise later tests
    // would still read g_Ticks.
    void TearDown() override {
        GameTimer::SetClockForTests(nullptr);
        world.reset();
    }
    std::unique_ptr<Game::Model::Rules::Tests::World> world;
    ferrox::Ref<EarlyTimer> timer;
    ferrox::Ref<CountingDigest> digest;
    ferrox::Ref<GameTimer> gameTimer;
};

// After the first check, 500 + 500 ms is exactly one second and does not check, and 1 ms more
// does. Later 3500 checks and 16 does not; stepping back 3000 then leaves the clock 2984 ms before
// the last check, which checks again. From there 16 + 980 = 996 ms is too little, and another 30
// makes 1026.
TEST_F(GameTimerTest, ChecksAtMostOncePerSecond) {
    ASSERT_NE(timer->early, nullptr);
    // Milliseconds after the previous update, and whether that update checks.
    const struct {
        std::int64_t ms;
        bool checks;
    } steps[] = {{0, true},     {500, false},  {500, false}, {1, true},    {999, false},
                 {2, true},     {1000, false}, {1, true},    {3500, true}, {16, false},
                 {-3000, true}, {16, false},   {980, false}, {30, true}};
    int expected = 0;
    int step = 0;
    for (const auto& s : steps) {
        // The steps add up, whether or not the update before them checked: 500 ms moves the clock
        // by 5,000,000 ticks.
        g_Ticks += s.ms * System::TimeSpan::TicksPerMillisecond;
        timer->early->Invoke();
        // A running total, so a surplus check fails at the very step where it happens.
        expected += s.checks ? 1 : 0;
        EXPECT_EQ(digest->checks, expected) << "step " << step;
        ++step;
    }
    // The last step checks, so the stored time must equal the current clock.
    EXPECT_EQ(gameTimer->lastCheckTime, SteppedClock());
}

// The second GameTimer takes over the only handler slot of the shared timer. The update therefore
// reaches it and not the fixture's own object, which is why the counting digest stays at 0. The
// stored time shows that the check ran to its end with a null digest.
TEST_F(GameTimerTest, WorksWithoutADigest) {
    auto alone = GameTimer::New(ferrox::ObjectRef(timer.Get()), world->rules, nullptr, nullptr);
    timer->early->Invoke();
    EXPECT_EQ(alone->lastCheckTime, SteppedClock());
    EXPECT_EQ(digest->checks, 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Tests

// The headless host's virtual clock under the engine's own time users: a frame moves every clock
// the game reads on by one display refresh, so a tween's end and a delayed call land on the same
// frame however long each frame takes.
#include "Classes/HeadlessClock.h"

#include "EngineApiTest.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "Player/PlayerLoop.h"
#include "Scene/DelayedCallManager.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/DateTime.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "HeadlessClockTests",
        [](ferrox::Image& image) { RegisterWidgetKitClasses(image); },
        nullptr,
        {&PhysicsModule(), &PhysicsBindingsModule()}};
    return image;
}

namespace {

int g_FrameRun = 0;      // the frame running now, from 1
int g_CalledOnFrame = 0; // the frame the delayed call ran on (0: not yet)

void NoteCall(Object*, void*) {
    g_CalledOnFrame = g_FrameRun;
}

// What one run saw: the frame each timed thing ended on.
struct Landing {
    int tweenAtEnd = 0;  // the frame the one-second tween reached its end on
    int tweenDone = 0;   // the frame it finished on (the first past its end)
    int delayedCall = 0; // the frame the call delayed by 0.49 s ran on
    double realtime = 0; // Time.realtimeSinceStartup gained over the run's 90 frames
    double gameTime = 0; // Time.time gained
    float lastDelta = 0; // Time.deltaTime of the last frame
};

class VirtualClockTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        InstallVirtualClock(kVirtualRefreshRate);
    }
    void TearDown() override {
        UninstallVirtualDate();
        UninstallVirtualClock();
        EngineApiTest::TearDown();
    }

    // 90 frames, frame n costing costs[n % size] milliseconds of wall time before it runs.
    static Landing Run(const std::vector<int>& costs) {
        Landing seen;
        // A frame first: the clock's first frames after a reset step by a constant.
        AdvanceVirtualClock();
        PlayerLoop(false, true, nullptr);
        ferrox::Ref<OndraEngine::GameObject> go = OndraEngine::GameObject::New(S("Tweened").Get());
        ferrox::Ref<TweenPosition> tween = go->AddComponent<TweenPosition>();
        tween->to = {10.0f, 0.0f, 0.0f};
        tween->duration = 1.0f;
        g_CalledOnFrame = 0;
        GetDelayedCallManager().CallDelayed(&NoteCall, go->GetInstanceID(), 0.49f, nullptr, 0.0f,
                                            nullptr, kRunDynamicFrameRate);
        const double realtimeBefore = OndraEngine::Time::get_realtimeSinceStartup();
        const double timeBefore = GetTimeManager().GetCurTime();
        for (g_FrameRun = 1; g_FrameRun <= 90; ++g_FrameRun) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(costs[g_FrameRun % costs.size()]));
            AdvanceVirtualClock();
            PlayerLoop(false, true, nullptr);
            if (seen.tweenAtEnd == 0 && tween->get_tweenFactor() >= 1.0f - 1e-5f)
                seen.tweenAtEnd = g_FrameRun;
            if (seen.tweenDone == 0 && !tween->get_enabled())
                seen.tweenDone = g_FrameRun;
        }
        seen.delayedCall = g_CalledOnFrame;
        seen.realtime = OndraEngine::Time::get_realtimeSinceStartup() - realtimeBefore;
        seen.gameTime = GetTimeManager().GetCurTime() - timeBefore;
        seen.lastDelta = OndraEngine::Time::get_deltaTime();
        EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().x, 10.0f);
        OndraEngine::Object::DestroyImmediate(go.Get());
        return seen;
    }
};

TEST_F(VirtualClockTest, ATweenAndADelayedCallLandOnTheirFramesWhateverTheFramesCost) {
    const struct {
        const char* name;
        std::vector<int> costs;
    } cases[] = {
        {"free frames", {0}},
        {"uneven frames", {0, 9, 1, 30, 4, 0, 17}},
        {"frames slower than a refresh", {40, 25}},
    };
    for (const auto& c : cases) {
        const Landing seen = Run(c.costs);
        EXPECT_EQ(seen.tweenAtEnd, 60) << c.name;
        EXPECT_EQ(seen.tweenDone, 61) << c.name;
        EXPECT_EQ(seen.delayedCall, 30) << c.name; // the first frame at 0.49 s or later
        EXPECT_NEAR(seen.realtime, 1.5, 1e-4) << c.name;
        EXPECT_NEAR(seen.gameTime, 1.5, 1e-6) << c.name;
        EXPECT_FLOAT_EQ(seen.lastDelta, 1.0f / 60.0f) << c.name;
    }
}

// A lower refresh rate moves the clock on by its longer period; the frame interval of a display
// link counts its refreshes.
TEST_F(VirtualClockTest, TheRefreshRateSetsTheStepAndTheFrameIntervalCountsRefreshes) {
    InstallVirtualClock(30);
    const double before = GetTimeSinceStartup();
    for (int i = 0; i < 3; ++i)
        AdvanceVirtualClock();
    AdvanceVirtualClock(2);
    EXPECT_NEAR(GetTimeSinceStartup() - before, 5.0 / 30.0, 1e-12);
    // Installed again, the clock goes on from its reading.
    const double at = GetTimeSinceStartup();
    InstallVirtualClock(60);
    EXPECT_DOUBLE_EQ(GetTimeSinceStartup(), at);
    EXPECT_EQ(VirtualClockRefreshes(), 0u);
    AdvanceVirtualClock();
    EXPECT_NEAR(GetTimeSinceStartup() - at, 1.0 / 60.0, 1e-12);
}

// A first install starts on a whole second at least and never goes back: the readings a run
// makes do not depend on how long its start-up took before the clock was installed.
TEST_F(VirtualClockTest, AFirstInstallStartsOnAWholeSecondAtLeastAndNeverBack) {
    UninstallVirtualClock();
    const double monotonic = GetTimeSinceStartup();
    InstallVirtualClock(60);
    const double start = GetTimeSinceStartup();
    EXPECT_GE(start, kVirtualClockStartSeconds);
    EXPECT_GE(start, monotonic);
    if (monotonic < kVirtualClockStartSeconds) {
        EXPECT_DOUBLE_EQ(start, kVirtualClockStartSeconds);
    }
}

// The game's date moves with the virtual clock, exactly one refresh a frame whatever the frame
// costs, and keeps its ticks across a change of rate; uninstalled, it is the system clock again.
TEST_F(VirtualClockTest, TheGamesDateMovesOnByTheRefreshesWhateverTheFramesCost) {
    const int64_t start = kVirtualDateStartTicks + 12345;
    InstallVirtualDate(start);
    EXPECT_EQ(System::DateTime::UtcNow().Ticks(), start);
    EXPECT_EQ(System::DateTime::UtcNow().Kind(), System::DateTimeKind::Utc);
    for (int frame = 1; frame <= 60; ++frame) {
        if (frame % 7 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        AdvanceVirtualClock();
    }
    EXPECT_EQ(System::DateTime::UtcNow().Ticks(), start + 10000000); // one second
    // 30 refreshes of 1/60 s, then 3 of 1/30 s: a second and a half from the start.
    AdvanceVirtualClock(30);
    InstallVirtualClock(30);
    EXPECT_EQ(VirtualDateTicks(), start + 15000000);
    AdvanceVirtualClock(3);
    EXPECT_EQ(System::DateTime::UtcNow().Ticks(), start + 16000000);
    // The engine's clock and the date moved on together.
    UninstallVirtualDate();
    const int64_t system = (std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count() /
                            100) +
                           System::DateTime::UnixEpochTicks;
    EXPECT_NEAR(double(System::DateTime::UtcNow().Ticks()), double(system), 1e8); // 10 s
}

// A documents folder's runs follow each other in game time: each starts on the date the last one
// left, the first (or one after a date that is not one, or before the fixed start) on the fixed
// start.
TEST(VirtualDateCarryTest, EachRunStartsOnTheDateTheLastOneLeft) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "virtual-date-carry";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_EQ(StartingVirtualDate(folder.string(), error), kVirtualDateStartTicks);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(LeaveVirtualDate(folder.string(), kVirtualDateStartTicks + 500000000, error))
        << error;
    EXPECT_EQ(StartingVirtualDate(folder.string(), error), kVirtualDateStartTicks + 500000000);
    EXPECT_EQ(error, "");
    const struct {
        const char* text;
        bool refused;
    } files[] = {
        {"", true},
        {"tomorrow\n", true},
        {"123abc\n", true},
        {"-5\n", true},
        {"99999999999999999999999\n", true},
        {"1000\n", false}, // a date before the fixed start: the fixed start
    };
    for (const auto& f : files) {
        std::ofstream(folder / kVirtualDateFile, std::ios::trunc) << f.text;
        error.clear();
        EXPECT_EQ(StartingVirtualDate(folder.string(), error), kVirtualDateStartTicks) << f.text;
        EXPECT_EQ(!error.empty(), f.refused) << f.text << ": " << error;
    }
    // A folder that cannot take the file says so.
    EXPECT_FALSE(LeaveVirtualDate((folder / "missing").string(), 1, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

} // namespace

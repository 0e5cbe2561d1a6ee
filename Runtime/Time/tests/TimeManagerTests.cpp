// The time manager driven by an injected clock: sequences of frames as tables.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/FakeClock.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"
#include "Time/TimeSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The time module on a hand-driven clock, once per process; a fresh manager per test.
EngineWorldOptions TimeWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&TimeModule()};
    // The fake clock is installed once for the process; after that the tests only change the time
    // it reports.
    options.init = [] { SetTimeSinceStartupSource(&FakeClockNow); };
    return options;
}
// gtest takes ownership of the environment and sets it up before the first test. The variable
// exists so that the registration runs during static initialization.
const auto* const g_Env =
    ::testing::AddGlobalTestEnvironment(new EngineWorldEnvironment(&TimeWorldOptions));

// Fixture that gives each test its own manager, placed in the context slot while the fake clock
// reads 100, so the expected times below count from there.
class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the manager is created, because the manager measures real time from that
        // moment: RealtimeSinceReset expects 7.5 at clock 107.5 without an explicit reset.
        SetFakeClock(100.0);
        time = static_cast<TimeManager*>(CreateObjectFromClassID(
            TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kTimeManager, time);
    }
    void TearDown() override {
        // The slot is emptied first so that the context never points at a destroyed manager.
        SetManagerInContext(kTimeManager, nullptr);
        DestroySingleObject(time);
    }
    // Runs one frame at real time `now` and counts the fixed steps with their times.
    int Frame(double now, std::vector<double>* fixedTimes = nullptr) {
        SetFakeClock(now);
        time->Update();
        int steps = 0;
        // The loop has to run until the answer is false, since that answer puts the frame clock
        // back. Inside the loop GetCurTime reads the fixed clock, which is how the step times are
        // collected.
        while (time->StepFixedTime()) {
            ++steps;
            if (fixedTimes != nullptr)
                fixedTimes->push_back(time->GetCurTime());
        }
        return steps;
    }
    TimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, DefaultsAndReachableThroughContext) {
    EXPECT_EQ(GetTimeManagerPtr(), time);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time->GetTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time->GetMaximumTimestep(), 0.33333334f);
    EXPECT_EQ(GetClassName(TimeManager::kClassID), "TimeManager");
    EXPECT_TRUE(IsDerivedFromClassID(TimeManager::kClassID, ClassID_GlobalGameManager));
}

TEST_F(TimeManagerTest, FramesAfterResetTable) {
    struct Row {
        double realNow;
        double expectTime;
        float expectDelta;
        int expectFrame;
        int expectFixedSteps;
    };
    // Reset at real time 100. Frame 1 does not move; frame 2 moves by 0.02; frame 3
    // follows real time measured from frame 2 (SetTime re-anchored the zero point).
    const Row rows[] = {
        {100.5, 0.0, 0.02f, 1, 1},   // first frame: one fixed step at fixed time 0
        {101.0, 0.02, 0.02f, 2, 1},  // 0.02 after reset: one due step
        {101.05, 0.07, 0.05f, 3, 2}, // real 0.05 later: fixed 0.04, 0.06
        {101.066, 0.086, 0.016f, 4, 1},
    };
    // The rows run in order on one manager, so each depends on the one before. Row 3: 0.02 + 0.05
    // = 0.07, and the fixed clock goes from 0.02 to 0.04 and 0.06, as 0.08 is not due yet. Row 4:
    // 0.07 + 0.016 = 0.086, which makes the step at 0.08 due.
    for (const Row& row : rows) {
        const int steps = Frame(row.realNow);
        SCOPED_TRACE(row.expectFrame);
        EXPECT_NEAR(time->GetCurTime(), row.expectTime, 1e-6);
        EXPECT_NEAR(time->GetDeltaTime(), row.expectDelta, 1e-6);
        EXPECT_EQ(time->GetFrameCount(), row.expectFrame);
        EXPECT_EQ(time->GetFrameStamp(), row.expectFrame);
        EXPECT_EQ(steps, row.expectFixedSteps);
        EXPECT_FALSE(time->IsInFixedStep());
    }
}

TEST_F(TimeManagerTest, FixedStepsCatchUpAndRestoreActiveClock) {
    // Both opening frames use the same clock value: the first leaves time at 0 and the second adds
    // a set 0.02, whatever real time says.
    Frame(100.0);
    Frame(100.0); // time 0.02, fixed clock stays at 0 then steps to 0.02
    std::vector<double> fixed;
    const int steps = Frame(100.05, &fixed); // frame clock 0.07
    ASSERT_EQ(steps, 2);
    EXPECT_NEAR(fixed[0], 0.04, 1e-7);
    EXPECT_NEAR(fixed[1], 0.06, 1e-7);
    EXPECT_NEAR(time->GetCurTime(), 0.07, 1e-9); // the false answer restored the frame clock
    // A tolerance of zero asks for the identical value, so the active clock must hold the frame
    // clock's delta and not one worked out again.
    EXPECT_NEAR(time->GetActiveTime().deltaTime, time->GetDynamicTime().deltaTime, 0);
}

TEST_F(TimeManagerTest, StallIsClampedAndReanchored) {
    Frame(100.0);
    Frame(100.0);
    Frame(102.0); // a two-second stall
    // Two real seconds pass, but the frame clock moves by the maximum timestep only: 0.02 + 0.3333
    // = 0.3533.
    EXPECT_NEAR(time->GetCurTime(), 0.02 + 0.33333334, 1e-6);
    EXPECT_NEAR(time->GetDeltaTime(), 0.33333334f, 1e-6);
    // The zero point moves to 102 - 0.3533 = 101.6467, so real time minus zero equals the clamped
    // clock. Otherwise the next frame would still count the 1.67 seconds that the clamp cut off.
    EXPECT_NEAR(time->GetZeroTime(), 102.0 - time->GetCurTime(), 1e-9);
    Frame(102.016); // measured from the end of the stall
    EXPECT_NEAR(time->GetDeltaTime(), 0.016f, 1e-5);
    EXPECT_NEAR(time->GetUnscaledDeltaTime(), 0.016, 1e-9);
    // Unscaled time is not clamped: it holds the full 2 seconds of the stall plus 0.016.
    EXPECT_NEAR(time->GetUnscaledTime(), 2.016, 1e-9);
}

TEST_F(TimeManagerTest, TimeScaleTable) {
    struct Row {
        float scale;
        double frame;
        float expectDelta;
        float expectInverse;
    };
    // The inverse belongs to the scaled delta: 0.5 * 0.016 = 0.008 gives 125, and 2 * 0.010 = 0.02
    // gives 50. At scale 0 the delta is 0 and the inverse is 1 in place of a division by zero.
    const Row rows[] = {
        {0.5f, 0.016, 0.008f, 125.0f},
        {0.0f, 0.016, 0.0f, 1.0f},
        {2.0f, 0.010, 0.02f, 50.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scale);
        // The clock goes back to 100 before the reset, so each row starts from the same zero point
        // whatever the previous row did.
        SetFakeClock(100.0);
        time->ResetTime();
        time->SetTimeScale(row.scale);
        Frame(100.0);
        // These two frames use up the special first steps. The third frame is the one measured
        // from the clock, so only there does the scale show in the delta.
        Frame(100.0);
        const double before = time->GetCurTime();
        const double unscaledBefore = time->GetUnscaledTime();
        Frame(100.0 + row.frame);
        EXPECT_NEAR(time->GetDeltaTime(), row.expectDelta, 1e-6);
        EXPECT_NEAR(time->GetDynamicTime().invDeltaTime, row.expectInverse, 1e-2);
        EXPECT_NEAR(time->GetCurTime() - before, row.expectDelta, 1e-6);
        // Unscaled time has to advance even in the row whose scale is 0.
        EXPECT_GT(time->GetUnscaledTime(), unscaledBefore);
    }
}

TEST_F(TimeManagerTest, TinyElapsedAdvancesByMinimumStep) {
    Frame(100.0);
    Frame(100.0);
    const double before = time->GetCurTime();
    // An elapsed time of 0 is raised to 0.00001, so the frame clock still moves forward.
    Frame(FakeClockNow()); // no real time passed
    EXPECT_NEAR(time->GetCurTime() - before, 0.00001, 1e-9);
    EXPECT_FLOAT_EQ(time->GetDynamicTime().invDeltaTime, 1.0f); // delta not above 0.00001
}

TEST_F(TimeManagerTest, LevelLoadAndPauseMakeFirstFrames) {
    Frame(100.0);
    Frame(100.0);
    Frame(100.1);
    const double at = time->GetCurTime();
    time->DidLoadLevel();
    // The offset is the negated current time, so their sum is exactly 0 and the next check can
    // compare without a tolerance. Here the time is 0.02 + 0.1 = 0.12 and the offset -0.12.
    EXPECT_NEAR(time->GetLevelLoadOffset(), -at, 0);
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    // The 4.9 seconds between 100.1 and 105 are not counted, so a long load does not show up as a
    // jump in time.
    Frame(105.0); // first frame: no advance
    EXPECT_NEAR(time->GetCurTime(), at, 0);
    Frame(106.0); // first frame after reset: 0.02
    EXPECT_NEAR(time->GetCurTime(), at + 0.02, 1e-9);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.02, 1e-9);
    EXPECT_FLOAT_EQ(time->GetDynamicTime().smoothingWeight, 0.0f);
    // The pause flag brings back only the 0.02 step, not the standing frame before it. Time
    // therefore moves at once, from at + 0.02 to at + 0.04, and the 94 real seconds are dropped.
    time->SetPauseResetFlag();
    Frame(200.0);
    EXPECT_NEAR(time->GetCurTime(), at + 0.04, 1e-9);
}

TEST_F(TimeManagerTest, SmoothingStartsAtRealDelta) {
    Frame(100.0);
    Frame(100.0);
    // This is the first measured frame, and the smoothed delta takes its value in full instead of
    // creeping up from zero.
    Frame(100.02);
    EXPECT_NEAR(time->GetDynamicTime().smoothDeltaTime, 0.02f, 1e-6);
    Frame(100.06); // delta 0.04: weight 0.36 -> k = 0.2/0.36
    // The weight is 0.2 + 0.8 * 0.2 = 0.36, so k is about 0.556 and the expected value is 0.444 *
    // 0.02 + 0.556 * 0.04 = 0.0311.
    const float k = 0.2f / 0.36f;
    EXPECT_NEAR(time->GetDynamicTime().smoothDeltaTime, (1 - k) * 0.02f + k * 0.04f, 1e-5);
}

TEST_F(TimeManagerTest, ConsistencyClampsTimesteps) {
    struct Row {
        float fixed, maximum, expectFixed, expectMaximum;
    };
    // The fixed step is held between 0.0001 and 10, and the maximum is raised to at least the
    // fixed step. In row 3 the step 50 becomes 10 and then lifts the maximum from 1 to 10. NaN
    // ends at the floor.
    const Row rows[] = {
        {0.00005f, 0.33333334f, 0.0001f, 0.33333334f},
        {0.02f, 0.01f, 0.02f, 0.02f},
        {50.0f, 1.0f, 10.0f, 10.0f},
        {std::nanf(""), 0.5f, 0.0001f, 0.5f},
    };
    for (const Row& row : rows) {
        time->SetFixedDeltaTime(row.fixed);
        time->SetMaximumTimestep(row.maximum);
        // The setters store what they are given; the limits apply only when this runs.
        time->CheckConsistency();
        EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), row.expectFixed);
        EXPECT_FLOAT_EQ(time->GetMaximumTimestep(), row.expectMaximum);
    }
    time->SetFixedDeltaTime(0.04f);
    // Awaking derives the other fields of the fixed clock from its step: the inverse is 1 / 0.04 =
    // 25.
    time->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(time->GetFixedTime().smoothDeltaTime, 0.04f);
    EXPECT_FLOAT_EQ(time->GetFixedTime().invDeltaTime, 25.0f);
}

// Takes the place of a stream. Transfer is a template, so a type with a matching Transfer member
// can be passed and sees the fields in the order they are visited.
struct RecordingTransfer {
    std::vector<std::pair<std::string, float>> fields;
    void Transfer(float& value, const char* name, unsigned metaFlags) {
        // Pins the numeric value of kMetaPlainSetting, the flag that the three fields are passed
        // with.
        EXPECT_EQ(metaFlags, 2048u);
        fields.emplace_back(name, value);
    }
};

TEST_F(TimeManagerTest, SerializedFieldOrder) {
    RecordingTransfer transfer;
    time->Transfer(transfer);
    // The binary form carries no names, so a reader depends on this count and order alone.
    ASSERT_EQ(transfer.fields.size(), 3u);
    EXPECT_EQ(transfer.fields[0].first, "Fixed Timestep");
    EXPECT_EQ(transfer.fields[1].first, "Maximum Allowed Timestep");
    EXPECT_EQ(transfer.fields[2].first, "m_TimeScale");
}

TEST_F(TimeManagerTest, StreamFormIsThreeFloats) {
    time->SetFixedDeltaTime(0.01f);
    time->SetMaximumTimestep(0.5f);
    time->SetTimeScale(2.0f);
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    time->TransferWrite(write);
    // The writer is cached, so it is completed before the bytes are looked at.
    write.GetCachedWriter().CompleteWriting();
    // Three floats of 4 bytes each, with no names, padding or base class data between them.
    ASSERT_EQ(bytes.size(), 12u);
    float values[3];
    std::memcpy(values, bytes.data(), sizeof values);
    EXPECT_EQ(values[0], 0.01f);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(values[2], 2.0f);

    // A new manager holds 0.02, 0.3333 and 1, none of which equals the written values, so the
    // checks below can pass only if the read worked.
    auto* other = static_cast<TimeManager*>(
        CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    other->TransferRead(read);
    read.GetCachedReader().End();
    EXPECT_EQ(other->GetFixedDeltaTime(), 0.01f);
    EXPECT_EQ(other->GetMaximumTimestep(), 0.5f);
    EXPECT_EQ(other->GetTimeScale(), 2.0f);
    // TearDown destroys only the fixture's own manager.
    DestroySingleObject(other);
}

// Stored values that are not finite: the fixed timestep takes its floor, the maximum timestep
// and the time scale their defaults (NaN passes the clamps), and the clock stays finite.
TEST_F(TimeManagerTest, StoredValuesThatAreNotFiniteTakeTheDefaults) {
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        const float stored[3] = {bad, bad, bad};
        std::vector<std::uint8_t> bytes(sizeof stored);
        std::memcpy(bytes.data(), stored, sizeof stored);
        auto* other = static_cast<TimeManager*>(CreateObjectFromClassID(
            TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        other->TransferRead(read);
        read.GetCachedReader().End();
        // Reading stores the raw values. The limits come before awaking, so that the fields
        // derived from the fixed step are worked out from a finite one.
        other->CheckConsistency();
        other->AwakeFromLoad(kDefaultAwakeFromLoad);
        // The comparison is false for NaN, which therefore shares the floor with negative
        // infinity, while positive infinity is cut to the upper limit of 10.
        EXPECT_EQ(other->GetFixedDeltaTime(), bad > 0.0f ? 10.0f : 0.0001f) << bad;
        // Positive infinity first takes the default 0.3333 and is then raised to the fixed step,
        // which is 10 in that case.
        EXPECT_EQ(other->GetMaximumTimestep(), bad > 0.0f ? 10.0f : 0.33333334f) << bad;
        EXPECT_EQ(other->GetTimeScale(), 1.0f) << bad;
        SetManagerInContext(kTimeManager, other);
        // The four times cover the standing first frame, the 0.02 frame and two measured ones.
        for (double now : {100.0, 100.5, 101.0, 105.0}) {
            SetFakeClock(now);
            other->Update();
            EXPECT_TRUE(std::isfinite(other->GetCurTime())) << bad << " " << now;
            EXPECT_TRUE(std::isfinite(other->GetDeltaTime())) << bad << " " << now;
        }
        // The fixture's manager returns to the slot before the other one is destroyed.
        SetManagerInContext(kTimeManager, time);
        DestroySingleObject(other);
    }
}

TEST_F(TimeManagerTest, RealtimeSinceReset) {
    // No Update runs here: real time is read from the clock directly, as 107.5 - 100.
    SetFakeClock(107.5);
    EXPECT_NEAR(time->GetRealtime(), 7.5, 1e-12);
}

} // namespace

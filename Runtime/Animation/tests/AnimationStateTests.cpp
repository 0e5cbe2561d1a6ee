// Animation states: wrapping, fades, stopping at the end (with and without a fade-out), play
// backwards, times set from scripts, and the event index across loop ends and turns.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimationClip.h"
#include "Animation/AnimationModule.h"
#include "Animation/AnimationState.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// Checks animation time and weight on two levels: WrapTime alone against a table, then whole
// AnimationState objects driven by hand. Apart from the table, the tests build a clip whose curve
// keys give its time range, attach a state to it and step the state with a clock value that grows
// from call to call. A state derives its advance from the difference to the previous clock value,
// so each expectation depends on the updates before it. No behaviour is passed to UpdateTime, so
// events show only through the event index.
TEST(WrapTime, Table) {
    const struct {
        int32_t mode;
        float t, expected;
    } cases[] = {
        {kWrapLoop, 5, 1},
        {kWrapLoop, -0.5f, 1.5f},
        {kWrapLoop, 2, 0},
        {kWrapPingPong, 3, 1},
        {kWrapPingPong, 5, 1},
        {kWrapPingPong, 2, 2},
        {kWrapOnce, 3, 2},
        {kWrapOnce, -1, 0},
        {kWrapClampForever, 3, 2},
        {kWrapClampForever, -1, 0},
        {kWrapDefault, 3, 3},
        {kWrapLoop, 0.5f, 0.5f},
        {7, 9, 9}, // not a wrap mode: unwrapped
    };
    // The range is [0, 2] in each case. Looping repeats every 2, so 5 gives 1 and the end itself
    // gives 0. Ping-pong repeats every 4, so 3 comes back down to 1, 5 is on the way up again at
    // 1, and the end stays 2.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(WrapTime(c.t, 0, 2, c.mode), c.expected) << c.mode << " " << c.t;
    // An empty range cannot loop: its start.
    EXPECT_EQ(WrapTime(3, 1, 1, kWrapLoop), 1.0f);
    EXPECT_EQ(WrapTime(3, 1, 1, kWrapPingPong), 1.0f);
}

class StateTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimationModule()};
        return options;
    }
    // A clip over [start, end] (a float curve from start to end) with events at the times.
    AnimationClip* Clip(float start, float end, std::vector<float> events = {}) {
        // The range is not stored directly but follows from the two curve keys, so a clip without
        // them would not have the start and end the tests count on.
        auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
        clip->m_FloatCurves.resize(1);
        clip->m_FloatCurves[0].curve.AddKey(Keyframe(start, 0));
        clip->m_FloatCurves[0].curve.AddKey(Keyframe(end, 1));
        for (float t : events) {
            // Only the time is filled in, because the tests look at which event is next and never
            // at a call. The events keep the order of the argument, and a test's expected index is
            // a position in that list.
            AnimationEvent event;
            event.time = t;
            clip->m_Events.push_back(event);
        }
        return clip;
    }
    // Gives a running state at full weight, with its clock starting at now. Init alone leaves a
    // state disabled and at weight 0. The caller owns the state but not the clip, which can be
    // destroyed first.
    std::unique_ptr<AnimationState> Play(AnimationClip* clip, int32_t mode, double now = 0) {
        auto state = std::make_unique<AnimationState>();
        state->Init("state", clip, now, mode, false);
        state->SetEnabled(true, now);
        state->SetWeightImmediate(1, false);
        return state;
    }
};

TEST_F(StateTest, InitDefaults) {
    AnimationClip* clip = Clip(0.5f, 3, {1});
    AnimationState state;
    // The clock value 4 is not the state's own time: that starts at 0 and is then clamped to the
    // clip's start.
    state.Init("walk", clip, 4, kWrapOnce, true);
    EXPECT_EQ(state.GetName(), "walk");
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(state.GetWeight(), 0.0f);
    EXPECT_EQ(state.GetSpeed(), 1.0f);
    EXPECT_EQ(state.GetEventIndex(), -1);
    EXPECT_EQ(state.GetDirtyMask(), 3);
    EXPECT_EQ(state.GetWrappedTime(), 0.5f); // time 0 clamped into [0.5, 3]
    EXPECT_EQ(state.GetStopTime(), 3.0f);
    EXPECT_EQ(state.GetLength(), 3.0f); // the end of the range, not its duration
    const uint16_t flags = state.GetFlags();
    EXPECT_EQ(flags & (AnimationState::kIsClone | AnimationState::kHasEvents |
                       AnimationState::kSearchEvent),
              AnimationState::kIsClone | AnimationState::kHasEvents | AnimationState::kSearchEvent);
    // In a ring list, equal next and previous links mean one entry at most, so Init has not added
    // the state twice.
    EXPECT_EQ(clip->GetClipUsers().next, clip->GetClipUsers().prev);
}

TEST_F(StateTest, Fades) {
    AnimationState state;
    state.Init("a", Clip(0, 2), 0, kWrapLoop, false);
    // The speed is the weight still to cover divided by the length: (1 - 0) / 0.5 = 2 per second.
    // Two updates of 0.25 s therefore reach the target exactly and end the fade.
    state.FadeTo(1, 0.5f, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 2.0f);
    EXPECT_EQ(state.UpdateFading(0.25f, false), 0);
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.5f);
    EXPECT_TRUE(state.IsFading());
    state.UpdateFading(0.25f, false);
    EXPECT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FALSE(state.IsFading());

    state.FadeTo(0, 0.0005f, false); // too short: finishes in the next update
    // Dividing -1 by 0.0005 would give -2000. A length this short gets a fixed, much steeper speed
    // instead, and the step of 0.016 s then overshoots by far and is held at the target 0.
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), -100000.0f);
    state.UpdateFading(0.016f, false);
    EXPECT_EQ(state.GetWeight(), 0.0f);

    // A longer fade toward the same target does not slow a running one; a new target does.
    state.FadeTo(1, 0.5f, false);
    // On its own this fade would run at 1 / 2 = 0.5 per second, so the 2 expected next is the
    // speed of the earlier call.
    state.FadeTo(1, 2.0f, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 2.0f);
    // A thousandth of difference is enough to count as a new target. The weight is still 0, as no
    // update ran in between, so the whole 1.001 is spread over 2 seconds.
    state.FadeTo(1.001f, 2.0f, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 1.001f / 2.0f);
}

TEST_F(StateTest, OnceStopsAtTheEnd) {
    AnimationClip* clip = Clip(0, 2);
    auto state = Play(clip, kWrapOnce);
    EXPECT_EQ(state->UpdateTime(1.5, nullptr), 0);
    EXPECT_TRUE(state->IsEnabled());
    // A result of 1 reports that the state stopped in this update. The time it stopped at is kept
    // apart as the stop sample time, because time and weight are both reset to 0.
    EXPECT_EQ(state->UpdateTime(2.25, nullptr), 1);
    EXPECT_FALSE(state->IsEnabled());
    EXPECT_EQ(state->GetStopSampleTime(), 2.0f);
    EXPECT_EQ(state->GetTime(), 0.0);
    EXPECT_EQ(state->GetWeight(), 0.0f);
}

TEST_F(StateTest, OnceFadesOutBeforeTheEnd) {
    AnimationClip* clip = Clip(0, 2);
    auto state = Play(clip, kWrapOnce);
    // With the end at 2, the fade-out begins at 1.5 and runs at 1 / 0.5 = 2 per second.
    state->SetStopFadeLength(0.5f);
    EXPECT_EQ(state->UpdateTime(1.4, nullptr), 0);
    EXPECT_EQ(state->GetWeight(), 1.0f);
    // Time 1.6 passes 2 - 0.5 by 0.1: the weight falls by 2 x (0.1 + 0.2).
    EXPECT_EQ(state->UpdateTime(1.6, nullptr), 0);
    EXPECT_NEAR(state->GetWeight(), 1.0f - 2.0f * (0.1f + 0.2f), 1e-5f);
    EXPECT_TRUE(state->IsEnabled());
    // Then by 2 per second of the manager's time.
    EXPECT_EQ(state->UpdateTime(1.7, nullptr), 0);
    EXPECT_NEAR(state->GetWeight(), 0.2f, 1e-5f);
    // Another 0.2 s would take 0.4 off the remaining 0.2, so the weight is held at 0. The state
    // stops here, at 1.9, without reaching the end at 2.
    EXPECT_EQ(state->UpdateTime(1.9, nullptr), 1);
    EXPECT_FALSE(state->IsEnabled());
    EXPECT_EQ(state->GetWeight(), 0.0f);
}

TEST_F(StateTest, BackwardsStopsAtTheStart) {
    AnimationClip* clip = Clip(0, 2);
    auto state = Play(clip, kWrapOnce);
    state->SetTime(1.0);
    state->ChangeSpeed(-1);
    // Playing backwards makes the start of the range the point to stop at.
    EXPECT_EQ(state->GetStopTime(), 0.0f);
    EXPECT_EQ(state->UpdateTime(0.5, nullptr), 0);
    EXPECT_FLOAT_EQ(state->GetWrappedTime(), 0.5f);
    // The clock moves on by 0.75, which takes the time from 0.5 to -0.25 and so past the start.
    EXPECT_EQ(state->UpdateTime(1.25, nullptr), 1);
    EXPECT_FALSE(state->IsEnabled());
}

TEST_F(StateTest, LoopsNeverStopAndScriptTimes) {
    AnimationClip* clip = Clip(0, 2);
    auto state = Play(clip, kWrapLoop);
    state->SetTime(5);
    // The state's time keeps the value it was set to, and only the wrapped time is folded into the
    // clip: 5 - 2 x 2 = 1.
    EXPECT_EQ(state->GetTime(), 5.0);
    EXPECT_EQ(state->GetWrappedTime(), 1.0f);
    for (double now = 0.5; now < 10; now += 0.5)
        EXPECT_EQ(state->UpdateTime(now, nullptr), 0);
    EXPECT_TRUE(state->IsEnabled());
    // The last clock value is 9.5, so the time reaches 14.5, which wraps to 0.5.
    EXPECT_NEAR(state->GetWrappedTime(), std::fmod(5.0 + 9.5, 2.0), 1e-5);

    // Enabling takes the current time: an update at that same time does not advance.
    state->Stop();
    state->SetEnabled(true, 20);
    state->UpdateTime(20, nullptr);
    // The 14.5 reached before the stop is gone, and the 10.5 s between the clock values 9.5 and 20
    // are not added either.
    EXPECT_EQ(state->GetTime(), 0.0);
}

TEST_F(StateTest, UnknownWrapModeIsReportedOnce) {
    AnimationClip* clip = Clip(0, 2);
    auto state = Play(clip, 3);
    // The capture starts after the state is set up, so the single message must come from the nine
    // updates that follow.
    EngineLogCapture log;
    for (double now = 0.5; now < 5; now += 0.5)
        state->UpdateTime(now, nullptr);
    EXPECT_EQ(log.Count("Unknown wrapMode"), 1);
    EXPECT_FLOAT_EQ(state->GetWrappedTime(), 4.5f); // runs on unwrapped
    EXPECT_TRUE(state->IsEnabled());
}

TEST_F(StateTest, EventIndexAcrossLoopEnds) {
    AnimationClip* clip = Clip(0, 1, {0.2f, 0.9f});
    // Both cases start from 0.8 and cross the loop end. Going to 1.3 wraps to 0.3, past 0.2, so
    // 0.9 is next; going to 1.1 wraps to 0.1, where 0.2 is still ahead.
    const struct {
        double to;
        int32_t index;
    } cases[] = {{1.3, 1}, {1.1, 0}};
    for (const auto& c : cases) {
        auto state = Play(clip, kWrapLoop);
        state->UpdateTime(0.8, nullptr); // passes 0.2: next is 0.9
        EXPECT_EQ(state->GetEventIndex(), 1);
        state->UpdateTime(c.to, nullptr);
        EXPECT_EQ(state->GetEventIndex(), c.index) << c.to;
    }
    // Backwards from 0.1 to -0.2: wraps to 0.8; the next event going down is 0.2 (index 0).
    auto back = Play(clip, kWrapLoop);
    back->SetTime(0.1);
    back->ChangeSpeed(-1);
    back->UpdateTime(0.3, nullptr);
    EXPECT_NEAR(back->GetWrappedTime(), 0.8f, 1e-5f);
    EXPECT_EQ(back->GetEventIndex(), 0);
}

TEST_F(StateTest, DestroyedClipLeavesItsStatesWithoutIt) {
    AnimationClip* clip = Clip(0, 1, {0.5f});
    auto state = Play(clip, kWrapLoop);
    // A new state starts out dirty, so the mask is cleared first. The rebind bit found below can
    // then only come from the clip's destruction.
    state->ClearDirtyMask();
    DestroySingleObject(clip);
    EXPECT_EQ(state->GetClip(), nullptr);
    EXPECT_EQ(state->GetFlags() & AnimationState::kHasEvents, 0);
    EXPECT_EQ(state->GetDirtyMask() & AnimationState::kRebind, AnimationState::kRebind);
    EXPECT_EQ(state->UpdateTime(0.5, nullptr), 0); // runs on without a clip
}

TEST_F(StateTest, StopSample) {
    AnimationClip* clip = Clip(0, 2);
    auto state = Play(clip, kWrapOnce);
    state->UpdateTime(2.5, nullptr);
    ASSERT_FALSE(state->IsEnabled());
    // Stopping left the state disabled, at time 0 and weight 0. This brings it back for a moment
    // at the remembered stop time 2 with a weight above 0, so that the end of the clip can still
    // be sampled.
    state->BeginStopSample();
    EXPECT_TRUE(state->IsEnabled());
    EXPECT_EQ(state->GetWrappedTime(), 2.0f);
    EXPECT_GT(state->GetWeight(), 0.0001f);
    // Must follow each BeginStopSample: otherwise the finished state would stay enabled at the
    // clip's end.
    state->EndStopSample();
    EXPECT_FALSE(state->IsEnabled());
    EXPECT_EQ(state->GetWrappedTime(), 0.0f);
    EXPECT_EQ(state->GetWeight(), 0.0f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

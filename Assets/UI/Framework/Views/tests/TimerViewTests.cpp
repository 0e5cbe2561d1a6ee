/*
 * Drives two frame-based components and compares the log: a timer view that raises tick, update
 * and pause events, and a component that runs stored calls a set number of frames after Restart().
 * The stored calls stay in place after they have run, so a later Restart() plays them again until
 * Clear() removes them.
 */
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "ViewTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

TEST_F(ViewTest, TimerViewTicksThenUpdatesEachFrameAndReportsPauses) {
    auto clock = go->AddComponent<ClockView>();
    clock->add_OnUpdate(System::Action<>::Static([] { Log().push_back("update"); }));
    // A zero step is logged under its own name, so the plain ticks expected below also prove that
    // the frame time is positive.
    clock->add_OnTick(System::Action<float>::Static(
        [](float dt) { Log().push_back(dt > 0.0f ? "tick" : "tick zero"); }));
    clock->add_OnLateUpdate(System::Action<>::Static([] { Log().push_back("late"); }));
    clock->add_OnPause(System::Action<bool>::Static(
        [](bool paused) { Log().push_back(paused ? "pause" : "resume"); }));
    Log().clear();
    Frame();
    Frame();
    EXPECT_EQ(Log(), (Strings{"tick", "update", "tick", "update"}));
    Log().clear();
    clock->OnApplicationPause(true);
    clock->OnApplicationPause(false);
    EXPECT_EQ(Log(), (Strings{"pause", "resume"}));
}

TEST_F(ViewTest, DelayedCallsRunOncePerArming) {
    auto delay = go->AddComponent<DelayDelegateCall>();
    delay->Add(1, System::Action<>::Static([] { Log().push_back("f1"); }));
    delay->Add(2, System::Action<>::Static([] { Log().push_back("f2"); }));
    // A delay of 0 is accepted, but the call does not fire even once the component is armed.
    delay->Add(0, System::Action<>::Static([] { Log().push_back("never"); }));
    Frame();
    Frame();
    EXPECT_TRUE(Log().empty()); // not armed
    delay->Restart();
    delay->Restart(); // twice within one frame: once
    Frame();
    EXPECT_EQ(Log(), (Strings{"f1"}));
    Frame();
    Frame();
    EXPECT_EQ(Log(), (Strings{"f1", "f2"}));
    delay->Restart();
    Frame();
    // f1 has run and f2 has one frame left. Restarting gives f1 in the next frame and f2 in the
    // one after, hence f1, f1, f2 at the end of the log.
    delay->Restart(); // re-armed before f2 ran: its countdown starts again
    Frame();
    Frame();
    EXPECT_EQ(Log(), (Strings{"f1", "f2", "f1", "f1", "f2"}));
    delay->Clear();
    delay->Restart();
    Frame();
    Frame();
    // The five entries are from before: arming after Clear() adds none.
    EXPECT_EQ(Log().size(), 5u);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests

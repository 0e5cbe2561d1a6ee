// One frame of the player loop as a recorded call list: the fixed order of the stages, the
// fixed-step loop with 0, 1 and several steps, time scale 0, recursion, lost and recovering
// devices, a resolution change, the mouse-event pass and exact frame timings on an injected
// clock.
#include "PlayerTestSupport.h"

#include "Core/BaseObject/GameManager.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Input/InputManager.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerClock.h"
#include "Player/PlayerLoop.h"
#include "Scene/DelayedCallManager.h"
#include "Testing/FakeClock.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"
#include "Utilities/ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// Slot callbacks are plain function pointers and cannot carry the fixture, so they reach its
// recorder through this pointer. It is set while a PlayerLoopTest exists and null otherwise.
RecordingModules* g_Recorder = nullptr;

// A slot callback takes no argument, so each slot gets its own instantiation with the number built
// in.
template <int Slot> void RecordSlot() {
    g_Recorder->Record("slot " + std::to_string(Slot));
}

template <size_t... Slots> void FillSlots(std::index_sequence<Slots...>) {
    ((GetPlayerLoopCallbacks().slots[Slots] = &RecordSlot<static_cast<int>(Slots)>), ...);
}

// Records the masks the loop runs, then runs the calls as the real manager does.
class RecordingDelayedCalls : public DelayedCallManager {
public:
    RecordingDelayedCalls(MemLabelId label, ObjectCreationMode mode)
        : DelayedCallManager(label, mode) {}
    void Update(int mask) override {
        g_Recorder->Record("delayed " + std::to_string(mask));
        DelayedCallManager::Update(mask);
    }
};

class RecordingScripts : public NullScriptingBridge {
public:
    // `used` is logged as a number, so a frame in which the GUI used the last event shows 1 and an
    // ordinary one 0.
    bool SendMouseEvents(int used, int mode) override {
        g_Recorder->Record("scripts.SendMouseEvents(" + std::to_string(used) + "," +
                           std::to_string(mode) + ")");
        return true;
    }
};

// A rendered frame calls the hook twice, before the skinning and after the message queue, so a
// test that compares with ExpectedFrame has to pass one.
class RecordingHook : public PlayerLoopHook {
public:
    void Call() override { g_Recorder->Record("hook"); }
};

uint64_t g_AbsoluteNow = 0;
// Every reading moves the clock, so a stage timed by one reading at its start and one at its end
// measures exactly 10, however long it really took.
uint64_t TickingClock() {
    g_AbsoluteNow += 10;
    return g_AbsoluteNow;
}

// Builds a world whose modules, slots, script bridge and delayed calls all write into one call
// list, with time driven by a fake clock. Each test advances that clock, runs PlayerLoop and
// compares the list.
class PlayerLoopTest : public ::testing::Test {
protected:
    PlayerLoopTest() {
        g_Recorder = &modules;
        SetFakeClock(0.0);
        SetTimeSinceStartupSource(&FakeClockNow);
        // Refills every slot, so a callback that an earlier test replaced or set to null does not
        // carry over.
        FillSlots(std::make_index_sequence<kPlayerLoopSlotCount>());
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManager, time);
        // Made with new because the object factory would produce the plain manager, which records
        // nothing.
        delayed = new RecordingDelayedCalls(kMemBaseObject, kCreateObjectDefault);
        SetManagerInContext(kDelayedCallManager, delayed);
        input = static_cast<InputManager*>(CreateGameManagerFromCode(InputManager::kClassID));
        SetManagerInContext(kInputManager, input);
        build = static_cast<BuildSettings*>(CreateGameManagerFromCode(BuildSettings::kClassID));
        SetManagerInContext(kBuildSettings, build);
        // Two frames bring the clocks out of their reset state.
        PlayerLoop(false, true, nullptr);
        PlayerLoop(false, true, nullptr);
        // Drops what the two warm-up frames recorded, so each test starts from an empty list.
        // Those frames drew, which matters to tests that depend on the frame before.
        modules.calls.clear();
    }
    ~PlayerLoopTest() override {
        SetAbsoluteTimeSource(nullptr);
        for (int slot : {kTimeManager, kDelayedCallManager, kInputManager, kBuildSettings}) {
            // The slot is emptied before its manager is deleted, so the context does not point at
            // a dead object. The delayed-call manager came from new and goes by delete; the others
            // go the way of engine objects.
            Object* manager = GetManagerFromContext(slot);
            SetManagerInContext(slot, nullptr);
            if (slot == kDelayedCallManager)
                delete delayed;
            else
                DeleteObjectInternal(manager);
        }
        g_Recorder = nullptr;
    }

    // The calls between two markers (exclusive).
    std::vector<std::string> Between(const std::string& first, const std::string& last) const {
        // Uses the first match of each marker, looking for `last` from `first` onwards. When one
        // is missing, the single text returned makes the comparison fail with a readable reason.
        auto begin = std::find(modules.calls.begin(), modules.calls.end(), first);
        auto end = std::find(begin, modules.calls.end(), last);
        if (begin == modules.calls.end() || end == modules.calls.end())
            return {"<missing " + first + " or " + last + ">"};
        return std::vector<std::string>(begin + 1, end);
    }
    // "audio.FixedUpdate" opens each fixed step and occurs nowhere else in a frame, so its count
    // is the number of steps.
    int FixedSteps() const {
        return static_cast<int>(
            std::count(modules.calls.begin(), modules.calls.end(), "audio.FixedUpdate"));
    }

    // The order of the members matters, as they are destroyed in reverse. The recorder comes first
    // so that it outlives all that writes to it, and `scripts` stands before the install that
    // refers to it.
    RecordingModules modules;
    RecordingScripts scripts;
    ScopedServiceInstall<ScriptingBridge> scriptsInstalled{ScriptingBridgeSlot(), scripts};
    EngineWorld world{PlayerWorldOptions()};
    EngineLogCapture log;
    TimeManager* time = nullptr;
    RecordingDelayedCalls* delayed = nullptr;
    InputManager* input = nullptr;
    BuildSettings* build = nullptr;
};

std::vector<std::string> FixedStepCalls(int steps) {
    std::vector<std::string> calls;
    for (int i = 0; i < steps; ++i) {
        // Slot 8 runs once ahead of the first step, not once per step: two steps give 1 + 2 * 7 =
        // 15 calls, and no step gives an empty list.
        if (i == 0)
            calls.push_back("slot 8");
        for (const char* call :
             {"audio.FixedUpdate", "slot 3", "slot 13", "slot 4", "slot 10", "slot 0", "delayed 1"})
            calls.push_back(call);
    }
    return calls;
}

// The full list for a frame outside batch mode that renders, draws and has a hook. Tests of other
// frames take entries out of it or add to it, so a change to the order of the loop is entered here
// once.
std::vector<std::string> ExpectedFrame(int steps, bool timeScaleZero) {
    std::vector<std::string> calls = {"screen.ProceduralMaterials",
                                      "screen.MouseInside",
                                      "slot 20",
                                      "platform.PollWebStreams",
                                      "render.SendBecameInvisible",
                                      "screen.GarbageCollectRenderTextures(15)",
                                      "gui.GarbageCollectTextMeshes(5)",
                                      "slot 17",
                                      "delayed 4"};
    // Slot 6 stands between the delayed calls of mask 4 and the platform events, ahead of the
    // place where the fixed steps would run.
    if (timeScaleZero)
        calls.push_back("slot 6");
    calls.push_back("platform.Events");
    for (const std::string& call : FixedStepCalls(steps))
        calls.push_back(call);
    // Some entries repeat on purpose. Slot 13 runs here as well as in each fixed step, and the
    // delayed calls of mask 2 run once before slot 2 and again after the particles begin.
    for (const char* call : {"slot 5",
                             "slot 9",
                             "gui.ProcessQueuedEvents",
                             "scripts.SendMouseEvents(0,1)",
                             "slot 11",
                             "delayed 2",
                             "slot 2",
                             "slot 13",
                             "slot 1",
                             "particles.Begin",
                             "delayed 2",
                             "audio.Update",
                             "slot 7",
                             "particles.End",
                             "hook",
                             "render.Skinning",
                             "platform.SendMessageQueue",
                             "hook",
                             "audio.UpdateVideoTextures",
                             "slot 18",
                             "slot 19",
                             "slot 14",
                             "slot 15",
                             "gfx.BeginFrame",
                             "render.OffscreenCameras",
                             "render.Cameras",
                             "slot 16",
                             "gui.Repaint",
                             "delayed 32",
                             "gfx.EndFrame",
                             "gfx.Present",
                             "render.ClearIntermediate",
                             "gui.ClearEventQueue",
                             "shader.ProcessPendingUnsupported",
                             "platform.GameCenter",
                             "gfx.ResetFrameStats"})
        calls.push_back(call);
    return calls;
}

TEST_F(PlayerLoopTest, FrameStepsInOrderWithZeroOneAndSeveralFixedSteps) {
    struct Case {
        double advance;
        int steps;
    };
    // The fixed step is 0.02 s; the frame clock advances by the real time that passed.
    const Case cases[] = {{0.0, 0}, {0.025, 1}, {0.1, 5}};
    // The clock is not reset between the cases, so their order counts. After the second case 0.025
    // s have passed, which holds one step of 0.02 s; after the third it is 0.125 s, which holds
    // six, and one of them has already run.
    for (const Case& c : cases) {
        modules.calls.clear();
        AdvanceFakeClock(c.advance);
        RecordingHook hook;
        EXPECT_TRUE(PlayerLoop(false, true, &hook));
        EXPECT_EQ(FixedSteps(), c.steps) << c.advance;
        EXPECT_EQ(modules.calls, ExpectedFrame(c.steps, false)) << c.advance;
    }
}

TEST_F(PlayerLoopTest, TimeScaleZeroCallsSlotSixAndRunsNoFixedStep) {
    time->SetTimeScale(0.0f);
    // The same 0.1 s gives five fixed steps at normal scale; here game time stands still and none
    // is due.
    AdvanceFakeClock(0.1);
    RecordingHook hook;
    PlayerLoop(false, true, &hook);
    EXPECT_EQ(modules.calls, ExpectedFrame(0, true));
}

TEST_F(PlayerLoopTest, FrameTimingsOnAnInjectedClock) {
    // Each reading advances the clock by 10 units.
    g_AbsoluteNow = 0;
    SetAbsoluteTimeSource(&TickingClock);
    // The two fixed steps of this frame must not show up below: the present starts a new record,
    // so what was measured before it is gone.
    AdvanceFakeClock(0.045); // two fixed steps
    PlayerLoop(false, true, nullptr);
    // The record after the present holds only the rendering stage of this frame.
    const FrameTimings& after = GetPlayerLoopTimings();
    EXPECT_EQ(after.rendering, 10u);
    EXPECT_EQ(after.behaviourUpdate, 0u);
    EXPECT_EQ(after.fixedSteps, 0);
    // A frame without rendering keeps everything it measured.
    PresentFrame();
    AdvanceFakeClock(0.045);
    // The PresentFrame call above started a fresh record, so the rendering time of the first frame
    // is not counted here. This frame does not present, so its own figures stay readable
    // afterwards.
    PlayerLoop(false, false, nullptr);
    const FrameTimings& kept = GetPlayerLoopTimings();
    EXPECT_EQ(kept.fixedSteps, 2);
    // Each figure is the number of timed passes times 10: two fixed steps make 20, and the five
    // delayed-call passes make 50.
    EXPECT_EQ(kept.fixedBehaviourUpdate, 20u);
    EXPECT_EQ(kept.animation, 30u); // two fixed steps, one pass after Update
    EXPECT_EQ(kept.fixedPhysics, 20u);
    EXPECT_EQ(kept.behaviourUpdate, 20u); // Update and LateUpdate
    EXPECT_EQ(kept.delayedCalls, 50u);    // masks 4, 1, 1, 2, 2
    // Skinning and rendering belong to the stages that a frame without rendering leaves out, so
    // nothing was added to them.
    EXPECT_EQ(kept.skinning, 0u);
    EXPECT_EQ(kept.rendering, 0u);
}

TEST_F(PlayerLoopTest, RecursiveCallLogsOnceAndTheOuterFrameCompletes) {
    // Replaces the recording callback of slot 11, so it has to record the slot itself for the list
    // to match. The inner call returns true but runs no stage; otherwise its entries would appear
    // in the middle of the outer frame.
    GetPlayerLoopCallbacks().slots[kNavigationUpdate] = [] {
        g_Recorder->Record("slot 11");
        EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    };
    AdvanceFakeClock(0.0);
    RecordingHook hook;
    EXPECT_TRUE(PlayerLoop(false, true, &hook));
    EXPECT_EQ(log.CountExact("PlayerLoop called recursively!"), 1);
    EXPECT_EQ(modules.calls, ExpectedFrame(0, false));
}

TEST_F(PlayerLoopTest, LostDeviceSkipsTheFrameAndARecoveredOneRenders) {
    modules.valid = false;
    modules.recovers = false;
    EXPECT_FALSE(PlayerLoop(false, true, nullptr));
    // The device is checked before any stage: the failed recovery is the only entry and the loop
    // returns false.
    EXPECT_EQ(modules.calls, std::vector<std::string>{"gfx.HandleInvalidState:lost"});
    EXPECT_EQ(log.Count("Skipped frame because GfxDevice is in invalid state (device lost)"), 1);

    modules.calls.clear();
    modules.recovers = true;
    RecordingHook hook;
    EXPECT_TRUE(PlayerLoop(false, true, &hook));
    std::vector<std::string> expected = ExpectedFrame(0, false);
    // A recovered device does not cost a frame. The recovery is recorded first and the whole frame
    // follows, with no fixed step because the clock has not moved.
    expected.insert(expected.begin(), "gfx.HandleInvalidState:recovered");
    EXPECT_EQ(modules.calls, expected);
}

TEST_F(PlayerLoopTest, DeviceLostWhileRenderingSkipsOnlyTheRendering) {
    // Slot 15 is the last stage before the drawing. Losing the device here gets the frame past the
    // check at its start, so that the loss is first noticed in the render step.
    GetPlayerLoopCallbacks().slots[kCanvasPass15] = [] {
        g_Recorder->Record("slot 15");
        g_Recorder->valid = false;
    };
    // Still true, unlike a loss at the start of the frame: the updates have run and only the
    // drawing is dropped. "delayed 32" serves as the end marker below, so those calls must still
    // come.
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(Between("slot 15", "delayed 32"),
              (std::vector<std::string>{"gfx.BeginFrame", "gfx.HandleInvalidState:lost"}));
    // Only part of the message is given; the full text also ends in "(device lost)".
    EXPECT_EQ(log.Count("Skipped rendering frame because GfxDevice is in invalid state"), 1);
}

TEST_F(PlayerLoopTest, ResolutionChangeClearsFrameBegun) {
    // Drawing outside the loop begins a device frame and leaves it open, which gives the flag a
    // value that the loop can clear.
    RenderFrame();
    EXPECT_TRUE(IsPlayerFrameBegun());
    PlayerLoop(true, false, nullptr); // batch mode: no render step of its own
    EXPECT_TRUE(IsPlayerFrameBegun());
    // The two batch frames differ in nothing but this pending change, so the cleared flag can only
    // come from it.
    modules.resolutionChangePending = true;
    PlayerLoop(true, false, nullptr);
    EXPECT_FALSE(IsPlayerFrameBegun());
    // The next frame begins a new device frame.
    modules.calls.clear();
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(std::count(modules.calls.begin(), modules.calls.end(), "gfx.BeginFrame"), 1);
}

TEST_F(PlayerLoopTest, MouseEventPassFollowsTheBuildSettingsAndTheGUI) {
    // With mouse events switched off in the build settings, the scripts get no call at all, not
    // one with other arguments.
    build->usesOnMouseEvents = false;
    PlayerLoop(false, true, nullptr);
    EXPECT_TRUE(modules.CallsStartingWith("scripts.").empty());
    build->usesOnMouseEvents = true;
    modules.lastEventUsed = true;
    // x = 700 lies beyond the width of 640. The pass to the scripts still runs with the mouse
    // outside; only the screen's own entry changes.
    input->SetMousePosition(Vector2f(700.0f, 10.0f)); // outside the 640 x 480 screen
    modules.calls.clear();
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(modules.CallsStartingWith("scripts."),
              std::vector<std::string>{"scripts.SendMouseEvents(1,1)"});
    EXPECT_EQ(modules.CallsStartingWith("screen.Mouse"),
              std::vector<std::string>{"screen.MouseOutside"});
}

TEST_F(PlayerLoopTest, BatchModeAndNoRenderingLeaveOutTheirStages) {
    PlayerLoop(true, true, nullptr);
    EXPECT_TRUE(modules.CallsStartingWith("screen.Mouse").empty());
    EXPECT_TRUE(modules.CallsStartingWith("gfx.BeginFrame").empty());
    EXPECT_TRUE(modules.CallsStartingWith("gfx.Present").empty());
    // Batch mode draws nothing but keeps the delayed calls of mask 32. Switching rendering off
    // drops those too, as the second half of the test shows.
    EXPECT_EQ(modules.CallsStartingWith("delayed 32").size(), 1u);
    modules.calls.clear();
    PlayerLoop(false, false, nullptr);
    for (const char* absent : {"render.SendBecameInvisible", "render.Skinning", "slot 7",
                               "audio.UpdateVideoTextures", "gfx.BeginFrame", "delayed 32"})
        EXPECT_TRUE(modules.CallsStartingWith(absent).empty()) << absent;
}

// Answers from `draw` and records what the loop asks and reports.
class RecordingDrawPolicy : public PlayerDrawPolicy {
public:
    bool ShouldDraw() override {
        g_Recorder->Record("policy.ShouldDraw");
        return draw;
    }
    // Told about the step whether it drew or not. The second argument is left out of the list
    // because its value would differ between runs.
    void DidRenderStep(bool drew, uint64_t) override {
        g_Recorder->Record(drew ? "policy.Drew" : "policy.Undrawn");
    }
    bool draw = true;
};

// The frame the policy answers for: the full frame without `absent`, the policy asked before
// the drawing and told at the end of the render step (after the present, if any).
std::vector<std::string> FrameWithPolicy(const std::vector<std::string>& absent, bool asked,
                                         const char* told) {
    std::vector<std::string> calls;
    for (const std::string& call : ExpectedFrame(0, false)) {
        if (std::find(absent.begin(), absent.end(), call) != absent.end())
            continue;
        calls.push_back(call);
        // The question comes right after slot 15, so the answer can still keep the device frame
        // from beginning.
        if (call == "slot 15" && asked)
            calls.push_back("policy.ShouldDraw");
    }
    auto end = std::find(calls.begin(), calls.end(), "gfx.Present");
    if (end == calls.end())
        end = std::find(calls.begin(), calls.end(), "delayed 32");
    // Inserts behind the entry found. One of the two markers has to be left in the list, so
    // `absent` must not name both "gfx.Present" and "delayed 32".
    calls.insert(end + 1, told);
    return calls;
}

TEST_F(PlayerLoopTest, AnUndrawnFrameRunsEveryStepButTheDrawing) {
    RecordingDrawPolicy policy;
    RecordingHook hook;
    SetPlayerDrawPolicy(&policy);
    // Only these entries vanish when the policy says no. The delayed calls, the clearing of
    // intermediate textures and the rest of the frame still run.
    const std::vector<std::string> drawing = {"gfx.BeginFrame", "render.OffscreenCameras",
                                              "render.Cameras", "slot 16",
                                              "gui.Repaint",    "gfx.EndFrame",
                                              "gfx.Present"};
    std::vector<std::string> drawingAndInvisible = drawing;
    drawingAndInvisible.push_back("render.SendBecameInvisible");
    struct Case {
        bool draw;
        std::vector<std::string> absent; // after the frames before it in the table
        const char* told;
    };
    // The rows are consecutive frames, not separate cases. "render.SendBecameInvisible" depends on
    // the frame before: row 0 has it because the warm-up frames drew, rows 1 and 2 lack it because
    // they follow an undrawn frame, and row 3 has it again after row 2 drew.
    const Case cases[] = {
        {false, drawing, "policy.Undrawn"},
        // Nothing was culled in the frame before: no renderer became invisible.
        {false, drawingAndInvisible, "policy.Undrawn"},
        {true, {"render.SendBecameInvisible"}, "policy.Drew"},
        {true, {}, "policy.Drew"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        modules.calls.clear();
        policy.draw = cases[i].draw;
        EXPECT_TRUE(PlayerLoop(false, true, &hook));
        EXPECT_EQ(modules.calls, FrameWithPolicy(cases[i].absent, true, cases[i].told))
            << "frame " << i;
    }
    // A frame that captures a picture draws without asking.
    policy.draw = false;
    modules.calls.clear();
    QueueScreenshot("never-written.png", 1); // no capture backend: the capture fails
    PlayerLoop(false, true, &hook);
    EXPECT_FALSE(HasPendingScreenshot());
    // The policy would have said no, yet the frame is complete: the pending capture forces the
    // drawing, the question is skipped and the policy is still told that the frame drew.
    EXPECT_EQ(modules.calls, FrameWithPolicy({}, false, "policy.Drew"));
    // Without a policy every frame draws; batch frames never ask.
    SetPlayerDrawPolicy(nullptr);
    modules.calls.clear();
    PlayerLoop(false, true, &hook);
    EXPECT_EQ(modules.calls, ExpectedFrame(0, false));
    SetPlayerDrawPolicy(&policy);
    modules.calls.clear();
    PlayerLoop(true, true, nullptr);
    EXPECT_TRUE(modules.CallsStartingWith("policy.").empty());
    // The loop holds a bare pointer to this local policy, so it has to be taken back before the
    // test ends.
    SetPlayerDrawPolicy(nullptr);
}

// The loop captures a pending request only from a frame it drew; an undrawn frame leaves the
// request for the next drawn one. (No capture backend: a capture that runs fails and consumes
// the request, so a consumed request shows the capture ran.)
TEST_F(PlayerLoopTest, OnlyADrawnFrameTakesAPendingCapture) {
    struct Case {
        const char* name;
        bool batchMode;
        bool deviceLostWhileRendering;
        bool leftPending;
    };
    const Case cases[] = {
        {"drawn", false, false, false},
        {"batch mode", true, false, true},
        {"device lost while rendering", false, true, true},
    };
    // Each round ends with a drawn frame that uses up the request, so no case inherits one from
    // the case before.
    for (const Case& c : cases) {
        // As slot 15 precedes the drawing, the device is lost after the frame has started but
        // before anything could be captured.
        if (c.deviceLostWhileRendering)
            GetPlayerLoopCallbacks().slots[kCanvasPass15] = [] { g_Recorder->valid = false; };
        QueueScreenshot("never-written.png", 1);
        PlayerLoop(c.batchMode, true, nullptr);
        EXPECT_EQ(HasPendingScreenshot(), c.leftPending) << c.name;
        // Puts back both things a case may have changed. Without a valid device the next frame
        // could not draw and the request would stay.
        GetPlayerLoopCallbacks().slots[kCanvasPass15] = &RecordSlot<kCanvasPass15>;
        modules.valid = true;
        // The next drawn frame takes what was left.
        PlayerLoop(false, true, nullptr);
        EXPECT_FALSE(HasPendingScreenshot()) << c.name;
    }
}

TEST_F(PlayerLoopTest, TargetFrameRateAndPluginEvents) {
    struct Case {
        int set;
        int effective;
    };
    // The rate sent to the platform is derived: 0 and negative values fall back to 30, 45 passes
    // unchanged and 120 is capped at 60. The getter returns the value as set, so -5 reads back as
    // -5.
    for (const Case& c : {Case{0, 30}, Case{-5, 30}, Case{45, 45}, Case{120, 60}}) {
        modules.calls.clear();
        SetTargetFrameRate(c.set);
        EXPECT_EQ(GetTargetFrameRate(), c.set);
        EXPECT_EQ(modules.calls, std::vector<std::string>{"platform.DisplayLinkRate(" +
                                                          std::to_string(c.effective) + ")"});
    }
    modules.calls.clear();
    IssuePluginEvent(3);
    EXPECT_EQ(modules.calls,
              (std::vector<std::string>{"gfx.BeforePluginEvent", "gfx.AfterPluginEvent"}));
    // Without a device a plugin event does nothing, so not even the call before it is recorded.
    modules.RemoveDevice();
    modules.calls.clear();
    IssuePluginEvent(3);
    EXPECT_TRUE(modules.calls.empty());
}

// The loop's own reports carry their modes: a recursive call is an error (1), a skipped frame
// or rendering a plain log (4).
TEST_F(PlayerLoopTest, TheLoopsReportsCarryTheirModes) {
    // Three frames provoke one report each: a recursive call, a device lost in slot 15, and the
    // same device still lost at the start of the third frame because it may not recover.
    modules.recovers = false;
    GetPlayerLoopCallbacks().slots[kNavigationUpdate] = [] { PlayerLoop(false, true, nullptr); };
    PlayerLoop(false, true, nullptr);
    // An empty slot is passed over, so the following frame runs without the recursion and reaches
    // the render step.
    GetPlayerLoopCallbacks().slots[kNavigationUpdate] = nullptr;
    GetPlayerLoopCallbacks().slots[kCanvasPass15] = [] { g_Recorder->valid = false; };
    PlayerLoop(false, true, nullptr);
    GetPlayerLoopCallbacks().slots[kCanvasPass15] = nullptr;
    PlayerLoop(false, true, nullptr);
    struct Case {
        const char* message;
        int mode;
    };
    const Case cases[] = {
        {"PlayerLoop called recursively!", kLogModeError},
        {"Skipped rendering frame because GfxDevice is in invalid state (device lost)",
         kLogModeLog},
        {"Skipped frame because GfxDevice is in invalid state (device lost)", kLogModeLog},
    };
    const std::vector<CapturedLog> logs = log.Logs();
    for (const Case& c : cases) {
        auto found = std::find_if(logs.begin(), logs.end(),
                                  [&](const CapturedLog& l) { return l.message == c.message; });
        // Stops the test here when the message is missing, because the next line reads through the
        // iterator.
        ASSERT_NE(found, logs.end()) << c.message;
        EXPECT_EQ(found->mode, c.mode) << c.message;
    }
}

// The mouse counts as inside the 640 x 480 screen up to and including its edges.
TEST_F(PlayerLoopTest, TheMouseIsInsideUpToTheScreensEdges) {
    struct Case {
        float x, y;
        const char* expected;
    };
    // Both limits count as inside, so (640, 480) is accepted although the last pixel would have a
    // lower index; half a unit beyond an edge is outside. Each outside row breaks just one of the
    // four limits, so a failure points to the comparison at fault.
    const Case cases[] = {
        {0.0f, 0.0f, "screen.MouseInside"},     {640.0f, 480.0f, "screen.MouseInside"},
        {-0.5f, 10.0f, "screen.MouseOutside"},  {10.0f, -0.5f, "screen.MouseOutside"},
        {640.5f, 10.0f, "screen.MouseOutside"}, {10.0f, 480.5f, "screen.MouseOutside"},
    };
    for (const Case& c : cases) {
        input->SetMousePosition(Vector2f(c.x, c.y));
        modules.calls.clear();
        PlayerLoop(false, true, nullptr);
        EXPECT_EQ(modules.CallsStartingWith("screen.Mouse"), std::vector<std::string>{c.expected})
            << c.x << ", " << c.y;
    }
}

} // namespace

/*
 * Runs a whole frame in PlayerLoop: time and loading first, then input, fixed steps, behaviours,
 * animation and particles, and last rendering, present and clean-up. Work outside the core is
 * reached through the module slots and the g_Callbacks table. File-level state links the stages:
 * the stage timers add to g_Timings, which PresentFrame clears, and g_FrameBegun tells a second
 * RenderFrame before the present not to begin the device frame again. A lost device either ends
 * the frame at its start or makes the later stages that need it drop out.
 */
#include "Player/PlayerLoop.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "ferrox/runtime/Runtime.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Input/InputManager.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerClock.h"
#include "Player/PlayerMemoryReport.h"
#include "Player/PlayerSeams.h"
#include "Player/PreloadManager.h"
#include "Scene/BehaviourManager.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/Renderer/Renderer.h"
#include "Time/TimeManager.h"
#include "Utilities/ScreenCapture.h"

#include <cmath>

namespace {

PlayerLoopCallbacks g_Callbacks;
// A frame without a present leaves its stage times here, so they add up until the next present;
// fixedSteps is overwritten by each full frame instead.
FrameTimings g_Timings;
bool g_InLoop = false;
// True from a completed RenderFrame until the present, a lost device or an applied resolution
// change.
bool g_FrameBegun = false;
// Counts frames run to the end, batch and undrawn ones included; a frame skipped for a lost device
// or a refused recursive call does not count.
int g_FrameCounter = 0;
int g_TargetFrameRate = 0;
PlayerDrawPolicy* g_DrawPolicy = nullptr;
bool g_LastFrameUndrawn = false;

// Adds the time between construction and destruction to one accumulator.
class StageTimer {
public:
    // Keeps a reference into g_Timings, so a stage entered twice adds up: 3 ms of update and 2 ms
    // of late update make behaviourUpdate 5000000 on the nanosecond clock.
    explicit StageTimer(uint64_t& accumulator)
        : m_Accumulator(accumulator), m_Start(GetAbsoluteTime()) {}
    ~StageTimer() { m_Accumulator += GetAbsoluteTime() - m_Start; }
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;

private:
    uint64_t& m_Accumulator;
    uint64_t m_Start;
};

class InLoopGuard {
public:
    InLoopGuard() { g_InLoop = true; }
    ~InLoopGuard() { g_InLoop = false; }
    InLoopGuard(const InLoopGuard&) = delete;
    InLoopGuard& operator=(const InLoopGuard&) = delete;
};

void CallSlot(int slot) {
    // The slot number is not range-checked, so it must be a PlayerLoopSlot below
    // kPlayerLoopSlotCount.
    if (PlayerLoopCallback callback = g_Callbacks.slots[slot])
        callback();
}

void RunDelayedCalls(int mask) {
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr()) {
        StageTimer timer(g_Timings.delayedCalls);
        manager->Update(mask);
    }
}

void LogSkipped(const char* message) {
    LogMessage(message, 0, "", 0, kLogModeLog);
}

bool DeviceIsValid() {
    return GetGfxDevice().IsValidState();
}

void RunFixedSteps(TimeManager* time) {
    int steps = 0;
    // Each true answer is one simulation step to run, so a frame may have none, one or several;
    // without a time manager it has none.
    while (time != nullptr && time->StepFixedTime()) {
        if (steps == 0)
            CallSlot(kPhysicsBeforeFixedSteps);
        ++steps;
        PlayerAudioModuleSlot().Get().FixedUpdate();
        {
            StageTimer timer(g_Timings.fixedBehaviourUpdate);
            GetFixedBehaviourManager().Update();
        }
        {
            StageTimer timer(g_Timings.animation);
            // The legacy slot is called here and again in the per-frame animation stage, so a
            // frame with two fixed steps calls it three times.
            CallSlot(kAnimatorFixedFirstPass);
            CallSlot(kLegacyAnimationUpdate);
        }
        {
            StageTimer timer(g_Timings.fixedPhysics);
            CallSlot(kPhysicsFixedStep);
            CallSlot(kPhysics2DFixedStep);
        }
        CallSlot(kAnimatorFixedSecondPass);
        RunDelayedCalls(kRunFixedFrameRate);
    }
    g_Timings.fixedSteps = steps;
    // Unlike kPhysicsBeforeFixedSteps, these slots are called even when no step ran, so their
    // callbacks cannot assume that one did.
    CallSlot(kPhysicsAfterFixedSteps);
    CallSlot(kPhysics2DAfterFixedSteps);
}

} // namespace

PlayerLoopCallbacks& GetPlayerLoopCallbacks() {
    return g_Callbacks;
}

const FrameTimings& GetPlayerLoopTimings() {
    return g_Timings;
}

bool PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHook* hook) {
    if (g_InLoop) {
        ONDRA_ERROR("PlayerLoop called recursively!");
        return true;
    }
    // Built after the recursion check, so a refused inner call does not clear the flag of the
    // outer frame. The destructor also covers the early return below.
    InLoopGuard guard;
    GfxDevice& device = GetGfxDevice();
    PlayerScreenModule& screen = PlayerScreenModuleSlot().Get();
    PlayerGUIModule& gui = PlayerGUIModuleSlot().Get();
    PlayerRenderModule& render = PlayerRenderModuleSlot().Get();
    PlayerAudioModule& audio = PlayerAudioModuleSlot().Get();
    PlayerParticleModule& particles = PlayerParticleModuleSlot().Get();
    PlayerPlatform& platform = PlayerPlatformSlot().Get();

    // 2. A lost device skips the whole frame unless it comes back.
    if (!device.IsValidState()) {
        g_FrameBegun = false;
        // A recovered device lets the frame go on. Otherwise the return comes before the time
        // update and input processing, so neither advances.
        if (!device.HandleInvalidState()) {
            LogSkipped("Skipped frame because GfxDevice is in invalid state (device lost)");
            return false;
        }
    }
    // 3-4.
    screen.UpdateProceduralMaterials();
    InputManager* input = GetInputManagerPtr();
    if (!batchMode && input != nullptr) {
        const Vector2f& mouse = input->GetMousePosition();
        // The edges count as inside: on a screen 960 wide, x = 960 is inside while 960.5 and -1
        // are outside.
        screen.SetMouseInsideScreen(mouse.x >= 0.0f && mouse.y >= 0.0f &&
                                    mouse.x <= static_cast<float>(screen.GetScreenWidth()) &&
                                    mouse.y <= static_cast<float>(screen.GetScreenHeight()));
    }
    // 5-6.
    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr)
        time->Update();
    CallSlot(kFrameStartAfterTime);
    platform.PollWebStreams();
    UpdatePreloading();
    // 7-8.
    if (performRendering && !g_LastFrameUndrawn)
        render.SendBecameInvisible();
    screen.GarbageCollectRenderTextures(15);
    gui.GarbageCollectTextMeshes(5);
    CallSlot(kCanvasPass17);
    // 9-12.
    if (input != nullptr)
        input->ProcessInput();
    RunDelayedCalls(kRunStartupFrame);
    // A tolerance instead of a test for exact zero, so a scale of 0.0000001 also counts as
    // stopped.
    if (time != nullptr && std::fabs(time->GetTimeScale()) < 1e-6f)
        CallSlot(kPhysicsZeroTimeScale);
    platform.DispatchPendingPlatformEvents();
    // 13.
    RunFixedSteps(time);
    // 14-17.
    const bool textFieldWasActive = platform.IsTextFieldInputActive();
    gui.ProcessQueuedEvents();
    BuildSettings* build = GetBuildSettingsPtr();
    // Must follow ProcessQueuedEvents, since it passes on whether the GUI used the last event.
    if (build != nullptr && build->usesOnMouseEvents)
        ScriptingBridgeSlot().Get().SendMouseEvents(gui.WasLastEventUsed() ? 1 : 0, 1);
    CallSlot(kNavigationUpdate);
    // 18.
    {
        StageTimer timer(g_Timings.behaviourUpdate);
        GetBehaviourManager().Update();
    }
    RunDelayedCalls(kRunDynamicFrameRate);
    {
        StageTimer timer(g_Timings.animation);
        CallSlot(kAnimatorFirstPass);
        CallSlot(kLegacyAnimationUpdate);
        CallSlot(kAnimatorSecondPass);
    }
    // 19-20.
    particles.BeginUpdateAll();
    {
        StageTimer timer(g_Timings.behaviourUpdate);
        GetLateBehaviourManager().Update();
    }
    // The same mask already ran after the first behaviour update, so delayed calls of this kind
    // are served twice a frame.
    RunDelayedCalls(kRunDynamicFrameRate);
    // 21-23.
    audio.Update();
    // Validity is asked again before each stage that needs the device, because it can be lost
    // after the check at the start of the frame.
    if (performRendering && DeviceIsValid())
        CallSlot(kPhysicsCloth);
    // Closes the particle update opened before the late behaviours; late update, delayed calls,
    // audio and cloth all run in between.
    particles.EndUpdateAll();
    Renderer::ProcessUpdateList();
    if (hook != nullptr)
        hook->Call();
    // 24-25.
    if (performRendering && DeviceIsValid()) {
        StageTimer timer(g_Timings.skinning);
        render.UpdateAllSkinnedMeshes();
    }
    platform.DispatchSendMessageQueue();
    GetUpdateManager().Update();
    if (hook != nullptr)
        hook->Call();
    // 26-27.
    if (performRendering && DeviceIsValid())
        audio.UpdateVideoTextures();
    CallSlot(kCanvasPass18);
    CallSlot(kCanvasWillRenderCanvases);
    CallSlot(kCanvasPass14);
    CallSlot(kCanvasPass15);
    // 28. The rendering time lands in the record after the present zeroed it, so the next
    // present reports it.
    if (performRendering) {
        const uint64_t start = GetAbsoluteTime();
        // The order of the tests matters: the policy is not asked in batch mode or while a
        // screenshot is pending, so a waiting capture forces a draw.
        const bool draw = !batchMode && (g_DrawPolicy == nullptr || HasPendingScreenshot() ||
                                         g_DrawPolicy->ShouldDraw());
        // Only a refusal by the policy counts as undrawn. Batch mode and a device lost in
        // RenderFrame leave this false, so the next rendering frame sends its became-invisible
        // messages.
        g_LastFrameUndrawn = !batchMode && !draw;
        const bool drawn = draw && RenderFrame();
        // Only a drawn frame is captured: an undrawn one (batch mode, a lost device) would give
        // whatever the back buffer last held, so the request waits for the next drawn frame.
        if (drawn && HasPendingScreenshot())
            CaptureScreenshot();
        // Called directly, not through RunDelayedCalls: this time belongs to the rendering
        // duration, and a value added to delayedCalls here would be wiped by the present below.
        if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
            manager->Update(kEndOfFrame);
        // The capture and the end-of-frame calls come before the present, while the drawn image is
        // still in the back buffer.
        if (draw) {
            device.EndFrame();
            PresentFrame();
        }
        const uint64_t duration = GetAbsoluteTime() - start;
        g_Timings.rendering += duration;
        if (g_DrawPolicy != nullptr && !batchMode)
            g_DrawPolicy->DidRenderStep(draw, duration);
    } else {
        g_LastFrameUndrawn = false;
    }
    // 29-31.
    render.ClearIntermediateRenderers();
    // After a change of resolution the next RenderFrame has to call BeginFrame again, even if an
    // earlier one was never presented.
    if (screen.ApplyPendingResolution())
        g_FrameBegun = false;
    if (input != nullptr)
        input->ClearFrameState();
    gui.ClearEventQueue();
    // 32-35.
    ++g_FrameCounter;
    PlayerShaderModuleSlot().Get().ProcessPendingUnsupported();
    // Compares with the state taken before the GUI events, so input is reset only in the frame in
    // which a text field becomes active, not while it stays active.
    if (!textFieldWasActive && platform.IsTextFieldInputActive() && input != nullptr)
        input->ResetInput();
    MemoryManagerFrameMaintenance(false);
    MemoryReportFrame();
    platform.ProcessGameCenterCallbacks();
    // The end of the frame is the script run time's safe point: releases queued by other
    // threads run and a wanted cycle collection happens here, on the main thread, never
    // inside an ordinary release.
    ferrox::RunSafePoint();
    device.ResetFrameStats();
    return true;
}

void SetPlayerDrawPolicy(PlayerDrawPolicy* policy) {
    g_DrawPolicy = policy;
}

bool RenderFrame() {
    GfxDevice& device = GetGfxDevice();
    // Repeats until the device is valid. If it is lost in BeginFrame and then recovers, BeginFrame
    // runs again, because g_FrameBegun is set only after drawing.
    for (;;) {
        if (!g_FrameBegun)
            device.BeginFrame();
        if (device.IsValidState())
            break;
        if (!device.HandleInvalidState()) {
            LogSkipped("Skipped rendering frame because GfxDevice is in invalid state (device "
                       "lost)");
            return false;
        }
    }
    PlayerRenderModule& render = PlayerRenderModuleSlot().Get();
    render.RenderOffscreenCameras();
    render.RenderCameras();
    CallSlot(kCanvasRenderOverlays);
    PlayerGUIModuleSlot().Get().Repaint();
    g_FrameBegun = true;
    return true;
}

void PresentFrame() {
    GetGfxDevice().PresentFrame();
    g_FrameBegun = false;
    g_Timings = FrameTimings();
}

void IssuePluginEvent(int eventID) {
    if (!IsGfxDevice())
        return;
    // No render plugin registers with this player: the list of callbacks is empty, so the
    // event number reaches no one.
    (void)eventID;
    GfxDevice& device = GetGfxDevice();
    device.BeforePluginEvent();
    device.AfterPluginEvent();
}

void SetTargetFrameRate(int framesPerSecond) {
    g_TargetFrameRate = framesPerSecond;
    // The platform gets the clamped rate while the requested one is kept: 120 is stored and
    // returned as 120, but the display link is set to 60.
    PlayerPlatformSlot().Get().SetDisplayLinkFrameRate(GetEffectiveTargetFrameRate());
}

int GetTargetFrameRate() {
    return g_TargetFrameRate;
}

int GetEffectiveTargetFrameRate() {
    if (g_TargetFrameRate <= 0)
        return 30;
    return g_TargetFrameRate > 60 ? 60 : g_TargetFrameRate;
}

int GetPlayerFrameCounter() {
    return g_FrameCounter;
}

bool IsPlayerFrameBegun() {
    return g_FrameBegun;
}

// The callback table is emptied, so modules must write their slots again before the next frame.
// The draw policy stays set; its owner must clear it with SetPlayerDrawPolicy before destroying
// it.
void ResetPlayerLoopState() {
    g_Callbacks = PlayerLoopCallbacks();
    g_Timings = FrameTimings();
    g_InLoop = false;
    g_FrameBegun = false;
    g_FrameCounter = 0;
    g_TargetFrameRate = 0;
    g_LastFrameUndrawn = false;
}

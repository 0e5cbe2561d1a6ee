#pragma once
// One frame of the engine: time, loading, input, the fixed-step simulation, the behaviours'
// callbacks, animation, particles, audio, rendering and the end-of-frame clean-up, in one
// fixed order. Modules outside the core hook in through the 21 callback slots. Main thread
// only.

#include <cstdint>

using PlayerLoopCallback = void (*)();

enum PlayerLoopSlot : int {
    kAnimatorFixedSecondPass = 0,
    kAnimatorSecondPass = 1,
    kAnimatorFirstPass = 2,
    kAnimatorFixedFirstPass = 3,
    kPhysicsFixedStep = 4,
    kPhysicsAfterFixedSteps = 5,
    kPhysicsZeroTimeScale = 6,
    kPhysicsCloth = 7,
    kPhysicsBeforeFixedSteps = 8,
    kPhysics2DAfterFixedSteps = 9,
    kPhysics2DFixedStep = 10,
    kNavigationUpdate = 11,
    kLegacyAnimationUnused = 12,
    kLegacyAnimationUpdate = 13,
    kCanvasPass14 = 14,
    kCanvasPass15 = 15,
    kCanvasRenderOverlays = 16,
    kCanvasPass17 = 17,
    kCanvasPass18 = 18,
    kCanvasWillRenderCanvases = 19,
    kFrameStartAfterTime = 20,
    kPlayerLoopSlotCount = 21,
};

// Empty slots are skipped. Modules write their slots during their own initialisation.
struct PlayerLoopCallbacks {
    PlayerLoopCallback slots[kPlayerLoopSlotCount] = {};
};
PlayerLoopCallbacks& GetPlayerLoopCallbacks();

// Per-stage times in absolute-clock units, zeroed by PresentFrame.
struct FrameTimings {
    uint64_t fixedBehaviourUpdate = 0;
    uint64_t fixedPhysics = 0;
    uint64_t behaviourUpdate = 0;
    uint64_t delayedCalls = 0;
    uint64_t skinning = 0;
    uint64_t animation = 0;
    uint64_t rendering = 0;
    int32_t fixedSteps = 0;
};
const FrameTimings& GetPlayerLoopTimings();

// Called after the renderers are updated and again after the update manager.
class PlayerLoopHook {
public:
    virtual ~PlayerLoopHook() = default;
    virtual void Call() = 0;
};

// A host's say over drawing (the headless host draws only some frames). Asked at the render
// step of every frame that would draw and has no screenshot pending: false leaves the frame
// undrawn (no cameras, overlays, GUI repaint, screenshot capture, device end of frame or
// present) while every other step, the end-of-frame calls included, runs as usual. The
// frame after an undrawn one sends no became-invisible messages: nothing was culled, so every
// renderer keeps the visibility of the last drawn frame.
class PlayerDrawPolicy {
public:
    virtual ~PlayerDrawPolicy() = default;
    virtual bool ShouldDraw() = 0;
    // After each render step of a frame that could draw: whether it drew and its wall time in
    // absolute-clock units.
    virtual void DidRenderStep(bool drew, uint64_t duration) = 0;
};
// Null (the player's default): every frame draws.
void SetPlayerDrawPolicy(PlayerDrawPolicy* policy);

// False when the frame was skipped because the device is lost; true otherwise (also for
// a refused recursive call).
bool PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHook* hook);
// False when the device was lost and nothing was drawn.
bool RenderFrame();
void PresentFrame();
void IssuePluginEvent(int eventID);

void SetTargetFrameRate(int framesPerSecond);
int GetTargetFrameRate();
// The frame driver's rate: 0 or less means 30, more than 60 means 60.
int GetEffectiveTargetFrameRate();

int GetPlayerFrameCounter();
bool IsPlayerFrameBegun();
// Back to the state before the first frame (engine shutdown).
void ResetPlayerLoopState();

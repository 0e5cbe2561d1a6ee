// What the lower files of the application layer reach above them: the application controller
// (its display manager, view, render delegate and life-cycle state, and the engine's calls
// that end in it) and the device input the frame driver reads. The controller installs itself
// when the host makes it (SetAppController), the host installs its input; without either the
// null answers below are what the lower files did with no controller or input.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>

class DisplayManager;
class RenderPluginDelegate;

// Rendering API numbers.
enum RenderingAPI : int {
    kRenderingAPINone = 0,
    kRenderingAPIOpenGLES2 = 2,
    kRenderingAPIOpenGLES3 = 3,
    kRenderingAPIMetal = 4,
};

// The record the engine's present hands to the controller: the player's stage times of the
// frame (absolute-clock units) and its fixed steps.
struct OndraFrameStats {
    uint64_t fixedBehaviourUpdate = 0;
    uint64_t fixedPhysics = 0;
    uint64_t behaviourUpdate = 0;
    uint64_t delayedCalls = 0;
    uint64_t skinning = 0;
    uint64_t animation = 0;
    uint64_t rendering = 0;
    int32_t fixedSteps = 0;
};

class ApplicationController {
public:
    virtual ~ApplicationController() = default;
    // The main display and its external connections.
    virtual DisplayManager* Displays() = 0;
    // The rendering API the controller selected (none before the selection).
    virtual int SelectedRenderingAPI() = 0;
    // The orientation the main view's content is drawn in.
    virtual int ContentOrientation() = 0;
    // True while the application has resigned active (until it becomes active again).
    virtual bool DidResignActive() = 0;
    virtual RenderPluginDelegate* RenderDelegate() = 0;
    // The engine's calls: the graphics device is made; a frame was presented (or, without a
    // device, a batch frame ran) with its stage times; the target frame rate changed; the
    // allowed orientations changed.
    virtual void GfxInited() = 0;
    virtual void FramePresented(const OndraFrameStats& stats) = 0;
    virtual void BatchFrameCompleted(const OndraFrameStats& stats) = 0;
    virtual void FramerateChanged(int framesPerSecond) = 0;
    virtual void AttemptRotationToDeviceOrientation() = 0;
};

// No controller: no display manager, no rendering API, portrait content, active, no
// delegate; the engine's calls go nowhere.
class NullApplicationController : public ApplicationController {
public:
    DisplayManager* Displays() override { return nullptr; }
    int SelectedRenderingAPI() override { return kRenderingAPINone; }
    int ContentOrientation() override { return 1; }
    bool DidResignActive() override { return false; }
    RenderPluginDelegate* RenderDelegate() override { return nullptr; }
    void GfxInited() override {}
    void FramePresented(const OndraFrameStats&) override {}
    void BatchFrameCompleted(const OndraFrameStats&) override {}
    void FramerateChanged(int) override {}
    void AttemptRotationToDeviceOrientation() override {}
};

ServiceSlot<ApplicationController>& ApplicationControllerSlot();

// Input the frame driver reads before each player-loop pass (touches and sensors), and
// its start-up and clean-up.
class ApplicationInput {
public:
    virtual ~ApplicationInput() = default;
    virtual void StartMotionSensors() = 0;
    virtual void StopMotionSensors() = 0;
    virtual void SetupTouches() = 0;
    virtual void PollMotionSensors() = 0;
    virtual void UpdateTouchPhases() = 0;
    virtual void CleanupInputState() = 0;
};

// No input source.
class NullApplicationInput : public ApplicationInput {
public:
    void StartMotionSensors() override {}
    void StopMotionSensors() override {}
    void SetupTouches() override {}
    void PollMotionSensors() override {}
    void UpdateTouchPhases() override {}
    void CleanupInputState() override {}
};

ServiceSlot<ApplicationInput>& ApplicationInputSlot();

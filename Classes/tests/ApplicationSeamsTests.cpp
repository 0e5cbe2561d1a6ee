// The seams through which the lower files of the application layer reach the controller and
// the device input: the controller installs itself while it is the host's, and each lower
// entry answers from what is installed (a double here), else as with no controller at all.
#include "Classes/ApplicationSeams.h"
#include "Classes/ApplicationServices.h"
#include "Classes/DeviceInput.h"
#include "Classes/HardwareReport.h"
#include "Classes/MovieScreen.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/OndraAppController.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/PlatformScreenManager.h"

#include "Input/MotionInput.h"
#include "InputFeed/InputFeeder.h"
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FrameCountingDelegate : public RenderPluginDelegate {
public:
    bool HandlesRenderEvent(RenderEvent event) const override {
        return event == RenderEvent::kFrameResolved;
    }
    void OnRenderEvent(RenderEvent, const void*) override { ++frames; }
    int frames = 0;
};

class SeamRecordingController : public NullApplicationController {
public:
    DisplayManager* Displays() override { return &displays; }
    int SelectedRenderingAPI() override { return kRenderingAPIOpenGLES3; }
    int ContentOrientation() override { return 3; }
    bool DidResignActive() override { return true; }
    RenderPluginDelegate* RenderDelegate() override { return &delegate; }
    void FramePresented(const OndraFrameStats& stats) override { presented.push_back(stats); }
    void FramerateChanged(int framesPerSecond) override { rates.push_back(framesPerSecond); }
    void AttemptRotationToDeviceOrientation() override { ++rotations; }

    DisplayManager displays;
    FrameCountingDelegate delegate;
    std::vector<OndraFrameStats> presented;
    std::vector<int> rates;
    int rotations = 0;
};

class SeamRecordingInput : public NullApplicationInput {
public:
    void StopMotionSensors() override { calls.push_back("stop"); }
    void CleanupInputState() override { calls.push_back("cleanup"); }
    std::vector<std::string> calls;
};

} // namespace

// The host's controller is what the lower files see while it is set; destroyed (or unset) it
// leaves the slot, so nothing below reaches a gone controller. Destroying another controller
// leaves the set one in place.
TEST(ApplicationSeams, TheHostsControllerIsInstalledOnlyWhileItIsSet) {
    SetAppController(nullptr);
    EXPECT_FALSE(ApplicationControllerSlot().IsInstalled());
    {
        OndraAppController controller("/nonexistent");
        SetAppController(&controller);
        ASSERT_TRUE(ApplicationControllerSlot().IsInstalled());
        ApplicationController& seen = ApplicationControllerSlot().Get();
        EXPECT_EQ(seen.Displays(), &controller.GetDisplayManager());
        EXPECT_EQ(seen.SelectedRenderingAPI(), controller.SelectedRenderingAPI());
        EXPECT_EQ(seen.ContentOrientation(), controller.GetOndraView().ContentOrientation());
        EXPECT_FALSE(seen.DidResignActive());
        controller.WillResignActive();
        EXPECT_TRUE(seen.DidResignActive());
        FrameCountingDelegate delegate;
        controller.SetRenderDelegate(&delegate);
        EXPECT_EQ(seen.RenderDelegate(), &delegate);
        controller.SetRenderDelegate(nullptr);
        { OndraAppController other("/nonexistent"); }
        EXPECT_EQ(ApplicationControllerSlot().Get().Displays(), &controller.GetDisplayManager());
    }
    EXPECT_FALSE(ApplicationControllerSlot().IsInstalled());
    EXPECT_EQ(ApplicationControllerSlot().Get().Displays(), nullptr);
}

// Accelerometer samples turn into the orientation the main view's content is drawn in, not the
// one requested.
TEST(ApplicationSeams, AccelerometerSamplesFollowTheContentOrientation) {
    SeamRecordingController recording; // content in landscape left
    ScopedServiceInstall<ApplicationController> installed(ApplicationControllerSlot(), recording);
    HostApplicationInput& input = GetHostApplicationInput();
    input.StartMotionSensors();
    GetAccelerationQueue().Clear();
    Tarnwick::Platform::GetInputFeeder().FeedAccelerometer(0.5f, 0.0f, -0.87f, 2.0);
    const std::vector<AccelerationEvent> events = GetAccelerationQueue().Events();
    input.StopMotionSensors();
    GetAccelerationQueue().Clear();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].x, 0.0f);
    EXPECT_FLOAT_EQ(events[0].y, 0.5f);
    EXPECT_FLOAT_EQ(events[0].z, -0.87f);
}

// Each lower entry that used to look the controller up answers from the installed one.
TEST(ApplicationSeams, LowerEntriesAnswerFromTheInstalledController) {
    SetAppController(nullptr);
    SeamRecordingController recording;
    recording.displays.SetSystemResolution(640, 1136);
    recording.displays.RequestRenderingResolution(320, 568);
    recording.displays.ScreenDidConnect(1, 1920, 1080);
    ApplicationPlatform& platform = GetApplicationPlatform();
    {
        ScopedServiceInstall<ApplicationController> installed(ApplicationControllerSlot(),
                                                              recording);
        EXPECT_EQ(OndraGetDisplayCount(), 2);
        EXPECT_TRUE(OndraIsDisplayAvailable(1));
        const HardwareReportFacts facts = CollectHardwareReportFacts();
        EXPECT_EQ(facts.screenWidth, 320u);
        EXPECT_EQ(facts.screenHeight, 568u);
        EXPECT_EQ(platform.GetRenderingAPI(), kRenderingAPIOpenGLES3);
        platform.SetDisplayLinkFrameRate(45);
        EXPECT_EQ(recording.rates, std::vector<int>{45});
        platform.PresentFrameCallback();
        EXPECT_EQ(recording.presented.size(), 1u);
        OndraRenderDelegateSend(RenderEvent::kFrameResolved);
        EXPECT_EQ(recording.delegate.frames, 1);
        ApplicationScreenOrientation().AttemptRotationToDeviceOrientation();
        EXPECT_EQ(recording.rotations, 1);
        // No movie is presented: nothing is drawn over the (absent) main surface.
        EXPECT_FALSE(PresentMovieScreen());
    }
    // Without a controller: the main display alone, no API, nothing reached.
    EXPECT_EQ(OndraGetDisplayCount(), 1);
    EXPECT_FALSE(OndraIsDisplayAvailable(1));
    EXPECT_EQ(platform.GetRenderingAPI(), kRenderingAPINone);
    platform.SetDisplayLinkFrameRate(30);
    platform.PresentFrameCallback();
    OndraRenderDelegateSend(RenderEvent::kFrameResolved);
    ApplicationScreenOrientation().AttemptRotationToDeviceOrientation();
    EXPECT_EQ(recording.rates, std::vector<int>{45});
    EXPECT_EQ(recording.presented.size(), 1u);
    EXPECT_EQ(recording.delegate.frames, 1);
    EXPECT_EQ(recording.rotations, 1);
    EXPECT_EQ(CollectHardwareReportFacts().screenWidth, 0u);
}

// The device input the host installs is the one the engine's clean-up and the controller's
// end reach.
TEST(ApplicationSeams, TheInstalledInputIsCleanedUpAndStopped) {
    SeamRecordingInput input;
    {
        ScopedServiceInstall<ApplicationInput> installed(ApplicationInputSlot(), input);
        GetApplicationPlatform().CleanupInputState();
        { OndraAppController controller("/nonexistent"); }
    }
    GetApplicationPlatform().CleanupInputState();
    EXPECT_EQ(input.calls, (std::vector<std::string>{"cleanup", "stop"}));
}

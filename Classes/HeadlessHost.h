// The headless host: what the system does for an application on a device, done by this
// process. It makes the application controller, delivers launch and activation, waits on the
// display link and runs the main run loop's tasks, and quits after the requested number of
// frames through the player's quit path. It prints the engine version, each level loaded
// (index, name, objects, milliseconds), the modules not present, and at the end the frame
// timings.
#pragma once

#include "Classes/OndraAppController.h"

#include <cstdint>
#include <string>

struct HostOptions {
    int frames = 0; // 0: until scripts quit
    // "-screenshot PATH[@FRAME]": the PNG written of frame FRAME (from 1; 0: the last of
    // -frames). Empty path: no screenshot.
    std::string screenshotPath;
    int screenshotFrame = 0;
    // "-online": start against the backend instead of the offline emulation.
    bool online = false;
};
enum class HostOptionsResult {
    kRun,
    kHelp,  // -h or --help: print HostUsage and exit 0
    kError, // the error text says what is wrong: print it and the usage, exit 2
};
// Reads the command line: the host's options, the engine's ("-batchmode", "-automated", the
// folder options, the sound options) and -h/--help. Anything else is an error.
HostOptionsResult ParseHostOptions(int argc, const char* const* argv, HostOptions& options,
                                   std::string& error);
// The options, one per line.
const char* HostUsage();

// Frame statistics the host prints at the end.
struct HostFrameSummary {
    int frames = 0;
    int presented = 0;
    int64_t fixedSteps = 0;
    double meanMilliseconds = 0;
    double longestMilliseconds = 0;
    // Sums of the player's stage times, in milliseconds.
    double fixedBehaviourUpdate = 0, fixedPhysics = 0, behaviourUpdate = 0, delayedCalls = 0,
           skinning = 0, animation = 0, rendering = 0;
};
std::string FormatFrameSummary(const HostFrameSummary& summary, bool withoutGraphics);

// The controller of the headless host: counts and times frames, sets the quit request
// before the last one and reports levels as they load.
class HeadlessAppController : public OndraAppController {
public:
    HeadlessAppController(std::string bundlePath, int frameLimit);
    // Requests a screenshot to the path (absolute: start-up changes the current directory)
    // before frame `frame` (from 1; 0: the last of the frame limit) runs.
    void RequestScreenshot(std::string path, int frame);
    ~HeadlessAppController() override;
    void WillRunFrame(int index) override;
    void DidRunFrame(double milliseconds) override;
    void DidLoadFirstLevel(double milliseconds) override;
    void DidCompleteFrame(const OndraFrameStats& stats) override;
    const HostFrameSummary& Summary();

private:
    int m_FrameLimit;
    std::string m_ScreenshotPath;
    int m_ScreenshotFrame = 0;
    HostFrameSummary m_Summary;
    double m_TotalMilliseconds = 0;
};

// The player's engine modules (the OpenGL ES 3.0 device first, then the engine's modules and
// the application layer's), set as the player's boot list.
void SetHeadlessPlayerModules();
// Runs the application until it quits; returns the exit code.
int RunHeadlessHost(const HostOptions& options);

// The headless host: what the system does for an application on a device, done by this
// process. It makes the application controller, delivers launch and activation, waits on the
// display link and runs the main run loop's tasks, and quits after the requested number of
// frames through the player's quit path. It prints the engine version, each level loaded
// (index, name, objects, milliseconds), the modules not present, and at the end the frame
// timings.
#pragma once

#include "Classes/HeadlessAwait.h"
#include "Classes/HeadlessClock.h"
#include "Classes/HeadlessGestures.h"
#include "Classes/OndraAppController.h"
#include "Player/PlayerLoop.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// "-tap STATE:X,Y[@FRAMES]": FRAMES frames (default 1) after the screen state STATE has
// finished showing, a touch presses and releases pixel (X, Y) of the picture, counted from its
// top left. "-tap STATE:=PATH[^][@FRAMES]": the pixel is read, as the touch begins, from the
// record of the drawn widgets (HeadlessTapTarget.h): the middle of the last drawn button, else
// widget, whose object's path ends in PATH ("^": the middle of its lower edge, where an arrow
// drawn above its target points). "-command STATE:NAME[=KEY][@FRAMES]": as a tap, but the
// navigation command NAME runs instead of the touch: one without arguments (e.g.
// NavigateToFacilitiesCommand), or one of the few that take the key of a record
// (CommandRunner::TakesArgument), given exactly to those. "-type STATE:TEXT[@FRAMES]": as a tap,
// but TEXT is typed into the focused text input, a key a character, then the return key. "-await
// FILE=TEXT[@FRAMES]": a step that waits for no state but for a line holding TEXT to be added to
// FILE (HeadlessAwait.h), then FRAMES frames (default 1) for what it brings to settle; a step after
// it on the state showing then follows it. Taps, commands, typing and waits run in the order given,
// each waiting for its state (or line).
struct HostTap {
    std::string state;
    int x = 0, y = 0;
    int afterFrames = 1;
    std::string command;  // empty: a tap (or typing)
    std::string argument; // the command's one argument (a record's key), if it takes one
    bool typing = false;  // the step types `text`
    std::string text;
    std::string awaitFile;  // not empty: the step waits for `text` in this file
    HostGesture gesture;    // a widget's tap, a drag, the wheel or a key (HeadlessGestures.h)
    std::string target;     // not empty: the tap's pixel is that drawn widget's (x, y unused)
    bool targetTip = false; // the middle of the target's lower edge instead of its middle
};

struct HostOptions {
    int frames = 0; // 0: until scripts quit
    // "-screenshot PATH[@FRAME]": the PNG written of frame FRAME (from 1; 0: the last of
    // -frames). Empty path: no screenshot.
    std::string screenshotPath;
    int screenshotFrame = 0;
    // "-restcheck FRAMES": with the last frame's picture, the run goes on FRAMES frames more,
    // doing nothing else, and takes the picture again as PATH's stem + ".rest.png": a picture
    // of a screen at rest is the same (scripts/screens compares them).
    int restFrames = 0;
    // "-online": start against the backend instead of the offline emulation.
    bool online = false;
    // "-settled": the offline start's new player is past the tutorial, with a faction, agents,
    // gear and currencies.
    bool settled = false;
    std::vector<HostTap> taps;
    // "-until STATE[@FRAMES]": a game run ends FRAMES frames (default 1) after this screen
    // state has shown; more than one lets its entry's motion (a dialog's slide) end first.
    std::string untilState = "HomeUIState";
    int untilFrames = 1;
    bool untilGiven = false; // -until was given (a window's run ends only then)
    // "-window": a desktop window instead of the headless display; "-size WxH" its size.
    bool window = false;
    int windowWidth = 1334, windowHeight = 750;
    // "-novsync": the window's swap does not wait for the display's refresh (the benchmark's
    // window against the headless host, whose present never waits).
    bool windowVsync = true;
    // "-drawevery N": only every Nth frame draws, besides the captured frames, the frame after
    // each screen state has shown and the last frame; every other step of a frame runs.
    int drawEvery = 1;
    // "-refreshrate HZ": the headless display's refresh rate: each refresh moves the engine's
    // clock on by 1/HZ s (HeadlessClock.h). A window keeps the wall clock.
    int refreshRate = kVirtualRefreshRate;
    // "-paced": headless frames still wait for the display link's refresh, so the engine's
    // clock never runs ahead of the wall clock (a run racing a clock outside the engine: the
    // rules' or the backend's).
    bool paced = false;
    // "-timeout SECONDS": a game run still waiting (for a step's state or line, or for its
    // final state) this long after its start says what it waited for and what it saw, and
    // exits kHomeNotReachedExitCode. 0: no limit but the frames'.
    int timeoutSeconds = 0;
    // "-layoutcheck FILE": the drawn widgets of each screen state, once it has settled, are
    // appended to FILE (HeadlessLayoutRecord.h).
    std::string layoutPath;
};
enum class HostOptionsResult {
    kRun,
    kHelp,  // -h or --help: print HostUsage and exit 0
    kError, // the error text says what is wrong: print it and the usage, exit 2
};
// Reads the command line by the option table (Core/Files/CommandLineOptions.h): each host
// option goes to its reader, an engine option ("-batchmode", the folder options, ...) has its
// value checked and is left to the engine, and anything not in the table is an error.
HostOptionsResult ParseHostOptions(int argc, const char* const* argv, HostOptions& options,
                                   std::string& error);
// The option table as --help prints it (FormatCommandLineHelp), a section a layer.
const char* HostUsage();
// The host's rows of the option table without a reader here, and the readers without a row:
// empty when every host option is read and nothing else is.
std::vector<std::string> HostOptionReadersUnmatched();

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

// The exit code of a game run (one whose start-up began) asked for a screenshot of its last
// frame that has not shown its final screen state (home unless -until says) when the frames run
// out.
inline constexpr int kHomeNotReachedExitCode = 3;
// The exit code of a game run whose start-up did not finish by the end of the run (it stopped
// at a step: a download that failed, a refused login); the player says which step and why.
inline constexpr int kStartupStoppedExitCode = 5;

// The seed of the engine's script generator in a virtual-clock run, and the start of the fixed
// sequence the run time's unseeded generators take theirs from.
inline constexpr uint32_t kHeadlessRandomSeed = 20161;

// The controller of the headless host: counts and times frames, sets the quit request
// before the last one and reports levels as they load. In a game run it also quits, writing
// the screenshot, on the frame after its final screen state (home by default) has finished showing.
// It is the controller's host too (ControllerHost): the controller hears it through that slot.
class HeadlessAppController : public OndraAppController,
                              private ControllerHost,
                              private PlayerDrawPolicy {
public:
    HeadlessAppController(std::string bundlePath, int frameLimit);
    // Requests a screenshot to the path (absolute: start-up changes the current directory)
    // before frame `frame` (from 1; 0: the last of the frame limit) runs.
    void RequestScreenshot(std::string path, int frame);
    // After the last frame, `frames` frames more, then a second picture to `path`.
    void RequestRestPicture(std::string path, int frames);
    ~HeadlessAppController() override;
    void PreStartOndra() override {}
    void ShouldAttachRenderDelegate() override {}
    void WillRunFrame(int index) override;
    void DidRunFrame(double milliseconds) override;
    void DidLoadFirstLevel(double milliseconds) override;
    void DidCompleteFrame(const OndraFrameStats& stats) override;
    const HostFrameSummary& Summary();
    // The game's start-up has begun: this run is the game, which has to reach home.
    void DidStartGame() { m_GameStarted = true; }
    // The start-up step just reported, for a report of what a run that did not finish saw.
    void DidReachStartupStep(std::string step) { m_LastStartupStep = std::move(step); }
    // Ends a game run that is still waiting `seconds` after now (0: never).
    void LimitWaitingTo(int seconds);
    // True while a step (or the final state) is still waited for.
    bool IsWaiting() const { return m_NextTap < m_Taps.size() || !m_FinalShown; }
    // True while an -await step waits for its line.
    bool IsAwaitingLine() const {
        return m_NextTap < m_Taps.size() && !m_Taps[m_NextTap].awaitFile.empty();
    }
    // "waited for W; saw S": what the run waits for now and what it has seen (the last screen
    // states shown, the last start-up step, an awaited file's last line).
    std::string DescribeWait() const;
    // The run ends on the frame after this screen state has shown (home by default), or
    // `afterFrames` frames after it.
    void RequestFinalState(std::string state, int afterFrames = 1) {
        m_FinalState = std::move(state);
        m_FinalAfterFrames = afterFrames < 1 ? 1 : afterFrames;
    }
    // The taps to make, in order; each waits until its screen state has shown.
    void RequestTaps(std::vector<HostTap> taps);
    // A screen state's entry has ended: the next tap waiting for it presses on the next frame;
    // the final state's makes the next frame the last.
    void DidShowScreen(const std::string& state);
    bool IsGameRun() const { return m_GameStarted; }
    // The frame running now is the run's last (the quit has been asked for).
    bool IsLastFrame() const { return m_LastFrameQueued; }
    bool HasShownFinalState() const { return m_FinalShown; }
    const std::string& FinalState() const { return m_FinalState; }
    // Draws only every Nth frame (from the first), the frames that capture a picture, the frame
    // after each screen state has shown and the last frame. Game time follows the engine's
    // clock, which an undrawn frame moves on as far as a drawn one.
    void DrawEvery(int frames);
    // Each frame moves the engine's clock on by the display link's frame interval of periods
    // of 1/`refreshRate` s, whatever the frame costs (HeadlessClock.h), the loads queued
    // before it are joined in it, and the random generators start from fixed seeds
    // (kHeadlessRandomSeed): a run's frames show what its input makes them show.
    void UseVirtualClock(int refreshRate);
    bool UsesVirtualClock() const { return m_VirtualClock; }
    // Appends the drawn widgets of each screen state to the file once the state has settled.
    void RecordLayouts(std::string path, std::string runName);

private:
    bool ShouldDraw() override { return m_DrawThisFrame; }
    void DidRenderStep(bool drew, uint64_t duration) override;
    int m_DrawEvery = 1;
    bool m_DrawThisFrame = true;
    bool m_DrawNextFrame = false; // a screen state has shown
    bool m_VirtualClock = false;

    int m_FrameLimit;
    std::string m_ScreenshotPath;
    int m_ScreenshotFrame = 0;
    std::string m_RestPath;
    int m_RestFramesLeft = 0;
    bool m_Resting = false;          // past the run's last frame, before the second picture
    bool m_RestFrameRunning = false; // a frame of those is running: the run's report skips it
    HostFrameSummary m_Summary;
    double m_TotalMilliseconds = 0;
    bool m_GameStarted = false;
    std::string m_FinalState = "HomeUIState";
    bool m_FinalShown = false;
    // The final state showed while only waits for log lines were left: the last wait's end
    // counts it though a dialog opened over it since.
    bool m_FinalSeenDuringWaits = false;
    int m_FinalAfterFrames = 1; // frames run after the final state has shown, the last included
    int m_FinalFramesLeft = 0;
    bool m_LastFrameQueued = false;
    std::vector<HostTap> m_Taps;
    size_t m_NextTap = 0;
    HeadlessLogWaits m_LogWaits;
    std::vector<std::string> m_Shown; // the screen states shown, the latest last (a few kept)
    std::string m_LastStartupStep;
    std::chrono::steady_clock::time_point m_WaitDeadline{}; // the wall clock's, unlike the engine's
    int m_TimeoutSeconds = 0;
    enum class TapPhase {
        kWaiting,
        kDelay,
        kPress,
        kMove,
        kRelease
    } m_TapPhase = TapPhase::kWaiting;
    int m_TapDelay = 0;                   // frames left before the press
    float m_TouchX = 0, m_TouchY = 0;     // where the current step's finger is, in pixels
    int m_DragLeftX = 0, m_DragLeftY = 0; // the way its drag has still to go
    // Feeds the current tap's touch in the phase due this frame.
    void FeedTap();
    // Ends the current step; the next one waits for its state, or follows at once (after its
    // delay) when it names the same state.
    void FinishStep();
    // Every step from the next one on waits for a log line (true when none is left).
    bool OnlyWaitsLeft() const;
    std::unique_ptr<class HeadlessLayoutRecord> m_Layouts;
};

// A display the host runs the game in instead of the headless one (the desktop window,
// WindowHost.h): it makes the main context and shows the presented surface, and each turn of
// the host's loop hands its input and life-cycle events to the game.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    // Before the launch: the controller's rendering API factory and presenter.
    virtual void Attach(HeadlessAppController& controller) = 0;
    // Once a turn of the main loop, before its tasks run.
    virtual void Pump(HeadlessAppController& controller) = 0;
    // The window was closed: the run ends through the quit path.
    virtual bool Closed() const = 0;
};
// Makes the window of a -window run; null (and why) when it cannot.
using HostWindowFactory = std::unique_ptr<HostWindow> (*)(const HostOptions& options,
                                                          std::string& error);
// The player program installs the desktop window's factory; without one -window fails.
void SetHostWindowFactory(HostWindowFactory factory);
HostWindowFactory GetHostWindowFactory();

// The player's engine modules (the OpenGL ES 3.0 device first, then the engine's modules and
// the application layer's), set as the player's boot list.
void SetHeadlessPlayerModules();
// Runs the application until it quits; returns the exit code.
// With a window, the game runs in it (the same controller, loop and quit path).
int RunHeadlessHost(const HostOptions& options, HostWindow* window = nullptr);

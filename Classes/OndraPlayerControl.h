// The flat interface through which the application layer drives the engine's player: start-up
// without and with graphics, the first level, one frame, pause, focus and quit, and the setting
// queries the other parts of the application layer use. Main thread only.
#pragma once

#include <string>

// Process-wide system version flags, written once before the application starts: three
// features every supported system has, then "at least 6.0, 7.0, 8.0, 8.1, 8.2".
struct SystemVersionFlags {
    bool videoTextureCache = false;
    bool gameCenterUI = false;
    bool systemFontTable = false;
    bool atLeast60 = false;
    bool atLeast70 = false;
    bool atLeast80 = false;
    bool atLeast81 = false;
    bool atLeast82 = false;
};
SystemVersionFlags& GetSystemVersionFlags();
// Sets the flags for a system version text ("8.1.2"): numeric comparison part by part.
void ComputeSystemVersionFlags(const std::string& systemVersion);
// Numeric comparison of dotted version texts: -1, 0 or 1.
int CompareVersionNumerically(const std::string& a, const std::string& b);

// How the process ends: start-up failures end it with 1, a quit asked by scripts with 0.
// The default flushes standard output and exits; the host and tests install their own (which
// may return: the caller then returns at once).
using ProcessExitHandler = void (*)(int code);
void SetProcessExitHandler(ProcessExitHandler handler);
void ExitApplication(int code);

// Run time, before any application object: PlayerRuntimeInitialize and the command line.
int OndraInitRuntime(int argc, const char* const* argv);
// Hands the managed folder to the started script run time as its data and configuration
// folders; false when the run time is not started or refuses them.
bool StartScriptingRuntimeFolders(const std::string& managedFolder);
// Start-up before graphics (bundle path: the application folder holding "Data"): the script
// run time's folders, then the engine without graphics. False once a step failed (after the
// exit handler ran).
bool OndraInitApplicationNoGraphics(const char* bundlePath);
// Graphics device, graphics start-up, sensors and touches.
void OndraInitApplicationGraphics();
// Graphics start-up without a device, when no rendering API could be made: the engine's
// null device answers and frames run in batch mode.
void OndraInitApplicationWithoutDevice();
// The first level, then the device's frame statistics begin.
void OndraLoadApplication();
// One player-loop pass unless paused; ends the application (code 0) after a frame in which
// scripts asked to quit.
void OndraPlayerLoop();
// True once the quit path has cleaned the engine up: no further frame runs (an exit handler
// that returns leaves the process to its host, which ends it after its own shut-down).
bool OndraHasQuit();
// Forgets a quit (tests that start the engine again).
void OndraResetQuit();
// One pass without the pause and quit checks (the last frame at resignation).
void OndraPlayerLoopUnchecked();
void OndraSetFocus(int focus);
// Pause state 2 for a non-zero flag, 0 otherwise; then the preferences are written.
void OndraPause(int pause);
// True in pause state 2 only.
bool OndraIsPaused();
// The frame loop's pass without a device: batch mode, no render step (same quit check).
void OndraPlayerLoopWithoutDevice();
// Motion sampling and the touch phase update, while not paused.
void OndraInputProcess();
void OndraCleanup();
void OndraFinishRendering();

// Setting queries.
bool OndraIsRenderingAPISupported(int api);
// The target frame rate: below 1 gives 30, above 60 gives 60.
int OndraGetTargetFPS();
bool OndraUse32BitDisplayBuffer();
bool OndraUse24BitDepthBuffer();
bool OndraUseOSAutorotation();
int OndraGetTargetResolution();
int OndraGetAccelerometerFrequency();
// The current quality level's anti-aliasing, else the default; clamped to 0..4.
int OndraGetDesiredMSAASampleCount(int defaultSampleCount);
bool OndraHasGLExtension(const char* name);
// The system font folders, null-terminated; the engine's font scan visits them from the start.
const char* const* GetAppFontFileList();
// The launch storyboard's name, "UILaunchStoryboardName" of the app-info file in the application
// folder the player started from (before a start, the data folder), read on the first call and
// kept; null when absent.
const char* OndraGetLaunchScreenName();
// Forgets the kept name, so that the next call reads the file again (tests).
void OndraResetLaunchScreenName();
void* PlatformStubReturnsNull();

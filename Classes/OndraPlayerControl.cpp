/*
 * Start-up, frame passes, pause, quit and setting queries reach the engine's player through these
 * free functions. Start-up runs from OndraInitRuntime through OndraInitApplicationNoGraphics to
 * one of the two graphics variants, then OndraLoadApplication, after which frames run. A failed
 * step prints a line and calls the replaceable exit handler, and a quit goes through the same
 * handler with code 0. That handler may return, so callers stop right after it, and the shared
 * quit flag keeps later frame passes from running. Most setting queries fall back to a fixed
 * answer while the engine's settings object does not exist.
 */
#include "Classes/OndraPlayerControl.h"

#include "Classes/ApplicationSeams.h"

#include "Core/Files/ApplicationFolders.h"
#include "Core/Files/ApplicationState.h"
#include "Core/Files/CommandLine.h"
#include "Core/Files/PathNames.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Ferrox/FerroxManager.h"
#include "Fonts/SystemFonts.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Input/InputManager.h"
#include "Player/Player.h"
#include "Player/PlayerDriver.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerMemoryReport.h"
#include "Player/PlayerSettings.h"
#include "Player/QualitySettings.h"
#include "ferrox/runtime/Runtime.h"
#include "plugins-ios/BuildInfo/BundleInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

SystemVersionFlags g_VersionFlags;

// A quit (0) has cleaned up already; a start-up failure ends without any clean-up, since the
// engine may be half started.
void DefaultExit(int code) {
    // Flushed by hand because std::_Exit below need not write out buffered text, and the failure
    // line printed just before would be lost. Code 0 takes std::exit, which runs the registered
    // exit handlers and static destructors.
    std::fflush(stdout);
    std::fflush(stderr);
    if (code != 0)
        std::_Exit(code);
    std::exit(code);
}
// Never null: SetProcessExitHandler puts the default in place of a null handler, so
// ExitApplication calls it unchecked.
ProcessExitHandler g_ExitHandler = &DefaultExit;
bool g_Quit = false;

// Start-up failure: one console line, then the process ends with 1 (nothing is cleaned up).
void FailStartup(const char* what) {
    PrintConsole("   %s\n", what);
    ExitApplication(1);
}

// The next numeric part of a dotted version text (0 when absent).
long NextPart(const std::string& text, size_t& at) {
    // Reads the digits at the position, then skips to the next digit or the end. Any run of other
    // characters counts as one separator, and a text that starts with a non-digit gives 0 first.
    // Each call on unfinished text moves forward, which is what ends the loop in
    // CompareVersionNumerically.
    long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    while (at < text.size() && (text[at] < '0' || text[at] > '9'))
        ++at;
    return value;
}

} // namespace

SystemVersionFlags& GetSystemVersionFlags() {
    return g_VersionFlags;
}

int CompareVersionNumerically(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    // Runs until both texts are used up, the shorter one supplying zeros: "8.1.2" against "8.1"
    // compares 8 with 8, 1 with 1, then 2 with 0 and gives 1, while "8" equals "8.0". Parts
    // compare as numbers, so "8.10" is above "8.2".
    while (i < a.size() || j < b.size()) {
        const long x = NextPart(a, i), y = NextPart(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void ComputeSystemVersionFlags(const std::string& systemVersion) {
    SystemVersionFlags& flags = g_VersionFlags;
    flags.videoTextureCache = flags.gameCenterUI = flags.systemFontTable = true;
    // For "8.1.2" the flags up to atLeast81 become true and atLeast82 false. An empty text counts
    // as 0 and leaves all five false.
    flags.atLeast60 = CompareVersionNumerically(systemVersion, "6.0") >= 0;
    flags.atLeast70 = CompareVersionNumerically(systemVersion, "7.0") >= 0;
    flags.atLeast80 = CompareVersionNumerically(systemVersion, "8.0") >= 0;
    flags.atLeast81 = CompareVersionNumerically(systemVersion, "8.1") >= 0;
    flags.atLeast82 = CompareVersionNumerically(systemVersion, "8.2") >= 0;
    // The system font table depends on the same version.
    GetSystemFontVersionFlags() = SystemFontVersionFlags{
        flags.atLeast60, flags.atLeast70, flags.atLeast80, flags.atLeast81, flags.atLeast82};
}

void SetProcessExitHandler(ProcessExitHandler handler) {
    g_ExitHandler = handler != nullptr ? handler : &DefaultExit;
}

void ExitApplication(int code) {
    g_ExitHandler(code);
}

int OndraInitRuntime(int argc, const char* const* argv) {
    PlayerRuntimeInitialize();
    ParseCommandLine(argc, argv);
    // Before the engine boots, so that the report by label sees what it allocates.
    if (IsMemoryReportEnabled())
        EnableMemoryLabelCounting();
    return 1;
}

bool StartScriptingRuntimeFolders(const std::string& managedFolder) {
    if (!ferrox::IsInitialized())
        return false;
    return ScriptingRuntimeInit(managedFolder.c_str(), managedFolder.c_str()) == 1;
}

namespace {
// The application folder the player started from; the app-info file lies in it.
std::string& StartedBundlePath() {
    static std::string path;
    return path;
}
} // namespace

bool OndraInitApplicationNoGraphics(const char* bundlePath) {
    const std::string bundle = bundlePath != nullptr ? bundlePath : "";
    // Kept before any step that can fail, because OndraGetLaunchScreenName later looks for the
    // app-info file here. A null path is treated as an empty one.
    StartedBundlePath() = bundle;
    const std::string dataFolder = AppendPathName(bundle, "Data");
    const std::string managedFolder = AppendPathName(dataFolder, "Managed");
    if (!StartScriptingRuntimeFolders(managedFolder)) {
        FailStartup("FERROX intialization failed");
        // Reached only when the exit handler returns; the engine must not be started after the
        // failure.
        return false;
    }
    std::vector<std::string> fontFolders;
    for (const char* const* folder = GetAppFontFileList(); *folder != nullptr; ++folder)
        fontFolders.emplace_back(*folder);
    SetSystemFontFolders(fontFolders);
    if (!PlayerInitEngineNoGraphics(dataFolder, bundle)) {
        FailStartup("engine intialization failed");
        return false;
    }
    return true;
}

void OndraInitApplicationGraphics() {
    if (!InitializeGfxDevice()) {
        FailStartup("gfx device intialization failed");
        return;
    }
    // The controller hears of the device once it exists and before the engine's graphics start-up
    // runs. Sensors and touches wait until both have succeeded.
    ApplicationControllerSlot().Get().GfxInited();
    if (!PlayerInitEngineGraphics()) {
        FailStartup("gfx intialization failed");
        return;
    }
    ApplicationInputSlot().Get().StartMotionSensors();
    ApplicationInputSlot().Get().SetupTouches();
}

void OndraInitApplicationWithoutDevice() {
    // No device is created and the controller gets no GfxInited call; the rest matches
    // OndraInitApplicationGraphics.
    if (!PlayerInitEngineGraphics()) {
        FailStartup("gfx intialization failed");
        return;
    }
    ApplicationInputSlot().Get().StartMotionSensors();
    ApplicationInputSlot().Get().SetupTouches();
}

void OndraLoadApplication() {
    PlayerLoadFirstLevel();
    GetGfxDevice().BeginFrameStats();
}

void OndraPlayerLoop() {
    if (g_Quit)
        return;
    if (PlayerLoopStep() == kPlayerStepQuit) {
        // Set before the exit handler runs, since a handler that returns would otherwise let the
        // next tick run another frame.
        g_Quit = true;
        ExitApplication(0);
    }
}

bool OndraHasQuit() {
    return g_Quit;
}

void OndraResetQuit() {
    g_Quit = false;
}

void OndraPlayerLoopWithoutDevice() {
    // Any pause state other than running skips the frame, and the kept sums stay as they were.
    if (g_Quit || GetPlayerPause() != kPlayerRunning)
        return;
    // Batch frames never present, so the stage times add up: each frame's are the difference.
    static FrameTimings previous;
    PlayerLoop(true, false, nullptr);
    const FrameTimings& now = GetPlayerLoopTimings();
    // The sums only grow while the engine runs: any that went down means it started again.
    // The fixed steps are a count of this frame's alone, not a sum.
    if (now.behaviourUpdate < previous.behaviourUpdate ||
        now.fixedBehaviourUpdate < previous.fixedBehaviourUpdate ||
        now.fixedPhysics < previous.fixedPhysics || now.delayedCalls < previous.delayedCalls ||
        now.skinning < previous.skinning || now.animation < previous.animation ||
        now.rendering < previous.rendering)
        previous = FrameTimings();
    // With a rendering sum of 10 after the last frame and 14 now, this frame took 4. If the sum
    // now reads 3, the engine started again, all the previous sums were zeroed above, and the
    // frame took 3.
    OndraFrameStats stats;
    stats.fixedBehaviourUpdate = now.fixedBehaviourUpdate - previous.fixedBehaviourUpdate;
    stats.fixedPhysics = now.fixedPhysics - previous.fixedPhysics;
    stats.behaviourUpdate = now.behaviourUpdate - previous.behaviourUpdate;
    stats.delayedCalls = now.delayedCalls - previous.delayedCalls;
    stats.skinning = now.skinning - previous.skinning;
    stats.animation = now.animation - previous.animation;
    stats.rendering = now.rendering - previous.rendering;
    stats.fixedSteps = now.fixedSteps;
    // Reported before the quit check, so the frame in which scripts asked to quit is counted too.
    ApplicationControllerSlot().Get().BatchFrameCompleted(stats);
    previous = now;
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr && input->m_ShouldQuit) {
        // This path cleans up itself, and does so before the flag is set, because OndraHasQuit
        // promises an engine that is already cleaned up.
        OndraCleanup();
        g_Quit = true;
        ExitApplication(0);
    }
}

void OndraPlayerLoopUnchecked() {
    // An earlier quit still stops this pass, as the engine is gone by then; the pause state is not
    // looked at, and a quit asked during the pass is not acted on here.
    if (g_Quit)
        return;
    PlayerLoop(false, true, nullptr);
}

void OndraSetFocus(int focus) {
    SetPlayerFocus(focus != 0);
}

void OndraPause(int pause) {
    SetPlayerPause(pause != 0 ? kPlayerPaused : kPlayerRunning);
    // Runs on resuming as well as on pausing.
    SyncPreferences();
}

bool OndraIsPaused() {
    return GetPlayerPause() == kPlayerPaused;
}

void OndraInputProcess() {
    if (GetPlayerPause() != kPlayerRunning)
        return;
    ApplicationInputSlot().Get().PollMotionSensors();
    ApplicationInputSlot().Get().UpdateTouchPhases();
}

void OndraCleanup() {
    PlayerCleanup(true, true);
    RunStaticCleanup();
}

void OndraFinishRendering() {
    GetGfxDevice().FinishRendering();
}

bool OndraIsRenderingAPISupported(int api) {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const int target = settings != nullptr ? settings->targetIOSGraphics : -1;
    // A target of -1, also used when there are no settings, allows every API. Otherwise the target
    // is the highest one allowed: 3 accepts 2 and 3 but refuses 4.
    return target == -1 || target >= api;
}

int OndraGetTargetFPS() {
    const int rate = GetTargetFrameRate();
    return rate < 1 ? 30 : std::min(rate, 60);
}

bool OndraUse32BitDisplayBuffer() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr || settings->use32BitDisplayBuffer;
}

bool OndraUse24BitDepthBuffer() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr || settings->use24BitDepthBuffer;
}

bool OndraUseOSAutorotation() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr || settings->useOSAutorotation;
}

int OndraGetTargetResolution() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->targetResolution : 0;
}

int OndraGetAccelerometerFrequency() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->accelerometerFrequency : 60;
}

int OndraGetDesiredMSAASampleCount(int defaultSampleCount) {
    int samples = defaultSampleCount;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // The index is checked before GetCurrent uses it; a negative index or one equal to the level
    // count keeps the caller's default. The clamp then applies to either source, so 8 becomes 4.
    if (quality != nullptr && quality->m_CurrentQuality >= 0 &&
        quality->m_CurrentQuality < static_cast<int>(quality->m_QualitySettings.size()))
        samples = quality->GetCurrent().antiAliasing;
    return std::clamp(samples, 0, 4);
}

bool OndraHasGLExtension(const char* name) {
    return IsGLExtensionSupported(name);
}

const char* const* GetAppFontFileList() {
    // Static storage keeps the returned pointer valid for the whole run, and the closing null is
    // what ends the loop in OndraInitApplicationNoGraphics.
    static const char* const folders[] = {
        "/System/Library/Fonts/Cache", "/System/Library/Fonts/AppFonts",
        "/System/Library/Fonts/Core", "/System/Library/Fonts/Extra", nullptr};
    return folders;
}

namespace {
struct LaunchScreenName {
    // Separate from the name so that an absent entry is remembered too, instead of the file being
    // read again on each call.
    bool read = false;
    std::optional<std::string> name;
};
LaunchScreenName& KeptLaunchScreenName() {
    static LaunchScreenName kept;
    return kept;
}
} // namespace

const char* OndraGetLaunchScreenName() {
    LaunchScreenName& kept = KeptLaunchScreenName();
    if (!kept.read) {
        const std::string& bundle = StartedBundlePath();
        kept.name = Tarnwick::Plugins::ReadAppInfoValue(
            bundle.empty() ? GetDataFolderPath() : bundle, "UILaunchStoryboardName");
        kept.read = true;
    }
    // The pointer belongs to the kept string: callers must not free it, nor use it after
    // OndraResetLaunchScreenName.
    return kept.name ? kept.name->c_str() : nullptr;
}

void OndraResetLaunchScreenName() {
    KeptLaunchScreenName() = LaunchScreenName{};
}

void* PlatformStubReturnsNull() {
    return nullptr;
}

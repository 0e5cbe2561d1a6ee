#include "Classes/HeadlessHost.h"

#include "Classes/ApplicationServices.h"
#include "Classes/DeviceInput.h"
#include "Classes/HardwareReport.h"
#include "Classes/OndraPlayerControl.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationFolders.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "IMGUI/IMGUIModule.h"
#include "Input/InputManager.h"
#include "Lights/LightsModule.h"
#include "Lights/ScriptBindings/LightBindings.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Player/EngineCallbacks.h"
#include "Player/LevelLoading.h"
#include "Player/Player.h"
#include "Player/PlayerClock.h"
#include "Player/PlayerSeams.h"
#include "Preferences/PlatformStores.h"
#include "Procedural/ProceduralModule.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"
#include "Sprites/SpriteRendererModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"

#include "Host/DisplayLink.h"
#include "Host/MainRunLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

HeadlessAppController* g_Host = nullptr;
uint64_t g_FrameStart = 0;

// Scene game objects (the engine's own hidden helpers carry DontSave).
int CountSceneGameObjects() {
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID_GameObject, &objects, false);
    int count = 0;
    for (Object* object : objects)
        if ((object->GetHideFlags() & kDontSave) == 0)
            ++count;
    return count;
}

void PrintLevel(double milliseconds) {
    std::printf("Level %d \"%s\": %d objects, %.1f ms\n", GetLoadedLevelIndex(),
                GetLoadedLevelName().c_str(), CountSceneGameObjects(), milliseconds);
    std::fflush(stdout);
}

// Levels loaded after the first, during a frame: timed from that frame's start.
void OnLevelLoaded() {
    PrintLevel(AbsoluteTimeToMilliseconds(GetAbsoluteTime() - g_FrameStart));
}

double Ms(uint64_t time) {
    return AbsoluteTimeToMilliseconds(time);
}

// The player's quit path ends here: the summary, then the process ends.
void HostExit(int code) {
    if (g_Host != nullptr) {
        const bool withoutGraphics = g_Host->IsWithoutGraphics();
        std::fputs(FormatFrameSummary(g_Host->Summary(), withoutGraphics).c_str(), stdout);
    }
    Tarnwick::Platform::UninstallPlatformStores();
    std::fflush(stdout);
    std::fflush(stderr);
    // A start-up failure leaves the engine half started: nothing more is cleaned up.
    if (code != 0)
        std::_Exit(code);
    std::exit(code);
}

} // namespace

bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-frames") != 0)
            continue;
        if (i + 1 >= argc)
            return false;
        char* end = nullptr;
        const long frames = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end != '\0' || frames < 0 || frames > 100000000)
            return false;
        options.frames = static_cast<int>(frames);
        ++i;
    }
    return true;
}

std::string FormatFrameSummary(const HostFrameSummary& s, bool withoutGraphics) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Frames: %d (%s), presented %d, fixed steps %lld\n"
                  "Frame time: mean %.3f ms, longest %.3f ms\n"
                  "FrameTimings sums (ms): fixedBehaviourUpdate %.3f, fixedPhysics %.3f, "
                  "behaviourUpdate %.3f, delayedCalls %.3f, skinning %.3f, animation %.3f, "
                  "rendering %.3f\n",
                  s.frames, withoutGraphics ? "batch mode, no render step" : "rendered",
                  s.presented, static_cast<long long>(s.fixedSteps), s.meanMilliseconds,
                  s.longestMilliseconds, s.fixedBehaviourUpdate, s.fixedPhysics, s.behaviourUpdate,
                  s.delayedCalls, s.skinning, s.animation, s.rendering);
    return text;
}

HeadlessAppController::HeadlessAppController(std::string bundlePath, int frameLimit)
    : OndraAppController(std::move(bundlePath)), m_FrameLimit(frameLimit) {
    g_Host = this;
}

HeadlessAppController::~HeadlessAppController() {
    if (g_Host == this)
        g_Host = nullptr;
}

void HeadlessAppController::WillRunFrame(int index) {
    g_FrameStart = GetAbsoluteTime();
    if (m_FrameLimit > 0 && index + 1 >= m_FrameLimit)
        if (InputManager* input = GetInputManagerPtr())
            input->m_ShouldQuit = true;
}

void HeadlessAppController::DidRunFrame(double milliseconds) {
    ++m_Summary.frames;
    m_TotalMilliseconds += milliseconds;
    if (milliseconds > m_Summary.longestMilliseconds)
        m_Summary.longestMilliseconds = milliseconds;
}

void HeadlessAppController::DidLoadFirstLevel(double milliseconds) {
    // Graphics are up by now, so the list is final.
    const std::string absent = DescribeAbsentPlayerModules();
    std::printf("Modules not present: %s\n", absent.empty() ? "none" : absent.c_str());
    PrintLevel(milliseconds);
    GetGlobalEngineCallbacks().didLoadLevel.Register(&OnLevelLoaded);
}

void HeadlessAppController::DidCompleteFrame(const OndraFrameStats& stats) {
    m_Summary.fixedSteps += stats.fixedSteps;
    m_Summary.fixedBehaviourUpdate += Ms(stats.fixedBehaviourUpdate);
    m_Summary.fixedPhysics += Ms(stats.fixedPhysics);
    m_Summary.behaviourUpdate += Ms(stats.behaviourUpdate);
    m_Summary.delayedCalls += Ms(stats.delayedCalls);
    m_Summary.skinning += Ms(stats.skinning);
    m_Summary.animation += Ms(stats.animation);
    m_Summary.rendering += Ms(stats.rendering);
}

const HostFrameSummary& HeadlessAppController::Summary() {
    // A frame that ended the process (the quit frame) has not reported its time yet.
    if (m_Summary.frames < FramesRun())
        DidRunFrame(Ms(GetAbsoluteTime() - g_FrameStart));
    m_Summary.presented = FramesPresented();
    m_Summary.meanMilliseconds = m_Summary.frames > 0 ? m_TotalMilliseconds / m_Summary.frames : 0;
    return m_Summary;
}

int RunHeadlessHost(const HostOptions& options) {
    std::printf("Engine version: %s\n", kPlayerEngineVersion);
    std::fflush(stdout);
    // The engine modules of the player, each after what it needs (the boot adds what they
    // need in turn: textures, web streams, asset bundles, the OpenGL ES 2.0 device, the
    // scripting bridge). With the OpenGL ES 3.0 device first, the rendering API selection
    // takes ES 3.0 and falls back to ES 2.0.
    SetPlayerEngineModules(
        {&GfxDeviceGLES30Module(), &ShadersModule(), &ProceduralModule(), &CameraModule(),
         &TextureBindingsModule(), &ShaderBindingsModule(), &MeshesModule(), &MeshBindingsModule(),
         &CameraBindingsModule(), &RenderTexturesModule(), &RenderTextureBindingsModule(),
         &SpriteRendererModule(), &SpriteBindingsModule(), &LightsModule(), &LightBindingsModule(),
         &IMGUIModule(), &ScriptBindingsModule(), &ApplicationModule()});
    Tarnwick::Platform::InstallPlatformStores();
    SetProcessExitHandler(&HostExit);
    SetApplicationInput(&GetHostApplicationInput());
    // The statistics service is configured by the environment; without it no report is sent.
    HardwareReportSettings report;
    if (const char* host = std::getenv("TARNWICK_HWSTATS_HOST"))
        report.host = host;
    if (const char* salt = std::getenv("TARNWICK_HWSTATS_SALT"))
        report.salt = salt;
    SetHardwareReportSettings(report);

    // The data folder becomes the current directory during start-up: keep the bundle absolute.
    std::error_code error;
    std::filesystem::path bundle = std::filesystem::absolute(GetDataFolderPath(), error);
    HeadlessAppController controller(
        error ? GetDataFolderPath() : bundle.lexically_normal().string(), options.frames);
    SetAppController(&controller);
    controller.DidFinishLaunching();
    if (controller.IsWithoutGraphics())
        std::printf("No graphics device: frames run in batch mode without a render step\n");
    std::fflush(stdout);
    controller.DidBecomeActive();

    Tarnwick::Platform::MainRunLoop& loop = Tarnwick::Platform::GetMainRunLoop();
    for (;;) {
        loop.RunPending();
        Tarnwick::Platform::DisplayLink* link = controller.GetDisplayLink();
        if (link == nullptr) {
            if (loop.HasPending())
                continue; // the start is still queued
            std::fprintf(stderr, "tarnwick: the application did not start\n");
            HostExit(1);
        }
        if (!link->WaitForTick()) {
            std::fprintf(stderr, "tarnwick: the display link's timer failed\n");
            controller.WillTerminate();
            HostExit(1);
        }
    }
}

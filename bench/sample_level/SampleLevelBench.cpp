// Frames of the sample level on the headless player. Each iteration is one display-link tick,
// that is one frame: the player loop's update stages, the render step (cameras, lights, meshes,
// end of frame) and the present that reads the frame back. Counters split a rendered frame:
// update (the behaviour, fixed-step and delayed-call stages), render (the player's rendering
// stage, present included) and read-back (the present's read of the 750 x 1334 frame alone,
// timed on the same surface). The batch variant runs the same frames without a rendering API
// (the null device, no render step): its frame time is the update alone.
#include "Classes/ApplicationServices.h"
#include "Classes/HeadlessHost.h"
#include "Classes/Ondra/GlesHelper.h"
#include "Classes/OndraAppController.h"
#include "Classes/OndraPlayerControl.h"
#include "DataFolderLights.h"
#include "DataFolderScene.h"
#include "DataFolderTextures.h"
#include "DataFolderWriter.h"

#include "Core/Files/ApplicationState.h"
#include "Core/Modules/EngineModule.h"
#include "Host/MainRunLoop.h"
#include "Player/Player.h"
#include "Player/PlayerClock.h"
#include "Testing/LogCapture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ratio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Tarnwick::Platform::GetMainRunLoop;

// Without a rendering API: frames run in batch mode on the null device.
class NoRenderingAPI : public RenderingAPIFactory {
public:
    bool CreateMetal() override { return false; }
    bool CreateGLESContext(int) override { return false; }
};

// Sums the stage times of the frames it completes.
class BenchController : public HeadlessAppController {
public:
    using HeadlessAppController::HeadlessAppController;
    void DidCompleteFrame(const OndraFrameStats& stats) override {
        HeadlessAppController::DidCompleteFrame(stats);
        update += AbsoluteTimeToMilliseconds(stats.fixedBehaviourUpdate + stats.fixedPhysics +
                                             stats.behaviourUpdate + stats.delayedCalls +
                                             stats.animation + stats.skinning);
        render += AbsoluteTimeToMilliseconds(stats.rendering);
        ++completed;
    }
    double update = 0, render = 0;
    int completed = 0;
};

const std::filesystem::path& SampleFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("tarnwick-sample-bench-" + std::to_string(::getpid()));
        data_folder_writer::DataFolderSpec spec = data_folder_writer::SampleDataFolderSpec();
        data_folder_writer::AddBuiltinLightObjects(spec);
        data_folder_writer::AddBuiltinTextureObjects(spec);
        data_folder_writer::AddSampleScene(spec);
        std::string error;
        EngineLogCapture quiet;
        if (!data_folder_writer::WriteDataFolder(path.string(), spec, error))
            return std::filesystem::path();
        return path;
    }();
    return folder;
}

void RecordExit(int) {}

void SampleLevelFrames(benchmark::State& state, bool rendered) {
    const std::filesystem::path folder = SampleFolder();
    if (folder.empty()) {
        state.SkipWithError("the sample folder could not be written");
        return;
    }
    EngineLogCapture quiet;
    OndraResetQuit();
    SetProcessExitHandler(&RecordExit);
    SetHeadlessPlayerModules();
    PlayerRuntimeInitialize();
    auto controller = std::make_unique<BenchController>(folder.string(), 0);
    if (!rendered)
        controller->SetRenderingAPIFactory(std::make_unique<NoRenderingAPI>());
    SetAppController(controller.get());
    controller->DidFinishLaunching();
    controller->DidBecomeActive();
    GetMainRunLoop().RunPending();
    if (!controller->IsStarted() || controller->GetDisplayLink() == nullptr ||
        controller->IsWithoutGraphics() == rendered) {
        state.SkipWithError(rendered ? "no OpenGL ES device" : "graphics came up");
    } else {
        for (int i = 0; i < 3; ++i) { // warm-up: programs built, buffers uploaded
            controller->GetDisplayLink()->Fire();
            GetMainRunLoop().RunPending();
        }
        controller->update = controller->render = 0;
        controller->completed = 0;
        const int before = controller->FramesRun();
        const auto begin = std::chrono::steady_clock::now();
        for (auto _ : state) {
            controller->GetDisplayLink()->Fire();
            GetMainRunLoop().RunPending();
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
        // Frames the driver ran, and those in which the player loop ran its stages (a batch
        // frame that comes before the player's next step is due runs none of them).
        state.counters["frames"] = controller->FramesRun() - before;
        state.counters["stage_frames"] = controller->completed;
        state.counters["fps"] = controller->completed / elapsed.count();
        if (rendered) {
            // The stage times the present reports for its frame (batch frames report running
            // sums instead; there the frame time is the update).
            state.counters["update_ms"] = controller->update / std::max(1, controller->completed);
            state.counters["render_ms"] = controller->render / std::max(1, controller->completed);
            // The present's read-back alone, on the main surface the frames went to.
            std::vector<uint8_t> pixels;
            const OndraDisplaySurfaceGLES& surface = controller->GetDisplayManager().MainSurface();
            const int reads = 20;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < reads; ++i)
                PresentSurface(surface, pixels);
            const std::chrono::duration<double, std::milli> spent =
                std::chrono::steady_clock::now() - start;
            state.counters["readback_ms"] = spent.count() / reads;
        }
    }
    if (IsEngineBooted() && controller->IsStarted())
        controller->WillTerminate();
    RunStaticCleanup();
    controller.reset();
    SetPlayerEngineModules({});
    SetProcessExitHandler(nullptr);
    while (GetMainRunLoop().RunPending() != 0) {
    }
}

void SampleLevelRendered(benchmark::State& state) {
    SampleLevelFrames(state, true);
}
void SampleLevelBatchNullDevice(benchmark::State& state) {
    SampleLevelFrames(state, false);
}

BENCHMARK(SampleLevelRendered)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(SampleLevelBatchNullDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // One rasteriser thread: the frames are measured on one core.
    ::setenv("LP_NUM_THREADS", "1", 0);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    ComputeSystemVersionFlags("8.1");
    if (!StartScriptingRuntime(0, nullptr))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(SampleFolder());
    return 0;
}

// UTF-8 -> UTF-16 (ours, utfcpp, ICU), an empty-scene player-loop frame, and a generated
// 10k-object level loaded through the preload thread against the same files read straight
// through the persistent manager.
#include "DataFolderWriter.h"

#include "Core/BaseObject/GameManager.h"
#include "Core/Files/PathNames.h"
#include "Core/Modules/EngineModule.h"
#include "Core/Threads/Thread.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "Player/LevelLoading.h"
#include "Player/Player.h"
#include "Player/PlayerClock.h"
#include "Player/PlayerDriver.h"
#include "Player/PlayerLoop.h"
#include "Player/PreloadManager.h"
#include "Player/UTF8.h"
#include "Testing/LogCapture.h"

#include <benchmark/benchmark.h>
#include <unicode/ustring.h>
#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Mixed text: ASCII, Latin, CJK and emoji, about 1 MB.
const std::string& SampleText() {
    // Built once, on the first call, and then shared by reference, so the four converter
    // benchmarks read the same bytes and none of them times the building of the text.
    static const std::string text = [] {
        const char* const pieces[] = {"plain ascii words ", "\xC3\xA9t\xC3\xA9 ",
                                      "\xE6\xBC\xA2\xE5\xAD\x97 ", "\xF0\x9F\x98\x80 "};
        // The fixed seed makes the text the same on each run, which keeps results comparable
        // between runs.
        std::mt19937 random(7);
        std::string out;
        // Whole pieces are appended, so the text cannot end inside a multi-byte sequence. It stops
        // at the first size of 1048576 bytes or more; the longest piece has 18 bytes, so the
        // overshoot is at most 17.
        while (out.size() < (1u << 20))
            out += pieces[random() % 4];
        return out;
    }();
    return text;
}

void BM_UTF8ToUTF16_Ondra(benchmark::State& state) {
    const std::string& text = SampleText();
    // One 16-bit unit per input byte is always enough: sequences of one to three bytes give one
    // unit and four-byte ones give two. The emoji piece, for example, is 5 bytes and becomes 3
    // units. The buffer is allocated before the timed loop.
    std::vector<uint16_t> out(text.size());
    for (auto _ : state) {
        int count = 0;
        ConvertUTF8toUTF16(text.data(), static_cast<int>(text.size()), out.data(), &count);
        benchmark::DoNotOptimize(count);
    }
    // Throughput is counted in UTF-8 input bytes in all four converters, so their rates compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UTF8ToUTF16_Ondra);

void BM_UTF8ToUTF16_Utfcpp(benchmark::State& state) {
    const std::string& text = SampleText();
    std::vector<uint16_t> out(text.size());
    for (auto _ : state) {
        // The unchecked variant does no validation and needs well-formed UTF-8, which the sample
        // text is.
        auto end = utf8::unchecked::utf8to16(text.begin(), text.end(), out.begin());
        benchmark::DoNotOptimize(end);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UTF8ToUTF16_Utfcpp);

void BM_UTF8ToUTF16_UtfcppChecked(benchmark::State& state) {
    const std::string& text = SampleText();
    std::vector<uint16_t> out(text.size());
    for (auto _ : state) {
        // This variant validates as it converts and throws on malformed input; with the sample
        // text the difference from the unchecked run is the price of the checks.
        auto end = utf8::utf8to16(text.begin(), text.end(), out.begin());
        benchmark::DoNotOptimize(end);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UTF8ToUTF16_UtfcppChecked);

void BM_UTF8ToUTF16_ICU(benchmark::State& state) {
    const std::string& text = SampleText();
    std::vector<UChar> out(text.size());
    for (auto _ : state) {
        int32_t length = 0;
        // The status must be reset for each call, because ICU functions return at once when they
        // are handed a failure code.
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                      static_cast<int32_t>(text.size()), &status);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UTF8ToUTF16_ICU);

// A started player on a written folder, for the frame and load benchmarks.
class BenchPlayer {
public:
    explicit BenchPlayer(data_folder_writer::DataFolderSpec spec) {
        // The run's own folder: runs at once do not share it.
        m_Folder = (std::filesystem::temp_directory_path() /
                    ("ondra-player-bench-" + std::to_string(::getpid())))
                       .string();
        // Leftovers of an earlier process with the same id would otherwise mix with the new data.
        // The path depends on the process id alone, so two of these objects must not be alive at
        // once in one process.
        std::filesystem::remove_all(m_Folder);
        std::string error;
        m_Ok = data_folder_writer::WriteDataFolder(m_Folder, spec, error);
        PlayerRuntimeInitialize();
        // The chain stops at the first failure: if the folder was not written, neither engine step
        // runs, and graphics start only after the engine itself did.
        m_Ok = m_Ok && PlayerInitEngineNoGraphics(AppendPathName(m_Folder, "Data"), m_Folder) &&
               PlayerInitEngineGraphics();
        if (m_Ok)
            PlayerLoadFirstLevel();
    }
    ~BenchPlayer() {
        // Startup may have failed before the engine booted, so the player cleanup is conditional
        // while the static cleanup runs either way. The folder goes last, after the engine has
        // shut down.
        if (IsEngineBooted())
            PlayerCleanup(true, true);
        RunStaticCleanup();
        std::filesystem::remove_all(m_Folder);
    }
    bool Ok() const { return m_Ok; }

private:
    std::string m_Folder;
    bool m_Ok = false;
};

void BM_EmptySceneFrame(benchmark::State& state) {
    // Declared before the player, so it is destroyed after it and covers both startup and
    // shutdown.
    EngineLogCapture quiet;
    data_folder_writer::DataFolderSpec spec;
    spec.gameObjectsPerLevel = {0};
    BenchPlayer player(spec);
    if (!player.Ok()) {
        state.SkipWithError("the player did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerLoop(false, true, nullptr));
}
BENCHMARK(BM_EmptySceneFrame);

data_folder_writer::DataFolderSpec LargeLevelSpec() {
    data_folder_writer::DataFolderSpec spec;
    // Names and object counts pair up by position: level 0 is empty and level 1 holds the 10,000
    // objects. The benchmarks below load level 1 from the file "level0" and return to level 0
    // through "mainData".
    spec.levels = {"Assets/Scenes/Main.scene", "Assets/Scenes/Large.scene"};
    spec.gameObjectsPerLevel = {0, 10000};
    spec.assetsPerLevel = 100;
    return spec;
}

// The level through the preload thread, frame by frame; the longest frame is reported
// against the 10 ms budget. With a frame period (the argument, in microseconds) each frame
// waits for the rest of its period, as a display link paces the player: on one core an
// unpaced loop of empty frames takes half of the core from the loading thread.
void BM_AsyncLevelLoad10k(benchmark::State& state) {
    // The argument 1000 gives a period of 1.0 ms; 0 gives 0.0, so the sleep below is never reached
    // and frames run back to back.
    const double periodMs = double(state.range(0)) / 1000.0;
    EngineLogCapture quiet;
    BenchPlayer player(LargeLevelSpec());
    if (!player.Ok()) {
        state.SkipWithError("the player did not start");
        return;
    }
    // Kept across iterations, so the counter holds the worst frame of all loads in the run, not an
    // average.
    double longestFrameMs = 0.0;
    for (auto _ : state) {
        PreloadLevelOperation* operation =
            PreloadLevelAsync("level0", "sharedassets1.assets", 1, kLoadLevel, false);
        while (!operation->IsDone()) {
            const uint64_t start = GetAbsoluteTime();
            PlayerLoopStep();
            const double frameMs = AbsoluteTimeToMilliseconds(GetAbsoluteTime() - start);
            longestFrameMs = std::max(longestFrameMs, frameMs);
            // The frame was measured before this wait, so sleeping does not raise the longest
            // frame, though it does add to the load's elapsed time. With a 1 ms period, a 0.3 ms
            // frame sleeps 0.0007 s; a frame over its period does not sleep.
            if (frameMs < periodMs)
                Thread::Sleep((periodMs - frameMs) / 1000.0);
        }
        operation->Release();
        // Going back to the empty level is left out of the timing; it lets the next iteration load
        // the large level afresh.
        state.PauseTiming();
        {
            PreloadLevelOperation* back =
                PreloadLevelAsync("mainData", "sharedassets0.assets", 0, kLoadLevel, true);
            PlayerLoopStep();
            back->Release();
        }
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longestFrameMs;
}
BENCHMARK(BM_AsyncLevelLoad10k)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same files read straight through the persistent manager on the calling thread.
void BM_DirectLevelRead10k(benchmark::State& state) {
    EngineLogCapture quiet;
    BenchPlayer player(LargeLevelSpec());
    if (!player.Ok()) {
        state.SkipWithError("the player did not start");
        return;
    }
    PersistentManager& persistent = *GetPersistentManager();
    for (auto _ : state) {
        persistent.LoadFileCompletelyThreaded("sharedassets1.assets", nullptr, nullptr, -1, false,
                                              nullptr);
        persistent.LoadFileCompletelyThreaded("level0", nullptr, nullptr, -1, true, nullptr);
        // Reading is not the whole load: the objects of both files are gathered in one queue,
        // registered and then awakened, all inside the timed part.
        AwakeFromLoadQueue queue;
        persistent.CollectIntegratedObjects(queue);
        queue.RegisterObjectInstanceIDs();
        queue.CheckConsistency();
        AwakeFromLoadQueue::AwakeLoadedObjects(queue);
        state.PauseTiming();
        // Untimed reset: the scene is cleared and the level's stream dropped so that the next
        // iteration reads the level again.
        UnloadLevelScene();
        persistent.UnloadStream("level0");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DirectLevelRead10k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

// Home-screen (and start-up screen) frames of the player over the sample content (see
// CMakeLists.txt). A run is the player's own entry with a host window of the benchmark's: the
// window makes no display (the headless surface stays), it only watches the frames. Once the
// screen has shown and a few frames have settled it, the next frames' own times (input, the player
// loop, present) are summed from the host's frame summary; then it asks the player to quit. Each
// run is a child process: the engine starts once per process.
#include "Classes/HeadlessHost.h"
#include "Classes/ProcessEntry.h"
#include "Classes/WindowHost.h"

#include "Input/InputManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr int kSettleFrames = 10;   // after the screen has shown: its entry's motion ends
constexpr int kMeasuredFrames = 60; // timed on the screen

int g_ResultPipe = -1;

class FrameWatch : public HostWindow {
public:
    void Attach(HeadlessAppController&) override {}
    void Pump(HeadlessAppController& controller) override {
        if (m_Done || !controller.HasShownFinalState())
            return;
        const HostFrameSummary& summary = controller.Summary();
        if (m_HomeFrame < 0)
            m_HomeFrame = summary.frames;
        const int since = summary.frames - m_HomeFrame;
        const double total = summary.meanMilliseconds * summary.frames;
        if (since == kSettleFrames) {
            m_StartFrames = summary.frames;
            m_StartTotal = total;
        } else if (since >= kSettleFrames + kMeasuredFrames && m_StartFrames > 0) {
            const double mean = (total - m_StartTotal) / (summary.frames - m_StartFrames);
            const std::string line = std::to_string(mean) + "\n";
            if (::write(g_ResultPipe, line.data(), line.size()) < 0)
                std::perror("bench_home_frame: write");
            m_Done = true;
            if (InputManager* input = GetInputManagerPtr())
                input->m_ShouldQuit = true;
        }
    }
    bool Closed() const override { return false; }

private:
    int m_HomeFrame = -1;
    int m_StartFrames = 0;
    double m_StartTotal = 0;
    bool m_Done = false;
};

std::unique_ptr<HostWindow> MakeFrameWatch(const HostOptions&, std::string&) {
    return std::make_unique<FrameWatch>();
}

// The player's own desktop window, its frames watched the same way.
class WatchedWindow : public FrameWatch {
public:
    explicit WatchedWindow(std::unique_ptr<HostWindow> window) : m_Window(std::move(window)) {}
    void Attach(HeadlessAppController& controller) override { m_Window->Attach(controller); }
    void Pump(HeadlessAppController& controller) override {
        m_Window->Pump(controller);
        FrameWatch::Pump(controller);
    }
    bool Closed() const override { return m_Window->Closed(); }

private:
    std::unique_ptr<HostWindow> m_Window;
};

std::unique_ptr<HostWindow> MakeWatchedWindow(const HostOptions& options, std::string& error) {
    std::unique_ptr<HostWindow> window = MakeDesktopHostWindow(options, error);
    if (!window)
        return nullptr;
    return std::make_unique<WatchedWindow>(std::move(window));
}

std::filesystem::path& WorkFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Where a run goes: home (a tap on the faction selection first), or the start-up screen, the
// game's first, which stays up while the start-up steps run.
enum class Screen { kHome, kStartup };

// How a run shows its frames: drawn to the headless surface only, to nothing (batch mode), or
// to the player's desktop window as well.
enum class Shown { kRendered, kBatch, kWindow };

// One player run in a child process; the mean frame time on the screen in milliseconds, or a
// negative value when the run did not reach it and report.
double RunTo(Screen screen, Shown shown, const std::string& name) {
    const bool batchmode = shown == Shown::kBatch;
    const std::filesystem::path work = WorkFolder();
    const std::string documents = (work / (name + "-documents")).string();
    const std::string sample = (work / "sample").string();
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        g_ResultPipe = fds[1];
        // The player's own lines go to a log beside the run.
        if (std::freopen((work / (name + ".log")).c_str(), "w", stdout) == nullptr)
            std::_Exit(10);
        std::vector<std::string> args = {"tarnwick", "-window",          "-datafolder",
                                         sample,     "-documentsfolder", documents};
        // Without a picture there is nothing to tap: batch mode starts a player past the faction
        // choice instead.
        if (screen == Screen::kHome && batchmode)
            args.insert(args.end(), {"-settled", "-until", "HomeUIState@100000"});
        else if (screen == Screen::kHome)
            args.insert(args.end(), {"-tap", "FactionSelectionUIState:667,151@30", "-until",
                                     "HomeUIState@100000"});
        else
            args.insert(args.end(), {"-until", "StartupUIState@100000"});
        if (batchmode)
            args.push_back("-batchmode");
        // The window's swap waits for nothing: its frames are timed as the headless ones.
        if (shown == Shown::kWindow)
            args.push_back("-novsync");
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        SetHostWindowFactory(shown == Shown::kWindow ? &MakeWatchedWindow : &MakeFrameWatch);
        const int code = TarnwickMain(static_cast<int>(args.size()), argv.data());
        std::fflush(nullptr);
        std::_Exit(code);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (text.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atof(text.c_str());
}

void ScreenFrame(benchmark::State& state, Screen screen, Shown shown) {
    const std::string name = std::string(screen == Screen::kHome ? "" : "startup-") +
                             (shown == Shown::kBatch    ? "batch"
                              : shown == Shown::kWindow ? "window"
                                                        : "rendered");
    const double milliseconds = RunTo(screen, shown, name);
    if (milliseconds < 0) {
        state.SkipWithError("the player did not reach the screen (see its log in the work folder)");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(milliseconds / 1000.0);
    state.counters["frames"] = kMeasuredFrames;
}

void BM_HomeFrameRendered(benchmark::State& state) {
    ScreenFrame(state, Screen::kHome, Shown::kRendered);
}
void BM_HomeFrameBatch(benchmark::State& state) {
    ScreenFrame(state, Screen::kHome, Shown::kBatch);
}
// The home frame shown in the player's desktop window (run only where there is a display),
// against the rendered one: what showing it in a window adds.
void BM_HomeFrameWindow(benchmark::State& state) {
    ScreenFrame(state, Screen::kHome, Shown::kWindow);
}
// The start-up screen's frame, the rendered home frame's peer: one full-window picture.
void BM_StartupFrameRendered(benchmark::State& state) {
    ScreenFrame(state, Screen::kStartup, Shown::kRendered);
}

// The player program run to home as the README's run script runs it (offline, a tap on the first
// faction card, the screenshot of the last frame, the rasteriser's own thread count), its peak
// resident size read from the finished process. The program runs alone, not in a child of this
// one: a forked child would start with this process's pages.
void BM_PlayerToHomePeakResident(benchmark::State& state) {
    const std::filesystem::path work = WorkFolder();
    const std::filesystem::path documents = work / "resident-documents";
    std::filesystem::create_directories(documents);
    std::vector<std::string> args = {TARNWICK_PLAYER,
                                     "-datafolder",
                                     (work / "sample").string(),
                                     "-documentsfolder",
                                     documents.string(),
                                     "-frames",
                                     "3000",
                                     "-tap",
                                     "FactionSelectionUIState:667,151@30",
                                     "-screenshot",
                                     (work / "resident-home.png").string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0)
            env.push_back(*e);
    env.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (std::freopen((work / "resident.log").c_str(), "w", stdout) == nullptr ||
            std::freopen((work / "resident.log").c_str(), "a", stderr) == nullptr)
            std::_Exit(10);
        ::execve(argv[0], argv.data(), env.data());
        std::_Exit(11);
    }
    int status = 0;
    struct rusage usage = {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        state.SkipWithError("the player did not reach home (see resident.log in the work folder)");
        return;
    }
    const double megabytes = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
    for (auto _ : state)
        state.SetIterationTime(0.001);
    state.counters["peak_resident_mb"] = megabytes;
}

BENCHMARK(BM_HomeFrameRendered)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_HomeFrameBatch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_StartupFrameRendered)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_PlayerToHomePeakResident)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // One rasteriser thread: the frame is measured on one core.
    ::setenv("LP_NUM_THREADS", "1", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    char pattern[] = "/tmp/tarnwick-home-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return 1;
    WorkFolder() = pattern;
    ::setenv("ONDRA_CACHES_FOLDER", (WorkFolder() / "caches").c_str(), 1);
    ::setenv("ONDRA_TEMPORARY_FOLDER", (WorkFolder() / "tmp").c_str(), 1);
    const std::string write = std::string(TARNWICK_SAMPLE_CONTENT_TOOL) + " " +
                              (WorkFolder() / "sample").string() + " >/dev/null";
    if (std::system(write.c_str()) != 0) {
        std::fprintf(stderr, "bench_home_frame: the sample content could not be written\n");
        return 1;
    }
    // The window's row needs a display; without one it is left out (not an error).
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0'))
        benchmark::RegisterBenchmark("BM_HomeFrameWindow", &BM_HomeFrameWindow)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The logs stay when asked for (BENCH_HOME_KEEP=1).
    if (std::getenv("BENCH_HOME_KEEP") == nullptr)
        std::filesystem::remove_all(WorkFolder());
    else
        std::fprintf(stderr, "bench_home_frame: runs in %s\n", WorkFolder().c_str());
    return 0;
}

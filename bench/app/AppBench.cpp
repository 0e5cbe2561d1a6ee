// End of frame through the display surface against the same GL calls made directly, and the
// display link's ticks against a plain timerfd loop.
#include "Classes/Ondra/GlesHelper.h"

#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Host/DisplayLink.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ratio>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

namespace {

// Times two pairs of rivals: presenting a frame through the display surface against direct GL
// calls, and display link ticks against a bare timer. Both GL benchmarks share one engine world
// and graphics device, set up on first use, and skip themselves when it did not come up. Their
// buffers are made before the timed loop and freed after it, so only drawing and reading back are
// measured. The tick benchmarks record a time stamp per tick and work out the jitter once the loop
// has ended.
struct DeviceWorld {
    DeviceWorld() {
        EngineWorldOptions options;
        options.modules = {&GfxDeviceGLES20Module()};
        world = std::make_unique<EngineWorld>(options);
        // Captures the log only while the device is being initialised; it goes out of scope with
        // the constructor.
        EngineLogCapture quiet;
        // The device is tried only if the world booted, since && stops at the first false.
        ready = world->IsBooted() && InitializeGfxDevice();
    }
    std::unique_ptr<EngineWorld> world;
    bool ready = false;
};

DeviceWorld& World() {
    static DeviceWorld world;
    return world;
}

void EndOfFrameThroughTheSurface(benchmark::State& state) {
    if (!World().ready) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    OndraDisplaySurfaceGLES surface;
    surface.systemWidth = int(state.range(0));
    surface.systemHeight = int(state.range(1));
    // The target is half the system size in each direction, so presenting has to scale up: 640 x
    // 1136 is drawn from 320 x 568.
    surface.targetWidth = surface.systemWidth / 2;
    surface.targetHeight = surface.systemHeight / 2;
    const GlesSurfaceCaps caps = DetermineGlesSurfaceCaps(2);
    CreateAllBuffers(surface, caps);
    // Lives outside the loop, so storage it gains in one frame can serve the next.
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        PreparePresent(surface, caps);
        PresentSurface(surface, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    DestroyAllBuffers(surface);
}
BENCHMARK(EndOfFrameThroughTheSurface)
    ->Args({640, 1136})
    ->Args({1536, 2048})
    ->Unit(benchmark::kMillisecond);

// The same work with plain GL: a half-size texture drawn scaled into a framebuffer, read back.
void EndOfFrameDirect(benchmark::State& state) {
    if (!World().ready) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    GLuint texture = 0, renderbuffer = 0, framebuffer = 0;
    gGL.glGenTextures(1, &texture);
    gGL.glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps; with only level 0 defined, the texture would
    // be incomplete without this setting.
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w / 2, h / 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    gGL.glGenRenderbuffers(1, &renderbuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, w, h);
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffer);
    // Four bytes per RGBA pixel, 2,907,520 for 640 x 1136. Rows are a multiple of four bytes long,
    // so the default pack alignment adds no padding.
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (auto _ : state) {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        DrawScaledTexture(texture, w, h);
        // Reading into client memory waits for the drawing to finish, so the time covers the
        // rendering and not just the issuing of commands.
        gGL.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    gGL.glDeleteFramebuffers(1, &framebuffer);
    gGL.glDeleteRenderbuffers(1, &renderbuffer);
    gGL.glDeleteTextures(1, &texture);
}
BENCHMARK(EndOfFrameDirect)->Args({640, 1136})->Args({1536, 2048})->Unit(benchmark::kMillisecond);

// Mean absolute deviation of the tick intervals from 1/60 s, in microseconds.
void DisplayLinkJitter(benchmark::State& state) {
    // Declared before the link, whose callback holds a reference to it, so it is destroyed after
    // the link.
    std::vector<double> stamps;
    Tarnwick::Platform::DisplayLink link([&] {
        stamps.push_back(std::chrono::duration<double, std::micro>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
    });
    for (auto _ : state)
        link.WaitForTick();
    double deviation = 0;
    // Starts at 1 because n stamps give n - 1 intervals. An interval of 16,700 us differs from
    // 16,666.67 us by 33.33 us and adds that much, whether early or late.
    for (size_t i = 1; i < stamps.size(); ++i)
        deviation += std::fabs(stamps[i] - stamps[i - 1] - 1e6 / 60);
    state.counters["jitter_us"] = stamps.size() > 1 ? deviation / double(stamps.size() - 1) : 0;
}
BENCHMARK(DisplayLinkJitter)->Iterations(120)->Unit(benchmark::kMillisecond);

void PlainTimerfdJitter(benchmark::State& state) {
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    itimerspec spec{};
    // The first expiry has to be set along with the interval, since a zero it_value leaves the
    // timer disarmed. Integer division gives 16,666,666 ns.
    spec.it_interval.tv_nsec = spec.it_value.tv_nsec = 1000000000L / 60;
    ::timerfd_settime(fd, 0, &spec, nullptr);
    std::vector<double> stamps;
    for (auto _ : state) {
        uint64_t expirations = 0;
        // Blocks until the timer has expired at least once and yields the number of expiries since
        // the last read. Several missed ticks therefore leave one stamp, and the long gap shows up
        // as deviation.
        if (::read(fd, &expirations, sizeof expirations) != sizeof expirations)
            break;
        stamps.push_back(std::chrono::duration<double, std::micro>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
    }
    ::close(fd);
    double deviation = 0;
    for (size_t i = 1; i < stamps.size(); ++i)
        deviation += std::fabs(stamps[i] - stamps[i - 1] - 1e6 / 60);
    state.counters["jitter_us"] = stamps.size() > 1 ? deviation / double(stamps.size() - 1) : 0;
}
BENCHMARK(PlainTimerfdJitter)->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

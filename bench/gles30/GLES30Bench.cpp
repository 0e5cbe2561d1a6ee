// Run: LIBGL_ALWAYS_SOFTWARE=1 build/<preset>/bench/gles30/bench_gles30
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Both benchmarks call this before their first GL call, so a machine without a usable context gets
// a skipped run with a message.
bool EnsureContext() {
    return HeadlessEGLContext::Get().Create(3, false);
}

// A churn pattern: eight dynamic vertex buffers of mixed sizes per frame, each filled once,
// drawn (marked) and given back.
constexpr int kSizes[8] = {256, 1024, 4096, 300, 2000, 64 * 1024, 512, 8192};

void BM_PoolChurn(benchmark::State& state) {
    if (!EnsureContext()) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
    // One 64 KiB source serves every size, because the largest entry of kSizes is 64 * 1024 bytes.
    // A larger entry there needs a larger vector here and in the benchmark below.
    std::vector<uint8_t> data(64 * 1024, 7);
    for (auto _ : state) {
        for (int size : kSizes) {
            DataBufferGLES30* buffer = pool.Acquire(size, kDataBufferDynamicVertex);
            buffer->Upload(0, size, data.data());
            buffer->MarkUsed();
            pool.Release(buffer);
        }
        // One iteration stands for one frame, so the pool hears of the frame's end only after all
        // eight buffers are back.
        pool.EndFrame();
    }
    state.counters["pending+free"] =
        double(pool.PendingCount() + pool.FreeCount(kDataBufferDynamicVertex));
    // The 8 is the length of kSizes and has to follow it, or the reported rate is wrong.
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_PoolChurn);

void BM_GenFillDeletePerUse(benchmark::State& state) {
    if (!EnsureContext()) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    std::vector<uint8_t> data(64 * 1024, 7);
    for (auto _ : state) {
        for (int size : kSizes) {
            GLuint name = 0;
            gGL.glGenBuffers(1, &name);
            gGL.glBindBuffer(GL_ARRAY_BUFFER, name);
            // Each use allocates fresh storage and drops it again, the cost that pooling is
            // measured against.
            gGL.glBufferData(GL_ARRAY_BUFFER, size, data.data(), GL_DYNAMIC_DRAW);
            gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
            gGL.glDeleteBuffers(1, &name);
        }
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_GenFillDeletePerUse);

} // namespace

BENCHMARK_MAIN();

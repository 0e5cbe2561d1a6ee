// The temporary pool at 50 GetTemporary/Release pairs a frame over 10 descriptions, one
// collection a frame, on the headless device: nanoseconds per pair once the pool is warm.
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void PoolPairs(benchmark::State& state) {
    // Declared outside the inner block so that it outlives the world and the pool, which may use
    // it until they are gone.
    NullGfxDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    gGraphicsCaps.hasRenderTextures = true;
    {
        EngineWorldOptions options;
        options.modules = {&RenderTexturesModule()};
        EngineWorld world(options);
        TemporaryRenderTexturePool::Create();
        TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
        RenderTexture* held[50];
        for (auto _ : state) {
            for (int i = 0; i < 50; ++i) {
                const int d = i % 10;
                // The width is 64, 128 or 256: d = 5 gives 64 << 2 = 256. All 50 textures are held
                // before the first release, so no texture can serve two requests of one frame.
                held[i] = pool.GetTemporary(64 << (d % 3), 64, d % 2 == 0 ? 0 : 1, 0, 0, 1, 1);
            }
            for (RenderTexture* t : held)
                pool.Release(t);
            pool.GarbageCollect(15);
        }
        state.SetItemsProcessed(state.iterations() * 50);
        // Read before DestroyAll, while the pool still has its textures. Once warm, the pool
        // should barely raise this number, however many iterations run.
        state.counters["textures made"] = pool.GetCreatedCount();
        pool.DestroyAll();
    }
    // The capabilities and device pointers are global, and the pointers would dangle after device
    // leaves scope.
    gGraphicsCaps.ResetToDefaults();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
BENCHMARK(PoolPairs);

} // namespace

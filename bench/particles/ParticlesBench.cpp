// 10 particle systems of 10000 particles each, one 30 ms frame of the begin and end passes
// (gravity-free force module, integration, killing; no emission once full), on the calling
// thread and with the job scheduler's workers, against a plain loop over an array of structs
// that applies the same force, integrates and ages the same particles. Billboard vertices
// (52 bytes, camera space, four per particle) against a hand-written loop writing the same
// bytes. A 5 s restarting simulation of a prewarmed system, stepped and in closed form.
// Every heap allocation of the process is counted, so the update reports what a steady
// frame allocates.
#include "Core/BaseObject/GameObject.h"
#include "Core/Jobs/JobScheduler.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Particles/ParticlesModule.h"
#include "Scene/AddComponent.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
std::atomic<long> g_Allocations{0};
} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns malloc and its kin (a replacement would run before its start and
// bypass its checks): its allocation hook counts the same blocks instead.
#include <sanitizer/allocator_interface.h>
namespace {
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
void OnSanitizedFree(const volatile void*) {}
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
// The C library's own entry points, under the names glibc exports them.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

extern "C" {
void* malloc(size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12; // ENOMEM
}
}
#endif

namespace {

constexpr int kSystems = 10;
constexpr uint32_t kParticles = 10000;
constexpr float kStep = 0.03f;

// Full systems of long-lived particles that only move: the update is the module passes.
struct World {
    World() {
        EngineWorldOptions options;
        options.modules = {&ParticlesModule()};
        world = std::make_unique<EngineWorld>(options);
        for (int s = 0; s < kSystems; ++s) {
            GameObject* go = CreateGameObject("Particles", "Transform", "ParticleSystem", nullptr);
            auto* system = static_cast<ParticleSystem*>(
                go->QueryComponentExactClass(ParticleSystem::kClassID));
            system->Pause();
            system->GetSettings().moveWithTransform = false;
            system->ComputeSupportsProcedural(); // world space: bounds from the particles
            system->GetInitialModule().maxNumParticles = int32_t(kParticles);
            ForceModule& force = system->GetForceModule();
            force.enabled = true;
            force.x.scalar = 0.5f;
            force.y.scalar = -9.81f;
            force.z.scalar = 0.0f;
            ParticleArrays& p = system->GetParticles();
            p.Resize(kParticles);
            for (uint32_t i = 0; i < kParticles; ++i) {
                p.position[i] = Vector3f(float(i % 100), float(i / 100), 0.0f);
                p.velocity[i] = Vector3f(0.0f, 1.0f, 0.0f);
                p.animatedVelocity[i] = Vector3f::zero();
                p.rotation[i] = 0.0f;
                p.size[i] = 1.0f;
                p.color[i] = 0xFFFFFFFFu;
                p.randomSeed[i] = i * 2654435761u;
                p.lifetime[i] = p.startLifetime[i] = 1.0e6f;
            }
            system->GetRuntime().playing = true;
            system->GetRuntime().needsRestart = false;
            system->GetRuntime().stopEmitting = true;
            system->AddToManager();
            systems.push_back(system);
        }
    }
    std::unique_ptr<EngineWorld> world;
    std::vector<ParticleSystem*> systems;
};

void BM_SystemsUpdate(benchmark::State& state) {
    World world;
    const bool workers = state.range(0) != 0;
    if (workers)
        CreateJobScheduler();
    // One frame first: what a steady frame allocates is counted from the second on.
    ParticleSystem::BeginUpdateAll(kStep);
    ParticleSystem::EndUpdateAll();
    const long allocationsBefore = g_Allocations.load();
    for (auto _ : state) {
        ParticleSystem::BeginUpdateAll(kStep);
        ParticleSystem::EndUpdateAll();
    }
    state.counters["allocs_per_frame"] =
        double(g_Allocations.load() - allocationsBefore) / double(state.iterations());
    if (workers)
        DestroyJobScheduler();
    state.counters["particles_per_ms"] =
        benchmark::Counter(double(kSystems) * kParticles * double(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SystemsUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same work as a plain array of structs: force, integration and ageing.
struct PlainParticle {
    float position[3];
    float velocity[3];
    float lifetime;
    float startLifetime;
};

void BM_PlainLoop(benchmark::State& state) {
    std::vector<PlainParticle> particles(size_t(kSystems) * kParticles);
    for (size_t i = 0; i < particles.size(); ++i)
        particles[i] = PlainParticle{{float(i % 100), float(i / 100), 0.0f}, {0, 1, 0}, 1e6f, 1e6f};
    const float force[3] = {0.5f, -9.81f, 0.0f};
    for (auto _ : state) {
        for (PlainParticle& p : particles) {
            p.lifetime -= kStep;
            for (int a = 0; a < 3; ++a) {
                p.velocity[a] += force[a] * kStep;
                p.position[a] += p.velocity[a] * kStep;
            }
        }
        benchmark::DoNotOptimize(particles.data());
        benchmark::ClobberMemory();
    }
    state.counters["particles_per_ms"] =
        benchmark::Counter(double(particles.size()) * double(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

// Billboards: the generator against a loop writing the same 52-byte vertices.
struct BillboardInput {
    ParticleArrays particles;
    ParticleRenderData data;
    ParticleRenderParams params;
    std::vector<ParticleVertex> out;
    BillboardInput() {
        particles.Resize(kParticles);
        data.color.ResizeUninitialized(kParticles);
        data.size.ResizeUninitialized(kParticles);
        for (uint32_t i = 0; i < kParticles; ++i) {
            particles.position[i] = Vector3f(float(i % 100), float(i / 100), -50.0f);
            particles.velocity[i] = particles.animatedVelocity[i] = Vector3f::zero();
            particles.rotation[i] = 0.001f * float(i);
            data.color[i] = 0xFF8040FFu;
            data.size[i] = 1.0f;
        }
        params.particleToCamera.SetIdentity();
        params.cameraToWorldRot.SetIdentity();
        params.maxSizeConstant = 1000.0f;
        params.baseNormal = Vector3f(0, 0, 1);
        out.resize(size_t(kParticles) * 4);
    }
};

void BM_BillboardVertices(benchmark::State& state) {
    BillboardInput in;
    for (auto _ : state) {
        GenerateParticleQuads(in.params, in.particles, in.data, 0, kParticles, in.out.data());
        benchmark::DoNotOptimize(in.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kParticles * 4 * 52);
}
BENCHMARK(BM_BillboardVertices)->Unit(benchmark::kMicrosecond);

void BM_BillboardHandWritten(benchmark::State& state) {
    BillboardInput in;
    static const float kUV[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static const float kTangent[4][4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    // The generator's work written out over plain floats: the position into camera space, the
    // size clamped by depth, the rotation's corners and the normal bent by the corner's turned
    // offset.
    // Copies, so that the stores into the vertices cannot be taken to change them.
    const Matrix4x4f m = in.params.particleToCamera;
    const Matrix4x4f r = in.params.cameraToWorldRot;
    const Vector3f baseNormal = in.params.baseNormal;
    const float bend = in.params.bend, maxSize = in.params.maxSizeConstant;
    const float perDepth = in.params.maxSizePerDepth;
    for (auto _ : state) {
        ParticleVertex* out = in.out.data();
        for (uint32_t i = 0; i < kParticles; ++i, out += 4) {
            const Vector3f q = in.particles.position[i];
            const Vector3f c(
                m.Get(0, 0) * q.x + m.Get(0, 1) * q.y + m.Get(0, 2) * q.z + m.Get(0, 3),
                m.Get(1, 0) * q.x + m.Get(1, 1) * q.y + m.Get(1, 2) * q.z + m.Get(1, 3),
                m.Get(2, 0) * q.x + m.Get(2, 1) * q.y + m.Get(2, 2) * q.z + m.Get(2, 3));
            const float h = std::min(in.data.size[i], maxSize + perDepth * c.z) * 0.5f;
            const float s = std::sin(in.particles.rotation[i]);
            const float k = std::cos(in.particles.rotation[i]);
            const Vector3f d0(s - k, s + k, 0.0f), d1(s + k, k - s, 0.0f);
            const Vector3f dir[4] = {d0, d1, -d0, -d1};
            const Vector3f t0(r.Get(0, 0) * d0.x + r.Get(0, 1) * d0.y,
                              r.Get(1, 0) * d0.x + r.Get(1, 1) * d0.y,
                              r.Get(2, 0) * d0.x + r.Get(2, 1) * d0.y);
            const Vector3f t1(r.Get(0, 0) * d1.x + r.Get(0, 1) * d1.y,
                              r.Get(1, 0) * d1.x + r.Get(1, 1) * d1.y,
                              r.Get(2, 0) * d1.x + r.Get(2, 1) * d1.y);
            const Vector3f turned[4] = {t0, t1, -t0, -t1};
            for (int v = 0; v < 4; ++v) {
                out[v].position = c + dir[v] * h;
                out[v].normal = baseNormal + turned[v] * bend;
                out[v].color = in.data.color[i];
                std::memcpy(out[v].uv, kUV[v], sizeof(out[v].uv));
                std::memcpy(out[v].tangent, kTangent[v], sizeof(out[v].tangent));
            }
        }
        benchmark::DoNotOptimize(in.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kParticles * 4 * 52);
}
BENCHMARK(BM_BillboardHandWritten)->Unit(benchmark::kMicrosecond);

// A prewarmed looping system of 5 s lifetime emitting 1000 a second, restarted and
// fast-forwarded: 0 stepped, 1 in closed form.
void BM_Prewarm(benchmark::State& state) {
    EngineWorldOptions options;
    options.modules = {&ParticlesModule()};
    EngineWorld world(options);
    GameObject* go = CreateGameObject("Prewarm", "Transform", "ParticleSystem", nullptr);
    auto* system =
        static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
    system->Pause();
    system->GetSettings().looping = true;
    system->GetSettings().prewarm = true;
    system->GetSettings().lengthInSec = 5.0f;
    system->GetInitialModule().startLifetime.scalar = 5.0f;
    system->GetInitialModule().maxNumParticles = 10000;
    system->GetEmissionModule().rate.scalar = 1000.0f;
    system->ComputeSupportsProcedural();
    if (state.range(0) == 0)
        system->GetRuntime().supportsProcedural = false;
    for (auto _ : state) {
        system->Simulate(0.0f, true);
        benchmark::DoNotOptimize(system->GetParticleCount());
    }
    state.counters["particles"] = double(system->GetParticleCount());
}
BENCHMARK(BM_Prewarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

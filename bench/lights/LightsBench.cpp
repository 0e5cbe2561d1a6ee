// Per-object light selection against a naive selection in the same run, so the ratio is read
// from one report.

#include "Core/BaseObject/GameObject.h"
#include "Lights/ActiveLights.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/LightsModule.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// The input shared by both benchmarks. The records in lights point at Light components that belong
// to the world; world is declared first and so destroyed last, after those records are gone.
struct Scene {
    std::unique_ptr<EngineWorld> world;
    ActiveLights lights;
    std::vector<AABB> objects;
    std::vector<std::int32_t> candidates;

    explicit Scene(int lightCount) {
        EngineWorldOptions options;
        options.modules = {&LightsModule()};
        world = std::make_unique<EngineWorld>(options);
        // A fixed seed gives both benchmarks the same scene for the same light count. The objects
        // are drawn from the same generator after the lights, so the scenes for 8 and 32 lights
        // have different boxes.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-50.0f, 50.0f), unit(0.1f, 1.0f);
        for (int i = 0; i < lightCount; ++i) {
            GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
            auto* light = static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
            // Reset comes before the setters, so the range and intensity set below are the values
            // that stay.
            light->Reset();
            static_cast<Transform*>(go->GetTransformComponent())
                ->SetPosition(Vector3f(pos(rng), pos(rng), pos(rng)));
            light->SetRange(30.0f);
            light->SetIntensity(unit(rng));
            // Called after the position is set, so that the cached transform reflects it.
            light->UpdateTransformCache();
            ActiveLight record;
            record.light = light;
            record.type = kLightPoint;
            record.cullingMask = 0xFFFFFFFFu;
            lights.lights.push_back(record);
            // A candidate is an index into lights.lights. All lights are listed, so no culling
            // happens before the selection.
            candidates.push_back(i);
        }
        for (int i = 0; i < 10000; ++i)
            objects.push_back(AABB{Vector3f(pos(rng), pos(rng), pos(rng)), Vector3f(1, 1, 1)});
    }
};

void BM_SelectObjectLights(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    std::vector<std::uint8_t> bytes;
    LightSelectionOptions options;
    options.pixelLightCount = 4;
    for (auto _ : state) {
        // clear keeps the vector's capacity, so later passes can reuse the memory grown in the
        // first.
        bytes.clear();
        for (const AABB& bounds : scene.objects) {
            LightSelectionObject object;
            object.worldBounds = bounds;
            // World and local bounds are the same box, as for an object without a transform of its
            // own.
            object.localBounds = bounds;
            SelectObjectLights(bytes, scene.candidates.data(), int(scene.candidates.size()),
                               scene.lights, object, options);
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
// The argument is the number of lights. One iteration covers 10,000 objects, so 1 ms in the report
// is 100 ns per object.
BENCHMARK(BM_SelectObjectLights)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// The naive selection: every light's importance, std::sort, the first n.
void BM_NaiveSelection(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    std::vector<std::pair<float, int>> sorted;
    std::vector<const ActiveLight*> chosen;
    for (auto _ : state) {
        for (const AABB& bounds : scene.objects) {
            sorted.clear();
            for (std::int32_t c : scene.candidates)
                sorted.emplace_back(
                    ComputeLightImportance(scene.lights.lights[std::size_t(c)], bounds.center), c);
            // Pairs compare by importance first and index second, so the strongest light comes
            // first and equal importances put the higher index first.
            std::sort(sorted.begin(), sorted.end(), std::greater<>());
            chosen.clear();
            // With 8 lights all of them are taken; with 32, the first eight of the sorted list.
            // The pointers stay valid because lights.lights does not grow after construction.
            for (std::size_t i = 0; i < std::min<std::size_t>(8, sorted.size()); ++i)
                chosen.push_back(&scene.lights.lights[std::size_t(sorted[i].second)]);
            benchmark::DoNotOptimize(chosen.data());
        }
    }
}
BENCHMARK(BM_NaiveSelection)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

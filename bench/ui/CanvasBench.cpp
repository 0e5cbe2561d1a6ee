// Canvas batching: a canvas of N quads over M materials rebuilt (ordering, runs, baking into the
// batch mesh) against a plain loop that transforms the same vertices into one vertex and index
// array in order; and the cost of a frame in which nothing changed. A rebuild whose elements'
// places, materials and hierarchy did not change takes its drawing order from the last one
// (BM_CanvasRebuild); one in which a quad moved makes it again (BM_CanvasRebuildOneMoved). A
// rebuild whose layout stands keeps its batch meshes and bakes again only the elements that
// changed: none in BM_CanvasRebuild, one recoloured quad in BM_CanvasRebuildOneRecoloured, every
// quad in BM_CanvasRebuildAllRecoloured (the plain loop's work).

#include "Core/BaseObject/GameObject.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"
#include "UI/Canvas.h"
#include "UI/CanvasRenderer.h"
#include "UI/RectTransform.h"
#include "UI/UIModule.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

struct CanvasFixture {
    std::unique_ptr<EngineWorld> world;
    Canvas* canvas = nullptr;
    std::vector<CanvasVertex> source;
    // The quads and then the root, destroyed with the fixture: the engine's shutdown leaves
    // alive objects alone, and every run of a benchmark makes a new fixture.
    std::vector<GameObject*> made;
    std::vector<CanvasRenderer*> renderers;

    CanvasFixture(int quads, int materials) {
        EngineWorldOptions options;
        options.modules = {&UIModule()};
        world = std::make_unique<EngineWorld>(options);
        GameObject* rootObject = CreateGameObject("Root", "RectTransform", "Canvas", nullptr);
        made.push_back(rootObject);
        auto* root = static_cast<RectTransform*>(rootObject->QueryComponentExactClass(224));
        canvas = static_cast<Canvas*>(rootObject->QueryComponentExactClass(Canvas::kClassID));
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(-500.0f, 500.0f);
        for (int i = 0; i < quads; ++i) {
            GameObject* go = CreateGameObject("Q", "RectTransform", "CanvasRenderer", nullptr);
            made.push_back(go);
            static_cast<RectTransform*>(go->QueryComponentExactClass(224))->SetParent(root, 0);
            auto* r = static_cast<CanvasRenderer*>(
                go->QueryComponentExactClass(CanvasRenderer::kClassID));
            const float x = pos(rng), y = pos(rng);
            CanvasVertex v[4] = {};
            const Vector3f corners[4] = {
                {x, y, 0}, {x, y + 8, 0}, {x + 8, y + 8, 0}, {x + 8, y, 0}};
            for (int k = 0; k < 4; ++k) {
                v[k].position = corners[k];
                v[k].color[0] = v[k].color[1] = v[k].color[2] = v[k].color[3] = 255;
                source.push_back(v[k]);
            }
            r->SetVertices(v, 4);
            r->SetMaterial(1000 + i % materials, 0);
            renderers.push_back(r);
        }
        canvas->UpdateBatches(); // collection and first build
    }
    ~CanvasFixture() {
        for (auto go = made.rbegin(); go != made.rend(); ++go)
            DestroyObjectHighLevel(*go);
        world.reset();
    }
    CanvasFixture(const CanvasFixture&) = delete;
    CanvasFixture& operator=(const CanvasFixture&) = delete;
};

void BM_CanvasRebuild(benchmark::State& state) {
    CanvasFixture f(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        f.canvas->GetElementList().batchesDirty = true;
        benchmark::DoNotOptimize(f.canvas->UpdateBatches());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4); // vertices
}
BENCHMARK(BM_CanvasRebuild)
    ->ArgsProduct({{1000, 5000, 20000}, {1, 4, 16}})
    ->Unit(benchmark::kMicrosecond);

// A rebuild in which one quad has moved since the last: the drawing order cannot be taken
// again and is made anew (every element's depth searched), then everything is baked as above.
// The quad steps back and forth by a unit so the canvas stays the same from run to run.
void BM_CanvasRebuildOneMoved(benchmark::State& state) {
    CanvasFixture f(int(state.range(0)), int(state.range(1)));
    CanvasElementList& list = f.canvas->GetElementList();
    float step = 1.0f;
    for (auto _ : state) {
        CanvasElementRecord& moved = list.records[list.records.size() / 2];
        moved.rect[0] += step;
        step = -step;
        list.batchesDirty = true;
        benchmark::DoNotOptimize(f.canvas->UpdateBatches());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4); // vertices
}
BENCHMARK(BM_CanvasRebuildOneMoved)
    ->ArgsProduct({{1000, 5000}, {1, 4, 16}})
    ->Unit(benchmark::kMicrosecond);

// A rebuild in which one quad's colour changed through its renderer: the layout stands, so the
// batch meshes are kept and that quad alone is baked again. The colour goes back and forth so
// the canvas stays the same from run to run.
void BM_CanvasRebuildOneRecoloured(benchmark::State& state) {
    CanvasFixture f(int(state.range(0)), int(state.range(1)));
    CanvasRenderer* recoloured = f.renderers[f.renderers.size() / 2];
    bool dim = true;
    for (auto _ : state) {
        recoloured->SetColor(dim ? ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f)
                                 : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        dim = !dim;
        benchmark::DoNotOptimize(f.canvas->UpdateBatches());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4); // vertices
}
BENCHMARK(BM_CanvasRebuildOneRecoloured)
    ->ArgsProduct({{1000, 5000}, {1, 4}})
    ->Unit(benchmark::kMicrosecond);

// A rebuild in which every quad's colour changed through its renderer: the layout stands, so the
// drawing order and the batch meshes are kept and every quad is baked again, the work of the
// plain reference below. The colours go back and forth so the canvas stays the same from run to
// run.
void BM_CanvasRebuildAllRecoloured(benchmark::State& state) {
    CanvasFixture f(int(state.range(0)), int(state.range(1)));
    bool dim = true;
    for (auto _ : state) {
        const ColorRGBAf colour =
            dim ? ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f) : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        for (CanvasRenderer* renderer : f.renderers)
            renderer->SetColor(colour);
        dim = !dim;
        benchmark::DoNotOptimize(f.canvas->UpdateBatches());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4); // vertices
}
BENCHMARK(BM_CanvasRebuildAllRecoloured)
    ->ArgsProduct({{1000, 5000}, {1, 4}})
    ->Unit(benchmark::kMicrosecond);

// The plain reference: the same vertices through a matrix into one array, colour bytes scaled,
// and six indices per quad.
void BM_PlainQuadFill(benchmark::State& state) {
    CanvasFixture f(int(state.range(0)), 1);
    std::vector<CanvasVertex> out(f.source.size());
    std::vector<std::uint16_t> indices(f.source.size() / 4 * 6);
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 0));
    for (auto _ : state) {
        for (std::size_t i = 0; i < f.source.size(); ++i) {
            out[i] = f.source[i];
            out[i].position = m.MultiplyPoint3(f.source[i].position);
            for (int c = 0; c < 4; ++c)
                out[i].color[c] = static_cast<std::uint8_t>(f.source[i].color[c] * 255 / 255);
        }
        for (std::size_t q = 0, k = 0; q < f.source.size(); q += 4) {
            const auto v = static_cast<std::uint16_t>(q & 0xFFFF);
            const std::uint16_t quad[6] = {v,
                                           std::uint16_t(v + 1),
                                           std::uint16_t(v + 2),
                                           std::uint16_t(v + 2),
                                           std::uint16_t(v + 3),
                                           v};
            for (std::uint16_t index : quad)
                indices[k++] = index;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_PlainQuadFill)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A frame with nothing changed: no collection, no pending renderers, no rebuild.
void BM_CanvasUnchangedFrame(benchmark::State& state) {
    CanvasFixture f(int(state.range(0)), 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.canvas->UpdateBatches());
}
BENCHMARK(BM_CanvasUnchangedFrame)->Arg(1000)->Arg(20000);

} // namespace
BENCHMARK_MAIN();

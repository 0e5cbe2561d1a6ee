// 10,000 sprite renderers (one quad sprite each) drawn on the headless device: one batched run
// (dynamic batches of at most 2048 indices) against the same renderers drawn one by one; draw
// calls per frame reported as counters.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpriteRendererModule.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Compares two ways of drawing the same scene, which is built once on first use and shared by both
// runs. The scene keeps the renderers and a parallel array of batch items with their matrices. One
// run passes the whole item array to RenderMultiple, the other sets up a matrix and renders for
// one renderer after another. Both take their draw calls from the device's running count, read
// before and after the pass.
constexpr int kSprites = 10000;

struct SpriteScene {
    // Declared before the world, so it is destroyed after it: the world's objects can still reach
    // the device while they are torn down.
    NullGfxDevice device;
    std::unique_ptr<EngineWorld> world;
    std::vector<SpriteRenderer*> renderers;
    std::vector<BatchItem> items;
    ChannelAssigns channels;

    SpriteScene() {
        EngineWorldOptions options;
        options.modules = {&SpriteRendererModule()};
        options.installServices = [this] {
            SetGfxDevice(&device);
            SetRealGfxDevice(&device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        auto* sprite = static_cast<Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        sprite->SetRect(Rectf(0, 0, 32, 32));
        SpriteRenderData& data = sprite->GetRenderDataForEdit();
        data.vertices = {{{-0.16f, -0.16f, 0}, {0, 0}},
                         {{0.16f, -0.16f, 0}, {1, 0}},
                         {{0.16f, 0.16f, 0}, {1, 1}},
                         {{-0.16f, 0.16f, 0}, {0, 1}}};
        // Two triangles share the diagonal from corner 0 to corner 2. At six indices a sprite, a
        // batch of 2048 holds at most 341 sprites (2046 indices), so 10,000 sprites need at least
        // 30 draws.
        data.indices = {0, 1, 2, 0, 2, 3};
        channels.Bind(kShaderChannelVertex, 0);
        channels.Bind(kShaderChannelColor, 1);
        channels.Bind(kShaderChannelTexCoord0, 2);
        for (int i = 0; i < kSprites; ++i) {
            GameObject* go = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
            static_cast<Transform*>(go->GetTransformComponent())
                ->SetPosition(Vector3f(float(i % 100), float(i / 100), 0));
            auto* r = static_cast<SpriteRenderer*>(
                go->QueryComponentExactClass(SpriteRenderer::kClassID));
            r->SetSprite(PPtr<Sprite>(sprite));
            r->GetWorldAABB();
            renderers.push_back(r);
            BatchItem item{};
            // The item holds its own copy of the 16 matrix values, taken after the position is
            // set; a renderer moved later would still be drawn at its old place.
            std::copy(r->GetWorldMatrix().m_Data, r->GetWorldMatrix().m_Data + 16, item.matrix);
            item.renderer = r;
            item.transformType = r->GetTransformType();
            items.push_back(item);
        }
    }
};

SpriteScene& TheSpriteScene() {
    static SpriteScene scene;
    return scene;
}

void BM_SpriteRenderersBatched(benchmark::State& state) {
    SpriteScene& scene = TheSpriteScene();
    int calls = 0;
    for (auto _ : state) {
        // Nothing here resets the device's count, so the pass is measured as a difference.
        const int before = scene.device.GetFrameStats().drawCalls;
        SpriteRenderer::RenderMultiple(scene.items.data(), int(scene.items.size()), scene.channels);
        calls = scene.device.GetFrameStats().drawCalls - before;
    }
    state.counters["drawCalls"] = calls;
}
BENCHMARK(BM_SpriteRenderersBatched);

void BM_SpriteRenderersSingly(benchmark::State& state) {
    SpriteScene& scene = TheSpriteScene();
    int calls = 0;
    for (auto _ : state) {
        const int before = scene.device.GetFrameStats().drawCalls;
        for (size_t i = 0; i < scene.renderers.size(); ++i) {
            // The matrix has to be set before Render. items[i] and renderers[i] describe the same
            // sprite because the constructor appends to both in one step.
            BatchRenderServicesSlot().Get().SetupObjectMatrix(scene.items[i].matrix,
                                                              scene.items[i].transformType);
            scene.renderers[i]->Render(0, scene.channels);
        }
        calls = scene.device.GetFrameStats().drawCalls - before;
    }
    state.counters["drawCalls"] = calls;
}
BENCHMARK(BM_SpriteRenderersSingly);

} // namespace

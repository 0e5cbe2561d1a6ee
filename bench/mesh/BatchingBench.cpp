// 1,000 small mesh renderers drawn on the headless device: one batched run (dynamic batches)
// against the same renderers drawn one by one; draw calls per frame reported as counters.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kRenderers = 1000;

// The device is declared before the world, and members are destroyed in reverse order, so the
// world goes first and its uninstall callback clears the device pointers while the device still
// exists.
struct Scene {
    NullGfxDevice device;
    std::unique_ptr<EngineWorld> world;
    std::vector<MeshRenderer*> renderers;
    std::vector<BatchItem> items;
    ChannelAssigns channels;

    Scene() {
        EngineWorldOptions options;
        options.modules = {&MeshesModule()};
        // The callback captures this and hands out the address of a member, so a Scene must stay
        // where it was built.
        options.installServices = [this] {
            SetGfxDevice(&device);
            SetRealGfxDevice(&device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh->SetVertices(v, 4);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTriangles(indices, 6, 0, kMeshTopologyTriangles);
        // Positions are the only channel bound, matching the mesh above, which is given vertices
        // and indices but no normals or texture coordinates.
        channels.Bind(kShaderChannelVertex, 0);
        for (int i = 0; i < kRenderers; ++i) {
            GameObject* go =
                CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            // Every filter gets the instance ID of the same mesh, so the 1,000 renderers share one
            // quad.
            static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID))
                ->SetSharedMesh(mesh->GetInstanceID());
            // Lays the quads out 40 to a row: i = 41 lands at (1, 1, 0) and the last, i = 999, at
            // (39, 24, 0).
            static_cast<Transform*>(go->GetTransformComponent())
                ->SetPosition(Vector3f(float(i % 40), float(i / 40), 0));
            auto* r =
                static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
            r->GetWorldAABB();
            renderers.push_back(r);
            BatchItem item{};
            // The matrix is copied once here, so moving a transform later would not change what
            // either benchmark passes on.
            std::copy(r->GetWorldMatrix().m_Data, r->GetWorldMatrix().m_Data + 16, item.matrix);
            item.renderer = r;
            item.transformType = r->GetTransformType();
            // Pushed in step with renderers: items[i] must describe renderers[i], because the
            // one-by-one loop uses both under the same index.
            items.push_back(item);
        }
    }
};

// Built on the first call and shared by both benchmarks, which fetch it before their timed loops,
// so setup is not measured.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_MeshRenderersBatched(benchmark::State& state) {
    Scene& scene = TheScene();
    int calls = 0;
    for (auto _ : state) {
        const int before = scene.device.GetFrameStats().drawCalls;
        MeshRenderer::Render(scene.items.data(), int(scene.items.size()), scene.channels);
        // The difference of two readings, so draws from earlier iterations do not count. The value
        // is overwritten each time, and the counter reports the last iteration, not a sum.
        calls = scene.device.GetFrameStats().drawCalls - before;
    }
    state.counters["drawCalls"] = calls;
}
BENCHMARK(BM_MeshRenderersBatched);

void BM_MeshRenderersSingly(benchmark::State& state) {
    Scene& scene = TheScene();
    int calls = 0;
    for (auto _ : state) {
        const int before = scene.device.GetFrameStats().drawCalls;
        for (size_t i = 0; i < scene.renderers.size(); ++i) {
            // Render is given no matrix here, so each renderer's own matrix and transform type are
            // set up just before its draw.
            BatchRenderServicesSlot().Get().SetupObjectMatrix(scene.items[i].matrix,
                                                              scene.items[i].transformType);
            scene.renderers[i]->Render(0, scene.channels);
        }
        calls = scene.device.GetFrameStats().drawCalls - before;
    }
    state.counters["drawCalls"] = calls;
}
BENCHMARK(BM_MeshRenderersSingly);

} // namespace

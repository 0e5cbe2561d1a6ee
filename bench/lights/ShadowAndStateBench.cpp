// Shadow caster culling of 10,000 renderer nodes against a naive per-node plane test, and the
// forward loop's state changes (set-passes) for a frame of 1,000 objects with 8 materials and
// 4 lights against drawing in scene order with a set-pass per object and pass. Both halves of
// each comparison run in the same report; the state-change counts are reported as counters.

#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/RenderManager.h"
#include "Camera/RendererCulling.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "Lights/Light.h"
#include "Lights/LightsModule.h"
#include "Lights/RenderLoopServices.h"
#include "Lights/RenderLoops.h"
#include "Lights/ShadowCulling.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Player/QualitySettings.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/Pass.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// --- caster culling ----------------------------------------------------------------------------

struct CasterScene {
    std::unique_ptr<EngineWorld> world;
    Light* light = nullptr;
    std::vector<RendererSceneNode> nodes;
    SceneCullingParameters parameters;
    ShadowCullData data;

    CasterScene() {
        EngineWorldOptions options;
        options.modules = {&MeshesModule(), &LightsModule()};
        world = std::make_unique<EngineWorld>(options);
        GameObject* rendererObject =
            CreateGameObject("Caster", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        BaseRenderer* renderer = static_cast<MeshRenderer*>(
            rendererObject->QueryComponentExactClass(MeshRenderer::kClassID));
        GameObject* lightObject = CreateGameObject("Sun", "Transform", "Light", nullptr);
        light = static_cast<Light*>(lightObject->QueryComponentExactClass(Light::kClassID));
        light->Reset();
        light->SetType(kLightDirectional);
        // The light shines down and forwards: (0, -0.6, 0.8).
        const float half = std::asin(0.6f) * 0.5f;
        // The quaternion takes half the angle: with asin(0.6) about 36.9 degrees it is roughly
        // (0.316, 0, 0, 0.949), a turn around x that carries forward (0, 0, 1) to (0, -0.6, 0.8).
        static_cast<Transform*>(lightObject->GetTransformComponent())
            ->SetRotation(Quaternionf(std::sin(half), 0, 0, std::cos(half)));
        light->UpdateTransformCache();

        // 10,000 nodes over a 400 x 40 x 400 box in front of and around the camera.
        std::mt19937 rng(11);
        // The generator has a fixed seed, so both culling benchmarks work on the same boxes and
        // their times and caster counts can be compared.
        std::uniform_real_distribution<float> xz(-200.0f, 200.0f), y(-20.0f, 20.0f);
        nodes.resize(10000);
        for (RendererSceneNode& node : nodes) {
            node.bounds = AABB{Vector3f(xz(rng), y(rng), xz(rng)), Vector3f(1, 1, 1)};
            // All nodes share one renderer, so the GetCastShadows check of the naive test answers
            // the same for each node and only the boxes tell the nodes apart.
            node.renderer = renderer;
        }
        // The view is a raw pointer and a count. It has to be taken after the resize, and nodes
        // must not be resized again while the parameters are in use.
        parameters.lists[kDynamicSceneNodes] = CullNodeListView{nodes.data(), int(nodes.size())};

        // A camera at the origin looking down -z: 60 degrees, near 0.3, far 1000, shadows to 150.
        ShadowCameraInputs camera;
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
        // The camera's own matrices are identity, so view space equals world space and the
        // projection alone maps world to clip.
        camera.worldToClip = projection;
        camera.standardProjection = projection;
        camera.cameraToWorld.SetIdentity();
        camera.worldToCamera.SetIdentity();
        camera.nearClip = 0.3f;
        camera.farClip = 1000.0f;
        camera.fieldOfView = 60.0f;
        // 960 / 640 is 1.5, the aspect ratio passed to SetPerspective above; the two have to
        // change together.
        camera.viewportWidth = 960.0f;
        camera.viewportHeight = 640.0f;
        auto* quality = static_cast<QualitySettings*>(CreateObjectFromClassID(
            QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        quality->Reset();
        quality->m_QualitySettings[std::size_t(quality->m_CurrentQuality)].shadowDistance = 150.0f;
        // The shadow distance of 150 is set on the quality settings and not on the camera inputs,
        // so the manager has to be in its slot before SetupShadowCullData runs.
        SetManagerInContext(kQualitySettings, quality);
        SetupShadowCullData(camera, nullptr, Vector3f(0, 0, 0), 0, 0, false, &parameters, data);
    }
    // A destructor's body runs before the members are destroyed, so the slot is emptied while the
    // world still exists.
    ~CasterScene() { SetManagerInContext(kQualitySettings, nullptr); }
};

// The scene is built before the loop, so its cost is not timed. The counter reads the lists as the
// last iteration left them.
void BM_CullShadowCasters(benchmark::State& state) {
    CasterScene scene;
    CullVisibleLists lists;
    for (auto _ : state) {
        CullShadowCasters(*scene.light, scene.data, false, 0xFFFFFFFFu, lists);
        benchmark::DoNotOptimize(lists.indices[kDynamicSceneNodes].data());
    }
    state.counters["casters"] = double(lists.TotalCount());
}
BENCHMARK(BM_CullShadowCasters)->Unit(benchmark::kMicrosecond);

// The naive form: the same culling volume, each node's eight corners tested against every
// plane, then the caster checks one by one.
void BM_NaiveCasterPlaneTest(benchmark::State& state) {
    CasterScene scene;
    const bool skip[6] = {};
    std::vector<int> visible;
    for (auto _ : state) {
        // The planes are worked out anew in each iteration, so their cost is part of the naive
        // time.
        ShadowCullVolume volume;
        CalculateShadowCullPlanes(scene.data.shadowPlanes, scene.data.clipToWorld,
                                  scene.data.viewPosition, 1.0f, scene.data.shadowDistanceFraction,
                                  true, scene.light->GetWorldDirection(), skip, volume);
        // clear() keeps the capacity, so after the first iteration has grown the vector, the later
        // ones, which find the same nodes, need no allocation here.
        visible.clear();
        for (int i = 0; i < int(scene.nodes.size()); ++i) {
            const RendererSceneNode& node = scene.nodes[std::size_t(i)];
            bool inside = true;
            // A node is dropped at the first plane that has all eight corners behind it. The test
            // is conservative: a box outside the volume still passes if no single plane has it
            // wholly behind.
            for (int p = 0; p < volume.count && inside; ++p) {
                bool anyCorner = false;
                for (int c = 0; c < 8 && !anyCorner; ++c) {
                    // Bits 0, 1 and 2 of c choose the sign of the extent on x, y and z. With
                    // center (10, 0, -50) and extent 1, c = 5 sets bits 0 and 2 and gives (11, -1,
                    // -49).
                    const Vector3f corner(node.bounds.center.x + ((c & 1) ? node.bounds.extent.x
                                                                          : -node.bounds.extent.x),
                                          node.bounds.center.y + ((c & 2) ? node.bounds.extent.y
                                                                          : -node.bounds.extent.y),
                                          node.bounds.center.z + ((c & 4) ? node.bounds.extent.z
                                                                          : -node.bounds.extent.z));
                    // A corner exactly on the plane counts as inside, and one such corner ends the
                    // search for this plane.
                    anyCorner = volume.planes[p].GetDistanceToPoint(corner) >= 0.0f;
                }
                inside = anyCorner;
            }
            // The null check has to come before GetCastShadows, and both run only for nodes whose
            // box survived the planes.
            if (inside && node.renderer != nullptr && node.renderer->GetCastShadows())
                visible.push_back(i);
        }
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["casters"] = double(visible.size());
}
BENCHMARK(BM_NaiveCasterPlaneTest)->Unit(benchmark::kMicrosecond);

// --- forward loop state changes ----------------------------------------------------------------

class NullRenderer final : public BaseRenderer {
public:
    NullRenderer() : BaseRenderer(1) {}
    // Drawing does nothing, so the frame time holds the loop's own work and no rendering cost.
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
};

// One shader with a base and an additive pass; every set-pass is counted.
class CountingShaders final : public LightLoopShaderServices {
public:
    ChannelAssigns channels;
    long setPasses = 0;
    // Only the forward path finds a subshader (index 0); any other path gets -1.
    int GetRenderPathSubShader(int, int path) override { return path == kLoopPathForward ? 0 : -1; }
    bool HasForwardAdd(int, int) override { return true; }
    bool ForwardAddShadows(int, int) override { return false; }
    // The pass count has to agree with GetPassLightMode, where pass 0 is the base pass and pass 1
    // the additive one, and with HasForwardAdd returning true.
    int GetPassCount(int, int) override { return 2; }
    int GetPassLightMode(int, int, int pass) override {
        return pass == 0 ? Glazework::kLightModeForwardBase : Glazework::kLightModeForwardAdd;
    }
    bool PassRequiresSoftVegetation(int, int, int) override { return false; }
    bool HasShadowCollectorPass(int, int) override { return false; }
    // Each call counts, even one that repeats the previous material and pass, so the counter shows
    // how many set-passes the loop asked for. The returned pointer stays valid as long as this
    // object lives.
    const ChannelAssigns* SetPassWithShader(int, int, int, int) override {
        ++setPasses;
        return &channels;
    }
};

// The loop and the render entries hold addresses of members and of elements inside them, so a
// FrameScene must stay where it was built.
struct FrameScene {
    std::unique_ptr<EngineWorld> world;
    CountingShaders shaders;
    std::unique_ptr<ScopedServiceInstall<LightLoopShaderServices>> install;
    Camera* camera = nullptr;
    std::unique_ptr<RenderLoop> loop;
    CullResults results;
    std::vector<std::unique_ptr<NullRenderer>> renderers;
    std::vector<int> materials;      // per object, in scene order
    std::vector<int> additiveCounts; // per object: its additive lights
    DynamicArray<RenderObjectEntry> objects{MemLabelId{58}};

    explicit FrameScene(bool depthBands) {
        EngineWorldOptions options;
        options.modules = {&LightsModule()};
        world = std::make_unique<EngineWorld>(options);
        // The counting services go into the slot before the render loop is created and stay there
        // until the destructor resets this installer.
        install = std::make_unique<ScopedServiceInstall<LightLoopShaderServices>>(
            LightLoopShaderServicesSlot(), shaders);
        auto* quality = static_cast<QualitySettings*>(CreateObjectFromClassID(
            QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        quality->Reset();
        quality->m_QualitySettings[std::size_t(quality->m_CurrentQuality)].pixelLightCount = 4;
        SetManagerInContext(kQualitySettings, quality);
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        loop = std::make_unique<RenderLoop>(*camera);
        loop->PrepareFrame(false, false);
        results.lighting = std::make_shared<LightCullData>();
        loop->SetCullResults(&results);
        ActiveLights& lights = GetLightCullData(&results)->lights;
        // One main directional light and three point lights.
        for (int i = 0; i < 4; ++i) {
            GameObject* lightObject = CreateGameObject("Light", "Transform", "Light", nullptr);
            auto* light =
                static_cast<Light*>(lightObject->QueryComponentExactClass(Light::kClassID));
            light->Reset();
            const int type = i == 0 ? kLightDirectional : kLightPoint;
            light->SetType(type);
            // The intensities fall with the index: 1.0 for the sun, then 0.8, 0.6 and 0.4 for the
            // point lights.
            light->SetIntensity(1.0f - 0.2f * float(i));
            light->UpdateTransformCache();
            light->Precalc();
            ActiveLight record;
            record.light = light;
            record.type = type;
            record.cullingMask = light->GetCullingMask();
            // The record is filled in by hand since no culling runs here: each light is marked
            // visible and its rectangle covers the full 0 to 1 range.
            record.visible = 1;
            record.screenRect = Rectf(0, 0, 1, 1);
            // The position in this array is the light's index in nodeLightIndices: 0 is the sun, 1
            // to 3 are the point lights.
            lights.lights.push_back(record);
        }
        lights.hasMainLight = 1;
        // 1,000 objects on a 40 x 25 grid, 8 materials in random order; each lit by the sun
        // and by the point light of its quarter of the scene (none in the last quarter): with
        // `depthBands` the quarters are bands of depth (lights as near objects share them),
        // else stripes across the view (every few objects of one depth change their light).
        std::mt19937 rng(5);
        // Both bounds are inclusive, so this yields the 8 values 0 to 7, stored below as material
        // ids 100 to 107.
        std::uniform_int_distribution<int> material(0, 7);
        const int count = 1000;
        // Sized once up front because the render entries below keep pointers to the nodes; growing
        // the vector later would leave them dangling.
        results.nodes.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            renderers.push_back(std::make_unique<NullRenderer>());
            VisibleNode& node = results.nodes[std::size_t(i)];
            node.worldMatrix.SetIdentity();
            node.worldAABB =
                AABB{Vector3f(float(i % 40), 0, -5.0f - float(i / 40)), Vector3f(0.5f, 0.5f, 0.5f)};
            node.localAABB = node.worldAABB;
            // The node borrows the renderer. Each one is a separate heap object, so its address
            // holds while the renderers vector grows.
            node.renderer = renderers.back().get();
            node.lodFade = 0.999f;
            // The offset is taken before this node's lights are added, so node i owns the indices
            // from offset i up to offset i + 1. If object 0 adds lights 0 and 1, object 1 starts
            // at 2.
            results.nodeLightOffsets.push_back(std::uint32_t(results.nodeLightIndices.size()));
            results.nodeLightIndices.push_back(0);
            // Integer division does the grouping. In bands, row 6 gives 24 / 25 = 0 and row 7
            // gives 28 / 25 = 1, so the bands are 7, 6, 6 and 6 rows deep. In stripes, columns 0
            // to 9 give 0 and columns 30 to 39 give 3.
            const int quarter = depthBands ? (i / 40) * 4 / 25 : (i % 40) / 10;
            if (quarter < 3)
                results.nodeLightIndices.push_back(1 + quarter);
            additiveCounts.push_back(quarter < 3 ? 1 : 0);
            materials.push_back(100 + material(rng));
        }
        // The closing offset marks the end of the last node's lights, so the table has 1,001
        // entries for 1,000 nodes.
        results.nodeLightOffsets.push_back(std::uint32_t(results.nodeLightIndices.size()));
        for (int i = 0; i < count; ++i) {
            RenderObjectEntry e;
            e.material = materials[std::size_t(i)];
            e.shader = 7;
            e.queue = 2000;
            e.visibleNode = &results.nodes[std::size_t(i)];
            // Each object gets its own distance, from 0 down to -999 in scene order, even where
            // objects share a grid row.
            e.distance = -float(i);
            objects.PushBack(e);
        }
    }
    ~FrameScene() {
        // Members are destroyed in reverse order of declaration, which would end results before
        // the loop that was given its address. The loop is therefore released first, then the
        // services, then the manager slot.
        loop.reset();
        install.reset();
        SetManagerInContext(kQualitySettings, nullptr);
    }
};

void BM_ForwardLoopFrame(benchmark::State& state) {
    FrameScene scene(state.range(0) != 0);
    long perFrame = 0;
    for (auto _ : state) {
        // Reset for each frame, so perFrame ends up as the count of the last frame and not a sum
        // over all iterations.
        scene.shaders.setPasses = 0;
        RenderForwardLoop(*scene.loop, scene.objects, true, false, nullptr, true);
        perFrame = scene.shaders.setPasses;
    }
    // Scene order with a set-pass per object and pass: the base pass and one per additive light.
    long sceneOrder = 0;
    // With stripes 750 objects have one additive light, which makes 1,750 set-passes; with bands
    // it is 760 objects and 1,760.
    for (int additive : scene.additiveCounts)
        sceneOrder += 1 + additive;
    state.counters["setPasses"] = double(perFrame);
    state.counters["sceneOrderSetPasses"] = double(sceneOrder);
    state.counters["fewerBy"] = perFrame > 0 ? double(sceneOrder) / double(perFrame) : 0.0;
}
// Argument 0 lays the lights out in stripes across the view, argument 1 in bands of depth.
BENCHMARK(BM_ForwardLoopFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

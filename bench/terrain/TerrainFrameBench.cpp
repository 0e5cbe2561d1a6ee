// The terrain pass as a camera runs it (level choice, stitching, patch rebuilds, details and
// trees) over a 513 x 513 heightmap with 10,000 trees and a detail layer, against the same pass
// forced to draw every level-0 patch, and the heap allocations of a pass whose view is still.

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainModule.h"
#include "Terrain/TerrainRenderer.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Defined in TerrainBench.cpp, where the allocation hooks keep the running total. It is declared
// outside the unnamed namespace so that it links to that definition, which means both files go
// into one binary.
long CountedAllocations();

namespace {

using Ondra::Material;

constexpr int kLevels = 5; // 513 x 513 samples, 1024 x 1024 units
// 16 * 32 + 1 = 513: level 0 has 32 patches a side, each spanning 16 intervals, and the extra
// sample closes the last one. At 2 units an interval, the 512 intervals give the 1024 units.
constexpr int kSide = 16 * (1 << kLevels) + 1;
constexpr int kTrees = 10000;

// Render surfaces and fixed-function combiners, so imposters and the detail shaders stand.
struct FrameDevice : NullGfxDevice {
    // Only the address is used, as the non-null object of every combiner handle.
    int made = 0;
    // Owns the small heap blocks whose addresses serve as surface handles. Because each block is
    // allocated separately, handles stay valid when the vector grows. Entries are not removed, so
    // handles stay distinct for the device's whole life.
    std::vector<std::unique_ptr<int>> surfaces;
    RenderSurfaceHandle Make() {
        surfaces.push_back(std::make_unique<int>(0));
        return reinterpret_cast<RenderSurfaceHandle>(surfaces.back().get());
    }
    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, int, int,
                                                 uint32_t) override {
        return Make();
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, int, int,
                                                 uint32_t) override {
        return Make();
    }
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&made};
    }
    // Clearing the handle is enough: the object it points to is a member of the device, shared by
    // all combiner handles, and must not be freed.
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

// The name is pasted unescaped between the quotes of the shader source, so it must not contain a
// quote itself.
Shader* MakeShader(const std::string& name) {
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    shader->SetScript("Shader \"" + name +
                      "\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} _Cutoff (\"a\", "
                      "Float) = 0.5 } SubShader { Pass { Color (1,1,1,1) } } }");
    return shader;
}

// One world for every row: the terrain with its trees and details, and one camera over it.
struct TerrainScene {
    // Declared before the world so that it would be destroyed after it. The world's service
    // callbacks hold this object's address, so a TerrainScene must stay where it was built.
    FrameDevice device;
    std::unique_ptr<EngineWorld> world;
    // As a member it is constructed before the constructor body runs, so it already captures the
    // log while the world and the terrain are being created.
    EngineLogCapture log; // missing terrain shaders fall back with an error
    TerrainData* data = nullptr;
    std::unique_ptr<TerrainInstance> terrain;
    Camera* camera = nullptr;

    TerrainScene() {
        // The reset comes first, as it would otherwise undo the capabilities set below, and all of
        // them are in place before the world starts its modules.
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.hasRenderTextures = true;
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxRenderTextureSize = 4096;
        gGraphicsCaps.npotRT = 2;
        for (bool& f : gGraphicsCaps.supportsRenderTextureFormat)
            f = true;
        EngineWorldOptions options;
        options.modules = {&RenderTexturesModule(), &TerrainModule()};
        options.installServices = [this] {
            SetGfxDevice(&device);
            SetRealGfxDevice(&device);
            device.SetBackBufferColorSurface(device.Make());
            device.SetBackBufferDepthSurface(device.Make());
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
        for (const char* name : {"Diffuse", "Hidden/TerrainEngine/BillboardTree",
                                 "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                 "Hidden/TerrainEngine/Details/Vertexlit",
                                 "Hidden/TerrainEngine/Details/WavingDoublePass"})
            MakeShader(name);
        data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        BuildHills();
        BuildTrees();
        BuildDetails();
        GameObject* go = CreateGameObject("Terrain", "Transform", nullptr);
        terrain = std::make_unique<TerrainInstance>(go);
        // The data is complete and attached before OnEnable runs and the terrain becomes the
        // active one, so neither meets a half-built terrain.
        terrain->m_TerrainData = data->GetInstanceID();
        terrain->OnEnable();
        GetTerrainManager()->AddTerrainAndSetActive(terrain.get());
        GameObject* eye = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        camera = static_cast<Camera*>(eye->QueryComponentExactClass(Camera::kClassID));
        camera->SetNear(0.3f);
        // Beyond the terrain's horizontal diagonal of about 1448 units, so the far plane does not
        // cut the patch counts.
        camera->SetFar(2000.0f);
        // Looking along +z, tilted 20 degrees down.
        static_cast<Transform*>(eye->GetTransformComponent())
            ->SetRotation(Quaternionf(std::sin(0.1745f), 0.0f, 0.0f, std::cos(0.1745f)));
        // Last, because placing the camera samples the terrain's height and moves the camera's
        // transform, so both must exist.
        Place(0);
    }

    // Rolling hills with noise, the patch data computed.
    void BuildHills() {
        Heightmap& m = data->GetHeightmap();
        // The sizes must be set before GetTotalPatchCount is used below to size the per-patch
        // arrays.
        m.SetSizes(kSide, kSide, kLevels);
        m.SetScale(Vector3f(2, 600, 2));
        // A fixed seed gives the same noise in each run, so rows can be compared between runs.
        std::mt19937 random(7);
        m.GetHeights().resize(size_t(kSide) * kSide);
        // Samples are stored with x as the major index: (2, 3) lands at 2 * 513 + 3 = 1029.
        // Heights stay between 4000 and 20015, within the range of int16_t.
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z)
                m.GetHeights()[size_t(x) * kSide + size_t(z)] = int16_t(
                    12000 + 8000 * std::sin(x * 0.03) * std::cos(z * 0.02) + int(random() % 16));
        // An infinite error marks a patch as not yet computed, so filling the whole array makes
        // RecomputeInvalidPatches work out every patch.
        m.GetPrecomputedErrors().assign(size_t(m.GetTotalPatchCount()),
                                        std::numeric_limits<float>::infinity());
        // Two floats a patch, its lowest and highest height, overwritten by the recomputation
        // below.
        m.GetMinMaxPatchHeights().assign(2 * size_t(m.GetTotalPatchCount()), 0.0f);
        std::vector<int> recomputed;
        m.RecomputeInvalidPatches(recomputed);
    }

    // One mesh prototype (a 4 x 2 unit tree, one material), 10,000 trees spread at random.
    void BuildTrees() {
        auto* bark = MakeShader("Bench/Bark");
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f v[3] = {{-1, 0, 0}, {1, 4, 0}, {0, 0, 1}};
        mesh->SetVertices(v, 3);
        const uint32_t indices[3] = {0, 1, 2};
        mesh->SetTriangles(indices, 3, 0, kMeshTopologyTriangles);
        GameObject* go =
            CreateGameObject("Oak", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID))
            ->SetSharedMesh(mesh->GetInstanceID());
        auto* renderer =
            static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
        auto* material = CreateObjectOfClass<Material>(Material::kClassID);
        material->SetShader(bark);
        // The material slot has to exist before slot 0 can be assigned.
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        TreeDatabase& trees = data->GetTreeDatabase();
        TreePrototype p;
        p.prefab = PPtr<GameObject>(go);
        p.bendFactor = 1.0f;
        trees.m_TreePrototypes.push_back(p);
        // Run after the prototype list changed and before the instances that refer to it are
        // added.
        trees.RefreshPrototypes();
        std::mt19937 random(11);
        // Positions are drawn from 0 up to 1 as fractions of the terrain's extent, not in world
        // units.
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < kTrees; ++i) {
            TreeInstance t;
            t.position = Vector3f(unit(random), 0, unit(random));
            t.widthScale = t.heightScale = 1.0f;
            t.color = t.lightmapColor = 0xFFFFFFFFu;
            trees.m_TreeInstances.push_back(t);
        }
    }

    // One billboard grass layer, two blades a sample, over 64 x 64 patches of 16 units.
    void BuildDetails() {
        DetailDatabase& d = data->GetDetailDatabase();
        auto* texture = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
        texture->Reset();
        texture->ResizeWithFormat(4, 4, kTexFormatRGBA32, false);
        DetailPrototype p;
        p.prototypeTexture = PPtr<Texture2D>(texture);
        p.renderMode = 0;
        d.m_DetailPrototypes.push_back(p);
        // 64 patches of 8 samples make 512 samples a side, so a patch covers 1024 / 64 = 16 units
        // and a sample 2 units.
        d.m_PatchCount = 64;
        d.m_PatchSamples = 8;
        d.m_Patches.assign(64 * 64, DetailPatch());
        for (DetailPatch& patch : d.m_Patches) {
            patch.layerIndices = {0};
            // One count for each of the patch's 8 x 8 samples, so this array must follow
            // m_PatchSamples. Two blades a sample give 128 a patch and 524,288 over all 4096
            // patches.
            patch.numberOfObjects.assign(64, 2);
        }
    }

    // The camera 60 units over the ground at (x, 200), looking over the terrain.
    void Place(int frame) {
        // x runs from 100 to 898 in steps of 2 units, one height sample a frame, and stays over
        // the terrain. Frame 150 gives 400; frame 400 wraps to 100, so one frame in 400 is a long
        // jump.
        const float x = 100.0f + float(frame % 400) * 2.0f;
        // The camera follows the ground, so its clearance stays at 60 units while its world height
        // changes with the hills.
        const float ground = terrain->SampleHeight(Vector3f(x, 0, 200.0f));
        static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent())
            ->SetPosition(Vector3f(x, ground + 60.0f, 200.0f));
    }
    void Frame() { GetTerrainManager()->CullTerrains(*camera, camera->GetCullingMask()); }
    // Reads the levels left by the last Frame, so one must have run for this camera. The local
    // vector allocates, so keep this call out of counted or timed sections.
    size_t DrawnPatches() {
        std::vector<TerrainPatch*> drawn;
        terrain->GetTerrainRenderer(*camera)->CollectDrawnPatches(drawn);
        return drawn.size();
    }
};

// Built by whichever row runs first and deliberately never deleted, so no engine teardown runs
// among the static destructors at exit. Rows share its state, so each must set the pixel error,
// the foliage flag and the camera position itself.
TerrainScene& Scene() {
    static TerrainScene* scene = new TerrainScene();
    return *scene;
}

// Both counters describe the last frame only, not an average. In moving rows they therefore depend
// on where the iteration count left the camera.
void Report(benchmark::State& state, TerrainScene& s) {
    state.counters["patches"] = double(s.DrawnPatches());
    state.counters["nodes"] = double(GetTerrainManager()->GetTerrainNodes(*s.camera).count);
}

// Frames of a camera moving across the terrain (moving:1) or standing still (moving:0), with
// trees and details (foliage:1) or the heightmap's part alone (foliage:0); pixel error 5 lets
// the levels follow distance, pixel error 0.0001 forces every patch to level 0.
void RunFrames(benchmark::State& state, float pixelError) {
    TerrainScene& s = Scene();
    s.terrain->m_HeightmapPixelError = pixelError;
    // Argument 0 is moving and argument 1 is foliage, the order in which FrameArgs passes them.
    s.terrain->m_DrawTreesAndFoliage = state.range(1) == 1;
    const bool moving = state.range(0) == 1;
    int frame = 0;
    s.Place(frame);
    for (int i = 0; i < 3; ++i) // first frames build the renderers and settle the levels
        s.Frame();
    for (auto _ : state) {
        // Frame 0 was already drawn while settling, so the path goes on from frame 1. Moving rows
        // also time Place, with its height sample and transform change.
        if (moving)
            s.Place(++frame);
        s.Frame();
    }
    Report(state, s);
}

// Registers four rows, foliage ones first: (1,1), (0,1), (1,0), (0,0) as moving and foliage. The
// names and the values must keep the same order.
void FrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"moving", "foliage"})->Unit(benchmark::kMillisecond);
    for (int foliage : {1, 0})
        for (int moving : {1, 0})
            b->Args({moving, foliage});
}

void BM_CameraFrame(benchmark::State& state) {
    RunFrames(state, 5.0f);
}
BENCHMARK(BM_CameraFrame)->Apply(FrameArgs);

// Differs from BM_CameraFrame in the pixel error alone, so the gap between matching rows is what
// the level choice saves.
void BM_CameraFrameAllLevel0(benchmark::State& state) {
    RunFrames(state, 1.0e-4f);
}
BENCHMARK(BM_CameraFrameAllLevel0)->Apply(FrameArgs);

// A still camera: after the first frames the pass should allocate nothing (foliage as above).
void BM_CameraFrameStaticViewAllocations(benchmark::State& state) {
    TerrainScene& s = Scene();
    s.terrain->m_HeightmapPixelError = 5.0f;
    // This row has a single argument, so foliage is argument 0 here, not 1 as in RunFrames.
    s.terrain->m_DrawTreesAndFoliage = state.range(0) == 1;
    s.Place(0);
    for (int i = 0; i < 3; ++i)
        s.Frame();
    long allocations = 0;
    for (auto _ : state) {
        // The total covers the whole process, so the difference also includes allocations other
        // threads make during the frame. Report runs after the loop, which keeps its own vector
        // out of the count.
        const long before = CountedAllocations();
        s.Frame();
        allocations += CountedAllocations() - before;
    }
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
    Report(state, s);
}
BENCHMARK(BM_CameraFrameStaticViewAllocations)
    ->ArgName("foliage")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

} // namespace

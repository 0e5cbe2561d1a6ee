// The shell's scene behaviours, on the scene picture tests' world (the OpenGL ES 2.0 device over
// llvmpipe, booted once outside any test):
// - batching 10,000 small children (24 vertices, 12 triangles each, one material, under a turned
//   root) against Mesh.CombineMeshes on the same meshes with their matrices ready, split alike
//   into meshes below 65535 vertices (each iteration replaces the previous build);
// - a 960 x 640 frame behind the blurred dialog background (the 3-D and UI cameras off, the
//   dialog camera drawing the frozen picture and the dialog) against the same frame with the
//   scene drawn (300 cubes through the post-processing, 40 widgets, the dialog). Each frame is
//   one player-loop frame and waits for the device.
#include "SceneMesaWorld.h"

#include "Camera/RenderManager.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Shell/Scene/ChildrenBatching.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"

#include <benchmark/benchmark.h>

namespace {

using namespace SceneMesaTesting;
using OndraEngine::Color;
using OndraEngine::GameObject;
using OndraEngine::Quaternion;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using Vorn::Tarnwick::UIIoC::Game::Common::BlurUpdater;
using Vorn::Tarnwick::UIIoC::Game::Common::Utils::ChildrenBatchingUtil;
using GoRef = ferrox::Ref<GameObject>;

constexpr int kChildren = 10000;
constexpr int kW = 960, kH = 640;
// Equal to the picture height, so one UI unit covers one pixel and widget sizes below can be read
// as pixels.
constexpr int kRootHeight = 640;
constexpr int kSceneLayer = 8, kDialogLayer = 5;

// Derives from the test fixture to use its set-up outside a test; the using declaration makes
// Frame callable from the benchmarks.
struct World : SceneMesaTest {
    using SceneMesaTest::Frame;
    void TestBody() override {}
    bool Boot() {
        SetUpTestSuite();
        SetUp();
        // The fixture reports trouble as test failures, not return values, so they are checked
        // before the display it made is replaced.
        if (HasFailure())
            return false;
        display.Destroy();
        if (!display.Create(kW, kH, true))
            return false;
        // Viewport, window rect and screen size must all agree with the new 960 x 640 display; a
        // change to kW or kH reaches all three from here.
        device->SetViewport(0, 0, kW, kH);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kW, kH));
        screen.width = kW;
        screen.height = kH;
        return true;
    }
    static World& Get() {
        // Booted at the first call and deliberately reached through a pointer that is never
        // deleted, so no teardown runs at exit. A failed boot is not tried again: it stays
        // recorded in booted, and each benchmark then skips itself.
        static World* world = [] {
            auto* w = new World();
            w->booted = w->Boot();
            return w;
        }();
        return *world;
    }
    bool booted = false;
};

ferrox::Ref<OndraEngine::Material> Unlit(Color color) {
    auto texture = ferrox::New<OndraEngine::Texture2D>();
    texture->Ctor(1, 1);
    texture->SetPixel(0, 0, color);
    texture->Apply(false, false);
    // Holds a reference to every texture made here for the rest of the program, so the list grows
    // by one with each call.
    static std::vector<ferrox::Ref<OndraEngine::Texture2D>> kept;
    kept.push_back(texture);
    auto m = OndraEngine::Material::New(
        OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()).Get());
    m->set_mainTexture(texture.Get());
    return m;
}

// A box of 24 vertices (four per face) and 12 triangles, white.
ferrox::Ref<OndraEngine::Mesh> Box() {
    auto mesh = OndraEngine::Mesh::New();
    auto v = ferrox::ArrayRef<Vector3>::New(24);
    auto uv = ferrox::ArrayRef<Vector2>::New(24);
    auto colors = ferrox::ArrayRef<OndraEngine::Color32>::New(24);
    auto t = ferrox::ArrayRef<std::int32_t>::New(36);
    for (int f = 0; f < 6; ++f) {
        // Faces go in pairs, two per axis: f = 3 gives axis 1 on the +0.5 side. The other two
        // coordinates come from the bits of c, so c = 2 there is z = -0.5 and x = 0.5, the corner
        // (0.5, 0.5, -0.5).
        const int axis = f / 2;
        const float side = f % 2 == 0 ? -0.5f : 0.5f;
        for (int c = 0; c < 4; ++c) {
            float p[3];
            p[axis] = side;
            p[(axis + 1) % 3] = c % 2 == 0 ? -0.5f : 0.5f;
            p[(axis + 2) % 3] = c / 2 == 0 ? -0.5f : 0.5f;
            v[4 * f + c] = Vector3(p[0], p[1], p[2]);
            uv[4 * f + c] = Vector2(float(c % 2), float(c / 2));
            colors[4 * f + c] = OndraEngine::Color32(255, 255, 255, 255);
        }
        // Two triangles sharing the edge between corners 1 and 2. Face 3 starts at vertex 12 and
        // gives 12, 14, 13 and 13, 14, 15.
        const int order[6] = {0, 2, 1, 1, 2, 3};
        for (int i = 0; i < 6; ++i)
            t[6 * f + i] = 4 * f + order[i];
    }
    mesh->set_vertices(v);
    mesh->set_uv(uv);
    mesh->set_colors32(colors);
    mesh->set_triangles(t);
    return mesh;
}

GoRef Town(int children, ferrox::Ref<OndraEngine::Material> material, int layer) {
    auto root = GameObject::New(S("Town").Get());
    root->get_transform()->set_rotation(Quaternion::Euler(0, 20, 0));
    // One mesh and one material serve all children, so only their positions differ.
    auto box = Box();
    for (int i = 0; i < children; ++i) {
        auto child = GameObject::New(S("House").Get());
        child->set_layer(layer);
        child->get_transform()->SetParent(root->get_transform().Get(), false);
        // Rows of 100, 1.5 apart, relative to the turned root: i = 250 lands at x = 50 * 1.5 - 75
        // = 0 and z = 2 * 1.5 = 3. Ten thousand children make 100 rows; the 300 of the dialog
        // scene make three.
        child->get_transform()->set_localPosition(
            Vector3(float(i % 100) * 1.5f - 75, 0, float(i / 100) * 1.5f));
        child->AddComponent<OndraEngine::MeshFilter>()->set_sharedMesh(box.Get());
        child->AddComponent<OndraEngine::MeshRenderer>()->set_sharedMaterial(material.Get());
    }
    return root;
}

void BatchTenThousandChildren(benchmark::State& state) {
    World& world = World::Get();
    if (!world.booted) {
        state.SkipWithError("no OpenGL ES 2.0 world");
        return;
    }
    GoRef town = Town(kChildren, Unlit(Color(1, 0, 0, 1)), 0);
    auto util = ferrox::New<ChildrenBatchingUtil>();
    for (auto _ : state)
        util->BuildBatches(town.Get(), town->get_transform().Get(), -1, 0, false, false, true);
    int batches = 0;
    // Adds up the batch objects of all groups left by the last build, for comparison with the mesh
    // count of the CombineMeshes benchmark.
    for (const auto& group : util->batchGOs())
        batches += int(group.second.size());
    state.counters["batches"] = batches;
    // The world outlives this benchmark, so the batches and the town must be destroyed here; left
    // alive, they would still be there in the frames that later benchmarks time.
    util->DestroyBatches();
    OndraEngine::Object::DestroyImmediate(town.Get());
}
BENCHMARK(BatchTenThousandChildren)->Unit(benchmark::kMillisecond)->UseRealTime();

void CombineMeshesOnTheSameMeshes(benchmark::State& state) {
    World& world = World::Get();
    if (!world.booted) {
        state.SkipWithError("no OpenGL ES 2.0 world");
        return;
    }
    GoRef town = Town(kChildren, Unlit(Color(1, 0, 0, 1)), 0);
    // The entries as the batching gathers them, ready: meshes below 65535 vertices each.
    std::vector<ferrox::ArrayRef<OndraEngine::CombineInstance>> parts;
    auto filters = town->GetComponentsInChildren<OndraEngine::MeshFilter>();
    // Multiplied with a child's local-to-world matrix, this gives child-to-town matrices, so the
    // root's 20 degree turn cancels out and the combined vertices are in the town's own space.
    const auto toTown = town->get_transform()->get_worldToLocalMatrix();
    // The minus one keeps a part strictly below the limit. With a limit of 65535, 65534 / 24 =
    // 2730 boxes (65,520 vertices), so 10,000 children split into three full parts and one of
    // 1810.
    const int perPart = (ChildrenBatchingUtil::kBatchVertexLimit - 1) / 24;
    for (int first = 0; first < filters.Length(); first += perPart) {
        const int n = std::min(perPart, filters.Length() - first);
        auto part = ferrox::ArrayRef<OndraEngine::CombineInstance>::New(n);
        for (int i = 0; i < n; ++i) {
            part[i].set_mesh(filters[first + i]->get_sharedMesh().Get());
            part[i].set_subMeshIndex(0);
            part[i].set_transform(toTown *
                                  filters[first + i]->get_transform()->get_localToWorldMatrix());
        }
        parts.push_back(part);
    }
    std::vector<ferrox::Ref<OndraEngine::Mesh>> made;
    for (auto _ : state) {
        // Destroying the previous meshes is part of the timed work, because the batching also
        // replaces its previous build in each iteration. Clearing the vector alone would only drop
        // the references.
        for (auto& mesh : made)
            OndraEngine::Object::DestroyImmediate(mesh.Get());
        made.clear();
        for (auto& part : parts) {
            auto mesh = OndraEngine::Mesh::New();
            mesh->CombineMeshes(part, true, true);
            made.push_back(mesh);
        }
    }
    state.counters["batches"] = double(made.size());
    for (auto& mesh : made)
        OndraEngine::Object::DestroyImmediate(mesh.Get());
    OndraEngine::Object::DestroyImmediate(town.Get());
}
BENCHMARK(CombineMeshesOnTheSameMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shell's frame: the post-processed 3-D view, the UI over it and the dialog on top.
struct DialogScene {
    // A run-time object: the manager holds it by a counted reference.
    ferrox::Ref<PostProcessing::PostProcessConfiguration> configuration =
        ferrox::New<PostProcessing::PostProcessConfiguration>();
    // Top-level objects in the order they were made. Widgets and houses are not listed: they hang
    // under a listed root and go with it.
    std::vector<GoRef> made;
    ferrox::Ref<BlurUpdater> blur;

    GoRef Keep(const char* name, int layer) {
        made.push_back(GameObject::New(S(name).Get()));
        made.back()->set_layer(layer);
        return made.back();
    }
    ferrox::Ref<OndraEngine::Camera> UICamera(const char* name, int layer, float depth) {
        auto eye = Keep(name, layer);
        auto camera = eye->AddComponent<OndraEngine::Camera>();
        camera->set_orthographic(true);
        // The size is half the visible height: 320 units each way make the 640 units of the UI
        // root.
        camera->set_orthographicSize(kRootHeight / 2.0f);
        camera->set_nearClipPlane(0.1f);
        camera->set_farClipPlane(10.0f);
        // Clearing only depth leaves the colours of the cameras drawn earlier, which is how the UI
        // (depth 1) and the dialogs (depth 2) end up on top of the 3-D view.
        camera->set_clearFlags(OndraEngine::CameraClearFlags::Depth);
        camera->set_cullingMask(1 << layer);
        camera->set_depth(depth);
        // From z = -5 with clip planes at 0.1 and 10, the camera sees z from -4.9 to 5, so widgets
        // at z = 0 are in range.
        eye->get_transform()->set_position(Vector3(0, 0, -5));
        return camera;
    }
    GoRef Root(const char* name, int layer) {
        auto root = Keep(name, layer);
        auto uiRoot = root->AddComponent<UIRoot>();
        uiRoot->scalingStyle = UIRootScaling::FixedSize;
        uiRoot->manualHeight = kRootHeight;
        root->AddComponent<UIPanel>();
        return root;
    }
    ferrox::Ref<UITexture> Widget(const GoRef& root, ferrox::Ref<OndraEngine::Material> material,
                                  Vector3 at, int w, int h) {
        auto go = GameObject::New(S("Widget").Get());
        // The layer comes from the root; with another one the widget would fall outside the
        // culling mask of that root's camera.
        go->set_layer(root->get_layer());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        go->get_transform()->set_localPosition(at);
        auto widget = go->AddComponent<UITexture>();
        widget->set_material(material);
        widget->set_width(w);
        widget->set_height(h);
        return widget;
    }

    DialogScene() {
        PostProcessing::PostProcessManager::SetScreenSize(kW, kH);
        auto eye = Keep("Camera3D", 0);
        // Inactive while it is put together, so the post-processing manager wakes only at
        // SetActive(true), with its compose shader and configuration already assigned.
        eye->SetActive(false);
        auto camera3D = eye->AddComponent<OndraEngine::Camera>();
        camera3D->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
        camera3D->set_backgroundColor(Color(0.2f, 0.3f, 0.5f, 1));
        camera3D->set_cullingMask(1 << kSceneLayer);
        camera3D->set_farClipPlane(500);
        eye->get_transform()->set_position(Vector3(0, 30, -40));
        eye->get_transform()->set_rotation(Quaternion::Euler(35, 0, 0));
        auto post = eye->AddComponent<PostProcessing::PostProcessManager>();
        post->composeShader = OndraEngine::Shader::Find(S("Kelmira/Post Effect/Compose").Get());
        post->defaultConfiguration = configuration;
        eye->SetActive(true);
        made.push_back(Town(300, Unlit(Color(0.8f, 0.6f, 0.4f, 1)), kSceneLayer));

        auto cameraUI = UICamera("CameraUI", 0, 1);
        auto ui = Root("UI2D", 0);
        const auto grey = Unlit(Color(0.5f, 0.5f, 0.5f, 0.8f));
        // Eight columns and five rows, 110 apart and centred: i = 0 sits at (-385, -220) and i =
        // 39 at (385, 220). At 100 units wide and high, the outer edges reach 435 and 270, inside
        // the 480 and 320 of the half screen.
        for (int i = 0; i < 40; ++i)
            Widget(ui, grey, Vector3(float(i % 8) * 110 - 385, float(i / 8) * 110 - 220, 0), 100,
                   100);

        UICamera("CameraDialogs", kDialogLayer, 2);
        auto dialogs = Root("Dialogs", kDialogLayer);
        // Covers the whole picture and starts disabled. It is handed to the blur below as the
        // widget for the frozen picture; the 500 x 300 dialog is a separate widget on the same
        // root.
        auto panel = Widget(dialogs, Unlit(Color(1, 1, 1, 1)), Vector3(0, 0, 0), kW, kH);
        panel->set_enabled(false);
        Widget(dialogs, Unlit(Color(0.1f, 0.6f, 0.2f, 1)), Vector3(0, 0, 0), 500, 300);
        auto blurObject = panel->get_gameObject();
        blur = blurObject->AddComponent<BlurUpdater>();
        // Stays off until ShellFrame enables it, by which time all the references assigned below
        // are in place.
        blur->set_enabled(false);
        blur->texture = panel;
        blur->manager = post;
        blur->camera3D = camera3D;
        blur->cameraUI = cameraUI;
        auto pass = OndraEngine::Shader::Find(S("Tarnwick/UI/Blur Background Pass").Get());
        // Two materials from one shader, so the H and V passes can hold different settings without
        // overwriting each other.
        blur->materialH = OndraEngine::Material::New(pass.Get());
        blur->materialV = OndraEngine::Material::New(pass.Get());
        // Three untimed frames let first-use work happen before the caller starts to measure.
        for (int i = 0; i < 3; ++i)
            World::Frame();
    }
    ~DialogScene() {
        // Switched off first, while the cameras, the manager and the widget it refers to still
        // exist.
        blur->set_enabled(false);
        // Newest first, so the cameras and roots made later go before the 3-D camera. The check
        // skips objects that are already destroyed.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (OndraEngine::IsAlive(*it))
                OndraEngine::Object::DestroyImmediate(it->Get());
        // Undoes the SetScreenSize of the constructor, which is a static setting and would
        // otherwise outlast this scene.
        PostProcessing::PostProcessManager::ResetScreenSize();
    }
};

void ShellFrame(benchmark::State& state, bool blurred) {
    World& world = World::Get();
    if (!world.booted) {
        state.SkipWithError("no OpenGL ES 2.0 world");
        return;
    }
    // Local, so each call builds a fresh scene and tears it down again; both happen outside the
    // timed loop.
    DialogScene scene;
    if (blurred) {
        // Enabling alone isn't enough to start timing: the first frame afterwards still draws the
        // scene that goes into the picture, so it is run before the loop.
        scene.blur->set_enabled(true);
        World::Frame(); // the picture is taken at the end of this frame
    }
    for (auto _ : state) {
        World::Frame();
        // Drawing calls may only queue work. Waiting here until the device has finished puts the
        // drawing of a frame into the iteration that issued it.
        gGL.glFinish();
    }
}

void FrameWithTheSceneDrawn(benchmark::State& state) {
    ShellFrame(state, false);
}
// Wall-clock time is what counts here: llvmpipe draws on threads of its own, whose work the CPU
// time of the benchmark thread would miss.
BENCHMARK(FrameWithTheSceneDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameBehindABlurredDialog(benchmark::State& state) {
    ShellFrame(state, true);
}
BENCHMARK(FrameBehindABlurredDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

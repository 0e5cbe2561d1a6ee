// One pointer against 5,000 graphics: the event system's raycast of a pointer over an overlay
// canvas of 5,000 drawn images (100 columns by 50 rows of 40 by 40, overlapping), the graphic
// raycaster testing each against the point and the results sorted, against a plain loop over
// the same screen rectangles that keeps the ones holding the point and sorts them stably by
// depth, deepest first. Reported: time per pointer and the hits. Booted through the engine
// fixture of the engine-api tests (its suite set-up), outside any test.
#include "EngineApiTest.h"

#include "Camera/ScriptBindings/CameraBindings.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Player/PlayerSeams.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"
#include "Sprites/SpritesModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "UI/Canvas.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/EventData.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/Raycasters.h"
#include "engine-api/UI/RectTransform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// The image needs a registration function, and this benchmark adds no classes of its own.
void NoClasses(ferrox::Image&) {}
} // namespace

// Outside the unnamed namespaces so that it has external linkage and the fixture's code can link
// to it.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"UIPointerBenchGame",
                                          &NoClasses,
                                          nullptr,
                                          {&SpritesModule(), &SpriteBindingsModule(),
                                           &TextureBindingsModule(), &ShaderBindingsModule(),
                                           &CameraBindingsModule()}};
    return image;
}

namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::RectTransform;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

// 100 by 50 cells make the 5,000 graphics in the benchmarks' names. The spacing in PointerScene is
// fitted to these counts and the screen size.
constexpr int kColumns = 100;
constexpr int kRows = 50;
constexpr float kSide = 40.0f;
constexpr int kScreen = 1000;

// A fixed 1000 by 1000 screen, so the canvas and the pointer position do not depend on a real
// display.
class Screen1000 : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return kScreen; }
    int GetScreenHeight() override { return kScreen; }
};

// The engine fixture's suite set-up, run once for the whole program.
struct Boot : EngineApiTest {
    static void Once() {
        // The image's modules register their bindings at start-up: nothing is registered twice.
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    static void Step() { Frame(); }
    // GoogleTest declares this pure virtual. It is not run here, as only the static functions are
    // used.
    void TestBody() override {}
};

// One graphic as the plain loop sees it: its rectangle in the pointer's coordinates, and its
// depth.
struct Box {
    float xMin, yMin, xMax, yMax;
    int depth;
};

// Builds the scene in a fixed order: engine, device and screen, canvas and cells, a few frames,
// and only then the rectangles, since depths exist only after the frames. The engine holds
// pointers to the device and screen members, so the scene must stay at one address while it is in
// use.
struct PointerScene {
    NullGfxDevice device;
    Screen1000 screen;
    Ref<GameObject> root;
    Ref<GameObject> events;
    Ref<OndraEngine::EventSystems::EventSystem> system;
    Ref<OndraEngine::EventSystems::PointerEventData> pointer;
    Ref<OndraEngine::EventSystems::RaycastResultList> results;
    std::vector<Box> boxes;

    PointerScene() {
        Boot::Once();
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        PlayerScreenModuleSlot().Install(&screen);
        root = GameObject::New(S("canvas").Get());
        Ref<RectTransform> rootRect = root->AddComponent<RectTransform>();
        Ref<OndraEngine::Canvas> canvas = root->AddComponent<OndraEngine::Canvas>();
        // The render mode is set on the native canvas behind the script object; the leading ::
        // picks that class over OndraEngine::Canvas.
        static_cast<::Canvas*>(GetScriptingObjectCachedPtr(canvas.Get()))
            ->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        root->AddComponent<OndraEngine::UI::GraphicRaycaster>();
        std::vector<Ref<OndraEngine::UI::Image>> images;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                Ref<GameObject> go = GameObject::New(S("cell").Get());
                Ref<RectTransform> rect = go->AddComponent<RectTransform>();
                rect->SetParent(rootRect.Get(), false);
                rect->set_sizeDelta(Vector2(kSide, kSide));
                // Columns run from -480 to 470.4 and rows from -480 to 460.8. Steps of 9.6 and
                // 19.2 under a side of 40 make cells overlap: at unit scale about four columns and
                // two rows cover a point, so a pointer hits about eight graphics.
                rect->set_anchoredPosition(Vector2(-480.0f + 9.6f * static_cast<float>(c),
                                                   -480.0f + 19.2f * static_cast<float>(r)));
                go->AddComponent<OndraEngine::CanvasRenderer>();
                images.push_back(go->AddComponent<OndraEngine::UI::Image>());
            }
        events = GameObject::New(S("events").Get());
        system = events->AddComponent<OndraEngine::EventSystems::EventSystem>();
        OndraEngine::EventSystems::EventSystem::set_current(system.Get());
        for (int i = 0; i < 3; ++i)
            Boot::Step(); // the canvas collects its elements and gives them depths
        auto corners = ferrox::ArrayRef<Vector3>::New(4);
        for (const Ref<OndraEngine::UI::Image>& image : images) {
            // A negative depth means the canvas has not drawn the graphic. Stopping here keeps the
            // benchmark from timing fewer than 5,000.
            if (image->get_depth() < 0) {
                std::fprintf(stderr, "bench_ui_pointer: a graphic was not drawn\n");
                std::abort();
            }
            // Corners 0 and 2 are diagonal opposites, lower left and upper right, enough for an
            // upright rectangle. The array is reused for each image.
            image->get_rectTransform()->GetWorldCorners(corners);
            boxes.push_back(
                {corners[0].x, corners[0].y, corners[2].x, corners[2].y, image->get_depth()});
        }
        pointer = ferrox::New<OndraEngine::EventSystems::PointerEventData>();
        pointer->Ctor(system.Get());
        pointer->position = Vector2(501.0f, 503.0f);
        results = OndraEngine::EventSystems::RaycastResultList::New();
    }
};

// Built on the first call, whichever benchmark makes it, and then shared, so both test the same
// rectangles. Each calls it before its loop, which keeps the construction out of the timing.
PointerScene& Scene() {
    static PointerScene scene;
    return scene;
}

void BM_PointerAgainst5000Graphics(benchmark::State& state) {
    PointerScene& scene = Scene();
    for (auto _ : state) {
        // Emptied each time so hits do not pile up over iterations; the last raycast's results
        // remain for the counter.
        scene.results->Clear();
        scene.system->RaycastAll(scene.pointer.Get(), scene.results.Get());
        benchmark::DoNotOptimize(scene.results->Count());
    }
    state.counters["hits"] = scene.results->Count();
}
BENCHMARK(BM_PointerAgainst5000Graphics)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopOver5000Rectangles(benchmark::State& state) {
    PointerScene& scene = Scene();
    const float x = scene.pointer->position.x;
    const float y = scene.pointer->position.y;
    std::vector<const Box*> hits;
    // Clearing keeps the capacity, so collecting up to 64 hits allocates nothing in the loop.
    hits.reserve(64);
    for (auto _ : state) {
        hits.clear();
        // All four edges count as inside.
        for (const Box& box : scene.boxes)
            if (x >= box.xMin && x <= box.xMax && y >= box.yMin && y <= box.yMax)
                hits.push_back(&box);
        std::stable_sort(hits.begin(), hits.end(),
                         [](const Box* a, const Box* b) { return a->depth > b->depth; });
        benchmark::DoNotOptimize(hits.data());
    }
    // The hits of the last pass, shown so that they can be compared with the raycast's count.
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_PlainLoopOver5000Rectangles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

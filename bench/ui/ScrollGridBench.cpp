// A scroll view over a grid of 500 cells (5 columns of 100 by 40, a content size fitter on the
// content), laid out again every frame: the content is marked for a layout rebuild, the canvases
// are updated (layout, then graphics) and the scroll rect's late update runs, as in a frame of
// the player. Reported: time per frame, and the component and canvas lists the shared pools made
// during the timed frames (none after warm-up). Booted through the engine fixture of the engine-api
// tests (its suite set-up), outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "EngineApiTest.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/ContentSizeFitter.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/LayoutGroup.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/ScrollRect.h"

#include <benchmark/benchmark.h>

namespace {
void NoClasses(ferrox::Image&) {}
} // namespace

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UIBenchGame", &NoClasses, nullptr, {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::RectTransform;
using OndraEngine::Vector2;

// The engine fixture's suite set-up, run once for the whole program.
struct Boot : EngineApiTest {
    static void Once() {
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

Ref<GameObject> Rect(RectTransform* parent, const char* name, float w, float h) {
    Ref<GameObject> go = GameObject::New(S(name).Get());
    Ref<RectTransform> rect = go->AddComponent<RectTransform>();
    if (parent != nullptr)
        rect->SetParent(parent, false);
    rect->set_sizeDelta(Vector2(w, h));
    return go;
}

struct GridScene {
    Ref<GameObject> root;
    Ref<RectTransform> content;
    Ref<OndraEngine::UI::ScrollRect> scroll;

    GridScene() {
        Boot::Once();
        root = Rect(nullptr, "canvas", 800.0f, 600.0f);
        root->AddComponent<OndraEngine::Canvas>();
        Ref<RectTransform> rootRect = OndraEngine::As<RectTransform>(root->get_transform().Get());
        Ref<GameObject> view = Rect(rootRect.Get(), "view", 500.0f, 400.0f);
        Ref<GameObject> contentObject =
            Rect(OndraEngine::As<RectTransform>(view->get_transform().Get()).Get(), "content",
                 500.0f, 10.0f);
        content = OndraEngine::As<RectTransform>(contentObject->get_transform().Get());
        auto grid = contentObject->AddComponent<OndraEngine::UI::GridLayoutGroup>();
        grid->set_constraint(OndraEngine::UI::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->set_constraintCount(5);
        grid->set_cellSize(Vector2(100.0f, 40.0f));
        auto fitter = contentObject->AddComponent<OndraEngine::UI::ContentSizeFitter>();
        fitter->set_verticalFit(OndraEngine::UI::ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 500; ++i)
            Rect(content.Get(), "cell", 10.0f, 10.0f)->AddComponent<OndraEngine::CanvasRenderer>();
        scroll = view->AddComponent<OndraEngine::UI::ScrollRect>();
        scroll->set_content(content.Get());
        for (int i = 0; i < 10; ++i)
            Frame();
    }
    void Frame() {
        OndraEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(content.Get());
        OndraEngine::Canvas::ForceUpdateCanvases();
        scroll->LateUpdate();
    }
};

// Lists the shared pools have made so far (each made list stays in its pool for reuse).
double PooledListsMade() {
    using OndraEngine::UI::CanvasListPool;
    using OndraEngine::UI::ComponentListPool;
    double made = 0.0;
    if (ComponentListPool::s_ComponentListPool != nullptr)
        made += ComponentListPool::s_ComponentListPool->get_countAll();
    if (CanvasListPool::s_CanvasListPool != nullptr)
        made += CanvasListPool::s_CanvasListPool->get_countAll();
    return made;
}

void BM_ScrollGridRebuiltEachFrame(benchmark::State& state) {
    static GridScene scene;
    const double before = PooledListsMade();
    for (auto _ : state)
        scene.Frame();
    state.counters["content_height"] = scene.content->get_rect().height();
    // After the scene's warm-up frames every pooled list is reused: must stay 0.
    state.counters["pooled_lists_made"] = PooledListsMade() - before;
}
BENCHMARK(BM_ScrollGridRebuiltEachFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// One frame of a fling through 10,000 items: the content moves 37 units and the panel rebuilds
// its draw calls. The virtual list keeps pooled rows only for the lines under its 400-unit
// window; the baseline is one sprite per item bound by a collection binding under the widget
// kit's scroll view. The fling turns round at either end of the list. (The engine owns the
// global operator new, so allocations are not counted; rows created after the warm-up are.)
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "EngineApiTest.h"
#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <benchmark/benchmark.h>

namespace B = Vorn::Tarnwick::UIIoC::Common::Views::Bindings;

// Describes the script classes and engine modules this benchmark adds to the fixture. Nothing here
// calls it; it stands outside the anonymous namespace so that it can be reached from elsewhere.
// The static is built on the first call and the same image is returned afterwards.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"ScrollViewsBench",
                                          [](ferrox::Image& image) {
                                              // The widget kit is registered ahead of the scroll
                                              // view classes, which are used together with its
                                              // panels.
                                              RegisterWidgetKitClasses(image);
                                              B::RegisterItemVisibilityInterfaces(image);
                                              RegisterScrollViewClasses(image);
                                              ferrox::RegisterClass<B::DisposablesContainer>(
                                                  image, B::kBindingsNamespace);
                                          },
                                          nullptr,
                                          {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Transform;
using Row = Ref<Transform>;
using Numbers = Vorn::Tarnwick::UIIoC::Common::ViewModels::ObservableCollection<std::int32_t>;

constexpr int kItems = 10000;
constexpr float kRowHeight = 100.0f;
constexpr float kStep = 37.0f;

// Gives access to the fixture's suite set-up without running a test. No object of this type is
// made; TestBody is there to fill in the fixture's pure virtual.
struct Boot : EngineApiTest {
    static void Once() {
        // The comma expression turns a call into a value for the static, whose initialiser runs
        // once. Both scenes can call Once, and the engine still boots a single time.
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

// Adds to the inner list directly, before a binding has seen the collection, so there is nobody to
// tell about the 10,000 additions.
Ref<Numbers> Items() {
    auto items = Numbers::New();
    for (int i = 0; i < kItems; ++i)
        items->_list->Add(i);
    return items;
}

// One row is a game object with a 300 by 100 sprite. Passing false to SetParent keeps the local
// transform as it is instead of preserving the world position.
Ref<Transform> NewRow(Transform* parent) {
    auto go = GameObject::New(ferrox::NewString("Row").Get());
    go->get_transform()->SetParent(parent, false);
    auto sprite = go->AddComponent<UISprite>();
    sprite->set_width(300);
    sprite->set_height(static_cast<int>(kRowHeight));
    return go->get_transform();
}

// Moves back and forth over the list's length.
struct Fling {
    // The distance from the start of the list, kept between 0 and the limit, and the sign of the
    // next step.
    float travelled = 0.0f, direction = 1.0f;
    float Next() {
        // The list is 10,000 * 100 units long and the window shows 400 of them, so the limit is
        // 999,600.
        const float limit = kItems * kRowHeight - 400.0f;
        // Tests the next position, not the present one, so the turn comes before the end is
        // passed. After 27,016 steps travelled is 999,592; one more would give 999,629, so the
        // direction flips and the step goes back to 999,555.
        if (travelled + kStep * direction > limit || travelled + kStep * direction < 0.0f)
            direction = -direction;
        travelled += kStep * direction;
        return kStep * direction;
    }
};

struct VirtualScene {
    // Counts the rows the factory has made. It is static because the factory lambda captures
    // nothing and so has no scene to count in.
    static inline int created = 0;
    Ref<GameObject> root;
    Ref<UIPanel> panel;
    Ref<UIVirtualScrollView> view;
    Ref<B::DisposablesContainer> binding;
    Fling fling;
    // The engine boots first, since the script objects below need it. The cell size is set before
    // the binding is made, and the position is reset once the items are bound. Binding and
    // unbinding a row just switch it on and off, so a pooled row is reused without building a new
    // object.
    VirtualScene() {
        Boot::Once();
        root = GameObject::New(ferrox::NewString("List").Get());
        panel = root->AddComponent<UIPanel>();
        panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
        view = root->AddComponent<UIVirtualScrollView>();
        view->movement = UIScrollViewMovement::Vertical;
        view->cellWidth = 300.0f;
        view->cellHeight = kRowHeight;
        binding = B::CreateVirtualCollectionBinding<std::int32_t, Row>(
            Items(), view,
            B::RowFactoryDelegate<Row>::Bind(root->get_transform(),
                                             [](Transform* t) {
                                                 ++created;
                                                 return NewRow(t);
                                             }),
            B::ItemPlacementDelegate<Row>::Static([](Row row, std::int32_t index) {
                // The middle of the line: index 0 sits at -50 and index 3 at -350, with y falling
                // as the index grows.
                row->set_localPosition({0.0f, -kRowHeight * (index + 0.5f), 0.0f});
            }),
            B::RowRemoverDelegate<Row>::Static([](Row row) {
                // Destroys the row at once instead of leaving it until the end of a frame, which
                // this benchmark does not run.
                OndraEngine::Object::DestroyImmediate(row->get_gameObject().Get());
            }),
            B::ItemBinderDelegate<std::int32_t, Row>::Static(
                [](Row row, std::int32_t) { row->get_gameObject()->SetActive(true); }),
            B::ItemUnbinderDelegate<Row>::Static(
                [](Row row) { row->get_gameObject()->SetActive(false); }),
            System::Action<>::Static([] {}));
        view->ResetPosition();
    }
    // The move comes first, so the refresh builds draw calls for the new position. A 400-unit
    // window over 100-unit lines touches four or five of them.
    void Frame() {
        view->MoveRelative({0.0f, fling.Next(), 0.0f});
        panel->Refresh();
    }
};

struct PerItemScene {
    Ref<GameObject> root;
    Ref<UIPanel> panel;
    Ref<UIScrollView> view;
    // Held as a plain object because nothing here calls it; the reference just keeps the binding
    // alive with the scene.
    Ref<System::Object> binding;
    Fling fling;
    PerItemScene() {
        Boot::Once();
        root = GameObject::New(ferrox::NewString("List").Get());
        panel = root->AddComponent<UIPanel>();
        panel->set_clipping(UIDrawCallClipping::SoftClip);
        panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
        view = root->AddComponent<UIScrollView>();
        view->movement = UIScrollViewMovement::Vertical;
        // Same items, row contents and placement as in the virtual scene, but the factory is asked
        // for a row per item, so 10,000 sprites hang under the panel while it is refreshed.
        binding = B::CreateCollectionBinding(
            Items(),
            B::ItemFactoryDelegate<std::int32_t, Row>::Bind(
                root->get_transform(), [](Transform* t, std::int32_t) { return NewRow(t); }),
            B::ItemPlacementDelegate<Row>::Static([](Row row, std::int32_t index) {
                row->set_localPosition({0.0f, -kRowHeight * (index + 0.5f), 0.0f});
            }),
            B::ItemRemovalDelegate<Row>::Static([](Row row, std::int32_t) {
                OndraEngine::Object::DestroyImmediate(row->get_gameObject().Get());
            }),
            System::Action<>::Static([] {}));
    }
    void Frame() {
        view->MoveRelative({0.0f, fling.Next(), 0.0f});
        panel->Refresh();
    }
};

// Fifty frames outside the timed loop let first-time work settle before measuring.
template <class Scene> void Run(benchmark::State& state, Scene& scene) {
    for (int i = 0; i < 50; ++i)
        scene.Frame();
    for (auto _ : state)
        scene.Frame();
}

void BM_VirtualListFlingFrame(benchmark::State& state) {
    // Static, because the library may call this function several times while it looks for an
    // iteration count. The list is built once and the fling goes on from where it stopped.
    static VirtualScene scene;
    // Fifty frames move the content 1,850 units, more than four windows, so the pool has had the
    // chance to fill before the count is taken. Run adds fifty more, and rows made during those
    // are included in rows_created_after_warmup.
    for (int i = 0; i < 50; ++i)
        scene.Frame();
    const int before = VirtualScene::created;
    Run(state, scene);
    // Rows made since the scene was built, not rows showing now. A steady pool keeps it near the
    // few lines the window covers.
    state.counters["rows"] = VirtualScene::created;
    state.counters["rows_created_after_warmup"] = VirtualScene::created - before;
}
BENCHMARK(BM_VirtualListFlingFrame)->Unit(benchmark::kMicrosecond);

void BM_ViewPerItemFlingFrame(benchmark::State& state) {
    static PerItemScene scene;
    Run(state, scene);
    // Taken from the item count, not measured as in the virtual case.
    state.counters["rows"] = kItems;
}
BENCHMARK(BM_ViewPerItemFlingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

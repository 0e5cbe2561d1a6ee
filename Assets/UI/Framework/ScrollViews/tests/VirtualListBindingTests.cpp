/*
 * Runs the virtual list bindings end to end: a collection of numbers, a scroll view and a set of
 * row callbacks go in, and rows exist just for the items under the clip window. Moving the window
 * makes the binding unbind rows that left it and bind them again to items that entered, with
 * placement told the new index. The row callbacks write "create" and "destroy" to the shared
 * Log(), which lets a test count rows. Rows from RowFactory have no parent and are not tracked by
 * the fixture, so each test ends by disposing its binding.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Global, like the log that the callbacks of these tests write to, hence outside the test
// namespace.
std::vector<std::string>& Log();

// A measured row of the non-uniform list.
class TestRowSize final : public System::Object,
                          public System::IDisposable,
                          public Vorn::Tarnwick::UIIoC::Common::Views::Bindings::ISized {
    FERROX_CLASS(TestRowSize, System::Object)
public:
    using Handler = Vorn::Tarnwick::UIIoC::Common::Views::Bindings::SizeChangedHandler;
    TestRowSize() = default;
    // Handlers are dropped, so a binding is never told of a size change: size has to be set before
    // the object is handed over.
    void add_SizeChanged(ferrox::Ref<Handler>) override {}
    void remove_SizeChanged(ferrox::Ref<Handler>) override {}
    std::int32_t get_Size() override { return size; }
    void Dispose() override {}
    std::int32_t size = 0;
};

// The interfaces stand both in the C++ base list and in this runtime description; keep the two in
// step.
FERROX_DESCRIBE(TestRowSize) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Common::Views::Bindings::ISized>());
}

// A further test class of this kind needs its own line here to be known to the image.
void RegisterVirtualListTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TestRowSize>(image, "Vorn.Tests");
}

namespace TARNWICK_TEST_UNIT {

namespace B = Vorn::Tarnwick::UIIoC::Common::Views::Bindings;
using Row = ferrox::Ref<OndraEngine::Transform>;
using Numbers = Vorn::Tarnwick::UIIoC::Common::ViewModels::ObservableCollection<std::int32_t>;

class VirtualListBindingTest : public EngineApiTest {
protected:
    // Only the list objects are tracked here. Rows without a parent are destroyed by the binding's
    // remover.
    void TearDown() override {
        for (auto& go : objects)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // The callback captures nothing and so reports through the global log.
    static ferrox::Ref<B::RowFactoryDelegate<Row>> RowFactory() {
        return B::RowFactoryDelegate<Row>::Static([] {
            Log().push_back("create");
            return OndraEngine::GameObject::New(S("Row").Get())->get_transform();
        });
    }
    // Destroys the row's whole game object at once, where the binding holds only its transform.
    static ferrox::Ref<B::RowRemoverDelegate<Row>> RowRemover() {
        return B::RowRemoverDelegate<Row>::Static([](Row row) {
            Log().push_back("destroy");
            OndraEngine::Object::DestroyImmediate(row->get_gameObject().Get());
        });
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> objects;
};

TEST_F(VirtualListBindingTest, AThousandItemsKeepRowsOnlyUnderTheWindowWhileScrolling) {
    auto go = OndraEngine::GameObject::New(S("List").Get());
    objects.push_back(go);
    auto panel = go->AddComponent<UIPanel>();
    panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
    auto view = go->AddComponent<UIVirtualScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    // The numbers go straight into the inner list before the binding exists; the binding takes its
    // index range, 0 to 999, from them when it is created.
    auto items = Numbers::New();
    for (int i = 0; i < 1000; ++i)
        items->_list->Add(i);
    auto binding = B::CreateVirtualCollectionBinding<std::int32_t, Row>(
        items, view, RowFactory(),
        B::ItemPlacementDelegate<Row>::Static([](Row row, std::int32_t index) {
            row->set_localPosition({0.0f, -100.0f * index, 0.0f});
        }),
        RowRemover(),
        B::ItemBinderDelegate<std::int32_t, Row>::Static([](Row row, std::int32_t item) {
            row->get_gameObject()->set_name(S(std::to_string(item).c_str()).Get());
        }),
        B::ItemUnbinderDelegate<Row>::Static([](Row) {}), System::Action<>::Static([] {}));
    EXPECT_EQ(view->get_StartIndex(), 0);
    EXPECT_EQ(view->get_EndIndex(), 999);
    // Puts the top of the list at the top of the window. Before this the window is centred on the
    // list's origin.
    view->ResetPosition();
    const auto rows = [&] {
        // Relies on the collection binding being the first entry of the container that
        // CreateVirtualCollectionBinding returns.
        auto* vcb = dynamic_cast<B::VirtualCollectionBinding<std::int32_t, Row>*>(
            binding->_disposables->get_Item(0).Get());
        std::vector<std::int32_t> shown;
        for (const auto& desc : vcb->VisibleViews())
            shown.push_back(desc.index);
        // Reused rows need not come in index order, so the indexes are sorted before they are
        // compared.
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    EXPECT_EQ(rows(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    // Taken as a starting count, since the log may hold more than this list's rows. A "destroy"
    // adds an entry as well, so destroying rows while scrolling would also use up the allowance of
    // one.
    const auto made = Log().size();
    // 37 is less than a row's height, so a step crosses at most one line boundary and exchanges at
    // most one row.
    for (int step = 0; step < 50; ++step)
        view->MoveRelative({0.0f, 37.0f});
    // 1850 down: the window covers list y 1850..2250, lines 18 to 22.
    EXPECT_EQ(rows(), (std::vector<std::int32_t>{18, 19, 20, 21, 22}));
    // Recycled: at most one more row than a window's worth was ever made.
    EXPECT_LE(Log().size(), made + 1);
    // Disposing must remove the rows in view and the ones kept for reuse, or the two counts would
    // differ.
    binding->Dispose();
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "destroy"),
              std::count(Log().begin(), Log().end(), "create"));
}

// Two components share the work: the grid scroll decides which indexes are visible, and the grid
// on the rows' parent turns the names into positions. Both have to agree on three items per line
// and on cells of 100.
TEST_F(VirtualListBindingTest, AGridScrollKeepsRowsForItsVisibleLinesPlacedByName) {
    auto go = OndraEngine::GameObject::New(S("List").Get());
    objects.push_back(go);
    auto panel = go->AddComponent<UIPanel>();
    panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
    auto scroll = go->AddComponent<UICustomScrollView>();
    scroll->movement = UIScrollViewMovement::Vertical;
    auto gridScroll = go->AddComponent<UIVirtualGridScroll>();
    gridScroll->maxPerLine = 3;
    gridScroll->cellSize = 100;
    auto holder = OndraEngine::GameObject::New(S("Rows").Get());
    holder->get_transform()->SetParent(go->get_transform().Get(), false);
    auto grid = holder->AddComponent<UIVirtualGrid>();
    grid->arrangement = UIVirtualGridArrangement::Vertical;
    grid->maxPerLine = 3;
    // Until its first frame a grid only schedules a reposition. The test reads positions without
    // running another frame, so the start has to be over by now.
    Frame(); // the grid's start
    auto items = Numbers::New();
    for (int i = 0; i < 100; ++i)
        items->_list->Add(i);
    ferrox::Ref<OndraEngine::Transform> rowsRoot = holder->get_transform();
    // Placement writes just the name. The last callback then has the grid place all active rows,
    // so names must be set before it runs.
    auto binding = B::CreateVirtualCollectionBinding<std::int32_t, Row>(
        items, gridScroll,
        B::RowFactoryDelegate<Row>::Bind(
            rowsRoot,
            [](OndraEngine::Transform* root) {
                Log().push_back("create");
                auto row = OndraEngine::GameObject::New(S("Row").Get())->get_transform();
                row->SetParent(root, false);
                return row;
            }),
        B::ItemPlacementDelegate<Row>::Static([](Row row, std::int32_t index) {
            char name[16];
            // Padding to four digits keeps the grid able to read the index and makes sorting by
            // text the same as sorting by number.
            std::snprintf(name, sizeof name, "%04d", index);
            row->get_gameObject()->set_name(S(name).Get());
        }),
        RowRemover(), B::ItemBinderDelegate<std::int32_t, Row>::Static([](Row row, std::int32_t) {
            // A reused row was switched off when it was unbound. It has to be active again, since
            // the grid skips inactive children.
            row->get_gameObject()->SetActive(true);
        }),
        B::ItemUnbinderDelegate<Row>::Static(
            [](Row row) { row->get_gameObject()->SetActive(false); }),
        System::Action<>::Bind(grid, [](UIVirtualGrid* g) { g->Reposition(); }));
    EXPECT_EQ(scroll->get_StartCoord(), -3400); // 34 lines of 100, downwards from 0
    EXPECT_EQ(scroll->get_EndCoord(), 0);
    const auto rows = [&] {
        std::vector<std::string> names;
        // Unbound rows stay under the parent for reuse, so only the active ones count as shown.
        for (std::int32_t i = 0; i < rowsRoot->get_childCount(); ++i) {
            auto row = rowsRoot->GetChild(i);
            if (row->get_gameObject()->get_activeSelf())
                names.push_back(Text(row->get_gameObject()->get_name()));
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    // The window spans y -200..200: lines -2 to 2, of which items 0 to 8 exist.
    panel->set_clipOffset({0.0f, -1.0f});
    EXPECT_EQ(rows().size(), 9u);
    EXPECT_EQ(rows().front(), "0000");
    EXPECT_EQ(rows().back(), "0008");
    panel->set_clipOffset({0.0f, -1000.0f}); // y -1200..-800: lines 8 to 12
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(shown.front(), "0024");
    EXPECT_EQ(shown.back(), "0038");
    for (std::int32_t i = 0; i < rowsRoot->get_childCount(); ++i) {
        auto row = rowsRoot->GetChild(i);
        if (Text(row->get_gameObject()->get_name()) == "0025") {
            EXPECT_EQ(row->get_localPosition(), (OndraEngine::Vector3{100.0f, -900.0f, 0.0f}));
        }
    }
    binding->Dispose();
}

TEST_F(VirtualListBindingTest, RowsOfDifferingHeightsSitAtTheirPositionsNamedByIndex) {
    auto go = OndraEngine::GameObject::New(S("List").Get());
    objects.push_back(go);
    auto panel = go->AddComponent<UIPanel>();
    // Centred at y -200 and 400 high, the window reaches from 0 down to -400. All 350 units of
    // rows fit in it without a ResetPosition.
    panel->set_baseClipRegion({0.0f, -200.0f, 300.0f, 400.0f});
    auto view = go->AddComponent<UICustomScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    auto sizes = Numbers::New();
    for (int size : {100, 50, 200})
        sizes->_list->Add(size);
    // The item is its own height here: the factory wraps each number in a TestRowSize.
    auto binding = B::NonUniformVirtualCollectionBinding<std::int32_t, Row>::Create(
        sizes, panel, view, nullptr,
        B::ImaginaryItemList<std::int32_t>::SizedFactory::Static([](std::int32_t size) {
            auto row = ferrox::New<TestRowSize>();
            row->size = size;
            return ferrox::Ref<System::Object>(row);
        }),
        RowFactory(), RowRemover(),
        B::ItemBinderDelegate<std::int32_t, Row>::Static([](Row, std::int32_t) {}),
        B::ItemUnbinderDelegate<Row>::Static([](Row) {}), System::Action<>::Static([] {}));
    EXPECT_EQ(view->get_StartCoord(), -350);
    EXPECT_EQ(view->get_EndCoord(), 0);
    std::vector<std::string> names;
    std::vector<float> heights;
    // The names are compared unsorted, so the rows have to come in index order. Each starts where
    // the one before ends: 0, then -100, then -100 - 50 = -150.
    for (const auto& desc : binding->get_Binding()->VisibleViews()) {
        names.push_back(Text(desc.view->get_gameObject()->get_name()));
        heights.push_back(desc.view->get_localPosition().y);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"0000", "0001", "0002"}));
    EXPECT_EQ(heights, (std::vector<float>{0.0f, -100.0f, -150.0f}));
    binding->Dispose();
}

// The rows are placed again on every change of the window (a scroll, an accordion's toggle): an
// index's name is made once and handed out again, so placing takes no memory once made.
TEST_F(VirtualListBindingTest, ARowPlacedAgainTakesTheNameItsIndexWasGivenBefore) {
    auto go = OndraEngine::GameObject::New(S("List").Get());
    objects.push_back(go);
    auto panel = go->AddComponent<UIPanel>();
    panel->set_baseClipRegion({0.0f, -200.0f, 300.0f, 400.0f});
    auto view = go->AddComponent<UICustomScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    auto sizes = Numbers::New();
    for (int size : {100, 50})
        sizes->_list->Add(size);
    auto binding = B::NonUniformVirtualCollectionBinding<std::int32_t, Row>::Create(
        sizes, panel, view, nullptr,
        B::ImaginaryItemList<std::int32_t>::SizedFactory::Static([](std::int32_t size) {
            auto row = ferrox::New<TestRowSize>();
            row->size = size;
            return ferrox::Ref<System::Object>(row);
        }),
        RowFactory(), RowRemover(),
        B::ItemBinderDelegate<std::int32_t, Row>::Static([](Row, std::int32_t) {}),
        B::ItemUnbinderDelegate<Row>::Static([](Row) {}), System::Action<>::Static([] {}));
    struct Case {
        std::int32_t index;
        const char* name;
        bool kept;
    };
    // 12345 lies outside the two-item list and still gets a kept name, longer than the four digits
    // of padding. A negative index is named too, the sign taking one of the four places, but each
    // call makes a new string.
    for (const Case& c : {Case{1, "0001", true}, Case{0, "0000", true}, Case{12345, "12345", true},
                          Case{-1, "-001", false}}) {
        auto first = binding->IndexName(c.index);
        auto again = binding->IndexName(c.index);
        EXPECT_EQ(Text(first), c.name) << c.index;
        // Compares the objects, not the text. Both references are held here, so two separate
        // strings cannot have the same address.
        EXPECT_EQ(first.Get() == again.Get(), c.kept) << c.index;
    }
    auto before = binding->IndexName(1);
    // Called directly to place the rows again without moving the window.
    binding->get_Binding()->HandleVisibleItemsChanged();
    std::vector<std::string> names;
    for (const auto& desc : binding->get_Binding()->VisibleViews())
        names.push_back(Text(desc.view->get_gameObject()->get_name()));
    EXPECT_EQ(names, (std::vector<std::string>{"0000", "0001"}));
    // The same string object as before the second placement, so that pass made no new name for
    // index 1.
    EXPECT_EQ(before.Get(), binding->IndexName(1).Get());
    binding->Dispose();
}

} // namespace TARNWICK_TEST_UNIT

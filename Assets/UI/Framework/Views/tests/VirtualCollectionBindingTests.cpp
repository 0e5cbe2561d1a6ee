/*
 * Checks that a virtual collection binding keeps rows just for the visible part of a collection. A
 * test provider reports a range of indices; the binding takes rows from a pool, binds and places
 * them, and gives them back when they leave the range. Changes of the collection and of the range
 * reach it as events. The callbacks write to the shared log, so the tests pin the exact order of
 * the steps. Rows are named r1, r2 and so on as they are created, which makes reuse visible.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/Bindings/VirtualCollectionBinding.h"
#include "UI/Framework/Views/Pool/Pool.h"
#include "ViewsTestClasses.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {

// A visibility provider whose range the test sets.
class TestVisibility final : public System::Object, public Bindings::IItemVisibilityProvider {
    FERROX_CLASS(TestVisibility, System::Object)
public:
    TestVisibility() = default;
    void add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> l) override {
        ViewModels::Listeners::Add(changed, l);
    }
    void remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> l) override {
        ViewModels::Listeners::Remove(changed, l);
    }
    std::int32_t get_FirstPotentiallyVisibleItem() override { return first; }
    std::int32_t get_LastPotentiallyVisibleItem() override { return last; }
    // Both ends are set before the event is raised, since a listener reads them back through the
    // getters and would otherwise combine a new end with an old one.
    void Show(std::int32_t from, std::int32_t to) {
        first = from;
        last = to;
        ViewModels::Listeners::Raise(changed);
    }
    // Starts as an empty range: the last index lies before the first.
    std::int32_t first = 0, last = -1;
    // One combined action holds the listeners; it is null again once the last of them is removed.
    ferrox::Ref<System::Action<>> changed;
};

FERROX_DESCRIBE(TestVisibility) {
    builder.AddInterface(ferrox::ClassOf<Bindings::IItemVisibilityProvider>());
}

void RegisterVirtualBindingTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TestVisibility>(image, "Vorn.Tests");
}

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using Strings = std::vector<std::string>;
using Names = ViewModels::ObservableCollection<ferrox::StringRef>;
using Rows = Pool::Pool<ferrox::StringRef>;
using Binding = Bindings::VirtualCollectionBinding<ferrox::StringRef, ferrox::StringRef>;

// Kept outside the pool's callbacks, which are lambdas without captures.
int& RowsMade() {
    static int made = 0;
    return made;
}

// Restarts the numbering at r1, so the row names in a test count from its own pool. Rows are plain
// strings; the last callback runs when a row is released, not when it is destroyed.
ferrox::Ref<Rows> LoggingPool() {
    RowsMade() = 0;
    return Rows::New(Rows::Create::Static([] {
                         std::string name = "r" + std::to_string(++RowsMade());
                         Log().push_back("create " + name);
                         return S(name.c_str());
                     }),
                     Rows::Destroy::Static(
                         [](ferrox::StringRef row) { Log().push_back("destroy " + Text(row)); }),
                     Rows::Destroy::Static(
                         [](ferrox::StringRef row) { Log().push_back("release " + Text(row)); }));
}

// Logs each step with the row and the index or item it concerns. "limits" gives the first and last
// index of the whole collection, and "after" closes a round of changes.
ferrox::Ref<Binding> LoggingBinding(const ferrox::Ref<Names>& names,
                                    const ferrox::Ref<TestVisibility>& visibility,
                                    const ferrox::Ref<Rows>& pool) {
    return Binding::New(
        names, visibility,
        Bindings::LimitsSetterDelegate::Static([](std::int32_t a, std::int32_t b) {
            Log().push_back("limits " + std::to_string(a) + " " + std::to_string(b));
        }),
        pool, Binding::Placer::Static([](ferrox::StringRef row, std::int32_t index) {
            Log().push_back("place " + Text(row) + " " + std::to_string(index));
        }),
        Binding::Binder::Static([](ferrox::StringRef row, ferrox::StringRef item) {
            Log().push_back("bind " + Text(row) + " " + Text(item));
        }),
        Binding::Unbinder::Static(
            [](ferrox::StringRef row) { Log().push_back("unbind " + Text(row)); }),
        System::Action<>::Static([] { Log().push_back("after"); }));
}

ferrox::Ref<Names> Items(int count) {
    auto names = Names::New();
    // Fills the inner list directly instead of using the collection's own Add; no binding exists
    // yet that would have to hear of it.
    for (int i = 0; i < count; ++i)
        names->_list->Add(S(("i" + std::to_string(i)).c_str()));
    return names;
}

class VirtualCollectionBindingTest : public EngineApiTest {};

TEST_F(VirtualCollectionBindingTest, KeepsRowsOnlyForTheVisibleRangeAndRecyclesThem) {
    auto names = Items(100);
    auto visibility = ferrox::New<TestVisibility>();
    visibility->first = 10;
    visibility->last = 15;
    auto pool = LoggingPool();
    auto binding = LoggingBinding(names, visibility, pool);
    Strings expected;
    for (int i = 10; i <= 15; ++i) {
        // Index 10 gets r1 and index 15 gets r6.
        const std::string row = "r" + std::to_string(i - 9);
        expected.push_back("create " + row);
        expected.push_back("bind " + row + " i" + std::to_string(i));
        expected.push_back("place " + row + " " + std::to_string(i));
    }
    expected.push_back("limits 0 99");
    expected.push_back("after");
    EXPECT_EQ(Log(), expected);

    Log().clear();
    // The range moves by two: 10 and 11 leave, 16 and 17 enter. Rows are released before others
    // are taken, so r1 and r2 come back, the longest idle first, and none is created. All visible
    // rows are then placed again, which is why r1 and r2 are placed twice.
    visibility->Show(12, 17);
    EXPECT_EQ(Log(),
              (Strings{"unbind r1", "release r1", "unbind r2", "release r2", "bind r1 i16",
                       "place r1 16", "bind r2 i17", "place r2 17", "place r3 12", "place r4 13",
                       "place r5 14", "place r6 15", "place r1 16", "place r2 17", "after"}));

    Log().clear();
    // Items from index 12 on move up by one, so their rows are placed first. The new item needs a
    // row while the other six are still held, hence r7. By then r2 stands at 18, outside 12 to 17,
    // and is released.
    names->Insert(12, S("x"));
    EXPECT_EQ(Log(), (Strings{"place r3 13", "place r4 14", "place r5 15", "place r6 16",
                              "place r1 17", "place r2 18", "create r7", "bind r7 x", "place r7 12",
                              "unbind r2", "release r2", "limits 0 100", "after"}));

    Log().clear();
    // r7 is released with its item, the others move down, and index 17 is filled from the pool. r2
    // has been idle longer than r7, so it is the one taken.
    names->RemoveAt(12);
    EXPECT_EQ(Log(), (Strings{"unbind r7", "release r7", "place r3 12", "place r4 13",
                              "place r5 14", "place r6 15", "place r1 16", "bind r2 i17",
                              "place r2 17", "limits 0 99", "after"}));

    Log().clear();
    // The index stays the same, so the row is bound anew but not placed.
    names->set_Item(12, S("y"));
    EXPECT_EQ(Log(), (Strings{"unbind r3", "bind r3 y", "limits 0 99", "after"}));
    names->set_Item(50, S("z")); // no row there
    Log().clear();
    binding->Dispose();
    // In the order the rows were added.
    EXPECT_EQ(Log(), (Strings{"unbind r3", "release r3", "unbind r4", "release r4", "unbind r5",
                              "release r5", "unbind r6", "release r6", "unbind r1", "release r1",
                              "unbind r2", "release r2"}));
    Log().clear();
    names->Add(S("late"));
    visibility->Show(0, 5);
    EXPECT_EQ(Log(), Strings{});
    // The binding was the one listener in this test and has removed itself.
    EXPECT_EQ(visibility->changed, nullptr);
    pool->Dispose();
    EXPECT_EQ(Log().size(), 7u); // every idle row destroyed
}

TEST_F(VirtualCollectionBindingTest, ResetRebindsTheRangeAndAnEmptyCollectionHasNoRows) {
    auto names = Items(5);
    auto visibility = ferrox::New<TestVisibility>();
    visibility->first = -3; // clamped to the collection
    visibility->last = 10;
    auto pool = LoggingPool();
    auto binding = LoggingBinding(names, visibility, pool);
    // The range -3 to 10 becomes 0 to 4, one row for each of the five items.
    EXPECT_EQ(binding->VisibleViews().size(), 5u);
    Log().clear();
    // Without items the last index is 0 - 1 = -1. "limits" and "after" are still called.
    names->Clear();
    EXPECT_EQ(Log(), (Strings{"unbind r1", "release r1", "unbind r2", "release r2", "unbind r3",
                              "release r3", "unbind r4", "release r4", "unbind r5", "release r5",
                              "limits 0 -1", "after"}));
    binding->Dispose();

    Log().clear();
    // The pool still holds five idle rows, and none is taken for an empty collection.
    auto empty = LoggingBinding(Names::New(), visibility, pool);
    EXPECT_EQ(Log(), (Strings{"limits 0 -1", "after"}));
    empty->Dispose();
}

TEST_F(VirtualCollectionBindingTest, PoolReusesIdleRowsAndResizes) {
    auto pool = LoggingPool();
    auto a = pool->Acquire();
    pool->Release(a);
    // An idle row comes back before a new one is made.
    EXPECT_EQ(pool->Acquire().Get(), a.Get());
    EXPECT_EQ(Log(), (Strings{"create r1", "release r1"}));
    // 2 in use, 1 idle: Resize (5) makes 2 more.
    auto b = pool->Acquire();
    auto c = pool->Acquire();
    pool->Release(a);
    Log().clear();
    pool->Resize(5);
    EXPECT_EQ(Log(), (Strings{"create r4", "create r5"}));
    pool->Release(b);
    pool->Release(c);
    EXPECT_EQ(pool->IdleCount(), 5);
    Log().clear();
    // The idle rows now stand in the order r1, r4, r5, r2, r3: those made by Resize came in behind
    // r1, then b and c. Removal starts at the end and reuse at the front, so r1 is what remains.
    pool->Resize(1); // 0 in use: the four most recently released go
    EXPECT_EQ(Log(), (Strings{"destroy r3", "destroy r2", "destroy r5", "destroy r4"}));
    Log().clear();
    pool->Dispose();
    EXPECT_EQ(Log(), (Strings{"destroy r1"}));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests

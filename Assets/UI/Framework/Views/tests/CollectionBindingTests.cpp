/*
 * Checks the binding that keeps one view per item of an observable collection, and the imaginary
 * item list on top of it, which works out row positions and the range of rows under a panel's clip
 * window. The callbacks log their calls; a test clears the log, makes an edit and compares the
 * whole sequence, so the order counts as much as the calls themselves. The list tests use two
 * small row classes, one that meets what the list asks of a row and one that cannot be disposed.
 * Their interfaces are described to the script runtime separately from the C++ base classes.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ImaginaryItemList.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "ViewsTestClasses.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {

// A row of the imaginary list: a size that can change, and a log line when disposed.
class TestSizedRow final : public System::Object,
                           public System::IDisposable,
                           public Bindings::ISized {
    FERROX_CLASS(TestSizedRow, System::Object)
public:
    TestSizedRow() = default;
    static ferrox::Ref<TestSizedRow> New(std::int32_t size) {
        auto row = ferrox::New<TestSizedRow>();
        row->size = size;
        return row;
    }
    // Adding and removing both rewrite the single SizeChanged field, and SetSize raises whatever
    // that field holds at the time.
    void add_SizeChanged(ferrox::Ref<Bindings::SizeChangedHandler> l) override {
        ViewModels::Listeners::Add(SizeChanged, l);
    }
    void remove_SizeChanged(ferrox::Ref<Bindings::SizeChangedHandler> l) override {
        ViewModels::Listeners::Remove(SizeChanged, l);
    }
    std::int32_t get_Size() override { return size; }
    // Stores the size before raising, so a listener that asks the sender for its size gets the new
    // one. It raises even if the value is the same as before.
    void SetSize(std::int32_t value) {
        size = value;
        ViewModels::Listeners::Raise(SizeChanged, ferrox::Ref<System::Object>(this));
    }
    // Logs the size of the moment, which serves as the row's name in the log: a row made with 100
    // and resized to 130 reports "dispose 130".
    void Dispose() override { Log().push_back("dispose " + std::to_string(size)); }
    std::int32_t size = 0;
    ferrox::Ref<Bindings::SizeChangedHandler> SizeChanged;
};

// Sized but not disposable.
class UndisposableRow final : public System::Object, public Bindings::ISized {
    FERROX_CLASS(UndisposableRow, System::Object)
public:
    UndisposableRow() = default;
    // Listeners can be ignored because the size is fixed at 10 and there is never a change to
    // announce.
    void add_SizeChanged(ferrox::Ref<Bindings::SizeChangedHandler>) override {}
    void remove_SizeChanged(ferrox::Ref<Bindings::SizeChangedHandler>) override {}
    std::int32_t get_Size() override { return 10; }
};

// Tells the script runtime which interfaces the class has. The list has to agree with the C++
// bases above, as the two are written separately.
FERROX_DESCRIBE(TestSizedRow) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<Bindings::ISized>());
}
// IDisposable is absent here just as among the C++ bases; the test of bad rows relies on the
// failed cast that follows from it.
FERROX_DESCRIBE(UndisposableRow) {
    builder.AddInterface(ferrox::ClassOf<Bindings::ISized>());
}

// Stands outside the test unit's namespace so that code elsewhere can call it with the image that
// is to receive the two classes.
void RegisterCollectionTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TestSizedRow>(image, "Vorn.Tests");
    ferrox::RegisterClass<UndisposableRow>(image, "Vorn.Tests");
}

namespace TARNWICK_TEST_UNIT {

using Strings = std::vector<std::string>;
using Names = ViewModels::ObservableCollection<ferrox::StringRef>;
using Binding = Bindings::ObservableCollectionBinding<ferrox::StringRef, ferrox::StringRef>;

// Fills the inner list directly, which raises no events. The collection's own Add would announce
// each item.
ferrox::Ref<Names> MakeNames(std::initializer_list<const char*> names) {
    auto collection = Names::New();
    for (const char* name : names)
        collection->_list->Add(S(name));
    return collection;
}

// A binding whose callbacks log: views are "v" + the item's name.
ferrox::Ref<Binding> LoggingBinding(const ferrox::Ref<Names>& names) {
    // The factory sees only the item, while the placer and the remover get the view together with
    // its index. The last callback takes no arguments and marks the end of a round of changes.
    return Binding::Create(names, Binding::Factory::Static([](ferrox::StringRef item) {
                               Log().push_back("make " + Text(item));
                               return S(("v" + Text(item)).c_str());
                           }),
                           Binding::Placer::Static([](ferrox::StringRef view, std::int32_t index) {
                               Log().push_back("place " + Text(view) + " " + std::to_string(index));
                           }),
                           Binding::Remover::Static([](ferrox::StringRef view, std::int32_t index) {
                               Log().push_back("remove " + Text(view) + " " +
                                               std::to_string(index));
                           }),
                           System::Action<>::Static([] { Log().push_back("after"); }));
}

// Copies the views in their current order into plain strings, so that they can be compared with a
// literal list.
Strings ViewsOf(const ferrox::Ref<Binding>& binding) {
    Strings views;
    auto list = binding->get_Views();
    for (std::int32_t i = 0; i < list.Count(); ++i)
        views.push_back(Text(list[i]));
    return views;
}

class CollectionBindingTest : public EngineApiTest {};

TEST_F(CollectionBindingTest, KeepsOneViewPerItemThroughEveryEdit) {
    auto names = MakeNames({"a", "b", "c"});
    auto binding = LoggingBinding(names);
    // Each item is made and placed before the next one is made, and "after" comes once for the
    // whole initial fill, not once per item.
    EXPECT_EQ(Log(), (Strings{"make a", "place va 0", "make b", "place vb 1", "make c",
                              "place vc 2", "after"}));

    struct Case {
        const char* what;
        std::function<void()> edit;
        Strings log;
        Strings views;
    };
    // The cases share one collection and one binding, and each starts from the views the previous
    // one left. They cannot be reordered or run alone without new expectations.
    const std::vector<Case> cases = {
        {"insert at 1",
         [&] { names->Insert(1, S("x")); },
         {"make x", "place vx 1", "place vb 2", "place vc 3", "after"},
         {"va", "vx", "vb", "vc"}},
        {"remove at 0",
         [&] { names->RemoveAt(0); },
         {"remove va 0", "place vx 0", "place vb 1", "place vc 2", "after"},
         {"vx", "vb", "vc"}},
        {"replace at 1",
         [&] { names->set_Item(1, S("y")); },
         {"remove vb 1", "make y", "place vy 1", "after"},
         {"vx", "vy", "vc"}},
        // A reset over a collection now holding two items: after-change from the reset and
        // again from Changed.
        {"reset",
         [&] {
             // These edits raise nothing, so the binding still has vx, vy and vc when the reset
             // arrives. It has to remove them from its own list of views, as the collection
             // already holds p and q.
             names->_list->Clear();
             names->_list->Add(S("p"));
             names->_list->Add(S("q"));
             ViewModels::Listeners::Raise(names->ContentsReset);
             ViewModels::Listeners::Raise(names->Changed);
         },
         {"remove vx 0", "remove vy 1", "remove vc 2", "make p", "place vp 0", "make q",
          "place vq 1", "after", "after"},
         {"vp", "vq"}},
        {"clear", [&] { names->Clear(); }, {"remove vp 0", "remove vq 1", "after", "after"}, {}},
        {"add to empty", [&] { names->Add(S("z")); }, {"make z", "place vz 0", "after"}, {"vz"}},
    };
    // An insert or a removal places the views behind it again because their indexes shift: x at 1
    // moves vb from 1 to 2 and vc from 2 to 3. A replacement shifts nothing and touches one view
    // only.
    for (const Case& c : cases) {
        Log().clear();
        c.edit();
        EXPECT_EQ(Log(), c.log) << c.what;
        EXPECT_EQ(ViewsOf(binding), c.views) << c.what;
    }
}

TEST_F(CollectionBindingTest, DisposeStopsListeningFirstThenRemovesEveryView) {
    auto names = MakeNames({"a", "b", "c"});
    auto binding = LoggingBinding(names);
    Log().clear();
    binding->Dispose();
    // The indexes run 0, 1, 2, so each view is reported at the place it had in the full list, not
    // at the place left after earlier removals. The "after" callback is not called on disposal.
    EXPECT_EQ(Log(), (Strings{"remove va 0", "remove vb 1", "remove vc 2"}));
    EXPECT_EQ(ViewsOf(binding), Strings{});
    Log().clear();
    names->Add(S("d"));
    names->Clear();
    binding->Dispose();
    EXPECT_EQ(Log(), Strings{});
    // A silent log could also come from a handler that is still attached but does nothing. Null
    // event fields show that the handlers were really taken off.
    EXPECT_EQ(names->ItemAdded, nullptr);
    EXPECT_EQ(names->ItemRemoved, nullptr);
    EXPECT_EQ(names->ItemReplaced, nullptr);
    EXPECT_EQ(names->ContentsReset, nullptr);
    EXPECT_EQ(names->Changed, nullptr);
}

TEST_F(CollectionBindingTest, BadIndexesAndMissingPartsRaiseScriptErrors) {
    auto names = MakeNames({"a"});
    auto binding = LoggingBinding(names);
    EXPECT_EQ(Raised([&] {
                  // The events are raised by hand to bring in indexes that do not fit the single
                  // view: 3 lies past the end, and the replacement below uses -1.
                  ViewModels::Listeners::Raise(names->ItemRemoved, S("a"), std::int32_t{3});
              }).rfind("System.ArgumentOutOfRangeException", 0),
              0u);
    EXPECT_EQ(Raised([&] {
                  ViewModels::Listeners::Raise(names->ItemReplaced, S("a"), S("b"),
                                               std::int32_t{-1});
              }).rfind("System.ArgumentOutOfRangeException", 0),
              0u);
    // Neither refused event changed the list of views.
    EXPECT_EQ(ViewsOf(binding), (Strings{"va"}));
    binding->Dispose();
    ferrox::Ref<Names> none;
    EXPECT_EQ(Raised([&] { LoggingBinding(none); }).rfind("System.NullReferenceException", 0), 0u);
}

// --- The imaginary list

using Rows = ViewModels::ObservableCollection<std::int32_t>;
using Imaginary = Bindings::ImaginaryItemList<std::int32_t>;

class ImaginaryItemListTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        go = OndraEngine::GameObject::New(S("List").Get());
        panel = go->AddComponent<UIPanel>();
        // The window from list coordinate 120 down to 260.
        panel->set_baseClipRegion({0.0f, -190.0f, 300.0f, 140.0f});
        Log().clear();
    }
    void TearDown() override {
        // A test may have destroyed the object already. Otherwise it goes at once, before the base
        // class clears up.
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<Imaginary> Make(const ferrox::Ref<Rows>& rows) {
        auto list =
            Imaginary::New(panel, rows, Imaginary::SizedFactory::Static([](std::int32_t size) {
                               return ferrox::Ref<System::Object>(TestSizedRow::New(size));
                           }),
                           Imaginary::SizeChangedDelegate::Static([](std::int32_t total) {
                               Log().push_back("total " + std::to_string(total));
                           }));
        // Attached only after the list exists, so the range found during construction leaves no
        // entry. A new list therefore logs its total and nothing else.
        list->add_onVisibleItemsChanged(System::Action<>::Static([] { Log().push_back("range"); }));
        return list;
    }
    static ferrox::Ref<Rows> MakeRows(std::initializer_list<std::int32_t> sizes) {
        auto rows = Rows::New();
        for (std::int32_t size : sizes)
            rows->_list->Add(size);
        return rows;
    }
    static std::string Range(Imaginary& list) {
        return std::to_string(list.get_FirstPotentiallyVisibleItem()) + ".." +
               std::to_string(list.get_LastPotentiallyVisibleItem());
    }
    // The reference does not keep the row alive; a test that goes on using a row after removing it
    // has to take a Ref first. A view of another class would make the cast throw.
    static TestSizedRow& Row(Imaginary& list, std::int32_t i) {
        return dynamic_cast<TestSizedRow&>(*list._binding->get_Views()[i]);
    }
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<UIPanel> panel;
};

TEST_F(ImaginaryItemListTest, KnowsPositionsAndTheRowsUnderTheWindow) {
    auto list = Make(MakeRows({100, 50, 200}));
    EXPECT_EQ(Log(), (Strings{"total 350"}));
    // The rows span 0 to 100, 100 to 150 and 150 to 350, so the window from 120 to 260 touches
    // rows 1 and 2.
    EXPECT_EQ(Range(*list), "1..2");
    EXPECT_EQ(list->GetItemPosition(2), 150);
    EXPECT_EQ(list->GetItemPosition(0), 0);
    // An index past the last row gives the end of the list, 100 + 50 + 200 = 350, instead of an
    // error.
    EXPECT_EQ(list->GetItemPosition(9), 350);
    EXPECT_EQ(list->GetTotalSize(), 350);

    struct Case {
        float offsetY; // the clip window moves down the list as the offset goes negative
        const char* range;
    };
    // Window [120 - dy, 260 - dy] for offset dy.
    const std::vector<Case> cases = {
        {20.0f, "0..2"},    // [100, 240]: row 0 ends exactly at the top and counts
        {111.0f, "0..1"},   // [9, 149]
        {110.0f, "0..2"},   // [10, 150]: row 2 starts exactly at the bottom and counts
        {161.0f, "0..0"},   // [-41, 99]
        {261.0f, "0..-1"},  // [-141, -1]: the bottom above coordinate 0
        {-231.0f, "-1..2"}, // [351, 491]: below every row
    };
    // Each case has to give a range different from the one before it, starting from "1..2", or no
    // "range" would be logged. Keep that in mind when adding or moving a case.
    for (const Case& c : cases) {
        Log().clear();
        panel->set_clipOffset({0.0f, c.offsetY});
        EXPECT_EQ(Range(*list), c.range) << c.offsetY;
        EXPECT_EQ(Log(), (Strings{"range"})) << c.offsetY;
    }
    // A move that leaves the range as it is announces nothing.
    Log().clear();
    // The window is now [352, 492], still past the end at 350, so the range stays "-1..2".
    panel->set_clipOffset({0.0f, -232.0f});
    EXPECT_EQ(Log(), Strings{});
    list->Dispose();
}

TEST_F(ImaginaryItemListTest, SizeChangesAndEditsAreAnnounced) {
    auto rows = MakeRows({100, 50, 200});
    auto list = Make(rows);
    Log().clear();
    // The same range, but a size changed: always announced, then the new total.
    Row(*list, 2).SetSize(210);
    EXPECT_EQ(Log(), (Strings{"range", "total 360"}));
    EXPECT_EQ(Range(*list), "1..2");

    Log().clear();
    // The window starts at 120, so growing from 100 to 130 brings row 0 into it. The total becomes
    // 130 + 50 + 210 = 390.
    Row(*list, 0).SetSize(130); // row 0 now ends at 130, inside the window
    EXPECT_EQ(Range(*list), "0..2");
    EXPECT_EQ(Log(), (Strings{"range", "total 390"}));

    Log().clear();
    // The new row starts at 390, far below the window's end at 260, and so cannot alter the range.
    rows->Add(5); // total first, then the range, which stays
    EXPECT_EQ(Log(), (Strings{"total 395"}));
    Log().clear();
    // Leaves 50, 210 and 5, which add up to 265. The last row now starts exactly at 260, the
    // bottom of the window, and counts, so the range goes from "0..2" to "1..2".
    rows->RemoveAt(0);
    EXPECT_EQ(Log(), (Strings{"dispose 130", "total 265", "range"}));
    EXPECT_EQ(Range(*list), "1..2");

    // A removed row is no longer heard.
    ferrox::Ref<TestSizedRow> kept(&Row(*list, 0));
    rows->RemoveAt(0);
    Log().clear();
    // The row lives on through kept alone. Raising its event reaches nobody, because the list took
    // its handler off when the row was removed.
    kept->SetSize(1);
    EXPECT_EQ(Log(), Strings{});

    Log().clear();
    list->Dispose();
    EXPECT_EQ(Log(), (Strings{"dispose 210", "dispose 5"}));
    // The panel outlives the list, so a handler left on it would go on calling into a disposed
    // list at each clip move.
    EXPECT_EQ(panel->onClipMove, nullptr);
    panel->set_clipOffset({0.0f, 50.0f});
    rows->Add(1);
    EXPECT_EQ(Log(), (Strings{"dispose 210", "dispose 5"}));
}

TEST_F(ImaginaryItemListTest, NoRowsAndBadRows) {
    auto list = Make(Rows::New());
    EXPECT_EQ(Log(), (Strings{"total 0"}));
    // With no rows both ends are -1, unlike a window above existing rows, which gives "0..-1".
    EXPECT_EQ(Range(*list), "-1..-1");
    list->Dispose();

    const auto make = [&](Imaginary::SizedFactory* factory) {
        Imaginary::New(panel, MakeRows({1}), ferrox::Ref<Imaginary::SizedFactory>(factory),
                       Imaginary::SizeChangedDelegate::Static([](std::int32_t) {}));
    };
    auto missing =
        Imaginary::SizedFactory::Static([](std::int32_t) { return ferrox::Ref<System::Object>(); });
    EXPECT_EQ(Raised([&] { make(missing.Get()); }).rfind("System.NullReferenceException", 0), 0u);
    auto undisposable = Imaginary::SizedFactory::Static(
        [](std::int32_t) { return ferrox::Ref<System::Object>(ferrox::New<UndisposableRow>()); });
    // The row has a size, but the list also needs to dispose it, so creation already fails on the
    // cast instead of waiting for a removal.
    EXPECT_EQ(Raised([&] { make(undisposable.Get()); }).rfind("System.InvalidCastException", 0),
              0u);
    EXPECT_EQ(Raised([&] {
                  // There are no rows here, so the factory is not called. The error comes from the
                  // missing panel and not from the null the factory would return.
                  Imaginary::New(ferrox::Ref<UIPanel>(), Rows::New(),
                                 Imaginary::SizedFactory::Static(
                                     [](std::int32_t) { return ferrox::Ref<System::Object>(); }),
                                 Imaginary::SizeChangedDelegate::Static([](std::int32_t) {}));
              }).rfind("System.NullReferenceException", 0),
              0u);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests

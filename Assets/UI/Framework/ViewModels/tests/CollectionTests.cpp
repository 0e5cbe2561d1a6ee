/*
 * Checks the two item collections: one derives its items from a query and follows it at each
 * signal, the other is edited directly. The factory, the remover and the handlers attached by
 * Listen append to one shared log, so the log shows how events are ordered against the making and
 * removing of items. The derived collection reads its models from g_models or g_kept, so a test
 * changes that global first and then calls SignalIfChanged. The globals and the log outlive a
 * test, which is why tests set the one and clear the other before comparing.
 */
#include "UI/Framework/ViewModels/Collections.h"
#include "ViewModelsTestSupport.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {
namespace TARNWICK_TEST_UNIT {

using Testing::Log;
using Strings = std::vector<std::string>;
using IntList = System::Collections::Generic::List<std::int32_t>;
using Items = DelegateCollection<std::int32_t, ferrox::Ref<Testing::Named>>;
using ItemRef = ferrox::Ref<Testing::Named>;

// MakeItems' query copies these into a new list at each call. Changing them raises nothing until
// the next signal.
std::vector<int> g_models;

// Models below 256 are character codes: 65 gives "A", while 1000 gives "1000". For the models used
// here a name of one character therefore marks a small model, which the remover in MakeItems
// relies on.
std::string Letter(int model) {
    return model < 256 ? std::string(1, static_cast<char>(model)) : std::to_string(model);
}

// Builds a collection over g_models. Factory and remover log just the small models, so that the
// large-list test can build tens of thousands of items from model 1000 without flooding the log.
// The factory checks the number and the remover the length of the name; Letter keeps the two in
// step.
ferrox::Ref<Items> MakeItems() {
    return Items::New(
        Items::Query::Static([] {
            ferrox::Ref<IntList> list = IntList::New();
            for (int m : g_models)
                list->Add(m);
            return list;
        }),
        Items::Comparer::Static([](std::int32_t a, std::int32_t b) { return a == b; }),
        Items::Factory::Static([](std::int32_t model) {
            ItemRef vm = ferrox::New<Testing::Named>();
            vm->name = Letter(model);
            if (model < 256)
                Log().push_back("make " + vm->name);
            return vm;
        }),
        Items::Remover::Static([](ItemRef vm) {
            if (vm->name.size() == 1)
                Log().push_back("remove " + vm->name);
        }));
}

// Works for both collections, since they share these event names. Construction has already run by
// the time handlers can be attached, so what it made or changed never shows up here as an event.
template <class C> void Listen(C& collection) {
    collection.add_ItemAdded(ItemAddedDelegate<ItemRef>::Static([](ItemRef vm, std::int32_t i) {
        Log().push_back("added " + vm->name + " " + std::to_string(i));
    }));
    collection.add_ItemRemoved(ItemRemovedDelegate<ItemRef>::Static([](ItemRef vm, std::int32_t i) {
        Log().push_back("removed " + vm->name + " " + std::to_string(i));
    }));
    collection.add_ItemReplaced(
        ItemReplacedDelegate<ItemRef>::Static([](ItemRef old, ItemRef vm, std::int32_t i) {
            Log().push_back("replaced " + old->name + " " + vm->name + " " + std::to_string(i));
        }));
    collection.add_ContentsReset(ContentsResetDelegate::Static([] { Log().push_back("reset"); }));
    collection.add_Changed(ChangedDelegate::Static([] { Log().push_back("changed"); }));
}

// Joins the names without a separator, so the result can be compared with a string of letters as
// long as each name is one character.
std::string Content(Items& items) {
    std::string text;
    for (std::int32_t i = 0; i < items.get_Count(); ++i)
        text += items.get_Item(i)->name;
    return text;
}

// The reverse of Letter for single letters: "AC" becomes 65, 67.
std::vector<int> Models(const std::string& letters) {
    return std::vector<int>(letters.begin(), letters.end());
}

// The logs fix an order as well as a number of events: a new item is made before its event, and an
// old one is removed after it, so handlers still see the old item before the remover gets it. For
// AB -> AX that is "make X", "replaced B X 1", "remove B". Indexes count in the list as edited so
// far, which is why emptying ABCDE reports index 0 five times. Five inserts still come as single
// events, while the eleven of the last case become one reset.
TEST(DelegateCollectionTest, EachRequeryBecomesTheFewestEvents) {
    struct Case {
        const char* before;
        const char* after;
        Strings log;
    } cases[] = {
        {"ABC", "AC", {"removed B 1", "remove B", "changed"}},
        {"AC", "ABC", {"make B", "added B 1", "changed"}},
        {"AB", "AX", {"make X", "replaced B X 1", "remove B", "changed"}},
        {"ABC", "BCD", {"removed A 0", "remove A", "make D", "added D 2", "changed"}},
        {"",
         "ABCDE",
         {"make A", "added A 0", "make B", "added B 1", "make C", "added C 2", "make D",
          "added D 3", "make E", "added E 4", "changed"}},
        {"ABCDE",
         "",
         {"removed A 0", "remove A", "removed B 0", "remove B", "removed C 0", "remove C",
          "removed D 0", "remove D", "removed E 0", "remove E", "changed"}},
        {"ABC",
         "XYZ",
         {"make X", "replaced A X 0", "remove A", "make Y", "replaced B Y 1", "remove B", "make Z",
          "replaced C Z 2", "remove C", "changed"}},
        {"ABC", "ABC", {}},
        {"",
         "ABCDEFGHIJK",
         {"make A", "make B", "make C", "make D", "make E", "make F", "make G", "make H", "make I",
          "make J", "make K", "reset", "changed"}},
    };
    for (const Case& c : cases) {
        g_models = Models(c.before);
        Log().clear();
        ferrox::Ref<Items> items = MakeItems();
        Listen(*items);
        // Drops the "make" entries for the starting items, so that the log compared below holds
        // the signal's work alone.
        Log().clear();
        g_models = Models(c.after);
        items->SignalIfChanged();
        EXPECT_EQ(Log(), c.log) << c.before << " -> " << c.after;
        EXPECT_EQ(Content(*items), c.after);
        Log().clear();
        items->Dispose();
        // Disposal has to hand each remaining item to the remover once. The space in "remove "
        // matters: without it, event entries such as "removed B 1" would be counted too.
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                      Log().begin(), Log().end(),
                      [](const std::string& s) { return s.rfind("remove ", 0) == 0; })),
                  std::string(c.after).size());
        EXPECT_EQ(items->get_Count(), 0);
        // After disposal a signal fails with the finder's missing "source".
        EXPECT_THROW(items->SignalIfChanged(), ferrox::ScriptException);
    }
}

TEST(DelegateCollectionTest, ConstructionRaisesNothingAndEditsAreRefused) {
    g_models = Models("AB");
    Log().clear();
    ferrox::Ref<Items> items = MakeItems();
    // The query runs during construction, and the items are made in the order of their models.
    EXPECT_EQ(Log(), (Strings{"make A", "make B"}));
    EXPECT_TRUE(items->get_IsReadOnly());
    ItemRef first = items->get_Item(0);
    EXPECT_EQ(items->IndexOf(first), 0);
    EXPECT_TRUE(items->Contains(first));
    // Three slots with a start index of 1 leave just enough room for the two items.
    auto array = ferrox::ArrayRef<ItemRef>::New(3);
    items->CopyTo(array, 1);
    EXPECT_EQ(array[1].Get(), first.Get());
    EXPECT_THROW(items->Add(first), ferrox::ScriptException);
    EXPECT_THROW(items->Insert(0, first), ferrox::ScriptException);
    EXPECT_THROW(items->Remove(first), ferrox::ScriptException);
    EXPECT_THROW(items->RemoveAt(0), ferrox::ScriptException);
    EXPECT_THROW(items->set_Item(0, first), ferrox::ScriptException);
    EXPECT_THROW(items->Clear(), ferrox::ScriptException);
    // With two items, index 2 is the first one out of range.
    EXPECT_THROW(items->get_Item(2), ferrox::ScriptException);
    EXPECT_EQ(Content(*items), "AB");
    EXPECT_THROW(Items::New(nullptr, nullptr, nullptr, nullptr), ferrox::ScriptException);
    items->Dispose();
    // A query giving no sequence at all is an error, at construction as at a signal.
    auto none = Items::Query::Static([] { return ferrox::Ref<IntList>(); });
    // These three delegates are usable, so the error below can come only from the query's absent
    // list.
    auto same = Items::Comparer::Static([](std::int32_t a, std::int32_t b) { return a == b; });
    auto make = Items::Factory::Static([](std::int32_t) { return ferrox::New<Testing::Named>(); });
    auto drop = Items::Remover::Static([](ItemRef) {});
    EXPECT_THROW(Items::New(none, same, make, drop), ferrox::ScriptException);
}

// 32768 is one more than the 32767 items the edit finder accepts, so a single changed model can't
// be reported as a replacement.
TEST(DelegateCollectionTest, ListsTooLargeForTheDiffAreRebuiltWithAReset) {
    g_models.assign(32768, 1000);
    ferrox::Ref<Items> items = MakeItems();
    Listen(*items);
    Log().clear();
    g_models.back() = 1001; // one replacement, but more items than the diff takes
    items->SignalIfChanged();
    EXPECT_EQ(Log(), (Strings{"reset", "changed"}));
    EXPECT_EQ(items->get_Count(), 32768);
    EXPECT_EQ(items->get_Item(32767)->name, "1001");
    // Shrinking below the limit by more than ten: also a reset, then diffs again.
    g_models.assign(32767, 1000);
    // The models kept from the last signal still number 32768, so this signal is a reset although
    // the lengths differ by one. After it the kept list has 32767, and the next edit goes through
    // the diff.
    Log().clear();
    items->SignalIfChanged();
    EXPECT_EQ(Log(), (Strings{"reset", "changed"}));
    g_models[5] = 'Q';
    Log().clear();
    items->SignalIfChanged();
    // The item replaced was also given to the remover, but its name "1000" is longer than one
    // character, so no "remove" entry appears.
    EXPECT_EQ(Log(), (Strings{"make Q", "replaced 1000 Q 5", "changed"}));
    items->Dispose();
}

using NamedList = System::Collections::Generic::List<ItemRef>;
using NamedItems = DelegateCollection<ItemRef, ItemRef>;

// A query handing back the one list it keeps and edits in place, and a comparer that counts its
// calls and compares by name.
ferrox::Ref<NamedList> g_kept;
// Set to zero by a test just before the signal whose comparer calls it wants to count.
int g_compared = 0;

// Makes a new object at each call, so two models of the same name are equal to the comparer yet
// not the same object.
ItemRef Model(const std::string& name) {
    ItemRef model = ferrox::New<Testing::Named>();
    model->name = name;
    return model;
}

// The comparer finds a null model equal to nothing, not even to another null, so a null position
// counts as changed at each comparison. The factory still has to make an item for it, and names it
// "-".
ferrox::Ref<NamedItems> MakeNamedItems() {
    return NamedItems::New(NamedItems::Query::Static([] { return g_kept; }),
                           NamedItems::Comparer::Static([](ItemRef a, ItemRef b) {
                               ++g_compared;
                               return a && b && a->name == b->name;
                           }),
                           NamedItems::Factory::Static([](ItemRef model) {
                               ItemRef vm = ferrox::New<Testing::Named>();
                               vm->name = model ? model->name : std::string("-");
                               return vm;
                           }),
                           NamedItems::Remover::Static([](ItemRef) {}));
}

std::string Content(NamedItems& items) {
    std::string text;
    for (std::int32_t i = 0; i < items.get_Count(); ++i)
        text += items.get_Item(i)->name;
    return text;
}

// AB grows to ABC, loses its first item and becomes BC, then has B replaced and ends as XC. Each
// signal reports only the step since the one before.
TEST(DelegateCollectionTest, AListTheQueryKeepsAndEditsInPlaceIsFollowed) {
    g_kept = NamedList::New();
    g_kept->Add(Model("A"));
    g_kept->Add(Model("B"));
    ferrox::Ref<NamedItems> items = MakeNamedItems();
    Log().clear();
    Listen(*items);
    // The collection keeps models of its own: the query's list edited in place is a change.
    g_kept->Add(Model("C"));
    items->SignalIfChanged();
    g_kept->RemoveAt(0);
    items->SignalIfChanged();
    (*g_kept)[0] = Model("X");
    items->SignalIfChanged();
    EXPECT_EQ(Log(), (Strings{"added C 2", "changed", "removed A 0", "changed", "replaced B X 0",
                              "changed"}));
    EXPECT_EQ(Content(*items), "XC");
    items->Dispose();
    // Cleared after the last signal and the disposal, because the query hands out whatever g_kept
    // holds at that moment.
    g_kept = nullptr;
}

// Each case builds a collection, swaps in the next models and counts the comparer calls of one
// signal. A count of -1 means the exact number isn't fixed: the case then asks only for some call
// and for a log that ends in "changed".
TEST(DelegateCollectionTest, SameObjectsAreTakenAsSameItemsOnlyWhenAsked) {
    ItemRef a = Model("A");
    ItemRef b = Model("B");
    struct Case {
        bool identity;
        std::vector<ItemRef> next;
        int compared;
        Strings log;
    } cases[] = {
        // By default the comparer is asked for every position.
        {false, {a, b}, 2, {}},
        // Asked: the same objects in the same order need no comparer call.
        {true, {a, b}, 0, {}},
        // Another object of the same name is still compared, and found the same item.
        {true, {a, Model("B")}, 2, {}},
        // A null kept model is left to the comparer, which finds it no item.
        {true, {a, nullptr}, -1, {}},
        // An edit is found as before.
        {true, {b, a}, -1, {}},
    };
    for (const Case& c : cases) {
        // For the null case the kept list gets a null in the same place. Both sides then match by
        // identity, and the test shows that this isn't enough to skip the comparer.
        const bool withNull = !c.next[1];
        g_kept = NamedList::New();
        g_kept->Add(a);
        g_kept->Add(withNull ? ItemRef() : b);
        ferrox::Ref<NamedItems> items = MakeNamedItems();
        if (c.identity)
            items->TreatSameObjectsAsSameItems();
        Log().clear();
        Listen(*items);
        // A new list holding the models of the case, so that sameness is judged by the objects
        // inside and not by the list.
        g_kept = NamedList::New();
        for (const ItemRef& model : c.next)
            g_kept->Add(model);
        // Reset only now, so that calls made before the signal don't count.
        g_compared = 0;
        items->SignalIfChanged();
        if (c.compared >= 0) {
            // One differing object brings the comparer back for both positions: {a, another "B"}
            // costs 2 calls, not 1.
            EXPECT_EQ(g_compared, c.compared);
            EXPECT_EQ(Log(), c.log);
        } else {
            EXPECT_GT(g_compared, 0);
            EXPECT_FALSE(Log().empty());
            EXPECT_EQ(Log().back(), "changed");
        }
        items->Dispose();
        g_kept = nullptr;
    }
}

// The names an enumerator walks through, one per item.
Strings Enumerated(System::Collections::IEnumerable& collection) {
    Strings names;
    // This reference holds the enumerator while the raw pointer e is in use.
    ferrox::ObjectRef enumerator = collection.GetEnumerator();
    auto* e = System::Collections::As<System::Collections::IEnumerator>(enumerator.Get());
    while (e->MoveNext())
        names.push_back(static_cast<Testing::Named*>(e->get_Current().Get())->name);
    return names;
}

// In both halves the enumerator has already given one item before the edit, so the error on the
// next MoveNext comes from the edit and not from a bad start.
TEST(CollectionEnumerationTest, BothCollectionsEnumerateTheirItemsAndRefuseEditsMeanwhile) {
    g_models = Models("AB");
    ferrox::Ref<Items> derived = MakeItems();
    EXPECT_EQ(Enumerated(*derived), (Strings{"A", "B"}));
    ferrox::ObjectRef walking = derived->GetEnumerator();
    auto* e = System::Collections::As<System::Collections::IEnumerator>(walking.Get());
    EXPECT_TRUE(e->MoveNext());
    // A replacement leaves the count at 2, so an enumerator that watched only the count would miss
    // it.
    g_models = Models("AX");
    derived->SignalIfChanged();
    EXPECT_THROW(e->MoveNext(), ferrox::ScriptException);
    derived->Dispose();

    auto plain = ObservableCollection<ItemRef>::New();
    plain->Add(Testing::Target("a"));
    plain->Add(Testing::Target("b"));
    EXPECT_EQ(Enumerated(*plain), (Strings{"a", "b"}));
    // The new reference takes the place of the first enumerator's, so e must be fetched again
    // before it is used.
    walking = plain->GetEnumerator();
    e = System::Collections::As<System::Collections::IEnumerator>(walking.Get());
    EXPECT_TRUE(e->MoveNext());
    plain->Add(Testing::Target("c"));
    EXPECT_THROW(e->MoveNext(), ferrox::ScriptException);
}

// The list starts as a, b, b. The repeated b shows that Remove takes the first match, at index 1,
// and leaves the other.
TEST(ObservableCollectionTest, EveryEditIsAnnouncedAfterTheListChanged) {
    auto a = Testing::Target("a"), b = Testing::Target("b"), c = Testing::Target("c");
    auto list = System::Collections::Generic::List<ItemRef>::New();
    list->Add(a);
    list->Add(b);
    list->Add(b);
    Log().clear();
    auto items = ObservableCollection<ItemRef>::New(list);
    EXPECT_TRUE(Log().empty());
    Listen(*items);
    items->Add(c);
    EXPECT_EQ(Log(), (Strings{"added c 3", "changed"}));
    Log().clear();
    EXPECT_TRUE(items->Remove(b));
    EXPECT_EQ(Log(), (Strings{"removed b 1", "changed"}));
    Log().clear();
    items->set_Item(1, c);
    // Setting the object that is already there is announced again; the collection doesn't compare
    // old and new.
    items->set_Item(1, c);
    EXPECT_EQ(Log(), (Strings{"replaced b c 1", "changed", "replaced c c 1", "changed"}));
    Log().clear();
    // The list is a, c, c at this point, so 5 and 6 are both out of range. Failed edits and the
    // removal of an unknown item must leave the log empty.
    EXPECT_THROW(items->RemoveAt(5), ferrox::ScriptException);
    EXPECT_THROW(items->Insert(6, a), ferrox::ScriptException);
    EXPECT_FALSE(items->Remove(Testing::Target("zzz")));
    EXPECT_TRUE(Log().empty());
    // Clear raises one reset for all four items instead of a removal for each.
    items->Insert(0, c);
    items->Clear();
    EXPECT_EQ(Log(), (Strings{"added c 0", "changed", "reset", "changed"}));
    EXPECT_EQ(items->get_Count(), 0);
    EXPECT_FALSE(items->get_IsReadOnly());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels

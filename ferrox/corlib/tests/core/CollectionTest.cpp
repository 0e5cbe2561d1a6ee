// Collection order, versioning, lookups and the records the engine relies on.
#include "TestCorlib.h"

#include "TestImage.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/HashSet.h"
#include "ferrox/corlib/System/Collections/Generic/LinkedList.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Generic/Queue.h"
#include "ferrox/corlib/System/Collections/Generic/SortedDictionary.h"
#include "ferrox/corlib/System/Collections/Hashtable.h"
#include "ferrox/corlib/System/GC.h"
#include "ferrox/corlib/System/Linq/Enumerable.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"

#include <functional>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace System::Collections;
using namespace System::Collections::Generic;
using ferrox::Ref;
using ferrox::ScriptException;
using StringRef = ferrox::Ref<System::String>;

namespace {

// Runs the body and returns the full class name of the script exception it raises. The text for
// the normal case matches no class name, so a missing exception shows up clearly in a failed
// comparison. Other C++ exceptions pass through.
std::string Raised(auto&& body) {
    try {
        body();
    } catch (const ScriptException& e) {
        return e.Get()->GetClass()->FullName();
    }
    return "nothing raised";
}

StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// Drains a script enumerator through its interface, as the engine does.
std::vector<std::string> Drain(const ferrox::ObjectRef& enumerator) {
    std::vector<std::string> items;
    // A raw pointer into the object held by the caller's reference, which has to outlive the loop.
    // A temporary passed straight to Drain does, as it lives until the end of the full expression.
    auto* e = As<IEnumerator>(enumerator.Get());
    while (e->MoveNext())
        items.push_back(ferrox::corlib::ObjectToUtf8(e->get_Current().Get()));
    return items;
}

} // namespace

// Pins the reflected layout of List<T>: code that finds these fields by position or offset depends
// on their names, order and types staying as they are.
TEST_F(CorlibTest, ListRecordHasEngineFieldsInOrder) {
    auto list = List<float>::New();
    const ferrox::Class* cls = list->GetClass();
    EXPECT_EQ(cls->name, "List`1");
    EXPECT_EQ(cls->namespaze, "System.Collections.Generic");
    EXPECT_EQ(cls->image, ferrox::CorlibImage());
    // An ASSERT, since the lines below index the first three fields and must not run on a shorter
    // list. More fields may follow them.
    ASSERT_GE(cls->fields.size(), 3u);
    EXPECT_EQ(cls->fields[0].name, "_items");
    EXPECT_EQ(cls->fields[1].name, "_size");
    EXPECT_EQ(cls->fields[2].name, "_version");
    EXPECT_EQ(cls->fields[0].type.code, ferrox::TypeCode::SzArray);
    EXPECT_EQ(cls->fields[0].type.GetClassOrElementClass(), ferrox::ClassOf<float>());
    // Same instantiation, same record; another instantiation, another record.
    EXPECT_EQ(List<float>::New()->GetClass(), cls);
    EXPECT_NE(List<std::int32_t>::New()->GetClass(), cls);
    EXPECT_TRUE(ferrox::IsSubclassOf(cls, ferrox::ClassOf<IList>()));

    // The engine edits the fields directly; the list sees the result.
    list->Add(1.5f);
    list->Add(2.5f);
    // The recorded offset counts bytes from the start of the object, so the address of _size is
    // the object pointer plus that offset. It reads 2 after the two adds; storing 1 there makes
    // Count() return 1, which shows that the list keeps no second copy of its size.
    auto* size = reinterpret_cast<std::int32_t*>(reinterpret_cast<char*>(list.Get()) +
                                                 cls->fields[1].offset);
    EXPECT_EQ(*size, 2);
    *size = 1;
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(CorlibTest, ListKeepsOrderAndChecksBounds) {
    auto list = List<StringRef>::New();
    for (const char* s : {"c", "a", "b"})
        list->Add(S(s));
    // The list goes from c a b to c x a b. Removing x restores c a b, which puts b at index 2, and
    // sorting gives a b c.
    list->Insert(1, S("x"));
    std::string joined;
    for (auto& s : *list)
        joined += s->ToUtf8();
    EXPECT_EQ(joined, "cxab");
    EXPECT_TRUE(list->Remove(S("x")));
    EXPECT_EQ(list->IndexOf(S("b")), 2);
    list->Sort();
    EXPECT_EQ(Drain(list->GetEnumerator()), (std::vector<std::string>{"a", "b", "c"}));
    // The predicate picks the items to remove: a and c go, b stays, and the result is the number
    // removed. Index 1 is then just past the end, which the next check relies on.
    EXPECT_EQ(list->RemoveAll([](const StringRef& s) { return s->ToUtf8() != "b"; }), 2);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(Raised([&] { (*list)[1]; }), "System.ArgumentOutOfRangeException");
    EXPECT_EQ(Raised([&] { list->RemoveAt(-1); }), "System.ArgumentOutOfRangeException");
    EXPECT_EQ(list->ToArray().Length(), 1);
}

TEST_F(CorlibTest, ModifyingListWhileEnumeratingRaises) {
    auto list = List<std::int32_t>::From({1, 2, 3});
    // The add itself succeeds while the loop is at 2; the exception comes when the loop moves on
    // and finds that the list has changed. The list therefore holds 1 2 3 4 afterwards.
    EXPECT_EQ(Raised([&] {
                  for (std::int32_t v : *list)
                      if (v == 2)
                          list->Add(4);
              }),
              "System.InvalidOperationException");

    // Through the script enumerator and the MoveNext invoke thunk.
    ferrox::ObjectRef enumerator = list->GetEnumerator();
    const ferrox::Method* moveNext =
        ferrox::FindMethod(enumerator->GetClass(), "MoveNext", 0, ferrox::kFindInstanceOnly);
    ASSERT_NE(moveNext, nullptr);
    ferrox::ExceptionRef exception;
    // Invoke hands a raised exception back through the last argument instead of throwing it, so
    // the test checks that reference after the call. The bool result comes back boxed.
    ferrox::ObjectRef more = ferrox::Invoke(moveNext, enumerator.Get(), nullptr, &exception);
    ASSERT_FALSE(exception);
    EXPECT_TRUE(*static_cast<bool*>(ferrox::Unbox(more.Get())));
    // Replacing an item counts as a modification even though the number of items stays the same.
    list->set_Item(0, 9);
    ferrox::Invoke(moveNext, enumerator.Get(), nullptr, &exception);
    ASSERT_TRUE(exception);
    EXPECT_EQ(exception->GetClass()->FullName(), "System.InvalidOperationException");
    EXPECT_EQ(ferrox::ExceptionMessage(exception.Get()),
              "Collection was modified; enumeration operation may not execute.");
}

TEST_F(CorlibTest, DictionaryEnumeratesInInsertionOrder) {
    auto d = Dictionary<StringRef, std::int32_t>::New();
    const char* keys[] = {"zeta", "alpha", "mid", "beta", "omega"};
    for (int i = 0; i < 5; ++i)
        d->Add(S(keys[i]), i);
    // Leaves a gap in the middle of the order. If the later add of mid reused that place, mid
    // would come before beta in the result.
    EXPECT_TRUE(d->Remove(S("mid")));
    d->set_Item(S("alpha"), 10);  // replacing keeps the position
    d->Add(S("mid"), 7);          // re-adding goes to the end
    for (int i = 0; i < 200; ++i) // growth compacts without reordering
        d->Add(ferrox::NewString("k" + std::to_string(i)), i);
    // Takes the 200 extra entries out again, so the expected string holds just the five original
    // keys after the table has grown and shrunk.
    for (int i = 0; i < 200; ++i)
        d->Remove(ferrox::NewString("k" + std::to_string(i)));
    std::string order;
    for (auto pair : *d)
        order += pair.Key->ToUtf8() + "=" + std::to_string(pair.Value) + " ";
    EXPECT_EQ(order, "zeta=0 alpha=10 beta=3 omega=4 mid=7 ");
    EXPECT_EQ(d->Count(), 5);
    EXPECT_EQ((*d)[S("omega")], 4);
    // Starts at -1 to show that a failed lookup writes the default value 0 instead of leaving the
    // variable alone.
    std::int32_t value = -1;
    EXPECT_FALSE(d->TryGetValue(S("nope"), &value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Raised([&] { (*d)[S("nope")]; }), "System.Collections.Generic.KeyNotFoundException");
    EXPECT_EQ(Raised([&] { d->Add(S("beta"), 1); }), "System.ArgumentException");
    EXPECT_EQ(Raised([&] { d->Add(StringRef(), 1); }), "System.ArgumentNullException");
    // The first pass sets zeta to 1, and the step to the next pair raises. That write stays, which
    // is why the enumerator below reports "1" for zeta and not 0.
    EXPECT_EQ(Raised([&] {
                  for (auto pair : *d)
                      d->set_Item(pair.Key, 1);
              }),
              "System.InvalidOperationException");

    // The script enumerator gives key and value objects in the same order.
    ferrox::ObjectRef enumerator = d->GetDictionaryEnumerator();
    auto* e = As<IDictionaryEnumerator>(enumerator.Get());
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(e->get_Key().Get()), "zeta");
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(e->get_Value().Get()), "1");
}

// Removes half of a large table and then looks up both halves, so a removal that broke the search
// for a remaining key would show. The keys are spread out by a multiplier; the largest, 4999 *
// 7919 = 39587081, still fits in 32 bits.
TEST_F(CorlibTest, DictionaryOfIntegersFindsEveryKey) {
    auto d = Dictionary<std::int32_t, std::int32_t>::New();
    for (std::int32_t i = 0; i < 5000; ++i)
        d->set_Item(i * 7919, i);
    for (std::int32_t i = 0; i < 5000; i += 2)
        ASSERT_TRUE(d->Remove(i * 7919));
    for (std::int32_t i = 0; i < 5000; ++i) {
        std::int32_t* v = d->Lookup(i * 7919);
        // Entries with an even i were removed, so exactly the odd ones must be found. The ASSERT
        // stops at the first wrong key and prints its i, rather than reporting thousands of
        // failures.
        ASSERT_EQ(v != nullptr, i % 2 == 1) << i;
        if (v) {
            EXPECT_EQ(*v, i);
        }
    }
    EXPECT_EQ(d->Count(), 2500);
}

TEST_F(CorlibTest, HashtableAnswersNullForMissingKeys) {
    auto table = Hashtable::New();
    table->SetItemObject(S("a"), ferrox::Box(std::int32_t{1}));
    table->AddObject(ferrox::Box(std::int32_t{2}), S("two"));
    EXPECT_EQ(table->GetItemObject(S("missing")), nullptr);
    // The key is boxed anew here, so the lookup has to compare boxed integers by value; comparing
    // object identity would miss the entry.
    EXPECT_EQ(
        ferrox::corlib::ObjectToUtf8(table->GetItemObject(ferrox::Box(std::int32_t{2})).Get()),
        "two");
    EXPECT_TRUE(table->ContainsObject(S("a")));
    // The key is already present, so the add raises whatever the value is. A null key raises a
    // different exception, on the next line.
    EXPECT_EQ(Raised([&] { table->AddObject(S("a"), nullptr); }), "System.ArgumentException");
    EXPECT_EQ(Raised([&] { table->GetItemObject(nullptr); }), "System.ArgumentNullException");
    ferrox::ObjectRef enumerator = table->GetDictionaryEnumerator();
    auto* e = As<IDictionaryEnumerator>(enumerator.Get());
    std::string keys;
    while (e->MoveNext())
        keys += ferrox::corlib::ObjectToUtf8(e->get_Key().Get());
    // The keys "a" and 2 joined in the order they were added.
    EXPECT_EQ(keys, "a2");
    EXPECT_EQ(table->GetClass()->image, ferrox::CorlibImage());

    auto list = ArrayList::New();
    list->AddObject(S("x"));
    list->AddObject(ferrox::Box(3.5));
    EXPECT_EQ(Drain(list->GetEnumerator()), (std::vector<std::string>{"x", "3.5"}));
}

// Items put in through the untyped interfaces are held once, as a typed add holds them, and an
// item of the wrong class raises and is not kept: each object's count and its class's live count
// come back when the collection and the locals go.
TEST_F(CorlibTest, UntypedAddsHoldTheirItemsOnce) {
    using corlibtest::Agent;
    using Agents = List<Ref<Agent>>;
    using AgentMap = Dictionary<StringRef, Ref<Agent>>;
    // One way of putting an item in. Each call receives both collections and uses one of them, so
    // the list and dictionary cases can share the same checks.
    struct Case {
        const char* name;
        std::function<void(const ferrox::ObjectRef& list, const ferrox::ObjectRef& map,
                           ferrox::ObjectRef item)>
            put;
    };
    const Case cases[] = {
        {"IList.AddObject",
         [](auto& list, auto&, ferrox::ObjectRef item) {
             System::Collections::As<IList>(list.Get())->AddObject(std::move(item));
         }},
        {"IList.SetItemObject",
         [](auto& list, auto&, ferrox::ObjectRef item) {
             // Index 0 must exist already; the null item added in the loop below provides it.
             System::Collections::As<IList>(list.Get())->SetItemObject(0, std::move(item));
         }},
        {"IDictionary.AddObject",
         [](auto&, auto& map, ferrox::ObjectRef item) {
             System::Collections::As<IDictionary>(map.Get())->AddObject(S("k"), std::move(item));
         }},
        {"IDictionary.SetItemObject",
         [](auto&, auto& map, ferrox::ObjectRef item) {
             System::Collections::As<IDictionary>(map.Get())->SetItemObject(S("k"),
                                                                            std::move(item));
         }},
    };
    const ferrox::Class* agentClass = ferrox::ClassOf<Agent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case, so an object left over from one case does not also fail the
        // next.
        const std::int64_t before = agentClass->liveCount.load();
        {
            // The inner scope ends the life of the collections and locals before the final count
            // is read.
            auto list = Agents::New();
            list->Add(nullptr); // a place for SetItemObject
            auto map = AgentMap::New();
            const ferrox::ObjectRef listObject(list.Get());
            const ferrox::ObjectRef mapObject(map.Get());
            Ref<Agent> agent = ferrox::New<Agent>();
            // The temporary reference is moved into the call, so once it returns it no longer adds
            // to the count. What remains is the local plus one held by the collection: 2. A leaked
            // extra reference would give 3, a missing one 1.
            c.put(listObject, mapObject, ferrox::ObjectRef(agent.Get()));
            EXPECT_EQ(agent->m_FerroxCount.load(), 2u) << "the local and the collection";
            StringRef wrong = S("not an agent");
            // A string cannot be cast to Agent. The call gets its own reference to it, which must
            // be released while the exception unwinds, leaving the count at 1 for the local.
            EXPECT_EQ(Raised([&] { c.put(listObject, mapObject, ferrox::ObjectRef(wrong.Get())); }),
                      "System.InvalidCastException");
            EXPECT_EQ(wrong->m_FerroxCount.load(), 1u) << "the wrong item is not kept";
            // Still 2, so the failed put neither dropped the agent stored earlier nor took another
            // reference to it. This matters most for the SetItemObject cases, which aim at the
            // slot the agent is in.
            EXPECT_EQ(agent->m_FerroxCount.load(), 2u);
            EXPECT_EQ(agentClass->liveCount.load(), before + 1);
        }
        EXPECT_EQ(agentClass->liveCount.load(), before);
    }
}

TEST_F(CorlibTest, OtherCollectionsKeepTheirOrder) {
    auto set = HashSet<std::int32_t>::New();
    for (std::int32_t v : {5, 3, 5, 9, 3})
        set->Add(v);
    // The repeated 5 and 3 are ignored and do not move, so the order is that of the first adds.
    EXPECT_EQ(Drain(set->GetEnumerator()), (std::vector<std::string>{"5", "3", "9"}));

    auto queue = Queue<std::int32_t>::New();
    for (std::int32_t i = 0; i < 6; ++i)
        queue->Enqueue(i);
    // Removes the oldest item, 0; adding 6 at the back then gives 1 to 6.
    EXPECT_EQ(queue->Dequeue(), 0);
    queue->Enqueue(6);
    EXPECT_EQ(Drain(queue->GetEnumerator()),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    auto stack = Generic::Stack<StringRef>::New();
    stack->Push(S("a"));
    stack->Push(S("b"));
    // A stack enumerates from the top down, the order in which Pop would return the items.
    EXPECT_EQ(Drain(stack->GetEnumerator()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(stack->Pop()->ToUtf8(), "b");
    stack->Clear();
    EXPECT_EQ(Raised([&] { stack->Pop(); }), "System.InvalidOperationException");

    auto linked = LinkedList<std::int32_t>::New();
    linked->AddLast(2);
    auto first = linked->AddFirst(1);
    // Builds 1 2, then 1 9 2, then 1 9 2 3. Remove(9) searches by value and closes the gap, and
    // the backward link from the last node must then lead to 2.
    linked->AddAfter(first.Get(), 9);
    linked->AddLast(3);
    linked->Remove(9);
    EXPECT_EQ(Drain(linked->GetEnumerator()), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(linked->get_Last()->get_Previous()->get_Value(), 2);
    auto other = LinkedList<std::int32_t>::New();
    // This overload takes a node. It belongs to linked, so the other list has to refuse it.
    EXPECT_EQ(Raised([&] { other->Remove(first.Get()); }), "System.InvalidOperationException");

    auto sorted = SortedDictionary<StringRef, std::int32_t>::New();
    sorted->Add(S("pear"), 1);
    sorted->Add(S("apple"), 2);
    sorted->Add(S("fig"), 3);
    std::string order;
    for (auto pair : *sorted)
        order += pair.Key->ToUtf8() + " ";
    // Ordered by key, not by insertion: pear was added first and comes last.
    EXPECT_EQ(order, "apple fig pear ");
    EXPECT_EQ((*sorted)[S("fig")], 3);
}

TEST_F(CorlibTest, LinqQueriesKeepSourceOrder) {
    auto list = List<std::int32_t>::From({4, 1, 3, 2, 5});
    auto even = System::Linq::Where(*list, [](std::int32_t v) { return v % 2 == 0; });
    // Filtering keeps the source order, so 4 comes before 2.
    EXPECT_EQ(Drain(even->GetEnumerator()), (std::vector<std::string>{"4", "2"}));
    auto squares = System::Linq::Select(*list, [](std::int32_t v) { return v * v; });
    EXPECT_EQ((*squares)[0], 16);
    EXPECT_EQ(System::Linq::First(*list), 4);
    EXPECT_EQ(System::Linq::Count(*list, [](std::int32_t v) { return v > 2; }), 3);
    EXPECT_TRUE(System::Linq::Any(*list, [](std::int32_t v) { return v == 5; }));
    // Sorting by the negated value gives descending order, so 5 comes first.
    auto ordered = System::Linq::OrderBy(*list, [](std::int32_t v) { return -v; });
    EXPECT_EQ((*ordered)[0], 5);
    EXPECT_EQ(System::Linq::Max(*list, [](std::int32_t v) { return v; }), 5);
    auto empty = List<std::int32_t>::New();
    // On an empty source First raises, while FirstOrDefault returns the default value of the type,
    // 0 here.
    EXPECT_EQ(Raised([&] { System::Linq::First(*empty); }), "System.InvalidOperationException");
    EXPECT_EQ(System::Linq::FirstOrDefault(*empty), 0);
}

// Closed generic classes are kept beside the image's class list; the census and the total
// memory still count their objects.
TEST_F(CorlibTest, CensusAndTotalMemoryCountClosedGenericClasses) {
    // Returns the live count the census lists for a class, or 0 if the class has no entry. The
    // explicit std::int64_t keeps both return statements the same type, which the deduced return
    // type of a lambda requires.
    auto censusOf = [](const ferrox::Class* cls) {
        for (const ferrox::CensusEntry& entry : ferrox::Census())
            if (entry.cls == cls)
                return entry.count;
        return std::int64_t{0};
    };
    auto list = List<std::int32_t>::New();
    auto map = Dictionary<std::int32_t, std::int32_t>::New();
    EXPECT_EQ(censusOf(list->GetClass()), list->GetClass()->liveCount.load());
    // A lower bound, because other code in the process may hold lists of the same instantiation.
    EXPECT_GE(censusOf(list->GetClass()), 1);
    EXPECT_GE(censusOf(map->GetClass()), 1);
    const std::int64_t before = System::GC::GetTotalMemory(false);
    auto another = List<std::int32_t>::New();
    // The new list must add at least its own instance size to the total; any storage for items may
    // come on top. The variable another keeps it alive during the measurement.
    EXPECT_GE(System::GC::GetTotalMemory(false) - before,
              static_cast<std::int64_t>(list->GetClass()->instanceSize));
    EXPECT_NE(ferrox::CensusReport().find("System.Collections.Generic.List`1"), std::string::npos);
}

TEST_F(CorlibTest, CollectorFreesListCycles) {
    // The list made here is needed just to reach the class record. It is a temporary and gone by
    // the end of the statement, so it is not part of the count read next.
    const ferrox::Class* cls = List<ferrox::Ref<System::Object>>::New()->GetClass();
    const std::int64_t before = cls->liveCount.load();
    {
        auto a = List<ferrox::Ref<System::Object>>::New();
        auto b = List<ferrox::Ref<System::Object>>::New();
        // Each list now holds a reference to the other, so after the scope ends both counts stay
        // at 1 and reference counting alone cannot free them. The count can return to its earlier
        // value just if Collect finds the cycle.
        a->Add(b);
        b->Add(a);
    }
    System::GC::Collect();
    EXPECT_EQ(cls->liveCount.load(), before);
}

} // namespace TARNWICK_TEST_UNIT

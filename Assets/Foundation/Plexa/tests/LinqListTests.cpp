/*
 * Checks LinqList and LinqDictionary through their typed methods, their untyped object interfaces
 * and creation by class record. Much of it concerns timing: Where, Select and Except give
 * sequences that read their source when walked, while Clone, FromRange and GetKeysList copy at the
 * call. Ints walks a sequence once into a vector, and ErrorOf turns a raised script error into its
 * class name, so that both can be compared in one line. Several tests change the same list step by
 * step, so later expectations depend on the earlier statements.
 */
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "PlexaTestRuntime.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using Collections::Generic::LinqDictionary;
using Collections::Generic::LinqList;
using Collections::Generic::RDictionaries;
using IntList = LinqList<std::int32_t>;
using ObjList = LinqList<ferrox::Ref<System::Object>>;
using StrRef = ferrox::Ref<System::String>;

// The forwarding reference takes both named sequences and temporaries. Each call is a fresh walk,
// which the tests of lazy sequences rely on when they pass the same sequence twice.
template <class Seq> std::vector<std::int32_t> Ints(Seq&& seq) {
    std::vector<std::int32_t> out;
    for (const auto& v : seq)
        out.push_back(v);
    return out;
}

std::string ClassOfError(const ferrox::ScriptException& e) {
    return e.Get()->GetClass()->FullName();
}

// Gives the empty string when f finishes without an error, so tables can use "" for a row that
// must succeed. Just script errors are caught; another C++ exception passes through and fails the
// test.
template <class F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const ferrox::ScriptException& e) {
        return ClassOfError(e);
    }
    return "";
}

class LinqListTest : public PlexaTest {};

TEST_F(LinqListTest, DefaultsAndSimpleQueries) {
    auto ints = IntList::New();
    EXPECT_EQ(ints->FirstOrDefault(), 0);
    EXPECT_EQ(ObjList::New()->FirstOrDefault(), nullptr);
    // On an empty list the predicate is never asked: All holds even for one that refuses
    // everything, and Exists fails even for one that accepts everything.
    EXPECT_TRUE(ints->All([](std::int32_t) { return false; }));
    EXPECT_FALSE(ints->Exists([](std::int32_t) { return true; }));
    // First has no default to fall back on and raises when nothing matches, unlike FirstOrDefault.
    EXPECT_EQ(ErrorOf([&] { ints->First([](std::int32_t) { return true; }); }),
              "System.InvalidOperationException");
    EXPECT_EQ(ErrorOf([] { IntList::New(-1); }), "System.ArgumentOutOfRangeException");
    EXPECT_EQ(ErrorOf([] { IntList::From(ferrox::Ref<IntList>()); }),
              "System.ArgumentNullException");
}

TEST_F(LinqListTest, ExceptYieldsDistinctItemsInOrder) {
    auto list = IntList::Of({3, 1, 3, 2});
    // The second 3 is dropped although the subset doesn't name it, because the result is a set
    // difference: each value comes once, at its first position.
    EXPECT_EQ(Ints(list->Except(std::vector<std::int32_t>{2})), (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(Ints(list->Except(IntList::Of({3}))), (std::vector<std::int32_t>{1, 2}));
}

// The subset is read at the first step of each walk, not when Except is called.
TEST_F(LinqListTest, ExceptReadsItsSubsetWhenWalked) {
    auto list = IntList::Of({3, 1, 3, 2});
    auto subset = IntList::Of({2});
    auto fromList = list->Except(subset);
    auto source = IntList::Of({1});
    auto fromSequence = list->Except(source->Where([](std::int32_t) { return true; }));
    // Both sequences already exist but haven't been walked, so these additions count. The subset
    // is now {2, 3}, leaving 1, and the filtered source yields 1 and 2, leaving 3.
    subset->Add(3);
    source->Add(2);
    EXPECT_EQ(Ints(fromList), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Ints(fromSequence), (std::vector<std::int32_t>{3}));
    subset->Clear();
    // A second walk of the same sequence reads the subset again, so nothing is kept from the
    // first: with the subset empty, the distinct items 3, 1 and 2 remain.
    EXPECT_EQ(Ints(fromList), (std::vector<std::int32_t>{3, 1, 2}));
}

TEST_F(LinqListTest, LazySequencesSeeTheListWhenWalked) {
    auto list = IntList::Of({1, 2, 3});
    auto odd = list->Where([](std::int32_t v) { return v % 2 == 1; });
    auto doubled = list->Select([](std::int32_t v) { return v * 2; });
    // Added after the sequences were made but before they are walked, so both include it: 5 is
    // odd, and doubled it gives 10.
    list->Add(5);
    EXPECT_EQ(Ints(odd), (std::vector<std::int32_t>{1, 3, 5}));
    EXPECT_EQ(Ints(doubled), (std::vector<std::int32_t>{2, 4, 6, 10}));
    // FromRange walks the sequence at once and stores the items in a new list.
    EXPECT_EQ(Ints(*IntList::FromRange(odd)), (std::vector<std::int32_t>{1, 3, 5}));
}

TEST_F(LinqListTest, ChangesFailEnumerationButReplacementsDoNot) {
    auto list = IntList::Of({1, 2, 3});
    // The addition itself succeeds and the next step of the loop raises, so the list holds 1, 2,
    // 3, 9 afterwards.
    EXPECT_EQ(ErrorOf([&] {
                  for (std::int32_t v : *list)
                      if (v == 1)
                          list->Add(9);
              }),
              "System.InvalidOperationException");
    auto seq = list->Where([](std::int32_t) { return true; });
    // Index 3 is valid just because the loop above left a 9 there. Removing it brings the list
    // back to 1, 2, 3, which the last loop expects, and shows that a filtered sequence notices
    // changes too.
    EXPECT_EQ(ErrorOf([&] {
                  for (std::int32_t v : seq)
                      if (v == 1)
                          list->RemoveAt(3);
              }),
              "System.InvalidOperationException");
    std::vector<std::int32_t> seen;
    // Replacing an item keeps the number and position of the items, so the walk goes on and meets
    // the new 7 at index 2.
    for (std::int32_t v : seq) {
        if (v == 1)
            list->set_Item(2, 7);
        seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 7}));
}

TEST_F(LinqListTest, InsertBoundsAndRemove) {
    auto list = IntList::Of({1, 2});
    // An index equal to the count is allowed and appends; 5 is past the end of the three items and
    // is refused. Reading is stricter, so get_Item(3) fails where an insert at 3 would not.
    list->Insert(2, 3);
    EXPECT_EQ(Ints(*list), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(ErrorOf([&] { list->Insert(5, 0); }), "System.ArgumentOutOfRangeException");
    EXPECT_EQ(ErrorOf([&] { list->get_Item(3); }), "System.ArgumentOutOfRangeException");
    EXPECT_TRUE(list->Remove(2));
    // The value is already gone, and a missing item is reported by the return value instead of an
    // error.
    EXPECT_FALSE(list->Remove(2));
    list->RemoveAll([](std::int32_t v) { return v == 1; });
    EXPECT_EQ(Ints(*list), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(list->IndexOf(3), 0);
    EXPECT_EQ(list->IndexOf(4), -1);
}

TEST_F(LinqListTest, CloneSharesObjectsNotTheList) {
    auto source = LinqList<ferrox::Ref<IntList>>::New();
    source->Add(IntList::New());
    auto clone = source->Clone();
    // The clone holds the same inner list, so the 4 added through it shows in the source. The
    // outer list is separate, so the item added to the clone next doesn't.
    clone->get_Item(0)->Add(4);
    clone->Add(IntList::New());
    EXPECT_EQ(source->get_Item(0)->Count(), 1);
    EXPECT_EQ(source->Count(), 1);
}

TEST_F(LinqListTest, TypeFilteringAndCasting) {
    auto list = ObjList::New();
    StrRef text = ferrox::NewString("a");
    list->Add(text);
    list->Add(nullptr);
    list->Add(ferrox::Ref<System::Object>(IntList::New().Get()));
    std::vector<StrRef> strings;
    // OfType skips the null and the list object, which leaves the one string.
    for (const auto& s : list->OfType<System::String>())
        strings.push_back(s);
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0], text);
    EXPECT_EQ(list->FirstOrDefault<IntList>()->Count(), 0);
    EXPECT_EQ(list->FirstOrDefault<System::String>([](const StrRef& s) { return s != nullptr; }),
              text);
    EXPECT_EQ(list->FirstOrDefault<System::String>([](const StrRef&) { return false; }), nullptr);
    EXPECT_EQ(ObjList::New()->FirstOrDefault<System::String>(), nullptr);
    std::vector<StrRef> cast;
    // Cast converts item by item while it is walked: the string and the null get through before
    // the list object raises. An eager conversion would have left nothing in the vector.
    EXPECT_EQ(ErrorOf([&] {
                  for (const auto& s : list->Cast<System::String>())
                      cast.push_back(s);
              }),
              "System.InvalidCastException");
    EXPECT_EQ(cast.size(), 2u); // "a", then null passed through
    EXPECT_EQ(cast[1], nullptr);
}

TEST_F(LinqListTest, SortFollowsTheQuicksort) {
    struct Case {
        // The rows cover a swap, a repeated value, and the empty and one-item lists, which have
        // nothing to compare.
        std::vector<std::int32_t> in, out;
    } cases[] = {{{2, 1}, {1, 2}}, {{5, 3, 9, 1, 3}, {1, 3, 3, 5, 9}}, {{}, {}}, {{7}, {7}}};
    for (const auto& c : cases) {
        auto list = IntList::FromRange(c.in);
        // Subtraction is enough as an order for these small numbers; for ints far apart it would
        // overflow.
        list->Sort([](std::int32_t a, std::int32_t b) { return a - b; });
        EXPECT_EQ(Ints(*list), c.out);
    }
    // Items that compare equal end in the order the quicksort leaves them.
    auto pairs = IntList::Of({10, 11, 12, 13});
    pairs->Sort([](std::int32_t, std::int32_t) { return 0; });
    // A stable sort would leave 10, 11, 12, 13. The exact order is pinned because callers can see
    // it, so replacing the algorithm would change results even where the comparison is right.
    EXPECT_EQ(Ints(*pairs), (std::vector<std::int32_t>{12, 13, 10, 11}));
    auto failing = IntList::Of({2, 1});
    try {
        failing->Sort(
            [](std::int32_t, std::int32_t) -> std::int32_t { ferrox::RaiseArgument("boom"); });
        FAIL();
    } catch (const ferrox::ScriptException& e) {
        // The error raised inside the comparison is not passed on as it is: the caller sees the
        // sort's own message instead of "boom".
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "Comparison threw an exception.");
    }
    // A missing comparison is refused before anything moves, even for a list too short to sort.
    for (auto& list : {IntList::Of({2, 1}), IntList::New()}) {
        const std::vector<std::int32_t> before = Ints(*list);
        EXPECT_EQ(
            ErrorOf([&] { list->Sort(std::function<std::int32_t(std::int32_t, std::int32_t)>{}); }),
            "System.ArgumentNullException");
        EXPECT_EQ(Ints(*list), before);
    }
}

TEST_F(LinqListTest, TypeErasedOperations) {
    auto list = IntList::New();
    // AddObject returns the index at which the item was stored, here 0.
    EXPECT_EQ(list->AddObject(ferrox::Box<std::int32_t>(4)), 0);
    EXPECT_EQ(ErrorOf([&] { list->AddObject(ferrox::NewString("x")); }),
              "System.ArgumentException");
    // Asking for or removing a value of the wrong type is a plain miss, because such a value can't
    // be in the list, whereas writing one is an error.
    EXPECT_FALSE(list->ContainsObject(ferrox::NewString("x").Get()));
    EXPECT_EQ(list->IndexOfObject(ferrox::Box<std::int32_t>(4).Get()), 0);
    list->RemoveObject(ferrox::NewString("x").Get());
    EXPECT_EQ(list->Count(), 1);
    // A value of another type is refused by every writer and leaves the list as it was.
    EXPECT_EQ(ErrorOf([&] { list->InsertObject(0, ferrox::NewString("x")); }),
              "System.ArgumentException");
    EXPECT_EQ(ErrorOf([&] { list->SetItemObject(0, ferrox::NewString("x")); }),
              "System.ArgumentException");
    // Null is refused as well, since an int item has no null to store.
    EXPECT_EQ(ErrorOf([&] { list->AddObject(nullptr); }), "System.ArgumentException");
    EXPECT_EQ(Ints(*list), (std::vector<std::int32_t>{4}));
    list->InsertObject(0, ferrox::Box<std::int32_t>(3));
    list->SetItemObject(1, ferrox::Box<std::int32_t>(5));
    EXPECT_EQ(Ints(*list), (std::vector<std::int32_t>{3, 5}));
    EXPECT_FALSE(list->get_IsFixedSize());
    EXPECT_FALSE(list->get_IsSynchronized());
    EXPECT_NE(list->get_SyncRoot(), nullptr);
}

// Both copies check the whole block first: a refused copy leaves the array as it was.
TEST_F(LinqListTest, CopyToChecksTheRoomBeforeCopying) {
    auto list = IntList::Of({7, 8});
    // The list has two items, so a copy needs index + 2 slots: length 2 at 0 just fits, while
    // length 3 at 2 would need 4. A negative index is reported as out of range instead of as
    // missing room.
    struct Case {
        std::int32_t length, index;
        std::string error;
    } cases[] = {{2, 0, ""},
                 {4, 1, ""},
                 {3, 2, "System.ArgumentException"},
                 {1, 0, "System.ArgumentException"},
                 {3, -1, "System.ArgumentOutOfRangeException"}};
    for (const auto& c : cases) {
        auto typed = ferrox::ArrayRef<std::int32_t>::New(c.length);
        auto untyped = ferrox::ArrayRef<System::Collections::ObjectRef>::New(c.length);
        EXPECT_EQ(ErrorOf([&] { list->CopyTo(typed, c.index); }), c.error) << c.length;
        EXPECT_EQ(ErrorOf([&] { list->CopyToObjects(untyped, c.index); }), c.error) << c.length;
        for (std::int32_t i = 0; i < c.length; ++i) {
            // True for the two slots a successful copy fills. With length 4 and index 1 those are
            // slots 1 and 2, holding 7 and 8, while slots 0 and 3 keep their initial 0 or null;
            // after an error it is false for the whole array.
            const bool copied = c.error.empty() && i >= c.index && i < c.index + 2;
            EXPECT_EQ(typed[i], copied ? 7 + (i - c.index) : 0) << c.length << "/" << i;
            if (copied)
                EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(untyped[i].Get()), 7 + (i - c.index));
            else
                EXPECT_EQ(untyped[i], nullptr) << c.length << "/" << i;
        }
    }
    // A default-made ArrayRef refers to no array, which is a different error from an array that is
    // too short.
    EXPECT_EQ(ErrorOf([&] { list->CopyTo(ferrox::ArrayRef<std::int32_t>{}, 0); }),
              "System.ArgumentNullException");
    EXPECT_EQ(ErrorOf([&] {
                  list->CopyToObjects(ferrox::ArrayRef<System::Collections::ObjectRef>{}, 0);
              }),
              "System.ArgumentNullException");
}

TEST(LinqDictionaryTest, KeysAreSnapshotsInInsertionOrder) {
    // These dictionary tests use TEST without the PlexaTest fixture, so they ask for the run time
    // themselves before touching script objects.
    EnsureRuntime();
    auto d = LinqDictionary<StrRef, std::int32_t>::New();
    d->Add(ferrox::NewString("b"), 1);
    d->Add(ferrox::NewString("a"), 2);
    auto keys = d->GetKeysList();
    d->Add(ferrox::NewString("c"), 3);
    // GetKeysList copied the keys before "c" was added and stays at two, while get_Keys, asked
    // afterwards, counts three.
    EXPECT_EQ(keys->Count(), 2);
    EXPECT_EQ(ferrox::ToUtf8(keys->get_Item(0).Get()), "b");
    EXPECT_EQ(d->get_Keys()->Count(), 3);
    // Each lookup makes a new string object, so these lines also show that keys match by content.
    // Add refuses a key that is present; set_Item replaces its value.
    EXPECT_EQ(ErrorOf([&] { d->Add(ferrox::NewString("a"), 9); }), "System.ArgumentException");
    EXPECT_EQ(d->get_Item(ferrox::NewString("a")), 2);
    d->set_Item(ferrox::NewString("a"), 9);
    EXPECT_EQ(d->get_Item(ferrox::NewString("a")), 9);
    EXPECT_EQ(ErrorOf([&] { d->get_Item(ferrox::NewString("zz")); }),
              "System.Collections.Generic.KeyNotFoundException");
    EXPECT_EQ(d->GetValue(ferrox::NewString("zz"), 0), 0);
    // Starts at 5 so that the check after the miss shows TryGetValue writing the default instead
    // of leaving the variable alone.
    std::int32_t v = 5;
    EXPECT_FALSE(d->TryGetValue(ferrox::NewString("zz"), &v));
    EXPECT_EQ(v, 0);
    using IntFloat = LinqDictionary<std::int32_t, float>;
    EXPECT_TRUE(IntFloat::New()->GetKeyValueList().empty());
    // Values follow insertion order too. Overwriting "a" didn't move it, so index 2 is still the
    // value of "c".
    EXPECT_EQ(d->GetValuesList()->get_Item(2), 3);
}

TEST(LinqDictionaryTest, TypeErasedFillAndScriptEnumeration) {
    EnsureRuntime();
    // What reflection-driven code (the JSON codecs) does: fill through the untyped interfaces.
    auto d = LinqDictionary<StrRef, std::int32_t>::New();
    System::Collections::IDictionary& untyped = *d;
    untyped.AddObject(ferrox::NewString("k"), ferrox::Box<std::int32_t>(7));
    EXPECT_EQ(d->get_Item(ferrox::NewString("k")), 7);
    EXPECT_TRUE(untyped.ContainsObject(ferrox::NewString("k")));
    auto list = IntList::Of({4, 5});
    auto enumerator = list->GetEnumerator();
    // The interface is looked up from the object itself, as a caller that doesn't know the item
    // type would do; the items therefore come back boxed and are unboxed below.
    auto* e = dynamic_cast<System::Collections::IEnumerator*>(enumerator.Get());
    ASSERT_NE(e, nullptr);
    std::vector<std::int32_t> seen;
    while (e->MoveNext())
        seen.push_back(ferrox::UnboxAs<std::int32_t>(e->get_Current().Get()));
    EXPECT_EQ(seen, (std::vector<std::int32_t>{4, 5}));
}

TEST(LinqDictionaryTest, PairOperationsCompareKeyAndValue) {
    EnsureRuntime();
    using IntInt = LinqDictionary<std::int32_t, std::int32_t>;
    using Pair = IntInt::Pair;
    auto d = IntInt::New();
    d->Add(Pair{3, 30});
    d->Add(Pair{1, 10});
    EXPECT_TRUE(d->Contains(Pair{3, 30}));
    // The key is present, but a pair matches just when its value is equal as well.
    EXPECT_FALSE(d->Contains(Pair{3, 31}));
    EXPECT_FALSE(d->Remove(Pair{1, 11})); // the value differs: the entry stays
    EXPECT_TRUE(d->ContainsKey(1));
}

TEST(LinqDictionaryTest, AccumulateAddsAndWraps) {
    EnsureRuntime();
    auto to = LinqDictionary<StrRef, std::int32_t>::New();
    auto from = LinqDictionary<StrRef, std::int32_t>::New();
    to->Add(ferrox::NewString("a"), 1);
    to->Add(ferrox::NewString("m"), 2147483647);
    from->Add(ferrox::NewString("a"), 2);
    from->Add(ferrox::NewString("b"), 3);
    from->Add(ferrox::NewString("m"), 1);
    // Covers the three outcomes for a key: "a" is in both and is summed, "b" is in the source
    // alone and is added, and "m" overflows and wraps.
    RDictionaries::AccumulateDictionary(*to, *from);
    EXPECT_EQ(to->get_Item(ferrox::NewString("a")), 3);
    EXPECT_EQ(to->get_Item(ferrox::NewString("b")), 3);
    // The smallest int, written as a difference because 2147483648 doesn't fit an int before the
    // minus sign is applied.
    EXPECT_EQ(to->get_Item(ferrox::NewString("m")), -2147483647 - 1);
    // The source of the accumulation must be left as it was.
    EXPECT_EQ(from->Count(), 3);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// Serializers make lists and dictionaries by class record and run the script constructor:
// the result must be an empty, usable collection rather than one without storage.
class LinqCollectionsTest : public PlexaTest {};

TEST_F(LinqCollectionsTest, ObjectsMadeByReflectionAreEmptyAndUsable) {
    using Collections::Generic::LinqDictionary;
    using Collections::Generic::LinqList;
    ferrox::ExceptionRef error;

    // Allocation and construction are two separate steps here, so the constructor has to run
    // before the object is used as a list.
    ferrox::ObjectRef listObject = ferrox::NewObject(ferrox::ClassOf<LinqList<std::int32_t>>());
    ASSERT_TRUE(ferrox::RunConstructor(listObject.Get(), &error));
    ASSERT_FALSE(error);
    // The object was made from this exact class record, which is what makes the unchecked cast
    // valid.
    auto* list = static_cast<LinqList<std::int32_t>*>(listObject.Get());
    EXPECT_EQ(list->Count(), 0);
    list->Add(7);
    EXPECT_EQ(list->Count(), 1);

    using Dict = LinqDictionary<std::int32_t, std::int32_t>;
    ferrox::ObjectRef dictObject = ferrox::NewObject(ferrox::ClassOf<Dict>());
    ASSERT_TRUE(ferrox::RunConstructor(dictObject.Get(), &error));
    auto* dict = static_cast<Dict*>(dictObject.Get());
    EXPECT_EQ(dict->Count(), 0);
    dict->Add(1, 2);
    // The second argument is the fallback for a missing key, so 2 shows that the entry was stored.
    EXPECT_EQ(dict->GetValue(1, 0), 2);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests

// The UI's collections: the indexed set against a reference model (a vector and a hash map
// doing the same swap-with-last removal) under random operations, its fixed cases, the object
// pool's counts and double-release refusal, the component-list pool and the property setters.
#include "EngineApiTest.h"

#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/Collections.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::UI::ComponentList;
using OndraEngine::UI::ComponentListPool;
using OndraEngine::UI::ObjectPool;
using OndraEngine::UI::SetPropertyUtility;
using IntSet = OndraEngine::UI::Collections::IndexedSet<std::int32_t>;

// Adds nothing to the base fixture; the name gives this file's tests a suite of their own.
class UICollectionsTest : public EngineApiTest {};

// The reference: a vector and a map kept in step the plain way.
struct Model {
    // The values in slot order; the set's get_Item must agree with it slot by slot.
    std::vector<std::int32_t> items;
    // Invariant: index[items[i]] == i for each slot, with one entry per value. Add and RemoveAt
    // both keep it, and ExpectSame relies on it.
    std::unordered_map<std::int32_t, std::int32_t> index;
    void Add(std::int32_t v) {
        if (index.count(v) != 0)
            return;
        items.push_back(v);
        // The size is read after push_back, so minus one gives the slot just filled: the first
        // value gets 0.
        index[v] = static_cast<std::int32_t>(items.size()) - 1;
    }
    void RemoveAt(std::int32_t i) {
        // The map entry goes first, while slot i still holds the value being removed. With {1, 2,
        // 3, 4} and i = 1: 2 leaves the map, 4 is copied into slot 1, index[4] becomes 1, and the
        // pop leaves {1, 4, 3}. The position is not range-checked, so callers must pass a valid
        // one.
        index.erase(items[static_cast<std::size_t>(i)]);
        // Skipped for the last slot: there the assignment below would put the value just erased
        // back into the map.
        if (i != static_cast<std::int32_t>(items.size()) - 1) {
            items[static_cast<std::size_t>(i)] = items.back();
            index[items[static_cast<std::size_t>(i)]] = i;
        }
        items.pop_back();
    }
};

void ExpectSame(IntSet& set, const Model& model) {
    // ASSERT returns from this helper when the counts differ, so the loop does not ask the set for
    // slots it may not have. The caller carries on after such a failure.
    ASSERT_EQ(set.get_Count(), static_cast<std::int32_t>(model.items.size()));
    for (std::size_t i = 0; i < model.items.size(); ++i) {
        EXPECT_EQ(set.get_Item(static_cast<std::int32_t>(i)), model.items[i]);
        EXPECT_EQ(set.IndexOf(model.items[i]), static_cast<std::int32_t>(i));
    }
}

TEST_F(UICollectionsTest, IndexedSetMatchesTheReferenceUnderRandomOperations) {
    Ref<IntSet> set = IntSet::New();
    Model model;
    // The seed is fixed and the standard defines the engine's output, so a failing step comes up
    // again on each run.
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        // Only 64 values over 4000 steps, so repeated adds and removals of held values are common.
        const std::int32_t value = static_cast<std::int32_t>(random() % 64);
        // Two cases in five add, one removes by value and one by position. As adds of held values
        // do nothing, the size levels off: with a share p of the 64 values held, 0.4(1 - p) = 0.2p
        // + 0.2 gives p = 1/3, about 21 items.
        switch (random() % 5) {
        case 0:
        case 1:
            set->Add(value);
            model.Add(value);
            break;
        case 2: {
            // Read before either side changes, since it is both the expected result of Remove and
            // the guard for the model.
            const bool held = model.index.count(value) != 0;
            EXPECT_EQ(set->Remove(value), held);
            // Without the guard, index[value] would insert an entry of 0 for a value not held, and
            // slot 0 would be removed by mistake.
            if (held)
                model.RemoveAt(model.index[value]);
            break;
        }
        case 3:
            // An empty model would make the remainder below a division by zero.
            if (!model.items.empty()) {
                const auto i = static_cast<std::int32_t>(random() % model.items.size());
                set->RemoveAt(i);
                model.RemoveAt(i);
            }
            break;
        default:
            EXPECT_EQ(set->Contains(value), model.index.count(value) != 0);
            break;
        }
        // Compares at steps 0, 500 and so on up to 3500; the call after the loop covers the final
        // state.
        if (step % 500 == 0)
            ExpectSame(*set, model);
    }
    ExpectSame(*set, model);
    // Everything even goes; the moved items are tested again.
    set->RemoveAll([](std::int32_t v) { return v % 2 == 0; });
    // Runs from the end down, because RemoveAt fills slot i with the last item, and every item
    // above i has already been tested and kept. The decrement sits in the condition, so the
    // unsigned counter does not wrap inside the body.
    for (std::size_t i = model.items.size(); i-- > 0;)
        if (model.items[i] % 2 == 0)
            model.RemoveAt(static_cast<std::int32_t>(i));
    // The set and the model may remove in a different sequence and so leave survivors in different
    // slots. Both are sorted, and only the contents are compared.
    std::vector<std::int32_t> left;
    for (std::int32_t i = 0; i < set->get_Count(); ++i)
        left.push_back(set->get_Item(i));
    std::vector<std::int32_t> expected = model.items;
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // Sorting moves values between slots, so each lookup must lead to the value's new position.
    set->Sort([](std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); });
    for (std::int32_t i = 0; i < set->get_Count(); ++i)
        EXPECT_EQ(set->IndexOf(set->get_Item(i)), i);
}

TEST_F(UICollectionsTest, IndexedSetFixedCases) {
    Ref<IntSet> set = IntSet::New();
    for (std::int32_t v : {1, 2, 3, 4, 2})
        set->Add(v); // A, B, C, D; B twice
    // Five adds but four items: the second 2 is ignored.
    EXPECT_EQ(set->get_Count(), 4);
    EXPECT_TRUE(set->Remove(2));
    // {1, 2, 3, 4} without 2 becomes {1, 4, 3}: the last item fills the gap and 3 stays in slot 2.
    EXPECT_EQ(set->get_Item(1), 4);
    EXPECT_EQ(set->IndexOf(3), 2);
    EXPECT_TRUE(set->Remove(3)); // the last: the others keep their order
    EXPECT_EQ(set->get_Item(0), 1);
    EXPECT_EQ(set->get_Item(1), 4);
    EXPECT_EQ(set->IndexOf(9), -1);
    // Replacing 1 by 7 must update the lookup twice: 7 is found at 0 and 1 is no longer held.
    set->set_Item(0, 7);
    EXPECT_EQ(set->IndexOf(7), 0);
    EXPECT_FALSE(set->Contains(1));
    // 4 already sits in slot 1; storing it in slot 0 as well would leave one value with two
    // positions.
    EXPECT_EQ(Raised([&] { set->set_Item(0, 4); }),
              "System.ArgumentException: The item is already in the set at another index.");
    EXPECT_EQ(Raised([&] { set->Insert(0, 5); }),
              "System.NotSupportedException: Random Insertion is semantically invalid, since "
              "this structure does not guarantee ordering.");
    EXPECT_NE(Raised([&] { set->GetEnumerator(); }).find("System.NotImplementedException"),
              std::string::npos);
    // Each removal moves another item into the gap, so a pass that did not test that slot again
    // would leave some behind.
    set->RemoveAll([](std::int32_t) { return true; });
    EXPECT_EQ(set->get_Count(), 0);
}

TEST_F(UICollectionsTest, PoolCountsAndRefusesADoubleRelease) {
    // With both arguments null, Get and Release have to work without them.
    Ref<ObjectPool<ComponentList>> pool = ObjectPool<ComponentList>::New(nullptr, nullptr);
    EXPECT_EQ(pool->get_countAll(), 0);
    EXPECT_EQ(pool->get_countActive(), 0);
    EXPECT_EQ(pool->get_countInactive(), 0);
    Ref<ComponentList> a = pool->Get();
    Ref<ComponentList> b = pool->Get();
    pool->Release(a.Get());
    // The counts add up: 2 in all = 1 in use + 1 free.
    EXPECT_EQ(pool->get_countAll(), 2);
    EXPECT_EQ(pool->get_countActive(), 1);
    EXPECT_EQ(pool->get_countInactive(), 1);
    pool->Release(b.Get());
    // a is free but not on top: still refused, and never handed out twice.
    pool->Release(a.Get());
    EXPECT_NE(Logged().find("Internal error. Trying to destroy object that is already released "
                            "to pool."),
              std::string::npos);
    // Two, not three: the refused release must not add a second entry for the same list.
    EXPECT_EQ(pool->get_countInactive(), 2);
    // Taking both free entries shows that they are different lists.
    Ref<ComponentList> first = pool->Get();
    Ref<ComponentList> second = pool->Get();
    EXPECT_NE(first.Get(), second.Get());
}

TEST_F(UICollectionsTest, ComponentListsComeBackEmpty) {
    // Releasing no list is refused before the emptying action runs, and the pool stays as it was.
    const std::int32_t free = ComponentListPool::s_ComponentListPool != nullptr
                                  ? ComponentListPool::s_ComponentListPool->get_countInactive()
                                  : 0;
    EXPECT_NE(
        Raised([] { ComponentListPool::Release(nullptr); }).find("System.ArgumentNullException"),
        std::string::npos);
    // Read without a null check, so the refused Release must have left a pool in place even if
    // there was none before.
    EXPECT_EQ(ComponentListPool::s_ComponentListPool->get_countInactive(), free);
    Ref<ComponentList> list = ComponentListPool::Get();
    // A null entry is enough to make the list non-empty.
    list->Add(nullptr);
    ComponentListPool::Release(list.Get());
    Ref<ComponentList> again = ComponentListPool::Get();
    EXPECT_EQ(again.Get(), list.Get());
    EXPECT_EQ(again->Count(), 0);
    ComponentListPool::Release(again.Get());
}

TEST_F(UICollectionsTest, CanvasListsComeBackEmptyAndAreReused) {
    using OndraEngine::UI::CanvasList;
    using OndraEngine::UI::CanvasListPool;
    Ref<CanvasList> list = CanvasListPool::Get();
    list->Add(nullptr);
    Ref<CanvasList> other = CanvasListPool::Get();
    EXPECT_NE(other.Get(), list.Get());
    CanvasListPool::Release(list.Get());
    CanvasListPool::Release(other.Get());
    Ref<CanvasList> again = CanvasListPool::Get();
    EXPECT_EQ(again.Get(), other.Get()) << "the last released comes first";
    EXPECT_EQ(again->Count(), 0);
    // This list is still in the pool, so it was emptied on release and not when next handed out.
    EXPECT_EQ(list->Count(), 0);
    CanvasListPool::Release(again.Get());
}

TEST_F(UICollectionsTest, PropertySettersStoreOnlyChanges) {
    float f = 1.0f;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(f, 1.0f));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(f, 2.0f));
    EXPECT_EQ(f, 2.0f);
    OndraEngine::Color c(1, 1, 1, 1);
    EXPECT_FALSE(SetPropertyUtility::SetColor(c, OndraEngine::Color(1, 1, 1, 1)));
    // Only the alpha differs, and that counts as a change.
    EXPECT_TRUE(SetPropertyUtility::SetColor(c, OndraEngine::Color(1, 1, 1, 0.5f)));
    Ref<System::String> s;
    EXPECT_FALSE(SetPropertyUtility::SetClass<System::String>(s, nullptr));
    Ref<System::String> text = S("a");
    EXPECT_TRUE(SetPropertyUtility::SetClass<System::String>(s, text.Get()));
    // Strings compare by their text: another "a" is no change.
    EXPECT_FALSE(SetPropertyUtility::SetClass<System::String>(s, S("a").Get()));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

TEST_F(UICollectionsTest, MiscDestroyDetachesAGameObjectAndWaitsForTheFrameEnd) {
    using OndraEngine::GameObject;
    using OndraEngine::Object;
    using OndraEngine::UI::Misc;
    // Both calls must accept null without raising.
    Misc::Destroy(nullptr);
    Misc::DestroyImmediate(nullptr);
    Ref<GameObject> parent = GameObject::New(S("Parent").Get());
    Ref<GameObject> child = GameObject::New(S("Child").Get());
    child->get_transform()->set_parent(parent->get_transform().Get());
    Misc::Destroy(child.Get());
    // The parent link is cut at once, although the object itself lives on until the frame ends.
    EXPECT_EQ(child->get_transform()->get_parent(), nullptr);
    EXPECT_TRUE(OndraEngine::IsAlive(child)); // until the end of the frame
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(child));
    Object::DestroyImmediate(parent.Get());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

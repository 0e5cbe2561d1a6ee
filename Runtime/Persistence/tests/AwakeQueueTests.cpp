/*
 * Checks that AwakeFromLoadQueue files queued objects into buckets by class ID and wakes them from
 * bucket 0 up to bucket 7, with script order deciding inside the last one. The tests that wake
 * objects follow one path: make objects, Add them to a queue, run an awake call and compare
 * AwakeOrder(), which lists instance IDs in the order the objects were woken. That list keeps
 * growing between calls, so a test that wakes twice clears it first.
 */
#include "TestSupport.h"

#include "Persistence/AwakeFromLoadQueue.h"

#include <algorithm>

namespace {
class AwakeQueueTest : public PersistenceTest {
protected:
    // The static_cast checks nothing, so classID must be one for which NewObject yields an
    // AwakeRecorder. Passing 0 as the instance ID leaves the choice of ID to the object model.
    AwakeRecorder* Make(int32_t classID, int32_t scriptOrder = 0) {
        auto* object = static_cast<AwakeRecorder*>(NewObject(classID, 0, 0));
        object->scriptOrder = scriptOrder;
        return object;
    }
};
} // namespace

TEST_F(AwakeQueueTest, ClassesGoToTheirBuckets) {
    const std::pair<int32_t, int> table[] = {
        {95, 5},  {114, 7}, {156, 6}, {50, 2}, {54, 2},
        {1, 4},   {223, 3}, {4, 4},   {30, 0}, {TestAsset::kClassID, 1},
        {999, 1},
    };
    for (const auto& [classID, bucket] : table)
        EXPECT_EQ(AwakeFromLoadQueue::BucketForClass(classID), bucket) << classID;
}

TEST_F(AwakeQueueTest, BucketsWakeInTheirFixedOrder) {
    AwakeFromLoadQueue queue;
    AwakeRecorder* behaviour = Make(114);
    AwakeRecorder* gameObject = Make(1);
    AwakeRecorder* terrain = Make(156);
    AwakeRecorder* animator = Make(95);
    AwakeRecorder* rigidbody = Make(54);
    AwakeRecorder* canvas = Make(223);
    Object* asset = NewObject(TestAsset::kClassID, 0, 0);
    AwakeRecorder* manager = Make(30);
    // Queued out of bucket order, with the behaviour (bucket 7) first and the manager (bucket 0)
    // last, so insertion order alone cannot produce the expected list.
    for (Object* object : std::initializer_list<Object*>{behaviour, gameObject, terrain, animator,
                                                         rigidbody, canvas, asset, manager})
        queue.Add(*object);
    queue.AwakeFromLoad(4);
    const std::vector<int32_t> expected = {manager->GetInstanceID(),    asset->GetInstanceID(),
                                           rigidbody->GetInstanceID(),  canvas->GetInstanceID(),
                                           gameObject->GetInstanceID(), animator->GetInstanceID(),
                                           terrain->GetInstanceID(),    behaviour->GetInstanceID()};
    EXPECT_EQ(AwakeOrder(), expected);
    // Waking leaves the items in the queue; ClearAll is what empties it.
    EXPECT_EQ(queue.GetItemCount(), 8u);
    queue.ClearAll();
    EXPECT_EQ(queue.GetItemCount(), 0u);
}

TEST_F(AwakeQueueTest, ScriptBehavioursFollowExecutionOrderThenLargerInstanceIDFirst) {
    AwakeFromLoadQueue queue;
    AwakeRecorder* late = Make(114, 0);     // ID -2
    AwakeRecorder* early = Make(114, -100); // ID -4
    AwakeRecorder* tie = Make(114, 0);      // ID -6
    queue.Add(*late);
    queue.Add(*early);
    queue.Add(*tie);
    queue.AwakeFromLoad(8);
    // Order -100 beats 0, so early comes first; late and tie share order 0, and -2 is larger than
    // -6, so late precedes tie.
    EXPECT_EQ(AwakeOrder(), (std::vector<int32_t>{early->GetInstanceID(), late->GetInstanceID(),
                                                  tie->GetInstanceID()}));
    AwakeOrder().clear();
    // The same queue can be woken again because its items remain. This call ignores script order
    // and goes by ascending ID: -6, -4, -2.
    queue.AwakeInInstanceIDOrder(3);
    EXPECT_EQ(AwakeOrder(), (std::vector<int32_t>{tie->GetInstanceID(), early->GetInstanceID(),
                                                  late->GetInstanceID()}));
}

TEST_F(AwakeQueueTest, ObjectsDestroyedAfterQueuingGetNoCall) {
    AwakeFromLoadQueue queue;
    AwakeRecorder* kept = Make(4);
    AwakeRecorder* destroyed = Make(4);
    queue.Add(*kept);
    queue.Add(*destroyed);
    // The item stays queued after its object is gone. Both objects share bucket 4, so only the
    // destruction can explain the missing ID.
    DestroySingleObject(destroyed);
    queue.AwakeFromLoad(8);
    EXPECT_EQ(AwakeOrder(), std::vector<int32_t>{kept->GetInstanceID()});
}

TEST_F(AwakeQueueTest, RegisteringEntersThreadCreatedObjectsInTheMap) {
    AwakeFromLoadQueue queue;
    Object* object = NewObject(4, 5000, 1);
    // An object created with mode 1 has its ID but is not yet in the map;
    // RegisterObjectInstanceIDs enters it.
    EXPECT_EQ(FindObjectByInstanceIDLocked(5000), nullptr);
    queue.Add(*object);
    queue.RegisterObjectInstanceIDs();
    EXPECT_EQ(FindObjectByInstanceIDLocked(5000), object);
    AwakeFromLoadQueue::AwakeLoadedObjects(queue);
    EXPECT_EQ(AwakeOrder(), std::vector<int32_t>{5000});
}

// Behaviours queued in every order of six (two orders tied twice, negative orders) wake as the
// comparison sorts them, whether they come sorted, reversed or shuffled.
TEST_F(AwakeQueueTest, EveryQueuingOrderOfBehavioursWakesInTheComparisonsOrder) {
    const int32_t orders[] = {0, -100, 7, 0, -100, 3};
    std::vector<AwakeFromLoadQueue::Item> items;
    for (int32_t order : orders) {
        AwakeRecorder* behaviour = Make(114, order);
        items.push_back({behaviour, behaviour->GetInstanceID(), 114});
    }
    std::vector<AwakeFromLoadQueue::Item> sorted = items;
    // With IDs running down in twos from -2, this gives -4, -10 (order -100), -2, -8 (order 0),
    // -12 (order 3), -6 (order 7).
    std::sort(sorted.begin(), sorted.end(), AwakeFromLoadQueue::CompareScriptOrder);
    std::vector<int32_t> expected;
    for (const auto& item : sorted)
        expected.push_back(item.instanceID);
    // next_permutation reaches every arrangement only when it starts from the smallest one, so the
    // items are first sorted by the same comparison the loop uses.
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.instanceID < b.instanceID; });
    int permutations = 0;
    do {
        AwakeFromLoadQueue queue;
        // A game object sits in bucket 4, so it must wake before the behaviours in bucket 7 in
        // each round.
        AwakeRecorder* gameObject = Make(1);
        queue.Add(*gameObject);
        for (const auto& item : items)
            queue.Add(*item.object);
        AwakeOrder().clear();
        queue.AwakeFromLoad(8);
        std::vector<int32_t> want = {gameObject->GetInstanceID()};
        want.insert(want.end(), expected.begin(), expected.end());
        ASSERT_EQ(AwakeOrder(), want) << "permutation " << permutations;
        DestroySingleObject(gameObject);
        ++permutations;
    } while (std::next_permutation(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.instanceID < b.instanceID;
    }));
    // Six distinct IDs give 6! = 720 arrangements; a smaller count would mean that some queuing
    // orders went untested.
    EXPECT_EQ(permutations, 720);
}

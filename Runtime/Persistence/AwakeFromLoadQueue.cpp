#include "Persistence/AwakeFromLoadQueue.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Seams/ScriptingBridge.h"

#include <algorithm>

int AwakeFromLoadQueue::BucketForClass(int32_t classID) {
    if (classID == kClassAnimator)
        return 5;
    if (classID == ClassID_FerroxBehaviour)
        return 7;
    if (classID == kClassTerrainData)
        return 6;
    if (classID == kClassRigidbody2D || classID == kClassRigidbody)
        return 2;
    if (classID == ClassID_GameObject)
        return 4;
    if (classID == kClassCanvas)
        return 3;
    if (IsDerivedFromClassID(classID, ClassID_Component))
        return 4;
    if (IsDerivedFromClassID(classID, ClassID_GameManager))
        return 0;
    return 1;
}

void AwakeFromLoadQueue::Add(Object& object) {
    Item item;
    item.object = &object;
    item.instanceID = object.GetInstanceID();
    item.classID = object.GetClassID();
    m_Buckets[static_cast<size_t>(BucketForClass(item.classID))].push_back(item);
}

void AwakeFromLoadQueue::Reserve(size_t count) {
    for (int bucket = 1; bucket < kBucketCount; ++bucket)
        m_Buckets[static_cast<size_t>(bucket)].reserve(count);
}

void AwakeFromLoadQueue::RegisterObjectInstanceIDs() {
    // A level's IDs hash all over the map, so nearly every insertion is a cache miss: the
    // bucket and the object of an item some places ahead are fetched early, so that the
    // misses overlap instead of coming one after another.
    constexpr size_t kAhead = 8;
    ObjectIDMapLock lock;
    for (auto& bucket : m_Buckets) {
        const size_t count = bucket.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) {
                PrefetchInstanceIDMapBucket(bucket[i + kAhead].instanceID);
                __builtin_prefetch(bucket[i + kAhead].object);
            }
            RegisterInstanceIDWithClass(bucket[i].object);
        }
    }
}

int32_t AwakeFromLoadQueue::ScriptExecutionOrderOf(int32_t instanceID) {
    Object* object = ResolveInstanceID(instanceID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID_FerroxBehaviour))
        return 0;
    return ScriptingBridgeSlot().Get().GetExecutionOrder(*object);
}

bool AwakeFromLoadQueue::CompareScriptOrder(const Item& a, const Item& b) {
    const int32_t orderA = ScriptExecutionOrderOf(a.instanceID);
    const int32_t orderB = ScriptExecutionOrderOf(b.instanceID);
    if (orderA != orderB)
        return orderA < orderB;
    return a.instanceID > b.instanceID;
}

void AwakeFromLoadQueue::AwakeFromLoad(int loadMode) {
    for (int bucket = 0; bucket < kBucketCount; ++bucket) {
        if (bucket == 7) {
            auto& items = m_Buckets[7];
            std::sort(items.begin(), items.end(), CompareScriptOrder);
        }
        AwakeBucket(bucket, loadMode);
    }
}

void AwakeFromLoadQueue::AwakeInInstanceIDOrder(int loadMode) {
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        AwakeSingleBucket(bucket, loadMode);
}

void AwakeFromLoadQueue::AwakeSingleBucket(int bucket, int loadMode) {
    auto& items = m_Buckets[static_cast<size_t>(bucket)];
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
    AwakeBucket(bucket, loadMode);
}

void AwakeFromLoadQueue::AwakeBucket(int bucket, int loadMode) {
    // Indexing, not iterators: an awake call may load more objects but never adds to the queue.
    auto& items = m_Buckets[static_cast<size_t>(bucket)];
    for (size_t i = 0; i < items.size(); ++i) {
        Object* object = ResolveInstanceID(items[i].instanceID);
        if (object != nullptr)
            AwakeObjectFromLoad(*object, loadMode);
    }
}

void AwakeFromLoadQueue::ClearBucket(int bucket) {
    std::vector<Item>().swap(m_Buckets[static_cast<size_t>(bucket)]);
}

void AwakeFromLoadQueue::ClearAll() {
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        ClearBucket(bucket);
}

size_t AwakeFromLoadQueue::GetItemCount() const {
    size_t count = 0;
    for (const auto& bucket : m_Buckets)
        count += bucket.size();
    return count;
}

void AwakeObjectFromLoad(Object& object, int loadMode) {
    object.AwakeFromLoad(static_cast<AwakeFromLoadMode>(loadMode));
}

void AwakeObjectsThroughQueue(const std::vector<Object*>& objects, int loadMode) {
    AwakeFromLoadQueue queue;
    for (Object* object : objects)
        queue.Add(*object);
    queue.AwakeFromLoad(loadMode);
}

void AwakeLoadedObjects(AwakeFromLoadQueue& queue) {
    queue.AwakeInInstanceIDOrder(3);
}

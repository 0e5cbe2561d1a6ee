#include "Persistence/AwakeFromLoadQueue.h"

#include "Persistence/ObjectModel.h"
#include "Persistence/PersistentObject.h"

#include <algorithm>

int AwakeFromLoadQueue::BucketForClass(int32_t classID) {
    if (classID == kClassAnimator)
        return 5;
    if (classID == kClassFerroxBehaviour)
        return 7;
    if (classID == kClassTerrainData)
        return 6;
    if (classID == kClassRigidbody2D || classID == kClassRigidbody)
        return 2;
    if (classID == kClassGameObject)
        return 4;
    if (classID == kClassCanvas)
        return 3;
    ObjectModel& model = GetObjectModel();
    if (model.IsDerivedFrom(classID, kClassComponent))
        return 4;
    if (model.IsDerivedFrom(classID, kClassGameManager))
        return 0;
    return 1;
}

void AwakeFromLoadQueue::Add(PersistentObject& object) {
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
    ObjectModel& model = GetObjectModel();
    model.LockObjectIDMap();
    for (auto& bucket : m_Buckets) {
        for (Item& item : bucket)
            model.RegisterInstanceIDWithClass(item.object);
    }
    model.UnlockObjectIDMap();
}

int32_t AwakeFromLoadQueue::ScriptExecutionOrderOf(int32_t instanceID) {
    ObjectModel& model = GetObjectModel();
    PersistentObject* object = ResolveInstanceID(instanceID);
    if (object == nullptr || !model.IsDerivedFrom(object->GetClassID(), kClassFerroxBehaviour))
        return 0;
    return model.ScriptExecutionOrderOf(object);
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
        PersistentObject* object = ResolveInstanceID(items[i].instanceID);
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

void AwakeObjectFromLoad(PersistentObject& object, int loadMode) {
    object.AwakeFromLoad(loadMode);
}

void AwakeLoadedObjects(AwakeFromLoadQueue& queue) {
    queue.AwakeInInstanceIDOrder(3);
}

#include "Persistence/AwakeFromLoadQueue.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Seams/ScriptingBridge.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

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

namespace {

// The orders of the last few large sorts, by the instance IDs they were given in queue order: a
// kept subtree woken again queues the same behaviours in the same order, and they are put in the
// order found then without looking them up or sorting again. That order stays right: an
// object's execution order is its script class's for its whole life and instance IDs are not
// reused (one destroyed since is skipped by the awake wherever it lies).
struct KeptScriptOrder {
    std::vector<int32_t> queued;
    std::vector<uint32_t> order; // indices into the queued entries, in sorted order
};
constexpr size_t kSmallestKeptSort = 32;
constexpr size_t kKeptSorts = 4;

std::vector<KeptScriptOrder>& KeptScriptOrders() {
    static thread_local std::vector<KeptScriptOrder> kept;
    return kept;
}

bool SameIDs(const std::vector<int32_t>& queued,
             const std::vector<AwakeFromLoadQueue::Item>& items) {
    if (queued.size() != items.size())
        return false;
    for (size_t i = 0; i < items.size(); ++i)
        if (queued[i] != items[i].instanceID)
            return false;
    return true;
}

} // namespace

void AwakeFromLoadQueue::SortByScriptOrder(std::vector<Item>& items) {
    if (items.size() < 2)
        return;
    std::vector<KeptScriptOrder>& kept = KeptScriptOrders();
    const bool keeps = items.size() >= kSmallestKeptSort;
    if (keeps)
        for (size_t k = 0; k < kept.size(); ++k) {
            if (!SameIDs(kept[k].queued, items))
                continue;
            static thread_local std::vector<Item> queued;
            queued.assign(items.begin(), items.end());
            for (size_t i = 0; i < items.size(); ++i)
                items[i] = queued[kept[k].order[i]];
            // The most recent first: it is looked at first next time.
            std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(k),
                        kept.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            return;
        }
    // The same order as sorting with CompareScriptOrder (a strict order over entries unique by
    // instance ID, so any correct sort gives it), with each entry's execution order looked up
    // once instead of twice per comparison: each look-up resolves the ID and the script.
    struct Keyed {
        int32_t order;
        uint32_t index; // in the queue
        Item item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keyed.push_back(
            {ScriptExecutionOrderOf(items[i].instanceID), static_cast<uint32_t>(i), items[i]});
    const auto first = [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.item.instanceID > b.item.instanceID;
    };
    // A walk that queued its behaviours in this order already needs no sort.
    const bool sorted = std::is_sorted(keyed.begin(), keyed.end(), first);
    if (!sorted)
        std::sort(keyed.begin(), keyed.end(), first);
    if (keeps) {
        if (kept.size() < kKeptSorts)
            kept.emplace_back();
        // The least recent goes; the new one is looked at first.
        std::rotate(kept.begin(), kept.end() - 1, kept.end());
        KeptScriptOrder& entry = kept.front();
        entry.queued.resize(items.size());
        entry.order.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            entry.queued[i] = items[i].instanceID;
            entry.order[i] = keyed[i].index;
        }
    }
    if (sorted)
        return;
    for (size_t i = 0; i < keyed.size(); ++i)
        items[i] = keyed[i].item;
}

void AwakeFromLoadQueue::AwakeFromLoad(int loadMode) {
    for (int bucket = 0; bucket < kBucketCount; ++bucket) {
        if (bucket == 7)
            SortByScriptOrder(m_Buckets[7]);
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
        // No object has left the map since these were queued: each is still the one queued.
        const bool live = m_LiveAt != kNoLiveCount && UnregisteredObjectCount() == m_LiveAt &&
                          items[i].instanceID != 0;
        Object* object = live ? items[i].object : ResolveInstanceID(items[i].instanceID);
        if (object != nullptr)
            AwakeObjectFromLoad(*object, loadMode);
    }
}

void AwakeFromLoadQueue::CheckConsistency() {
    // Indexing: a check may load more objects (a game object resolves its components).
    for (auto& items : m_Buckets)
        for (size_t i = 0; i < items.size(); ++i)
            if (Object* object = ResolveInstanceID(items[i].instanceID))
                object->CheckConsistency();
}

void AwakeFromLoadQueue::ClearBucket(int bucket) {
    std::vector<Item>().swap(m_Buckets[static_cast<size_t>(bucket)]);
}

void AwakeFromLoadQueue::ClearAll() {
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        ClearBucket(bucket);
    m_LiveAt = kNoLiveCount;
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

void CheckAndAwakeObjectFromLoad(Object& object, int loadMode) {
    object.CheckConsistency();
    AwakeObjectFromLoad(object, loadMode);
}

namespace {

// Queues of finished activation walks, kept with their buckets' storage for the next walk
// (a walk started from an awake call takes another one), so that a walk does not grow eight
// buckets from nothing each time.
std::vector<std::unique_ptr<AwakeFromLoadQueue>>& SpareQueues() {
    static thread_local std::vector<std::unique_ptr<AwakeFromLoadQueue>> spare;
    return spare;
}

class BorrowedQueue {
public:
    BorrowedQueue() {
        auto& spare = SpareQueues();
        if (spare.empty()) {
            m_Queue = std::make_unique<AwakeFromLoadQueue>();
        } else {
            m_Queue = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~BorrowedQueue() {
        // The queue of a large activation (a level's) is let go rather than held for good.
        constexpr size_t kLargestKept = 4096;
        constexpr size_t kMostKept = 8;
        auto& spare = SpareQueues();
        if (m_Queue->GetItemCount() > kLargestKept || spare.size() >= kMostKept)
            return;
        m_Queue->EmptyKeepingStorage();
        spare.push_back(std::move(m_Queue));
    }
    BorrowedQueue(const BorrowedQueue&) = delete;
    BorrowedQueue& operator=(const BorrowedQueue&) = delete;
    AwakeFromLoadQueue& operator*() { return *m_Queue; }

private:
    std::unique_ptr<AwakeFromLoadQueue> m_Queue;
};

} // namespace

void AwakeFromLoadQueue::EmptyKeepingStorage() {
    for (auto& bucket : m_Buckets)
        bucket.clear();
    m_LiveAt = kNoLiveCount;
}

void AwakeObjectsThroughQueue(const std::vector<Object*>& objects, int loadMode) {
    // A walk that changed nothing (a refresh after a parent change, say) has nothing to awake.
    if (objects.empty())
        return;
    BorrowedQueue borrowed;
    AwakeFromLoadQueue& queue = *borrowed;
    queue.QueueLiveObjectsAt(UnregisteredObjectCount());
    for (Object* object : objects)
        queue.Add(*object);
    queue.AwakeFromLoad(loadMode);
}

void AwakeFromLoadQueue::AwakeLoadedObjects(AwakeFromLoadQueue& queue) {
    queue.AwakeInInstanceIDOrder(3);
}

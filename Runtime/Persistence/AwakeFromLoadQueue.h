#pragma once
// Objects read, cloned or activated together, awoken bucket by bucket in a fixed order of
// kinds: managers, assets, rigidbodies, canvases, game objects and components, animators,
// terrain data, script behaviours.
#include "Core/BaseObject/ObjectTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Object;

// Classes the queue gives a bucket of their own (besides the core's game object, component,
// game manager and script behaviour classes).
enum : int32_t {
    kClassRigidbody2D = 50,
    kClassRigidbody = 54,
    kClassAnimator = 95,
    kClassTerrainData = 156,
    kClassCanvas = 223,
};

class AwakeFromLoadQueue {
public:
    static constexpr int kBucketCount = 8;
    struct Item {
        Object* object = nullptr;
        int32_t instanceID = 0;
        int32_t classID = 0;
    };

    AwakeFromLoadQueue() = default;

    static int BucketForClass(int32_t classID);
    void Add(Object& object);
    void Reserve(size_t count);
    // Enters every queued object in the instance-ID map, under the map's lock.
    void RegisterObjectInstanceIDs();
    // The repair step between reading and awaking: the consistency check of every queued
    // object that still resolves, bucket by bucket. For objects read from files, after they
    // are registered and before any of them is awoken.
    void CheckConsistency();
    void AwakeFromLoad(int loadMode);
    void AwakeInInstanceIDOrder(int loadMode);
    void AwakeSingleBucket(int bucket, int loadMode);
    void AwakeBucket(int bucket, int loadMode);
    void ClearBucket(int bucket);
    void ClearAll();
    // Empties every bucket but keeps its storage, for a queue used again.
    void EmptyKeepingStorage();

    const std::vector<Item>& GetBucket(int bucket) const {
        return m_Buckets[static_cast<size_t>(bucket)];
    }
    size_t GetItemCount() const;

    // Execution order of the script a script behaviour carries, from the scripting bridge
    // (0 without one, and for anything that is not a script behaviour).
    static int32_t ScriptExecutionOrderOf(int32_t instanceID);
    static bool CompareScriptOrder(const Item& a, const Item& b);
    // Sorts entries into the order CompareScriptOrder gives.
    static void SortByScriptOrder(std::vector<Item>& items);
    // Awakes every object of the queue by instance ID, bucket by bucket, with load mode 3 (a
    // finished level load).
    static void AwakeLoadedObjects(AwakeFromLoadQueue& queue);

    // The objects queued from here on are live ones, queued while UnregisteredObjectCount()
    // read `count`: while it reads so, an entry's object is awoken through its pointer, not
    // looked up by its ID (an activation's queue).
    void QueueLiveObjectsAt(std::uint64_t count) { m_LiveAt = count; }

private:
    static constexpr std::uint64_t kNoLiveCount = ~std::uint64_t(0);
    std::array<std::vector<Item>, kBucketCount> m_Buckets;
    std::uint64_t m_LiveAt = kNoLiveCount;
};

void AwakeObjectFromLoad(Object& object, int loadMode);
// One object read from a file: its consistency check, then its awake.
void CheckAndAwakeObjectFromLoad(Object& object, int loadMode);
// Awakes objects gathered by one walk through a queue (the core's activation walk).
void AwakeObjectsThroughQueue(const std::vector<Object*>& objects, int loadMode);

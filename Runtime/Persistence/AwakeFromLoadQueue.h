#pragma once
// Objects read, cloned or activated together, awoken bucket by bucket in a fixed order of
// kinds: managers, assets, rigidbodies, canvases, game objects and components, animators,
// terrain data, script behaviours.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class PersistentObject;

class AwakeFromLoadQueue {
public:
    static constexpr int kBucketCount = 8;
    struct Item {
        PersistentObject* object = nullptr;
        int32_t instanceID = 0;
        int32_t classID = 0;
    };

    AwakeFromLoadQueue() = default;

    static int BucketForClass(int32_t classID);
    void Add(PersistentObject& object);
    void Reserve(size_t count);
    // Enters every queued object in the instance-ID map, under the map's lock.
    void RegisterObjectInstanceIDs();
    void AwakeFromLoad(int loadMode);
    void AwakeInInstanceIDOrder(int loadMode);
    void AwakeSingleBucket(int bucket, int loadMode);
    void AwakeBucket(int bucket, int loadMode);
    void ClearBucket(int bucket);
    void ClearAll();

    const std::vector<Item>& GetBucket(int bucket) const {
        return m_Buckets[static_cast<size_t>(bucket)];
    }
    size_t GetItemCount() const;

    static int32_t ScriptExecutionOrderOf(int32_t instanceID);
    static bool CompareScriptOrder(const Item& a, const Item& b);

private:
    std::array<std::vector<Item>, kBucketCount> m_Buckets;
};

void AwakeObjectFromLoad(PersistentObject& object, int loadMode);
// Awakes every object of the queue by instance ID, bucket by bucket, with load mode 3.
void AwakeLoadedObjects(AwakeFromLoadQueue& queue);

#pragma once
// Awakes a set of objects made together (clones) bucket by bucket: managers, assets,
// rigidbodies, canvases, game objects and components, animators, terrain data, script
// behaviours; each bucket in the order added, script behaviours sorted (stably) by their
// script's execution order.

#include "Core/BaseObject/ObjectTypes.h"

#include <vector>

class Object;

class SceneAwakeQueue {
public:
    static constexpr int kBucketCount = 8;
    static int BucketForClass(int classID);
    void Reserve(std::size_t count) { m_Queued.reserve(count); }
    void Add(Object& object) { m_Queued.push_back(&object); }
    void AwakeFromLoad(AwakeFromLoadMode mode);

private:
    std::vector<Object*> m_Queued;
};

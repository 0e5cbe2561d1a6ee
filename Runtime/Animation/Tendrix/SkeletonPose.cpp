/*
 * Creates and copies skeleton poses, maps node indices between skeletons by ID, and converts
 * transforms between local and global space. Whole-pose conversion is one forward pass that needs
 * parents stored before children. The chain versions follow parent links from one node up to a
 * stop node or the root, and the rotation versions leave translation and scale untouched. Maps use
 * -1 for a node without a counterpart, and the copy through indices skips such entries.
 */
#include "Animation/Tendrix/SkeletonPose.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {

int32_t FindIndexByID(const skeleton::Skeleton& skeleton, uint32_t id) {
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        if (skeleton.m_ID[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

namespace skeleton {
namespace {

// Rounds the record size up to a multiple of 16 so the transforms behind it are aligned; a 20-byte
// record would put them at 32.
constexpr uint64_t kTransformsAt = (sizeof(SkeletonPose) + 15) & ~uint64_t(15);

int32_t Parent(const Skeleton& skeleton, int32_t node) {
    return skeleton.m_Node[static_cast<uint32_t>(node)].m_ParentId;
}

} // namespace

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator) {
    const uint32_t n = skeleton.m_Count;
    const uint64_t bytes = kTransformsAt + uint64_t(sizeof(math::xform)) * n;
    // The allocator takes a 32-bit size; the sum is made in 64 bits so that a huge node count
    // fails here instead of wrapping to a small block.
    if (bytes > 0xffffffffu)
        return nullptr;
    void* block = allocator.Allocate(static_cast<uint32_t>(bytes), 16);
    if (block == nullptr)
        return nullptr;
    auto* pose = new (block) SkeletonPose();
    if (n != 0) {
        auto* x = reinterpret_cast<math::xform*>(static_cast<uint8_t*>(block) + kTransformsAt);
        for (uint32_t i = 0; i < n; ++i)
            new (x + i) math::xform();
        // The offset pointer is relative to its own address, so it is set in the constructed
        // record. An empty skeleton leaves it null with count 0.
        pose->m_X.Set(x);
        pose->m_Count = n;
    }
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator) {
    if (pose == nullptr)
        return;
    pose->~SkeletonPose();
    // The transforms share the record's block, so this releases them too. The allocator must be
    // the one that created the pose.
    allocator.Deallocate(pose);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination) {
    const uint32_t n = std::min(source.m_Count, destination.m_Count);
    for (uint32_t i = 0; i < n; ++i)
        destination.m_X[i] = source.m_X[i];
}

void CopySkeletonPoseToIndices(const SkeletonPose& source, SkeletonPose& destination, uint32_t n,
                               const int32_t* index) {
    // Clamps to the source only; the index array must hold at least this many entries.
    n = std::min(n, source.m_Count);
    for (uint32_t i = 0; i < n; ++i)
        if (index[i] >= 0 && uint32_t(index[i]) < destination.m_Count)
            destination.m_X[uint32_t(index[i])] = source.m_X[i];
}

int32_t* MapSkeletonIndices(int32_t* map, const Skeleton& source, const Skeleton& destination) {
    // The map needs room for the source's node count. Each lookup scans the destination from the
    // start, so the cost grows with the product of both counts.
    for (uint32_t i = 0; i < source.m_Count; ++i)
        map[i] = FindIndexByID(destination, source.m_ID[i]);
    return map;
}

int32_t* InvertIndexMap(int32_t* output, const int32_t* input, const Skeleton& source,
                        const Skeleton& destination) {
    // Cleared first because the second loop writes only nodes that some source node maps to. With
    // input {2, -1, 2}, output[2] ends as 2 and the others stay -1.
    for (uint32_t i = 0; i < destination.m_Count; ++i)
        output[i] = -1;
    for (uint32_t i = 0; i < source.m_Count; ++i)
        if (input[i] >= 0 && uint32_t(input[i]) < destination.m_Count)
            output[uint32_t(input[i])] = static_cast<int32_t>(i);
    return output;
}

void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global) {
    assert(ValidateSkeleton(skeleton));
    const uint32_t n = std::min({skeleton.m_Count, local.m_Count, global.m_Count});
    if (n == 0)
        return;
    global.m_X[0] = local.m_X[0];
    for (uint32_t i = 1; i < n; ++i) {
        const int32_t parent = skeleton.m_Node[i].m_ParentId;
        // The parent's global transform is already final because its index is lower; a child
        // stored before its parent would read a stale one.
        global.m_X[i] = math::XformMul(global.m_X[uint32_t(parent)], local.m_X[i]);
    }
}

void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                        int32_t node, int32_t stop) {
    const int32_t parent = Parent(skeleton, node);
    const uint32_t i = static_cast<uint32_t>(node);
    if (parent == -1) {
        global.m_X[i] = local.m_X[i];
        return;
    }
    // Recurses to the top of the chain first and composes while returning, so a parent is current
    // before its child uses it. In a chain 0, 1, 2, 3 with node 3 and stop 2, node 2 uses global 1
    // as it stands, then node 3 follows. A stop that is not on the path lets the walk reach the
    // root.
    if (node != stop)
        LocalToGlobalChain(skeleton, local, global, parent, stop);
    global.m_X[i] = math::XformMul(global.m_X[uint32_t(parent)], local.m_X[i]);
}

void LocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local,
                                SkeletonPose& global, int32_t node, int32_t stop) {
    const int32_t parent = Parent(skeleton, node);
    const uint32_t i = static_cast<uint32_t>(node);
    if (parent == -1) {
        global.m_X[i].q = local.m_X[i].q;
        return;
    }
    if (node != stop)
        LocalToGlobalRotationChain(skeleton, local, global, parent, stop);
    // Normalizing at each link keeps rounding errors from building up along a long chain.
    global.m_X[i].q =
        math::QuatNormalize(math::QuatMul(global.m_X[uint32_t(parent)].q, local.m_X[i].q));
}

void GlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                        int32_t node, int32_t stop) {
    for (int32_t i = node;;) {
        const int32_t parent = Parent(skeleton, i);
        const uint32_t u = static_cast<uint32_t>(i);
        if (parent == -1) {
            local.m_X[u] = global.m_X[u];
            return;
        }
        // Only global transforms are read, so no recursion is needed. Going from child to parent
        // also means a parent's global value is read before its own slot is written, should both
        // poses be the same.
        local.m_X[u] = math::XformInvMul(global.m_X[uint32_t(parent)], global.m_X[u]);
        if (i == stop)
            return;
        i = parent;
    }
}

void GlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global,
                                SkeletonPose& local, int32_t node, int32_t stop) {
    for (int32_t i = node;;) {
        const int32_t parent = Parent(skeleton, i);
        const uint32_t u = static_cast<uint32_t>(i);
        if (parent == -1) {
            local.m_X[u].q = global.m_X[u].q;
            return;
        }
        // The conjugate stands for the inverse, which holds only for unit quaternions, so the
        // global rotations must be normalized.
        local.m_X[u].q = math::QuatNormalize(
            math::QuatMul(math::QuatConj(global.m_X[uint32_t(parent)].q), global.m_X[u].q));
        if (i == stop)
            return;
        i = parent;
    }
}

} // namespace skeleton
} // namespace tendrix

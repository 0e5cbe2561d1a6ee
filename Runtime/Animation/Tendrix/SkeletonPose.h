#pragma once
// Skeleton poses: one xform per node, local (relative to the parent) or global (in the
// skeleton root's space), their copies, node-ID maps between skeletons and the conversions
// over the hierarchy, whole or along a chain. The kernels rely on ValidateSkeleton's
// invariants (parents precede children) and assert them in debug builds.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Memory.h"

namespace tendrix {

// The first node with the ID, or -1.
int32_t FindIndexByID(const skeleton::Skeleton& skeleton, uint32_t id);

namespace skeleton {

// Identity transforms, in one block with the record (16-byte aligned).
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
// The first min(counts) transforms.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// destination[index[i]] = source[i]; indices outside the destination are skipped.
void CopySkeletonPoseToIndices(const SkeletonPose& source, SkeletonPose& destination, uint32_t n,
                               const int32_t* index);
// map[i] = the destination node with source node i's ID, or -1; returns map.
int32_t* MapSkeletonIndices(int32_t* map, const Skeleton& source, const Skeleton& destination);
// output (destination count entries) = -1, then output[input[i]] = i (later wins).
int32_t* InvertIndexMap(int32_t* output, const int32_t* input, const Skeleton& source,
                        const Skeleton& destination);

void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// Recomputes node and its ancestors up to stop (the stop node's parent is used as found).
void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                        int32_t node, int32_t stop);
void LocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local,
                                SkeletonPose& global, int32_t node, int32_t stop);
void GlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                        int32_t node, int32_t stop);
void GlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global,
                                SkeletonPose& local, int32_t node, int32_t stop);

} // namespace skeleton
} // namespace tendrix

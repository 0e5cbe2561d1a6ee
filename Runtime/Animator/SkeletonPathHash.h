#pragma once
// Transforms are named in skeletal data by the CRC-32 of their slash-separated path below the
// animated root (the root itself is 0), or by the CRC-32 of their own name. Hashing goes one
// name at a time so that a hierarchy walk extends its parent's running state. The avatar-root
// search finds the transform that best matches an avatar skeleton below the animator.

#include <cstddef>
#include <cstdint>

class Transform;

namespace tendrix::skeleton {
struct Skeleton;
}

// The running CRC register of the empty path; a finished hash is the inverted state.
inline constexpr std::uint32_t kEmptyPathState = 0xFFFFFFFFu;

// Extends the running state by "/" and the name (no separator on the empty path).
std::uint32_t AppendPathHash(std::uint32_t state, const char* name, std::size_t length);
std::uint32_t AppendPathHash(std::uint32_t state, const char* name);
// The finished hash of a whole path text (its slashes included); "" hashes to 0.
std::uint32_t PathHash(const char* path);
// The CRC-32 of a transform's own name.
std::uint32_t NameID(const Transform& transform);

// The first child, from firstChild on and wrapping around, whose path extended from `state`
// hashes to `wanted`; its running state goes to stateOut. Null when none matches.
Transform* FindChildByPathHash(Transform& transform, std::uint32_t state, std::uint32_t wanted,
                               std::uint32_t& stateOut, int firstChild);

// The number of skeleton nodes below `node` matched by path hash to transforms below
// `transform` (whose running state is `state`).
int CountMatchingSkeletonNodes(Transform& transform, const tendrix::skeleton::Skeleton& skeleton,
                               int node, std::uint32_t state);

// For each child of the transform, how many of the name IDs equal the child's name ID; summed.
int CountNameIdMatches(Transform& transform, const std::uint32_t* nameIDs, std::uint32_t count);

// The transform at or below `animatorTransform` that best matches the skeleton: by structure
// (path hashes below the candidate) or, without it, by the name IDs of the candidate's
// children. Null when nothing scores above 0.
Transform* FindAvatarRoot(const tendrix::skeleton::Skeleton& skeleton, const std::uint32_t* nameIDs,
                          std::uint32_t nameIDCount, Transform& animatorTransform,
                          bool byStructure);

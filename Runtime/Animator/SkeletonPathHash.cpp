/*
 * Hashes transform names and slash-separated paths with CRC-32 and matches a transform hierarchy
 * against a skeleton by those hashes. The walk hands an unfinished CRC register from parent to
 * child, so a path is not hashed again from its start at each level, and inverts it just for
 * comparing. FindAvatarRoot lists the animator's transform and its descendants, scores them one by
 * one as a possible root and keeps the best.
 */
#include "Animator/SkeletonPathHash.h"

#include <cstring>
#include <vector>

#include "Animation/Tendrix/Constants.h"
#include "Core/Utilities/Crc32.h"
#include "Scene/Transform.h"

std::uint32_t AppendPathHash(std::uint32_t state, const char* name, std::size_t length) {
    // The initial register means that no name has gone in yet, so no slash is written. Adding "a"
    // and then "b" gives the register of "a/b", not of "/a/b".
    if (state != kEmptyPathState) {
        const char slash = '/';
        state = UpdateCrc32(state, &slash, 1);
    }
    return UpdateCrc32(state, name, length);
}

std::uint32_t AppendPathHash(std::uint32_t state, const char* name) {
    return AppendPathHash(state, name, name != nullptr ? std::strlen(name) : 0);
}

std::uint32_t PathHash(const char* path) {
    if (path == nullptr)
        return 0;
    return ~UpdateCrc32(kEmptyPathState, path, std::strlen(path));
}

std::uint32_t NameID(const Transform& transform) {
    const char* name = transform.GetName();
    return ComputeCrc32(name, name != nullptr ? std::strlen(name) : 0);
}

Transform* FindChildByPathHash(Transform& transform, std::uint32_t state, std::uint32_t wanted,
                               std::uint32_t& stateOut, int firstChild) {
    const int count = transform.GetChildCount();
    if (count == 0)
        return nullptr;
    // The caller's hint reaches the child count once as many matches were found as there are
    // children. With 3 children a hint of 3 starts at 0 again.
    if (firstChild < 0 || firstChild >= count)
        firstChild = 0;
    for (int k = 0; k < count; ++k) {
        // With 4 children and a start of 2 the order is 2, 3, 0, 1, so each child is tried once.
        const int i = (firstChild + k) % count;
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        const std::uint32_t childState = AppendPathHash(state, child->GetName());
        if (~childState == wanted) {
            // The uninverted register goes out, as that is the form the next level has to extend.
            stateOut = childState;
            return child;
        }
    }
    return nullptr;
}

int CountMatchingSkeletonNodes(Transform& transform, const tendrix::skeleton::Skeleton& skeleton,
                               int node, std::uint32_t state) {
    const auto* nodes = skeleton.m_Node.Get();
    const auto* ids = skeleton.m_ID.Get();
    if (nodes == nullptr || ids == nullptr)
        return 0;
    int matched = 0;
    int childrenFound = 0;
    // Starts behind the parent, so the walk counts on the skeleton storing children after their
    // parents.
    for (std::uint32_t j = static_cast<std::uint32_t>(node) + 1; j < skeleton.m_Count; ++j) {
        if (nodes[j].m_ParentId != node)
            continue;
        std::uint32_t childState = 0;
        // The number found so far is the place to start: when both sides list their children in
        // the same order, the first try hits. With siblings of equal name it also decides which of
        // them is taken.
        Transform* child = FindChildByPathHash(transform, state, ids[j], childState, childrenFound);
        // Nothing below an unmatched node is looked at, as there is no transform to go on from.
        if (child == nullptr)
            continue;
        ++childrenFound;
        matched +=
            1 + CountMatchingSkeletonNodes(*child, skeleton, static_cast<int>(j), childState);
    }
    return matched;
}

int CountNameIdMatches(Transform& transform, const std::uint32_t* nameIDs, std::uint32_t count) {
    if (nameIDs == nullptr)
        return 0;
    int matched = 0;
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        const std::uint32_t id = NameID(*child);
        for (std::uint32_t k = 0; k < count; ++k)
            matched += nameIDs[k] == id ? 1 : 0;
    }
    return matched;
}

namespace {

void CollectPreOrder(Transform& transform, std::vector<Transform*>& out) {
    out.push_back(&transform);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectPreOrder(*child, out);
}

} // namespace

Transform* FindAvatarRoot(const tendrix::skeleton::Skeleton& skeleton, const std::uint32_t* nameIDs,
                          std::uint32_t nameIDCount, Transform& animatorTransform,
                          bool byStructure) {
    std::vector<Transform*> candidates;
    candidates.reserve(static_cast<std::size_t>(skeleton.m_Count) * 2);
    CollectPreOrder(animatorTransform, candidates);

    Transform* best = nullptr;
    int bestScore = 0;
    const int total = static_cast<int>(candidates.size());
    for (int i = 0; i < total; ++i) {
        Transform& candidate = *candidates[static_cast<std::size_t>(i)];
        // By structure, node 0 stands for the candidate itself and its name is not compared; the
        // score comes from the nodes below it.
        const int score = byStructure
                              ? CountMatchingSkeletonNodes(candidate, skeleton, 0, kEmptyPathState)
                              : CountNameIdMatches(candidate, nameIDs, nameIDCount);
        // A tie keeps the earlier candidate. Parents are listed before their descendants, so the
        // higher transform wins over one inside it.
        if (score > bestScore) {
            bestScore = score;
            best = &candidate;
        }
        // No later candidate can beat a score this high.
        if (best != nullptr && bestScore >= total - i - 1)
            break;
    }
    return best;
}

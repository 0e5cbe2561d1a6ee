/*
 * Walks skeletons, blend trees, state machines, humans and avatars through their offset pointers
 * and returns false at the first broken rule, without changing the data. A count is tested against
 * its array pointer before an element is read through it, so the loops that follow can index
 * freely. The checks nest: a state machine runs the blend tree check on its states' trees, and an
 * avatar runs the skeleton and human checks before it uses their node counts as limits for its
 * index arrays. A missing optional skeleton counts as zero nodes, so the only index into it that
 * passes is -1.
 */
#include "Animation/Tendrix/Validation.h"

#include <cstdint>

namespace tendrix {
namespace {

// n is the child count the node itself states; the sizes stored in the 2D data must agree with it,
// since they are separate fields that could differ.
bool ValidateBlend2d(const BlendTreeNodeConstant& node, uint32_t n) {
    const Blend2dDataConstant* data = node.m_Blend2dData.Get();
    if (data == nullptr || data->m_ChildPositionCount != n ||
        (n != 0 && data->m_ChildPositionArray.IsNull()))
        return false;
    // This kind needs the positions alone, so it leaves before the pair and neighbour arrays are
    // demanded.
    if (node.m_BlendType == kSimpleDirectional2D)
        return true;
    // The product is taken in 64 bits: n = 65536 would wrap to 0 in 32 bits and match an empty
    // pair array.
    const uint64_t pairs = uint64_t(n) * n;
    if (node.m_BlendType == kFreeformDirectional2D &&
        (data->m_ChildMagnitudeCount != n || (n != 0 && data->m_ChildMagnitudeArray.IsNull())))
        return false;
    if (data->m_ChildPairVectorCount != pairs || data->m_ChildPairAvgMagInvCount != pairs ||
        data->m_ChildNeighborListCount != n)
        return false;
    if (n != 0 &&
        (data->m_ChildPairVectorArray.IsNull() || data->m_ChildPairAvgMagInvArray.IsNull() ||
         data->m_ChildNeighborListArray.IsNull()))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        const MotionNeighborList& list = data->m_ChildNeighborListArray[i];
        // An empty neighbour list may have a null array; only a list that claims entries needs
        // one.
        if (list.m_NeighborCount != 0 && list.m_NeighborArray.IsNull())
            return false;
        // Neighbours are numbered among this node's children, not among the nodes of the tree:
        // with n = 3 the indices 0 to 2 pass and 3 fails.
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
            if (list.m_NeighborArray[k] >= n)
                return false;
    }
    return true;
}

// With stateCount 0 no destination is in range, so a machine without states can hold no
// transitions. A transition without conditions passes.
bool ValidateTransition(const TransitionConstant* transition, uint32_t stateCount) {
    if (transition == nullptr || transition->m_DestinationState >= stateCount)
        return false;
    if (transition->m_ConditionConstantCount != 0 && transition->m_ConditionConstantArray.IsNull())
        return false;
    for (uint32_t c = 0; c < transition->m_ConditionConstantCount; ++c)
        if (transition->m_ConditionConstantArray[c].IsNull())
            return false;
    return true;
}

// Null gives a limit of 0, which lets the callers treat an absent skeleton like an empty one.
uint32_t NodeCount(const skeleton::Skeleton* s) {
    return s != nullptr ? s->m_Count : 0;
}

bool ValidOptionalSkeleton(const skeleton::Skeleton* s) {
    return s == nullptr || ValidateSkeleton(*s);
}

// Empty, or one transform per node.
bool PoseFits(const skeleton::SkeletonPose* pose, uint32_t nodes) {
    if (pose == nullptr || pose->m_Count == 0)
        return true;
    return pose->m_Count == nodes && !pose->m_X.IsNull();
}

// The negative case is tested before the cast, because -1 as uint32_t is 4294967295 and would fail
// the limit. With limit 0 an array of -1 entries still passes.
bool IndicesFit(uint32_t count, const OffsetPtr<int32_t>& items, uint32_t limit) {
    if (count == 0)
        return true;
    if (items.IsNull())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (items[i] < -1 || (items[i] >= 0 && uint32_t(items[i]) >= limit))
            return false;
    return true;
}

} // namespace

// An empty skeleton passes before its pointers are looked at, so they may be null.
bool ValidateSkeleton(const skeleton::Skeleton& skeleton) {
    if (skeleton.m_Count == 0)
        return true;
    if (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull())
        return false;
    if (skeleton.m_AxesCount != 0 && skeleton.m_AxesArray.IsNull())
        return false;
    for (uint32_t i = 0; i < skeleton.m_Count; ++i) {
        const skeleton::Node& node = skeleton.m_Node[i];
        // Parents before children rules out cycles and lets one forward pass find each parent
        // already done. Parents -1, 0, 1 pass; -1, 2, 0 fail at node 1, because 2 is not below 1.
        if (i == 0 ? node.m_ParentId != -1
                   : (node.m_ParentId < 0 || uint32_t(node.m_ParentId) >= i))
            return false;
        if (node.m_AxesId < -1 ||
            (node.m_AxesId >= 0 && uint32_t(node.m_AxesId) >= skeleton.m_AxesCount))
            return false;
    }
    return true;
}

// Child links are checked for every node, but blend data only for nodes that blend.
bool ValidateBlendTree(const BlendTreeConstant& tree) {
    if (tree.m_NodeCount != 0 && tree.m_NodeArray.IsNull())
        return false;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i) {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[i].Get();
        if (node == nullptr)
            return false;
        const uint32_t n = node->m_ChildCount;
        if (n != 0 && node->m_ChildIndices.IsNull())
            return false;
        for (uint32_t c = 0; c < n; ++c) {
            const uint32_t child = node->m_ChildIndices[c];
            // A child index above its parent's means that a walk down the tree must end: in a tree
            // of three nodes, node 1 can name only node 2, and node 2 nothing.
            if (child <= i || child >= tree.m_NodeCount)
                return false;
        }
        // Blend data is demanded only of a node that has children and whose clip ID is 0xffffffff.
        if (n == 0 || node->m_ClipID != 0xffffffffu)
            continue;
        switch (node->m_BlendType) {
        case kSimple1D: {
            const Blend1dDataConstant* data = node->m_Blend1dData.Get();
            if (data == nullptr || data->m_ChildThresholdCount != n ||
                data->m_ChildThresholdArray.IsNull())
                return false;
            // The negated <= also refuses a NaN beside another threshold, which a plain > would
            // let through. Equal neighbours pass: 0, 0.5, 0.5 is accepted, while 0, 1, 0.5 fails
            // at c = 2.
            for (uint32_t c = 1; c < n; ++c)
                if (!(data->m_ChildThresholdArray[c - 1] <= data->m_ChildThresholdArray[c]))
                    return false;
            break;
        }
        case kSimpleDirectional2D:
        case kFreeformDirectional2D:
        case kFreeformCartesian2D:
            if (!ValidateBlend2d(*node, n))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// Unlike PoseFits, this demands a pose of exactly the skeleton's size; an empty pose for a
// skeleton with nodes is refused.
bool ValidateHuman(const human::Human& human) {
    const skeleton::Skeleton* s = human.m_Skeleton.Get();
    const skeleton::SkeletonPose* pose = human.m_SkeletonPose.Get();
    if (s == nullptr || pose == nullptr || !ValidateSkeleton(*s) || pose->m_Count != s->m_Count ||
        (s->m_Count != 0 && pose->m_X.IsNull()))
        return false;
    for (int32_t index : human.m_HumanBoneIndex)
        if (index < -1 || (index >= 0 && uint32_t(index) >= s->m_Count))
            return false;
    // Hips, legs to the feet, spine, head, arms to the hands.
    const uint32_t required[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 15, 16, 17, 18};
    // The loop above has already bounded the indices, so a required bone that is not negative is
    // known to be a node.
    for (uint32_t bone : required)
        if (human.m_HumanBoneIndex[bone] < 0)
            return false;
    for (const hand::Hand* hand : {human.m_LeftHand.Get(), human.m_RightHand.Get()}) {
        if (hand == nullptr)
            continue;
        for (int32_t index : hand->m_HandBoneIndex)
            if (index < -1 || (index >= 0 && uint32_t(index) >= s->m_Count))
                return false;
    }
    // A missing hand was skipped above; here it is refused if the human's flag says that the hand
    // exists.
    if ((human.m_HasLeftHand && human.m_LeftHand.IsNull()) ||
        (human.m_HasRightHand && human.m_RightHand.IsNull()))
        return false;
    return true;
}

// A machine without states passes whatever its default state says, as there is nothing to index.
bool ValidateStateMachine(const StateMachineConstant& sm) {
    const uint32_t states = sm.m_StateConstantCount;
    if (states != 0 && (sm.m_StateConstantArray.IsNull() || sm.m_DefaultState >= states))
        return false;
    if (sm.m_AnyStateTransitionConstantCount != 0 && sm.m_AnyStateTransitionConstantArray.IsNull())
        return false;
    for (uint32_t t = 0; t < sm.m_AnyStateTransitionConstantCount; ++t)
        if (!ValidateTransition(sm.m_AnyStateTransitionConstantArray[t].Get(), states))
            return false;
    for (uint32_t s = 0; s < states; ++s) {
        const StateConstant* state = sm.m_StateConstantArray[s].Get();
        if (state == nullptr)
            return false;
        if ((state->m_TransitionConstantCount != 0 && state->m_TransitionConstantArray.IsNull()) ||
            (state->m_BlendTreeConstantCount != 0 && state->m_BlendTreeConstantArray.IsNull()))
            return false;
        for (uint32_t t = 0; t < state->m_TransitionConstantCount; ++t)
            if (!ValidateTransition(state->m_TransitionConstantArray[t].Get(), states))
                return false;
        // Both arrays run parallel to the motion sets, so their sizes must match exactly; the loop
        // below indexes them with one m.
        if (state->m_BlendTreeConstantIndexCount != sm.m_MotionSetCount ||
            state->m_LeafInfoCount != sm.m_MotionSetCount)
            return false;
        if (sm.m_MotionSetCount != 0 &&
            (state->m_BlendTreeConstantIndexArray.IsNull() || state->m_LeafInfoArray.IsNull()))
            return false;
        for (uint32_t m = 0; m < sm.m_MotionSetCount; ++m) {
            const int32_t index = state->m_BlendTreeConstantIndexArray[m];
            if (index < -1 || (index >= 0 && uint32_t(index) >= state->m_BlendTreeConstantCount))
                return false;
            const LeafInfoConstant& info = state->m_LeafInfoArray[m];
            if (info.m_Count != 0 && info.m_IDArray.IsNull())
                return false;
        }
        for (uint32_t t = 0; t < state->m_BlendTreeConstantCount; ++t) {
            const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[t].Get();
            if (tree == nullptr || !ValidateBlendTree(*tree))
                return false;
        }
    }
    return true;
}

} // namespace tendrix

namespace tendrix {

bool ValidateAvatarConstant(const animation::AvatarConstant& avatar) {
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const uint32_t nodes = NodeCount(skeleton);
    if (!ValidOptionalSkeleton(skeleton) || !PoseFits(avatar.m_AvatarSkeletonPose.Get(), nodes) ||
        !PoseFits(avatar.m_DefaultPose.Get(), nodes))
        return false;
    if (avatar.m_SkeletonNameIDCount != 0 &&
        (avatar.m_SkeletonNameIDCount != nodes || avatar.m_SkeletonNameIDArray.IsNull()))
        return false;
    const human::Human* human = avatar.m_Human.Get();
    const uint32_t humanNodes = human != nullptr ? NodeCount(human->m_Skeleton.Get()) : 0;
    // A human whose skeleton is absent or empty is not checked further, and humanNodes stays 0 for
    // the reverse index test.
    if (humanNodes != 0 && !ValidateHuman(*human))
        return false;
    // The two arrays map in opposite directions: entries of the first name avatar nodes, entries
    // of the second name human nodes, hence the different limits.
    if (!IndicesFit(avatar.m_HumanSkeletonIndexCount, avatar.m_HumanSkeletonIndexArray, nodes) ||
        !IndicesFit(avatar.m_HumanSkeletonReverseIndexCount,
                    avatar.m_HumanSkeletonReverseIndexArray, humanNodes))
        return false;
    if (avatar.m_RootMotionBoneIndex < -1 ||
        (avatar.m_RootMotionBoneIndex >= 0 && uint32_t(avatar.m_RootMotionBoneIndex) >= nodes))
        return false;
    const skeleton::Skeleton* rootMotion = avatar.m_RootMotionSkeleton.Get();
    const uint32_t rootMotionNodes = NodeCount(rootMotion);
    if (!ValidOptionalSkeleton(rootMotion) ||
        !PoseFits(avatar.m_RootMotionSkeletonPose.Get(), rootMotionNodes))
        return false;
    // The index array may be shorter than the root motion skeleton but not longer, and its entries
    // name nodes of the avatar skeleton.
    if (avatar.m_RootMotionSkeletonIndexCount > rootMotionNodes ||
        !IndicesFit(avatar.m_RootMotionSkeletonIndexCount, avatar.m_RootMotionSkeletonIndexArray,
                    nodes))
        return false;
    return true;
}

} // namespace tendrix

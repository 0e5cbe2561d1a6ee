#pragma once
// The invariants the evaluation kernels rely on and never check themselves (they assert
// them in debug builds). Avatars and controllers come from downloaded bundles: their readers
// call these after a read and refuse data that fails.

#include "Animation/Tendrix/Constants.h"

namespace tendrix {

// Node 0 is the only root, every parent precedes its child, axes indices are -1 or in range,
// and the node and ID arrays exist for a non-empty skeleton.
bool ValidateSkeleton(const skeleton::Skeleton& skeleton);

// Every node exists; children lie after their parent and inside the tree; a 1D node has one
// threshold per child, in ascending order; a 2D node has one position per child, and the
// freeform kinds the per-child magnitudes (directional only), the n x n pair arrays and one
// neighbour list per child naming children.
bool ValidateBlendTree(const BlendTreeConstant& tree);

// Every state, transition and condition exists; the default state and every destination
// name a state; each state has one blend tree index (-1 or in range) and one leaf info per
// motion set, and its blend trees pass ValidateBlendTree.
bool ValidateStateMachine(const StateMachineConstant& stateMachine);

// The human skeleton and its default pose exist and agree, the skeleton is valid, every bone
// index is -1 or a node, the required bones (hips, spine, head, both legs to the feet, both
// arms to the hands) are mapped, and the hands' bone indices are -1 or nodes.
bool ValidateHuman(const human::Human& human);

// Every skeleton passes ValidateSkeleton; poses and name IDs are empty or one per node of
// their skeleton; a human with nodes passes ValidateHuman; every index array entry and the
// root motion bone are -1 or a node of the skeleton they name.
bool ValidateAvatarConstant(const animation::AvatarConstant& avatar);

} // namespace tendrix

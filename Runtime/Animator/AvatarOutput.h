#pragma once
// The steps after an animator's layers: the human pose retargeted onto the human skeleton,
// the look-at and goal IK over it, and the avatar skeleton pose written from the human
// skeleton (human nodes) and from the evaluated transform values (every other node); and
// the reverse, a pose's transforms into the bound transform values. Nothing allocates.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"

namespace tendrix {
struct ValueArray;
} // namespace tendrix

namespace tendrix::animation {

struct AvatarFrameInput;
struct AvatarResult;
struct AvatarScratch;
struct AvatarStateRecord;

// Human avatars with a controller only: the blended base pose placed on the human skeleton
// (the scratch's local and global poses) at the avatar transform, the pose of the upper
// layers as the override when the controller has more than one layer; with the input's
// full-pose-to-base flag the pose becomes the base and there is no override. When a state
// asks for IK on its feet, both feet goals then take full weight (StabilizeFeet).
void RetargetHumanPose(const AvatarConstant& avatar, const AvatarFrameInput& input,
                       AvatarResult& result, AvatarStateRecord& state, AvatarScratch& scratch,
                       const ControllerConstant* controller);
// Human avatars: one foot's goal of the pose at full IK weight (foot 1 the left foot,
// foot 0 the right one). The retargeting runs it for both feet when a current or next state
// asks for IK on its feet. With the input's m_StabilizeFeet, after the first evaluation, a
// foot the clips hold still is also locked where it stood last frame (see the body).
void StabilizeFeet(int foot, const AvatarConstant& avatar, const AvatarFrameInput& input,
                   AvatarStateRecord& state, AvatarScratch& scratch, AvatarResult& result);
// Human avatars with a controller, when the controller scratch asks for IK: the look-at and
// the four goals solved on the local pose when any weight is above 0, the feet transforms
// kept for the next frame, and every IK weight cleared.
void EvaluateAvatarIK(const AvatarConstant& avatar, const AvatarFrameInput& input,
                      AvatarResult& result, AvatarStateRecord& state, AvatarScratch& scratch,
                      const ControllerConstant* controller);
// Human avatars: the human skeleton's local pose (twist distributed) into the result's
// avatar skeleton pose, placed below the path from the avatar root to the human root.
void WriteHumanSkeletonPose(const AvatarConstant& avatar, const AvatarFrameInput& input,
                            AvatarResult& result, AvatarStateRecord& state, AvatarScratch& scratch);

// Nodes first .. count - 1 of output from the bound values (three slots per node: position,
// rotation, scale; -1 or out of range takes the default pose's component). Nodes that
// humanReverse maps to a human node (entry not -1) are left to WriteHumanSkeletonPose.
void SkeletonPoseFromValues(const skeleton::Skeleton& skeleton,
                            const skeleton::SkeletonPose& defaultPose, const ValueArray& values,
                            const int32_t* nodeValueIndices, skeleton::SkeletonPose& output,
                            const int32_t* humanReverse, uint32_t first);

} // namespace tendrix::animation

namespace tendrix {

// For each of the first nodeCount nodes, every bound component of the pose's transform into
// its slot of values.
void CopyDefaultTransformValues(uint32_t nodeCount, const skeleton::SkeletonPose& pose,
                                const int32_t* nodeValueIndices, ValueArray& values);

} // namespace tendrix

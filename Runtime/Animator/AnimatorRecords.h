#pragma once
// The records an animator evaluates with, beside the constants it plays: the avatar constant
// (the avatar's, or one built on the spot), the frame input, the state record that lives
// from frame to frame with the controller state below it (state machines, layer weights,
// parameter values, per-layer blending), the scratch records and the result record. Every
// builder takes the allocator last and leaves a part whose allocation fails null.
//
// The state record and the controller state below it are a blob linked by 32-bit offsets:
// both must come from one block no farther apart than the offsets reach, a ChainedAllocator
// given one block of StateBlockSize bytes. The scratch and result records use plain
// addresses.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanPose.h"
#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/OffsetPtr.h"
#include "Animation/Tendrix/RootMotion.h"
#include "Animation/Tendrix/StateMachine.h"
#include "Animation/Tendrix/Xform.h"

namespace tendrix {
struct ValueArray;
struct ValueArrayMask;
struct ValueArrayConstant;
} // namespace tendrix

namespace tendrix::animation {

struct ControllerAnimationSet;
using MotionResult = ClipRootMotion;

// The frame's inputs; m_LayerRequests (one per controller layer) belongs to the animator.
struct AvatarFrameInput {
    GotoStateInfo* m_LayerRequests = nullptr;
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    // The retargeting takes the blended pose as its base, with no override.
    bool m_FullPoseToBase = false;
    float m_StateTime = 0.0f;
    int32_t m_CullingMode = 0;
};

struct ControllerStateRecord;

struct alignas(16) AvatarStateRecord {
    OffsetPtr<ControllerStateRecord> m_ControllerMemory;
    math::xform m_AvatarX;
    math::xform m_LeftFootX;
    math::xform m_RightFootX;
    math::float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct LayerBlendState {
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    // Human avatars and avatars with a root motion bone.
    OffsetPtr<MotionResult> m_MotionBlending;
    // Human avatars only.
    OffsetPtr<human::HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;
};

struct ControllerStateRecord {
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<LayerBlendState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    // The parameters, from the controller's defaults.
    OffsetPtr<ValueArray> m_Values;
};

struct BlendSlotArrays {
    ValueArray** m_Values = nullptr;
    MotionResult** m_Motions = nullptr;
    human::HumanPose** m_Poses = nullptr;
    float* m_Weights = nullptr;
    uint32_t m_Count = 0;
};

// One clip played this step: filled by the layer evaluation, read by the event firing.
struct ClipRecord {
    int32_t m_ClipIndex = -1;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0.0f;
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    bool m_Reverse = false;
};

struct ControllerScratch {
    // Per state machine: its workspace and its output.
    StateMachineWorkspace** m_Workspaces = nullptr;
    StateMachineOutput** m_Outputs = nullptr;
    uint32_t m_StateMachineCount = 0;
    // As many as the most motion sets of a state machine; null for none.
    float* m_MotionSetWeights = nullptr;
    BlendSlotArrays* m_BlendSlots = nullptr;
    ValueArray* m_Values = nullptr;
    MotionResult* m_Motion = nullptr;
    human::HumanPose* m_Pose = nullptr;
    uint32_t m_ClipRecordCount = 0;
    // Blend capacity times layer count.
    ClipRecord* m_ClipRecords = nullptr;
    ValueArray* m_StartValues = nullptr;
    ValueArray* m_StopValues = nullptr;
    // The clip pass's mask, the layer-written mask, the snapshot mask and the mask of the
    // output values no layer wrote.
    ValueArrayMask* m_Masks[4] = {};
    // One per parameter held in the bool array (bools and triggers); null for none.
    uint8_t* m_ParameterFlags = nullptr;
    uint32_t m_ParameterFlagCount = 0;
    uint8_t m_IKFlag = 0;
    uint8_t m_PoseFlag = 0;
};

struct alignas(16) AvatarScratch {
    // Sized for the human skeleton (human avatars).
    skeleton::SkeletonPose* m_HumanSkeletonPoses[3] = {};
    // Sized for the root-motion skeleton (generic avatars with a root motion bone).
    skeleton::SkeletonPose* m_RootMotionPoses[2] = {};
    human::HumanPose* m_HumanPose = nullptr;
    ControllerScratch* m_ControllerScratch = nullptr;
    math::xform m_X;
    // The feet speeds LeftFootSpeedT, LeftFootSpeedQ, RightFootSpeedT, RightFootSpeedQ.
    math::float4 m_FeetValues;
    bool m_StateMachineOutput = false;
};

struct AvatarResult {
    ValueArray* m_DynamicValues = nullptr;
    skeleton::SkeletonPose* m_SkeletonPose = nullptr;
    MotionResult* m_Motion = nullptr;
    human::HumanPose* m_HumanPoses[2] = {};
};

// Human: m_Human with a skeleton of at least one node. Root motion: a root motion bone.
bool IsHumanAvatar(const AvatarConstant& avatar);
bool HasRootMotionBone(const AvatarConstant& avatar);

// The avatar constant of an animator: structures pointed at (not copied; each may be null)
// and the index arrays between the skeletons. Without an avatar every structure is null,
// the index -1 and the transform identity. The constant points by 32-bit offsets: the
// allocator must place it within reach of the structures (their own blob's allocator).
AvatarConstant* BuildAvatarConstant(skeleton::Skeleton* avatarSkeleton,
                                    skeleton::SkeletonPose* avatarSkeletonPose,
                                    skeleton::SkeletonPose* defaultPose, human::Human* human,
                                    skeleton::Skeleton* rootMotionSkeleton,
                                    int32_t rootMotionBoneIndex, const math::xform& rootMotionBoneX,
                                    memory::Allocator& allocator);
void FreeAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);

AvatarFrameInput* NewAvatarFrameInput(memory::Allocator& allocator);
void FreeAvatarFrameInput(AvatarFrameInput* input, memory::Allocator& allocator);
AvatarStateRecord* NewAvatarStateRecord(memory::Allocator& allocator);
AvatarScratch* NewAvatarScratch(const AvatarConstant& avatar, memory::Allocator& allocator);
void FreeAvatarScratch(AvatarScratch* scratch, memory::Allocator& allocator);
// drivesHierarchy: the animator writes a transform hierarchy (not an optimised rig).
AvatarResult* NewAvatarResult(const AvatarConstant& avatar, bool drivesHierarchy,
                              memory::Allocator& allocator);
void FreeAvatarResult(AvatarResult* result, memory::Allocator& allocator);

// Bytes one block must offer for a state record and the controller state below it.
uint32_t StateBlockSize(const ControllerConstant& controller,
                        const ValueArrayConstant* bindingsConstant);
ControllerStateRecord* NewControllerStateRecord(const ControllerConstant& controller,
                                                const AvatarConstant& avatar,
                                                const ValueArrayConstant* bindingsConstant,
                                                memory::Allocator& allocator);
void FreeControllerStateRecord(ControllerStateRecord* state, memory::Allocator& allocator);
ControllerScratch* NewControllerScratch(const ControllerConstant& controller,
                                        const AvatarConstant& avatar,
                                        const ControllerAnimationSet& set,
                                        const ValueArrayConstant* bindingsConstant,
                                        memory::Allocator& allocator);
void FreeControllerScratch(ControllerScratch* scratch, memory::Allocator& allocator);
BlendSlotArrays* NewBlendSlotArrays(uint32_t count, bool withMotion, bool human,
                                    const ValueArrayConstant* bindingsConstant,
                                    memory::Allocator& allocator);
void FreeBlendSlotArrays(BlendSlotArrays* slots, memory::Allocator& allocator);

} // namespace tendrix::animation

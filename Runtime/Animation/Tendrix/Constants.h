/*
 * Holds evaluation data as plain records that reach one another by index or by OffsetPtr.
 * AvatarConstant leads to the skeletons, poses and Human; ControllerConstant leads to layers and
 * state machines, and a machine to its states, transitions and blend trees. AvatarConstant and the
 * records here that it leads to carry a Transfer template, which hands their fields to a transfer
 * object in a fixed order; the controller's records hold fields only. Node, bone, clip and state
 * machine indices start at -1 or all ones, so a fresh record does not name entry 0 by accident.
 */
#pragma once
// The constant records the evaluation kernels read: skeletons and their axes, the human
// description, the avatar, the controller with its layers, state machines, transitions and
// blend trees, and the animation set. Their field order is frozen; the animator's avatar and
// controller readers (Runtime/Animator/: Avatar.cpp, ControllerConstantTransfer.h) complete
// them with their transfers and call the Validate* functions of Validation.h and
// ControllerValidation.h before any kernel sees the data. Arrays are a count followed by an
// OffsetPtr.

#include <cstdint>

#include "Animation/Tendrix/OffsetPtr.h"
#include "Animation/Tendrix/ValueArrayConstant.h"
#include "Animation/Tendrix/Xform.h"

namespace tendrix {

// These types are named below only through pointers or OffsetPtr before they are defined, so a
// declaration is enough and their headers stay out of this one.
struct ValueArray;
struct ValueArrayMask;
struct StateMachineConstant;

namespace memory {
class Allocator;
}

namespace animation {
struct ClipMuscleConstant;
}

namespace skeleton {

struct Node {
    // Index of the parent in the same m_Node array, negative for a node without one; test the sign
    // before indexing.
    int32_t m_ParentId = -1;
    // Index into Skeleton::m_AxesArray, not a node index. Negative means the node has no axes, and
    // NodeAxes in HumanIK.cpp then returns null.
    int32_t m_AxesId = -1;

    static const char* GetTypeString() { return "Node"; }
    // One template serves reading, writing and describing the layout; the transfer object decides
    // which. The order and the name strings are what that object sees, so changing either changes
    // the stored layout. The same holds for the other Transfer templates here.
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

struct Limit {
    math::float4 m_Min;
    math::float4 m_Max;

    static const char* GetTypeString() { return "Limit"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

struct Axes {
    // Both quaternions start as identity, with w last. They bracket a node's movement: PreQ *
    // conj(PostQ) is its local rotation when nothing moves between them, and a rotation times
    // PostQ gives its axes frame, as HumanIK.cpp uses them.
    math::float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 0;

    static const char* GetTypeString() { return "Axes"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

// Node 0 is the root and every parent precedes its children.
struct Skeleton {
    // Length of m_Node and of m_ID alike; entry i of both belongs to node i.
    uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    // Counted apart from the nodes, because a node picks its axes through m_AxesId and may have
    // none. An m_AxesId must be below this count before it is used.
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;

    static const char* GetTypeString() { return "Skeleton"; }
    // The node and ID arrays share one count in memory: stored counts that differ keep the
    // shorter prefix of both and count as a fault, so the owner refuses the blob.
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        // The second array needs a count of its own: when writing it repeats m_Count, and when
        // reading it receives the stored ID count without overwriting the node count it is
        // compared with.
        uint32_t idCount = m_Count;
        TransferBlobArray(transfer, m_Count, m_Node, "m_Node", 4);
        TransferBlobArray(transfer, idCount, m_ID, "m_ID", 4);
        // A type tree pass only describes the layout, so there are no counts to compare and the
        // check is compiled out.
        if constexpr (!blob::kIsTypeTree<TransferFunction>) {
            if (TransferFunction::IsReading() && idCount != m_Count) {
                // Stored counts of 10 nodes and 8 IDs leave m_Count at 8, so an index below
                // m_Count is inside both arrays.
                m_Count = idCount < m_Count ? idCount : m_Count;
                // Without a context the count is still cut, but there is nowhere to record the
                // fault.
                if (BlobTransferContext* context = blob::Context(transfer))
                    ++context->faults;
            }
        }
        TransferBlobArray(transfer, m_AxesCount, m_AxesArray, "m_AxesArray", 16);
    }
};

// One transform per skeleton node, indexed by node. The record does not say whether the transforms
// are local or global: HumanIK.cpp uses the same type for both, so the caller has to keep them
// apart.
struct SkeletonPose {
    uint32_t m_Count = 0;
    OffsetPtr<math::xform> m_X;

    static const char* GetTypeString() { return "SkeletonPose"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        TransferBlobArray(transfer, m_Count, m_X, "m_X", 16);
    }
};

// An entry is identified by its path hash alone and carries no node index. Its weight starts at 0.
struct SkeletonMaskElement {
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask {
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

} // namespace skeleton

namespace hand {

// Five fingers of three phalanges; the last entry is finger 4, phalanx 2, at 3 * 4 + 2 = 14.
constexpr uint32_t kHandBoneCount = 15;

// Finger f's phalanx p at 3 f + p; -1 where the avatar has no such bone.
struct Hand {
    // Each -1 is written out because C++ fills a short initializer list with 0, and 0 is a valid
    // node. Changing kHandBoneCount means changing this list too.
    int32_t m_HandBoneIndex[kHandBoneCount] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                               -1, -1, -1, -1, -1, -1, -1};

    static const char* GetTypeString() { return "Hand"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        TransferStaticArray(transfer, m_HandBoneIndex, "m_HandBoneIndex");
    }
    // Every bone index -1 (Hand.cpp).
    static void Construct(Hand& hand);
};

} // namespace hand

namespace human {

// Sizes the three per-bone arrays of Human, which are indexed by the HumanBone values 0 (kHips) to
// 23 (kJaw).
constexpr uint32_t kHumanBoneCount = 24;

// Two words of a layer's body mask.
struct HumanPoseMask {
    // The bit layout in HumanDescription.h runs up to bit 58, more than one 32-bit word can hold.
    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

struct Handle {
    math::xform m_X;
    uint32_t m_ParentHumanIndex = 0xffffffffu;
    uint32_t m_ID = 0xffffffffu;

    static const char* GetTypeString() { return "Handle"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

// The limits are not symmetric between the axes: X has a minimum and a maximum, while Y and Z have
// a maximum only.
struct Collider {
    math::xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;

    static const char* GetTypeString() { return "Collider"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

struct Human {
    math::xform m_RootX;
    // The human's own skeleton. The entries of m_HumanBoneIndex are nodes of this one, and the
    // poses handed to HumanIK.cpp are indexed by the same nodes.
    OffsetPtr<skeleton::Skeleton> m_Skeleton;
    // Reference pose on m_Skeleton. EyesOrigin in HumanIK.cpp takes the eyes' positions from it,
    // and falls back to the head's position when it is null.
    OffsetPtr<skeleton::SkeletonPose> m_SkeletonPose;
    OffsetPtr<hand::Hand> m_LeftHand;
    OffsetPtr<hand::Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    // Node in m_Skeleton for each HumanBone, -1 where the bone is not mapped. Test for a negative
    // value before using an entry as an index. As in Hand, the list is written out in full so that
    // no bone falls back to node 0.
    int32_t m_HumanBoneIndex[kHumanBoneCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // All zero until Construct fills in the masses, so a record that was only default-initialised
    // has no total mass to divide by.
    float m_HumanBoneMass[kHumanBoneCount] = {};
    int32_t m_ColliderIndex[kHumanBoneCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    // Multiplied by a goal's clamped position weight before it reaches StretchLimb: a weight of
    // 0.5 passes on 0.025. Hand goals use this value and foot goals use m_LegStretch.
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    // The defaults, masses normalised to sum to 1 (HumanPoseOps.cpp).
    static Human& Construct(Human& human);

    static const char* GetTypeString() { return "Human"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_RootX, "m_RootX");
        TransferOffsetPtr(transfer, m_Skeleton, "m_Skeleton", 4);
        TransferOffsetPtr(transfer, m_SkeletonPose, "m_SkeletonPose", 16);
        TransferOffsetPtr(transfer, m_LeftHand, "m_LeftHand", 4);
        TransferOffsetPtr(transfer, m_RightHand, "m_RightHand", 4);
        TransferBlobArray(transfer, m_HandlesCount, m_Handles, "m_Handles", 16);
        TransferBlobArray(transfer, m_ColliderCount, m_ColliderArray, "m_ColliderArray", 16);
        TransferStaticArray(transfer, m_HumanBoneIndex, "m_HumanBoneIndex");
        TransferStaticArray(transfer, m_HumanBoneMass, "m_HumanBoneMass");
        TransferStaticArray(transfer, m_ColliderIndex, "m_ColliderIndex");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        // The two bools before this would leave whatever is transferred next off its boundary.
        transfer.Align();
    }
};

} // namespace human

namespace animation {

struct AvatarConstant {
    OffsetPtr<skeleton::Skeleton> m_AvatarSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<skeleton::SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<human::Human> m_Human;
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    math::xform m_RootMotionBoneX;
    OffsetPtr<skeleton::Skeleton> m_RootMotionSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    static const char* GetTypeString() { return "AvatarConstant"; }
    // A human target made while writing or reading starts from the human defaults.
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        // Only the type tree pass carries the version; the reading and writing instantiations do
        // not contain this call.
        if constexpr (blob::kIsTypeTree<TransferFunction>)
            transfer.SetVersion(3);
        TransferOffsetPtr(transfer, m_AvatarSkeleton, "m_AvatarSkeleton", 4);
        TransferOffsetPtr(transfer, m_AvatarSkeletonPose, "m_AvatarSkeletonPose", 16);
        TransferOffsetPtr(transfer, m_DefaultPose, "m_DefaultPose", 16);
        TransferBlobArray(transfer, m_SkeletonNameIDCount, m_SkeletonNameIDArray,
                          "m_SkeletonNameIDArray", 4);
        // Describing a type needs no target object, so only passes over real data may allocate
        // one.
        if constexpr (!blob::kIsTypeTree<TransferFunction>) {
            // An m_Human that is already set is kept as it is; only a null one is replaced by a
            // record with defaults.
            const bool wasNull = m_Human.IsNull();
            BlobTransferContext* context = blob::Context(transfer);
            if (wasNull && context != nullptr && context->allocator != nullptr) {
                // This has to come before the TransferOffsetPtr call for m_Human, so that the
                // fields are transferred over a target that already holds the human defaults.
                human::Human* made = memory::Construct<human::Human>(*context->allocator, 16);
                // The null test stands first because Construct is handed *made. TrySet can refuse,
                // since an OffsetPtr stores a distance and the new record may lie too far away for
                // it.
                if (made != nullptr && !m_Human.TrySet(&human::Human::Construct(*made)))
                    ++context->faults; // out of the offset's reach: the blob is damaged
            }
        }
        TransferOffsetPtr(transfer, m_Human, "m_Human", 16);
        TransferBlobArray(transfer, m_HumanSkeletonIndexCount, m_HumanSkeletonIndexArray,
                          "m_HumanSkeletonIndexArray", 4);
        TransferBlobArray(transfer, m_HumanSkeletonReverseIndexCount,
                          m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray", 4);
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        TransferOffsetPtr(transfer, m_RootMotionSkeleton, "m_RootMotionSkeleton", 4);
        TransferOffsetPtr(transfer, m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose", 16);
        TransferBlobArray(transfer, m_RootMotionSkeletonIndexCount, m_RootMotionSkeletonIndexArray,
                          "m_RootMotionSkeletonIndexArray", 4);
        transfer.Align();
    }
};

struct LayerConstant {
    // All ones means the layer runs no state machine, and ValidateControllerConstant then skips
    // its other index check. Any other value must be below
    // ControllerConstant::m_StateMachineCount.
    uint32_t m_StateMachineIndex = 0xffffffffu;
    // Must be below the m_MotionSetCount of the machine the layer names. It is not checked for a
    // layer without a machine.
    uint32_t m_StateMachineMotionSetIndex = 0;
    human::HumanPoseMask m_BodyMask;
    OffsetPtr<skeleton::SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0.0f;
    // Starts false here, but SetLayerConstantDefaults turns it on, so a layer from
    // CreateLayerConstant has an IK pass and a plainly constructed one has not.
    bool m_IKPass = false;
    bool m_SyncedLayerAffectsTiming = false;
};

// A layer as a controller blob starts it before its fields are read: no body or skeleton mask,
// override blending, with an IK pass.
inline void SetLayerConstantDefaults(LayerConstant& layer) {
    layer.m_BodyMask = {};
    layer.m_SkeletonMask.Set(nullptr);
    layer.m_LayerBlendingMode = 0;
    layer.m_IKPass = true;
    layer.m_SyncedLayerAffectsTiming = false;
}
// A layer with those defaults from the allocator, or null when it has no memory left.
LayerConstant* CreateLayerConstant(memory::Allocator& allocator, uint32_t alignment);

struct ControllerConstant {
    uint32_t m_LayerCount = 0;
    // An array of offsets to records, so there are two levels that can be null: the array itself
    // and each entry. ValidateControllerConstant tests both, here and for the state machines.
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    // Layers refer to machines by index into this array, so several layers can share one machine
    // and differ only in motion set.
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    // The parameters' default values, one slot per entry of m_Values by type.
    OffsetPtr<ValueArray> m_DefaultValues;
};

// One controller clip: its muscle clip (null when the clip is missing) first.
struct AnimationSetClip {
    const ClipMuscleConstant* m_Clip = nullptr;
    uint32_t m_CurveCount = 0;
};

// The controller's clip table, per layer the mask of values the layer may write, and the
// evaluated value of each controller parameter (-1 when no curve drives it).
struct AnimationSet {
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_Clips = nullptr;
    uint32_t m_LayerCount = 0;
    ValueArrayMask** m_LayerMasks = nullptr;
    uint32_t m_ParameterCount = 0;
    int32_t* m_ParameterIndexArray = nullptr;
};

} // namespace animation

// Blend trees.
enum BlendTreeType : uint32_t {
    kSimple1D = 0,
    kSimpleDirectional2D = 1,
    kFreeformDirectional2D = 2,
    kFreeformCartesian2D = 3,
};

struct Vector2Record {
    float x = 0.0f;
    float y = 0.0f;
};

struct Blend1dDataConstant {
    uint32_t m_ChildThresholdCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;
};

struct MotionNeighborList {
    uint32_t m_NeighborCount = 0;
    OffsetPtr<uint32_t> m_NeighborArray;
};

// Pair (i, j) of n children at i + j n.
struct Blend2dDataConstant {
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<Vector2Record> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    // With n = 4 children a pair array has 16 entries. Pair (1, 2) is entry 1 + 2 * 4 = 9 and pair
    // (2, 1) is entry 6, so the order within a pair matters.
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2Record> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

struct BlendTreeNodeConstant {
    uint32_t m_BlendType = kSimple1D;
    uint32_t m_BlendEventID = 0xffffffffu;
    uint32_t m_BlendEventYID = 0xffffffffu;
    uint32_t m_ChildCount = 0;
    // Positions in the m_NodeArray of the tree that owns this node, not pointers to nodes.
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    // Both clip fields start at all ones, so a node that was given no clip does not name clip 0.
    uint32_t m_ClipID = 0xffffffffu;
    uint32_t m_ClipIndex = 0xffffffffu;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
};

// Node 0 is the root; a node's children come after it.
struct BlendTreeConstant {
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
};

// State machines.
struct ConditionConstant {
    uint32_t m_ConditionMode = 0;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
};

struct TransitionConstant {
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = false;
    bool m_CanTransitionToSelf = false;
};

struct LeafInfoConstant {
    // With m_IndexOffset 4 and m_Count 3 the leaves cover clips 4, 5 and 6 of the animation set.
    // ValidateStateMachineClips checks that this range ends inside the set.
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

struct StateConstant {
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    uint32_t m_BlendTreeConstantIndexCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    // Each entry covers its own range of clips, and all of them must fit the controller's one
    // animation set.
    uint32_t m_LeafInfoCount = 0;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeConstantCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = false;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant {
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    // These transitions belong to the machine itself and are counted apart from those each state
    // lists.
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0;
    // Upper bound for a layer's m_StateMachineMotionSetIndex. It starts at 0, so until it is set
    // ValidateControllerConstant refuses any layer that names this machine.
    uint32_t m_MotionSetCount = 0;
};

} // namespace tendrix

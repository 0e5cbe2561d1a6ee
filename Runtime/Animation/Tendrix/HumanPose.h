#pragma once
// The pose of a humanoid as blobs store it: the root transform, look-at target, four IK
// goals, both hands and the 52 body degrees of freedom.

#include <cstdint>

#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Xform.h"

namespace tendrix {
namespace human {

constexpr uint32_t kGoalCount = 4;
constexpr uint32_t kHumanDoFCount = 52;
constexpr uint32_t kHandDoFCount = 20;

struct HumanGoal {
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
    }
};

struct HandPose {
    math::xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    // m_GrabX the identity, every other value 0 (Hand.cpp).
    static void Construct(HandPose& pose);
    // The 20 finger muscles only.
    static void CopyMuscles(const HandPose& source, HandPose& destination);

    static const char* GetTypeString() { return "HandPose"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_GrabX, "m_GrabX");
        TransferStaticArray(transfer, m_DoFArray, "m_DoFArray");
        transfer.Transfer(m_Override, "m_Override");
        transfer.Transfer(m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(m_InOut, "m_InOut");
        transfer.Transfer(m_Grab, "m_Grab");
    }
};

struct HumanPoseMask;

struct HumanPose {
    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kHumanDoFCount] = {};

    static const char* GetTypeString() { return "HumanPose"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
        TransferStaticArray(transfer, m_GoalArray, "m_GoalArray");
        transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(m_RightHandPose, "m_RightHandPose");
        TransferStaticArray(transfer, m_DoFArray, "m_DoFArray");
    }

    // The pose algebra of the run time (HumanPoseOps.cpp): transforms by transform algebra,
    // muscles by plain arithmetic; goal weights, look-at members and the hands' grab values
    // are left alone.
    static HumanPose& Construct(HumanPose& pose);
    static void Reset(HumanPose& pose);
    static void Copy(HumanPose& destination, const HumanPose& source, bool musclesOnly);
    static void MaskedCopy(HumanPose& destination, const HumanPose& source,
                           const HumanPoseMask& mask);
    static void Add(HumanPose& output, const HumanPose& a, const HumanPose& b);
    // a relative to b.
    static void Subtract(HumanPose& output, const HumanPose& a, const HumanPose& b);
    static void Weight(HumanPose& output, const HumanPose& source, float weight);
    static void Blend(HumanPose& output, const HumanPose* const* poses, const float* weights,
                      uint32_t count);
    static void BlendLayerOverride(HumanPose& destination, const HumanPose& source, float weight,
                                   const HumanPoseMask& mask);
    static void BlendLayerAdditive(HumanPose& destination, const HumanPose& source, float weight,
                                   const HumanPoseMask& mask);
    static void Mirror(HumanPose& pose);
};

} // namespace human
} // namespace tendrix

/*
 * The root struct points to a Clip, and its m_IndexArray ties fixed values to curve numbers in
 * that clip. Each struct's Transfer names its fields to whatever transfer object it is given, and
 * structs held by value or by offset pointer are passed on in the same walk. Transfer does not
 * check the indexes, so ValidateIndexArray has to run after a read and before sampling uses them.
 */
#pragma once
// The muscle clip: the part of an animation clip the animator evaluates, a blob rooted in a
// ClipMuscleConstant inside the clip's chained allocator. Curves come in three encodings,
// numbered in one sequence: streamed (keyframe words), dense (sampled frames), constant.

#include <cstdint>

#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/HumanPose.h"
#include "Animation/Tendrix/ValueArrayConstant.h"
#include "Animation/Tendrix/Xform.h"

namespace tendrix {
namespace animation {

// The fixed clip values of the skeletal system (root and motion transforms, human values).
constexpr uint32_t kClipIndexCount = 134;

// dataSize counts 32-bit words, not bytes. A frame is a time word, a key count and five words per
// key (curve number, four cubic coefficients), so a frame with 3 keys takes 2 + 3 * 5 = 17 words.
struct StreamedClip {
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;

    static const char* GetTypeString() { return "StreamedClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        TransferBlobArray(transfer, dataSize, data, "data", 4);
        transfer.Transfer(curveCount, "curveCount");
    }
};

// Samples lie frame after frame: curve c of frame f is at f * m_CurveCount + c, so with 4 curves,
// curve 1 of frame 2 is sample 9. When frames times curves exceeds m_SampleArraySize, the sampler
// gives 0 for these curves.
struct DenseClip {
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    // Time of frame 0, in the unit of the sample time: with begin 1.0 and rate 30, time 1.5 falls
    // on frame 15.
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;

    static const char* GetTypeString() { return "DenseClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        TransferBlobArray(transfer, m_SampleArraySize, m_SampleArray, "m_SampleArray", 4);
    }
};

struct ConstantClip {
    // One float per curve, so this is also the number of constant curves.
    uint32_t dataSize = 0;
    OffsetPtr<float> data;

    static const char* GetTypeString() { return "ConstantClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        TransferBlobArray(transfer, dataSize, data, "data", 4);
    }
};

// With 3 streamed, 4 dense and 2 constant curves, indexes 0-2 are streamed, 3-6 dense and 7-8
// constant. Changing one count therefore shifts the indexes of the encodings after it.
struct Clip {
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    static const char* GetTypeString() { return "Clip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_ConstantClip, "m_ConstantClip");
        TransferOffsetPtr(transfer, m_Binding, "m_Binding", 4);
    }
    // Streamed, dense and constant curves together.
    uint64_t GetCurveCount() const {
        // Widening the first term makes the whole sum 64-bit. Three large 32-bit counts could
        // otherwise wrap to a small total, and ValidateIndexArray would clear good entries.
        return uint64_t(m_StreamedClip.curveCount) + m_DenseClip.m_CurveCount +
               m_ConstantClip.dataSize;
    }
};

struct ValueDelta {
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static const char* GetTypeString() { return "ValueDelta"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

struct ClipMuscleConstant {
    ClipMuscleConstant();

    human::HumanPose m_DeltaPose;
    math::xform m_StartX;
    math::xform m_LeftFootStartX;
    math::xform m_RightFootStartX;
    // Start and stop are stored unadjusted; the root motion code applies the offset, level and
    // flags to both before it joins a loop's end to its start.
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    // In degrees about the y axis.
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    // Entry 0 at -1 means that the clip gives no generic root motion.
    int32_t m_IndexArray[kClipIndexCount];
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    // On by default: the start height is subtracted from the motion height before m_Level is
    // added.
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // After a read: every m_IndexArray entry is -1 or names a curve of the clip; others are
    // reported and cleared. False when any entry had to be cleared.
    bool ValidateIndexArray();
};

// The order of these calls is the field order for every kind of transfer, so adding, moving or
// dropping one changes the layout.
template <class TransferFunction> void ClipMuscleConstant::Transfer(TransferFunction& transfer) {
    // Being constexpr, the test compiles SetVersion only for type tree transfers; other transfer
    // classes need not have it.
    if constexpr (blob::kIsTypeTree<TransferFunction>)
        transfer.SetVersion(2);
    transfer.Transfer(m_DeltaPose, "m_DeltaPose");
    transfer.Transfer(m_StartX, "m_StartX");
    transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
    transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
    transfer.Transfer(m_MotionStartX, "m_MotionStartX");
    transfer.Transfer(m_MotionStopX, "m_MotionStopX");
    transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
    TransferOffsetPtr(transfer, m_Clip, "m_Clip", 4);
    transfer.Transfer(m_StartTime, "m_StartTime");
    transfer.Transfer(m_StopTime, "m_StopTime");
    transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
    transfer.Transfer(m_Level, "m_Level");
    transfer.Transfer(m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
    TransferStaticArray(transfer, m_IndexArray, "m_IndexArray");
    TransferBlobArray(transfer, m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta", 4);
    transfer.Transfer(m_Mirror, "m_Mirror");
    transfer.Transfer(m_LoopTime, "m_LoopTime");
    transfer.Transfer(m_LoopBlend, "m_LoopBlend");
    transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
    transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
    transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
    // The flags need not end on an aligned position, so the run is closed here before anything
    // that follows.
    transfer.Align();
}

} // namespace animation
} // namespace tendrix

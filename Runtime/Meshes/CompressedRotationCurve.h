#pragma once
// Compressed rotation curves of animation clips: key times in hundredths of a second as
// deltas, values as 32-bit packed quaternions, slopes as 6-bit floats over their range.

#include "Core/Math/AnimationCurve.h"
#include "Meshes/CompressedMesh.h"

#include <string>

// A rotation curve with the path of the transform it drives.
struct RotationCurveRecord {
    std::string path;
    AnimationCurveQuat curve;
};

struct CompressedAnimationCurve {
    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Align();
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

    static void CompressRotationCurve(CompressedAnimationCurve& out, const RotationCurveRecord& in);
    // False (logged, `out` left empty) when the stored vectors do not hold what they claim.
    static bool DecompressRotationCurve(const CompressedAnimationCurve& in,
                                        RotationCurveRecord& out);
    static void PackTimes(PackedIntVector& out, const KeyframeQuat* keys, int count);
    // Times of the stored count of keys, written into `keys` (sized by the caller).
    static void UnpackTimes(const PackedIntVector& times, KeyframeQuat* keys);
};

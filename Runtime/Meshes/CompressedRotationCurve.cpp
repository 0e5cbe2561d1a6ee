/*
 * Converts rotation curves to and from bit-packed vectors: key times as integer deltas, values as
 * 32-bit quaternions, and slopes as coarse floats over one shared range. Compression stores out
 * slopes only when some key's differ from its in slopes, and decompression tells the two layouts
 * apart by the slope count alone. The number of times fixes the number of keys, and the other
 * vectors are checked against it before anything is unpacked.
 */
#include "Meshes/CompressedRotationCurve.h"

#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSlopeBits = 6;

// Exact comparison: a slope pair that differs at all makes the whole curve store both sets.
bool SameSlopes(const KeyframeQuat& key) {
    return key.inSlope.x == key.outSlope.x && key.inSlope.y == key.outSlope.y &&
           key.inSlope.z == key.outSlope.z && key.inSlope.w == key.outSlope.w;
}

void StoreQuat(float* out, const Quaternionf& q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

Quaternionf LoadQuat(const float* in) {
    Quaternionf q;
    q.x = in[0];
    q.y = in[1];
    q.z = in[2];
    q.w = in[3];
    return q;
}

} // namespace

void CompressedAnimationCurve::PackTimes(PackedIntVector& out, const KeyframeQuat* keys,
                                         int count) {
    // Starts at 0, so only negative times cause a shift. It keeps the value cast to unsigned below
    // from being negative.
    float lowest = 0.0f;
    for (int i = 0; i < count; ++i)
        lowest = std::min(lowest, keys[i].time);
    std::vector<uint32_t> deltas(static_cast<size_t>(std::max(count, 0)));
    uint32_t previous = 0;
    for (int i = 0; i < count; ++i) {
        // Times are truncated to hundredths. Keys at 0, 0.5 and 1.25 become 0, 50 and 125, stored
        // as the deltas 0, 50 and 75 in 7 bits each.
        const uint32_t absolute = static_cast<uint32_t>((keys[i].time - lowest) * 100.0f);
        deltas[size_t(i)] = absolute - previous;
        previous = absolute;
    }
    out.PackInts(deltas.data(), count);
}

void CompressedAnimationCurve::UnpackTimes(const PackedIntVector& times, KeyframeQuat* keys) {
    std::vector<uint32_t> deltas(times.m_NumItems);
    times.UnpackInts(deltas.data());
    uint32_t sum = 0;
    for (size_t i = 0; i < deltas.size(); ++i) {
        // Unsigned addition undoes the subtraction in PackTimes, even where a delta wrapped
        // around.
        sum += deltas[i];
        keys[i].time = static_cast<float>(double(sum) * 0.01);
    }
}

void CompressedAnimationCurve::CompressRotationCurve(CompressedAnimationCurve& out,
                                                     const RotationCurveRecord& in) {
    const int count = in.curve.GetKeyCount();
    const KeyframeQuat* keys = count > 0 ? &in.curve.GetKey(0) : nullptr;
    PackTimes(out.m_Times, keys, count);
    std::vector<float> values(size_t(count) * 4), slopes(size_t(count) * 8);
    bool smooth = true;
    for (int i = 0; i < count; ++i) {
        StoreQuat(&values[size_t(i) * 4], keys[i].value);
        StoreQuat(&slopes[size_t(i) * 4], keys[i].inSlope);
        // All in slopes come first, then all out slopes, so a smooth curve can drop the second
        // half just by passing a smaller count.
        StoreQuat(&slopes[size_t(count + i) * 4], keys[i].outSlope);
        smooth = smooth && SameSlopes(keys[i]);
    }
    out.m_Values.PackQuaternions(values.data(), count);
    // Three smooth keys store 12 floats, otherwise 24.
    const int slopeCount = smooth ? count * 4 : count * 8;
    out.m_Slopes.PackFloats(slopes.data(), 1, 4, slopeCount, kSlopeBits, false);
    out.m_PreInfinity = in.curve.m_PreInfinity;
    out.m_PostInfinity = in.curve.m_PostInfinity;
    out.m_Path = in.path;
}

bool CompressedAnimationCurve::DecompressRotationCurve(const CompressedAnimationCurve& in,
                                                       RotationCurveRecord& out) {
    const uint32_t count = in.m_Times.m_NumItems;
    // The vectors come from downloaded clips: each must hold its items, and the values and
    // slopes must belong to the keys.
    if (!in.m_Times.IsConsistent() || !in.m_Values.IsConsistent() || !in.m_Slopes.IsConsistent() ||
        in.m_Values.m_NumItems != count ||
        (in.m_Slopes.m_NumItems != count * 4 && in.m_Slopes.m_NumItems != count * 8) ||
        count > (1u << 24)) {
        ONDRA_ERROR("Compressed rotation curve does not match its keys");
        // A refused curve is left without keys, while its path stays as it was.
        out.curve.Assign(nullptr, nullptr);
        return false;
    }
    std::vector<KeyframeQuat> keys(count);
    UnpackTimes(in.m_Times, keys.data());
    std::vector<float> values(size_t(count) * 4), slopes(in.m_Slopes.m_NumItems);
    in.m_Values.UnpackQuaternions(values.data());
    if (!slopes.empty())
        in.m_Slopes.UnpackFloats(slopes.data(), 1, 4, 0, -1);
    // For an empty curve both counts are 0 and this is true, but the loop below then has nothing
    // to read.
    const bool separate = in.m_Slopes.m_NumItems == count * 8;
    for (uint32_t i = 0; i < count; ++i) {
        keys[i].value = LoadQuat(&values[size_t(i) * 4]);
        keys[i].inSlope = LoadQuat(&slopes[size_t(i) * 4]);
        // When only one set was stored, the in slope serves on both sides of the key.
        keys[i].outSlope = separate ? LoadQuat(&slopes[size_t(i + count) * 4]) : keys[i].inSlope;
    }
    out.curve.Assign(keys.data(), keys.data() + keys.size());
    out.curve.m_PreInfinity = in.m_PreInfinity;
    out.curve.InvalidateCache();
    out.curve.m_PostInfinity = in.m_PostInfinity;
    out.curve.InvalidateCache();
    out.path = in.m_Path;
    return true;
}

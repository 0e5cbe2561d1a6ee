#include "Animation/Tendrix/ClipSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tendrix {
namespace {

constexpr uint32_t kFrameHeaderWords = 2;
constexpr uint32_t kKeyWords = 5;

float WordAsFloat(uint32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

// Reads the frames due at time t into the cache, stopping at the end of the data or at a
// frame that runs past it.
void SeekStreamed(const animation::StreamedClip& streamed, float t, ClipMemory& memory) {
    if (t == memory.m_Time)
        return;
    if (t < memory.m_Time) {
        memory.m_Time = -INFINITY;
        memory.m_ReadPosition = 0;
    }
    const uint32_t* data = streamed.data.Get();
    const uint32_t words = streamed.dataSize;
    uint32_t at = memory.m_ReadPosition / 4;
    while (data != nullptr && at + kFrameHeaderWords <= words) {
        const float frameTime = WordAsFloat(data[at]);
        if (!(frameTime <= t))
            break;
        const uint32_t keys = data[at + 1];
        if (uint64_t(keys) * kKeyWords > uint64_t(words - at - kFrameHeaderWords))
            break;
        const uint32_t* key = data + at + kFrameHeaderWords;
        for (uint32_t k = 0; k < keys; ++k, key += kKeyWords) {
            const uint32_t curve = key[0];
            if (curve >= memory.m_StreamedCurveCount)
                continue;
            StreamedCurveKey& entry = memory.m_Curves[curve];
            entry.m_Time = frameTime;
            entry.m_A = WordAsFloat(key[1]);
            entry.m_B = WordAsFloat(key[2]);
            entry.m_C = WordAsFloat(key[3]);
            entry.m_D = WordAsFloat(key[4]);
        }
        at += kFrameHeaderWords + keys * kKeyWords;
    }
    memory.m_ReadPosition = at * 4;
    memory.m_Time = t;
}

float StreamedValue(const StreamedCurveKey& key, float t) {
    const float u = t - key.m_Time;
    return ((key.m_A * u + key.m_B) * u + key.m_C) * u + key.m_D;
}

// The two frames around time t and the fraction between them; false without usable frames.
bool DenseFrames(const animation::DenseClip& dense, float t, uint32_t& i0, uint32_t& i1, float& r) {
    const int32_t frames = dense.m_FrameCount;
    if (frames <= 0 || dense.m_CurveCount == 0 || dense.m_SampleArray.IsNull() ||
        uint64_t(frames) * dense.m_CurveCount > dense.m_SampleArraySize)
        return false;
    // Clamped before the conversion, so no time overflows the frame number.
    const float f =
        std::clamp((t - dense.m_BeginTime) * dense.m_SampleRate, -2.0f, float(frames) + 1.0f);
    const float whole = std::trunc(f);
    r = f - whole;
    const int32_t n = static_cast<int32_t>(whole);
    i0 = static_cast<uint32_t>(std::clamp(n, 0, frames - 1));
    i1 = static_cast<uint32_t>(std::clamp(n + 1, 0, frames - 1));
    return true;
}

} // namespace

ClipMemory* CreateClipMemory(const animation::Clip& clip, uint32_t totalCurveCount,
                             memory::Allocator& allocator) {
    ClipMemory* memory = memory::Construct<ClipMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    const uint64_t fixed = uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount;
    memory->m_ConstantCurveCount =
        totalCurveCount > fixed ? static_cast<uint32_t>(totalCurveCount - fixed) : 0;
    memory->m_Curves =
        memory::ConstructArray<StreamedCurveKey>(allocator, clip.m_StreamedClip.curveCount);
    memory->m_StreamedCurveCount = memory->m_Curves != nullptr ? clip.m_StreamedClip.curveCount : 0;
    memory->m_Time = -INFINITY;
    memory->m_ReadPosition = 0;
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator) {
    if (memory == nullptr)
        return;
    memory::Free(memory->m_Curves, allocator);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator) {
    ClipOutput* output = memory::Construct<ClipOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    output->m_Values = memory::ConstructArray<float>(allocator, curveCount);
    output->m_Count = output->m_Values != nullptr ? curveCount : 0;
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator) {
    if (output == nullptr)
        return;
    memory::Free(output->m_Values, allocator);
    allocator.Deallocate(output);
}

void SampleClip(const animation::Clip& clip, float time, ClipMemory& memory, ClipOutput& output) {
    float* out = output.m_Values;
    uint32_t at = 0;
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (streamed != 0) {
        SeekStreamed(clip.m_StreamedClip, time, memory);
        for (uint32_t i = 0; i < streamed && at < output.m_Count; ++i, ++at)
            out[at] =
                i < memory.m_StreamedCurveCount ? StreamedValue(memory.m_Curves[i], time) : 0.0f;
    }
    const animation::DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount != 0) {
        uint32_t i0 = 0, i1 = 0;
        float r = 0.0f;
        const bool usable = DenseFrames(dense, time, i0, i1, r);
        const float* s = dense.m_SampleArray.Get();
        const uint32_t n = dense.m_CurveCount;
        for (uint32_t c = 0; c < n && at < output.m_Count; ++c, ++at) {
            if (!usable) {
                out[at] = 0.0f;
                continue;
            }
            const float a = s[i0 * n + c];
            out[at] = a + (s[i1 * n + c] - a) * r;
        }
    }
    const uint32_t constants = std::min(memory.m_ConstantCurveCount, clip.m_ConstantClip.dataSize);
    const float* values = clip.m_ConstantClip.data.Get();
    for (uint32_t i = 0; i < constants && at < output.m_Count; ++i, ++at)
        out[at] = values[i];
}

float SampleClipCurve(const animation::Clip& clip, float time, ClipMemory& memory, uint32_t index) {
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (index < streamed) {
        SeekStreamed(clip.m_StreamedClip, time, memory);
        return index < memory.m_StreamedCurveCount ? StreamedValue(memory.m_Curves[index], time)
                                                   : 0.0f;
    }
    index -= streamed;
    const animation::DenseClip& dense = clip.m_DenseClip;
    if (index < dense.m_CurveCount) {
        uint32_t i0 = 0, i1 = 0;
        float r = 0.0f;
        if (!DenseFrames(dense, time, i0, i1, r))
            return 0.0f;
        const float* s = dense.m_SampleArray.Get();
        const float a = s[i0 * dense.m_CurveCount + index];
        return a + (s[i1 * dense.m_CurveCount + index] - a) * r;
    }
    index -= dense.m_CurveCount;
    return index < clip.m_ConstantClip.dataSize ? clip.m_ConstantClip.data[index] : 0.0f;
}

} // namespace tendrix

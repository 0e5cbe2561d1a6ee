#include "Animation/Tendrix/ClipSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <xmmintrin.h>

namespace tendrix {
namespace {

constexpr uint32_t kFrameHeaderWords = 2;
constexpr uint32_t kKeyWords = 5;
constexpr uint32_t kPrefetchWords = 64; // how far ahead of the frame being read

float WordAsFloat(uint32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

// Writes one frame's keys into the cache entries; keys naming no curve are skipped.
void DecodeFrame(const uint32_t* frame, ClipMemory& memory) {
    const float frameTime = WordAsFloat(frame[0]);
    const uint32_t keys = frame[1];
    const uint32_t* key = frame + kFrameHeaderWords;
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
}

// True when the frame's keys name the curves first to curves - 1 in order.
bool KeysInOrder(const uint32_t* frame, uint32_t first, uint32_t curves) {
    const uint32_t* key = frame + kFrameHeaderWords + first * kKeyWords;
    uint32_t differ = 0;
    for (uint32_t k = first; k < curves; ++k, key += kKeyWords)
        differ |= key[0] ^ k;
    return differ == 0;
}

void ForgetDeferred(ClipMemory& memory) {
    memory.m_DeferredBase = kNoDeferredFrame;
    memory.m_DeferredTop = kNoDeferredFrame;
    memory.m_DeferredTopChecked = false;
}

// Writes the deferred frames into the cache entries, oldest first.
void WriteDeferred(ClipMemory& memory) {
    if (memory.m_DeferredBase != kNoDeferredFrame)
        DecodeFrame(memory.m_DeferredData + memory.m_DeferredBase, memory);
    if (memory.m_DeferredTop != kNoDeferredFrame)
        DecodeFrame(memory.m_DeferredData + memory.m_DeferredTop, memory);
    ForgetDeferred(memory);
}

// The top frame's key order holds: it covers every entry, so the base is dropped. The frames
// confirmed one after the other from the start of the stream need no check when read again.
void ConfirmDeferredTop(ClipMemory& memory) {
    memory.m_DeferredBase = kNoDeferredFrame;
    memory.m_DeferredTopChecked = true;
    if (memory.m_DeferredTop == memory.m_ConfirmedEnd)
        memory.m_ConfirmedEnd =
            memory.m_DeferredTop + kFrameHeaderWords + memory.m_StreamedCurveCount * kKeyWords;
}

// Confirms the top frame's key order, or writes the deferred frames into the entries when it
// does not hold.
void CheckDeferredTop(ClipMemory& memory) {
    if (memory.m_DeferredTop == kNoDeferredFrame || memory.m_DeferredTopChecked)
        return;
    if (KeysInOrder(memory.m_DeferredData + memory.m_DeferredTop, 0, memory.m_StreamedCurveCount)) {
        ConfirmDeferredTop(memory);
    } else {
        WriteDeferred(memory);
    }
}

// A frame with one key per cached curve: kept where it lies, its key order confirmed later.
void DeferFrame(ClipMemory& memory, uint32_t at) {
    CheckDeferredTop(memory);
    memory.m_DeferredBase = memory.m_DeferredTop; // a confirmed frame or none
    memory.m_DeferredTop = at;
    memory.m_DeferredTopChecked = false;
    if (at < memory.m_ConfirmedEnd)
        ConfirmDeferredTop(memory);
}

// Reads the frames due at time t into the cache, stopping at the end of the data or at a
// frame that runs past it.
void SeekStreamedClip(const animation::StreamedClip& streamed, float t, ClipMemory& memory) {
    if (t == memory.m_Time)
        return;
    // Earlier than the cache, or either time NaN: the cache restarts, so a NaN time once
    // sampled does not keep later frames for every earlier time after it.
    if (!(t > memory.m_Time)) {
        memory.m_Time = -INFINITY;
        memory.m_ReadPosition = 0;
    }
    const uint32_t* data = streamed.data.Get();
    const uint32_t words = streamed.dataSize;
    if (memory.m_DeferredData != data) {
        // Frames of other data are not this clip's: the entries keep what they hold.
        ForgetDeferred(memory);
        memory.m_DeferredData = data;
        memory.m_ConfirmedEnd = 0;
    }
    // Read from elsewhere than the start or where the last seek stopped, the frames met need
    // not be those confirmed.
    if (memory.m_ReadPosition != 0 && memory.m_ReadPosition != memory.m_LeftPosition)
        memory.m_ConfirmedEnd = 0;
    const uint32_t curves = memory.m_StreamedCurveCount;
    uint32_t at = memory.m_ReadPosition / 4;
    while (data != nullptr && at + kFrameHeaderWords <= words) {
        if (words - at > kPrefetchWords)
            __builtin_prefetch(data + at + kPrefetchWords);
        const float frameTime = WordAsFloat(data[at]);
        if (!(frameTime <= t))
            break;
        const uint32_t keys = data[at + 1];
        if (uint64_t(keys) * kKeyWords > uint64_t(words - at - kFrameHeaderWords))
            break;
        if (keys == curves && curves != 0) {
            DeferFrame(memory, at);
        } else {
            WriteDeferred(memory);
            DecodeFrame(data + at, memory);
            if (at == memory.m_ConfirmedEnd)
                memory.m_ConfirmedEnd = at + kFrameHeaderWords + keys * kKeyWords;
        }
        at += kFrameHeaderWords + keys * kKeyWords;
    }
    memory.m_ReadPosition = at * 4;
    memory.m_LeftPosition = memory.m_ReadPosition;
    memory.m_Time = t;
}

float Cubic(float a, float b, float c, float d, float u) {
    return ((a * u + b) * u + c) * u + d;
}

__m128 Cubic(__m128 a, __m128 b, __m128 c, __m128 d, __m128 u) {
    __m128 v = _mm_add_ps(_mm_mul_ps(a, u), b);
    v = _mm_add_ps(_mm_mul_ps(v, u), c);
    return _mm_add_ps(_mm_mul_ps(v, u), d);
}

float StreamedValue(const StreamedCurveKey& key, float t) {
    return Cubic(key.m_A, key.m_B, key.m_C, key.m_D, t - key.m_Time);
}

// The first count curves' values from the cache entries, four at a time.
void EntryValues(const StreamedCurveKey* entries, float t, float* out, uint32_t count) {
    const __m128 time = _mm_set1_ps(t);
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const StreamedCurveKey* e = entries + i;
        __m128 a = _mm_loadu_ps(&e[0].m_A);
        __m128 b = _mm_loadu_ps(&e[1].m_A);
        __m128 c = _mm_loadu_ps(&e[2].m_A);
        __m128 d = _mm_loadu_ps(&e[3].m_A);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        const __m128 start = _mm_setr_ps(e[0].m_Time, e[1].m_Time, e[2].m_Time, e[3].m_Time);
        _mm_storeu_ps(out + i, Cubic(a, b, c, d, _mm_sub_ps(time, start)));
    }
    for (; i < count; ++i)
        out[i] = StreamedValue(entries[i], t);
}

// The first count curves' values from a frame keying every curve in order, four at a time.
// With check, also confirms that order for those keys (false when it does not hold: out is
// then not usable).
template <bool check> bool FrameValues(const uint32_t* frame, float t, float* out, uint32_t count) {
    const float scalarU = t - WordAsFloat(frame[0]);
    const __m128 u = _mm_set1_ps(scalarU);
    const uint32_t* key = frame + kFrameHeaderWords;
    uint32_t differ = 0;
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4, key += 4 * kKeyWords) {
        if constexpr (check)
            differ |= (key[0] ^ i) | (key[kKeyWords] ^ (i + 1)) | (key[2 * kKeyWords] ^ (i + 2)) |
                      (key[3 * kKeyWords] ^ (i + 3));
        const float* k = reinterpret_cast<const float*>(key + 1);
        __m128 a = _mm_loadu_ps(k);
        __m128 b = _mm_loadu_ps(k + kKeyWords);
        __m128 c = _mm_loadu_ps(k + 2 * kKeyWords);
        __m128 d = _mm_loadu_ps(k + 3 * kKeyWords);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_ps(out + i, Cubic(a, b, c, d, u));
    }
    for (; i < count; ++i, key += kKeyWords) {
        if constexpr (check)
            differ |= key[0] ^ i;
        out[i] = Cubic(WordAsFloat(key[1]), WordAsFloat(key[2]), WordAsFloat(key[3]),
                       WordAsFloat(key[4]), scalarU);
    }
    return differ == 0;
}

// The first count streamed curves' values after a seek (count within the cache).
void SampleStreamedClip(float t, ClipMemory& memory, float* out, uint32_t count) {
    if (memory.m_DeferredTop != kNoDeferredFrame) {
        const uint32_t* frame = memory.m_DeferredData + memory.m_DeferredTop;
        if (memory.m_DeferredTopChecked) {
            FrameValues<false>(frame, t, out, count);
            return;
        }
        if (FrameValues<true>(frame, t, out, count) &&
            KeysInOrder(frame, count, memory.m_StreamedCurveCount)) {
            ConfirmDeferredTop(memory);
            return;
        }
        WriteDeferred(memory);
    }
    EntryValues(memory.m_Curves, t, out, count);
}

float StreamedCurveValue(float t, ClipMemory& memory, uint32_t index) {
    CheckDeferredTop(memory);
    if (memory.m_DeferredTop == kNoDeferredFrame)
        return StreamedValue(memory.m_Curves[index], t);
    const uint32_t* frame = memory.m_DeferredData + memory.m_DeferredTop;
    const uint32_t* key = frame + kFrameHeaderWords + index * kKeyWords;
    return Cubic(WordAsFloat(key[1]), WordAsFloat(key[2]), WordAsFloat(key[3]), WordAsFloat(key[4]),
                 t - WordAsFloat(frame[0]));
}

// The two frames around time t and the fraction between them; false without usable frames.
bool LocateDenseClipFrames(const animation::DenseClip& dense, float t, uint32_t& i0, uint32_t& i1,
                           float& r) {
    const int32_t frames = dense.m_FrameCount;
    if (frames <= 0 || dense.m_CurveCount == 0 || dense.m_SampleArray.IsNull() ||
        uint64_t(frames) * dense.m_CurveCount > dense.m_SampleArraySize)
        return false;
    // Clamped before the conversion, so no time overflows the frame number; a NaN time
    // keeps its NaN fraction over frame 0 rather than converting NaN to a frame.
    const float f =
        std::clamp((t - dense.m_BeginTime) * dense.m_SampleRate, -2.0f, float(frames) + 1.0f);
    const float whole = std::trunc(f);
    r = f - whole;
    const int32_t n = std::isnan(whole) ? 0 : static_cast<int32_t>(whole);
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
        SeekStreamedClip(clip.m_StreamedClip, time, memory);
        const uint32_t count = std::min(streamed, output.m_Count);
        const uint32_t cached = std::min(count, memory.m_StreamedCurveCount);
        SampleStreamedClip(time, memory, out, cached);
        std::fill(out + cached, out + count, 0.0f);
        at = count;
    }
    const animation::DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount != 0) {
        uint32_t i0 = 0, i1 = 0;
        float r = 0.0f;
        const bool usable = LocateDenseClipFrames(dense, time, i0, i1, r);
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
        SeekStreamedClip(clip.m_StreamedClip, time, memory);
        return index < memory.m_StreamedCurveCount ? StreamedCurveValue(time, memory, index) : 0.0f;
    }
    index -= streamed;
    const animation::DenseClip& dense = clip.m_DenseClip;
    if (index < dense.m_CurveCount) {
        uint32_t i0 = 0, i1 = 0;
        float r = 0.0f;
        if (!LocateDenseClipFrames(dense, time, i0, i1, r))
            return 0.0f;
        const float* s = dense.m_SampleArray.Get();
        const float a = s[i0 * dense.m_CurveCount + index];
        return a + (s[i1 * dense.m_CurveCount + index] - a) * r;
    }
    index -= dense.m_CurveCount;
    return index < clip.m_ConstantClip.dataSize ? clip.m_ConstantClip.data[index] : 0.0f;
}

} // namespace tendrix

#pragma once

// Keyframed functions of time, evaluated by cubic Hermite segments. Each curve keeps two
// one-segment caches (one for wrapped, one for clamped evaluation), so evaluating at nearby
// times costs two comparisons and a cubic. Evaluation writes a cache: one curve must not be
// evaluated from two threads at once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "Core/Containers/DynamicArray.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Keyframe.h"

// How a curve continues before its first and after its last key.
enum CurveWrapMode : int32_t {
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2,
};

// One cached segment: value = ((a x + b) x + c) x + d with x = t - time, for time <= t < timeEnd.
template <class T> struct AnimationCurveCache {
    int32_t index; // left key of the segment; where the next search starts (-1: no hint)
    float time;
    float timeEnd;
    T coeff[4]; // a, b, c, d

    // An invalid cache answers no time.
    void Invalidate() {
        index = 0;
        time = std::numeric_limits<float>::infinity();
        timeEnd = 0.0f;
        for (T& c : coeff)
            c = T();
    }
};

// The keys of a curve. Keys read from a resource image stay there, borrowed, until the
// curve first changes them: it copies them into storage of its own before any write.
template <class T> using KeyframeArray = DynamicArray<KeyframeTpl<T>>;

template <class T> class AnimationCurveTpl {
public:
    using KeyframeT = KeyframeTpl<T>;
    using Cache = AnimationCurveCache<T>;

    AnimationCurveTpl();
    AnimationCurveTpl(const AnimationCurveTpl&) = default;
    AnimationCurveTpl(AnimationCurveTpl&&) noexcept = default;
    // Copies into owned storage: keys borrowed from a resource image are never written over.
    AnimationCurveTpl& operator=(const AnimationCurveTpl& other);
    AnimationCurveTpl& operator=(AnimationCurveTpl&&) noexcept = default;

    // A curve field is declared as "AnimationCurve" whatever its key type.
    static const char* GetTypeString() { return "AnimationCurve"; }
    // Stream form: int32 key count, the keys as they lie in memory (16, 40 or 52 bytes
    // each), int32 pre- and post-wrap modes; an empty curve is 12 bytes. The transfers are
    // templates so that the maths library needs no serialization library.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    template <class Writer> void TransferWrite(Writer& transfer) const;
    // Replaces the keys and wrap modes and empties both caches. A key count larger than the
    // bytes left is refused (logged, no keys) and the rest of the stream reads as zeros.
    template <class Reader> void TransferRead(Reader& transfer);
    template <class Builder> void TransferTypeTree(Builder& transfer);

    // The value with both ends clamped, ignoring the wrap modes. Needs at least one key.
    T EvaluateClamp(float t);
    void InvalidateCache();
    // (first key time, last key time), or (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;
    // The keys (lhs, rhs) of the segment that holds t, starting the search at cache.index.
    void FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const;
    // Fills `cache` with the segment from key lhs to key rhs, shifted in time by timeOffset.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const KeyframeT& GetKey(int index) const { return m_Curve[index]; }
    // Replaces the keys (which must be sorted by time) and invalidates the caches.
    void Assign(const KeyframeT* first, const KeyframeT* last);
    // For keys read from data: a key whose time or value is not finite is dropped, a slope
    // component that is NaN or -infinity becomes 0 (+infinity stays: it steps the segment), so
    // no evaluation meets a NaN. Borrowed keys are copied before they change. Returns the
    // number of keys dropped or mended.
    int RepairKeysThatAreNotFinite();

    // Moves borrowed keys into storage of the curve's own before they are changed: the array
    // would otherwise write into the resource image (or buffer) it borrows when its capacity
    // suffices. False (the keys stay borrowed) when the copy cannot be allocated.
    bool TakeOwnedKeys();

    Cache m_Cache;      // used by Evaluate
    Cache m_ClampCache; // used by EvaluateClamp
    DynamicArray<KeyframeT> m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};

using AnimationCurveVec3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuat = AnimationCurveTpl<Quaternionf>;

class AnimationCurve : public AnimationCurveTpl<float> {
public:
    // The value at t, applying the wrap modes; uses and refills the evaluation cache.
    float Evaluate(float t);
    // The value at t through WrapTime, without writing a cache.
    float EvaluateWithoutCache(float t) const;
    // t mapped into the key range by the wrap modes.
    float WrapTime(float t) const;
    // Inserts the key in time order and returns its index; -1 when a key has that exact time.
    int AddKey(const Keyframe& key);
    // Multiplies every key time by factor and divides the slopes by it.
    void ScaleTime(float factor);
};

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;

// ----- transfers -----

namespace AnimationCurveTransferDetail {

template <class T> inline constexpr bool kIsTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};

template <class T> struct ValueNode;
template <> struct ValueNode<float> {
    static constexpr int kCount = 1;
    static constexpr const char* kType = "float";
};
template <> struct ValueNode<Vector3f> {
    static constexpr int kCount = 3;
    static constexpr const char* kType = "Vector3f";
};
template <> struct ValueNode<Quaternionf> {
    static constexpr int kCount = 4;
    static constexpr const char* kType = "Quaternionf";
};

template <class B, class T> void DeclareValue(B& builder, const char* name, const T& value) {
    using Node = ValueNode<T>;
    if constexpr (Node::kCount == 1) {
        float f = value;
        builder.Transfer(f, name);
    } else {
        static const char* const kAxes[] = {"x", "y", "z", "w"};
        builder.BeginTransfer(name, Node::kType, &value, 0, 0x200000u /* compact node */);
        for (int i = 0; i < Node::kCount; ++i) {
            float f = 0.0f;
            builder.Transfer(f, kAxes[i]);
        }
        builder.EndTransfer();
    }
}

template <class W, class T> void WriteValue(W& writer, const T& value) {
    if constexpr (ValueNode<T>::kCount == 1) {
        writer.GetCachedWriter().WriteValue(value);
    } else {
        for (int i = 0; i < ValueNode<T>::kCount; ++i)
            writer.GetCachedWriter().WriteValue(value[i]);
    }
}

} // namespace AnimationCurveTransferDetail

template <class T>
template <class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer) {
    if constexpr (AnimationCurveTransferDetail::kIsTypeTree<TransferFunction>)
        TransferTypeTree(transfer);
    else if constexpr (TransferFunction::IsReading())
        TransferRead(transfer);
    else if constexpr (TransferFunction::IsWriting())
        TransferWrite(transfer);
    // Curves hold no object references: the remap pass has nothing to visit.
}

template <class T>
template <class Writer>
void AnimationCurveTpl<T>::TransferWrite(Writer& transfer) const {
    using namespace AnimationCurveTransferDetail;
    auto& out = transfer.GetCachedWriter();
    const int32_t count = static_cast<int32_t>(m_Curve.size());
    out.WriteValue(count);
    for (const KeyframeT& key : m_Curve) {
        out.WriteValue(key.time);
        WriteValue(transfer, key.value);
        WriteValue(transfer, key.inSlope);
        WriteValue(transfer, key.outSlope);
    }
    out.WriteValue(m_PreInfinity);
    out.WriteValue(m_PostInfinity);
}

template <class T>
template <class Reader>
void AnimationCurveTpl<T>::TransferRead(Reader& transfer) {
    auto& in = transfer.GetCachedReader();
    // The keys are replaced, never written over where a previous read borrowed them.
    if (!m_Curve.owns_data())
        m_Curve.FreeAndClear();
    int32_t count = 0;
    in.ReadValue(count);
    if (in.IsPastEnd())
        count = 0;
    if (in.HasActiveResourceImage()) {
        // The keys lie in the pending resource image at the offset that follows the count.
        int32_t offset = 0;
        in.ReadValue(offset);
        const size_t bytes = sizeof(KeyframeT) * static_cast<size_t>(count < 0 ? 0 : count);
        const uint8_t* data =
            count > 0 && offset >= 0 ? in.FetchResourceImageData(size_t(offset), bytes) : nullptr;
        in.SetActiveResourceImage(-1);
        if (data == nullptr) {
            m_Curve.clear();
        } else if (reinterpret_cast<uintptr_t>(data) % alignof(KeyframeT) == 0) {
            auto* keys = reinterpret_cast<KeyframeT*>(const_cast<uint8_t*>(data));
            m_Curve.AssignExternal(keys, keys + count);
        } else {
            // A misaligned offset cannot be used in place: the keys are copied.
            m_Curve.Resize(uint32_t(count), KeyframeT{});
            std::memcpy(static_cast<void*>(m_Curve.data()), data, bytes);
        }
    } else {
        const size_t remaining = in.GetRemainingBytes();
        if (count < 0 || static_cast<size_t>(count) > remaining / sizeof(KeyframeT)) {
            const auto* source = in.GetSource();
            LogMessage(FormatString("The file '%s' is corrupted: field '%s' has %d elements but "
                                    "only %zu bytes remain.",
                                    source != nullptr ? source->GetDisplayPath() : "", "m_Curve",
                                    count, remaining),
                       0, "", __LINE__, kLogModeError);
            in.MarkPastEnd();
            count = 0;
        }
        m_Curve.Resize(uint32_t(count), KeyframeT{});
        if (count != 0)
            in.ReadDirect(m_Curve.data(), sizeof(KeyframeT) * size_t(count));
    }
    in.ReadValue(m_PreInfinity);
    in.ReadValue(m_PostInfinity);
    InvalidateCache();
}

template <class T>
template <class Builder>
void AnimationCurveTpl<T>::TransferTypeTree(Builder& transfer) {
    using namespace AnimationCurveTransferDetail;
    transfer.SetVersion(2);
    transfer.BeginTransfer("m_Curve", "vector", &m_Curve, 1u /* hidden */);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    KeyframeT key{};
    transfer.BeginTransfer("data", "Keyframe", nullptr, 0);
    transfer.Transfer(key.time, "time");
    DeclareValue(transfer, "value", key.value);
    DeclareValue(transfer, "inSlope", key.inSlope);
    DeclareValue(transfer, "outSlope", key.outSlope);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", 1u);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", 1u);
}

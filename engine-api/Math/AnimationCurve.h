// OndraEngine.AnimationCurve: a script object over the engine's keyframed curve (m_Ptr),
// created by the constructor and freed by the finaliser. Keys are copied in and out.
#pragma once

#include "engine-api/Values/Keyframe.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <initializer_list>

namespace OndraEngine {

#define ONDRA_ANIMATIONCURVE_FIELDS(F) F(void*, m_Ptr, ferrox::kFieldPrivate)

class AnimationCurve : public System::Object {
    FERROX_CLASS(AnimationCurve, System::Object)
public:
    ONDRA_ANIMATIONCURVE_FIELDS(FERROX_DECLARE_FIELD)

    AnimationCurve() = default;
    // The finaliser: frees the native curve (Cleanup).
    ~AnimationCurve() override;

    // The script constructors: a curve over the keys (a copy, sorted by time); none for null.
    void Ctor(ferrox::ArrayRef<Keyframe> keys);
    void Ctor();
    // A constructed curve, for native callers.
    static ferrox::Ref<AnimationCurve> New(std::initializer_list<Keyframe> keys);

    // The value at `time`: 0 without keys, the key's value with one, the end values outside
    // the keys, otherwise the cubic Hermite segment around `time`.
    float Evaluate(float time);
    // A new array of copies of the keys in time order.
    ferrox::ArrayRef<Keyframe> keys();
    ferrox::ArrayRef<Keyframe> GetKeys();
    // Key `index`; System.IndexOutOfRangeException "GetKey" outside the keys.
    Keyframe get_Item(std::int32_t index);
    std::int32_t length();
    void Cleanup();
    void Init(ferrox::ArrayRef<Keyframe> keys);

    // Two keys: (timeStart, valueStart) leaving and (timeEnd, valueEnd) entering with the
    // slope between them.
    static ferrox::Ref<AnimationCurve> Linear(float timeStart, float valueStart, float timeEnd,
                                              float valueEnd);
};

} // namespace OndraEngine

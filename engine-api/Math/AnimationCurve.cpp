// OndraEngine.AnimationCurve.
#include "engine-api/Math/AnimationCurve.h"

#include "engine-api/Math/AnimationCurveBindings.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

// m_Ptr is null before Init and again after an explicit Cleanup, so a curve that a script has
// already released is not freed a second time here.
AnimationCurve::~AnimationCurve() {
    if (m_Ptr == nullptr)
        return;
    // A finaliser cannot raise: a release that fails (its call unbound) is dropped.
    try {
        Cleanup();
    } catch (...) {
    }
}

void AnimationCurve::Ctor(ferrox::ArrayRef<Keyframe> keys) {
    Init(std::move(keys));
}

// Passing a null array still creates a native curve, one without keys, so Evaluate and length work
// on it instead of raising "GetRef".
void AnimationCurve::Ctor() {
    Init(nullptr);
}

ferrox::Ref<AnimationCurve> AnimationCurve::New(std::initializer_list<Keyframe> keys) {
    // Keys are put into a script array first so that native callers go through the same Init as
    // scripts, with its type check and sorting.
    auto array = ferrox::ArrayRef<Keyframe>::New(static_cast<std::int32_t>(keys.size()));
    std::int32_t i = 0;
    for (const Keyframe& key : keys)
        array[i++] = key;
    ferrox::Ref<AnimationCurve> curve = ferrox::New<AnimationCurve>();
    curve->Ctor(std::move(array));
    return curve;
}

void AnimationCurve::Init(ferrox::ArrayRef<Keyframe> keys) {
    // decltype takes the call's type from the body declared in AnimationCurveBindings.h, so a
    // changed parameter there shows up as a compile error at the call.
    static constinit ferrox::InternalCall<decltype(AnimationCurve_Init)> s_Call{
        "OndraEngine.AnimationCurve::Init(OndraEngine.Keyframe[])"};
    // The body receives a raw pointer; the by-value parameter keeps the array referenced until the
    // call returns.
    s_Call(this, keys.Get());
}

void AnimationCurve::Cleanup() {
    static constinit ferrox::InternalCall<decltype(AnimationCurve_Cleanup)> s_Call{
        "OndraEngine.AnimationCurve::Cleanup()"};
    s_Call(this);
}

float AnimationCurve::Evaluate(float time) {
    static constinit ferrox::InternalCall<decltype(AnimationCurve_Evaluate)> s_Call{
        "OndraEngine.AnimationCurve::Evaluate(System.Single)"};
    return s_Call(this, time);
}

ferrox::ArrayRef<Keyframe> AnimationCurve::keys() {
    return GetKeys();
}

ferrox::ArrayRef<Keyframe> AnimationCurve::GetKeys() {
    static constinit ferrox::InternalCall<decltype(AnimationCurve_GetKeys)> s_Call{
        "OndraEngine.AnimationCurve::GetKeys()"};
    ferrox::ObjectRef keys = s_Call(this);
    // The cast is unchecked; it holds because the body creates its result as a Keyframe array.
    return ferrox::ArrayRef<Keyframe>(static_cast<System::Array*>(keys.Get()));
}

Keyframe AnimationCurve::get_Item(std::int32_t index) {
    static constinit ferrox::InternalCall<decltype(AnimationCurve_GetKey_Internal)> s_Call{
        "OndraEngine.AnimationCurve::GetKey_Internal(System.Int32)"};
    // The body either fills this key or raises, so the blank value is not returned for a bad
    // index.
    Keyframe key{};
    s_Call(this, index, &key);
    return key;
}

std::int32_t AnimationCurve::length() {
    static constinit ferrox::InternalCall<decltype(AnimationCurve_get_length)> s_Call{
        "OndraEngine.AnimationCurve::get_length()"};
    return s_Call(this);
}

ferrox::Ref<AnimationCurve> AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                                   float valueEnd) {
    // Linear(0, 0, 2, 10) gives a slope of 5, set as the first key's out tangent and the second
    // key's in tangent. The two times must differ, since their difference is the divisor.
    const float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return New({Keyframe(timeStart, valueStart, 0.0f, tangent),
                Keyframe(timeEnd, valueEnd, tangent, 0.0f)});
}

FERROX_DESCRIBE(AnimationCurve) {
    ONDRA_ANIMATIONCURVE_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<static_cast<void (AnimationCurve::*)()>(&AnimationCurve::Ctor)>(".ctor");
    builder.Def<static_cast<void (AnimationCurve::*)(ferrox::ArrayRef<Keyframe>)>(
        &AnimationCurve::Ctor)>(".ctor");
    FERROX_METHOD(builder, Evaluate);
    builder.Def<&AnimationCurve::keys>("get_keys");
    FERROX_METHOD(builder, GetKeys);
    builder.Def<&AnimationCurve::get_Item>("get_Item");
    builder.Def<&AnimationCurve::length>("get_length");
    FERROX_METHOD(builder, Cleanup);
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, Linear);
}

} // namespace OndraEngine

// Bodies of OndraEngine.AnimationCurve. Each accessor raises System.NullReferenceException
// "GetRef" when the script object or its curve is missing.
#include "engine-api/Math/AnimationCurveBindings.h"

#include "Core/Math/AnimationCurve.h"
#include "Ferrox/InternalCallRegistration.h"
#include "engine-api/Math/AnimationCurve.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace OndraEngine {

namespace {

// Key order: ascending time, keys with a NaN time after all others (a strict weak order even
// for such keys, so sorting stays defined).
bool KeyTimeBefore(const ::Keyframe& a, const ::Keyframe& b) {
    // Testing a first makes two NaN keys compare false both ways, so they count as equivalent. A
    // plain a.time < b.time would make NaN equivalent to every time and break the ordering
    // std::stable_sort requires.
    if (std::isnan(a.time))
        return false;
    if (std::isnan(b.time))
        return true;
    return a.time < b.time;
}

// Returns null for a missing object or one of another class and leaves the reaction to the caller:
// Cleanup returns quietly, while Init and CurveOrRaise raise.
AnimationCurve* CurveObjectOf(System::Object* self) {
    if (self == nullptr ||
        (self->GetClass() != ferrox::ClassOf<AnimationCurve>() &&
         !ferrox::IsSubclassOf(self->GetClass(), ferrox::ClassOf<AnimationCurve>())))
        return nullptr;
    return static_cast<AnimationCurve*>(self);
}

::AnimationCurve& CurveOrRaise(System::Object* self) {
    AnimationCurve* object = CurveObjectOf(self);
    // After Cleanup the object still exists but m_Ptr is null, so later reads end here with the
    // same exception as a null object.
    if (object == nullptr || object->m_Ptr == nullptr)
        ferrox::Throw<System::NullReferenceException>("GetRef");
    return *static_cast<::AnimationCurve*>(object->m_Ptr);
}

} // namespace

void AnimationCurve_Init(System::Object* self, System::Array* keys) {
    AnimationCurve* object = CurveObjectOf(self);
    if (object == nullptr)
        ferrox::Throw<System::NullReferenceException>("GetRef");
    // The loop below reads elements through a cast to Keyframe, so an array with another element
    // class must be refused first. Null passes and stands for no keys.
    if (keys != nullptr && keys->GetElementClass() != ferrox::ClassOf<Keyframe>())
        ferrox::RaiseArgument("The keys of an animation curve must be a Keyframe array.");
    std::vector<::Keyframe> sorted;
    const std::int32_t count = ferrox::ArrayLength(keys);
    sorted.reserve(static_cast<std::size_t>(count));
    // keys is dereferenced only inside the loop, so a null array depends on its count being 0.
    for (std::int32_t i = 0; i < count; ++i) {
        const Keyframe& key = *static_cast<const Keyframe*>(keys->ElementAt(i));
        sorted.emplace_back(key.m_Time, key.m_Value, key.m_InTangent, key.m_OutTangent);
    }
    // Being stable, the sort leaves keys with equal times in the order given: times 2, 0, 2 become
    // 0, 2, 2 with the earlier of the two 2s still first.
    std::stable_sort(sorted.begin(), sorted.end(), &KeyTimeBefore);
    auto* curve = new ::AnimationCurve();
    curve->m_PreInfinity = kCurveWrapClamp;
    curve->m_PostInfinity = kCurveWrapClamp;
    curve->Assign(sorted.data(), sorted.data() + sorted.size());
    // The old curve goes only once its replacement is filled, so a key array refused above leaves
    // the object as it was. On a first Init m_Ptr is null and the delete does nothing.
    delete static_cast<::AnimationCurve*>(object->m_Ptr);
    object->m_Ptr = curve;
}

void AnimationCurve_Cleanup(System::Object* self) {
    AnimationCurve* object = CurveObjectOf(self);
    if (object == nullptr || object->m_Ptr == nullptr)
        return;
    auto* curve = static_cast<::AnimationCurve*>(object->m_Ptr);
    // The field is cleared before the delete, so the object never holds a pointer to a freed
    // curve.
    object->m_Ptr = nullptr;
    delete curve;
}

float AnimationCurve_Evaluate(System::Object* self, float time) {
    return CurveOrRaise(self).Evaluate(time);
}

std::int32_t AnimationCurve_get_length(System::Object* self) {
    return CurveOrRaise(self).GetKeyCount();
}

ferrox::ObjectRef AnimationCurve_GetKeys(System::Object* self) {
    const ::AnimationCurve& curve = CurveOrRaise(self);
    auto keys = ferrox::ArrayRef<Keyframe>::New(curve.GetKeyCount());
    for (std::int32_t i = 0; i < curve.GetKeyCount(); ++i) {
        // The engine's keyframe and the script's are separate types, so values are carried over by
        // member: inSlope and outSlope become the in and out tangents, the reverse of what Init
        // does.
        const ::Keyframe& key = curve.GetKey(i);
        keys[i] = Keyframe(key.time, key.value, key.inSlope, key.outSlope);
    }
    return ferrox::ObjectRef(keys.Get());
}

void AnimationCurve_GetKey_Internal(System::Object* self, std::int32_t index, Keyframe* result) {
    // A negative index is refused before the script object is looked at, even a null one.
    if (index < 0)
        ferrox::Throw<System::IndexOutOfRangeException>("GetKey");
    const ::AnimationCurve& curve = CurveOrRaise(self);
    // With three keys, indices 0 to 2 pass and 3 raises. The upper bound can be tested only after
    // CurveOrRaise has found a curve to count.
    if (index >= curve.GetKeyCount())
        ferrox::Throw<System::IndexOutOfRangeException>("GetKey");
    const ::Keyframe& key = curve.GetKey(index);
    *result = Keyframe(key.time, key.value, key.inSlope, key.outSlope);
}

namespace {

// Names here carry no parameter list, unlike those of the slots in AnimationCurve.cpp. A new call
// needs an entry here as well as a slot there.
const InternalCallEntry kAnimationCurveCalls[] = {
    {"OndraEngine.AnimationCurve::Init", &AnimationCurve_Init},
    {"OndraEngine.AnimationCurve::Cleanup", &AnimationCurve_Cleanup},
    {"OndraEngine.AnimationCurve::Evaluate", &AnimationCurve_Evaluate},
    {"OndraEngine.AnimationCurve::get_length", &AnimationCurve_get_length},
    {"OndraEngine.AnimationCurve::GetKeys", &AnimationCurve_GetKeys},
    {"OndraEngine.AnimationCurve::GetKey_Internal", &AnimationCurve_GetKey_Internal},
};

} // namespace

// The span points at a table with static storage, so callers may keep it.
std::span<const InternalCallEntry> AnimationCurveBindingCalls() {
    return kAnimationCurveCalls;
}

} // namespace OndraEngine

// The native bodies of OndraEngine.AnimationCurve's internal calls, over the engine's curve
// (Core/Math/AnimationCurve.h) that the script object's m_Ptr owns. Declared here so that the
// script-side slots use the bodies' own function types. Private to the library and its tests.
#pragma once

#include "Ferrox/InternalCallRegistration.h"
#include "engine-api/Values/Keyframe.h"
#include "ferrox/runtime/Class.h"

#include <cstdint>
#include <span>

namespace System {
class Array;
class Object;
} // namespace System

namespace OndraEngine {

// A new curve (both ends hold their end value) from the keys (null: none), sorted by time.
void AnimationCurve_Init(System::Object* self, System::Array* keys);
// Frees the curve and its keys; the field is cleared, so a second call frees nothing.
void AnimationCurve_Cleanup(System::Object* self);
float AnimationCurve_Evaluate(System::Object* self, float time);
std::int32_t AnimationCurve_get_length(System::Object* self);
// A new array of copies of the keys in time order.
ferrox::ObjectRef AnimationCurve_GetKeys(System::Object* self);
// Key `index`; System.IndexOutOfRangeException "GetKey" outside the keys.
void AnimationCurve_GetKey_Internal(System::Object* self, std::int32_t index, Keyframe* result);

// The table of (name, body).
std::span<const InternalCallEntry> AnimationCurveBindingCalls();

} // namespace OndraEngine

#pragma once
// The animation binding cache: turns a clip's generic binding, with the transform its path
// resolved to, into a bound curve that points at the live value, and reads and writes values
// through bound curves. Plain float and boolean fields of engine components are found through
// the class's type tree (once per class; offsets are the same for every object of a class),
// the game object's active state by "m_IsActive", and everything else through the custom
// bindings the owning subsystems register in the cache's custom binding table (renderer
// materials and their properties, sprites, blend shapes, the script behaviour's enabled flag).
// That table and its registration are declared with the binding interface in
// Scene/Renderer/AnimationBinding.h, below the subsystems that register. Main thread only.

#include <cstddef>
#include <cstdint>

#include "Scene/Renderer/AnimationBinding.h"

class Object;
class Transform;
struct GenericBinding;

// Value type codes a bind answers (object-reference curves answer the assignable class ID).
inline constexpr int kBoundBoolValue = 100001;
inline constexpr int kBoundFloatValue = 100002;

enum AnimatorBindType : int32_t {
    kUnboundCurve = 0,
    kBoundFloatField = 5,
    kBoundBoolField = 6,
    kBoundGameObjectActive = 7,
    kBoundObjectReferenceField = 9,
    // 20 to 24: the custom binding of that index.
};

namespace GenericAnimationBindingCache {

// The class records' slots (class IDs 0-235).
inline constexpr int kClassSlots = 236;

// Made at the animator module's start (it also takes the script behaviours' binding through
// their seam into the custom binding table) and freed at its shutdown with every field record.
void Create();
void Destroy();
// The animation event list's handler: script-class records are dropped (bound curves keep
// their addresses) and rebuilt at the next bind. Nothing raises that list yet.
void DiscardScriptRecords();
size_t ScriptRecordCount();

// The curve must be cleared beforehand; a failure leaves it unbound and answers -1.
int BindFloatCurve(const GenericBinding& binding, Transform& target, BoundCurve& bound);
int BindObjectReferenceCurve(const GenericBinding& binding, Transform& target, BoundCurve& bound);

float GetBoundFloat(const BoundCurve& bound);
// Whether the stored value changed (never for custom bindings and game-object activity).
bool SetBoundFloat(const BoundCurve& bound, float value);
int32_t GetBoundObjectReference(const BoundCurve& bound);
bool SetBoundObjectReference(const BoundCurve& bound, int32_t instanceID);

// Tells an object its animated values changed (awake-from-load with the animation mode).
void NotifyAnimatedObject(Object& object);

} // namespace GenericAnimationBindingCache

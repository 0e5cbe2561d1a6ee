/*
 * Exposes Animation, AnimationState and AnimationEvent to scripts as plain functions called by
 * name. Each one turns its script object into a native reference through an OrRaise helper, calls
 * or reads the native side, and converts the result back. Events differ from the other two: their
 * native record is allocated by Create, its pointer is stored inside the script object, and
 * Destroy frees it. The table near the end pairs script method names with these functions, and the
 * module at the bottom hands its registration over at start-up.
 */
#include "Animation/ScriptBindings/AnimationBindings.h"

#include "Animation/Animation.h"
#include "Animation/AnimationEvent.h"
#include "Animation/AnimationModule.h"
#include "Animation/AnimationState.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptObjects.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using ferrox::ObjectRef;

constexpr const char* kEventOutOfScope = "Animation Event is out of scope";

// The result is dereferenced without a test here and in the callers, so a script object without a
// native Animation has to raise inside the conversion.
Animation& AnimationOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<Animation>(self);
}

// A state's script object names its handle record.
AnimationState& StateOrRaise(ScriptingObjectPtr self) {
    // The stored pointer is that of the base handle, so it is cast to the base first and only then
    // to the state's record. A direct cast from the untyped pointer would skip any base
    // adjustment.
    auto* handle = static_cast<AnimationStateScriptHandle*>(
        static_cast<ScriptingObjectHandle*>(GetNativePointerOrRaise(self, "GetRef")));
    return *handle->owner;
}

AnimationEvent& EventOrRaise(ScriptingObjectPtr self) {
    // This cast matches AnimationEvent_Create, which stores a plain AnimationEvent pointer.
    return *static_cast<AnimationEvent*>(GetNativePointerOrRaise(self, kEventOutOfScope));
}

// The script object of a state, made on first request and reused.
ObjectRef StateObject(AnimationState* state) {
    // No state means a null script object, as for an event whose stateSender is null.
    if (state == nullptr)
        return ObjectRef();
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr klass =
        manager != nullptr ? manager->GetEngineClass("AnimationState", true) : nullptr;
    // The handle is passed by address from the state itself, so later requests for the same state
    // arrive at the same handle.
    return ObjectRef(ScriptingObjectHandle::GetOrCreate(&state->GetScriptHandle(), klass));
}

ObjectRef NewString(const std::string& text) {
    // The length is passed along, so text with an embedded zero character is not cut short there.
    return ObjectRef::Adopt(CreateScriptingStringWithLength(text.data(), text.size()));
}

// --- Animation ---

void Animation_INTERNAL_CALL_Sample(ScriptingObjectPtr self) {
    AnimationOrRaise(self).Sample();
}
// Truth values cross to the script side as a 32-bit 0 or 1, here and in the other calls that
// answer yes or no.
std::int32_t Animation_get_isPlaying(ScriptingObjectPtr self) {
    return AnimationOrRaise(self).IsPlaying() ? 1 : 0;
}
std::int32_t Animation_IsPlaying(ScriptingObjectPtr self, ScriptingObjectPtr name) {
    return AnimationOrRaise(self).IsPlayingByName(ScriptingStringArgument(name)) ? 1 : 0;
}
// The mode is handed on as the script gave it; no range is checked here. The result tells whether
// Animation::Play reported success.
std::int32_t Animation_Play(ScriptingObjectPtr self, ScriptingObjectPtr name, std::int32_t mode) {
    return AnimationOrRaise(self).Play(ScriptingStringArgument(name), mode) ? 1 : 0;
}
std::int32_t Animation_PlayDefaultAnimation(ScriptingObjectPtr self, std::int32_t mode) {
    return AnimationOrRaise(self).PlayDefaultAnimation(mode) ? 1 : 0;
}
ObjectRef Animation_GetStateAtIndex(ScriptingObjectPtr self, std::int32_t index) {
    Animation& animation = AnimationOrRaise(self);
    // Valid indices run from 0 to count - 1: with three states, both -1 and 3 raise. The check has
    // to come first, because GetStateAtIndex is then called with the index as it is.
    if (index < 0 || index >= animation.GetStateCount())
        RaiseEngineException("Animation State out of bounds!");
    return StateObject(animation.GetStateAtIndex(index));
}
std::int32_t Animation_GetStateCount(ScriptingObjectPtr self) {
    return AnimationOrRaise(self).GetStateCount();
}

// --- GameObject ---

// The game object's first component of exactly the Animation class, or null.
ObjectRef GameObject_get_animation(ScriptingObjectPtr self) {
    Object* object = ScriptingObjectToObjectOrRaise(self, ClassID_GameObject);
    // A cached pointer is taken without a class test: another class raises as a null would.
    if (!object->IsDerivedFrom(ClassID_GameObject))
        RaiseNullReferenceException();
    // The static cast relies on the class test above. The lookup wants the exact class, so a
    // component of a derived class is not returned.
    Component* found =
        static_cast<GameObject*>(object)->QueryComponentExactClass(Animation::kClassID);
    return found != nullptr ? ObjectRef(GetScriptingWrapperForObject(found)) : ObjectRef();
}

// --- AnimationState ---

float AnimationState_get_time(ScriptingObjectPtr self) {
    // The script side sees the time as a float, whatever precision the state keeps.
    return static_cast<float>(StateOrRaise(self).GetTime());
}
void AnimationState_set_time(ScriptingObjectPtr self, float value) {
    StateOrRaise(self).SetTime(value);
}
float AnimationState_get_speed(ScriptingObjectPtr self) {
    return StateOrRaise(self).GetSpeed();
}
void AnimationState_set_speed(ScriptingObjectPtr self, float value) {
    StateOrRaise(self).ChangeSpeed(value);
}
float AnimationState_get_length(ScriptingObjectPtr self) {
    return StateOrRaise(self).GetLength();
}
ObjectRef AnimationState_get_name(ScriptingObjectPtr self) {
    return NewString(StateOrRaise(self).GetName());
}

// --- AnimationEvent ---

void AnimationEvent_Create(ScriptingObjectPtr self) {
    if (self == nullptr)
        RaiseNullReferenceException();
    auto* record = new AnimationEvent();
    // Copies the pointer and not the record: sizeof record is the size of a pointer. memcpy writes
    // the raw bytes without treating the field as a typed object.
    std::memcpy(reinterpret_cast<char*>(self) + ferrox::kObjectHeaderSize, &record, sizeof record);
}
// Unlike Create, a null script object is ignored rather than raised. An event whose field is
// already null is fine too, because deleting a null pointer does nothing.
void AnimationEvent_Destroy(ScriptingObjectPtr self) {
    if (self == nullptr)
        return;
    AnimationEvent* record = nullptr;
    std::memcpy(&record, reinterpret_cast<char*>(self) + ferrox::kObjectHeaderSize, sizeof record);
    delete record;
    AnimationEvent* none = nullptr;
    // The field is cleared after the delete, so a second Destroy finds null and a later accessor
    // does not reach the freed record.
    std::memcpy(reinterpret_cast<char*>(self) + ferrox::kObjectHeaderSize, &none, sizeof none);
}
ObjectRef AnimationEvent_get_data(ScriptingObjectPtr self) {
    return NewString(EventOrRaise(self).data);
}
void AnimationEvent_set_data(ScriptingObjectPtr self, ScriptingObjectPtr value) {
    // The record keeps its own copy of the text, so it does not depend on the script string
    // staying alive.
    EventOrRaise(self).data = ScriptingStringArgument(value);
}
float AnimationEvent_get_floatParameter(ScriptingObjectPtr self) {
    return EventOrRaise(self).floatParameter;
}
void AnimationEvent_set_floatParameter(ScriptingObjectPtr self, float value) {
    EventOrRaise(self).floatParameter = value;
}
std::int32_t AnimationEvent_get_intParameter(ScriptingObjectPtr self) {
    return EventOrRaise(self).intParameter;
}
void AnimationEvent_set_intParameter(ScriptingObjectPtr self, std::int32_t value) {
    EventOrRaise(self).intParameter = value;
}
ObjectRef AnimationEvent_get_objectReferenceParameter(ScriptingObjectPtr self) {
    // The event stores an instance ID, not a pointer, and resolves it on each read. An ID of 0 or
    // one that no longer resolves gives a null script object.
    const int id = EventOrRaise(self).objectReferenceParameter;
    Object* object = id != 0 ? ResolveInstanceID(id) : nullptr;
    return object != nullptr ? ObjectRef(GetScriptingWrapperForObject(object)) : ObjectRef();
}
void AnimationEvent_set_objectReferenceParameter(ScriptingObjectPtr self,
                                                 ScriptingObjectPtr value) {
    // The event is resolved before the value, so a script event without a record raises before the
    // argument is looked at.
    AnimationEvent& event = EventOrRaise(self);
    Object* object = ScriptingObjectToObject(value, 0);
    // Without a native object the ID becomes 0, which the getter reads as no reference.
    event.objectReferenceParameter = object != nullptr ? object->GetInstanceID() : 0;
}
ObjectRef AnimationEvent_get_functionName(ScriptingObjectPtr self) {
    return NewString(EventOrRaise(self).functionName);
}
void AnimationEvent_set_functionName(ScriptingObjectPtr self, ScriptingObjectPtr value) {
    EventOrRaise(self).functionName = ScriptingStringArgument(value);
}
float AnimationEvent_get_time(ScriptingObjectPtr self) {
    return EventOrRaise(self).time;
}
// A time that is not finite is refused: events are ordered and fired by their times.
void AnimationEvent_set_time(ScriptingObjectPtr self, float value) {
    AnimationEvent& event = EventOrRaise(self);
    // NaN and the infinities are dropped without raising and the old time stays: an event at 1.5
    // set to NaN remains at 1.5. NaN compares false with every number and would upset any ordering
    // by time.
    if (std::isfinite(value))
        event.time = value;
}
std::int32_t AnimationEvent_get_messageOptions(ScriptingObjectPtr self) {
    return EventOrRaise(self).messageOptions;
}
void AnimationEvent_set_messageOptions(ScriptingObjectPtr self, std::int32_t value) {
    EventOrRaise(self).messageOptions = value;
}
ObjectRef AnimationEvent_get_animationState(ScriptingObjectPtr self) {
    // A null stateSender yields a null script object through StateObject.
    return StateObject(EventOrRaise(self).stateSender);
}

// Each entry ties a full script method name to a function whose parameters must match the script
// declaration, with the script object first. Two names may share a function: data and
// stringParameter both read and write the data field. A new binding needs its entry here, because
// registration goes through this table.
const InternalCallEntry kAnimationCalls[] = {
    InternalCallEntry("OndraEngine.Animation::INTERNAL_CALL_Sample",
                      &Animation_INTERNAL_CALL_Sample),
    InternalCallEntry("OndraEngine.Animation::get_isPlaying", &Animation_get_isPlaying),
    InternalCallEntry("OndraEngine.Animation::IsPlaying", &Animation_IsPlaying),
    InternalCallEntry("OndraEngine.Animation::Play", &Animation_Play),
    InternalCallEntry("OndraEngine.Animation::PlayDefaultAnimation",
                      &Animation_PlayDefaultAnimation),
    InternalCallEntry("OndraEngine.Animation::GetStateAtIndex", &Animation_GetStateAtIndex),
    InternalCallEntry("OndraEngine.Animation::GetStateCount", &Animation_GetStateCount),
    InternalCallEntry("OndraEngine.GameObject::get_animation", &GameObject_get_animation),
    InternalCallEntry("OndraEngine.AnimationState::get_time", &AnimationState_get_time),
    InternalCallEntry("OndraEngine.AnimationState::set_time", &AnimationState_set_time),
    InternalCallEntry("OndraEngine.AnimationState::get_speed", &AnimationState_get_speed),
    InternalCallEntry("OndraEngine.AnimationState::set_speed", &AnimationState_set_speed),
    InternalCallEntry("OndraEngine.AnimationState::get_length", &AnimationState_get_length),
    InternalCallEntry("OndraEngine.AnimationState::get_name", &AnimationState_get_name),
    InternalCallEntry("OndraEngine.AnimationEvent::Create", &AnimationEvent_Create),
    InternalCallEntry("OndraEngine.AnimationEvent::Destroy", &AnimationEvent_Destroy),
    InternalCallEntry("OndraEngine.AnimationEvent::get_data", &AnimationEvent_get_data),
    InternalCallEntry("OndraEngine.AnimationEvent::set_data", &AnimationEvent_set_data),
    InternalCallEntry("OndraEngine.AnimationEvent::get_stringParameter", &AnimationEvent_get_data),
    InternalCallEntry("OndraEngine.AnimationEvent::set_stringParameter", &AnimationEvent_set_data),
    InternalCallEntry("OndraEngine.AnimationEvent::get_floatParameter",
                      &AnimationEvent_get_floatParameter),
    InternalCallEntry("OndraEngine.AnimationEvent::set_floatParameter",
                      &AnimationEvent_set_floatParameter),
    InternalCallEntry("OndraEngine.AnimationEvent::get_intParameter",
                      &AnimationEvent_get_intParameter),
    InternalCallEntry("OndraEngine.AnimationEvent::set_intParameter",
                      &AnimationEvent_set_intParameter),
    InternalCallEntry("OndraEngine.AnimationEvent::get_objectReferenceParameter",
                      &AnimationEvent_get_objectReferenceParameter),
    InternalCallEntry("OndraEngine.AnimationEvent::set_objectReferenceParameter",
                      &AnimationEvent_set_objectReferenceParameter),
    InternalCallEntry("OndraEngine.AnimationEvent::get_functionName",
                      &AnimationEvent_get_functionName),
    InternalCallEntry("OndraEngine.AnimationEvent::set_functionName",
                      &AnimationEvent_set_functionName),
    InternalCallEntry("OndraEngine.AnimationEvent::get_time", &AnimationEvent_get_time),
    InternalCallEntry("OndraEngine.AnimationEvent::set_time", &AnimationEvent_set_time),
    InternalCallEntry("OndraEngine.AnimationEvent::get_messageOptions",
                      &AnimationEvent_get_messageOptions),
    InternalCallEntry("OndraEngine.AnimationEvent::set_messageOptions",
                      &AnimationEvent_set_messageOptions),
    InternalCallEntry("OndraEngine.AnimationEvent::get_animationState",
                      &AnimationEvent_get_animationState),
};

// Passes on the registration function instead of calling it, so the table is registered when the
// internal call registration runs it.
void AddAnimationBindings() {
    AddInternalCallRegistration(&RegisterAnimationBindings);
}

} // namespace

// The span views the static table, so it stays valid for the whole run and owns nothing.
std::span<const InternalCallEntry> AnimationInternalCalls() {
    return kAnimationCalls;
}

void RegisterAnimationBindings() {
    RegisterInternalCalls(kAnimationCalls);
}

const EngineModule& AnimationBindingsModule() {
    // The bindings use both the animation classes and the scripting runtime, so both modules are
    // named as needs. They are listed as accessor functions, which avoids depending on the order
    // in which static objects are initialised.
    static const EngineModuleAccessor needs[] = {&AnimationModule, &FerroxModule};
    // Built on the first call and kept, so each caller gets a reference to the same module object.
    static const EngineModule module{
        .name = "animation-bindings", .needs = needs, .registerClasses = &AddAnimationBindings};
    return module;
}

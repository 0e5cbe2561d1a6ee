/*
 * Lets scripts drive native animators through free functions held in one table that pairs a script
 * method's name with a function pointer. Calls that take a self object turn it into a native
 * Animator first and forward to that, while engine objects travel back as their script wrappers.
 * Loading goes in two steps: the module descriptor's class registration adds a callback, and the
 * table reaches the script run time when that callback runs.
 */
#include "Animator/ScriptBindings/AnimatorBindings.h"

#include <cstdint>
#include <string>

#include "Animator/Animator.h"
#include "Animator/AnimatorModule.h"
#include "Animator/RuntimeAnimatorController.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Layout.h"

namespace {

using ferrox::ObjectRef;

// Callers get a reference and need no null test, as a self that cannot be converted raises instead
// of returning. The downcast itself checks nothing and leans on the ClassID_Animator handed to the
// conversion.
Animator& AnimatorOrRaise(ScriptingObjectPtr self) {
    return *static_cast<Animator*>(ScriptingObjectToObjectOrRaise(self, ClassID_Animator));
}

// The animator is looked up again for the report, as the trigger call may have destroyed it.
void Animator_SetTriggerString(ScriptingObjectPtr self, ScriptingObjectPtr name) {
    // Held as a native string for the whole call, so the same text serves the hash and, on
    // failure, the message.
    const std::string text = ScriptingStringArgument(name);
    const int result = AnimatorOrRaise(self).SetTrigger(Animator::StringToHash(text.c_str()));
    // An unbound animator comes through here too with kParameterNotBound, a kind for which
    // ReportParameterError logs nothing.
    if (result != kParameterOk)
        AnimatorOrRaise(self).ReportParameterError(result, text.c_str());
}
void Animator_ResetTriggerString(ScriptingObjectPtr self, ScriptingObjectPtr name) {
    const std::string text = ScriptingStringArgument(name);
    const int result = AnimatorOrRaise(self).ResetTrigger(Animator::StringToHash(text.c_str()));
    if (result != kParameterOk)
        AnimatorOrRaise(self).ReportParameterError(result, text.c_str());
}
ObjectRef Animator_get_runtimeAnimatorController(ScriptingObjectPtr self) {
    RuntimeAnimatorController* controller = AnimatorOrRaise(self).GetRuntimeAnimatorController();
    return controller != nullptr ? ObjectRef(GetScriptingWrapperForObject(controller))
                                 : ObjectRef();
}
// A null script string hashes to 0 like the empty one.
std::int32_t Animator_StringToHash(ScriptingObjectPtr name) {
    if (name == nullptr)
        return 0;
    const std::string text = ScriptingStringArgument(name);
    return Animator::StringToHash(text.c_str());
}
void Animator_Play(ScriptingObjectPtr self, std::int32_t hash, std::int32_t layer, float time) {
    // The order changes here: scripts pass the hash before the layer, GotoState takes the layer
    // first. Both are 32-bit integers, so a mix-up is easy to miss. Play with hash 5 and layer -1
    // becomes GotoState(-1, 5, time, 0, 0).
    AnimatorOrRaise(self).GotoState(layer, hash, time, 0.0f, 0.0f);
}
// The record is zero unless the layer has a current state. The animator logs a bad index of
// its controller; a script asking an animator without one hears the same message, as no index
// can be valid there.
void Animator_GetCurrentAnimatorStateInfo(ScriptingObjectPtr self, std::int32_t layer,
                                          AnimatorStateInfo* result) {
    Animator& animator = AnimatorOrRaise(self);
    // Tested after self is resolved, so a bad self raises even when there is no record to fill.
    if (result == nullptr)
        return;
    *result = AnimatorStateInfo{};
    if (animator.GetRuntimeAnimatorController() == nullptr) {
        LogMessage("Invalid Layer Index", 0, "", __LINE__, kLogModeError, 0);
        return;
    }
    animator.GetCurrentStateInfo(layer, true, *result);
}
// Any engine object, without class test; 0 or an unknown ID gives null.
ObjectRef AnimationInfo_ClipInstanceToScriptingObject(std::int32_t instanceID) {
    Object* object = instanceID != 0 ? ResolveInstanceID(instanceID) : nullptr;
    return object != nullptr ? ObjectRef(GetScriptingWrapperForObject(object)) : ObjectRef();
}
void Animator_Update(ScriptingObjectPtr self, float deltaTime) {
    AnimatorOrRaise(self).UpdateWithDelta(deltaTime);
}

// The text of an entry is the key by which the call is found, so it has to change together with
// the script method. A test expects 8 entries.
const InternalCallEntry kAnimatorCalls[] = {
    InternalCallEntry("OndraEngine.AnimationInfo::ClipInstanceToScriptingObject",
                      &AnimationInfo_ClipInstanceToScriptingObject),
    InternalCallEntry("OndraEngine.Animator::GetCurrentAnimatorStateInfo",
                      &Animator_GetCurrentAnimatorStateInfo),
    InternalCallEntry("OndraEngine.Animator::Play", &Animator_Play),
    InternalCallEntry("OndraEngine.Animator::get_runtimeAnimatorController",
                      &Animator_get_runtimeAnimatorController),
    InternalCallEntry("OndraEngine.Animator::StringToHash", &Animator_StringToHash),
    InternalCallEntry("OndraEngine.Animator::SetTriggerString", &Animator_SetTriggerString),
    InternalCallEntry("OndraEngine.Animator::ResetTriggerString", &Animator_ResetTriggerString),
    InternalCallEntry("OndraEngine.Animator::Update", &Animator_Update),
};

void AddAnimatorBindings() {
    AddInternalCallRegistration(&RegisterAnimatorBindings);
}

} // namespace

std::span<const InternalCallEntry> AnimatorInternalCalls() {
    return kAnimatorCalls;
}

void RegisterAnimatorBindings() {
    RegisterInternalCalls(kAnimatorCalls);
}

const EngineModule& AnimatorBindingsModule() {
    // Static like the descriptor, which goes on referring to this list after the function has
    // returned.
    static const EngineModuleAccessor needs[] = {&AnimatorModule, &FerroxModule};
    static const EngineModule module{
        .name = "animator-bindings", .needs = needs, .registerClasses = &AddAnimatorBindings};
    return module;
}

/*
 * Calls the script method an animation event names on the script behaviours of the target's game
 * object. FireAnimationEvent walks the components and hands those with a script instance to
 * CallOn, which looks the method up by name, fills its single parameter from the event by the
 * parameter's type, and invokes it. During the call the event carries the firing state, and a
 * script-side event object, where the method takes one, points at the native record. An exception
 * is logged against the behaviour; a returned object is offered to it as a coroutine.
 */
#include "Animation/AnimationEvent.h"

#include <cstring>

#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/Behaviour.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"

namespace {

// A script AnimationEvent object made for one call: it points at the clip's record during
// the call and at nothing after it.
void SetEventPointer(ScriptingObjectPtr object, AnimationEvent* event) {
    // The pointer value itself is copied, not the record, into the bytes right behind the object
    // header, so the script class must keep its native pointer as its first field.
    std::memcpy(reinterpret_cast<char*>(object) + ferrox::kObjectHeaderSize, &event, sizeof event);
}

// Adds the one argument the method takes; false when its type is not one an event passes.
bool AddArgument(ScriptingInvocation& invocation, const ferrox::Type& param, AnimationEvent& event,
                 ferrox::ObjectRef& eventObject) {
    using ferrox::TypeCode;
    switch (param.code) {
    case TypeCode::R4:
        invocation.arguments.AddFloat(event.floatParameter);
        return true;
    case TypeCode::I4:
        invocation.arguments.AddInt(event.intParameter);
        return true;
    case TypeCode::String:
        invocation.arguments.AddString(event.data.c_str());
        return true;
    default:
        break;
    }
    ScriptingClassPtr paramClass = ferrox::ClassFromType(param);
    if (paramClass == nullptr)
        return false;
    if (paramClass->isEnum) {
        invocation.arguments.AddInt(event.intParameter);
        return true;
    }
    ScriptingClassPtr eventClass = GetEngineScriptingClass("AnimationEvent", true);
    // Only the exact class matches; a class derived from it falls through to the Object test
    // below.
    if (eventClass != nullptr && paramClass == eventClass) {
        // The reference belongs to the caller and outlives the invocation, which lets CallOn clear
        // the object's pointer afterwards.
        eventObject = ferrox::NewObject(eventClass);
        if (!eventObject)
            return false;
        SetEventPointer(eventObject.Get(), &event);
        invocation.arguments.AddObject(eventObject.Get());
        return true;
    }
    ScriptingClassPtr engineObject = GetEngineScriptingClass("Object", true);
    if (engineObject != nullptr && ferrox::IsSubclassOf(paramClass, engineObject)) {
        invocation.arguments.AddObject(
            InstanceIDToScriptingObject(event.objectReferenceParameter, 0));
        return true;
    }
    return false;
}

void CallOn(FerroxBehaviour& behaviour, AnimationEvent& event, AnimationState* state) {
    ScriptingMethodPtr method = behaviour.FindMethod(event.functionName.c_str());
    // A behaviour without the method is passed over silently; a method with unsuitable parameters
    // is logged.
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    // Invoke hands the exception back and it is logged below with the behaviour's instance ID, so
    // the invocation must not log it as well.
    invocation.logException = false;
    ferrox::ObjectRef eventObject;
    const int params = method->ParamCount();
    // The count is tested first, so params[0] is read only when the method has exactly one
    // parameter.
    if (params > 1 ||
        (params == 1 && !AddArgument(invocation, method->params[0], event, eventObject))) {
        LogMessage(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must "
                                "have either 0 or 1 parameters and the parameter can only be: "
                                "string, float, int, enum, Object and AnimationEvent.",
                                method->name.c_str(), behaviour.GetScriptClassName().c_str()),
                   0, "", __LINE__, kLogModeError, behaviour.GetInstanceID());
        return;
    }
    // The former setting is put back rather than false, so an event fired from inside another
    // handler leaves the outer call's setting on.
    const bool disabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    event.stateSender = state;
    ferrox::ExceptionRef exception;
    ferrox::ObjectRef result = invocation.Invoke(&exception);
    SetDisableImmediateDestruction(disabled);
    if (exception)
        LogScriptingException(exception.Get(), behaviour.GetInstanceID());
    else if (result)
        behaviour.StartCoroutineIfEnumerator(method, result.Get());
    event.stateSender = nullptr;
    // The handler may keep the object: it must not reach the record after the call.
    if (eventObject)
        SetEventPointer(eventObject.Get(), nullptr);
}

} // namespace

// True says that the game object was active, not that a method ran: it is also returned when no
// behaviour has the method.
bool FireAnimationEvent(AnimationEvent& event, AnimationState* state, Behaviour& target) {
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return false;
    // The components are read again after each call: a handler may add or remove some.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        Component* component = gameObject->GetComponentAtIndex(i);
        if (component == nullptr || !component->IsDerivedFrom(ClassID_FerroxBehaviour))
            continue;
        auto* behaviour = static_cast<FerroxBehaviour*>(component);
        if (behaviour->GetInstance() == nullptr)
            continue;
        CallOn(*behaviour, event, state);
    }
    return true;
}

bool AnimationEvent::Fire(AnimationEvent& event, AnimationState* state, Behaviour& target) {
    return FireAnimationEvent(event, state, target);
}

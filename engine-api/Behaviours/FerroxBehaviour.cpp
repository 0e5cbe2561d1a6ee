#include "engine-api/Behaviours/FerroxBehaviour.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace FerroxBehaviourCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
constinit InternalCall<void(Self)> s_Ctor{"OndraEngine.FerroxBehaviour::.ctor()"};
constinit InternalCall<void(Self, Self, float)> s_Invoke{
    "OndraEngine.FerroxBehaviour::Invoke(System.String,System.Single)"};
constinit InternalCall<void(Self, Self, float, float)> s_InvokeRepeating{
    "OndraEngine.FerroxBehaviour::InvokeRepeating(System.String,System.Single,System.Single)"};
constinit InternalCall<void(Self, Self)> s_CancelInvoke{
    "OndraEngine.FerroxBehaviour::CancelInvoke(System.String)"};
constinit InternalCall<ObjectRef(Self, Self)> s_StartAuto{
    "OndraEngine.FerroxBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)"};
constinit InternalCall<ObjectRef(Self, Self, Self)> s_StartByName{
    "OndraEngine.FerroxBehaviour::StartCoroutine(System.String,System.Object)"};
constinit InternalCall<void(Self, Self)> s_StopEnumerator{
    "OndraEngine.FerroxBehaviour::StopCoroutineViaEnumerator_Auto("
    "System.Collections.IEnumerator)"};
constinit InternalCall<void(Self, Self)> s_StopCoroutine{
    "OndraEngine.FerroxBehaviour::StopCoroutine_Auto(OndraEngine.Coroutine)"};
constinit InternalCall<void(Self)> s_StopAll{"OndraEngine.FerroxBehaviour::StopAllCoroutines()"};
constinit InternalCall<void(Self, std::int32_t)> s_UseGUILayout{
    "OndraEngine.FerroxBehaviour::set_useGUILayout(System.Boolean)"};
} // namespace FerroxBehaviourCalls
} // namespace

void FerroxBehaviour::Ctor() {
    FerroxBehaviourCalls::s_Ctor(this);
}

void FerroxBehaviour::Invoke(System::String* methodName, float time) {
    FerroxBehaviourCalls::s_Invoke(this, methodName, time);
}

void FerroxBehaviour::InvokeRepeating(System::String* methodName, float time, float repeatRate) {
    FerroxBehaviourCalls::s_InvokeRepeating(this, methodName, time, repeatRate);
}

void FerroxBehaviour::CancelInvoke(System::String* methodName) {
    FerroxBehaviourCalls::s_CancelInvoke(this, methodName);
}

ferrox::Ref<Coroutine> FerroxBehaviour::StartCoroutine(System::Object* routine) {
    return StartCoroutine_Auto(routine);
}

ferrox::Ref<Coroutine> FerroxBehaviour::StartCoroutine_Auto(System::Object* routine) {
    return As<Coroutine>(FerroxBehaviourCalls::s_StartAuto(this, routine).Get());
}

ferrox::Ref<Coroutine> FerroxBehaviour::StartCoroutineByName(System::String* methodName,
                                                             System::Object* value) {
    return As<Coroutine>(FerroxBehaviourCalls::s_StartByName(this, methodName, value).Get());
}

void FerroxBehaviour::StopCoroutine(System::Object* routine) {
    // A Coroutine stops that coroutine; anything else is taken as the enumerator it runs.
    if (Coroutine* coroutine = As<Coroutine>(routine).Get())
        StopCoroutine_Auto(coroutine);
    else
        StopCoroutineViaEnumerator_Auto(routine);
}

void FerroxBehaviour::StopCoroutineViaEnumerator_Auto(System::Object* routine) {
    FerroxBehaviourCalls::s_StopEnumerator(this, routine);
}

void FerroxBehaviour::StopCoroutine_Auto(Coroutine* routine) {
    FerroxBehaviourCalls::s_StopCoroutine(this, routine);
}

void FerroxBehaviour::StopAllCoroutines() {
    FerroxBehaviourCalls::s_StopAll(this);
}

void FerroxBehaviour::set_useGUILayout(bool value) {
    FerroxBehaviourCalls::s_UseGUILayout(this, value ? 1 : 0);
}

FERROX_DESCRIBE(FerroxBehaviour) {
    builder.Constructor<&FerroxBehaviour::Ctor>();
    FERROX_METHOD(builder, Invoke);
    FERROX_METHOD(builder, InvokeRepeating);
    FERROX_METHOD(builder, CancelInvoke);
    FERROX_METHOD(builder, StartCoroutine);
    FERROX_METHOD(builder, StartCoroutine_Auto);
    builder.Def<&FerroxBehaviour::StartCoroutineByName>("StartCoroutine");
    FERROX_METHOD(builder, StopCoroutine);
    FERROX_METHOD(builder, StopCoroutineViaEnumerator_Auto);
    FERROX_METHOD(builder, StopCoroutine_Auto);
    FERROX_METHOD(builder, StopAllCoroutines);
    FERROX_METHOD(builder, set_useGUILayout);
}

} // namespace OndraEngine

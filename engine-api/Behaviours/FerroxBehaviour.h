// OndraEngine.FerroxBehaviour: base of every script component. Its script instance is its
// handle; through it scripts schedule invokes by name and run coroutines.
#pragma once

#include "engine-api/Behaviours/Coroutine.h"
#include "engine-api/Objects/Behaviour.h"

namespace OndraEngine {

class FerroxBehaviour : public Behaviour {
    FERROX_CLASS(FerroxBehaviour, Behaviour)
public:
    FerroxBehaviour() = default;
    void Ctor();

    void Invoke(System::String* methodName, float time);
    void InvokeRepeating(System::String* methodName, float time, float repeatRate);
    void CancelInvoke(System::String* methodName);
    // The first step runs inside the call; null when the coroutine ended within it.
    ferrox::Ref<Coroutine> StartCoroutine(System::Object* routine);
    ferrox::Ref<Coroutine> StartCoroutine_Auto(System::Object* routine);
    ferrox::Ref<Coroutine> StartCoroutineByName(System::String* methodName,
                                                System::Object* value = nullptr);
    void StopCoroutine(System::Object* routine);
    void StopCoroutineViaEnumerator_Auto(System::Object* routine);
    void StopCoroutine_Auto(Coroutine* routine);
    void StopAllCoroutines();
    void set_useGUILayout(bool value);
};

} // namespace OndraEngine

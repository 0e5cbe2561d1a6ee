// OndraEngine.Animator (the triggers and controller that UI transitions use) and
// OndraEngine.RuntimeAnimatorController. The bodies belong to the animator module; until it
// registers them a call raises the missing-method error.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/Declare.h"

namespace OndraEngine {

class RuntimeAnimatorController : public Object {
    FERROX_CLASS(RuntimeAnimatorController, Object)
public:
    RuntimeAnimatorController() = default;
};

class Animator : public Behaviour {
    FERROX_CLASS(Animator, Behaviour)
public:
    Animator() = default;
    void SetTrigger(System::String* name);
    void ResetTrigger(System::String* name);
    // The calls the two above forward to.
    void SetTriggerString(System::String* name);
    void ResetTriggerString(System::String* name);
    ferrox::Ref<RuntimeAnimatorController> get_runtimeAnimatorController();
};

void RegisterAnimatorClasses(ferrox::Image& image);

} // namespace OndraEngine

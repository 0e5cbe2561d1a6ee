// OndraEngine.Animator (triggers, the controller, state requests by name or hash, the current
// state of a layer, the name hash and an immediate update) and
// OndraEngine.RuntimeAnimatorController. The bodies belong to the animator module; until it
// registers them a call raises the missing-method error.
#pragma once

#include <cstdint>
#include <limits>

#include "engine-api/Animation/AnimatorInfo.h"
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
    // The name hash states and parameters are known by.
    static std::int32_t StringToHash(System::String* name);
    // The layer jumps to the state; layer -1 searches every layer, and a normalised time of
    // minus infinity starts the state only when the layer is not in it already.
    void Play(std::int32_t stateNameHash, std::int32_t layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(System::String* stateName, std::int32_t layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // The layer's current state; all zero without a controller or for a layer it lacks.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(std::int32_t layerIndex);
    // Evaluates the animator at once, advancing it by deltaTime seconds.
    void Update(float deltaTime);
};

void RegisterAnimatorClasses(ferrox::Image& image);

} // namespace OndraEngine

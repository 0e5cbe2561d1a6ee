/*
 * Checks a controller's offsets and indices, returning false at the first bad one.
 * ValidateControllerConstant goes through the state machines before the layers, because a layer is
 * checked against the machine it names. ValidateStateMachineClips is a separate call, as it also
 * needs the size of the animation set.
 */
#include "Animation/Tendrix/ControllerValidation.h"

#include "Animation/Tendrix/Validation.h"

namespace tendrix {

bool ValidateControllerConstant(const animation::ControllerConstant& controller) {
    const uint32_t machines = controller.m_StateMachineCount;
    if (machines != 0 && controller.m_StateMachineArray.IsNull())
        return false;
    for (uint32_t i = 0; i < machines; ++i) {
        const StateMachineConstant* sm = controller.m_StateMachineArray[i].Get();
        if (sm == nullptr || !ValidateStateMachine(*sm))
            return false;
    }
    if (controller.m_LayerCount != 0 && controller.m_LayerArray.IsNull())
        return false;
    for (uint32_t i = 0; i < controller.m_LayerCount; ++i) {
        const animation::LayerConstant* layer = controller.m_LayerArray[i].Get();
        if (layer == nullptr)
            return false;
        // A layer without a machine has no motion set to check either.
        if (layer->m_StateMachineIndex == 0xffffffffu)
            continue;
        if (layer->m_StateMachineIndex >= machines)
            return false;
        // Cannot be null here: the index is in range and the first loop refused null machines.
        const StateMachineConstant& sm =
            *controller.m_StateMachineArray[layer->m_StateMachineIndex];
        if (layer->m_StateMachineMotionSetIndex >= sm.m_MotionSetCount)
            return false;
    }
    return true;
}

bool ValidateStateMachineClips(const StateMachineConstant& stateMachine, uint32_t clipCount) {
    for (uint32_t s = 0; s < stateMachine.m_StateConstantCount; ++s) {
        const StateConstant* state = stateMachine.m_StateConstantArray[s].Get();
        if (state == nullptr || (state->m_LeafInfoCount != 0 && state->m_LeafInfoArray.IsNull()))
            return false;
        for (uint32_t m = 0; m < state->m_LeafInfoCount; ++m) {
            const LeafInfoConstant& info = state->m_LeafInfoArray[m];
            // Added in 64 bits, because offset 0xffffffff plus count 2 would wrap to 1 in 32 bits
            // and pass.
            if (uint64_t(info.m_IndexOffset) + info.m_Count > clipCount)
                return false;
        }
    }
    return true;
}

} // namespace tendrix

/*
 * Checks the counts, pointers and indices of a controller after it was read and returns false at
 * the first one that does not hold, changing nothing. State machines are checked first because the
 * layers then index into them, and the parameters come last, each compared with the default value
 * array that holds its slot.
 */
#include "Animator/ControllerValidation.h"

#include <algorithm>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/ValueArray.h"

namespace {

using namespace tendrix;

// The slot count of a value type in a value array; -1 for a type without slots.
int64_t SlotCount(const ValueArray& values, uint32_t type) {
    // The 64-bit result leaves room for -1 beside the full range of the unsigned counts. Triggers
    // share the bool slots, so both types are held to the same count.
    switch (type) {
    case kFloatType:
        return values.m_FloatCount;
    case kIntType:
        return values.m_IntCount;
    case kBoolType:
    case kTriggerType:
        return values.m_BoolCount;
    case kPositionType:
        return values.m_PositionCount;
    case kQuaternionType:
        return values.m_QuaternionCount;
    case kScaleType:
        return values.m_ScaleCount;
    default:
        return -1;
    }
}

bool ValidateParameters(const animation::ControllerConstant& controller) {
    if (controller.m_Values.IsNull())
        return true;
    const ValueArrayConstant& constant = *controller.m_Values;
    if (constant.m_Count != 0 && constant.m_ValueArray.IsNull())
        return false;
    const ValueArray* defaults = controller.m_DefaultValues.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i) {
        const ValueConstant& value = constant.m_ValueArray[i];
        // Defaults are required as soon as there is one parameter; an empty list passes without
        // them.
        if (defaults == nullptr)
            return false;
        const int64_t slots = SlotCount(*defaults, value.m_Type);
        // With 3 float slots, index 2 passes and index 3 fails. A type without slots gives -1 and
        // skips the range test.
        if (slots >= 0 && value.m_Index >= slots)
            return false;
    }
    return true;
}

} // namespace

bool ValidateReadController(const animation::ControllerConstant& controller) {
    if (controller.m_StateMachineCount != 0 && controller.m_StateMachineArray.IsNull())
        return false;
    // Each motion set of a state machine is played by a layer: more sets than layers is
    // damage (a machine without states would otherwise make animators reserve them all).
    const uint32_t mostMotionSets = std::max<uint32_t>(1, controller.m_LayerCount);
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i) {
        const StateMachineConstant* machine = controller.m_StateMachineArray[i].Get();
        // The null test has to come first, since the other two conditions read the machine.
        if (machine == nullptr || machine->m_MotionSetCount > mostMotionSets ||
            !ValidateStateMachine(*machine))
            return false;
    }
    if (controller.m_LayerCount != 0 && controller.m_LayerArray.IsNull())
        return false;
    for (uint32_t i = 0; i < controller.m_LayerCount; ++i) {
        const animation::LayerConstant* layer = controller.m_LayerArray[i].Get();
        if (layer == nullptr)
            return false;
        // This index is accepted ahead of the range test, which it would fail for any possible
        // machine count.
        if (layer->m_StateMachineIndex == 0xffffffffu)
            continue;
        if (layer->m_StateMachineIndex >= controller.m_StateMachineCount)
            return false;
        // Neither pointer can be null here: the index was just tested and the loop above rejected
        // null machines.
        const StateMachineConstant& machine =
            *controller.m_StateMachineArray[layer->m_StateMachineIndex];
        // A machine without states has no per-state motion arrays to index.
        if (machine.m_StateConstantCount != 0 &&
            layer->m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
            return false;
        // A missing mask and an empty one both pass; only a count above 0 needs data.
        const skeleton::SkeletonMask* mask = layer->m_SkeletonMask.Get();
        if (mask != nullptr && mask->m_Count != 0 && mask->m_Data.IsNull())
            return false;
    }
    return ValidateParameters(controller);
}

/*
 * Allocates and frees a controller's animation set and one animator's sampling memory for the
 * set's clips. CreateAnimationSet only lays out the arrays; the binding step then fills in clips,
 * curve counts, slot maps, masks and the value constant, and DestroyAnimationSet frees what was
 * filled in. CreateClipWorkspaces reads clips and curve counts from the set, so it has to run
 * after that step. Where an array cannot be made its count becomes zero, which keeps later loops
 * off it.
 */
#include "Animator/AnimationSet.h"

#include <algorithm>

#include "Animation/Tendrix/BlendTree.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/ControllerValidation.h"
#include "Animation/Tendrix/MuscleClipPose.h"
#include "Animation/Tendrix/ValueArray.h"

namespace tendrix::animation {

namespace {

// Walks layers, their state machines, states and blend trees, passing over null entries and layers
// whose machine index is out of range. Answers 0 when no tree is found.
uint32_t MostLeafMotions(const ControllerConstant& controller) {
    uint32_t most = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l) {
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        if (layer == nullptr || layer->m_StateMachineIndex >= controller.m_StateMachineCount)
            continue;
        const StateMachineConstant* machine =
            controller.m_StateMachineArray[layer->m_StateMachineIndex].Get();
        if (machine == nullptr)
            continue;
        for (uint32_t s = 0; s < machine->m_StateConstantCount; ++s) {
            const StateConstant* state = machine->m_StateConstantArray[s].Get();
            if (state == nullptr)
                continue;
            for (uint32_t t = 0; t < state->m_BlendTreeConstantCount; ++t)
                if (const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[t].Get())
                    most = std::max(most, GetMaxBlendCount(*tree));
        }
    }
    return most;
}

} // namespace

ControllerAnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                           memory::Allocator& allocator) {
    auto* set = memory::Construct<ControllerAnimationSet>(allocator);
    if (set == nullptr)
        return nullptr;
    AnimationSet& view = set->m_Set;
    view.m_ClipCount = clipCount;
    view.m_Clips = memory::ConstructArray<AnimationSetClip>(allocator, clipCount);
    set->m_ClipMaps = memory::ConstructArray<AnimationSetClipMaps>(allocator, clipCount);
    // The two arrays are indexed together, so losing either one empties the clip list. Zero clips
    // are exempt because there is nothing to index.
    if (clipCount != 0 && (view.m_Clips == nullptr || set->m_ClipMaps == nullptr))
        view.m_ClipCount = 0;
    view.m_LayerCount = controller.m_LayerCount;
    view.m_LayerMasks = memory::ConstructArray<ValueArrayMask*>(allocator, controller.m_LayerCount);
    if (view.m_LayerMasks == nullptr)
        view.m_LayerCount = 0;
    const uint32_t parameters = controller.m_Values.IsNull() ? 0 : controller.m_Values->m_Count;
    view.m_ParameterIndexArray = memory::ConstructArray<int32_t>(allocator, parameters);
    view.m_ParameterCount = view.m_ParameterIndexArray != nullptr ? parameters : 0;
    // -1 marks a parameter that no curve drives. The count is already 0 if the array is missing,
    // so nothing is written then.
    std::fill_n(view.m_ParameterIndexArray, view.m_ParameterCount, -1);
    const uint32_t most = MostLeafMotions(controller);
    // A largest tree of 5 leaf motions gives 10; a controller without any gives 2.
    set->m_BlendCapacity = most == 0 ? 2 : 2 * most;
    // The states' leaf motions index this set's clips: a range past them (a damaged controller,
    // or clip arrays that could not be made) would be read past the end by every evaluation.
    if (!StateMachinesFitClips(controller, view.m_ClipCount)) {
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    return set;
}

// A null machine entry passes, since it has no states to check, but a machine count without an
// array is refused.
bool StateMachinesFitClips(const ControllerConstant& controller, uint32_t clipCount) {
    if (controller.m_StateMachineCount != 0 && controller.m_StateMachineArray.IsNull())
        return false;
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i) {
        const StateMachineConstant* machine = controller.m_StateMachineArray[i].Get();
        if (machine != nullptr && !ValidateStateMachineClips(*machine, clipCount))
            return false;
    }
    return true;
}

void DestroyAnimationSet(ControllerAnimationSet* set, memory::Allocator& allocator) {
    if (set == nullptr)
        return;
    // Only the five slot maps of an entry belong to the set. The muscle clip and the object table
    // are borrowed from the animation clip and must not be freed here.
    AnimationSet& view = set->m_Set;
    for (uint32_t i = 0; i < view.m_ClipCount && set->m_ClipMaps != nullptr; ++i) {
        AnimationSetClipMaps& maps = set->m_ClipMaps[i];
        for (int16_t* map : {maps.m_PositionIndex, maps.m_RotationIndex, maps.m_ScaleIndex,
                             maps.m_FloatIndex, maps.m_PPtrIndex})
            memory::Free(map, allocator);
    }
    memory::Free(set->m_ClipMaps, allocator);
    memory::Free(view.m_Clips, allocator);
    memory::Free(view.m_ParameterIndexArray, allocator);
    // Each mask is an allocation of its own, so the masks go before the array that points to them.
    for (uint32_t l = 0; l < view.m_LayerCount; ++l)
        DestroyValueArrayMask(view.m_LayerMasks[l], allocator);
    memory::Free(view.m_LayerMasks, allocator);
    if (set->m_ValueConstant != nullptr)
        DestroyValueArrayConstant(set->m_ValueConstant, allocator);
    // The set was constructed in allocator memory, so its destructor is called by hand before the
    // memory is returned.
    set->~ControllerAnimationSet();
    allocator.Deallocate(set);
}

ClipWorkspaces* CreateClipWorkspaces(const ControllerAnimationSet& set, bool constantsSkipped,
                                     memory::Allocator& allocator) {
    auto* workspaces = memory::Construct<ClipWorkspaces>(allocator);
    if (workspaces == nullptr)
        return nullptr;
    const AnimationSet& view = set.m_Set;
    workspaces->m_ClipMemories = memory::ConstructArray<ClipMemory*>(allocator, view.m_ClipCount);
    workspaces->m_ClipCount = workspaces->m_ClipMemories != nullptr ? view.m_ClipCount : 0;
    // All clips share one output buffer, so it has to fit the clip that samples the most curves.
    uint32_t largest = 0;
    for (uint32_t i = 0; i < workspaces->m_ClipCount; ++i) {
        const ClipMuscleConstant* muscle = view.m_Clips[i].m_Clip;
        const Clip* clip = muscle != nullptr ? muscle->m_Clip.Get() : nullptr;
        if (clip == nullptr)
            continue;
        // The entry's m_CurveCount is a prefix length: a clip with 10 curves whose entry says 4
        // gets memory for its first 4. Without skipping it gets memory for all 10.
        const uint32_t count =
            constantsSkipped ? view.m_Clips[i].m_CurveCount : ClipCurveCount(*muscle);
        workspaces->m_ClipMemories[i] = CreateClipMemory(*clip, count, allocator);
        largest = std::max(largest, count);
    }
    workspaces->m_Output = CreateClipOutput(largest, allocator);
    return workspaces;
}

void DestroyClipWorkspaces(ClipWorkspaces* workspaces, memory::Allocator& allocator) {
    if (workspaces == nullptr)
        return;
    // Clip memories are destroyed one by one before the array holding them, and the shared output
    // goes once at the end.
    for (uint32_t i = 0; i < workspaces->m_ClipCount; ++i)
        DestroyClipMemory(workspaces->m_ClipMemories[i], allocator);
    memory::Free(workspaces->m_ClipMemories, allocator);
    DestroyClipOutput(workspaces->m_Output, allocator);
    allocator.Deallocate(workspaces);
}

} // namespace tendrix::animation

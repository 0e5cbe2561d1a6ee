/*
 * Turns constant state data, parameter values and elapsed time into weighted clip leaves for a
 * current state and, during a transition, a next state. EvaluateStateMachine drives the frame:
 * EvaluateState runs one state's blend trees and moves its time, the transition search tests
 * conditions against that time step, and the next state then goes through the same EvaluateState.
 * StateMachineMemory carries times, durations and the running transition from frame to frame,
 * while the workspace is scratch that both states use in turn. The Create functions at the end
 * build the records that evaluation expects to exist already.
 */
#include "Animation/Tendrix/StateMachine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>

#include "Animation/Tendrix/ControllerValidation.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/ValueArray.h"

namespace tendrix {
namespace {

// Keeps divisions by a duration finite: with a duration of 0, a time step in seconds is used
// directly as the normalized step.
float NonZero(float duration) {
    return duration != 0.0f ? duration : 1.0f;
}

const StateConstant* StateAt(const StateMachineConstant& sm, uint32_t index) {
    return index < sm.m_StateConstantCount ? sm.m_StateConstantArray[index].Get() : nullptr;
}

// The parameter entry of an ID with a slot inside its array, or null.
const ValueConstant* FindParameter(const ValueArrayConstant* constant, const ValueArray& values,
                                   uint32_t id) {
    const int32_t at = FindValueIndex(constant, id);
    if (at < 0)
        return nullptr;
    const ValueConstant* entry = &constant->m_ValueArray[static_cast<uint32_t>(at)];
    // The type picks which value array the index is checked against. Triggers live among the
    // bools, so both use the bool count.
    switch (entry->m_Type) {
    case kFloatType:
        return entry->m_Index < values.m_FloatCount ? entry : nullptr;
    case kIntType:
        return entry->m_Index < values.m_IntCount ? entry : nullptr;
    case kBoolType:
    case kTriggerType:
        return entry->m_Index < values.m_BoolCount ? entry : nullptr;
    default:
        return nullptr;
    }
}

// Tests whether the step from p to t, open at p and closed at t, crosses the exit time e. Because
// p itself is excluded, a time landing exactly on e passes in that step and not again in the
// following one. The overshoot is written only on success.
bool ExitTimePasses(float e, float t, float p, float& overshoot) {
    // Above 1 the exit time counts whole loops, so the raw times are compared and it is crossed
    // once: e = 2.5 passes when time goes from 2.4 to 2.6, with an overshoot of 0.1.
    if (e > 1.0f) {
        if (p < e && e <= t) {
            overshoot = t - e;
            return true;
        }
        return false;
    }
    // Up to 1 the exit time refers to a position within the loop, so only the fractions matter and
    // it can pass again in a later loop.
    const float fp = std::fmod(p, 1.0f);
    const float ft = std::fmod(t, 1.0f);
    float fpLooped = fp, ftLooped = ft;
    // The step wrapped past the loop end. From 0.95 to 1.05 the fractions are 0.95 and 0.05, which
    // unroll to the step -0.05 to 0.05 for the new loop and 0.95 to 1.05 for the old one.
    if (fp > ft) {
        ftLooped = ft + 1.0f;
        fpLooped = fp - 1.0f;
    }
    // With the wrapped step above, e = 0.02 passes here with an overshoot of 0.03. The second test
    // catches exit times before the wrap: e = 0.98 passes there with 0.07, and so does e = 1 with
    // 0.05.
    if (fpLooped < e && e <= ft) {
        overshoot = ft - e;
        return true;
    }
    if (fp < e && e <= ftLooped) {
        overshoot = ftLooped - e;
        return true;
    }
    return false;
}

// Only the counts are reset. Old leaf entries stay in their arrays, so readers must stop at
// m_LeafCount.
void ClearCounts(StateOutput& out, uint32_t motionSets) {
    for (uint32_t i = 0; i < motionSets; ++i)
        out.m_MotionSetOutputArray[i].m_LeafCount = 0;
}

// Fills out with one state's leaves and time step, and stores the new time and duration in the
// current or next slot of memory, as the flag says. The clip durations of the motion sets are
// blended first, because the normalized time step depends on the result.
void EvaluateState(const StateConstant& state, const StateMachineInput& input, StateOutput& out,
                   StateMachineMemory& memory, StateMachineWorkspace& workspace,
                   const animation::AnimationSet& animationSet, uint32_t motionSets, bool current) {
    ClearCounts(out, motionSets);
    out.m_IKOnFeet = state.m_IKOnFeet;
    // Bounds the loop by the arrays it indexes. Motion sets beyond this count keep the leaf count
    // of 0 set above, as do those skipped for want of a tree.
    const uint32_t sets = std::min(
        {motionSets, state.m_BlendTreeConstantIndexCount, state.m_LeafInfoCount,
         workspace.m_BlendTreeWorkspaceSet != nullptr ? workspace.m_BlendTreeWorkspaceSet->m_Count
                                                      : 0u});
    float motionDuration = 0.0f;
    for (uint32_t i = 0; i < sets; ++i) {
        const int32_t treeIndex = state.m_BlendTreeConstantIndexArray[i];
        if (treeIndex < 0 || uint32_t(treeIndex) >= state.m_BlendTreeConstantCount)
            continue;
        const BlendTreeConstant* tree = state.m_BlendTreeConstantArray[uint32_t(treeIndex)].Get();
        if (tree == nullptr)
            continue;
        BlendTreeWorkspaceSet& set = *workspace.m_BlendTreeWorkspaceSet;
        BlendTreeInput& treeInput = *set.m_BlendTreeInputArray[i];
        BlendTreeOutput& treeOutput = *set.m_BlendTreeOutputArray[i];
        // The tree inputs are shared by the states, so the parameters are bound again before each
        // tree runs.
        treeInput.m_BlendValueConstant = workspace.m_ValuesConstant;
        treeInput.m_BlendValueArray = input.m_Values;
        const LeafInfoConstant& info = state.m_LeafInfoArray[i];
        const uint32_t leaves =
            EvaluateBlendTree(*tree, treeInput, treeOutput, *set.m_BlendTreeWorkspaceArray[i],
                              animationSet, info.m_IndexOffset);
        MotionSetOutput& motion = out.m_MotionSetOutputArray[i];
        // Leaves and the ID list are matched in order, with the search resuming after the last
        // hit. That lets one clip ID occur twice: IDs 7, 9, 7 with leaves 7, 9, 7 map to entries
        // 0, 1 and 2 instead of 0, 1 and 0.
        uint32_t searchFrom = 0;
        for (uint32_t k = 0; k < leaves; ++k) {
            const BlendTreeLeafOutput& leaf = treeOutput.m_OutputBlendArray[k];
            // This ID marks a leaf without a clip; it is skipped without moving the search
            // position.
            if (leaf.m_ID == 0xffffffffu)
                continue;
            uint32_t found = info.m_Count;
            for (uint32_t j = searchFrom; j < info.m_Count; ++j)
                if (info.m_IDArray[j] == leaf.m_ID) {
                    found = j;
                    break;
                }
            if (found == info.m_Count) {
                searchFrom = info.m_Count; // no later leaf is found either
                continue;
            }
            searchFrom = found + 1;
            // A full output drops the leaf, but only after the search position has moved, so the
            // matching does not depend on capacity.
            if (motion.m_LeafCount >= motion.m_LeafCapacity)
                continue;
            MotionSetLeaf& slot = motion.m_Leaves[motion.m_LeafCount++];
            // The position in the ID list plus the state's offset gives the index into the
            // animation set: offset 10 and entry 2 give clip 12.
            slot.m_ClipIndex = info.m_IndexOffset + found;
            slot.m_Weight = leaf.m_BlendValue;
            // Leaf and state flags combine as exclusive or: a reversed leaf in a state with
            // negative speed plays forward again, and two mirrors cancel the same way.
            slot.m_Reverse = leaf.m_Reverse != (state.m_Speed < 0.0f);
            slot.m_Mirror = state.m_Mirror != leaf.m_Mirror;
            slot.m_CycleOffset = leaf.m_CycleOffset + state.m_CycleOffset;
        }
        // Later motion sets fade the earlier ones: w_i d_i times (1 - w_k) for every later k.
        const float w = input.m_MotionSetWeightArray != nullptr ? input.m_MotionSetWeightArray[i]
                                                                : (i == 0 ? 1.0f : 0.0f);
        // For example, durations of 1 and 2 seconds with weights 1 and 0.25 give 1 * 0.75 + 0.25 *
        // 2 = 1.25 seconds.
        motionDuration = motionDuration * (1.0f - w) + w * treeOutput.m_Duration;
    }
    // The sign of the speed went into the reverse flags above, so time itself moves forward in
    // both cases. At speed -2 a motion of 1 second lasts 0.5 seconds.
    const float speed = std::fabs(state.m_Speed);
    // A speed of 0 holds the state's time: an infinite duration advances nothing.
    const float duration = speed != 0.0f ? motionDuration / speed : INFINITY;
    // Normalized step: 0.1 seconds in a state lasting 0.5 seconds advances it by 0.2.
    const float delta = input.m_DeltaTime / NonZero(duration);

    float time, previous;
    GotoStateInfo* go = input.m_GotoStateInfo;
    // A pending request with state ID 0 sets the start time of the state being evaluated instead
    // of continuing from memory. Clearing the flag and the offset makes sure that it is applied
    // once.
    if (memory.m_ActiveGotoState && go != nullptr && go->m_StateID == 0) {
        // The offset arrives in seconds because it was measured in another state; here it becomes
        // this state's normalized time. A start of 0.25 with 0.05 seconds and a duration of 0.5
        // gives 0.35.
        const float offset = go->m_DenormalizedTimeOffset != 0.0f
                                 ? go->m_DenormalizedTimeOffset / NonZero(duration)
                                 : 0.0f;
        time = go->m_NormalizedTime + offset;
        previous = time - delta;
        memory.m_ActiveGotoState = false;
        go->m_DenormalizedTimeOffset = 0.0f;
    } else {
        previous = current ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previous + delta;
    }
    out.m_StateTime = time;
    out.m_StatePreviousTime = previous;
    // The stored time is the starting point of the next frame's step. The stored duration is
    // needed later to convert overshoots and transition progress.
    if (current) {
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    } else {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
}

bool HasLeaves(const StateOutput& out, uint32_t set) {
    return out.m_MotionSetOutputArray[set].m_LeafCount != 0;
}

} // namespace

// Conditions are tested in order and the first failure ends the test. An exit time that passed
// before a later condition failed leaves its overshoot behind, so the value is meaningful only
// when the result is true.
bool EvaluateTransitionConditions(const TransitionConstant& transition,
                                  const ValueArrayConstant* constant, const ValueArray* values,
                                  float time, float previousTime, float& overshoot) {
    overshoot = 0.0f;
    if (transition.m_ConditionConstantCount == 0)
        return false;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c) {
        const ConditionConstant* condition = transition.m_ConditionConstantArray[c].Get();
        if (condition == nullptr)
            return false;
        const uint32_t mode = condition->m_ConditionMode;
        if (mode == kConditionExitTime) {
            // Handled before the parameter checks, since an exit time works without any values.
            // With several exit times the last one supplies the overshoot.
            if (!ExitTimePasses(condition->m_ExitTime, time, previousTime, overshoot))
                return false;
            continue;
        }
        if (mode == 0 || mode > kConditionNotEqual || values == nullptr)
            return false;
        const ValueConstant* p = FindParameter(constant, *values, condition->m_EventID);
        if (p == nullptr)
            return false;
        const float threshold = condition->m_EventThreshold;
        bool pass = false;
        switch (mode) {
        case kConditionIf:
        case kConditionIfNot: {
            // Bools and triggers only: a mismatched parameter fails.
            if (p->m_Type != kBoolType && p->m_Type != kTriggerType)
                return false;
            const bool set = values->m_BoolValues[p->m_Index] != 0;
            pass = mode == kConditionIf ? set : !set;
            break;
        }
        // Ints and floats are both accepted and compared as floats. Equality with the threshold
        // passes neither mode.
        case kConditionGreater:
        case kConditionLess: {
            float v;
            if (p->m_Type == kIntType)
                v = float(values->m_IntValues[p->m_Index]);
            else if (p->m_Type == kFloatType)
                v = values->m_FloatValues[p->m_Index];
            else
                return false;
            pass = mode == kConditionGreater ? v > threshold : v < threshold;
            break;
        }
        // Equality is limited to ints; a fractional threshold such as 2.5 therefore never equals
        // the value.
        case kConditionEquals:
        case kConditionNotEqual: {
            if (p->m_Type != kIntType)
                return false;
            const float v = float(values->m_IntValues[p->m_Index]);
            pass = mode == kConditionEquals ? v == threshold : v != threshold;
            break;
        }
        default:
            return false;
        }
        if (!pass)
            return false;
    }
    return true;
}

// Both IDs are tested in a single pass, so an earlier state matching by name ID wins over a later
// one matching by path ID. Null entries are skipped but still count towards the index.
int32_t FindStateIndex(const StateMachineConstant& sm, uint32_t id) {
    for (uint32_t i = 0; i < sm.m_StateConstantCount; ++i) {
        const StateConstant* s = sm.m_StateConstantArray[i].Get();
        if (s != nullptr && (s->m_PathID == id || s->m_NameID == id))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The ID carries both the list and the position: 3 is the state's own transition 3 and 20003 is
// any-state transition 3. A jump has no constant, as its settings are copied into the memory
// record.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& sm,
                                                const StateConstant& state, uint32_t id) {
    if (id < kAnyStateTransitionBase)
        return id < state.m_TransitionConstantCount ? state.m_TransitionConstantArray[id].Get()
                                                    : nullptr;
    if (id < kGotoTransitionId) {
        const uint32_t j = id - kAnyStateTransitionBase;
        return j < sm.m_AnyStateTransitionConstantCount
                   ? sm.m_AnyStateTransitionConstantArray[j].Get()
                   : nullptr;
    }
    return nullptr;
}

// Runs one frame. The order matters: the current state is evaluated before conditions are tested
// on its time, a jump is served before the search, and the next state is evaluated only once its
// start time is known.
void EvaluateStateMachine(const StateMachineConstant& sm, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory,
                          StateMachineWorkspace& workspace,
                          const animation::AnimationSet& animationSet) {
    assert(ValidateStateMachine(sm));
    assert(ValidateStateMachineClips(sm, animationSet.m_ClipCount));
    // Output and memory records carry their own set counts; the smaller one keeps both arrays in
    // range.
    const uint32_t sets = std::min(output.m_MotionSetCount, memory.m_MotionSetCount);
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    output.m_BlendFactor = 0.0f;
    ClearCounts(output.m_CurrentStateOutput, sets);
    ClearCounts(output.m_NextStateOutput, sets);
    const StateConstant* current = StateAt(sm, memory.m_CurrentStateIndex);
    // Without a usable current state the auto weights become 0 and the rest of the memory is left
    // as it was.
    if (sm.m_StateConstantCount == 0 || current == nullptr) {
        for (uint32_t i = 0; i < memory.m_MotionSetCount; ++i)
            autoWeights[i] = 0.0f;
        return;
    }

    EvaluateState(*current, input, output.m_CurrentStateOutput, memory, workspace, animationSet,
                  sets, true);
    // Starting weights for a state without a transition. The transition blend further down changes
    // only the sets that one of the two states lacks.
    for (uint32_t i = 0; i < sets; ++i)
        autoWeights[i] = HasLeaves(output.m_CurrentStateOutput, i) ? 1.0f : 0.0f;

    const TransitionConstant* running =
        memory.m_InTransition ? GetTransitionConstant(sm, *current, memory.m_TransitionId)
                              : nullptr;

    GotoStateInfo* go = input.m_GotoStateInfo;
    // A jump to a named state. If the ID matches no state, the flag stays set and the lookup is
    // repeated in the next evaluation.
    if (memory.m_ActiveGotoState && go != nullptr && go->m_StateID != 0) {
        const int32_t target = FindStateIndex(sm, go->m_StateID);
        if (target >= 0) {
            memory.m_ActiveGotoState = false;
            // Reads m_InTransition before the next line sets it, so it records whether the jump
            // cut off a running transition.
            memory.m_InInterruptedTransition = memory.m_InTransition;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = static_cast<uint32_t>(target);
            memory.m_TransitionId = kGotoTransitionId;
            memory.m_TransitionDuration = go->m_TransitionDuration;
            memory.m_TransitionOffset = go->m_NormalizedTime;
            memory.m_TransitionTime = go->m_TransitionTime;
            // The next state starts where it would be had the transition already run for that
            // long. The flag is cleared, so EvaluateState continues from this value and adds the
            // frame's step: 0.25 and 0.1 give 0.35 before the step.
            memory.m_NextStatePreviousTime = go->m_NormalizedTime + go->m_TransitionTime;
            running = nullptr;
        }
    }

    bool tookNow = false;
    float takenOvershoot = 0.0f;
    // A jump or an atomic transition runs to its end without interruption. Completion resets the
    // transition ID to 0, which opens the search again after a jump.
    const bool searching = memory.m_TransitionId != kGotoTransitionId &&
                           !(memory.m_InTransition && running != nullptr && running->m_Atomic);
    if (searching) {
        const bool runningAny =
            memory.m_InTransition && memory.m_TransitionId >= kAnyStateTransitionBase;
        const float t = output.m_CurrentStateOutput.m_StateTime;
        const float p = output.m_CurrentStateOutput.m_StatePreviousTime;
        // Pass 1 covers the any-state transitions and pass 2 the current state's own. List order
        // is priority: only entries ahead of the running one may interrupt it. While 20002 runs,
        // any-state 0 and 1 are tested and pass 2 is skipped; while own transition 3 runs, all
        // any-state entries and then own 0 to 2 are tested.
        for (uint32_t pass = 1; pass <= 2 && !tookNow; ++pass) {
            uint32_t limit;
            if (pass == 1)
                limit = runningAny ? memory.m_TransitionId - kAnyStateTransitionBase
                                   : sm.m_AnyStateTransitionConstantCount;
            else if (runningAny)
                break;
            else
                limit = memory.m_InTransition ? memory.m_TransitionId
                                              : current->m_TransitionConstantCount;
            // The limit may come from the stored transition ID, so it is bounded by the list's
            // actual length.
            limit = std::min(limit, pass == 1 ? sm.m_AnyStateTransitionConstantCount
                                              : current->m_TransitionConstantCount);
            for (uint32_t j = 0; j < limit; ++j) {
                const TransitionConstant* tr = pass == 1
                                                   ? sm.m_AnyStateTransitionConstantArray[j].Get()
                                                   : current->m_TransitionConstantArray[j].Get();
                if (tr == nullptr || tr->m_DestinationState >= sm.m_StateConstantCount)
                    continue;
                if (tr->m_DestinationState == memory.m_CurrentStateIndex &&
                    !tr->m_CanTransitionToSelf)
                    continue;
                float overshoot = 0.0f;
                if (!EvaluateTransitionConditions(*tr, workspace.m_ValuesConstant, input.m_Values,
                                                  t, p, overshoot))
                    continue;
                // An interruption replaces the next state and restarts the blend from 0. The
                // current state stays the source, and the previous next state drops out. As with a
                // jump, the old m_InTransition must be read first.
                memory.m_InInterruptedTransition = memory.m_InTransition;
                memory.m_InTransition = true;
                memory.m_NextStateIndex = tr->m_DestinationState;
                memory.m_TransitionId = pass == 2 ? j : kAnyStateTransitionBase + j;
                memory.m_TransitionDuration = tr->m_TransitionDuration;
                memory.m_TransitionOffset = tr->m_TransitionOffset;
                memory.m_TransitionTime = 0.0f;
                // Asks the EvaluateState call for the next state, later in this frame, to start
                // from the offset stored below.
                memory.m_ActiveGotoState = true;
                if (go != nullptr) {
                    go->m_StateID = 0;
                    go->m_NormalizedTime = tr->m_TransitionOffset;
                    // 0 x an infinite duration (a state at speed 0) would be NaN.
                    go->m_DenormalizedTimeOffset =
                        overshoot != 0.0f ? memory.m_CurrentStateDuration * overshoot : 0.0f;
                }
                tookNow = true;
                takenOvershoot = overshoot;
                break;
            }
        }
    }

    // Without a transition the next state's leaf counts stay 0 and the blend factor stays 0.
    if (!memory.m_InTransition)
        return;

    // Transition time runs from 0 to 1, and its duration is measured in the current state's
    // normalized time. In the frame that takes the transition only the part past the exit time
    // counts: overshoot 0.05 with duration 0.25 gives 0.2. Later a step of 0.02 adds 0.08. A
    // duration of 0 completes at once.
    const float dn = tookNow ? 0.0f : input.m_DeltaTime / NonZero(memory.m_CurrentStateDuration);
    const float progress = memory.m_TransitionDuration == 0.0f
                               ? 1.0f
                               : (dn + takenOvershoot) / memory.m_TransitionDuration;
    memory.m_TransitionTime += progress;
    // Only the output is clamped; the stored time may pass 1.
    output.m_BlendFactor = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);

    const StateConstant* next = StateAt(sm, memory.m_NextStateIndex);
    if (next != nullptr)
        EvaluateState(*next, input, output.m_NextStateOutput, memory, workspace, animationSet, sets,
                      false);

    // A set with leaves in only one state fades with that state: at factor 0.25 the weight is 0.75
    // if only the current state has leaves, 0.25 if only the next one does. With leaves in both it
    // keeps 1, in neither 0.
    for (uint32_t i = 0; i < sets; ++i) {
        const bool inCurrent = HasLeaves(output.m_CurrentStateOutput, i);
        const bool inNext = HasLeaves(output.m_NextStateOutput, i);
        if (inCurrent && !inNext)
            autoWeights[i] = 1.0f - output.m_BlendFactor;
        else if (!inCurrent && inNext)
            autoWeights[i] = output.m_BlendFactor;
    }

    if (memory.m_TransitionTime >= 1.0f) {
        // Must be looked up before the state index and transition ID change below. After a jump
        // the result is null, so no trigger is consumed.
        const TransitionConstant* finished =
            GetTransitionConstant(sm, *current, memory.m_TransitionId);
        if (finished != nullptr && input.m_Values != nullptr)
            for (uint32_t c = 0; c < finished->m_ConditionConstantCount; ++c) {
                const ConditionConstant* condition = finished->m_ConditionConstantArray[c].Get();
                // Triggers are consumed when the transition completes, not when it is taken, and
                // only those that had to be set. The input values are const, so the use is
                // recorded as a flag in the workspace.
                if (condition == nullptr || condition->m_ConditionMode != kConditionIf)
                    continue;
                const ValueConstant* p = FindParameter(workspace.m_ValuesConstant, *input.m_Values,
                                                       condition->m_EventID);
                if (p != nullptr && p->m_Type == kTriggerType &&
                    p->m_Index < workspace.m_ConsumedTriggerCount)
                    workspace.m_ConsumedTriggers[p->m_Index] = 1;
            }
        memory.m_InTransition = false;
        memory.m_InInterruptedTransition = false;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionId = 0;
        memory.m_TransitionDuration = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        // The next state becomes the current one together with its time and duration, so the
        // following frame continues it without a break.
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        // This frame's outputs are not swapped: the finished state is still in the next output,
        // and a factor of 1 selects it fully.
        output.m_BlendFactor = 1.0f;
    }
}

// Record and auto weights share one allocation, with the weights behind the record. Returns null
// if the block is too large or cannot be allocated.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& sm,
                                             memory::Allocator& allocator) {
    const uint32_t n = sm.m_MotionSetCount;
    // Rounds the record size up to a multiple of 4 for the floats: 61 would become 64, while 64
    // stays.
    const uint64_t at = (sizeof(StateMachineMemory) + 3) & ~uint64_t(3);
    const uint64_t bytes = at + uint64_t(sizeof(float)) * n;
    // The sum is 64-bit so that it cannot wrap before this test; 0x40000000 sets alone need
    // 0x100000000 bytes, more than the 32-bit size argument can hold.
    if (bytes > 0xffffffffu)
        return nullptr;
    void* block = allocator.Allocate(static_cast<uint32_t>(bytes), alignof(StateMachineMemory));
    if (block == nullptr)
        return nullptr;
    auto* memory = new (block) StateMachineMemory();
    memory->m_MotionSetCount = n;
    memory->m_CurrentStateIndex = sm.m_DefaultState;
    if (n != 0) {
        float* weights = reinterpret_cast<float*>(static_cast<uint8_t*>(block) + at);
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 0.0f;
        memory->m_MotionSetAutoWeightArray.Set(weights);
    }
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator) {
    if (memory == nullptr)
        return;
    // The record was built with placement new, so its destructor is called by hand. Freeing the
    // block releases the weights with it.
    memory->~StateMachineMemory();
    allocator.Deallocate(memory);
}

// One set of tree workspaces serves all states, so it is sized for the largest tree among them.
// Reuse within a frame works because EvaluateState copies the leaves to the output before the next
// state runs. The parameter constants and trigger flags are left for the caller to set.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& sm,
                                                   uint32_t leafCapacity,
                                                   memory::Allocator& allocator) {
    uint32_t maxNodes = 0;
    for (uint32_t s = 0; s < sm.m_StateConstantCount; ++s) {
        const StateConstant* state = sm.m_StateConstantArray[s].Get();
        if (state == nullptr)
            continue;
        for (uint32_t t = 0; t < state->m_BlendTreeConstantCount; ++t) {
            const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[t].Get();
            if (tree != nullptr)
                maxNodes = std::max(maxNodes, tree->m_NodeCount);
        }
    }
    StateMachineWorkspace* w = memory::Construct<StateMachineWorkspace>(allocator);
    if (w != nullptr)
        w->m_BlendTreeWorkspaceSet =
            CreateBlendTreeWorkspaceSet(sm.m_MotionSetCount, maxNodes, leafCapacity, allocator);
    return w;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* w, memory::Allocator& allocator) {
    if (w == nullptr)
        return;
    // Only the tree workspaces belong to this record; the parameter constants and trigger flags
    // are not freed here.
    DestroyBlendTreeWorkspaceSet(w->m_BlendTreeWorkspaceSet, allocator);
    allocator.Deallocate(w);
}

namespace {

MotionSetOutput* CreateMotionSetOutputs(uint32_t sets, uint32_t leafCapacity,
                                        memory::Allocator& allocator) {
    MotionSetOutput* outputs = memory::ConstructArray<MotionSetOutput>(allocator, sets);
    for (uint32_t i = 0; i < sets && outputs != nullptr; ++i) {
        outputs[i].m_Leaves = memory::ConstructArray<MotionSetLeaf>(allocator, leafCapacity);
        // A leaf array that could not be allocated gets capacity 0, so EvaluateState drops its
        // leaves instead of writing through null.
        outputs[i].m_LeafCapacity = outputs[i].m_Leaves != nullptr ? leafCapacity : 0;
    }
    return outputs;
}

void DestroyMotionSetOutputs(MotionSetOutput* outputs, uint32_t sets,
                             memory::Allocator& allocator) {
    if (outputs == nullptr)
        return;
    // The leaf arrays are reached through the outputs, so they are freed first.
    for (uint32_t i = 0; i < sets; ++i)
        memory::Free(outputs[i].m_Leaves, allocator);
    allocator.Deallocate(outputs);
}

} // namespace

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& sm, uint32_t leafCapacity,
                                             memory::Allocator& allocator) {
    StateMachineOutput* out = memory::Construct<StateMachineOutput>(allocator);
    if (out == nullptr)
        return nullptr;
    out->m_CurrentStateOutput.m_MotionSetOutputArray =
        CreateMotionSetOutputs(sm.m_MotionSetCount, leafCapacity, allocator);
    out->m_NextStateOutput.m_MotionSetOutputArray =
        CreateMotionSetOutputs(sm.m_MotionSetCount, leafCapacity, allocator);
    // If either array is missing, the set count becomes 0 and evaluation touches neither of them.
    // With no motion sets a null array is acceptable.
    const bool complete =
        sm.m_MotionSetCount == 0 || (out->m_CurrentStateOutput.m_MotionSetOutputArray != nullptr &&
                                     out->m_NextStateOutput.m_MotionSetOutputArray != nullptr);
    out->m_MotionSetCount = complete ? sm.m_MotionSetCount : 0;
    return out;
}

void DestroyStateMachineOutput(StateMachineOutput* out, memory::Allocator& allocator) {
    if (out == nullptr)
        return;
    const uint32_t sets = out->m_MotionSetCount;
    DestroyMotionSetOutputs(out->m_CurrentStateOutput.m_MotionSetOutputArray, sets, allocator);
    DestroyMotionSetOutputs(out->m_NextStateOutput.m_MotionSetOutputArray, sets, allocator);
    allocator.Deallocate(out);
}

} // namespace tendrix

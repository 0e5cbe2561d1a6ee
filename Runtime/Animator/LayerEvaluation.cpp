/*
 * Evaluates one animator frame for the layers of a controller, from state machines to values, root
 * motion and human pose. EvaluateStateMachinesPass runs first and leaves the state outputs that
 * the layer pass reads. EvaluateControllerLayers then walks the layers in order:
 * EvaluateLayerStates has EvaluateLayerMotions sample the clips of the current and next state into
 * blend slots, blends those into the layer records, and the result is folded into the frame's
 * result. The steps share four masks in the controller scratch: 0 is what the last leaf animated,
 * 1 what the layer wrote, 2 is temporary, and 3 marks values not yet written in the frame.
 * CommitAvatarMotion comes last and moves the stored avatar transform.
 */
#include "Animator/LayerEvaluation.h"

#include <algorithm>
#include <cmath>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ClipRootMotion.h"
#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/ClipTime.h"
#include "Animation/Tendrix/HumanRootMotion.h"
#include "Animation/Tendrix/MuscleClipPose.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/StateMachine.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animation/Tendrix/XformMath.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/HierarchyBindings.h"

namespace tendrix::animation {

namespace {

// An index outside the output reads as 0. Both uses come after a Fits check, which also covers a
// null value array.
float Curve(const ClipOutput& output, int64_t index) {
    return index >= 0 && index < int64_t(output.m_Count) ? output.m_Values[index] : 0.0f;
}

// n curve values from index on fit the output.
bool Fits(const ClipOutput& output, int16_t index, uint32_t n) {
    // The sum is made in 64 bits so that it cannot wrap. A position at index 5 needs curves 5, 6
    // and 7, so the count must be at least 8.
    return index >= 0 && output.m_Values != nullptr &&
           uint64_t(index) + n <= uint64_t(output.m_Count);
}

// Calls fill for every slot even when the clip has no map of that kind: the slot then gets index
// -1, counts as not animated and takes its default.
template <class Fill> void MapSlots(uint32_t count, const int16_t* map, Fill fill) {
    for (uint32_t i = 0; i < count; ++i)
        fill(i, map != nullptr ? map[i] : int16_t(-1));
}

// The index is 64 bits wide so that adding a component offset to a map entry cannot overflow. Out
// of range gives null, and the caller decides what that means.
const ValueDelta* Delta(const ClipMuscleConstant& clip, int64_t index) {
    return index >= 0 && index < int64_t(clip.m_ValueArrayDeltaCount)
               ? &clip.m_ValueArrayDelta[static_cast<uint32_t>(index)]
               : nullptr;
}

} // namespace

bool IsFullWeight(float weight) {
    return std::fabs(weight - 1.0f) < 1e-6f;
}

// Runs each state machine once, after collecting from the layers that use it the motion set
// weights and the state request. Triggers consumed on the way are gathered in one flag array and
// cleared after the last machine, so this pass does not take a trigger away from a later machine
// because an earlier one used it.
void EvaluateStateMachinesPass(const AvatarConstant&, const AvatarFrameInput& input, AvatarResult&,
                               AvatarStateRecord& state, AvatarScratch& scratch,
                               const ControllerConstant& controller,
                               const ControllerAnimationSet& set) {
    ControllerStateRecord* memory = state.m_ControllerMemory.Get();
    ControllerScratch* cs = scratch.m_ControllerScratch;
    if (memory == nullptr || cs == nullptr)
        return;
    scratch.m_StateMachineOutput = false;
    ValueArray* values = memory->m_Values.Get();
    // Bounded by both arrays, since the flags are indexed like the bool values. Without values the
    // count is 0, and both the fill and the clearing loop do nothing.
    const uint32_t flags =
        values != nullptr ? std::min(values->m_BoolCount, cs->m_ParameterFlagCount) : 0;
    std::fill_n(cs->m_ParameterFlags, flags, uint8_t(0));

    const uint32_t machines = std::min(
        {controller.m_StateMachineCount, memory->m_StateMachineCount, cs->m_StateMachineCount});
    const uint32_t layers = std::min(controller.m_LayerCount, memory->m_LayerCount);
    for (uint32_t i = 0; i < machines; ++i) {
        const StateMachineConstant* machine = controller.m_StateMachineArray[i].Get();
        StateMachineMemory* machineMemory = memory->m_StateMachineMemory[i].Get();
        StateMachineWorkspace* workspace = cs->m_Workspaces[i];
        StateMachineOutput* output = cs->m_Outputs[i];
        if (machine == nullptr || machineMemory == nullptr || workspace == nullptr ||
            output == nullptr)
            continue;
        StateMachineInput machineInput;
        // Several layers can share one machine, each through its own motion set. The weight array
        // is shared by the machines as well, so it is filled here right before the machine that
        // reads it is evaluated.
        for (uint32_t j = 0; j < layers; ++j) {
            const LayerConstant* layer = controller.m_LayerArray[j].Get();
            if (layer == nullptr || layer->m_StateMachineIndex != i)
                continue;
            const uint32_t k = layer->m_StateMachineMotionSetIndex;
            if (cs->m_MotionSetWeights == nullptr || k >= machine->m_MotionSetCount)
                continue;
            // The layer on motion set 0 leads: it has full weight whatever its layer weight is,
            // and its request is the one the machine receives.
            if (k == 0) {
                cs->m_MotionSetWeights[0] = 1.0f;
                if (input.m_LayerRequests != nullptr)
                    machineInput.m_GotoStateInfo = &input.m_LayerRequests[j];
            } else {
                // A synced layer influences the machine by its layer weight, but only when it is
                // set to affect timing: at layer weight 0.3 it passes 0.3, otherwise 0.
                cs->m_MotionSetWeights[k] =
                    layer->m_SyncedLayerAffectsTiming ? memory->m_LayerWeights[j] : 0.0f;
            }
        }
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = values;
        machineInput.m_MotionSetWeightArray = cs->m_MotionSetWeights;
        workspace->m_ValuesConstant = controller.m_Values.Get();
        // The workspace points at the shared flags rather than at its own, so what this machine
        // consumes adds to what the earlier ones did.
        workspace->m_ConsumedTriggers = cs->m_ParameterFlags;
        workspace->m_ConsumedTriggerCount = flags;
        EvaluateStateMachine(*machine, machineInput, *output, *machineMemory, *workspace,
                             set.m_Set);
        // Accumulates over the machines: true once a current or next state of any evaluated
        // machine asks for IK on feet. It was set to false above, so nothing carries over from the
        // last frame.
        scratch.m_StateMachineOutput = scratch.m_StateMachineOutput ||
                                       output->m_CurrentStateOutput.m_IKOnFeet ||
                                       output->m_NextStateOutput.m_IKOnFeet;
    }
    // Consumed triggers go back to 0 in the controller's own parameter memory, so they do not fire
    // again next frame unless they are set anew.
    for (uint32_t b = 0; b < flags; ++b)
        if (cs->m_ParameterFlags[b] != 0)
            values->m_BoolValues[b] = 0;
}

// Spreads the flat list of sampled curves over the value slots, kind by kind, through the clip's
// maps. A slot the clip does not animate takes its default and gets mask 0, so values hold a full
// set afterwards and the mask tells which of them came from the clip.
void ClipOutputToValues(const ValueArray& defaults, const ClipOutput& output,
                        const AnimationSetClipMaps& maps, ValueArray& values,
                        ValueArrayMask& mask) {
    auto vectors = [&](uint32_t count, const int16_t* map, OffsetPtr<math::float4>& out,
                       const OffsetPtr<math::float4>& def, uint32_t defCount,
                       OffsetPtr<uint8_t>& flags, uint32_t flagCount, uint32_t n, float w) {
        // The map holds the first of n consecutive curves: a position slot mapped to 7 reads
        // curves 7, 8 and 9.
        MapSlots(count, map, [&](uint32_t i, int16_t index) {
            const bool animated = Fits(output, index, n);
            // The flag is written in both cases, so the mask needs no clearing between leaves that
            // share it.
            if (i < flagCount)
                flags[i] = animated ? 1 : 0;
            if (!animated) {
                if (i < defCount)
                    out[i] = def[i];
                return;
            }
            const float* c = output.m_Values + index;
            // With three components w comes from the caller: 0 for positions, 1 for scales. A
            // quaternion reads its w from the fourth curve.
            out[i] = math::float4(c[0], c[1], c[2], n == 4 ? c[3] : w);
        });
    };
    vectors(values.m_PositionCount, maps.m_PositionIndex, values.m_PositionValues,
            defaults.m_PositionValues, defaults.m_PositionCount, mask.m_PositionValues,
            mask.m_PositionCount, 3, 0.0f);
    vectors(values.m_QuaternionCount, maps.m_RotationIndex, values.m_QuaternionValues,
            defaults.m_QuaternionValues, defaults.m_QuaternionCount, mask.m_QuaternionValues,
            mask.m_QuaternionCount, 4, 0.0f);
    vectors(values.m_ScaleCount, maps.m_ScaleIndex, values.m_ScaleValues, defaults.m_ScaleValues,
            defaults.m_ScaleCount, mask.m_ScaleValues, mask.m_ScaleCount, 3, 1.0f);
    MapSlots(values.m_FloatCount, maps.m_FloatIndex, [&](uint32_t i, int16_t index) {
        const bool animated = Fits(output, index, 1);
        if (i < mask.m_FloatCount)
            mask.m_FloatValues[i] = animated ? 1 : 0;
        if (animated)
            values.m_FloatValues[i] = Curve(output, index);
        else if (i < defaults.m_FloatCount)
            values.m_FloatValues[i] = defaults.m_FloatValues[i];
    });
    MapSlots(values.m_IntCount, maps.m_PPtrIndex, [&](uint32_t i, int16_t index) {
        const bool animated = Fits(output, index, 1);
        if (i < mask.m_IntCount)
            mask.m_IntValues[i] = animated ? 1 : 0;
        if (!animated) {
            if (i < defaults.m_IntCount)
                values.m_IntValues[i] = defaults.m_IntValues[i];
            return;
        }
        // The curve does not hold the integer itself but an index into the clip's mapping table,
        // cut to a whole number. With a table of 5 entries, 2.0 takes entry 2, while -1.0 and 5.0
        // are outside and give 0. The slot counts as animated either way.
        const float entry = Curve(output, index);
        const bool inTable = entry >= 0.0f && entry < float(maps.m_PPtrCurveMappingCount) &&
                             maps.m_PPtrCurveMapping != nullptr;
        values.m_IntValues[i] = inTable ? maps.m_PPtrCurveMapping[static_cast<uint32_t>(entry)] : 0;
    });
}

// Writes the first and last value of each animated curve into the start and stop records. The mask
// must come from ClipOutputToValues for the same clip and maps. Slots it leaves out keep what an
// earlier leaf put there, so later steps must work under the same mask.
void ClipStartStopToValues(const ClipMuscleConstant& clip, const AnimationSetClipMaps& maps,
                           const ValueArrayMask& mask, ValueArray& start, ValueArray& stop) {
    auto vectors = [&](uint32_t count, const int16_t* map, const OffsetPtr<uint8_t>& flags,
                       uint32_t flagCount, OffsetPtr<math::float4>& startOut, uint32_t startCount,
                       OffsetPtr<math::float4>& stopOut, uint32_t stopCount, uint32_t n) {
        // A null map ends the loop at once: the clip has no curves of this kind.
        for (uint32_t i = 0; map != nullptr && i < std::min(count, flagCount); ++i) {
            // The mask test also protects the lookup below: an unmapped slot holds -1, and -1 plus
            // component 1 would be index 0, a delta of some other curve.
            if (flags[i] == 0 || i >= startCount || i >= stopCount)
                continue;
            // Components without a delta entry stay 0 at both ends, as does w where n is 3.
            math::float4 a(0, 0, 0, 0), b(0, 0, 0, 0);
            // The components are written through a pointer to x, which relies on float4 keeping x,
            // y, z and w next to each other.
            float* av = &a.x;
            float* bv = &b.x;
            for (uint32_t k = 0; k < n; ++k) {
                if (const ValueDelta* d = Delta(clip, int64_t(map[i]) + k)) {
                    av[k] = d->m_Start;
                    bv[k] = d->m_Stop;
                }
            }
            startOut[i] = a;
            stopOut[i] = b;
        }
    };
    vectors(mask.m_PositionCount, maps.m_PositionIndex, mask.m_PositionValues, mask.m_PositionCount,
            start.m_PositionValues, start.m_PositionCount, stop.m_PositionValues,
            stop.m_PositionCount, 3);
    vectors(mask.m_QuaternionCount, maps.m_RotationIndex, mask.m_QuaternionValues,
            mask.m_QuaternionCount, start.m_QuaternionValues, start.m_QuaternionCount,
            stop.m_QuaternionValues, stop.m_QuaternionCount, 4);
    vectors(mask.m_ScaleCount, maps.m_ScaleIndex, mask.m_ScaleValues, mask.m_ScaleCount,
            start.m_ScaleValues, start.m_ScaleCount, stop.m_ScaleValues, stop.m_ScaleCount, 3);
    const uint32_t floats = std::min({mask.m_FloatCount, start.m_FloatCount, stop.m_FloatCount});
    for (uint32_t i = 0; maps.m_FloatIndex != nullptr && i < floats; ++i) {
        if (mask.m_FloatValues[i] == 0)
            continue;
        if (const ValueDelta* d = Delta(clip, maps.m_FloatIndex[i])) {
            start.m_FloatValues[i] = d->m_Start;
            stop.m_FloatValues[i] = d->m_Stop;
        }
    }
}

// Takes the root's motion out of the root motion bone. The chain's global pose is built with the
// root at rest, then the root is put at rootX and the bone's local transform is solved again so
// that its global one stays the same. With a bone directly under the root at x = 5 and rootX at x
// = 2, without rotation or scaling, the bone's value becomes 3: the root's 2 plus 3 is still 5.
void RootMotionChainApply(const AnimatorEvaluationBindings& bindings, const math::xform& rootX,
                          ValueArray& values, skeleton::SkeletonPose& local,
                          skeleton::SkeletonPose& global) {
    const AvatarConstant* avatar = bindings.avatar;
    // Bone index 0 is the root itself, which has nothing above it to hand its motion to.
    if (avatar == nullptr || avatar->m_RootMotionBoneIndex <= 0)
        return;
    const skeleton::Skeleton* chain = avatar->m_RootMotionSkeleton.Get();
    const int32_t* toAvatar = avatar->m_RootMotionSkeletonIndexArray.Get();
    // The chain needs at least a root and a bone. Both scratch poses are indexed by chain node,
    // not by avatar node, so the chain's count is the size they must have.
    if (chain == nullptr || chain->m_Count < 2 || toAvatar == nullptr ||
        avatar->m_RootMotionSkeletonIndexCount < chain->m_Count || local.m_Count < chain->m_Count ||
        global.m_Count < chain->m_Count)
        return;
    const skeleton::SkeletonPose* defaults = avatar->m_AvatarSkeletonPose.Get();
    const uint32_t last = chain->m_Count - 1;
    // The value slots of a chain node: position, rotation, scale (-1 for none).
    auto slots = [&](uint32_t node, int32_t out[3]) {
        // Starts from no slots, so a node that maps to no avatar node is neither read from nor
        // written to the values. Slots lie three to a node: avatar node 4 has its position,
        // rotation and scale at entries 12, 13 and 14.
        out[0] = out[1] = out[2] = -1;
        const int32_t a = toAvatar[node];
        if (a >= 0 && uint32_t(a) < bindings.nodeCount)
            for (uint32_t k = 0; k < 3; ++k)
                out[k] = bindings.nodeValueIndices[3 * uint32_t(a) + k];
        return a;
    };
    // The chain's nodes, parents first, node 0 excluded.
    uint32_t path[64];
    uint32_t length = 0;
    // Climbs from the bone to the node below the root, so the path is stored bone first and the
    // loops below run over it backwards. The limit of 64 keeps the writes inside the array.
    for (int32_t n = int32_t(last); n > 0 && length < 64; n = chain->m_Node[uint32_t(n)].m_ParentId)
        path[length++] = uint32_t(n);
    for (uint32_t p = length; p-- > 0;) {
        const uint32_t node = path[p];
        int32_t s[3];
        const int32_t a = slots(node, s);
        math::xform x;
        // The default pose is indexed by avatar node, unlike the chain poses. It fills the parts
        // for which the node has no value slot, for instance the scale of a bone with only
        // position and rotation values.
        if (defaults != nullptr && a >= 0 && uint32_t(a) < defaults->m_Count)
            x = defaults->m_X[uint32_t(a)];
        if (s[0] >= 0 && uint32_t(s[0]) < values.m_PositionCount)
            x.t = values.m_PositionValues[uint32_t(s[0])];
        if (s[1] >= 0 && uint32_t(s[1]) < values.m_QuaternionCount)
            x.q = values.m_QuaternionValues[uint32_t(s[1])];
        if (s[2] >= 0 && uint32_t(s[2]) < values.m_ScaleCount)
            x.s = values.m_ScaleValues[uint32_t(s[2])];
        local.m_X[node] = x;
    }
    // The root has to be at rest for this first pass, so that the bone's global transform holds
    // all the movement the clip gave it.
    local.m_X[0] = math::xform{};
    skeleton::LocalToGlobalPose(*chain, local, global);
    // The root moves; the bone keeps where it was.
    local.m_X[0] = rootX;
    const int32_t parent = chain->m_Node[last].m_ParentId;
    // Nothing has been written back yet, so leaving here keeps the values as they were.
    if (parent < 0)
        return;
    // Recomputes just the stretch from the bone's parent up to the root. The bone's own global
    // transform must remain the one from the first pass, because the next line solves against it.
    skeleton::LocalToGlobalChain(*chain, local, global, parent, 0);
    local.m_X[last] = math::XformInvMul(global.m_X[uint32_t(parent)], global.m_X[last]);
    local.m_X[0] = math::xform{};
    // All nodes of the path are written back, but the bone is the one whose local transform
    // changed: for the others this stores what was read. The root is not in the path and has no
    // value written.
    for (uint32_t p = length; p-- > 0;) {
        const uint32_t node = path[p];
        int32_t s[3];
        slots(node, s);
        const math::xform& x = local.m_X[node];
        if (s[0] >= 0 && uint32_t(s[0]) < values.m_PositionCount)
            values.m_PositionValues[uint32_t(s[0])] = x.t;
        if (s[1] >= 0 && uint32_t(s[1]) < values.m_QuaternionCount)
            values.m_QuaternionValues[uint32_t(s[1])] = x.q;
        if (s[2] >= 0 && uint32_t(s[2]) < values.m_ScaleCount)
            values.m_ScaleValues[uint32_t(s[2])] = x.s;
    }
}

// The loop ends get the same treatment as the current values, each with the root motion of its own
// time. Otherwise the loop blend would compare ends that still hold the root's movement with a
// value that no longer does. The two scratch poses can be shared because each call fills the path
// again before reading it.
void RootMotionChainApplyAll(const AnimatorEvaluationBindings& bindings,
                             const ClipRootMotion& motion, ValueArray& values,
                             AvatarScratch& scratch) {
    skeleton::SkeletonPose* local = scratch.m_RootMotionPoses[0];
    skeleton::SkeletonPose* global = scratch.m_RootMotionPoses[1];
    ControllerScratch* cs = scratch.m_ControllerScratch;
    if (local == nullptr || global == nullptr)
        return;
    if (cs != nullptr && cs->m_StartValues != nullptr)
        RootMotionChainApply(bindings, motion.m_MotionStartX, *cs->m_StartValues, *local, *global);
    if (cs != nullptr && cs->m_StopValues != nullptr)
        RootMotionChainApply(bindings, motion.m_MotionStopX, *cs->m_StopValues, *local, *global);
    RootMotionChainApply(bindings, motion.m_MotionX, values, *local, *global);
}

// Turns the leaves of one state, current or next, into blend slots: values, motion, pose and
// weight at the same index. leafCount goes in as the next free slot and comes out behind the last
// one used, so the call for the next state continues where the current state's ended. A leaf that
// cannot be sampled is skipped without taking a slot, which keeps the slots dense.
void EvaluateLayerMotions(const AnimatorEvaluationBindings& binding, const AvatarFrameInput& input,
                          uint32_t layerIndex, bool additive, bool current, uint32_t& leafCount,
                          AvatarScratch& scratch, ValueArray* output, ClipWorkspaces& clips,
                          float stateWeight) {
    (void)input;
    const ControllerConstant* controller = binding.controller;
    const ControllerAnimationSet* set = binding.animationSet;
    const AvatarConstant* avatar = binding.avatar;
    ControllerScratch* cs = scratch.m_ControllerScratch;
    if (controller == nullptr || set == nullptr || cs == nullptr || cs->m_BlendSlots == nullptr ||
        layerIndex >= controller->m_LayerCount || clips.m_Output == nullptr)
        return;
    const LayerConstant* layer = controller->m_LayerArray[layerIndex].Get();
    if (layer == nullptr || layer->m_StateMachineIndex >= cs->m_StateMachineCount)
        return;
    const StateMachineOutput* machine = cs->m_Outputs[layer->m_StateMachineIndex];
    const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
    if (machine == nullptr || motionSet >= machine->m_MotionSetCount)
        return;
    const StateOutput& state = current ? machine->m_CurrentStateOutput : machine->m_NextStateOutput;
    if (state.m_MotionSetOutputArray == nullptr)
        return;
    const MotionSetOutput& leaves = state.m_MotionSetOutputArray[motionSet];
    const bool human = avatar != nullptr && IsHumanAvatar(*avatar);
    const bool rootBone = avatar != nullptr && HasRootMotionBone(*avatar);
    BlendSlotArrays& slots = *cs->m_BlendSlots;
    // The record array is shared by all layers: with a blend capacity of 4 and 3 layers it takes
    // 12 records.
    const uint32_t records = set->m_BlendCapacity * controller->m_LayerCount;
    for (uint32_t l = 0; l < leaves.m_LeafCount && leaves.m_Leaves != nullptr; ++l) {
        const MotionSetLeaf& leaf = leaves.m_Leaves[l];
        // The clip index is used both for the set's clips and maps and for the per-clip sampling
        // memories, so it must be valid in both.
        if (leaf.m_ClipIndex >= set->m_Set.m_ClipCount || leaf.m_ClipIndex >= clips.m_ClipCount)
            continue;
        const ClipMuscleConstant* clip = set->m_Set.m_Clips[leaf.m_ClipIndex].m_Clip;
        ClipMemory* memory = clips.m_ClipMemories[leaf.m_ClipIndex];
        const uint32_t s = leafCount;
        // When the slots run out, the remaining leaves are dropped. Their weight is not handed to
        // the others here.
        if (clip == nullptr || clip->m_Clip.IsNull() || memory == nullptr || s >= slots.m_Count)
            continue;
        ClipSampleRequest request;
        request.m_CurrentNormalizedTime = state.m_StateTime;
        request.m_PreviousNormalizedTime = state.m_StatePreviousTime;
        request.m_Reverse = leaf.m_Reverse;
        request.m_Mirror = leaf.m_Mirror;
        request.m_CycleOffset = leaf.m_CycleOffset;
        MotionResult* motion = slots.m_Motions != nullptr ? slots.m_Motions[s] : nullptr;
        // A generic rig gets its motion completely in this step. A human rig gets its previous
        // root and feet here and the rest from HumanMotionFromClip below, which needs the sampled
        // output.
        if (motion != nullptr && human)
            RecordPreviousRootAndFeet(*clip, request, *motion, *memory);
        else if (motion != nullptr && rootBone)
            GenericMotionFromClip(*clip, request, *motion, *memory);

        float normalized = 0.0f;
        float whole = 0.0f;
        // The clip's and the leaf's cycle offsets add up: 0.25 and 0.5 start the clip at three
        // quarters. The normalized time that comes back is used further down for the loop blend.
        const float time = ComputeClipTime(state.m_StateTime, clip->m_StartTime, clip->m_StopTime,
                                           clip->m_CycleOffset + leaf.m_CycleOffset,
                                           clip->m_LoopTime, leaf.m_Reverse, normalized, whole);
        SampleClip(*clip->m_Clip, time, *memory, *clips.m_Output);

        // The first slot can go straight to the frame's own values, which saves a copy when this
        // leaf turns out to be the only one with full weight.
        ValueArray* values = output != nullptr && s == 0 ? output : slots.m_Values[s];
        if (values != nullptr && binding.defaultValues != nullptr && cs->m_Masks[0] != nullptr)
            ClipOutputToValues(*binding.defaultValues, *clips.m_Output,
                               set->m_ClipMaps[leaf.m_ClipIndex], *values, *cs->m_Masks[0]);
        // Collects what any leaf of the layer animated. EvaluateLayerStates empties this mask
        // before the first leaf.
        if (cs->m_Masks[0] != nullptr && cs->m_Masks[1] != nullptr)
            OrValueArrayMask(*cs->m_Masks[1], *cs->m_Masks[0]);

        // Start and stop values: an additive layer measures its clips from their start, a
        // blended loop needs both ends.
        const bool loopBlend = clip->m_LoopTime && clip->m_LoopBlend;
        const bool startStop = values != nullptr && cs->m_Masks[0] != nullptr &&
                               cs->m_StartValues != nullptr && cs->m_StopValues != nullptr;
        // Needs the mask that ClipOutputToValues has just filled for this leaf, since the start
        // and stop records are shared by all leaves and hold one clip at a time.
        if (startStop && (additive || loopBlend))
            ClipStartStopToValues(*clip, set->m_ClipMaps[leaf.m_ClipIndex], *cs->m_Masks[0],
                                  *cs->m_StartValues, *cs->m_StopValues);

        // A generic rig's override layer takes the clip's motion out of the root motion bone
        // (and out of the loop ends), so that the motion moves the character once, not the
        // bone as well. An additive layer keeps the bone as sampled: it is made relative to
        // the clip's start below.
        if (!human && rootBone && !additive && motion != nullptr && values != nullptr) {
            if (clip->m_IndexArray[0] != -1) {
                motion->m_MotionStartX = AdjustedClipMotionX(*clip, clip->m_MotionStartX);
                motion->m_MotionStopX = AdjustedClipMotionX(*clip, clip->m_MotionStopX);
            } else {
                motion->m_MotionStartX = motion->m_MotionStopX = math::xform{};
            }
            // Sits between filling the start and stop values and blending the loop: it changes
            // both records, and the loop blend has to see them without the root's movement.
            RootMotionChainApplyAll(binding, *motion, *values, scratch);
        }

        human::HumanPose* pose = slots.m_Poses != nullptr ? slots.m_Poses[s] : nullptr;
        if (human && motion != nullptr && pose != nullptr) {
            // The pose at the current time in the clip's motion frame, mirrored as asked.
            HumanMotionFromClip(*clip, request, *clips.m_Output, *motion, *pose, *memory);
            // An additive pose is the difference from the clip's first pose. That one has to be
            // mirrored as well when the leaf is, or left and right limbs would be subtracted from
            // each other. The layer's pose record serves as temporary storage here, which works
            // because BlendHumanPoses writes it after all leaves are done.
            if (additive && cs->m_Pose != nullptr) {
                HumanPoseFromClipStartValues(*clip, clip->m_ValueArrayDelta.Get(), *cs->m_Pose);
                if (leaf.m_Mirror)
                    human::HumanPose::Mirror(*cs->m_Pose);
                human::HumanPose::Subtract(*pose, *pose, *cs->m_Pose);
            }
        }

        // The slot's gravity weight: the clip's curve for it when it has one, else whether
        // the clip blends its vertical loop position.
        if (motion != nullptr) {
            // Read before the additive step below, which turns the float into its change since the
            // start of the clip. The mask test tells a real curve from a default that merely fills
            // the slot.
            const int32_t g = set->m_GravityWeightIndex;
            const ValueArrayMask* mask = cs->m_Masks[0];
            const bool curve = g >= 0 && values != nullptr && mask != nullptr &&
                               uint32_t(g) < values->m_FloatCount &&
                               uint32_t(g) < mask->m_FloatCount &&
                               mask->m_FloatValues[uint32_t(g)] != 0;
            motion->m_GravityWeight = curve ? values->m_FloatValues[uint32_t(g)]
                                            : (clip->m_LoopBlendPositionY ? 1.0f : 0.0f);
        }

        // An additive layer's values are what the clip changed since its start. A looping
        // clip that blends its loop shifts every animated value by the part of its
        // start-to-stop difference its time has covered, so that the end meets the start.
        if (startStop && additive)
            ValueArraySub(*cs->m_StartValues, *values, *cs->m_Masks[0]);
        // Uses the same mask as the step above, as the start and stop records are valid for this
        // leaf's animated slots. An additive looping clip goes through both steps, the subtraction
        // first.
        if (startStop && loopBlend)
            ValueArrayAddDifference(*cs->m_StartValues, *cs->m_StopValues, *values, normalized,
                                    *cs->m_Masks[0]);

        // A leaf's share is its weight within the state times the state's share of the transition:
        // 0.5 in a state at 0.7 gives 0.35. The layer's weight is not included and is applied when
        // the layers are combined.
        const float weight = stateWeight * leaf.m_Weight;
        if (slots.m_Weights != nullptr)
            slots.m_Weights[s] = weight;
        // The count runs on over all layers of the frame and is reset by EvaluateControllerLayers.
        // When the array is full the leaf still plays, but leaves no record.
        if (cs->m_ClipRecords != nullptr && cs->m_ClipRecordCount < records) {
            ClipRecord& record = cs->m_ClipRecords[cs->m_ClipRecordCount++];
            record.m_ClipIndex = static_cast<int32_t>(leaf.m_ClipIndex);
            record.m_LayerIndex = static_cast<int32_t>(layerIndex);
            record.m_Weight = weight;
            // Events are kept in clip seconds: the last frame's state time is converted too.
            float previousNormalized = 0.0f, previousWhole = 0.0f;
            // Uses the same offsets, loop flag and direction as the current time, so that the two
            // times of a record are comparable.
            record.m_PreviousTime =
                ComputeClipTime(state.m_StatePreviousTime, clip->m_StartTime, clip->m_StopTime,
                                clip->m_CycleOffset + leaf.m_CycleOffset, clip->m_LoopTime,
                                leaf.m_Reverse, previousNormalized, previousWhole);
            record.m_Time = time;
            record.m_Reverse = leaf.m_Reverse;
        }
        leafCount = s + 1;
    }
}

namespace {

// Half the rotation angle about one axis. The quotient makes a quaternion and its negative give
// the same result: (0.5, 0.5) and (-0.5, -0.5) both give a quarter of pi. With w at 0 the division
// is avoided, and atan2 gives half of pi with the sign of v when v is not 0.
float HalfAngle(float v, float w) {
    return w != 0.0f ? std::atan(v / w) : std::atan2(v, w);
}

float Length3(const math::float4& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// Raises the running maxima of how fast each foot moves and turns: x and y are the left foot's
// translation and rotation speed, z and w the right foot's. Since it takes the maximum, it can be
// called for any number of leaves in any order, provided the speeds were set to 0 at the start of
// the frame.
void AccumulateFeetSpeeds(const ClipRootMotion& motion, const human::HumanPose& pose, float dt,
                          math::float4& speeds) {
    // Without elapsed time there is no speed, and the divisions below would be by zero.
    if (dt == 0.0f)
        return;
    const math::xform* previous[2] = {&motion.m_PrevLeftFootX, &motion.m_PrevRightFootX};
    float* translation[2] = {&speeds.x, &speeds.z};
    float* rotation[2] = {&speeds.y, &speeds.w};
    for (uint32_t foot = 0; foot < 2; ++foot) {
        // The foot's goal is carried along by this frame's root motion before it is compared with
        // its previous place, so a planted foot under a moving body comes out as still. A foot
        // displaced by 0.1 in 0.02 seconds has speed 5.
        const math::xform moved = math::XformMul(motion.m_DX, pose.m_GoalArray[foot].m_X);
        const math::xform rel = math::XformInvMul(*previous[foot], moved);
        *translation[foot] = std::max(*translation[foot], Length3(rel.t) / dt);
        const math::float4 angles(2.0f * HalfAngle(rel.q.x, rel.q.w),
                                  2.0f * HalfAngle(rel.q.y, rel.q.w),
                                  2.0f * HalfAngle(rel.q.z, rel.q.w), 0.0f);
        *rotation[foot] = std::max(*rotation[foot], Length3(angles) / dt);
    }
}

namespace {

// The index must be below the output's motion set count, which EvaluateLayerStates checks before
// it calls this. It counts the leaves the state machine gave, including those EvaluateLayerMotions
// may skip later.
bool HasLeaves(const StateOutput& state, uint32_t motionSet) {
    return state.m_MotionSetOutputArray != nullptr &&
           state.m_MotionSetOutputArray[motionSet].m_LeafCount != 0;
}

} // namespace

// Evaluates one layer into the layer records and returns the number of blend slots used, 0 also
// when the layer cannot be evaluated. The slots hold the current state's leaves, or one stored
// blend when a transition was interrupted, followed by the next state's leaves. When directWrite
// comes back true the values are in output and the layer's value record was not written.
uint32_t EvaluateLayerStates(const AnimatorEvaluationBindings& binding,
                             const AvatarFrameInput& input, uint32_t layerIndex,
                             AvatarStateRecord& state, AvatarScratch& scratch, ValueArray* output,
                             ClipWorkspaces& clips, bool& directWrite) {
    const ControllerConstant* controller = binding.controller;
    ControllerStateRecord* memory = state.m_ControllerMemory.Get();
    ControllerScratch* cs = scratch.m_ControllerScratch;
    if (controller == nullptr || memory == nullptr || cs == nullptr ||
        cs->m_BlendSlots == nullptr || layerIndex >= controller->m_LayerCount ||
        layerIndex >= memory->m_LayerCount)
        return 0;
    const LayerConstant* layer = controller->m_LayerArray[layerIndex].Get();
    if (layer == nullptr || layer->m_StateMachineIndex >= cs->m_StateMachineCount ||
        layer->m_StateMachineIndex >= memory->m_StateMachineCount)
        return 0;
    const uint32_t machineIndex = layer->m_StateMachineIndex;
    StateMachineMemory* machineMemory = memory->m_StateMachineMemory[machineIndex].Get();
    const StateMachineOutput* machine = cs->m_Outputs[machineIndex];
    const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
    if (machineMemory == nullptr || machine == nullptr || motionSet >= machine->m_MotionSetCount)
        return 0;
    LayerBlendState& blending = memory->m_InteruptedTransitionsBlendingStateArray[layerIndex];
    const bool human = binding.avatar != nullptr && IsHumanAvatar(*binding.avatar);
    const bool rootBone = binding.avatar != nullptr && HasRootMotionBone(*binding.avatar);
    const bool additive = layer->m_LayerBlendingMode == 1;
    BlendSlotArrays& slots = *cs->m_BlendSlots;
    ValueArrayMask* written = cs->m_Masks[1];
    // Starts the layer with nothing written. The leaves and the stored blend add their masks to
    // it.
    if (written != nullptr)
        SetValueArrayMask(*written, false);
    const float b = machine->m_BlendFactor;
    const bool currentLeaves = HasLeaves(machine->m_CurrentStateOutput, motionSet);
    const bool nextLeaves = HasLeaves(machine->m_NextStateOutput, motionSet);
    uint32_t n = 0;
    // The current state takes 1 - b and the next state b, provided both have leaves: b = 0.25
    // gives 0.75 and 0.25. If the next state has none, the current one keeps weight 1 instead of
    // fading towards nothing.
    if (!machineMemory->m_InInterruptedTransition) {
        EvaluateLayerMotions(binding, input, layerIndex, additive, true, n, scratch, output, clips,
                             nextLeaves ? 1.0f - b : 1.0f);
    } else if (slots.m_Count != 0) {
        // The interrupted blend stands for the current state.
        if (slots.m_Weights != nullptr)
            slots.m_Weights[0] = 1.0f - b;
        // It enters as a clip's leaf does: defaults where it wrote nothing, and what it wrote
        // stays written by the layer, so that the values only the interrupted states animated
        // keep blending out instead of jumping to their defaults.
        ValueArray* first = slots.m_Values[0];
        const ValueArrayMask* snapshotMask = blending.m_DynamicValuesBlendingMask.Get();
        if (!blending.m_DynamicValuesBlending.IsNull() && first != nullptr) {
            // A copy is needed because BlendValueArrays writes this frame's blend into the same
            // stored record further down, while slot 0 is one of its inputs.
            ValueArrayCopy(*blending.m_DynamicValuesBlending, *first);
            if (snapshotMask != nullptr && binding.defaultValues != nullptr &&
                cs->m_Masks[2] != nullptr) {
                // Inverting the stored mask selects the values that the interrupted blend did not
                // write, and those take their defaults: a mask of 1, 0 becomes 0, 1, so just the
                // second value is replaced.
                CopyValueArrayMask(*cs->m_Masks[2], *snapshotMask);
                InvertValueArrayMask(*cs->m_Masks[2]);
                ValueArrayCopyMasked(*binding.defaultValues, *first, *cs->m_Masks[2]);
            }
        }
        if (snapshotMask != nullptr && cs->m_Masks[2] != nullptr)
            CopyValueArrayMask(*cs->m_Masks[2], *snapshotMask);
        if (snapshotMask != nullptr && written != nullptr)
            OrValueArrayMask(*written, *snapshotMask);
        if ((human || rootBone) && !blending.m_MotionBlending.IsNull() &&
            slots.m_Motions != nullptr && slots.m_Motions[0] != nullptr)
            CopyClipRootMotion(*slots.m_Motions[0], *blending.m_MotionBlending, rootBone, human,
                               layer->m_BodyMask);
        if (human && !blending.m_HumanPoseBlending.IsNull() && slots.m_Poses != nullptr &&
            slots.m_Poses[0] != nullptr)
            human::HumanPose::Copy(*slots.m_Poses[0], *blending.m_HumanPoseBlending, false);
        // Slot 0 is taken by the stored blend, so the next state's leaves begin at slot 1.
        n = 1;
    }
    // Mirrors the weighting of the current state: with neither current leaves nor a stored blend
    // the next state gets weight 1. It runs outside transitions too, where a next state without
    // leaves adds no slot.
    EvaluateLayerMotions(binding, input, layerIndex, additive, false, n, scratch, output, clips,
                         currentLeaves || machineMemory->m_InInterruptedTransition ? b : 1.0f);

    const bool inTransition = machineMemory->m_InTransition;
    if (cs->m_Values != nullptr && written != nullptr && slots.m_Weights != nullptr) {
        // With an output record the first leaf's values are in it: it stands as leaf 0.
        ValueArray* first = slots.m_Count != 0 ? slots.m_Values[0] : nullptr;
        const bool firstInOutput = output != nullptr && !machineMemory->m_InInterruptedTransition;
        // Slot 0's own record was bypassed when the first leaf wrote to output, so the slot is
        // pointed there for the duration of the blend.
        if (firstInOutput && slots.m_Count != 0)
            slots.m_Values[0] = output;
        // During a transition the blend is also stored, with its mask, so that an interruption in
        // a later frame has something to blend out from. Additive layers get no defaults, as their
        // values are differences.
        directWrite = BlendValueArrays(
            additive ? nullptr : binding.defaultValues, *written, slots.m_Values, slots.m_Weights,
            n, *cs->m_Values, inTransition ? blending.m_DynamicValuesBlending.Get() : nullptr,
            inTransition ? blending.m_DynamicValuesBlendingMask.Get() : nullptr,
            firstInOutput ? output : nullptr, additive);
        // The slot must get its own record back: later layers write their first leaf through it
        // and would otherwise overwrite the frame's values.
        if (firstInOutput && slots.m_Count != 0)
            slots.m_Values[0] = first;
    }
    // No leaves blend to the neutral motion and pose: the layer records are shared by the
    // layers, and what the layer before left in them is not this layer's.
    if ((human || rootBone) && cs->m_Motion != nullptr && slots.m_Motions != nullptr)
        BlendMotionResults(slots.m_Motions, slots.m_Weights, n, *cs->m_Motion,
                           inTransition ? blending.m_MotionBlending.Get() : nullptr, rootBone,
                           human, layer->m_BodyMask);
    // Writes the layer's pose record, which the leaves used as temporary storage until now, so it
    // has to come after both EvaluateLayerMotions calls.
    if (human && cs->m_Pose != nullptr && slots.m_Poses != nullptr)
        BlendHumanPoses(slots.m_Poses, slots.m_Weights, n, *cs->m_Pose,
                        inTransition ? blending.m_HumanPoseBlending.Get() : nullptr);
    // The feet speeds that move the pivot, the largest over every leaf of every layer.
    if (human && slots.m_Motions != nullptr && slots.m_Poses != nullptr)
        for (uint32_t k = 0; k < n; ++k)
            if (slots.m_Motions[k] != nullptr && slots.m_Poses[k] != nullptr)
                AccumulateFeetSpeeds(*slots.m_Motions[k], *slots.m_Poses[k], input.m_DeltaTime,
                                     scratch.m_FeetValues);
    return n;
}

// Folds one layer's root motion into the frame's. Layers must arrive in ascending order, because
// layer 0 starts the result and the others blend onto it.
void BlendLayerRootMotion(const ClipRootMotion& layer, uint32_t layerIndex, float weight,
                          bool additive, ClipRootMotion& output, bool rootBoneInMask, bool human,
                          const human::HumanPoseMask& mask) {
    // The bottom layer replaces everything, whatever its weight, mode or mask.
    if (layerIndex == 0) {
        output = layer;
        return;
    }
    if (weight <= 0.0f)
        return;
    if (additive)
        AddRootMotionLayer(output, layer, weight, rootBoneInMask, human, mask);
    else
        BlendRootMotionLayer(output, layer, weight, rootBoneInMask, human, mask);
}

// Folds one layer's human pose into two results: the pose that takes every layer, and a base pose
// that takes layer 0 and those upper layers whose mask has the first bit of its first word set.
void BlendLayerHumanPose(const human::Human& human, const human::HumanPose& layer,
                         const human::HumanPoseMask& mask, uint32_t layerIndex, float weight,
                         bool additive, human::HumanPose& pose, human::HumanPose& basePose) {
    if (layerIndex == 0) {
        human::HumanPose::MaskedCopy(basePose, layer, mask);
        human::HumanPose::MaskedCopy(pose, layer, mask);
        return;
    }
    if (weight <= 0.0f)
        return;
    human::HumanPoseMask hands = mask;
    constexpr uint32_t kLeftHandBit = 1u << 25;
    constexpr uint32_t kRightHandBit = 1u << 26;
    // An avatar without a hand has that hand's bit removed from a copy of the mask. The layer's
    // own mask stays as it is. Layer 0 returned above and is copied with the unchanged mask.
    if (!human.m_HasLeftHand)
        hands.word1 &= ~kLeftHandBit;
    if (!human.m_HasRightHand)
        hands.word1 &= ~kRightHandBit;
    auto blend =
        additive ? &human::HumanPose::BlendLayerAdditive : &human::HumanPose::BlendLayerOverride;
    blend(pose, layer, weight, hands);
    // A layer that masks other body parts alone changes the pose and leaves the base pose as the
    // layers below made it.
    if ((hands.word0 & 1u) != 0)
        blend(basePose, layer, weight, hands);
}

// Combines all layers into the frame's result, bottom layer first, then fills in defaults and, for
// a human avatar, corrects the motion around the planted foot. It reads the outputs of
// EvaluateStateMachinesPass, so that pass must have run for this frame. The stored avatar
// transform is read here but not changed, which is left to CommitAvatarMotion.
void EvaluateControllerLayers(const AnimatorEvaluationBindings& binding,
                              const AvatarFrameInput& input, AvatarResult& result,
                              AvatarStateRecord& state, AvatarScratch& scratch,
                              ClipWorkspaces& clips) {
    const AvatarConstant* avatar = binding.avatar;
    const bool human = avatar != nullptr && IsHumanAvatar(*avatar);
    const bool rootBone = avatar != nullptr && HasRootMotionBone(*avatar);
    ControllerScratch* cs = scratch.m_ControllerScratch;
    ValueArrayMask* unwritten = cs != nullptr ? cs->m_Masks[3] : nullptr;
    // Everything counts as unwritten at first. What is still marked after the last layer takes its
    // default value.
    if (unwritten != nullptr)
        SetValueArrayMask(*unwritten, true);
    if (cs != nullptr)
        cs->m_ClipRecordCount = 0;
    if ((human || rootBone) && result.m_Motion != nullptr)
        ResetClipRootMotion(*result.m_Motion);
    // The speeds collect maxima over all leaves of all layers, so they are cleared once per frame
    // and not per layer.
    if (human)
        scratch.m_FeetValues = math::float4(0, 0, 0, 0);

    const ControllerConstant* controller = binding.controller;
    ControllerStateRecord* memory = state.m_ControllerMemory.Get();
    const ControllerAnimationSet* set = binding.animationSet;
    ValueArray* values = result.m_DynamicValues;
    if (controller != nullptr && memory != nullptr && !memory->m_StateMachineMemory.IsNull() &&
        cs != nullptr && set != nullptr && values != nullptr && unwritten != nullptr) {
        const uint32_t layers = std::min(controller->m_LayerCount, memory->m_LayerCount);
        for (uint32_t i = 0; i < layers; ++i) {
            const LayerConstant* layer = controller->m_LayerArray[i].Get();
            if (layer == nullptr || layer->m_StateMachineIndex >= memory->m_StateMachineCount)
                continue;
            float weight = 1.0f;
            // Layer 0 has weight 1 whatever weight is stored for it. The others multiply the
            // stored weight by the one the state machine worked out for their motion set: 0.5 and
            // 0.8 give 0.4. Without a machine or a matching motion set the layer gets 0.
            if (i != 0) {
                const StateMachineMemory* machine =
                    memory->m_StateMachineMemory[layer->m_StateMachineIndex].Get();
                const float automatic =
                    machine != nullptr &&
                            layer->m_StateMachineMotionSetIndex < machine->m_MotionSetCount
                        ? machine->m_MotionSetAutoWeightArray[layer->m_StateMachineMotionSetIndex]
                        : 0.0f;
                weight = memory->m_LayerWeights[i] * automatic;
            }
            const bool additive = layer->m_LayerBlendingMode == 1;
            bool direct = false;
            // Just layer 0 is offered the frame's values to write to. An upper layer writing there
            // would destroy the result of the layers below.
            const uint32_t leaves = EvaluateLayerStates(binding, input, i, state, scratch,
                                                        i == 0 ? values : nullptr, clips, direct);
            ValueArrayMask* written = cs->m_Masks[1];
            // The layer's mask is applied after its leaves are blended, so it narrows what the
            // layer passes on, not what was sampled.
            if (written != nullptr && i < set->m_Set.m_LayerCount &&
                set->m_Set.m_LayerMasks[i] != nullptr)
                AndValueArrayMask(*written, *set->m_Set.m_LayerMasks[i]);
            if (written != nullptr) {
                // Only layer 0 can get here, so the mask can be replaced as a whole. Its leaf
                // wrote a full set of values, including some the layer mask excludes. Inverting
                // the narrowed mask marks those as unwritten, and the copy of defaults after the
                // loop replaces them.
                if (direct) {
                    CopyValueArrayMask(*unwritten, *written);
                    InvertValueArrayMask(*unwritten);
                } else if (cs->m_Values != nullptr && binding.defaultValues != nullptr) {
                    ValueArrayBlendLayer(*binding.defaultValues, *cs->m_Values, *written, weight,
                                         additive ? 1 : 0, *values, *unwritten);
                }
            }
            if ((human || rootBone) && result.m_Motion != nullptr && cs->m_Motion != nullptr) {
                // With no leaves the bottom layer must still give a defined start for the layers
                // above, hence the reset.
                if (leaves == 0 && i == 0) {
                    ResetClipRootMotion(*result.m_Motion);
                } else {
                    // Concerns generic rigs with a root motion bone. A layer beyond the bound
                    // count is treated as not letting the bone through.
                    const bool rootInMask =
                        rootBone && i < binding.layerCount && binding.layerRootMask[i] != 0;
                    BlendLayerRootMotion(*cs->m_Motion, i, weight, additive, *result.m_Motion,
                                         rootInMask, human, layer->m_BodyMask);
                }
            }
            human::HumanPose* pose = result.m_HumanPoses[1];
            human::HumanPose* base = result.m_HumanPoses[0];
            if (human && pose != nullptr && base != nullptr && cs->m_Pose != nullptr) {
                if (leaves == 0 && i == 0) {
                    human::HumanPose::Reset(*pose);
                    human::HumanPose::Reset(*base);
                } else {
                    BlendLayerHumanPose(*avatar->m_Human, *cs->m_Pose, layer->m_BodyMask, i, weight,
                                        additive, *pose, *base);
                }
            }
        }
        // Has to wait for the last layer, since any of them may still write a value that the lower
        // ones left alone.
        if (binding.defaultValues != nullptr)
            ValueArrayCopyMasked(*binding.defaultValues, *values, *unwritten);
        ValueArray* parameters = memory->m_Values.Get();
        // Evaluated values that match controller parameters are copied to the parameter memory,
        // which EvaluateStateMachinesPass hands to the state machines. The index array has one
        // entry per parameter, so its count must equal the controller's.
        if (parameters != nullptr && binding.valueConstant != nullptr &&
            !controller->m_Values.IsNull() &&
            set->m_Set.m_ParameterCount == controller->m_Values->m_Count)
            ValueArrayCopyGather(*binding.valueConstant, *values, *controller->m_Values,
                                 *parameters, set->m_Set.m_ParameterIndexArray);
    }

    // The rest is the human avatar's foot pivot. A generic rig's motion is complete at this point.
    if (!human || result.m_Motion == nullptr)
        return;
    MotionResult& motion = *result.m_Motion;
    // Keeps the planted foot from sliding. The old pivot is compared with the same weighted point
    // between the feet as this frame's clips place it: with the left foot at x = 0, the right at
    // 0.4 and weight 0.25 that point is 0.1, so a pivot stored at 0.15 moves the body by 0.05. The
    // first evaluation has no stored pivot and skips this. The y part is 0, so the height is not
    // corrected, and a feet pivot setting of 0 turns the correction off.
    if (!state.m_FirstEval) {
        const math::float4& l = motion.m_PrevLeftFootX.t;
        const math::float4& r = motion.m_PrevRightFootX.t;
        const float w = state.m_PivotWeight;
        math::xform step;
        step.t = math::float4(
            (state.m_Pivot.x - (l.x + (r.x - l.x) * w)) * input.m_FeetPivotActive, 0.0f,
            (state.m_Pivot.z - (l.z + (r.z - l.z) * w)) * input.m_FeetPivotActive, 0.0f);
        // The step is given in the space after this frame's motion, so it goes through that motion
        // first. Just the translation is taken over.
        motion.m_DX.t = math::XformMul(motion.m_DX, step).t;
    }
    const float left = scratch.m_FeetValues.x;
    const float right = scratch.m_FeetValues.z;
    // The pivot leans to the slower foot, 0 being the left and 1 the right. With the left foot at
    // speed 1 and the right at rest the weight is 1.25 / 1.5, about 0.83. With both at rest the
    // added constants give 0.25 / 0.5 = 0.5 and avoid a division by zero.
    const float w = std::clamp((left + 0.25f) / (left + right + 0.5f), 0.0f, 1.0f);
    // Stored for the next frame together with the pivot below. It must come after the correction
    // above, which needs the old weight that belongs to the old pivot.
    state.m_PivotWeight = w;
    if (const human::HumanPose* pose = result.m_HumanPoses[1]) {
        const math::float4& a = pose->m_GoalArray[0].m_X.t;
        const math::float4& b = pose->m_GoalArray[1].m_X.t;
        state.m_Pivot =
            math::float4(a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w, 0.0f);
    }
    // Scales a copy from the normalised human size to the avatar's. The frame's motion stays
    // unscaled, because CommitAvatarMotion applies the scale itself.
    math::xform d = motion.m_DX;
    const float scale = avatar->m_Human->m_Scale;
    d.t = math::float4(d.t.x * scale, d.t.y * scale, d.t.z * scale, d.t.w);
    // The place the avatar will have after this frame, kept in scratch so that it is known before
    // the motion is committed.
    scratch.m_X = math::XformMul(state.m_AvatarX, d);
}

// Makes the frame's motion permanent by appending it to the stored avatar transform. It must run
// once per evaluated frame and after EvaluateControllerLayers: a second call would apply the same
// motion again.
void CommitAvatarMotion(const AvatarConstant& avatar, const AvatarFrameInput&,
                        const AvatarResult& result, AvatarStateRecord& state, AvatarScratch&) {
    const bool human = IsHumanAvatar(avatar);
    if ((!human && !HasRootMotionBone(avatar)) || result.m_Motion == nullptr)
        return;
    math::xform d = result.m_Motion->m_DX;
    if (human) {
        // Human motion is stored for a normalised body: with a scale of 1.5 a step of 0.2 moves
        // the avatar by 0.3. Rotation needs no scaling, and a generic rig's motion is already in
        // its own size.
        const float scale = avatar.m_Human->m_Scale;
        d.t = math::float4(d.t.x * scale, d.t.y * scale, d.t.z * scale, d.t.w);
    }
    state.m_AvatarX = math::XformMul(state.m_AvatarX, d);
}

// Blends the leaves' values into the layer record and, if asked, keeps a copy with its mask for an
// interrupted transition. Returns true when no blend was needed and the result already sits in
// output. The layer record is then not written, so the caller must take the values from output.
bool BlendValueArrays(const ValueArray* defaults, const ValueArrayMask& mask,
                      const ValueArray* const* leaves, const float* weights, uint32_t count,
                      ValueArray& layer, ValueArray* snapshot, ValueArrayMask* snapshotMask,
                      ValueArray* output, bool additive) {
    bool direct = false;
    // One leaf at full weight is its own result. When output is given, the caller has put it in
    // slot 0, so even the copy can be left out.
    if (count == 1 && IsFullWeight(weights[0])) {
        if (output != nullptr)
            direct = true;
        else
            ValueArrayCopyMasked(*leaves[0], layer, mask);
    } else if (count >= 1) {
        // Also taken by a single leaf with less than full weight, for example when the rounding
        // tolerance is exceeded during a fade.
        ValueArrayBlend(additive ? nullptr : defaults, layer, leaves, weights, count, mask);
    } else if (defaults != nullptr) {
        ValueArrayCopyMasked(*defaults, layer, mask);
    }
    if (snapshot != nullptr) {
        // The source depends on where the result ended up: after a direct write the layer record
        // still holds older values.
        ValueArrayCopy(direct ? *output : layer, *snapshot);
        if (snapshotMask != nullptr)
            CopyValueArrayMask(*snapshotMask, mask);
    }
    return direct;
}

// Blends the leaves' root motion into the layer record. Zero leaves go through the blend as well,
// which overwrites what the layer before left there. The weight is read after the count test, so
// an empty list is not accessed.
void BlendMotionResults(const ClipRootMotion* const* leaves, const float* weights, uint32_t count,
                        ClipRootMotion& layer, ClipRootMotion* snapshot, bool rootBone, bool human,
                        const human::HumanPoseMask& mask) {
    if (count == 1 && IsFullWeight(weights[0]))
        CopyClipRootMotion(layer, *leaves[0], rootBone, human, mask);
    else
        BlendClipRootMotions(layer, leaves, weights, count, rootBone, human, mask);
    // Taken from the finished layer record, so the stored motion is exactly what was shown in the
    // frame that may be interrupted.
    if (snapshot != nullptr)
        CopyClipRootMotion(*snapshot, layer, rootBone, human, mask);
}

// The same scheme for human poses: copy one full leaf, blend otherwise, then store the result when
// a transition is running. The layer record must not be one of the leaves, as it is written while
// they are read.
void BlendHumanPoses(const human::HumanPose* const* leaves, const float* weights, uint32_t count,
                     human::HumanPose& layer, human::HumanPose* snapshot) {
    if (count == 1 && IsFullWeight(weights[0]))
        human::HumanPose::Copy(layer, *leaves[0], false);
    else
        human::HumanPose::Blend(layer, leaves, weights, count);
    if (snapshot != nullptr)
        human::HumanPose::Copy(*snapshot, layer, false);
}

} // namespace tendrix::animation

/*
 * Creates and frees the working records for evaluating an avatar and a controller, all through an
 * allocator the caller passes in. State records hold what lasts between evaluations, while scratch
 * and result records hold buffers sized from the same constants. A New function returns null if
 * its main record cannot be made; a failure further down leaves a null pointer or a zero count,
 * which later loops test. Whether the avatar is human or has a root-motion bone decides which
 * motion and pose buffers exist. Each Free function must get the allocator its record came from.
 */
#include "Animator/AnimatorRecords.h"

#include <algorithm>

#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSet.h"

namespace tendrix::animation {

namespace {

int32_t* NewIndexArray(uint32_t count, memory::Allocator& allocator) {
    return memory::ConstructArray<int32_t>(allocator, count, 4);
}

// The record is put into its reset state before anyone sees it; a failed allocation is passed on
// as null.
MotionResult* NewMotionResult(memory::Allocator& allocator) {
    MotionResult* motion = memory::Construct<MotionResult>(allocator, 16);
    return motion != nullptr ? &ResetClipRootMotion(*motion) : nullptr;
}

human::HumanPose* NewHumanPose(memory::Allocator& allocator) {
    human::HumanPose* pose = memory::Construct<human::HumanPose>(allocator, 16);
    return pose != nullptr ? &human::HumanPose::Construct(*pose) : nullptr;
}

// Runs the destructor by hand because the record was constructed in allocator memory. It does not
// follow the record's pointers, so nested records have to be freed before this call.
template <class T> void Delete(T* record, memory::Allocator& allocator) {
    if (record == nullptr)
        return;
    record->~T();
    allocator.Deallocate(record);
}

// What a value array or mask over the constant takes at most: the record, each entry at
// the widest kind, and the alignment of six arrays.
uint64_t ValueArrayBound(const ValueArrayConstant* constant) {
    // The sum is 64 bits wide so that a huge count cannot wrap. Ten entries take 16 * 10 + 96 + 16
    // = 272 bytes on top of the record; a null constant counts as no entries.
    const uint64_t entries = constant != nullptr ? constant->m_Count : 0;
    return sizeof(ValueArray) + 16 * entries + 6 * 16 + 16;
}

// Bools and triggers are counted together: a bool, a trigger and a parameter of another type give
// 2. The loop condition also covers a null constant, which gives 0.
uint32_t CountBoolParameters(const ValueArrayConstant* constant) {
    uint32_t count = 0;
    for (uint32_t i = 0; constant != nullptr && i < constant->m_Count; ++i) {
        const uint32_t type = constant->m_ValueArray[i].m_Type;
        count += type == kBoolType || type == kTriggerType ? 1 : 0;
    }
    return count;
}

} // namespace

// A Human record alone is not enough; its skeleton must exist and have at least one bone. Callers
// may therefore use m_Human and its skeleton without further checks once this returns true.
bool IsHumanAvatar(const AvatarConstant& avatar) {
    const human::Human* human = avatar.m_Human.Get();
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count > 0;
}

bool HasRootMotionBone(const AvatarConstant& avatar) {
    return avatar.m_RootMotionBoneIndex != -1;
}

// The skeletons, poses and human are linked, not copied, so they must outlive the constant. Only
// the index arrays are allocated here besides the record itself.
AvatarConstant* BuildAvatarConstant(skeleton::Skeleton* avatarSkeleton,
                                    skeleton::SkeletonPose* avatarSkeletonPose,
                                    skeleton::SkeletonPose* defaultPose, human::Human* human,
                                    skeleton::Skeleton* rootMotionSkeleton,
                                    int32_t rootMotionBoneIndex, const math::xform& rootMotionBoneX,
                                    memory::Allocator& allocator) {
    auto* c = memory::Construct<AvatarConstant>(allocator, 16);
    if (c == nullptr)
        return nullptr;
    c->m_AvatarSkeleton.Set(avatarSkeleton);
    c->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    c->m_DefaultPose.Set(defaultPose);
    c->m_Human.Set(human);
    c->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    c->m_RootMotionBoneIndex = rootMotionBoneIndex;
    c->m_RootMotionBoneX = rootMotionBoneX;
    const skeleton::Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    // The forward map has one entry for each human bone and the reverse map one for each avatar
    // bone: 25 human bones and 60 avatar bones give arrays of 25 and 60. The reverse map is
    // derived from the forward one, so it is made only after that succeeds. Each count is set
    // together with its array, so a failed allocation does not leave a count without data.
    if (humanSkeleton != nullptr && avatarSkeleton != nullptr) {
        int32_t* index = NewIndexArray(humanSkeleton->m_Count, allocator);
        if (index != nullptr) {
            skeleton::MapSkeletonIndices(index, *humanSkeleton, *avatarSkeleton);
            c->m_HumanSkeletonIndexArray.Set(index);
            c->m_HumanSkeletonIndexCount = humanSkeleton->m_Count;
            int32_t* reverse = NewIndexArray(avatarSkeleton->m_Count, allocator);
            if (reverse != nullptr) {
                skeleton::InvertIndexMap(reverse, index, *humanSkeleton, *avatarSkeleton);
                c->m_HumanSkeletonReverseIndexArray.Set(reverse);
                c->m_HumanSkeletonReverseIndexCount = avatarSkeleton->m_Count;
            }
        }
    } else if (human == nullptr && rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr &&
               avatarSkeleton != nullptr) {
        // This map is for avatars without a Human record. An avatar whose human has no skeleton
        // gets neither kind of map.
        int32_t* index = NewIndexArray(rootMotionSkeleton->m_Count, allocator);
        if (index != nullptr) {
            skeleton::MapSkeletonIndices(index, *rootMotionSkeleton, *avatarSkeleton);
            c->m_RootMotionSkeletonIndexArray.Set(index);
            c->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_Count;
        }
    }
    return c;
}

// Frees the three index arrays and the record, which is exactly what BuildAvatarConstant
// allocated. The linked skeletons, poses and human remain with their owner.
void FreeAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator) {
    if (constant == nullptr)
        return;
    memory::Free(constant->m_HumanSkeletonIndexArray.Get(), allocator);
    memory::Free(constant->m_HumanSkeletonReverseIndexArray.Get(), allocator);
    memory::Free(constant->m_RootMotionSkeletonIndexArray.Get(), allocator);
    Delete(constant, allocator);
}

AvatarFrameInput* NewAvatarFrameInput(memory::Allocator& allocator) {
    return memory::Construct<AvatarFrameInput>(allocator);
}

void FreeAvatarFrameInput(AvatarFrameInput* input, memory::Allocator& allocator) {
    Delete(input, allocator);
}

AvatarStateRecord* NewAvatarStateRecord(memory::Allocator& allocator) {
    return memory::Construct<AvatarStateRecord>(allocator, 16);
}

// The two groups of poses exclude each other: a human avatar gets human skeleton poses and a human
// pose, any other gets root-motion poses if it has the bone and its skeleton. Without an avatar
// skeleton a human avatar gets a bare record.
AvatarScratch* NewAvatarScratch(const AvatarConstant& avatar, memory::Allocator& allocator) {
    auto* scratch = memory::Construct<AvatarScratch>(allocator, 16);
    if (scratch == nullptr)
        return nullptr;
    if (IsHumanAvatar(avatar)) {
        if (avatar.m_AvatarSkeleton.IsNull())
            return scratch;
        const skeleton::Skeleton& human = *avatar.m_Human->m_Skeleton;
        // The loop variable is a reference to the array slot, so the assignment stores the new
        // pose in the record.
        for (skeleton::SkeletonPose*& pose : scratch->m_HumanSkeletonPoses)
            pose = skeleton::CreateSkeletonPose(human, allocator);
        scratch->m_HumanPose = NewHumanPose(allocator);
        return scratch;
    }
    if (HasRootMotionBone(avatar) && !avatar.m_RootMotionSkeleton.IsNull())
        for (skeleton::SkeletonPose*& pose : scratch->m_RootMotionPoses)
            pose = skeleton::CreateSkeletonPose(*avatar.m_RootMotionSkeleton, allocator);
    return scratch;
}

void FreeAvatarScratch(AvatarScratch* scratch, memory::Allocator& allocator) {
    if (scratch == nullptr)
        return;
    // Both groups are walked whatever the avatar was, so slots that NewAvatarScratch did not fill
    // must still be null.
    for (skeleton::SkeletonPose* pose : scratch->m_HumanSkeletonPoses)
        skeleton::DestroySkeletonPose(pose, allocator);
    for (skeleton::SkeletonPose* pose : scratch->m_RootMotionPoses)
        skeleton::DestroySkeletonPose(pose, allocator);
    Delete(scratch->m_HumanPose, allocator);
    Delete(scratch, allocator);
}

AvatarResult* NewAvatarResult(const AvatarConstant& avatar, bool drivesHierarchy,
                              memory::Allocator& allocator) {
    auto* result = memory::Construct<AvatarResult>(allocator);
    if (result == nullptr)
        return nullptr;
    // Here a Human record is enough to count as human, whereas IsHumanAvatar also asks for bones.
    const bool human = !avatar.m_Human.IsNull();
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // The skeleton pose is left out in just one case besides a missing or empty skeleton: a
    // non-human avatar that drives the hierarchy. A human avatar gets one either way.
    if (!(drivesHierarchy && !human) && skeleton != nullptr && skeleton->m_Count > 0)
        result->m_SkeletonPose = skeleton::CreateSkeletonPose(*skeleton, allocator);
    if (!HasRootMotionBone(avatar) && !human)
        return result;
    // Reached by human avatars and by those with a root-motion bone, so a motion result exists for
    // both; the human poses are added only for the former.
    result->m_Motion = NewMotionResult(allocator);
    if (human)
        for (human::HumanPose*& pose : result->m_HumanPoses)
            pose = NewHumanPose(allocator);
    return result;
}

void FreeAvatarResult(AvatarResult* result, memory::Allocator& allocator) {
    if (result == nullptr)
        return;
    // NewAvatarResult does not create the dynamic values. Whoever sets them must take them from
    // this same allocator, since they are freed here with the rest.
    DestroyValueArray(result->m_DynamicValues, allocator);
    skeleton::DestroySkeletonPose(result->m_SkeletonPose, allocator);
    Delete(result->m_Motion, allocator);
    for (human::HumanPose* pose : result->m_HumanPoses)
        Delete(pose, allocator);
    Delete(result, allocator);
}

// Adds up room for one AvatarStateRecord and all that NewControllerStateRecord allocates, with
// padding for alignment. An allocation added there needs its share here too. The avatar is not
// known, so every layer is charged for a motion result and a human pose even if it will have
// neither.
uint32_t StateBlockSize(const ControllerConstant& controller,
                        const ValueArrayConstant* bindingsConstant) {
    uint64_t bytes = sizeof(AvatarStateRecord) + sizeof(ControllerStateRecord) + 64;
    bytes += uint64_t(sizeof(OffsetPtr<StateMachineMemory>)) * controller.m_StateMachineCount + 16;
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i) {
        const StateMachineConstant* machine = controller.m_StateMachineArray[i].Get();
        // A machine with 3 motion sets adds 4 * 3 + 16 = 28 bytes to its memory record. A null
        // machine is still charged for the record and its padding.
        bytes += sizeof(StateMachineMemory) + 16 +
                 (machine != nullptr ? uint64_t(4) * machine->m_MotionSetCount : 0);
    }
    // The bound is doubled because each layer holds a value array and a mask over the bindings.
    // With 10 bindings that is 2 * 272 = 544 bytes besides the records.
    const uint64_t perLayer = sizeof(LayerBlendState) + sizeof(float) +
                              2 * ValueArrayBound(bindingsConstant) + sizeof(MotionResult) +
                              sizeof(human::HumanPose) + 64;
    bytes += perLayer * controller.m_LayerCount + 32;
    bytes += ValueArrayBound(controller.m_Values.Get());
    // The sum is kept in 64 bits and capped, so an oversized controller asks for the largest
    // 32-bit size instead of a small wrapped one.
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
}

ControllerStateRecord* NewControllerStateRecord(const ControllerConstant& controller,
                                                const AvatarConstant& avatar,
                                                const ValueArrayConstant* bindingsConstant,
                                                memory::Allocator& allocator) {
    auto* state = memory::Construct<ControllerStateRecord>(allocator, 4);
    if (state == nullptr)
        return nullptr;
    const uint32_t machines = controller.m_StateMachineCount;
    const uint32_t layers = controller.m_LayerCount;
    state->m_StateMachineMemory.Set(
        memory::ConstructArray<OffsetPtr<StateMachineMemory>>(allocator, machines, 4));
    // The count follows the array, so a failed allocation gives zero machines and the loops over
    // them do nothing.
    state->m_StateMachineCount = state->m_StateMachineMemory.IsNull() ? 0 : machines;
    state->m_InteruptedTransitionsBlendingStateArray.Set(
        memory::ConstructArray<LayerBlendState>(allocator, layers, 4));
    state->m_LayerWeights.Set(memory::ConstructArray<float>(allocator, layers, 4));
    // Weights and blend states are indexed together, so the layers count only if both arrays
    // exist. An array that did succeed is still released by FreeControllerStateRecord, which does
    // not look at the count for that.
    state->m_LayerCount =
        state->m_InteruptedTransitionsBlendingStateArray.IsNull() || state->m_LayerWeights.IsNull()
            ? 0
            : layers;

    const ValueArrayConstant* parameters = controller.m_Values.Get();
    // This array is laid out by the controller's parameters and starts from their defaults, unlike
    // the blending arrays below, which follow the animated bindings.
    if (ValueArray* values = CreateValueArray(parameters, allocator)) {
        if (const ValueArray* defaults = controller.m_DefaultValues.Get())
            ValueArrayCopy(*defaults, *values);
        state->m_Values.Set(values);
    }

    const bool human = IsHumanAvatar(avatar);
    // A human avatar needs motion results even without a root-motion bone, so human implies motion
    // here and in NewControllerScratch.
    const bool motion = human || HasRootMotionBone(avatar);
    for (uint32_t l = 0; l < state->m_LayerCount; ++l) {
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        // A null layer keeps its slot with weight 0, so layer indices still match the
        // controller's.
        state->m_LayerWeights[l] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
        LayerBlendState& blend = state->m_InteruptedTransitionsBlendingStateArray[l];
        blend.m_DynamicValuesBlending.Set(CreateValueArray(bindingsConstant, allocator));
        blend.m_DynamicValuesBlendingMask.Set(CreateValueArrayMask(bindingsConstant, allocator));
        if (motion)
            blend.m_MotionBlending.Set(NewMotionResult(allocator));
        if (human)
            blend.m_HumanPoseBlending.Set(NewHumanPose(allocator));
        blend.m_BlendFactor = 0.0f;
    }
    // A null machine leaves a null entry and does not shift the others, so an index means the same
    // machine in the constant and in the state.
    for (uint32_t i = 0; i < state->m_StateMachineCount; ++i)
        if (const StateMachineConstant* machine = controller.m_StateMachineArray[i].Get())
            state->m_StateMachineMemory[i].Set(CreateStateMachineMemory(*machine, allocator));
    return state;
}

void FreeControllerStateRecord(ControllerStateRecord* state, memory::Allocator& allocator) {
    if (state == nullptr)
        return;
    // The machines' memory is reached through the array, so it is destroyed before the array is
    // freed. The same order holds for the layers, and the record goes last because it holds the
    // counts.
    for (uint32_t i = 0; i < state->m_StateMachineCount; ++i)
        DestroyStateMachineMemory(state->m_StateMachineMemory[i].Get(), allocator);
    memory::Free(state->m_StateMachineMemory.Get(), allocator);
    for (uint32_t l = 0; l < state->m_LayerCount; ++l) {
        LayerBlendState& blend = state->m_InteruptedTransitionsBlendingStateArray[l];
        DestroyValueArray(blend.m_DynamicValuesBlending.Get(), allocator);
        DestroyValueArrayMask(blend.m_DynamicValuesBlendingMask.Get(), allocator);
        Delete(blend.m_MotionBlending.Get(), allocator);
        Delete(blend.m_HumanPoseBlending.Get(), allocator);
    }
    memory::Free(state->m_InteruptedTransitionsBlendingStateArray.Get(), allocator);
    memory::Free(state->m_LayerWeights.Get(), allocator);
    DestroyValueArray(state->m_Values.Get(), allocator);
    Delete(state, allocator);
}

// Makes count parallel slots, where index i in each array belongs to the same blend input. m_Count
// is set even if an array fails, so code that walks the slots has to test each array pointer, as
// the loops here and in FreeBlendSlotArrays do.
BlendSlotArrays* NewBlendSlotArrays(uint32_t count, bool withMotion, bool human,
                                    const ValueArrayConstant* bindingsConstant,
                                    memory::Allocator& allocator) {
    auto* slots = memory::Construct<BlendSlotArrays>(allocator);
    if (slots == nullptr)
        return nullptr;
    slots->m_Count = count;
    slots->m_Values = memory::ConstructArray<ValueArray*>(allocator, count);
    slots->m_Weights = memory::ConstructArray<float>(allocator, count, 4);
    // Human slots need motions as well, so human alone is enough to create both arrays.
    if (withMotion || human)
        slots->m_Motions = memory::ConstructArray<MotionResult*>(allocator, count);
    if (human)
        slots->m_Poses = memory::ConstructArray<human::HumanPose*>(allocator, count);
    for (uint32_t i = 0; i < count; ++i) {
        if (slots->m_Values != nullptr)
            slots->m_Values[i] = CreateValueArray(bindingsConstant, allocator);
        if (slots->m_Motions != nullptr)
            slots->m_Motions[i] = NewMotionResult(allocator);
        if (slots->m_Poses != nullptr)
            slots->m_Poses[i] = NewHumanPose(allocator);
    }
    return slots;
}

void FreeBlendSlotArrays(BlendSlotArrays* slots, memory::Allocator& allocator) {
    if (slots == nullptr)
        return;
    // Slot contents are released before the arrays that point at them. An array that was never
    // made is skipped as a whole.
    for (uint32_t i = 0; i < slots->m_Count; ++i) {
        if (slots->m_Values != nullptr)
            DestroyValueArray(slots->m_Values[i], allocator);
        if (slots->m_Motions != nullptr)
            Delete(slots->m_Motions[i], allocator);
        if (slots->m_Poses != nullptr)
            Delete(slots->m_Poses[i], allocator);
    }
    memory::Free(slots->m_Values, allocator);
    memory::Free(slots->m_Motions, allocator);
    memory::Free(slots->m_Poses, allocator);
    memory::Free(slots->m_Weights, allocator);
    Delete(slots, allocator);
}

// The set's blend capacity sizes the workspaces, the outputs, the blend slots and each layer's
// share of clip records, so scratch made for one set does not fit another with a larger capacity.
ControllerScratch* NewControllerScratch(const ControllerConstant& controller,
                                        const AvatarConstant& avatar,
                                        const ControllerAnimationSet& set,
                                        const ValueArrayConstant* bindingsConstant,
                                        memory::Allocator& allocator) {
    auto* scratch = memory::Construct<ControllerScratch>(allocator);
    if (scratch == nullptr)
        return nullptr;
    const uint32_t machines = controller.m_StateMachineCount;
    const uint32_t capacity = set.m_BlendCapacity;
    scratch->m_Workspaces = memory::ConstructArray<StateMachineWorkspace*>(allocator, machines);
    scratch->m_Outputs = memory::ConstructArray<StateMachineOutput*>(allocator, machines);
    // Both arrays must exist for any machine to count, since the loop below and
    // FreeControllerScratch index them together.
    scratch->m_StateMachineCount =
        scratch->m_Workspaces != nullptr && scratch->m_Outputs != nullptr ? machines : 0;
    uint32_t mostMotionSets = 0;
    for (uint32_t i = 0; i < scratch->m_StateMachineCount; ++i) {
        const StateMachineConstant* machine = controller.m_StateMachineArray[i].Get();
        if (machine == nullptr)
            continue;
        scratch->m_Workspaces[i] = CreateStateMachineWorkspace(*machine, capacity, allocator);
        scratch->m_Outputs[i] = CreateStateMachineOutput(*machine, capacity, allocator);
        // One weight array is shared by the machines, so it needs only the largest motion set
        // count: machines with 2, 5 and 3 sets give room for 5 floats.
        mostMotionSets = std::max(mostMotionSets, machine->m_MotionSetCount);
    }
    scratch->m_MotionSetWeights = memory::ConstructArray<float>(allocator, mostMotionSets, 4);
    const bool human = IsHumanAvatar(avatar);
    const bool motion = human || HasRootMotionBone(avatar);
    scratch->m_BlendSlots =
        NewBlendSlotArrays(capacity, motion, human, bindingsConstant, allocator);
    scratch->m_Values = CreateValueArray(bindingsConstant, allocator);
    if (motion)
        scratch->m_Motion = NewMotionResult(allocator);
    if (human)
        scratch->m_Pose = NewHumanPose(allocator);
    // A capacity of 8 and 3 layers give 24 records. The product is formed in 64 bits, because
    // 70,000 * 70,000 is 4,900,000,000 and would wrap in 32; such a size makes no array at all.
    const uint64_t records = uint64_t(capacity) * controller.m_LayerCount;
    if (records <= UINT32_MAX)
        scratch->m_ClipRecords =
            memory::ConstructArray<ClipRecord>(allocator, static_cast<uint32_t>(records), 4);
    // This counts records in use, not the room in the array, so it starts at 0.
    scratch->m_ClipRecordCount = 0;
    scratch->m_StartValues = CreateValueArray(bindingsConstant, allocator);
    scratch->m_StopValues = CreateValueArray(bindingsConstant, allocator);
    for (ValueArrayMask*& mask : scratch->m_Masks)
        mask = CreateValueArrayMask(bindingsConstant, allocator);
    // One byte for each bool or trigger parameter. The stored count drops to 0 if the array could
    // not be made, so it can serve as the loop bound.
    const uint32_t flags = CountBoolParameters(controller.m_Values.Get());
    scratch->m_ParameterFlags = memory::ConstructArray<uint8_t>(allocator, flags, 1);
    scratch->m_ParameterFlagCount = scratch->m_ParameterFlags != nullptr ? flags : 0;
    return scratch;
}

void FreeControllerScratch(ControllerScratch* scratch, memory::Allocator& allocator) {
    if (scratch == nullptr)
        return;
    // Each workspace and output is destroyed while its pointer array still exists. If either array
    // failed, the count is 0 and this loop is skipped, and the surviving array is freed below.
    for (uint32_t i = 0; i < scratch->m_StateMachineCount; ++i) {
        DestroyStateMachineWorkspace(scratch->m_Workspaces[i], allocator);
        DestroyStateMachineOutput(scratch->m_Outputs[i], allocator);
    }
    memory::Free(scratch->m_Workspaces, allocator);
    memory::Free(scratch->m_Outputs, allocator);
    memory::Free(scratch->m_MotionSetWeights, allocator);
    // Releases the slots with their values, motions and poses, so the single value array, motion
    // and pose freed next are the scratch's own separate ones.
    FreeBlendSlotArrays(scratch->m_BlendSlots, allocator);
    DestroyValueArray(scratch->m_Values, allocator);
    Delete(scratch->m_Motion, allocator);
    Delete(scratch->m_Pose, allocator);
    memory::Free(scratch->m_ClipRecords, allocator);
    DestroyValueArray(scratch->m_StartValues, allocator);
    DestroyValueArray(scratch->m_StopValues, allocator);
    for (ValueArrayMask* mask : scratch->m_Masks)
        DestroyValueArrayMask(mask, allocator);
    memory::Free(scratch->m_ParameterFlags, allocator);
    Delete(scratch, allocator);
}

} // namespace tendrix::animation

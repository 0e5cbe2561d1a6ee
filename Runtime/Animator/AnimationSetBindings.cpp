/*
 * Merges the generic bindings of a controller's clips into one list of value slots and builds the
 * animation set that maps those slots to each clip's curves. Create resolves the clips, merges
 * their bindings into a key map, hands out slots by type, and then derives the clip maps, value
 * constant, layer masks and parameter links from them. This order matters, because a key's state
 * is settled only once every clip has been merged. Bindings are walked with a running curve
 * position, so their order in a clip must be its curve order: streamed, dense, constant.
 */
#include "Animator/AnimationSetBindings.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include "Animation/Tendrix/BuiltinValueNames.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSet.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"

namespace {

using namespace tendrix;
using tendrix::animation::AnimationSetClipMaps;
using tendrix::animation::ControllerAnimationSet;

constexpr uint16_t kTransformClass = 4;
constexpr uint16_t kAnimatorClass = 95;
// A parameter curve of this custom type drives nothing: it takes curve positions, no slot.
constexpr uint8_t kUnboundAnimatorCustomType = 8;
constexpr uint32_t kGravityWeightValue = 43;
// One past the last slot type. It is also the size of the per-type counters, so it must never
// index them.
constexpr uint32_t kNoSlotType = kLastType;

bool IsTransform(const GenericBinding& b) {
    return b.classID == kTransformClass;
}

// How many consecutive curves a binding takes: 4 for a rotation, 3 for a position or scale, 1 for
// anything else. Both walks over a clip's bindings advance by this number, so a wrong count would
// shift every later binding to the wrong curves.
uint32_t ValueCount(const GenericBinding& b) {
    if (!IsTransform(b))
        return 1;
    if (b.attribute == kBindRotation)
        return 4;
    return b.attribute == kBindPosition || b.attribute == kBindScale ? 3 : 1;
}

// A key moves only forward, from new to constant to animated. Once animated in one clip it stays
// animated for the whole controller.
enum class KeyState { kNew, kConstant, kAnimated };

// One distinct binding across all clips. The values are meaningful only while the state is
// constant, and the index counts within the slot type, not across all slots.
struct Key {
    KeyState state = KeyState::kNew;
    float values[4] = {};
    uint32_t count = 1;
    uint32_t type = kNoSlotType;
    uint32_t index = 0;
};

struct Less {
    bool operator()(const GenericBinding& a, const GenericBinding& b) const {
        return GenericBindingLess(a, b);
    }
};

using KeyMap = std::map<GenericBinding, Key, Less>;

// Both pointers are borrowed from the animation clip, and both stay null for a clip without muscle
// data.
struct ClipSource {
    const animation::ClipMuscleConstant* muscle = nullptr;
    const DynamicArray<GenericBinding>* bindings = nullptr;
};

// The curves before the constant ones: streamed, then dense.
uint64_t VaryingCurveCount(const animation::Clip& clip) {
    // Widened before adding so that two large 32-bit counts cannot wrap.
    return uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount;
}

// Adds one clip's bindings to the shared keys. With 5 varying curves, a scale binding at curve 5
// reads constants 0 to 2, and a rotation after it, at curve 8, reads constants 3 to 6.
void MergeClip(const ClipSource& source, KeyMap& keys) {
    const animation::Clip& clip = *source.muscle->m_Clip;
    const uint64_t varying = VaryingCurveCount(clip);
    const float* constants = clip.m_ConstantClip.data.Get();
    uint64_t c = 0;
    for (const GenericBinding& binding : *source.bindings) {
        Key& key = keys[binding];
        const uint32_t k = ValueCount(binding);
        key.count = k;
        // Wraps when c lies before the constant curves, but the first branch below catches that
        // case before the value is used.
        const uint64_t at = c - varying;
        // Only transforms can be constant; any other binding counts as animated even when its
        // curve lies in the constant part.
        if (c < varying || !IsTransform(binding)) {
            key.state = KeyState::kAnimated;
        } else if (constants == nullptr || at + k > clip.m_ConstantClip.dataSize) {
            // Curves the clip does not hold: never taken as one constant.
            key.state = KeyState::kAnimated;
        } else if (key.state == KeyState::kNew) {
            // The first clip to hold the key as a constant sets the reference value. A later clip
            // with the same bytes leaves it constant, and one with different bytes makes it
            // animated. The comparison is bytewise, so 0.0 and -0.0 count as different.
            key.state = KeyState::kConstant;
            std::memcpy(key.values, constants + at, k * sizeof(float));
        } else if (key.state == KeyState::kConstant &&
                   std::memcmp(key.values, constants + at, k * sizeof(float)) != 0) {
            key.state = KeyState::kAnimated;
        }
        c += k;
    }
}

uint32_t TransformSlotType(uint32_t attribute) {
    switch (attribute) {
    case kBindPosition:
        return kPositionType;
    case kBindRotation:
        return kQuaternionType;
    case kBindScale:
        return kScaleType;
    default:
        return kNoSlotType;
    }
}

// Answers the address of the map pointer, so the caller can store a new array through it as well
// as write to an existing one. Null means the type has no map, as for a key without a slot.
int16_t** MapOfType(AnimationSetClipMaps& maps, uint32_t type) {
    switch (type) {
    case kFloatType:
        return &maps.m_FloatIndex;
    case kIntType:
        return &maps.m_PPtrIndex;
    case kPositionType:
        return &maps.m_PositionIndex;
    case kQuaternionType:
        return &maps.m_RotationIndex;
    case kScaleType:
        return &maps.m_ScaleIndex;
    default:
        return nullptr;
    }
}

// Null when the array cannot be made; the callers then record a count of 0.
template <class T> T* CopyArray(const std::vector<T>& items, memory::Allocator& allocator) {
    T* out = memory::ConstructArray<T>(allocator, static_cast<uint32_t>(items.size()));
    if (out != nullptr)
        std::copy(items.begin(), items.end(), out);
    return out;
}

} // namespace

// Strict ordering for the key map; bindings that compare equal share one key and so one slot.
// Transforms come first, grouped by attribute and then by path, and their other members are
// ignored.
bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b) {
    if (IsTransform(a) && IsTransform(b)) {
        if (a.attribute != b.attribute)
            return a.attribute < b.attribute;
        return a.path < b.path;
    }
    // Compared as signed integers so that the -1 given to transforms sorts before every class ID.
    const int ac = IsTransform(a) ? -1 : int(a.classID);
    const int bc = IsTransform(b) ? -1 : int(b.classID);
    if (ac != bc)
        return ac < bc;
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script != b.script)
        return a.script < b.script;
    return a.attribute < b.attribute;
}

// The result owns its animation set, but the set points into the muscle data and object tables of
// the clips, which must therefore stay alive and unchanged as long as it is used. A clip's
// position in clipIDs is the index by which the states name it.
AnimationSetBindings* AnimationSetBindings::Create(const animation::ControllerConstant* controller,
                                                   const std::vector<int32_t>& clipIDs,
                                                   memory::Allocator& allocator) {
    if (controller == nullptr)
        return nullptr;
    const auto clipCount = static_cast<uint32_t>(clipIDs.size());
    // Checked ahead of any allocation so that the mismatch is logged. CreateAnimationSet tests
    // again without a message, against the clip count it could actually allocate.
    if (!animation::StateMachinesFitClips(*controller, clipCount)) {
        LogMessage("An animator controller's states play clips it does not list; it is not bound.",
                   0, "", __LINE__, kLogModeError, 0);
        return nullptr;
    }
    ControllerAnimationSet* set = animation::CreateAnimationSet(*controller, clipCount, allocator);
    if (set == nullptr)
        return nullptr;
    std::vector<ClipSource> sources(set->m_Set.m_ClipCount);
    for (uint32_t i = 0; i < set->m_Set.m_ClipCount; ++i) {
        set->m_ClipMaps[i].m_ClipIndex = static_cast<int32_t>(i);
        auto* clip = dynamic_cast<AnimationClip*>(ResolveInstanceID(clipIDs[i]));
        const animation::ClipMuscleConstant* muscle =
            clip != nullptr ? clip->GetMuscleClipConstant() : nullptr;
        // A clip that is missing or has no muscle data keeps its empty entry, so the indices of
        // the clips after it do not shift.
        if (muscle == nullptr || muscle->m_Clip.IsNull())
            continue;
        set->m_Set.m_Clips[i].m_Clip = muscle;
        const auto& mapping = clip->m_ClipBindingConstant.pptrCurveMapping;
        set->m_ClipMaps[i].m_PPtrCurveMapping = mapping.data();
        set->m_ClipMaps[i].m_PPtrCurveMappingCount = mapping.size();
        sources[i] = {muscle, &clip->m_ClipBindingConstant.genericBindings};
    }

    // Every clip has to be merged before any slot is given out, since the last clip can still turn
    // a constant key into an animated one.
    KeyMap keys;
    for (const ClipSource& source : sources)
        if (source.bindings != nullptr)
            MergeClip(source, keys);

    // Animated keys first, then constant ones, each in map order.
    std::vector<std::pair<const GenericBinding*, Key*>> listed;
    // The list points at map nodes, which stay in place as long as no key is erased. Slot types
    // and indices written through it are found again by the lookups per clip below.
    listed.reserve(keys.size());
    for (KeyState pass : {KeyState::kAnimated, KeyState::kConstant})
        for (auto& [binding, key] : keys)
            if (key.state == pass)
                listed.emplace_back(&binding, &key);

    // Because animated keys are listed first, the first animatedTransforms entries of transforms
    // are the animated ones and constantValues holds the values of the rest, in the same order.
    // With an animated position A and a constant position B, A gets index 0, B gets index 1, and
    // constantValues holds B's three floats.
    std::vector<GenericBinding> floats, pptrs;
    std::vector<TransformBinding> transforms;
    std::vector<float> constantValues;
    uint32_t animatedTransforms = 0;
    uint32_t typeCounts[kLastType] = {};
    for (auto [binding, key] : listed) {
        if (IsTransform(*binding)) {
            key->type = TransformSlotType(binding->attribute);
            // A transform attribute without a slot type is dropped here, but its curve still
            // counts when positions are worked out below.
            if (key->type == kNoSlotType)
                continue;
            key->index = typeCounts[key->type]++;
            transforms.push_back({binding->path, binding->attribute});
            if (key->state == KeyState::kAnimated)
                ++animatedTransforms;
            else
                constantValues.insert(constantValues.end(), key->values, key->values + key->count);
        } else if (binding->isPPtrCurve != 0) {
            key->type = kIntType;
            key->index = typeCounts[kIntType]++;
            pptrs.push_back(*binding);
        } else if (binding->classID == kAnimatorClass &&
                   binding->customType == kUnboundAnimatorCustomType) {
            key->type = kNoSlotType;
        } else {
            key->type = kFloatType;
            key->index = typeCounts[kFloatType]++;
            floats.push_back(*binding);
        }
    }

    // Per clip, where each slot's curve lies.
    for (uint32_t i = 0; i < set->m_Set.m_ClipCount; ++i) {
        const ClipSource& source = sources[i];
        if (source.bindings == nullptr)
            continue;
        AnimationSetClipMaps& maps = set->m_ClipMaps[i];
        // Each map is as long as the whole set's slot count of that type, not the clip's own, so
        // one slot index works for every clip. Slots this clip lacks stay at -1.
        for (uint32_t type : {kPositionType, kQuaternionType, kScaleType, kFloatType, kIntType}) {
            int16_t*& map = *MapOfType(maps, type);
            map = memory::ConstructArray<int16_t>(allocator, typeCounts[type]);
            if (map != nullptr)
                std::fill_n(map, typeCounts[type], int16_t(-1));
        }
        uint64_t c = 0;
        uint64_t animatedEnd = 0;
        for (const GenericBinding& binding : *source.bindings) {
            // The lookup cannot miss, because MergeClip entered every binding of every source.
            const Key& key = keys.find(binding)->second;
            // The map stores the binding's first curve. Positions above 32767 do not fit the
            // element type, so those slots stay at -1.
            if (int16_t** map = MapOfType(maps, key.type))
                if (*map != nullptr && c <= uint64_t(std::numeric_limits<int16_t>::max()))
                    (*map)[key.index] = static_cast<int16_t>(c);
            c += key.count;
            // The end of the last animated binding. For an animated position, a constant rotation
            // and an animated float it is 3 + 4 + 1 = 8, so the constant curves in between are
            // evaluated too; without the float it would be 3.
            if (key.state == KeyState::kAnimated)
                animatedEnd = c;
        }
        // The muscle clip's own index array also refers to curves, so the evaluated range must
        // reach the highest one. With animated curves ending at 3 and a highest index of 9, 10
        // curves are evaluated; if all its entries are -1 it adds nothing.
        int64_t lastIndexed = -1;
        for (int32_t index : source.muscle->m_IndexArray)
            lastIndexed = std::max<int64_t>(lastIndexed, index);
        const uint64_t evaluate = std::max<uint64_t>(animatedEnd, uint64_t(lastIndexed + 1));
        set->m_Set.m_Clips[i].m_CurveCount =
            static_cast<uint32_t>(std::min<uint64_t>(evaluate, UINT32_MAX));
    }

    // The slots: floats, object references, then transforms.
    const auto slotCount = static_cast<uint32_t>(floats.size() + pptrs.size() + transforms.size());
    // With 2 floats, 1 object reference and 3 transforms, the slots are 0 to 1, 2, and 3 to 5.
    // Floats and references are identified by attribute, transforms by path.
    ValueArrayConstant* constant = CreateValueArrayConstant(kFloatType, slotCount, allocator);
    if (constant != nullptr) {
        uint32_t e = 0;
        for (uint32_t i = 0; i < floats.size(); ++i, ++e)
            constant->m_ValueArray[e] = {floats[i].attribute, 0, kFloatType, i};
        for (uint32_t i = 0; i < pptrs.size(); ++i, ++e)
            constant->m_ValueArray[e] = {pptrs[i].attribute, 0, kIntType, i};
        // Counts each transform type again in the order the keys were numbered, so a slot's
        // m_Index equals the index used in the clip maps.
        uint32_t running[kLastType] = {};
        for (const TransformBinding& t : transforms) {
            const uint32_t type = TransformSlotType(t.attribute);
            constant->m_ValueArray[e++] = {t.path, 0, type, running[type]++};
        }
    }
    set->m_ValueConstant = constant;

    // Per layer, the slots its skeleton mask lets it write.
    for (uint32_t l = 0; l < set->m_Set.m_LayerCount; ++l) {
        const animation::LayerConstant* layer = controller->m_LayerArray[l].Get();
        ValueArrayMask* mask = CreateValueArrayMask(constant, allocator);
        set->m_Set.m_LayerMasks[l] = mask;
        if (mask == nullptr || constant == nullptr)
            continue;
        const skeleton::SkeletonMask* skeletonMask =
            layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
        const uint32_t entries = skeletonMask != nullptr ? skeletonMask->m_Count : 0;
        for (uint32_t e = 0; e < constant->m_Count; ++e) {
            const ValueConstant& slot = constant->m_ValueArray[e];
            // Float slots are always writable, and a layer without a skeleton mask, or with an
            // empty one, may write everything. Otherwise a slot needs an element with its ID and a
            // weight above zero; a matching element of weight 0 leaves it out.
            bool include = entries == 0 || slot.m_Type == kFloatType;
            for (uint32_t m = 0; !include && m < entries; ++m) {
                const skeleton::SkeletonMaskElement& element = skeletonMask->m_Data[m];
                include = element.m_PathHash == slot.m_ID && element.m_Weight > 0.0f;
            }
            // Each slot type has its own flag array, indexed by the position within the type
            // rather than by e.
            uint8_t* flags = nullptr;
            switch (slot.m_Type) {
            case kFloatType:
                flags = mask->m_FloatValues.Get();
                break;
            case kIntType:
                flags = mask->m_IntValues.Get();
                break;
            case kPositionType:
                flags = mask->m_PositionValues.Get();
                break;
            case kQuaternionType:
                flags = mask->m_QuaternionValues.Get();
                break;
            case kScaleType:
                flags = mask->m_ScaleValues.Get();
                break;
            default:
                break;
            }
            if (flags != nullptr)
                flags[slot.m_Index] = include ? 1 : 0;
        }
    }

    // Parameters driven by a curve of the animator.
    for (uint32_t f = 0; f < floats.size(); ++f) {
        if (floats[f].classID != kAnimatorClass)
            continue;
        const int32_t parameter = FindValueIndex(controller->m_Values.Get(), floats[f].attribute);
        if (parameter >= 0 && uint32_t(parameter) < set->m_Set.m_ParameterCount)
            set->m_Set.m_ParameterIndexArray[parameter] = static_cast<int32_t>(f);
    }

    // The search answers a position among all slots, and m_Index turns that into the index among
    // the floats.
    const int32_t gravity = FindValueIndex(constant, GetBuiltinValueID(kGravityWeightValue));
    set->m_GravityWeightIndex =
        gravity >= 0 ? static_cast<int32_t>(constant->m_ValueArray[gravity].m_Index) : -1;
    set->m_Reserved = 4;

    auto* bindings = memory::Construct<AnimationSetBindings>(allocator);
    // The set has no other owner yet, so it must be freed here or it would leak.
    if (bindings == nullptr) {
        animation::DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    // Each count follows its array: a copy that could not be made reads as an empty list.
    bindings->floatBindings = CopyArray(floats, allocator);
    bindings->floatBindingCount = bindings->floatBindings != nullptr ? floats.size() : 0;
    bindings->pptrBindings = CopyArray(pptrs, allocator);
    bindings->pptrBindingCount = bindings->pptrBindings != nullptr ? pptrs.size() : 0;
    bindings->transformBindings = CopyArray(transforms, allocator);
    bindings->transformBindingCount =
        bindings->transformBindings != nullptr ? transforms.size() : 0;
    // Clamped so that it drops to 0 together with the transform list if that copy could not be
    // made.
    bindings->animatedTransformCount =
        std::min(animatedTransforms, bindings->transformBindingCount);
    bindings->constantValues = CopyArray(constantValues, allocator);
    bindings->constantValueCount = bindings->constantValues != nullptr ? constantValues.size() : 0;
    bindings->animationSet = set;
    return bindings;
}

// Frees the binding lists and the animation set they describe, which must not be used afterwards.
// Must be given the allocator that Create was given; null is accepted.
void AnimationSetBindings::Destroy(AnimationSetBindings* bindings, memory::Allocator& allocator) {
    if (bindings == nullptr)
        return;
    memory::Free(bindings->floatBindings, allocator);
    memory::Free(bindings->pptrBindings, allocator);
    memory::Free(bindings->transformBindings, allocator);
    memory::Free(bindings->constantValues, allocator);
    animation::DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}

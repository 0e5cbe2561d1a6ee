/*
 * Connects animation values to the scene objects they drive, then writes evaluated values back to
 * them. The bind functions hash the names below a root transform into path ids, match those ids
 * against the animation set's bindings and the avatar's skeleton, and number the value slots that
 * evaluation fills. The write and apply functions later use the same numbering, so binding order
 * has to be kept between the two. Bound objects are watched for destruction through a callback
 * that carries the bindings' address. A binding therefore has to stay at that address until its
 * Destroy has unregistered it. Most transform writes are deferred and need a change notification
 * sent from the root afterwards.
 */
#include "Animator/HierarchyBindings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationBindingCache.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AvatarOutput.h"
#include "Animator/SkeletonPathHash.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Meshes/Mesh.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Scene/Transform.h"

namespace {

using namespace tendrix;

// Absolute difference per component, not relative to the value's size. A difference equal to it
// already counts as a change, because both users compare with >=.
constexpr float kConstantTolerance = 1e-5f;

// The id is looked up in the skeleton's own ids when byPath is set, otherwise in the avatar's
// separate name id array. Both give a node index into the same skeleton, so results of the two
// modes can be compared with each other. Returns -1 without an avatar or skeleton, or when nothing
// matches.
int32_t SkeletonIndex(const animation::AvatarConstant* avatar, uint32_t path, bool byPath) {
    if (avatar == nullptr || avatar->m_AvatarSkeleton.IsNull())
        return -1;
    if (byPath)
        return FindIndexByID(*avatar->m_AvatarSkeleton, path);
    for (uint32_t i = 0; i < avatar->m_SkeletonNameIDCount; ++i)
        if (avatar->m_SkeletonNameIDArray[i] == path)
            return static_cast<int32_t>(i);
    return -1;
}

// slots(i) has to return a reference, since the null is written through it. The scan goes on after
// a hit because one object may fill several slots, such as a position and a rotation curve on the
// same transform.
template <class Slots> void NullOut(Slots& slots, uint32_t count, Object* sender) {
    for (uint32_t i = 0; i < count; ++i)
        if (slots(i) == sender)
            slots(i) = nullptr;
}

// userData is the AvatarBindings address that Watch registered. Slots are nulled in place and the
// counts stay as they are, so the remaining indices still match the skeleton; the pose writers
// skip null entries.
void OnNodeDestroyed(void* userData, Object* sender, int code) {
    if (code != Object::kWillDestroyEvent)
        return;
    auto* bindings = static_cast<AvatarBindings*>(userData);
    auto slot = [&](uint32_t i) -> Transform*& { return bindings->nodes[i]; };
    NullOut(slot, bindings->nodeCount, sender);
    auto exposed = [&](uint32_t i) -> Transform*& { return bindings->exposed[i].transform; };
    NullOut(exposed, bindings->exposedCount, sender);
}

// Resets the curve instead of removing it: curve i takes value i in the apply functions, so
// closing the gap would shift every later curve onto the wrong value.
void UnbindCurvesOf(BoundCurve* curves, uint32_t count, Object* sender) {
    for (uint32_t i = 0; i < count; ++i)
        if (curves[i].targetObject == sender)
            curves[i] = BoundCurve{};
}

// The sender can be a transform or another object that a curve was bound to, and may appear in
// several tables, so all three are swept.
void OnTargetDestroyed(void* userData, Object* sender, int code) {
    if (code != Object::kWillDestroyEvent)
        return;
    auto* bindings = static_cast<GenericBindings*>(userData);
    auto slot = [&](uint32_t i) -> Transform*& { return bindings->transforms[i].target; };
    NullOut(slot, bindings->transformCount, sender);
    UnbindCurvesOf(bindings->floatCurves, bindings->floatCount, sender);
    UnbindCurvesOf(bindings->pptrCurves, bindings->pptrCount, sender);
}

// Several slots can share a target, so the check keeps it to one registration per callback and
// bindings object.
void Watch(Object& target, Object::EventCallback callback, void* userData) {
    if (!target.HasEvent(callback, userData))
        target.AddEvent(callback, userData);
}

// Slot kind of a transform attribute (1 position, 2 rotation, 3 scale), 0 for none.
uint32_t KindIndex(uint32_t attribute) {
    // Any attribute outside 1 to 3 gives 3. This is why the running counters below have four
    // entries: the last one counts the bindings that have no transform slot, and 0 to 2 index the
    // per-node and root slots.
    return attribute >= 1 && attribute <= 3 ? attribute - 1 : 3;
}

// Number of floats an attribute occupies in the packed constantValues. Cursors over that array
// advance by this amount, so a position followed by a rotation and a scale starts at offsets 0, 3
// and 7.
uint32_t ValueCount(uint32_t attribute) {
    return attribute == kBindRotation ? 4 : 3;
}

// stored must hold ValueCount(attribute) floats; the caller checks this beforehand. Rotations are
// compared component by component, so q and -q count as different although they turn the same way.
// That only keeps a curve bound that could have been left out.
bool MatchesScene(const Transform& transform, uint32_t attribute, const float* stored) {
    float current[4] = {};
    if (attribute == kBindPosition) {
        const Vector3f& p = transform.GetLocalPosition();
        current[0] = p.x, current[1] = p.y, current[2] = p.z;
    } else if (attribute == kBindRotation) {
        const Quaternionf& q = transform.GetLocalRotation();
        current[0] = q.x, current[1] = q.y, current[2] = q.z, current[3] = q.w;
    } else {
        const Vector3f& s = transform.GetLocalScale();
        current[0] = s.x, current[1] = s.y, current[2] = s.z;
    }
    for (uint32_t k = 0; k < ValueCount(attribute); ++k)
        if (std::fabs(current[k] - stored[k]) >= kConstantTolerance)
            return false;
    return true;
}

// The first match wins. Entries are collected parent first and in child order, so among siblings
// with equal names, and thus equal path ids, the earliest one is bound.
const TransformPathEntry* FindEntry(const std::vector<TransformPathEntry>& entries, uint32_t path) {
    for (const TransformPathEntry& entry : entries)
        if (entry.path == path)
            return &entry;
    return nullptr;
}

// The evaluation bindings: the set's slots without the transform curves left out (count of
// the set's transform bindings are kept).
void BuildEvaluation(AnimatorEvaluationBindings& eval, const AnimationSetBindings& set,
                     const animation::AvatarConstant* avatar,
                     const animation::ControllerConstant& controller, uint32_t count,
                     memory::Allocator& allocator) {
    // Only transform slots can be left out, so the total shrinks by the number dropped. With 10
    // slots in the set, 6 of them transform bindings, and count 4, valueCount is 10 - (6 - 4) = 8.
    const ValueArrayConstant* slots =
        set.animationSet != nullptr ? set.animationSet->m_ValueConstant : nullptr;
    const uint32_t slotCount = slots != nullptr ? slots->m_Count : 0;
    const uint32_t valueCount = slotCount - (set.transformBindingCount - count);
    if (slots != nullptr)
        eval.valueConstant = CopyValueArrayConstant(*slots, valueCount, allocator);
    eval.defaultValues = CreateValueArray(eval.valueConstant, allocator);
    const skeleton::Skeleton* skeleton =
        avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton != nullptr && skeleton->m_Count != 0) {
        // Three entries per node, at 3 * node + kind, each holding the index of a value within the
        // array of its kind, or -1 when no curve drives it. nodeCount is set only once the array
        // exists, so bounds tests against it also cover a failed allocation.
        eval.nodeValueIndices = memory::ConstructArray<int32_t>(allocator, 3 * skeleton->m_Count);
        if (eval.nodeValueIndices != nullptr) {
            eval.nodeCount = skeleton->m_Count;
            for (uint32_t k = 0; k < 3 * eval.nodeCount; ++k)
                eval.nodeValueIndices[k] = -1;
        }
    }
    // The id of the avatar's root motion bone, or 0 when the avatar has no skeleton or the bone
    // index is out of range. CollectTransformBindings gives 0 to the hierarchy root, so mask
    // entries for that path are then the ones compared.
    const uint32_t rootNodeID = skeleton != nullptr && avatar->m_RootMotionBoneIndex >= 0 &&
                                        uint32_t(avatar->m_RootMotionBoneIndex) < skeleton->m_Count
                                    ? skeleton->m_ID[uint32_t(avatar->m_RootMotionBoneIndex)]
                                    : 0;
    eval.layerRootMask = memory::ConstructArray<uint8_t>(allocator, controller.m_LayerCount, 1);
    eval.layerCount = eval.layerRootMask != nullptr ? controller.m_LayerCount : 0;
    // A layer is marked when its mask lists the root motion node with a weight above zero; an
    // entry with weight zero does not mark it.
    for (uint32_t l = 0; l < eval.layerCount; ++l) {
        const animation::LayerConstant* layer = controller.m_LayerArray[l].Get();
        const skeleton::SkeletonMask* mask =
            layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
        for (uint32_t m = 0; mask != nullptr && m < mask->m_Count; ++m)
            if (mask->m_Data[m].m_PathHash == rootNodeID && mask->m_Data[m].m_Weight > 0.0f)
                eval.layerRootMask[l] = 1;
    }
    // These three are borrowed: GenericBindings::Destroy frees the arrays built here but not the
    // avatar, controller or animation set, which must outlive the bindings.
    eval.avatar = avatar;
    eval.controller = &controller;
    eval.animationSet = set.animationSet;
}

// Parameters driven by curves start from the controller's defaults.
void SeedDrivenParameters(ValueArray* defaults, const AnimationSetBindings& set,
                          const animation::ControllerConstant& controller) {
    const animation::ControllerAnimationSet* animationSet = set.animationSet;
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const ValueArray* parameterDefaults = controller.m_DefaultValues.Get();
    if (defaults != nullptr && animationSet != nullptr && parameters != nullptr &&
        parameterDefaults != nullptr) {
        // m_ParameterIndexArray maps parameter p to the float slot whose curve drives it, and a
        // negative entry is skipped. If parameter 2 has slot 5 and is a float with m_Index 1,
        // m_FloatValues[5] receives the controller's default float 1. Parameters of other types
        // are left alone.
        for (uint32_t p = 0; p < animationSet->m_Set.m_ParameterCount; ++p) {
            const int32_t slot = animationSet->m_Set.m_ParameterIndexArray[p];
            if (slot < 0 || uint32_t(slot) >= defaults->m_FloatCount || p >= parameters->m_Count)
                continue;
            const ValueConstant& parameter = parameters->m_ValueArray[p];
            if (parameter.m_Type == kFloatType &&
                parameter.m_Index < parameterDefaults->m_FloatCount)
                defaults->m_FloatValues[slot] = parameterDefaults->m_FloatValues[parameter.m_Index];
        }
    }
}

// The set's float and object-reference curves bound on the transform `targetOf` gives for a
// path (null: unbound), their targets watched and their current values the defaults.
template <class TargetOf>
void BindValueCurves(GenericBindings& bindings, const AnimationSetBindings& set, TargetOf targetOf,
                     memory::Allocator& allocator) {
    // Both arrays have the full size of the set's lists, even for curves that find no target, so
    // that curve i and value i stay paired. The counts drop to 0 when an allocation fails, which
    // turns the loops below and the later apply calls into no-ops.
    bindings.floatCurves = memory::ConstructArray<BoundCurve>(allocator, set.floatBindingCount);
    bindings.floatCount = bindings.floatCurves != nullptr ? set.floatBindingCount : 0;
    bindings.pptrCurves = memory::ConstructArray<BoundCurve>(allocator, set.pptrBindingCount);
    bindings.pptrCount = bindings.pptrCurves != nullptr ? set.pptrBindingCount : 0;
    ValueArray* defaults = bindings.evaluation.defaultValues;
    for (uint32_t i = 0; i < bindings.floatCount; ++i) {
        BoundCurve& bound = bindings.floatCurves[i];
        if (Transform* target = targetOf(set.floatBindings[i].path))
            GenericAnimationBindingCache::BindFloatCurve(set.floatBindings[i], *target, bound);
        if (bound.bindType == kUnboundCurve)
            continue;
        // The watched object is the one the curve was bound to, which need not be the transform it
        // was looked up on. The address of bindings is the callback's user data, so the caller
        // must pass the final heap object and not a copy.
        Watch(*bound.targetObject, &OnTargetDestroyed, &bindings);
        if (defaults != nullptr && i < defaults->m_FloatCount)
            defaults->m_FloatValues[i] = GenericAnimationBindingCache::GetBoundFloat(bound);
    }
    // Object references travel through evaluation as integers, hence the integer array for their
    // defaults.
    for (uint32_t i = 0; i < bindings.pptrCount; ++i) {
        BoundCurve& bound = bindings.pptrCurves[i];
        if (Transform* target = targetOf(set.pptrBindings[i].path))
            GenericAnimationBindingCache::BindObjectReferenceCurve(set.pptrBindings[i], *target,
                                                                   bound);
        if (bound.bindType == kUnboundCurve)
            continue;
        Watch(*bound.targetObject, &OnTargetDestroyed, &bindings);
        if (defaults != nullptr && i < defaults->m_IntCount)
            defaults->m_IntValues[i] = GenericAnimationBindingCache::GetBoundObjectReference(bound);
    }
}

} // namespace

// Appends the transform and then its descendants, depth first. state is the unfinished hash of the
// path so far, which each child extends with its own name; the finished id is its complement. Pass
// kEmptyPathState for the root so that paths are relative to it.
void AnimationBinding::CollectTransformBindings(Transform& transform, uint32_t state,
                                                std::vector<TransformPathEntry>& entries,
                                                const animation::AvatarConstant* avatar,
                                                bool byPath) {
    // The empty path is mapped to 0 explicitly, and both the root lookup in
    // BindWithoutTransformHierarchy and the root motion mask test depend on that id.
    const uint32_t path = state == kEmptyPathState ? 0 : ~state;
    entries.push_back({path, &transform, SkeletonIndex(avatar, path, byPath)});
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectTransformBindings(*child, AppendPathHash(state, child->GetName()), entries,
                                     avatar, byPath);
}

// Binds only the human bones and the ancestors of the first of them, not the whole skeleton. Null
// is returned only when the object itself can't be allocated. Otherwise the result may be empty,
// with nodeCount 0, and still has to go to Destroy.
AvatarBindings* AvatarBindings::BindSkeletonTransforms(Transform& root,
                                                       const animation::AvatarConstant& avatar,
                                                       memory::Allocator& allocator) {
    auto* bindings = memory::Construct<AvatarBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return bindings;
    std::vector<TransformPathEntry> entries;
    AnimationBinding::CollectTransformBindings(root, kEmptyPathState, entries, &avatar, true);
    bindings->nodes = memory::ConstructArray<Transform*>(allocator, skeleton->m_Count);
    if (bindings->nodes == nullptr)
        return bindings;
    bindings->nodeCount = skeleton->m_Count;
    // Any address that is no object marks a wanted node.
    Transform* const marker = reinterpret_cast<Transform*>(uintptr_t(1));
    const uint32_t human = avatar.m_HumanSkeletonIndexCount;
    const int32_t* index = avatar.m_HumanSkeletonIndexArray.Get();
    if (human != 0 && index != nullptr) {
        // Climbs the parent links from the first human bone until an index falls outside the
        // skeleton, as a root's negative parent does. With index[0] = 3 and parents 3 to 1 to 0,
        // nodes 3, 1 and 0 are marked.
        for (int32_t n = index[0]; n >= 0 && uint32_t(n) < skeleton->m_Count;
             n = skeleton->m_Node[uint32_t(n)].m_ParentId)
            bindings->nodes[n] = marker;
        for (uint32_t i = 0; i < human; ++i)
            if (index[i] >= 0 && uint32_t(index[i]) < skeleton->m_Count)
                bindings->nodes[index[i]] = marker;
    }
    // A slot accepts a transform only while it holds the marker, so unwanted nodes stay unbound
    // and a second transform with the same path can't replace the first.
    for (const TransformPathEntry& entry : entries) {
        if (entry.skeletonIndex < 0 || bindings->nodes[entry.skeletonIndex] != marker)
            continue;
        bindings->nodes[entry.skeletonIndex] = entry.transform;
        bindings->changeMask = 3;
    }
    // Markers that found no transform must become null before returning, since the pose writer and
    // Destroy dereference any entry that isn't null. Real transforms are watched in the same pass.
    for (uint32_t i = 0; i < bindings->nodeCount; ++i) {
        if (bindings->nodes[i] == marker)
            bindings->nodes[i] = nullptr;
        else if (bindings->nodes[i] != nullptr)
            Watch(*bindings->nodes[i], &OnNodeDestroyed, bindings);
    }
    return bindings;
}

// Binds direct children of the root that correspond to skeleton nodes, for hierarchies where the
// bones themselves are not transforms. Nodes are matched through the avatar's name ids, because a
// child's path under the root differs from its bone's full path in the skeleton.
AvatarBindings* AvatarBindings::BindSkinnedMeshRoots(Transform& root,
                                                     const animation::AvatarConstant& avatar,
                                                     memory::Allocator& allocator) {
    auto* bindings = memory::Construct<AvatarBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return bindings;
    std::vector<TransformPathEntry> entries;
    AnimationBinding::CollectTransformBindings(root, kEmptyPathState, entries, &avatar, false);
    std::vector<ExposedTransform> kept;
    for (const TransformPathEntry& entry : entries) {
        if (entry.transform == &root || entry.transform->GetParent() != &root)
            continue;
        // Both indices start at the child's own node; only poseIndex is redirected when a skinned
        // mesh names a root bone. A child at node 4 whose mesh has its root bone at node 7 keeps 4
        // as its skeleton index and takes its pose from 7.
        ExposedTransform exposed{entry.transform, entry.skeletonIndex, entry.skeletonIndex};
        GameObject* go = entry.transform->GetGameObjectPtr();
        auto* skin = go != nullptr ? static_cast<SkinnedMeshRenderer*>(
                                         go->QueryComponentOfClass(SkinnedMeshRenderer::kClassID))
                                   : nullptr;
        const Mesh* mesh = skin != nullptr ? skin->GetMesh() : nullptr;
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0) {
            const int32_t node = FindIndexByID(*skeleton, mesh->GetRootBoneNameHash());
            if (node >= 0)
                exposed.poseIndex = node;
        }
        // The test is on poseIndex, so a child whose name matches no node is still kept when its
        // mesh's root bone was found.
        if (exposed.poseIndex >= 0)
            kept.push_back(exposed);
    }
    bindings->exposed =
        memory::ConstructArray<ExposedTransform>(allocator, static_cast<uint32_t>(kept.size()));
    if (bindings->exposed == nullptr)
        return bindings;
    bindings->exposedCount = static_cast<uint32_t>(kept.size());
    for (uint32_t i = 0; i < bindings->exposedCount; ++i) {
        bindings->exposed[i] = kept[i];
        Watch(*kept[i].transform, &OnNodeDestroyed, bindings);
    }
    return bindings;
}

// Takes a pose in global space and sets position and rotation in one immediate call; scale is not
// written. Since that call needs a rotation, a zero-length quaternion becomes identity here,
// whereas the local writer below leaves the old rotation in place.
void AvatarBindings::WriteGlobalPoseToTransforms(const skeleton::SkeletonPose& global) const {
    for (uint32_t i = 0; i < exposedCount; ++i) {
        const ExposedTransform& entry = exposed[i];
        if (entry.transform == nullptr || entry.poseIndex < 0 ||
            uint32_t(entry.poseIndex) >= global.m_Count)
            continue;
        const math::xform& x = global.m_X[uint32_t(entry.poseIndex)];
        const float length =
            std::sqrt(x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w);
        const Quaternionf q = length > 0.0f ? Quaternionf(x.q.x / length, x.q.y / length,
                                                          x.q.z / length, x.q.w / length)
                                            : Quaternionf::identity();
        entry.transform->SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), q);
    }
}

// Callbacks are removed before anything is freed, because a later destroy event would otherwise
// reach freed memory. Null slots belong to nodes that were never bound or are already destroyed.
// The allocator has to be the one the object was built with.
void AvatarBindings::Destroy(AvatarBindings* bindings, memory::Allocator& allocator) {
    if (bindings == nullptr)
        return;
    for (uint32_t i = 0; i < bindings->nodeCount; ++i)
        if (Transform* node = bindings->nodes[i])
            node->RemoveEvent(&OnNodeDestroyed, bindings);
    for (uint32_t i = 0; i < bindings->exposedCount; ++i)
        if (Transform* node = bindings->exposed[i].transform)
            node->RemoveEvent(&OnNodeDestroyed, bindings);
    memory::Free(bindings->nodes, allocator);
    memory::Free(bindings->exposed, allocator);
    bindings->~AvatarBindings();
    allocator.Deallocate(bindings);
}

// Starts at 1, so node 0 is never written from this pose. The setters are deferred: nothing is
// announced until NotifyTransformsChanged is called on the root. A zero-length rotation is skipped
// while the position is still written.
void AvatarBindings::WriteSkeletonPoseToTransforms(const skeleton::SkeletonPose& local) const {
    for (uint32_t i = 1; i < nodeCount && i < local.m_Count; ++i) {
        Transform* node = nodes[i];
        if (node == nullptr)
            continue;
        const math::xform& x = local.m_X[i];
        node->SetLocalPositionDeferred(Vector3f(x.t.x, x.t.y, x.t.z));
        const float length =
            std::sqrt(x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w);
        if (length > 0.0f)
            node->SetLocalRotationDeferred(
                Quaternionf(x.q.x / length, x.q.y / length, x.q.z / length, x.q.w / length));
    }
}

// Works in a fixed order: find the transforms, drop constant curves that change nothing, number
// the value slots, build the evaluation data, then fill its defaults from the scene. Later steps
// use the counts and indices of earlier ones.
GenericBindings*
GenericBindings::BindToTransformHierarchy(const AnimationSetBindings& set, Transform& root,
                                          const animation::AvatarConstant* avatar,
                                          const animation::ControllerConstant& controller,
                                          bool optimiseConstants, memory::Allocator& allocator) {
    auto* bindings = memory::Construct<GenericBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    std::vector<TransformPathEntry> entries;
    AnimationBinding::CollectTransformBindings(root, kEmptyPathState, entries, avatar, true);
    // Parallel to the set's transform bindings, with null where the hierarchy lacks the path. The
    // pointers lead into entries, which must not grow from here on.
    std::vector<const TransformPathEntry*> found(set.transformBindingCount);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
        found[i] = FindEntry(entries, set.transformBindings[i].path);

    // Constant curves that already hold the scene's values need no binding.
    uint32_t count = set.transformBindingCount;
    // Animated bindings come first and constant ones after them. Only a tail can be cut, so count
    // ends just past the last constant that differs from the scene. With 5 animated bindings of 9
    // and only number 6 differing, count is 7: number 5 stays although it matches, and 7 and 8 are
    // dropped.
    if (optimiseConstants) {
        count = set.animatedTransformCount;
        uint32_t at = 0;
        for (uint32_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i) {
            const uint32_t attribute = set.transformBindings[i].attribute;
            if (at + ValueCount(attribute) > set.constantValueCount)
                break;
            if (found[i] != nullptr &&
                !MatchesScene(*found[i]->transform, attribute, set.constantValues + at))
                count = i + 1;
            // The cursor advances even when the binding has no transform; otherwise every later
            // constant would be compared with the wrong floats.
            at += ValueCount(attribute);
        }
        // True only when not a single constant binding was kept, which includes a set that has
        // none.
        bindings->constantsSkipped = count == set.animatedTransformCount;
    }

    bindings->transforms = memory::ConstructArray<BoundTransform>(allocator, count);
    bindings->transformCount = bindings->transforms != nullptr ? count : 0;
    // One counter per kind gives each binding its index in the value array of that kind: position,
    // rotation, position become 0, 0, 1. WriteTransformValues repeats this count, so bindings
    // without a target still use up an index.
    uint32_t running[4] = {};
    int32_t* roots[3] = {&bindings->rootPositionIndex, &bindings->rootRotationIndex,
                         &bindings->rootScaleIndex};
    std::vector<int32_t> kindIndex(bindings->transformCount);
    for (uint32_t i = 0; i < bindings->transformCount; ++i) {
        const uint32_t attribute = set.transformBindings[i].attribute;
        const uint32_t kind = KindIndex(attribute);
        kindIndex[i] = static_cast<int32_t>(running[kind]++);
        BoundTransform& bound = bindings->transforms[i];
        bound.kind = attribute;
        bound.target = found[i] != nullptr ? found[i]->transform : nullptr;
        if (bound.target == nullptr)
            continue;
        // Position and rotation bits are set for any bound transform, whatever its attribute; the
        // scale bit needs a scale curve.
        bindings->changeMask |= 1u | 2u | (attribute == kBindScale ? 8u : 0u);
        if (bound.target->GetClassID() == ClassID_RectTransform)
            bindings->hasRectTransform = true;
        // The root's slots are remembered separately, because WriteTransformValues passes over the
        // root and WriteRootTransformValues writes it from these indices.
        if (bound.target == &root && kind < 3)
            *roots[kind] = kindIndex[i];
    }

    BuildEvaluation(bindings->evaluation, set, avatar, controller, bindings->transformCount,
                    allocator);
    AnimatorEvaluationBindings& eval = bindings->evaluation;

    // Per skeleton node its value slots; the bound transforms watched; their current
    // values as the defaults.
    ValueArray* defaults = eval.defaultValues;
    for (uint32_t i = 0; i < bindings->transformCount; ++i) {
        const BoundTransform& bound = bindings->transforms[i];
        const uint32_t kind = KindIndex(bound.kind);
        const int32_t node = found[i] != nullptr ? found[i]->skeletonIndex : -1;
        // A rotation curve that is the third of its kind and belongs to node 2 stores 2 at entry 3
        // * 2 + 1 = 7. Bindings whose transform is not part of the skeleton get no entry.
        if (node >= 0 && uint32_t(node) < eval.nodeCount && kind < 3)
            eval.nodeValueIndices[3 * uint32_t(node) + kind] = kindIndex[i];
        if (bound.target == nullptr)
            continue;
        Watch(*bound.target, &OnTargetDestroyed, bindings);
        if (defaults == nullptr)
            continue;
        const uint32_t k = static_cast<uint32_t>(kindIndex[i]);
        if (kind == 0 && k < defaults->m_PositionCount) {
            const Vector3f& p = bound.target->GetLocalPosition();
            defaults->m_PositionValues[k] = math::float4(p.x, p.y, p.z, 0.0f);
        } else if (kind == 1 && k < defaults->m_QuaternionCount) {
            const Quaternionf& q = bound.target->GetLocalRotation();
            defaults->m_QuaternionValues[k] = math::float4(q.x, q.y, q.z, q.w);
        } else if (kind == 2 && k < defaults->m_ScaleCount) {
            const Vector3f& s = bound.target->GetLocalScale();
            defaults->m_ScaleValues[k] = math::float4(s.x, s.y, s.z, 1.0f);
        }
    }
    BindValueCurves(
        *bindings, set,
        [&entries](uint32_t path) -> Transform* {
            const TransformPathEntry* entry = FindEntry(entries, path);
            return entry != nullptr ? entry->transform : nullptr;
        },
        allocator);
    // Runs after the curves are bound, so for a slot that drives a parameter the controller's
    // default is what remains.
    SeedDrivenParameters(defaults, set, controller);
    return bindings;
}

// For hierarchies whose bones have no transforms. No BoundTransform is created, so transform
// values are reachable only through nodeValueIndices; float and object-reference curves are still
// bound to the objects that exist.
GenericBindings* GenericBindings::BindWithoutTransformHierarchy(
    const AnimationSetBindings& set, Transform& root, const animation::AvatarConstant* avatar,
    const animation::ControllerConstant& controller, bool optimiseConstants,
    memory::Allocator& allocator) {
    auto* bindings = memory::Construct<GenericBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    const skeleton::Skeleton* skeleton =
        avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const skeleton::SkeletonPose* pose =
        avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
    // The skeleton node of a transform binding and its pose there (null without one).
    auto nodeOf = [&](uint32_t i) {
        return skeleton != nullptr ? FindIndexByID(*skeleton, set.transformBindings[i].path) : -1;
    };
    // The node is checked against the pose's own count, and a missing avatar, node or pose entry
    // all end in null.
    auto poseAt = [&](int32_t node) -> const math::xform* {
        return pose != nullptr && node >= 0 && uint32_t(node) < pose->m_Count
                   ? &pose->m_X[uint32_t(node)]
                   : nullptr;
    };
    // Indexes from x onward, so it relies on float4 keeping its components consecutive; k must
    // stay below 4.
    auto component = [](const math::xform& x, uint32_t attribute, uint32_t k) {
        const math::float4& v = attribute == kBindPosition   ? x.t
                                : attribute == kBindRotation ? x.q
                                                             : x.s;
        return (&v.x)[k];
    };

    // Constant curves that already hold the avatar's default pose need no slot.
    uint32_t count = set.transformBindingCount;
    // The same tail cut as in BindToTransformHierarchy, but measured against the avatar's default
    // pose. A binding without a pose entry has nothing to compare with and doesn't extend count.
    if (optimiseConstants) {
        count = set.animatedTransformCount;
        uint32_t at = 0;
        for (uint32_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i) {
            const uint32_t attribute = set.transformBindings[i].attribute;
            if (at + ValueCount(attribute) > set.constantValueCount)
                break;
            if (const math::xform* x = poseAt(nodeOf(i)))
                for (uint32_t k = 0; k < ValueCount(attribute); ++k)
                    if (std::fabs(component(*x, attribute, k) - set.constantValues[at + k]) >=
                        kConstantTolerance)
                        count = i + 1;
            at += ValueCount(attribute);
        }
        bindings->constantsSkipped = count == set.animatedTransformCount;
    }

    BuildEvaluation(bindings->evaluation, set, avatar, controller, count, allocator);
    AnimatorEvaluationBindings& eval = bindings->evaluation;
    ValueArray* defaults = eval.defaultValues;
    uint32_t running[4] = {};
    // The index is taken before any skip, so bindings without a skeleton node or transform kind
    // still advance their counter and the following ones keep the slots evaluation gives them.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t attribute = set.transformBindings[i].attribute;
        const uint32_t kind = KindIndex(attribute);
        const uint32_t k = running[kind]++;
        const int32_t node = nodeOf(i);
        if (kind >= 3)
            continue;
        if (node >= 0 && uint32_t(node) < eval.nodeCount)
            eval.nodeValueIndices[3 * uint32_t(node) + kind] = static_cast<int32_t>(k);
    }
    // No transforms to read the defaults from: the avatar's default pose gives them.
    if (pose != nullptr && defaults != nullptr)
        CopyDefaultTransformValues(eval.nodeCount, *pose, eval.nodeValueIndices, *defaults);
    // Float curves on a bone reach the exposed transform standing for that bone; the root's
    // own (path 0) reach the root.
    std::vector<TransformPathEntry> exposed;
    AnimationBinding::CollectTransformBindings(root, kEmptyPathState, exposed, avatar, false);
    BindValueCurves(
        *bindings, set,
        [&](uint32_t path) -> Transform* {
            // Path 0 is answered before the skeleton is searched. Any other path is turned into a
            // bone's node, and the direct child of the root carrying that node stands in for it. A
            // curve on a bone without such a child stays unbound.
            if (path == 0)
                return &root;
            const int32_t node = skeleton != nullptr ? FindIndexByID(*skeleton, path) : -1;
            for (const TransformPathEntry& entry : exposed)
                if (node >= 0 && entry.skeletonIndex == node && entry.transform != &root &&
                    entry.transform->GetParent() == &root)
                    return entry.transform;
            return nullptr;
        },
        allocator);
    SeedDrivenParameters(defaults, set, controller);
    return bindings;
}

// Accepts null. A target may occur in several slots and is then unregistered once per slot. This
// has to finish before the tables are freed, since they are the only record here of who is being
// watched.
void GenericBindings::Destroy(GenericBindings* bindings, memory::Allocator& allocator) {
    if (bindings == nullptr)
        return;
    for (uint32_t i = 0; i < bindings->transformCount; ++i)
        if (Transform* target = bindings->transforms[i].target)
            target->RemoveEvent(&OnTargetDestroyed, bindings);
    for (uint32_t i = 0; i < bindings->floatCount; ++i)
        if (Object* target = bindings->floatCurves[i].targetObject)
            target->RemoveEvent(&OnTargetDestroyed, bindings);
    for (uint32_t i = 0; i < bindings->pptrCount; ++i)
        if (Object* target = bindings->pptrCurves[i].targetObject)
            target->RemoveEvent(&OnTargetDestroyed, bindings);
    memory::Free(bindings->transforms, allocator);
    memory::Free(bindings->floatCurves, allocator);
    memory::Free(bindings->pptrCurves, allocator);
    AnimatorEvaluationBindings& eval = bindings->evaluation;
    DestroyValueArray(eval.defaultValues, allocator);
    if (eval.valueConstant != nullptr)
        DestroyValueArrayConstant(eval.valueConstant, allocator);
    memory::Free(eval.nodeValueIndices, allocator);
    memory::Free(eval.layerRootMask, allocator);
    bindings->~GenericBindings();
    allocator.Deallocate(bindings);
}

namespace {

// Always yields a usable rotation: a quaternion of length zero becomes identity instead of
// dividing by zero.
Quaternionf Normalised(const math::float4& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length > 0.0f ? Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length)
                         : Quaternionf::identity();
}

} // namespace

// values must be laid out like the evaluation's value constant, because the recorded root indices
// point into its arrays. The three writes are deferred and announced together by the single
// notification at the end.
void GenericBindings::WriteRootTransformValues(const ValueArray& values, Transform& root) const {
    if (!HasRootTransformValues())
        return;
    if (rootPositionIndex >= 0 && uint32_t(rootPositionIndex) < values.m_PositionCount) {
        const math::float4& p = values.m_PositionValues[uint32_t(rootPositionIndex)];
        root.SetLocalPositionDeferred(Vector3f(p.x, p.y, p.z));
    }
    if (rootRotationIndex >= 0 && uint32_t(rootRotationIndex) < values.m_QuaternionCount)
        root.SetLocalRotationDeferred(
            Normalised(values.m_QuaternionValues[uint32_t(rootRotationIndex)]));
    if (rootScaleIndex >= 0 && uint32_t(rootScaleIndex) < values.m_ScaleCount) {
        const math::float4& s = values.m_ScaleValues[uint32_t(rootScaleIndex)];
        root.SetLocalScaleDeferred(Vector3f(s.x, s.y, s.z));
    }
    root.SendDeferredTransformChanged();
}

// One notification from the root covers the deferred writes of both kinds of bindings, and either
// pointer may be null. changeMask is set while binding, so it tells that something is bound, not
// that a value changed in this update.
void GenericBindings::NotifyTransformsChanged(Transform& root, const GenericBindings* bindings,
                                              const AvatarBindings* avatarBindings) {
    const bool bound = (bindings != nullptr && bindings->changeMask != 0) ||
                       (avatarBindings != nullptr && avatarBindings->changeMask != 0);
    if (bound)
        root.SendDeferredTransformChanged();
}

// Writes all bound transforms except the root and returns whether at least one of them has changes
// waiting. No notification is sent here; that is left to the caller.
bool GenericBindings::WriteTransformValues(const ValueArray& values, const Transform& root) const {
    uint32_t running[4] = {};
    bool pending = false;
    for (uint32_t i = 0; i < transformCount; ++i) {
        const BoundTransform& bound = transforms[i];
        const uint32_t kind = KindIndex(bound.kind);
        // Counted before the skip below. If a destroyed target or the root didn't use up its
        // index, every later transform of that kind would receive its neighbour's value.
        const uint32_t k = running[kind]++;
        Transform* target = bound.target;
        if (target == nullptr || target == &root)
            continue;
        if (kind == 0 && k < values.m_PositionCount) {
            const math::float4& p = values.m_PositionValues[k];
            target->SetLocalPositionDeferred(Vector3f(p.x, p.y, p.z));
        } else if (kind == 1 && k < values.m_QuaternionCount) {
            const math::float4& q = values.m_QuaternionValues[k];
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            // A zero-length result can't be normalised, so the transform keeps the rotation it
            // has.
            if (length > 0.0f)
                target->SetLocalRotationDeferred(
                    Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length));
        } else if (kind == 2 && k < values.m_ScaleCount) {
            const math::float4& s = values.m_ScaleValues[k];
            target->SetLocalScaleDeferred(Vector3f(s.x, s.y, s.z));
        }
        pending = pending || target->GetPendingChangeMask() != 0;
    }
    return pending;
}

namespace {

// Notifies each changed object once per run of its curves.
struct PendingTarget {
    // The target whose notification is still owed. It is held back until a different target
    // changes, so an object is notified after all changed curves of its run are written. Changes
    // on A, A, B, A notify A, B and A again, so grouping curves by target keeps the calls few.
    Object* object = nullptr;
    void Changed(Object* target) {
        if (target == object)
            return;
        // The previous target must be notified before it is overwritten, or its change would go
        // unannounced.
        Flush();
        object = target;
    }
    void Flush() {
        if (object != nullptr)
            GenericAnimationBindingCache::NotifyAnimatedObject(*object);
        object = nullptr;
    }
};

} // namespace

// Curve i reads float value i, up to the shorter of the two lists. Unbound curves, including those
// reset when their target was destroyed, are passed over without shifting the others, and a target
// is notified only when SetBoundFloat returns true.
void GenericBindings::ApplyFloatValues(const ValueArray& values) const {
    PendingTarget pending;
    const uint32_t n = std::min(floatCount, values.m_FloatCount);
    for (uint32_t i = 0; i < n; ++i) {
        const BoundCurve& bound = floatCurves[i];
        if (bound.bindType != kUnboundCurve &&
            GenericAnimationBindingCache::SetBoundFloat(bound, values.m_FloatValues[i]))
            pending.Changed(bound.targetObject);
    }
    // The last run has no following target to trigger its notification, so it is sent here.
    pending.Flush();
}

// The counterpart for object references, whose values sit at the start of the integer array:
// reference curve i reads integer value i, matching the defaults written when the curves were
// bound.
void GenericBindings::ApplyIntegerValues(const ValueArray& values) const {
    PendingTarget pending;
    const uint32_t n = std::min(pptrCount, values.m_IntCount);
    for (uint32_t i = 0; i < n; ++i) {
        const BoundCurve& bound = pptrCurves[i];
        if (bound.bindType != kUnboundCurve &&
            GenericAnimationBindingCache::SetBoundObjectReference(bound, values.m_IntValues[i]))
            pending.Changed(bound.targetObject);
    }
    pending.Flush();
}

#pragma once
// How an animator's values reach its transform hierarchy: the transforms below its root
// collected with their path hashes, the avatar's skeleton nodes bound to transforms (human
// avatars), the binding set's transform curves bound to transforms with the constant-clip
// optimisation (constant curves that already match the scene are not bound), and the
// evaluation bindings (the animator's value constant, default values, per-node value
// indices, per-layer root-motion mask flags), and the float and object-reference curves bound
// through the animation binding cache. Destroyed targets are nulled through their destroy
// events. Values are written back through the deferred transform setters (see README).

#include <cstdint>
#include <vector>

#include "Animation/Tendrix/Memory.h"

class Transform;
struct AnimationSetBindings;
struct BoundCurve;

namespace tendrix {
struct ValueArray;
struct ValueArrayConstant;
namespace skeleton {
struct SkeletonPose;
}
namespace animation {
struct AvatarConstant;
struct ControllerConstant;
struct ControllerAnimationSet;
} // namespace animation
} // namespace tendrix

struct TransformPathEntry {
    uint32_t path = 0;
    Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
};

namespace AnimationBinding {
// Appends the transform and, in child order, everything below it; `state` is the
// transform's own running path state (kEmptyPathState for the root, whose path is 0).
// Skeleton indices by path hash among the avatar skeleton's node IDs (byPath) or by the
// avatar's name IDs.
void CollectTransformBindings(Transform& transform, uint32_t state,
                              std::vector<TransformPathEntry>& entries,
                              const tendrix::animation::AvatarConstant* avatar, bool byPath);
} // namespace AnimationBinding

// A direct child of an optimised rig's root that stands for a skeleton node (its own, or the
// root bone of the skinned mesh on it).
struct ExposedTransform {
    Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
    int32_t poseIndex = -1;
};

struct AvatarBindings {
    uint32_t nodeCount = 0;
    // One per avatar skeleton node: the bound transform or null.
    Transform** nodes = nullptr;
    uint32_t changeMask = 0;
    // Optimised rigs only.
    uint32_t exposedCount = 0;
    ExposedTransform* exposed = nullptr;

    // Binds the nodes a human avatar's human skeleton names, with their parent chain.
    static AvatarBindings* BindSkeletonTransforms(Transform& root,
                                                  const tendrix::animation::AvatarConstant& avatar,
                                                  tendrix::memory::Allocator& allocator);
    // Optimised rigs: the root's direct children that name a skeleton node by their name or
    // through their skinned mesh's root bone.
    static AvatarBindings* BindSkinnedMeshRoots(Transform& root,
                                                const tendrix::animation::AvatarConstant& avatar,
                                                tendrix::memory::Allocator& allocator);
    static void Destroy(AvatarBindings* bindings, tendrix::memory::Allocator& allocator);
    // Local positions and rotations of every bound node but the skeleton root.
    void WriteSkeletonPoseToTransforms(const tendrix::skeleton::SkeletonPose& local) const;
    // World position and rotation of each exposed transform from its pose node.
    void WriteGlobalPoseToTransforms(const tendrix::skeleton::SkeletonPose& global) const;
};

struct BoundTransform {
    uint32_t kind = 0; // 1 position, 2 rotation, 3 scale
    Transform* target = nullptr;
};

struct AnimatorEvaluationBindings {
    tendrix::ValueArrayConstant* valueConstant = nullptr;
    tendrix::ValueArray* defaultValues = nullptr;
    // Per avatar skeleton node: position, rotation and scale slot, -1 for none.
    uint32_t nodeCount = 0;
    int32_t* nodeValueIndices = nullptr;
    // Per controller layer: its skeleton mask lets the root-motion node through.
    uint32_t layerCount = 0;
    uint8_t* layerRootMask = nullptr;
    const tendrix::animation::AvatarConstant* avatar = nullptr;
    const tendrix::animation::ControllerConstant* controller = nullptr;
    const tendrix::animation::ControllerAnimationSet* animationSet = nullptr;
};

struct GenericBindings {
    uint32_t transformCount = 0;
    BoundTransform* transforms = nullptr;
    uint32_t changeMask = 0;
    bool hasRectTransform = false;
    AnimatorEvaluationBindings evaluation;
    // Every constant transform curve matched the scene and was left out.
    bool constantsSkipped = false;
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
    // One per float (object-reference) binding of the set, in its order, through the binding
    // cache; unbound curves have bind type 0.
    uint32_t floatCount = 0;
    BoundCurve* floatCurves = nullptr;
    uint32_t pptrCount = 0;
    BoundCurve* pptrCurves = nullptr;

    static GenericBindings*
    BindToTransformHierarchy(const AnimationSetBindings& set, Transform& root,
                             const tendrix::animation::AvatarConstant* avatar,
                             const tendrix::animation::ControllerConstant& controller,
                             bool optimiseConstants, tendrix::memory::Allocator& allocator);
    // Optimised rigs: no transform is bound (values reach the scene through the skeleton
    // pose); constant curves are compared with, and defaults taken from, the avatar's
    // default pose at the node of the curve's path hash.
    static GenericBindings*
    BindWithoutTransformHierarchy(const AnimationSetBindings& set, Transform& root,
                                  const tendrix::animation::AvatarConstant* avatar,
                                  const tendrix::animation::ControllerConstant& controller,
                                  bool optimiseConstants, tendrix::memory::Allocator& allocator);
    static void Destroy(GenericBindings* bindings, tendrix::memory::Allocator& allocator);
    // The k-th bound transform of a kind takes the k-th value of that kind; the root and
    // destroyed targets are skipped. True when a written transform has a change waiting to be
    // sent (the value differed, or an earlier change was not sent yet).
    bool WriteTransformValues(const tendrix::ValueArray& values, const Transform& root) const;
    // Whether any value belongs to the animator's own transform.
    bool HasRootTransformValues() const {
        return rootPositionIndex != -1 || rootRotationIndex != -1 || rootScaleIndex != -1;
    }
    // The root's values (when the frame applies no root motion), then its pending changes sent.
    void WriteRootTransformValues(const tendrix::ValueArray& values, Transform& root) const;
    // Bound curve i takes float (integer) value i; each object whose value changed hears it
    // once per run of its curves.
    void ApplyFloatValues(const tendrix::ValueArray& values) const;
    void ApplyIntegerValues(const tendrix::ValueArray& values) const;
    // Sends the pending transform changes below the root when anything is bound.
    static void NotifyTransformsChanged(Transform& root, const GenericBindings* bindings,
                                        const AvatarBindings* avatarBindings);
};

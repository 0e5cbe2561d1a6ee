#pragma once
// A controller's binding set: the union of the generic bindings of all its clips, every
// animated value once, with one value slot each (float, object-reference and transform
// slots), the transform values every clip holds at one constant value kept apart after the
// animated ones, and per clip the maps from slots to the clip's curve positions (in the
// animation set). Built from the controller's clip list whenever it changes; animators bind
// it to their hierarchy.

#include <cstdint>
#include <vector>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/Memory.h"

namespace tendrix::animation {
struct ControllerConstant;
struct ControllerAnimationSet;
} // namespace tendrix::animation

enum TransformBindingAttribute : uint32_t {
    kBindPosition = 1,
    kBindRotation = 2,
    kBindScale = 3,
};

struct TransformBinding {
    uint32_t path = 0;
    uint32_t attribute = 0;
};

struct AnimationSetBindings {
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t pptrBindingCount = 0;
    GenericBinding* pptrBindings = nullptr;
    // The transform bindings some clip animates; they come first.
    uint32_t animatedTransformCount = 0;
    uint32_t transformBindingCount = 0;
    TransformBinding* transformBindings = nullptr;
    // For each transform binding after the animated ones its 3 (position, scale) or 4
    // (rotation) values, in binding order.
    uint32_t constantValueCount = 0;
    float* constantValues = nullptr;
    tendrix::animation::ControllerAnimationSet* animationSet = nullptr;

    // Null without a constant. Clips are instance IDs; missing clips and clips without
    // muscle data keep empty entries and bind nothing.
    static AnimationSetBindings* Create(const tendrix::animation::ControllerConstant* controller,
                                        const std::vector<int32_t>& clips,
                                        tendrix::memory::Allocator& allocator);
    static void Destroy(AnimationSetBindings* bindings, tendrix::memory::Allocator& allocator);
};

// The order bindings merge in: transform bindings first (by attribute, then path), the rest
// by class, object-reference flag, custom type, path, script and attribute.
bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b);

/*
 * Combines root-motion records by reset, copy, weighted blend, override layer and additive layer.
 * Apart from the reset, the operations first turn the avatar flags and body mask into transform
 * groups, then visit the selected transforms through one shared walker. The walker passes an index
 * with which the matching transform is fetched from the source record. Gravity weight travels with
 * the delta group and is handled separately, because it is a plain float.
 */
#include "Animation/Tendrix/RootMotion.h"

#include <algorithm>

#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace animation {
namespace {

using math::float4;
using math::xform;

// Which parts of a record an operation touches; the groups are independent, so several can be on
// at once.
struct Groups {
    bool delta, motion, feet, target;
};

// A root bone selects delta and motion; the mask's root bit on a human selects delta and target. A
// human without a root bone whose mask has only leg muscles gets just the feet group.
Groups Select(bool rootBone, bool human, const human::HumanPoseMask& mask) {
    const bool rootBit = human && human::MaskHasBit(mask, human::kMaskRootBit);
    return Groups{rootBone || rootBit, rootBone, human && human::MaskHasLegMuscles(mask) == 1,
                  rootBit};
}

// The selected transforms of a record, in field order.
template <class Record, class F> void EachSelected(Record& r, const Groups& g, F&& f) {
    if (g.delta)
        f(r.m_DX, 0);
    if (g.motion) {
        f(r.m_MotionX, 1);
        f(r.m_MotionStartX, 2);
        f(r.m_MotionStopX, 3);
    }
    if (g.feet) {
        f(r.m_PrevRootX, 4);
        f(r.m_PrevLeftFootX, 5);
        f(r.m_PrevRightFootX, 6);
    }
    if (g.target)
        f(r.m_TargetX, 7);
}

// The order of this table must match the indices EachSelected passes, or a blend would mix
// unrelated transforms.
const xform& Field(const ClipRootMotion& r, int index) {
    const xform* fields[] = {
        &r.m_DX,        &r.m_MotionX,       &r.m_MotionStartX,   &r.m_MotionStopX,
        &r.m_PrevRootX, &r.m_PrevLeftFootX, &r.m_PrevRightFootX, &r.m_TargetX};
    return *fields[index];
}

} // namespace

ClipRootMotion& ResetClipRootMotion(ClipRootMotion& motion) {
    motion.m_DX = motion.m_MotionX = motion.m_MotionStartX = motion.m_MotionStopX = xform();
    motion.m_PrevRootX = motion.m_PrevLeftFootX = motion.m_PrevRightFootX = xform();
    motion.m_TargetX = xform();
    motion.m_GravityWeight = 0.0f;
    return motion;
}

void CopyClipRootMotion(ClipRootMotion& destination, const ClipRootMotion& source, bool rootBone,
                        bool human, const human::HumanPoseMask& mask) {
    const Groups g = Select(rootBone, human, mask);
    EachSelected(destination, g, [&](xform& x, int i) { x = Field(source, i); });
    if (g.delta)
        destination.m_GravityWeight = source.m_GravityWeight;
}

void BlendClipRootMotions(ClipRootMotion& destination, const ClipRootMotion* const* motions,
                          const float* weights, uint32_t count, bool rootBone, bool human,
                          const human::HumanPoseMask& mask) {
    const Groups g = Select(rootBone, human, mask);
    // Sums must start from a zero quaternion, as an identity would add rotation that no weight
    // accounts for. Unselected transforms keep this cleared value because the later passes skip
    // them. The destination is cleared before the motions are read, so it must not be one of them.
    xform zero;
    zero.q = float4(0, 0, 0, 0);
    destination.m_DX = destination.m_MotionX = destination.m_MotionStartX = zero;
    destination.m_MotionStopX = destination.m_PrevRootX = destination.m_PrevLeftFootX = zero;
    destination.m_PrevRightFootX = destination.m_TargetX = zero;
    destination.m_GravityWeight = 0.0f;
    float total = 0.0f;
    for (uint32_t k = 0; k < count; ++k) {
        const float w = weights[k];
        const float4 wv(w, w, w, w);
        total += w;
        EachSelected(destination, g, [&](xform& x, int i) {
            const xform& src = Field(*motions[k], i);
            x.t = math::MulAdd(x.t, src.t, wv);
            // q and -q are the same rotation; aligning the sign with the running sum keeps them
            // from cancelling.
            x.q = math::MulAdd(x.q, math::QuatAlign(src.q, x.q), wv);
        });
        if (g.delta)
            destination.m_GravityWeight += w * motions[k]->m_GravityWeight;
    }
    // Weight short of 1 goes to the identity rotation: weights 0.25 and 0.25 add 0.5 to w.
    // Translations get no such share and simply stay scaled down.
    const float pull = std::clamp(1.0f - total, 0.0f, 1.0f);
    EachSelected(destination, g, [&](xform& x, int) {
        x.q.w += pull;
        // Weights that cancel exactly leave no rotation: the identity stands in.
        x.q = math::Dot(x.q, x.q) > 0.0f ? math::QuatNormalize(x.q) : math::Identity();
    });
    // Gravity weight is a true average: two motions at 1 with weights 0.25 sum to 0.5, and 0.5 /
    // 0.5 gives 1 again.
    if (g.delta && total > 0.0f)
        destination.m_GravityWeight /= total;
}

void BlendRootMotionLayer(ClipRootMotion& destination, const ClipRootMotion& layer, float weight,
                          bool rootBone, bool human, const human::HumanPoseMask& mask) {
    // Full weight replaces the selected groups exactly, without blend rounding, and weights above
    // 1 do not extrapolate.
    if (weight >= 1.0f) {
        CopyClipRootMotion(destination, layer, rootBone, human, mask);
        return;
    }
    const Groups g = Select(rootBone, human, mask);
    const float4 w(weight, weight, weight, weight);
    EachSelected(destination, g,
                 [&](xform& x, int i) { x = math::XformBlend(x, Field(layer, i), w); });
    if (g.delta)
        destination.m_GravityWeight +=
            (layer.m_GravityWeight - destination.m_GravityWeight) * weight;
}

void AddRootMotionLayer(ClipRootMotion& destination, const ClipRootMotion& layer, float weight,
                        bool rootBone, bool human, const human::HumanPoseMask& mask) {
    const Groups g = Select(rootBone, human, mask);
    const float4 w(weight, weight, weight, weight);
    EachSelected(destination, g, [&](xform& x, int i) {
        // The layer's transform is weighted first and then multiplied on the right, so it applies
        // in the space of the accumulated one.
        x = math::XformMul(x, math::XformWeight(Field(layer, i), w));
    });
    if (g.delta)
        destination.m_GravityWeight += weight * layer.m_GravityWeight;
}

} // namespace animation
} // namespace tendrix

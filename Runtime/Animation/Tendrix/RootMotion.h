#pragma once
// The root-motion record of a clip, a layer and the animator's output, and the operations
// that combine records: reset, selective copy, the weighted blend of a layer's leaves and
// the override and additive layers. Each acts only on the transform groups the avatar and
// the layer's body mask select. The same record serves as the motion result of a clip.

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Xform.h"

namespace tendrix {
namespace animation {

struct alignas(16) ClipRootMotion {
    math::xform m_DX;
    math::xform m_MotionX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::xform m_PrevRootX;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX;
    float m_GravityWeight = 0.0f;
};

// Every transform identity, gravity weight 0.
ClipRootMotion& ResetClipRootMotion(ClipRootMotion& motion);
// rootBone: the avatar has a root-motion bone (the layer weights it); human: the avatar is
// human; mask: the layer's body mask.
void CopyClipRootMotion(ClipRootMotion& destination, const ClipRootMotion& source, bool rootBone,
                        bool human, const human::HumanPoseMask& mask);
void BlendClipRootMotions(ClipRootMotion& destination, const ClipRootMotion* const* motions,
                          const float* weights, uint32_t count, bool rootBone, bool human,
                          const human::HumanPoseMask& mask);
void BlendRootMotionLayer(ClipRootMotion& destination, const ClipRootMotion& layer, float weight,
                          bool rootBone, bool human, const human::HumanPoseMask& mask);
void AddRootMotionLayer(ClipRootMotion& destination, const ClipRootMotion& layer, float weight,
                        bool rootBone, bool human, const human::HumanPoseMask& mask);

} // namespace animation
} // namespace tendrix

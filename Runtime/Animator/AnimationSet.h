#pragma once
// A controller's animation set: the part of its binding set the evaluation reads. The
// kernels' view (AnimationSet: per clip the muscle clip and the curves to evaluate, per
// layer the mask of slots it may write, per parameter the float slot driving it) travels
// with what the binding set adds per clip (the clip's index, its five maps from slots to
// curve positions and its object table), the value array constant of all slots and the
// blend capacity of the controller's trees. Clip workspaces are one animator's sampling
// memory for the set's clips. Everything comes from the tendrix allocator passed in.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Memory.h"

namespace tendrix {
struct ClipMemory;
struct ClipOutput;
struct ValueArrayConstant;
} // namespace tendrix

namespace tendrix::animation {

// Curve positions of one clip per slot of a type (-1 where the clip does not animate it).
struct AnimationSetClipMaps {
    int32_t m_ClipIndex = -1;
    int16_t* m_PositionIndex = nullptr;
    int16_t* m_RotationIndex = nullptr;
    int16_t* m_ScaleIndex = nullptr;
    int16_t* m_FloatIndex = nullptr;
    int16_t* m_PPtrIndex = nullptr;
    // The clip's object table for object-reference curves.
    const int32_t* m_PPtrCurveMapping = nullptr;
    uint32_t m_PPtrCurveMappingCount = 0;
};

struct ControllerAnimationSet {
    // What the evaluation kernels read.
    AnimationSet m_Set;
    // Twice the most leaf motions of any blend tree of any layer's states, at least 2.
    uint32_t m_BlendCapacity = 2;
    // One per clip entry of m_Set.
    AnimationSetClipMaps* m_ClipMaps = nullptr;
    // The slots of every bound value; null until the binding set gives it.
    ValueArrayConstant* m_ValueConstant = nullptr;
    // The float index of the "GravityWeight" slot, or -1.
    int32_t m_GravityWeightIndex = -1;
    int32_t m_Reserved = -1;
};

// Whether every state's leaf motions lie within clipCount clips.
bool StateMachinesFitClips(const ControllerConstant& controller, uint32_t clipCount);

// Entries without clips (clip index -1), every parameter undriven, no layer masks yet. Null
// when the states name clips past clipCount (see StateMachinesFitClips).
ControllerAnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                           memory::Allocator& allocator);
void DestroyAnimationSet(ControllerAnimationSet* set, memory::Allocator& allocator);

struct ClipWorkspaces {
    uint32_t m_ClipCount = 0;
    // Per clip entry; null for a clip without muscle data.
    ClipMemory** m_ClipMemories = nullptr;
    // Sized for the most curves any clip samples.
    ClipOutput* m_Output = nullptr;
};

// With constantsSkipped a clip samples only the curves its entry says to evaluate, else
// every curve it has.
ClipWorkspaces* CreateClipWorkspaces(const ControllerAnimationSet& set, bool constantsSkipped,
                                     memory::Allocator& allocator);
void DestroyClipWorkspaces(ClipWorkspaces* workspaces, memory::Allocator& allocator);

} // namespace tendrix::animation

#pragma once
// The steps of an animator's evaluation that work on its runtime records: the state machine
// pass over all of a controller's state machines, the transfer of a sampled clip into a
// value array (and of its start and stop values), and the blends of a layer's leaves
// (values, root motions, human poses) with their single-leaf copies. Nothing allocates.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanPose.h"
#include "Animation/Tendrix/RootMotion.h"

struct AnimatorEvaluationBindings;

namespace tendrix {
namespace skeleton {
struct SkeletonPose;
}
struct ClipOutput;
struct ValueArray;
struct ValueArrayMask;
} // namespace tendrix

namespace tendrix::animation {

struct AnimationSetClipMaps;
struct AvatarFrameInput;
struct AvatarResult;
struct AvatarScratch;
struct AvatarStateRecord;
struct ClipMuscleConstant;
struct ClipWorkspaces;
struct ControllerAnimationSet;

// Advances every state machine of the controller by the frame input's delta time: the
// motion set weights come from the layers (1 for the owning layer's set; a synchronised
// layer's weight when it affects timing, else 0), the owning layer's state request goes
// in, and the bool parameters whose triggers the machines consumed read false afterwards.
// The avatar scratch's state machine output flag is the OR of the states' foot-IK flags.
// Nothing happens without a controller state or scratch.
void EvaluateStateMachinesPass(const AvatarConstant& avatar, const AvatarFrameInput& input,
                               AvatarResult& result, AvatarStateRecord& state,
                               AvatarScratch& scratch, const ControllerConstant& controller,
                               const ControllerAnimationSet& set);

// One clip's sampled curves into the slots of values (built from the binding set's slots):
// a slot the clip does not animate takes the default and mask flag 0; bool slots are left
// alone. An object-reference slot takes the clip's object table entry the curve value
// names (0 for one outside the table).
void ClipOutputToValues(const ValueArray& defaults, const ClipOutput& output,
                        const AnimationSetClipMaps& maps, ValueArray& values, ValueArrayMask& mask);
// The start and stop values of the masked slots from the clip's value deltas.
void ClipStartStopToValues(const ClipMuscleConstant& clip, const AnimationSetClipMaps& maps,
                           const ValueArrayMask& mask, ValueArray& start, ValueArray& stop);

// A layer's leaf values into its value array under the mask it writes. One leaf at full
// weight (within 1e-6) is copied, or with an output record was already evaluated straight
// into it: then true is returned and nothing is blended. With an output record leaves[0] is
// that record. No leaf copies the defaults; additive layers blend without them. With a
// snapshot the layer's values (the output's when written straight) and mask are copied
// into it.
bool BlendValueArrays(const ValueArray* defaults, const ValueArrayMask& mask,
                      const ValueArray* const* leaves, const float* weights, uint32_t count,
                      ValueArray& layer, ValueArray* snapshot, ValueArrayMask* snapshotMask,
                      ValueArray* output, bool additive);
void BlendMotionResults(const ClipRootMotion* const* leaves, const float* weights, uint32_t count,
                        ClipRootMotion& layer, ClipRootMotion* snapshot, bool rootBone, bool human,
                        const human::HumanPoseMask& mask);
void BlendHumanPoses(const human::HumanPose* const* leaves, const float* weights, uint32_t count,
                     human::HumanPose& layer, human::HumanPose* snapshot);

// Generic avatars with a root motion bone: the chain from the root-motion skeleton's root to
// its last node (the bone) is posed from the values (the avatar's default pose where a node
// has no value), the root is moved to rootX while the bone keeps its global transform, and
// the chain's local transforms go back into the values. local and global are poses of the
// root-motion skeleton.
void RootMotionChainApply(const AnimatorEvaluationBindings& bindings, const math::xform& rootX,
                          ValueArray& values, skeleton::SkeletonPose& local,
                          skeleton::SkeletonPose& global);
// The chain applied with the motion's start, stop and current transforms to the controller
// scratch's start and stop values and to values, over the scratch's root-motion poses.
void RootMotionChainApplyAll(const AnimatorEvaluationBindings& bindings,
                             const ClipRootMotion& motion, ValueArray& values,
                             AvatarScratch& scratch);

// The clips of one state of a layer (its current state, or the next one of a transition)
// into the next free leaf slots of the controller scratch: for each leaf of the state's
// motion set with muscle data, the root data (human: the previous body and feet; generic
// with a root motion bone: the clip's root motion), every curve sampled at the state's time,
// the values taken into the slot (layer 0's first leaf straight into output when given)
// with the clip's mask ORed into the layer's, for human avatars the motion and the pose
// (mirrored as the leaf asks; an additive layer's pose relative to the clip's start), the
// slot weight (state weight times leaf weight) and the clip recorded for the event pass.
// An additive layer's values are taken relative to the clip's start values; on an override
// layer of a generic avatar with a root motion bone, the clip's motion is taken out of the
// bone's chain (values and loop ends). Leaves past the slot capacity are dropped.
void EvaluateLayerMotions(const AnimatorEvaluationBindings& binding, const AvatarFrameInput& input,
                          uint32_t layerIndex, bool additive, bool current, uint32_t& leafCount,
                          AvatarScratch& scratch, ValueArray* output, ClipWorkspaces& clips,
                          float stateWeight);

// One layer's state-machine situation into the layer's values (the controller scratch's
// value array), root motion and human pose: the current state's clips, or while a transition
// was interrupted its frozen blend as the first leaf, then the next state's clips, each at
// its transition weight; the leaves blended under the layer-written mask (layer 0's single
// full-weight leaf left in output, when given, and reported through directWrite); a running
// transition's result kept as the snapshot for a later interruption. Returns the leaves.
uint32_t EvaluateLayerStates(const AnimatorEvaluationBindings& binding,
                             const AvatarFrameInput& input, uint32_t layerIndex,
                             AvatarStateRecord& state, AvatarScratch& scratch, ValueArray* output,
                             ClipWorkspaces& clips, bool& directWrite);

// Raises the feet speeds (left translation, left rotation, right translation, right
// rotation) to those of one leaf: each foot goal after the leaf's step, relative to the
// foot's previous transform, over dt.
void AccumulateFeetSpeeds(const ClipRootMotion& motion, const human::HumanPose& pose, float dt,
                          math::float4& speeds);

// The layer loop of one animator's frame: every layer with a state machine evaluated
// (weight 1 for layer 0, else its layer weight times its motion set's auto weight) and
// combined into the result (values override or additive under the layer's mask, root
// motion and human poses by layer), the values no layer wrote from the defaults, curve-driven
// parameters written back; for human avatars the feet pivot and the scratch's avatar
// transform follow.
void EvaluateControllerLayers(const AnimatorEvaluationBindings& binding,
                              const AvatarFrameInput& input, AvatarResult& result,
                              AvatarStateRecord& state, AvatarScratch& scratch,
                              ClipWorkspaces& clips);
void BlendLayerRootMotion(const ClipRootMotion& layer, uint32_t layerIndex, float weight,
                          bool additive, ClipRootMotion& output, bool rootBoneInMask, bool human,
                          const human::HumanPoseMask& mask);
void BlendLayerHumanPose(const human::Human& human, const human::HumanPose& layer,
                         const human::HumanPoseMask& mask, uint32_t layerIndex, float weight,
                         bool additive, human::HumanPose& pose, human::HumanPose& basePose);
// Advances the state record's avatar transform by the step's root motion (its translation
// scaled by the human scale for human avatars).
void CommitAvatarMotion(const AvatarConstant& avatar, const AvatarFrameInput& input,
                        const AvatarResult& result, AvatarStateRecord& state,
                        AvatarScratch& scratch);

// Whether a blend of one leaf is a copy.
bool IsFullWeight(float weight);

} // namespace tendrix::animation

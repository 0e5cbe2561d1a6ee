/*
 * Names fingers, phalanges and finger muscles, resets and copies hand poses, and turns finger
 * muscles into node rotations. HandPoseToSkeletonRotations walks the fingers by phalanx, using the
 * hand's bone table to find the node and kStretchOf to find the muscle.
 */
#include "Animation/Tendrix/Hand.h"

#include <cassert>

#include "Animation/Tendrix/SkeletonAxes.h"

namespace tendrix {
namespace hand {
namespace {

const char* const kFingers[kFingerCount] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kPhalanges[kPhalanxCount] = {"Proximal", "Intermediate", "Distal"};
// The order is a muscle's slot within its finger. Slot 1 is the spread, which is why kStretchOf
// goes from 0 to 2.
const char* const kMuscles[kFingerMuscleCount] = {"1 Stretched", "Spread", "2 Stretched",
                                                  "3 Stretched"};
// The stretch muscle of each phalanx.
const uint32_t kStretchOf[kPhalanxCount] = {0, 2, 3};

} // namespace

const char* FingerName(uint32_t finger) {
    assert(finger < kFingerCount);
    // With asserts compiled out, this test still keeps the index inside the table.
    return finger < kFingerCount ? kFingers[finger] : "";
}

const char* PhalanxName(uint32_t phalanx) {
    assert(phalanx < kPhalanxCount);
    return phalanx < kPhalanxCount ? kPhalanges[phalanx] : "";
}

const char* FingerMuscleName(uint32_t muscle) {
    assert(muscle < kFingerMuscleCount);
    return muscle < kFingerMuscleCount ? kMuscles[muscle] : "";
}

void Hand::Construct(Hand& hand) {
    for (int32_t& index : hand.m_HandBoneIndex)
        index = -1;
}

void HandPoseToSkeletonRotations(const Hand& hand, const skeleton::Skeleton& skeleton,
                                 const HandPose& pose, skeleton::SkeletonPose& skeletonPose) {
    for (uint32_t f = 0; f < kFingerCount; ++f)
        for (uint32_t p = 0; p < kPhalanxCount; ++p) {
            const int32_t node = hand.m_HandBoneIndex[kPhalanxCount * f + p];
            // Skips unmapped bones and nodes that the pose does not hold.
            if (node < 0 || uint32_t(node) >= skeletonPose.m_Count)
                continue;
            // The middle finger's distal phalanx (f = 2, p = 2) has bone entry 8 and stretch
            // muscle 4 * 2 + 3 = 11.
            const float stretch = pose.m_DoFArray[kFingerMuscleCount * f + kStretchOf[p]];
            const float spread = p == 0 ? pose.m_DoFArray[kFingerMuscleCount * f + 1] : 0.0f;
            skeleton::DoFToNodeRotation(skeleton, skeletonPose,
                                        math::float4(0.0f, spread, stretch, 0.0f), node);
        }
}

} // namespace hand

// The hand pose record lives with the human pose; its operations are the hands'.
void human::HandPose::Construct(HandPose& pose) {
    pose.m_GrabX = math::xform();
    for (float& v : pose.m_DoFArray)
        v = 0.0f;
    pose.m_Override = pose.m_CloseOpen = pose.m_InOut = pose.m_Grab = 0.0f;
}

// Copies the muscles only; the destination keeps its grab transform and its four weights.
void human::HandPose::CopyMuscles(const HandPose& source, HandPose& destination) {
    for (uint32_t i = 0; i < human::kHandDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
}

} // namespace tendrix

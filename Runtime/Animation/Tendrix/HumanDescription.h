#pragma once
// The human vocabulary: 24 bones with their muscles (52) and masses, four limb goals, the
// pose mask's bit layout; the pose algebra is declared with HumanPose and the defaults with
// Human.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanPose.h"

namespace tendrix {
namespace human {

enum HumanBone : uint32_t {
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
};

enum HumanGoalIndex : uint32_t { kLeftFootGoal = 0, kRightFootGoal, kLeftHandGoal, kRightHandGoal };

// Pose mask bits: root 0, muscle m at m + 1, goal k at 53 + k, hands at 57 and 58.
constexpr uint32_t kMaskRootBit = 0;
constexpr uint32_t kMaskMuscleBit = 1;
constexpr uint32_t kMaskGoalBit = 53;
constexpr uint32_t kMaskLeftHandBit = 57;
constexpr uint32_t kMaskRightHandBit = 58;

struct GoalInfo {
    uint32_t top, middle, end;
};

// Neither checks its argument's range.
const char* GetBoneName(uint32_t bone);
const char* GetMuscleName(uint32_t muscle);
// The muscle on axis 0 (x), 1 (y) or 2 (z) of a bone, or -1.
int32_t GetBoneMuscle(uint32_t bone, uint32_t axis);
const GoalInfo& GetGoalInfo(uint32_t goal);
math::float4 GoalOrientationOffset(uint32_t goal);

bool MaskHasBit(const HumanPoseMask& mask, uint32_t bit);
HumanPoseMask FullHumanPoseMask();
// 1 when all 16 leg-muscle bits (19..34) are set.
int32_t MaskHasLegMuscles(const HumanPoseMask& mask);

} // namespace human
} // namespace tendrix

// Generic root motion of a clip against transforms computed in double: wraps, reverse,
// orientation offsets, levels and loop-blend switches.
#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "Animation/Tendrix/ClipRootMotion.h"
#include "Animation/Tendrix/ClipTime.h"
#include "Animation/Tendrix/HumanRootMotion.h"
#include "Animation/Tendrix/MuscleClipPose.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using namespace tendrix::animation;
using math::float4;
using math::xform;

constexpr double kYaw = 0.3; // the clip's constant heading

// Streamed clip data is an array of 32-bit words, so floats go in as their bit patterns. Copying
// with memcpy avoids reading a float through a uint32_t pointer, which C++ leaves undefined.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// A one-second clip moving 2 m along its x axis (MotionT.x = 2 t, streamed) with a constant
// heading of 0.3 rad about y (MotionQ.y and MotionQ.w constants).
class MotionClip : public ::testing::Test {
protected:
    // Builds the clip and its muscle constant inside m_Buffer through a local arena, while the
    // clip memory comes from the member allocator. That split is why TearDown destroys just the
    // clip memory: the rest goes with the buffer.
    void SetUp() override {
        auto* base = m_Buffer.get();
        memory::InPlaceAllocator arena(base, 1 << 15);
        clip = memory::Construct<Clip>(arena);
        // Two frames. The first is time 0, one key, curve 0 and coefficients 0, 0, 2, 0, which
        // gives 2 t. The second is time 10 with no keys, closing the stream well after the
        // one-second stop time.
        const uint32_t words[] = {Bits(0.0f), 1,          0,           Bits(0.0f), Bits(0.0f),
                                  Bits(2.0f), Bits(0.0f), Bits(10.0f), 0};
        // The count must match the words above, because the memcpy copies sizeof words, here 36
        // bytes.
        uint32_t* data = memory::ConstructArray<uint32_t>(arena, 9);
        std::memcpy(data, words, sizeof words);
        clip->m_StreamedClip.dataSize = 9;
        clip->m_StreamedClip.data.Set(data);
        clip->m_StreamedClip.curveCount = 1;
        float* constants = memory::ConstructArray<float>(arena, 2);
        constants[0] = float(std::sin(kYaw / 2));
        constants[1] = float(std::cos(kYaw / 2));
        clip->m_ConstantClip.dataSize = 2;
        clip->m_ConstantClip.data.Set(constants);
        muscle = memory::Construct<ClipMuscleConstant>(arena);
        muscle->m_Clip.Set(clip);
        // Indices count through the streamed curves first and then the constants: 0 is the
        // streamed T.x, 1 the sine and 2 the cosine of the half heading. Channels 0 to 2 are the
        // translation and 3 to 6 the quaternion, so 4 is Q.y and 6 is Q.w.
        muscle->m_IndexArray[0] = 0;
        muscle->m_IndexArray[4] = 1;
        muscle->m_IndexArray[6] = 2;
        muscle->m_StartTime = 0.0f;
        muscle->m_StopTime = 1.0f;
        muscle->m_KeepOriginalPositionY = false;
        const float4 heading(0, constants[0], 0, constants[1]);
        // The start and stop frames have to agree with the curves at 0 s and 1 s, since a looping
        // step is joined through them. Another stop x would change the 0.4 m expected across a
        // wrap.
        muscle->m_MotionStartX.q = heading;
        muscle->m_MotionStopX.q = heading;
        muscle->m_MotionStopX.t = float4(2, 0, 0, 0);
        // Room for three curves: one streamed and two constant.
        memoryRecord = CreateClipMemory(*clip, 3, allocator);
    }
    void TearDown() override { DestroyClipMemory(memoryRecord, allocator); }

    // The request and result are new on each call, but the clip memory is shared. A case that
    // samples an earlier time than the last one therefore also goes through a restart of the
    // stream.
    ClipRootMotion Run(float previous, float current, bool reverse = false) {
        ClipSampleRequest r;
        r.m_PreviousNormalizedTime = previous;
        r.m_CurrentNormalizedTime = current;
        r.m_Reverse = reverse;
        ClipRootMotion m;
        GenericMotionFromClip(*muscle, r, m, *memoryRecord);
        return m;
    }

    memory::TendrixAllocator allocator{kMemAnimation};
    // Owns the storage that clip and muscle point into, so neither pointer is ever deleted.
    std::unique_ptr<uint8_t[]> m_Buffer{new uint8_t[1 << 15]};
    Clip* clip = nullptr;
    ClipMuscleConstant* muscle = nullptr;
    ClipMemory* memoryRecord = nullptr;
};

// A step of dx metres along the clip's x axis, seen from a frame turned by `heading` about y.
float4 StepInFrame(double dx, double heading) {
    // This is the inverse turn of (dx, 0, 0), hence the positive sine in z. A step of 0.4 m at
    // heading 0.3 becomes about (0.382, 0, 0.118).
    return float4(float(dx * std::cos(heading)), 0.0f, float(dx * std::sin(heading)), 0.0f);
}

// Compares x, y and z and leaves w out, as it carries no part of a translation.
void ExpectNearT(const float4& a, const float4& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

float4 YawQuat(double angle) {
    // A unit quaternion holds the half angle. Since q and -q are the same rotation, the tests
    // compare through the absolute dot product, which is 1 for equal rotations.
    return float4(0, float(std::sin(angle / 2)), 0, float(std::cos(angle / 2)));
}

TEST_F(MotionClip, DeltasAcrossWrapsAndReverse) {
    struct Case {
        bool loop;
        float previous, current;
        bool reverse;
        double metres; // along the clip's axis
    };
    // Distances follow from x = 2 t. The forward wrap from 0.9 to 0.1 covers 2.0 - 1.8 to the stop
    // and 0.2 from the start, 0.4 in all. The step from 0.2 to 0.75 is more than half a cycle, so
    // it is taken backward: 0.4 down to the start and 0.5 down from the stop, -0.9. Whole cycles
    // add nothing, so 0.3 to 2.6 is just 0.6.
    const Case cases[] = {
        {false, 0.9f, 1.1f, false, 0.2},  // clamped at the end
        {true, 0.9f, 1.1f, false, 0.4},   // one forward wrap
        {true, 0.9f, 0.1f, false, 0.4},   // the same wrap
        {true, 0.2f, 0.75f, false, -0.9}, // a backward wrap (difference 0.55)
        {true, 0.2f, 0.7f, false, 1.0},   // direct (difference 0.5)
        {true, 0.3f, 2.6f, false, 0.6},   // fractional parts 0.3 and 0.6
        {false, 0.2f, 0.4f, true, -0.4},  // reversed: 0.8 then 0.6
        {false, 0.5f, 0.5f, false, 0.0},  // no time passed
    };
    for (const Case& c : cases) {
        muscle->m_LoopTime = c.loop;
        const ClipRootMotion m = Run(c.previous, c.current, c.reverse);
        ExpectNearT(m.m_DX.t, StepInFrame(c.metres, kYaw));
        // The heading is constant, so the step must hold no rotation, even where it is joined
        // across a wrap.
        EXPECT_NEAR(std::fabs(m.m_DX.q.w), 1.0f, 1e-6f) << c.previous << " " << c.current;
        EXPECT_NEAR(std::fabs(math::Dot(m.m_MotionX.q, YawQuat(kYaw))), 1.0f, 1e-6f);
    }
}

TEST_F(MotionClip, OrientationOffsetsLevelsAndLoopBlends) {
    struct Case {
        float degrees;
        double turn;
    };
    const double pi = 3.14159265358979;
    // An offset of -200 degrees is expected to act as -180: it is limited, not wrapped round to
    // 160.
    const Case cases[] = {{90.0f, pi / 2}, {-200.0f, -pi}, {0.0f, 0.0}};
    for (const Case& c : cases) {
        muscle->m_OrientationOffsetY = c.degrees;
        const ClipRootMotion m = Run(0.2f, 0.4f);
        EXPECT_NEAR(std::fabs(math::Dot(m.m_MotionX.q, YawQuat(kYaw + c.turn))), 1.0f, 1e-5f)
            << c.degrees;
        EXPECT_NEAR(std::fabs(m.m_DX.q.w), 1.0f, 1e-6f);
        // The offset turns the frame and not the path, so the same 0.4 m step shows up in other
        // components. At 90 degrees it becomes about (-0.118, 0, 0.382).
        ExpectNearT(m.m_DX.t, StepInFrame(0.4, kYaw + c.turn));
    }
    // Keeps the checks below independent of which case ran last.
    muscle->m_OrientationOffsetY = 0.0f;

    muscle->m_Level = 0.25f;
    muscle->m_LoopBlendPositionY = true;
    muscle->m_KeepOriginalPositionY = true;
    // A start height of 3 that must not appear in the result: with the height blended and the
    // original position kept, the frame sits at the level alone, 0.25 and not 3.25.
    muscle->m_MotionStartX.t.y = 3.0f;
    ClipRootMotion m = Run(0.2f, 0.4f);
    EXPECT_EQ(m.m_MotionX.t.y, 0.25f);
    // Both ends of the step lie at the same fixed height, so the difference is exactly zero.
    EXPECT_EQ(m.m_DX.t.y, 0.0f);

    muscle->m_LoopBlendOrientation = true;
    // A heading other than the curve's 0.3 shows which one is used. With orientation blended, the
    // frame takes the start heading 0.1, the step is seen from there, and the rotation step is
    // exactly identity.
    muscle->m_MotionStartX.q = YawQuat(0.1);
    m = Run(0.2f, 0.4f);
    EXPECT_EQ(m.m_DX.q, float4(0, 0, 0, 1));
    EXPECT_NEAR(std::fabs(math::Dot(m.m_MotionX.q, YawQuat(0.1))), 1.0f, 1e-6f);
    ExpectNearT(m.m_DX.t, StepInFrame(0.4, 0.1));
}

TEST_F(MotionClip, NoMotionCurveNoMotion) {
    // Clears the T.x index and leaves the heading channels 4 and 6 mapped. Identity is still
    // expected, so generic motion hangs on this index, although ClipHasMotionCurves also counts a
    // rotation channel alone.
    muscle->m_IndexArray[0] = -1;
    const ClipRootMotion m = Run(0.2f, 0.4f);
    EXPECT_EQ(m.m_DX, xform());
    EXPECT_EQ(m.m_MotionX, xform());
}

TEST_F(MotionClip, MuscleChannelsAndClipPoses) {
    EXPECT_TRUE(ClipHasMotionCurves(*muscle));
    EXPECT_EQ(ClipCurveCount(*muscle), 3u);
    // Body T.x from the streamed curve, muscle 5 from constant 1, left hand muscle 2 from
    // constant 2; everything else missing.
    for (int32_t& index : muscle->m_IndexArray)
        index = -1;
    EXPECT_FALSE(ClipHasMotionCurves(*muscle));
    muscle->m_IndexArray[6] = 2;
    EXPECT_TRUE(ClipHasMotionCurves(*muscle)); // a rotation channel alone counts
    muscle->m_IndexArray[6] = -1;

    human::HumanPose pose;
    human::HumanPose::Construct(pose);
    // A marker value: the conversion has no channel for this weight here, so it must survive both
    // calls below.
    pose.m_LookAtWeight = float4(1, 2, 3, 4);
    ClipOutput* out = CreateClipOutput(3, allocator);
    // At 0.5 s the three values are 1.0, sin 0.15 and cos 0.15. Both conversions below read this
    // one sample, so a changed pose comes from the index array.
    SampleClip(*clip, 0.5f, *memoryRecord, *out);
    HumanPoseFromClipValues(*muscle, *out, pose);
    EXPECT_EQ(pose.m_RootX, xform());
    EXPECT_EQ(pose.m_GoalArray[3].m_X, xform());
    EXPECT_EQ(pose.m_DoFArray[5], 0.0f);

    muscle->m_IndexArray[kRootXChannel] = 0;
    muscle->m_IndexArray[kMuscleChannel + 5] = 1;
    muscle->m_IndexArray[kLeftHandChannel + 2] = 2;
    // The output holds three values, so index 7 must be treated like -1 and read as 0, not fetched
    // from beyond the array.
    muscle->m_IndexArray[kRightHandChannel] = 7; // past the values: missing
    HumanPoseFromClipValues(*muscle, *out, pose);
    EXPECT_EQ(pose.m_RootX.t, float4(1.0f, 0, 0, 0));
    EXPECT_EQ(pose.m_DoFArray[5], out->m_Values[1]);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[2], out->m_Values[2]);
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[0], 0.0f);
    EXPECT_EQ(pose.m_LookAtWeight, float4(1, 2, 3, 4));
    DestroyClipOutput(out, allocator);

    // Previous body at the previous time: looping 1.25 samples u = 0.25; not looping, u = 1.
    ClipSampleRequest request;
    request.m_PreviousNormalizedTime = 1.25f;
    ClipRootMotion motion;
    muscle->m_LoopTime = true;
    RecordPreviousRootAndFeet(*muscle, request, motion, *memoryRecord);
    EXPECT_NEAR(motion.m_PrevRootX.t.x, 0.5f, 1e-6f);
    EXPECT_EQ(motion.m_PrevLeftFootX, xform());
    muscle->m_LoopTime = false;
    // Without looping, 1.25 lies past the end with or without this offset, so the time stays at u
    // = 1 and x = 2.
    request.m_CycleOffset = 0.5f;
    RecordPreviousRootAndFeet(*muscle, request, motion, *memoryRecord);
    EXPECT_NEAR(motion.m_PrevRootX.t.x, 2.0f, 1e-6f);
}

// The same curves as the body of a human clip without motion channels.
class HumanClip : public MotionClip {
protected:
    void SetUp() override {
        // The base must run first: it creates the muscle whose indices are rewritten here.
        MotionClip::SetUp();
        for (int32_t& index : muscle->m_IndexArray)
            index = -1;
        muscle->m_IndexArray[kRootXChannel + 0] = 0;
        muscle->m_IndexArray[kRootXChannel + 4] = 1;
        muscle->m_IndexArray[kRootXChannel + 6] = 2;
        // Matches the body curves at time 0, so the start body and the sampled body have the same
        // heading.
        muscle->m_StartX.q = YawQuat(kYaw);
        output = CreateClipOutput(3, allocator);
    }
    void TearDown() override {
        // Uses the base's allocator, as creating it did, and goes before the base part is taken
        // down.
        DestroyClipOutput(output, allocator);
        MotionClip::TearDown();
    }
    // Runs one full evaluation in the order the steps depend on: the previous body is recorded
    // into m, the current time is sampled into output, and HumanMotionFromClip then works from
    // both.
    ClipRootMotion Human(ClipSampleRequest request) {
        ClipRootMotion m;
        RecordPreviousRootAndFeet(*muscle, request, m, *memoryRecord);
        float u = 0, whole = 0;
        const float t = ComputeClipTime(request.m_CurrentNormalizedTime, muscle->m_StartTime,
                                        muscle->m_StopTime, muscle->m_CycleOffset,
                                        muscle->m_LoopTime, request.m_Reverse, u, whole);
        SampleClip(*clip, t, *memoryRecord, *output);
        // Resets the pose, which is a member, so nothing from an earlier call can pass for a
        // result of this one.
        human::HumanPose::Construct(pose);
        HumanMotionFromClip(*muscle, request, *output, m, pose, *memoryRecord);
        return m;
    }
    ClipOutput* output = nullptr;
    human::HumanPose pose;
};

TEST_F(HumanClip, WrapWithoutMotionChannelsStepsDirectly) {
    muscle->m_LoopTime = true;
    ClipSampleRequest r;
    r.m_PreviousNormalizedTime = 0.9f;
    r.m_CurrentNormalizedTime = 1.1f;
    const ClipRootMotion m = Human(r);
    // The body goes straight from x = 1.8 to x = 0.2, a step of -1.6. Without motion channels the
    // wrap is not joined through the stop and start frames.
    ExpectNearT(m.m_DX.t, StepInFrame(-1.6, kYaw));
    ExpectNearT(m.m_MotionX.t, float4(0.2f, 0, 0, 0));
    // The body sits on its own frame.
    ExpectNearT(pose.m_RootX.t, float4(0, 0, 0, 0));
    EXPECT_NEAR(std::fabs(pose.m_RootX.q.w), 1.0f, 1e-5f);
}

TEST_F(HumanClip, MotionChannelsIgnoreTheFrameSettings) {
    muscle->m_IndexArray[0] = 0;
    muscle->m_IndexArray[4] = 1;
    muscle->m_IndexArray[6] = 2;
    muscle->m_LoopTime = true;
    muscle->m_LoopBlendOrientation = true;
    // A level, a 90 degree offset and a blended orientation would show in the height or the
    // heading if they were applied. The expected frame stays at height 0 and the step is still
    // seen from kYaw.
    muscle->m_Level = 3.0f;
    muscle->m_OrientationOffsetY = 90.0f;
    ClipSampleRequest r;
    r.m_PreviousNormalizedTime = 0.9f;
    r.m_CurrentNormalizedTime = 1.1f;
    const ClipRootMotion m = Human(r);
    ExpectNearT(m.m_DX.t, StepInFrame(0.4, kYaw)); // through the stop and start frames
    ExpectNearT(m.m_MotionX.t, float4(0.2f, 0, 0, 0));
}

TEST_F(HumanClip, MatchTargetAndMirror) {
    muscle->m_StartTime = 0.2f;
    muscle->m_StopTime = 0.9f;
    ClipSampleRequest r;
    r.m_PreviousNormalizedTime = 0.9f;
    r.m_CurrentNormalizedTime = 1.0f;
    r.m_Reverse = true; // current at 0.2 s
    r.m_TargetPart = 1;
    r.m_TargetNormalizedTime = 0.3f; // reversed: 0.69 s
    const ClipRootMotion m = Human(r);
    // The clip runs for 0.7 s from 0.2 s, so reversed target time 0.3 is 0.2 + 0.7 x 0.7 = 0.69 s.
    // The target is given relative to the current body at 0.2 s, 0.98 m ahead.
    ExpectNearT(m.m_TargetX.t, StepInFrame(2.0 * (0.69 - 0.2), kYaw));

    // Request and clip mirror cancel; one alone reflects the step.
    r.m_Mirror = true;
    muscle->m_Mirror = true;
    const ClipRootMotion same = Human(r);
    ExpectNearT(same.m_DX.t, m.m_DX.t);
    muscle->m_Mirror = false;
    const ClipRootMotion mirrored = Human(r);
    // The mirror plane is x = 0: x changes sign while y and z stay, and a turn about y reverses.
    ExpectNearT(mirrored.m_DX.t, float4(-m.m_DX.t.x, m.m_DX.t.y, m.m_DX.t.z, 0));
    EXPECT_NEAR(mirrored.m_DX.q.y, -m.m_DX.q.y, 1e-6f);
}

TEST_F(HumanClip, FrameHeightFromTheFeet) {
    // Body y 1, left foot 0.25 below the body, right foot 0.1 below; the start body sits at
    // 0.5 with its left foot 0.4 below it.
    for (int32_t& index : muscle->m_IndexArray)
        index = -1;
    muscle->m_IndexArray[kRootXChannel + 1] = 0;
    muscle->m_IndexArray[kGoalXChannel + 1] = 1;
    muscle->m_IndexArray[kGoalXChannel + 7 + 1] = 2;
    // Sampled values are written by hand and HumanMotionFromClip is called directly, so the
    // heights do not depend on the clip's curves.
    output->m_Values[0] = 1.0f;
    output->m_Values[1] = -0.25f;
    output->m_Values[2] = -0.1f;
    muscle->m_StartX.t = float4(0, 0.5f, 0, 0);
    muscle->m_LeftFootStartX.t = float4(0, -0.4f, 0, 0);
    struct Case {
        bool fromFeet, keepY, blendY;
        float y;
    };
    // The lower foot sets the height: 1 - 0.25 = 0.75. Keeping the original position takes off the
    // start height, 0.5 - 0.4 = 0.1 from the feet (0.65) or 0.5 from the body (0.5). Blending uses
    // the start height itself, 0.1.
    const Case cases[] = {
        {false, false, false, 1.0f}, {true, false, false, 0.75f}, {true, true, false, 0.65f},
        {true, false, true, 0.1f},   {false, true, false, 0.5f},
    };
    for (const Case& c : cases) {
        muscle->m_HeightFromFeet = c.fromFeet;
        muscle->m_KeepOriginalPositionY = c.keepY;
        muscle->m_LoopBlendPositionY = c.blendY;
        ClipSampleRequest r;
        ClipRootMotion m;
        human::HumanPose::Construct(pose);
        HumanMotionFromClip(*muscle, r, *output, m, pose, *memoryRecord);
        EXPECT_NEAR(m.m_MotionX.t.y, c.y, 1e-6f)
            << "feet " << c.fromFeet << " keep " << c.keepY << " blend " << c.blendY;
    }
}

TEST_F(HumanClip, TargetAtTheClipEndUsesTheEndBody) {
    muscle->m_LoopTime = true;
    muscle->m_DeltaPose.m_RootX.t = float4(0.5f, 0, 0, 0);
    ClipSampleRequest r; // current time 0: the body is the start body
    r.m_TargetPart = 1;
    // Exactly 1 means the end of the loop, not a wrap to 0. The end body is built from the start
    // body and the inverse loop difference, so the curve's 2 m does not appear. At 0.999 the curve
    // is sampled again and gives 1.998 m.
    r.m_TargetNormalizedTime = 1.0f;
    ExpectNearT(Human(r).m_TargetX.t, float4(-0.5f, 0, 0, 0)); // the start body x D^-1
    r.m_TargetNormalizedTime = 0.999f;
    ExpectNearT(Human(r).m_TargetX.t, StepInFrame(2.0 * 0.999, kYaw));
}

TEST_F(HumanClip, LoopPoseNeedsLoopTime) {
    muscle->m_LoopBlend = true;
    // A loop that ends tilted 0.2 rad about x: the correction tilts the body back by u.
    muscle->m_DeltaPose.m_RootX.q = float4(float(std::sin(0.1)), 0, 0, float(std::cos(0.1)));
    muscle->m_DeltaPose.m_DoFArray[3] = 1.0f;
    muscle->m_DeltaPose.m_LeftHandPose.m_DoFArray[2] = -2.0f;
    ClipSampleRequest r;
    r.m_PreviousNormalizedTime = 0.25f;
    r.m_CurrentNormalizedTime = 0.5f;
    // First run without m_LoopTime: m_LoopBlend alone must leave the pose uncorrected.
    Human(r);
    const human::HumanPose plain = pose;
    EXPECT_EQ(pose.m_DoFArray[3], 0.0f);
    muscle->m_LoopTime = true;
    Human(r);
    // The loop difference is weighted by the normalised time u = 0.5, so 1 becomes 0.5 and -2
    // becomes -1.
    EXPECT_NEAR(pose.m_DoFArray[3], 0.5f, 1e-6f);
    EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[2], -1.0f, 1e-6f);
    EXPECT_NEAR(plain.m_RootX.q.x, 0.0f, 1e-6f);
    // The weighted rotation scales the vector part by u and normalises.
    const double x = 0.5 * std::sin(0.1), w = std::cos(0.1);
    // About 0.05010, where an exact half turn would give sin 0.05, about 0.04998. The tolerance of
    // 1e-5 is tight enough to tell the two apart.
    EXPECT_NEAR(std::fabs(pose.m_RootX.q.x), float(x / std::sqrt(x * x + w * w)), 1e-5f);
}

TEST_F(HumanClip, MirroredFootTargetSamplesTheOtherFoot) {
    muscle->m_IndexArray[kGoalXChannel + 7 + 0] = 0; // right foot T.x = 2 t; no left foot
    ClipSampleRequest r;
    r.m_PreviousNormalizedTime = 0.5f;
    r.m_CurrentNormalizedTime = 0.5f;
    r.m_TargetPart = 2;
    r.m_TargetNormalizedTime = 0.5f;
    const ClipRootMotion plain = Human(r);
    // Part 2 without mirroring reads the left foot, which has no curve, so the target stays at the
    // body.
    ExpectNearT(plain.m_TargetX.t, float4(0, 0, 0, 0));
    r.m_Mirror = true;
    const ClipRootMotion mirrored = Human(r);
    // Mirrored, the right foot is read instead: 2 x 0.5 = 1 m, reflected to -1.
    ExpectNearT(mirrored.m_TargetX.t, float4(-1.0f, 0, 0, 0));
    const float4 q = mirrored.m_TargetX.q; // the reflection, then a half turn about y
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(q.y), 1.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    EXPECT_NEAR(q.w, 0.0f, 1e-5f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

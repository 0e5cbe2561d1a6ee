// A whole evaluation, frame after frame, of a small humanoid and of a generic avatar built
// here: the state machine picks and weights the clips (a walk/run blend, then a trigger
// into idle), each clip is sampled and gives its root motion, the leaves blend, and the
// result reaches skeleton poses (for the humanoid through retargeting, a foot goal, a
// look-at and the twist distribution). Expected values are computed in double here.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/ClipRootMotion.h"
#include "Animation/Tendrix/ClipTime.h"
#include "Animation/Tendrix/HumanIK.h"
#include "Animation/Tendrix/HumanRetarget.h"
#include "Animation/Tendrix/HumanRootMotion.h"
#include "Animation/Tendrix/MuscleClipPose.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/TwistDistribution.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"
#include "TendrixTestSupport.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using namespace tendrix_test;
using animation::ClipMuscleConstant;
using animation::ClipRootMotion;
using animation::ClipSampleRequest;

// Plays 40 frames at 30 per second through the whole animation path, once for a humanoid and once
// for a generic avatar, and compares the results with sums computed separately. In each frame
// Controller::Step sets the parameters, evaluates the state machine and returns the playing clips
// with their weights; the test then samples those clips, takes their root motion, blends and
// builds skeleton poses. State machine and clip memories carry over from frame to frame, so frames
// must run in order. The trigger is raised at frame 20, and by the last frame idle must play
// alone.
constexpr float kDeltaTime = 1.0f / 30.0f;
// Sizes both the state machine's buffers and the tests' per-frame arrays. The transition needs
// three leaves: walk, run and idle.
constexpr uint32_t kLeafCapacity = 4;
// At weights 0.75 and 0.25 the blend covers 1.25 metres per second, about 0.0417 per frame.
constexpr float kWalkSpeed = 1.0f, kRunSpeed = 2.0f; // metres per one-second cycle

// Catches NaN as well as infinity. The fourth components of translation and scale are not looked
// at.
bool Finite(const xform& x) {
    for (float f : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w, x.s.x, x.s.y, x.s.z})
        if (!std::isfinite(f))
            return false;
    return true;
}

// Widens before subtracting, so no float rounding is added to the small differences being
// measured. The w components are ignored.
double Distance(const float4& a, const float4& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One clip this frame: its animation set entry and its share of the layer.
struct WeightedLeaf {
    // Index into the controller's clips and, equally, into their memories.
    uint32_t clip = 0;
    // The leaf's weight inside its state times the state's own share.
    float weight = 0.0f;
    // Holds both the previous and the current normalized time, from which root motion gets the
    // step between them.
    ClipSampleRequest request;
};

// The parts every avatar shares: parameters, the state machine and its records, the clips'
// memories and the frame's leaves (the current state's under 1 - blend, the next state's
// under the blend factor).
class Controller {
public:
    // The order matters: the values are shaped by the parameters, and memory, workspace and output
    // by the machine.
    Controller(BlobArena& arena, memory::Allocator& allocator) : m_Allocator(allocator) {
        parameters = CreateParameters(allocator);
        values = CreateValueArray(parameters, allocator);
        machine = BuildLocomotion(arena);
        // EXPECT rather than ASSERT, because a failing ASSERT returns a void expression, which a
        // constructor does not allow.
        EXPECT_TRUE(ValidateStateMachine(*machine));
        memory = CreateStateMachineMemory(*machine, allocator);
        workspace = CreateStateMachineWorkspace(*machine, kLeafCapacity, allocator);
        workspace->m_ValuesConstant = parameters;
        // The workspace keeps a pointer to a member of this object, and the animation set another,
        // so a controller must stay where it was constructed.
        workspace->m_ConsumedTriggers = consumed;
        workspace->m_ConsumedTriggerCount = 1;
        output = CreateStateMachineOutput(*machine, kLeafCapacity, allocator);
    }
    // The machine is not destroyed here because it was built in the arena. The arena and the
    // allocator must therefore outlive the controller; the tests declare both before it.
    ~Controller() {
        for (ClipMemory* m : clipMemories)
            DestroyClipMemory(m, m_Allocator);
        DestroyStateMachineOutput(output, m_Allocator);
        DestroyStateMachineWorkspace(workspace, m_Allocator);
        DestroyStateMachineMemory(memory, m_Allocator);
        DestroyValueArray(values, m_Allocator);
        DestroyValueArrayConstant(parameters, m_Allocator);
    }
    // Entries 0, 1 and 2 of the animation set: walk, run, idle.
    void SetClips(std::vector<ClipMuscleConstant*> clips) {
        // There is room for three clips. Call this once: memories are appended, so after a second
        // call Memory(i) would still return those of the first clips.
        for (uint32_t i = 0; i < clips.size(); ++i) {
            entries[i].m_Clip = clips[i];
            entries[i].m_CurveCount = animation::ClipCurveCount(*clips[i]);
            // One memory per clip, so sampling walk does not disturb what is kept for run.
            clipMemories.push_back(
                CreateClipMemory(*clips[i]->m_Clip, entries[i].m_CurveCount, m_Allocator));
        }
        set.m_ClipCount = static_cast<uint32_t>(clips.size());
        set.m_Clips = entries;
    }
    // The state machine pass of one frame; returns the frame's leaves.
    std::vector<WeightedLeaf> Step(float speed, bool go) {
        values->m_FloatValues[0] = speed;
        // The trigger is only ever raised here. A later call with go false leaves it raised until
        // the machine reports it used.
        if (go)
            values->m_BoolValues[0] = 1;
        // Cleared before evaluation, or a report from an earlier frame would wipe out a newly
        // raised trigger.
        consumed[0] = 0;
        StateMachineInput input;
        input.m_DeltaTime = kDeltaTime;
        input.m_Values = values;
        input.m_MotionSetWeightArray = &motionSetWeight;
        input.m_GotoStateInfo = &gotoState;
        EvaluateStateMachine(*machine, input, *output, *memory, *workspace, set);
        // The machine reports the use of a trigger through this flag, and the parameter itself is
        // lowered here. Left raised, it could fire again.
        if (consumed[0] != 0)
            values->m_BoolValues[0] = 0;

        std::vector<WeightedLeaf> leaves;
        // With a blend of 0.4 during the transition, walk gets 0.75 * 0.6 = 0.45, run 0.15 and
        // idle 0.4, so the leaves still sum to 1.
        const float blend = output->m_BlendFactor;
        // The current state's leaves come first, which is why the tests find walk at index 0
        // before the trigger.
        Collect(output->m_CurrentStateOutput, 1.0f - blend, leaves);
        Collect(output->m_NextStateOutput, blend, leaves);
        return leaves;
    }
    const ClipMuscleConstant& Clip(uint32_t i) const { return *entries[i].m_Clip; }
    // Mutable, because taking root motion and sampling both update it.
    ClipMemory& Memory(uint32_t i) { return *clipMemories[i]; }
    // The clip time a request plays.
    float ClipTime(const WeightedLeaf& leaf) const {
        // The clip's own cycle offset and the leaf's are added before the time is mapped into the
        // clip's range. The two further results, u and whole, are not needed here.
        const ClipMuscleConstant& c = Clip(leaf.clip);
        float u = 0.0f, whole = 0.0f;
        return animation::ComputeClipTime(leaf.request.m_CurrentNormalizedTime, c.m_StartTime,
                                          c.m_StopTime,
                                          c.m_CycleOffset + leaf.request.m_CycleOffset,
                                          c.m_LoopTime, leaf.request.m_Reverse, u, whole);
    }

    ValueArrayConstant* parameters = nullptr;
    ValueArray* values = nullptr;
    StateMachineConstant* machine = nullptr;
    StateMachineMemory* memory = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineOutput* output = nullptr;
    animation::AnimationSet set;

private:
    void Collect(const StateOutput& state, float stateWeight, std::vector<WeightedLeaf>& leaves) {
        // Only the first motion set is read, as the controller supplies the weight of a single
        // one.
        const MotionSetOutput& ms = state.m_MotionSetOutputArray[0];
        for (uint32_t i = 0; i < ms.m_LeafCount; ++i) {
            WeightedLeaf leaf;
            leaf.clip = ms.m_Leaves[i].m_ClipIndex;
            leaf.weight = ms.m_Leaves[i].m_Weight * stateWeight;
            // Leaves of one state share its time, which keeps walk and run in phase.
            leaf.request.m_CurrentNormalizedTime = state.m_StateTime;
            leaf.request.m_PreviousNormalizedTime = state.m_StatePreviousTime;
            leaf.request.m_Reverse = ms.m_Leaves[i].m_Reverse;
            leaf.request.m_Mirror = ms.m_Leaves[i].m_Mirror;
            leaf.request.m_CycleOffset = ms.m_Leaves[i].m_CycleOffset;
            leaves.push_back(leaf);
        }
    }

    memory::Allocator& m_Allocator;
    // Written by the state machine through the workspace, read and reset by Step.
    uint8_t consumed[1] = {};
    float motionSetWeight = 1.0f;
    GotoStateInfo gotoState;
    // The animation set points into this array, so the entries must live as long as the set is
    // used.
    animation::AnimationSetClip entries[3];
    std::vector<ClipMemory*> clipMemories;
};

// Humanoid clips: the body at height 1 moving along z at the clip's speed, the legs
// swinging, the left knee and elbow bent, the left forearm twisted.
ClipMuscleConstant* HumanClip(BlobArena& arena, float speed) {
    using animation::kMuscleChannel;
    using animation::kRootXChannel;
    // Each pair is a start value and a change per second, and the pairs match the channel list by
    // position. {-0.4, 0.8} goes from -0.4 to 0.4 over the one-second cycle while its opposite on
    // channel 26 goes the other way. All slopes but the forward one are the same in the three
    // clips.
    ClipMuscleConstant* c = LineMuscleClip(
        arena,
        {{1.0f, 0.0f},
         {0.0f, speed},
         {-0.4f, 0.8f},
         {0.4f, -0.8f},
         {0.3f, 0.0f},
         {0.3f, 0.0f},
         {0.6f, 0.0f}},
        {kRootXChannel + 1, kRootXChannel + 2, kMuscleChannel + 18, kMuscleChannel + 26,
         kMuscleChannel + 21, kMuscleChannel + 39, kMuscleChannel + 40});
    // Agrees with the height curve, which stays at 1.
    c->m_StartX.t = float4(0, 1, 0, 0);
    // The displacement of a full cycle; it has to match the forward curve at one second, so change
    // both together.
    c->m_MotionStopX.t = float4(0, 0, speed, 0);
    return c;
}

TEST(WholeEvaluation, HumanoidToSkeletonPoses) {
    memory::TendrixAllocator allocator{kMemAnimation};
    BlobArena arena;
    const Humanoid h = BuildHumanoid(arena);
    ASSERT_TRUE(ValidateAvatarConstant(*h.avatar));
    const human::Human& hu = *h.human;
    Controller controller(arena, allocator);
    controller.SetClips(
        {HumanClip(arena, kWalkSpeed), HumanClip(arena, kRunSpeed), HumanClip(arena, 0.0f)});

    // One output buffer serves the clips in turn, so it takes the largest curve count.
    uint32_t curves = 0;
    for (uint32_t i = 0; i < 3; ++i)
        curves = std::max(curves, controller.set.m_Clips[i].m_CurveCount);
    ClipOutput* sampled = CreateClipOutput(curves, allocator);
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
    // Scratch space for the goal, look-at and twist steps; its contents are never checked.
    skeleton::SkeletonPose* work = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
    // One slot per leaf, because the blend needs all leaves' results at once.
    ClipRootMotion leafMotion[kLeafCapacity];
    human::HumanPose leafPose[kLeafCapacity];
    ClipRootMotion layerMotion;
    human::HumanPose layerPose, avatarPose;
    human::HumanPose::Construct(layerPose);
    human::HumanPose::Construct(avatarPose);

    const uint32_t leftFoot = uint32_t(hu.m_HumanBoneIndex[human::kLeftFoot]);
    const uint32_t leftHand = uint32_t(hu.m_HumanBoneIndex[human::kLeftHand]);
    const uint32_t head = uint32_t(hu.m_HumanBoneIndex[human::kHead]);
    const float speed = 0.25f; // walk 0.75, run 0.25
    bool sawTransition = false;
    for (uint32_t frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        const bool go = frame == 20;
        const std::vector<WeightedLeaf> leaves = controller.Step(speed, go);
        ASSERT_FALSE(leaves.empty());
        // The arrays below are indexed by leaf without a further check, so the test stops here if
        // there are too many.
        ASSERT_LE(leaves.size(), kLeafCapacity);
        const ClipRootMotion* motions[kLeafCapacity];
        const human::HumanPose* poses[kLeafCapacity];
        float weights[kLeafCapacity];
        for (uint32_t k = 0; k < leaves.size(); ++k) {
            const WeightedLeaf& leaf = leaves[k];
            const ClipMuscleConstant& clip = controller.Clip(leaf.clip);
            ClipMemory& memory = controller.Memory(leaf.clip);
            // Reset, record, sample, then extract: the previous root is recorded from the request
            // before the clip is sampled at its current time. The sampled buffer is shared, so the
            // motion and pose must be taken from it before the next leaf overwrites it.
            animation::ResetClipRootMotion(leafMotion[k]);
            animation::RecordPreviousRootAndFeet(clip, leaf.request, leafMotion[k], memory);
            SampleClip(*clip.m_Clip, controller.ClipTime(leaf), memory, *sampled);
            human::HumanPose::Construct(leafPose[k]);
            animation::HumanMotionFromClip(clip, leaf.request, *sampled, leafMotion[k], leafPose[k],
                                           memory);
            motions[k] = &leafMotion[k];
            poses[k] = &leafPose[k];
            weights[k] = leaf.weight;
        }
        const uint32_t n = static_cast<uint32_t>(leaves.size());
        human::HumanPose::Blend(layerPose, poses, weights, n);
        // The two flags are false and true for the humanoid and the other way round in the generic
        // test, which also passes a default mask instead of the full one.
        animation::BlendClipRootMotions(layerMotion, motions, weights, n, false, true,
                                        human::FullHumanPoseMask());
        EXPECT_TRUE(Finite(layerMotion.m_DX));

        // Before the trigger the layer plays the blend alone: the step is the weighted sum of
        // the clips' steps (equal lengths, so the state's time advances by the frame time).
        if (frame < 20) {
            ASSERT_EQ(n, 2u);
            // Speed 0.25 puts three quarters of the weight on walk.
            EXPECT_NEAR(weights[0], 0.75f, 1e-6f);
            const double step = (0.75 * kWalkSpeed + 0.25 * kRunSpeed) * kDeltaTime;
            // (0.75 + 0.5) / 30, about 0.0417. The first frame is included, so evaluation already
            // advances time on its first call.
            EXPECT_NEAR(layerMotion.m_DX.t.z, step, 1e-5);
            EXPECT_NEAR(layerMotion.m_DX.t.x, 0.0, 1e-6);
            EXPECT_NEAR(layerMotion.m_DX.q.w, 1.0, 1e-6);
            // This muscle is 0.3 in each clip at all times, so any weights that sum to 1 must
            // return it unchanged.
            EXPECT_NEAR(layerPose.m_DoFArray[21], 0.3f, 1e-6f);
        }
        // Three leaves occur only while walk and run fade against idle. Without this check an
        // instant jump to idle would also satisfy the tests after the loop.
        if (n == 3)
            sawTransition = true;

        // Retarget: the centre of mass lands on the body position.
        human::HumanPoseToSkeletonPose(hu, layerPose, nullptr, xform(), avatarPose, *local,
                                       *global);
        // Global transforms follow from the local ones, so they are rebuilt before anything is
        // measured on them.
        skeleton::LocalToGlobalPose(*h.skeleton, *local, *global);
        const float4 centre = human::CenterOfMass(hu, *global);
        EXPECT_LT(Distance(centre, avatarPose.m_RootX.t), 1e-4);

        // A foot goal a little away from where the clip put the foot, and a look-at ahead.
        const float4 foot = global->m_X[leftFoot].t;
        // About 0.12 metres from the present position. At full weight the foot must land on the
        // target, so a new offset has to stay within the leg's reach.
        const float4 target(foot.x + 0.05f, foot.y + 0.1f, foot.z + 0.05f, 0.0f);
        avatarPose.m_GoalArray[human::kLeftFootGoal].m_X.t = target;
        avatarPose.m_GoalArray[human::kLeftFootGoal].m_WeightT = 1.0f;
        avatarPose.m_LookAtPosition = float4(1.0f, 1.8f, 2.0f, 0.0f);
        avatarPose.m_LookAtWeight = float4(0.5f, 0.5f, 1.0f, 0.0f);
        // Copied now, since the following call and the rebuild replace the global pose.
        const float4 headBefore = global->m_X[head].q;
        human::ApplyLookAtAndGoals(hu, avatarPose, *local, *global, *work);
        skeleton::LocalToGlobalPose(*h.skeleton, *local, *global);
        EXPECT_LT(Distance(global->m_X[leftFoot].t, target), 1e-5);
        // The absolute dot of two unit quaternions is the cosine of half the angle between them;
        // below 0.99999 means that the head turned by more than about half a degree.
        EXPECT_LT(std::fabs(math::Dot(global->m_X[head].q, headBefore)), 0.99999f);

        // Twist moves along the limbs; hands and feet keep their place and orientation.
        const xform footBefore = global->m_X[leftFoot], handBefore = global->m_X[leftHand];
        human::DistributeTwist(hu, *local, *work);
        skeleton::LocalToGlobalPose(*h.skeleton, *local, *global);
        // The absolute value accepts either sign of the same rotation. The tolerance allows about
        // 1.6 degrees.
        EXPECT_NEAR(std::fabs(math::Dot(global->m_X[leftHand].q, handBefore.q)), 1.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(math::Dot(global->m_X[leftFoot].q, footBefore.q)), 1.0f, 1e-4f);
        EXPECT_LT(Distance(global->m_X[leftHand].t, handBefore.t), 1e-4);
        EXPECT_LT(Distance(global->m_X[leftFoot].t, footBefore.t), 1e-4);
        for (uint32_t i = 0; i < h.nodeCount; ++i)
            EXPECT_TRUE(Finite(global->m_X[i])) << "node " << i;
    }
    EXPECT_TRUE(sawTransition);
    // The transition completed and used up its trigger: idle plays alone and stands still.
    EXPECT_EQ(controller.memory->m_CurrentStateIndex, 1u);
    EXPECT_FALSE(controller.memory->m_InTransition);
    EXPECT_EQ(controller.values->m_BoolValues[0], 0);
    // This is the motion of the last frame, kept because the variable is declared outside the
    // loop.
    EXPECT_NEAR(layerMotion.m_DX.t.z, 0.0f, 1e-6f);

    skeleton::DestroySkeletonPose(work, allocator);
    skeleton::DestroySkeletonPose(global, allocator);
    skeleton::DestroySkeletonPose(local, allocator);
    DestroyClipOutput(sampled, allocator);
}

// Generic avatar: the root, the root-motion bone "Hips", a spine and an arm. Its clips carry
// motion curves (forward along x at the clip's speed), the hips' position and the spine's and
// arm's rotations as generic values.
struct GenericAvatar {
    // All three pointers refer to arena memory, so nothing here is destroyed by hand.
    skeleton::Skeleton* skeleton = nullptr;
    skeleton::SkeletonPose* defaults = nullptr;
    animation::AvatarConstant* avatar = nullptr;
};

GenericAvatar BuildGenericAvatar(BlobArena& arena) {
    GenericAvatar g;
    g.skeleton = arena.New<skeleton::Skeleton>();
    auto* nodes = arena.New<skeleton::Node>(4);
    auto* ids = arena.New<uint32_t>(4);
    g.defaults = arena.New<skeleton::SkeletonPose>();
    auto* x = arena.New<xform>(4);
    // Offsets from the parent. With no rotations the nodes stand at heights 0, 1, 1.5 and 1.5, the
    // last one 0.4 to the side.
    const float4 t[] = {float4(0, 0, 0, 0), float4(0, 1, 0, 0), float4(0, 0.5f, 0, 0),
                        float4(0.4f, 0, 0, 0)};
    for (uint32_t i = 0; i < 4; ++i) {
        // Makes a single chain: node 0 has parent -1, the root marker, and each later node hangs
        // from the one before it, so parents precede children.
        nodes[i].m_ParentId = int32_t(i) - 1;
        ids[i] = 2000 + i;
        x[i].t = t[i];
    }
    g.skeleton->m_Count = 4;
    g.skeleton->m_Node.Set(nodes);
    g.skeleton->m_ID.Set(ids);
    g.defaults->m_Count = 4;
    g.defaults->m_X.Set(x);
    g.avatar = arena.New<animation::AvatarConstant>();
    g.avatar->m_AvatarSkeleton.Set(g.skeleton);
    g.avatar->m_AvatarSkeletonPose.Set(g.defaults);
    // Node 1, the hips, whose position the clips animate.
    g.avatar->m_RootMotionBoneIndex = 1;
    return g;
}

// Curves: MotionT.x, MotionQ.w, hips position (x, y, z), spine rotation (x, y, z, w), arm
// rotation (x, y, z, w). Rotations are unnormalised straight lines; the blend normalises.
struct GenericClipSpec {
    float speed;
    float spineTurn; // spine rotation z per second
    float armTurn;   // arm rotation y at every time
};

ClipMuscleConstant* GenericClip(BlobArena& arena, const GenericClipSpec& s) {
    // The order is a contract with the test, which reads the sampled values by number: 2 to 4 for
    // the hips, 5 to 8 for the spine, 9 to 12 for the arm. Only the first two curves are given
    // channels; the other eleven stay generic values.
    ClipMuscleConstant* c = LineMuscleClip(arena,
                                           {{0.0f, s.speed},
                                            {1.0f, 0.0f},
                                            {0.0f, 0.0f},
                                            {1.0f, 0.0f},
                                            {0.0f, 0.1f * s.speed},
                                            {0.0f, 0.0f},
                                            {0.0f, 0.0f},
                                            {0.0f, s.spineTurn},
                                            {1.0f, 0.0f},
                                            {0.0f, 0.0f},
                                            {s.armTurn, 0.0f},
                                            {0.0f, 0.0f},
                                            {1.0f, 0.0f}},
                                           {0, 6});
    // Equals the forward curve at one second, so a cycle's displacement and its curve agree.
    c->m_MotionStopX.t = float4(s.speed, 0, 0, 0);
    c->m_KeepOriginalPositionY = false;
    return c;
}

// A rotation in double.
struct Quat {
    double x, y, z, w;
};
// Divides by the length, so the input must not be zero. The sums passed in have w equal to the
// total weight, about 1.
Quat Normalised(Quat q) {
    const double l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}
// In a product a b, Rotate's convention applies b first and then a, so a parent's rotation goes on
// the left.
Quat Mul(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Uses the conjugate as the inverse, which holds only for a unit quaternion; normalise before
// calling.
void Rotate(const Quat& q, const double v[3], double out[3]) {
    const Quat p = Mul(Mul(q, {v[0], v[1], v[2], 0.0}), {-q.x, -q.y, -q.z, q.w});
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

TEST(WholeEvaluation, GenericAvatarToSkeletonPoses) {
    memory::TendrixAllocator allocator{kMemAnimation};
    BlobArena arena;
    const GenericAvatar g = BuildGenericAvatar(arena);
    ASSERT_TRUE(ValidateAvatarConstant(*g.avatar));
    // Indexed by clip number below, so the order must be the one passed to SetClips: walk, run,
    // idle.
    const GenericClipSpec specs[] = {{1.0f, 0.2f, 0.1f}, {2.0f, 0.6f, 0.3f}, {0.0f, 0.0f, -0.2f}};
    Controller controller(arena, allocator);
    controller.SetClips(
        {GenericClip(arena, specs[0]), GenericClip(arena, specs[1]), GenericClip(arena, specs[2])});

    // The bound values: the hips' position, the spine's and the arm's rotations.
    ValueArrayConstant* bound = CreateValueArrayConstant(kPositionType, 3, allocator);
    // Creation made three positions in slots 0 to 2. Two of them become quaternions, and their
    // slots restart at 0 because each kind has its own array. This must be finished before any
    // array is created from the layout.
    bound->m_ValueArray[1].m_Type = bound->m_ValueArray[2].m_Type = kQuaternionType;
    bound->m_ValueArray[1].m_Index = 0;
    bound->m_ValueArray[2].m_Index = 1;
    ValueArray* defaults = CreateValueArray(bound, allocator);
    defaults->m_PositionValues[0] = g.defaults->m_X[1].t;
    ValueArray* layer = CreateValueArray(bound, allocator);
    ValueArray* leafValues[kLeafCapacity];
    for (ValueArray*& v : leafValues)
        v = CreateValueArray(bound, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(bound, allocator);
    SetValueArrayMask(*mask, true);
    // Two motion curves, three for the hips and four for each of the two rotations make 13.
    ClipOutput* sampled = CreateClipOutput(13, allocator);
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose(*g.skeleton, allocator);
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose(*g.skeleton, allocator);
    ClipRootMotion leafMotion[kLeafCapacity];
    ClipRootMotion layerMotion;

    for (uint32_t frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<WeightedLeaf> leaves = controller.Step(0.25f, frame == 20);
        ASSERT_FALSE(leaves.empty());
        const ValueArray* inputs[kLeafCapacity];
        const ClipRootMotion* motions[kLeafCapacity];
        float weights[kLeafCapacity];
        // The same blend in double: hips position, spine and arm rotation sums.
        double hips[3] = {0, 0, 0};
        Quat spine = {0, 0, 0, 0}, arm = {0, 0, 0, 0};
        for (uint32_t k = 0; k < leaves.size(); ++k) {
            const WeightedLeaf& leaf = leaves[k];
            const ClipMuscleConstant& clip = controller.Clip(leaf.clip);
            ClipMemory& memory = controller.Memory(leaf.clip);
            animation::ResetClipRootMotion(leafMotion[k]);
            // Takes no sampled values, unlike the humanoid path, and so can run before the clip is
            // sampled.
            animation::GenericMotionFromClip(clip, leaf.request, leafMotion[k], memory);
            const float time = controller.ClipTime(leaf);
            SampleClip(*clip.m_Clip, time, memory, *sampled);
            const float* v = sampled->m_Values;
            leafValues[k]->m_PositionValues[0] = float4(v[2], v[3], v[4], 0);
            leafValues[k]->m_QuaternionValues[0] = float4(v[5], v[6], v[7], v[8]);
            leafValues[k]->m_QuaternionValues[1] = float4(v[9], v[10], v[11], v[12]);
            inputs[k] = leafValues[k];
            motions[k] = &leafMotion[k];
            weights[k] = leaf.weight;

            // The expected pose is rebuilt from the clip's formula, not from the sampled values,
            // so sampling errors show up too.
            const GenericClipSpec& s = specs[leaf.clip];
            const double w = leaf.weight;
            hips[1] += w * 1.0;
            hips[2] += w * 0.1 * s.speed * time;
            // Plain sums suffice because every spine and arm rotation has w = 1, so no signs need
            // flipping. With walk and run at time 0.4 the spine's z is 0.75 * 0.08 + 0.25 * 0.24 =
            // 0.12.
            spine.z += w * s.spineTurn * time;
            spine.w += w;
            arm.y += w * s.armTurn;
            arm.w += w;
        }
        const uint32_t n = static_cast<uint32_t>(leaves.size());
        // The weights sum to 1, so the defaults should add nothing.
        ValueArrayBlend(defaults, *layer, inputs, weights, n, *mask);
        animation::BlendClipRootMotions(layerMotion, motions, weights, n, true, false,
                                        human::HumanPoseMask());
        if (frame < 20) {
            const double step = (0.75 * 1.0 + 0.25 * 2.0) * kDeltaTime;
            EXPECT_NEAR(layerMotion.m_DX.t.x, step, 1e-5);
            // The accumulated motion uses frame + 1 because frame 0 already moved one step; at
            // frame 19 it is 1.25 * 20 / 30, about 0.83.
            EXPECT_NEAR(layerMotion.m_MotionX.t.x, 1.25 * (frame + 1) * kDeltaTime, 1e-4);
        }

        // The values reach the avatar's skeleton through its bindings.
        skeleton::CopySkeletonPose(*g.defaults, *local);
        // The pose was just reset to the defaults, so only the three animated parts are replaced,
        // and the spine and arm keep their default offsets.
        local->m_X[1].t = layer->m_PositionValues[0];
        local->m_X[2].q = layer->m_QuaternionValues[0];
        local->m_X[3].q = layer->m_QuaternionValues[1];
        skeleton::LocalToGlobalPose(*g.skeleton, *local, *global);

        // Normalising comes after the summing, in the same order as the blend being checked;
        // normalising each input first would give another rotation.
        spine = Normalised(spine);
        arm = Normalised(arm);
        // The root sits at the origin and neither it nor the hips turn, so the spine is simply 0.5
        // above the hips.
        const double spineAt[3] = {hips[0], hips[1] + 0.5, hips[2]};
        const double armOffset[3] = {0.4, 0.0, 0.0};
        double armAt[3];
        // The arm's offset lies in the spine's space and has to be turned by the spine before it
        // is added.
        Rotate(spine, armOffset, armAt);
        const Quat armGlobal = Mul(spine, arm);
        EXPECT_NEAR(global->m_X[2].t.y, spineAt[1], 1e-5);
        EXPECT_NEAR(global->m_X[2].t.z, spineAt[2], 1e-5);
        EXPECT_NEAR(global->m_X[3].t.x, spineAt[0] + armAt[0], 1e-5);
        EXPECT_NEAR(global->m_X[3].t.y, spineAt[1] + armAt[1], 1e-5);
        EXPECT_NEAR(global->m_X[3].t.z, spineAt[2] + armAt[2], 1e-5);
        // Near 1 means the same rotation, whichever sign the two quaternions have.
        EXPECT_NEAR(std::fabs(global->m_X[3].q.x * armGlobal.x + global->m_X[3].q.y * armGlobal.y +
                              global->m_X[3].q.z * armGlobal.z + global->m_X[3].q.w * armGlobal.w),
                    1.0, 1e-5);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_TRUE(Finite(global->m_X[i])) << "node " << i;
    }
    EXPECT_EQ(controller.memory->m_CurrentStateIndex, 1u);
    EXPECT_EQ(controller.values->m_BoolValues[0], 0);
    // Idle has speed 0, so any motion left over from walk or run would show here.
    EXPECT_NEAR(layerMotion.m_DX.t.x, 0.0f, 1e-6f);

    // The arena-built skeleton and default pose are not in this list; only objects made through
    // the allocator are.
    skeleton::DestroySkeletonPose(global, allocator);
    skeleton::DestroySkeletonPose(local, allocator);
    DestroyClipOutput(sampled, allocator);
    DestroyValueArrayMask(mask, allocator);
    for (ValueArray* v : leafValues)
        DestroyValueArray(v, allocator);
    DestroyValueArray(layer, allocator);
    DestroyValueArray(defaults, allocator);
    DestroyValueArrayConstant(bound, allocator);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

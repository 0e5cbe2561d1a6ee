// Property tests: random and degenerate inputs to every kernel whose arithmetic divides or
// normalises (equal 1D thresholds, opposite 2D children, bands that weight nothing, missing
// parameters, zero rotation sums, opposite bone axes, straight limbs and targets on a joint,
// look-at targets on the head, zero-length clips and states, half-turn root motion), and
// every output checked finite.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/BlendTree.h"
#include "Animation/Tendrix/ClipRootMotion.h"
#include "Animation/Tendrix/ClipTime.h"
#include "Animation/Tendrix/HumanIK.h"
#include "Animation/Tendrix/HumanRetarget.h"
#include "Animation/Tendrix/LimbSolver.h"
#include "Animation/Tendrix/RootMotion.h"
#include "Animation/Tendrix/SkeletonAxes.h"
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

// All four lanes count, w included, even for translations and scales where w carries no
// coordinate: a NaN there can spread through later whole-vector arithmetic.
bool Finite(const float4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
bool Finite(const xform& x) {
    return Finite(x.t) && Finite(x.q) && Finite(x.s);
}
// Stops at the first bad transform. A pose whose m_Count is 0 passes, so this proves something
// only for poses that were filled.
bool Finite(const skeleton::SkeletonPose& pose) {
    for (uint32_t i = 0; i < pose.m_Count; ++i)
        if (!Finite(pose.m_X[i]))
            return false;
    return true;
}
// Covers the root, the transform of each goal and the muscles. Goal weights and the look-at fields
// are not examined, so a NaN confined to those would pass.
bool Finite(const human::HumanPose& pose) {
    if (!Finite(pose.m_RootX))
        return false;
    for (const human::HumanGoal& g : pose.m_GoalArray)
        if (!Finite(g.m_X))
            return false;
    for (float f : pose.m_DoFArray)
        if (!std::isfinite(f))
            return false;
    return true;
}
// The transforms are walked by pointer, which avoids copying them. A member added to the record
// stays unchecked until it is added to this list too.
bool Finite(const animation::ClipRootMotion& m) {
    for (const xform* x : {&m.m_DX, &m.m_MotionX, &m.m_MotionStartX, &m.m_MotionStopX,
                           &m.m_PrevRootX, &m.m_PrevLeftFootX, &m.m_PrevRightFootX, &m.m_TargetX})
        if (!Finite(*x))
            return false;
    return std::isfinite(m.m_GravityWeight);
}

// Fixed seed and one instance per test, so a failing k fails again on the next run and does not
// depend on which other tests ran. Adding or removing a draw shifts all later values in that test.
// The engine's sequence is set by the standard but the distribution's is not, so another standard
// library may give other numbers.
class Random {
public:
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(m_Rng);
    }
    // Degenerate points first, random ones after.
    float Pick(int k, std::initializer_list<float> special, float lo, float hi) {
        // k must not be negative, as it indexes the list directly. With {0.0f, 0.5f} and the range
        // 0 to 1, k = 0 gives 0, k = 1 gives 0.5 and k = 2 onwards a random value. Listed values
        // use up no draw. Callers that pass k % n instead of k meet the listed values again every
        // n passes.
        if (k < static_cast<int>(special.size()))
            return special.begin()[k];
        return Uniform(lo, hi);
    }
    // Four draws scaled to unit length. The order in which the arguments are evaluated is left to
    // the compiler, so which draw lands in which lane may differ between builds. The spread over
    // rotations is not even, which is enough here because only unit length is relied on.
    float4 Rotation() {
        return math::QuatNormalize(
            float4(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
    }

private:
    std::mt19937 m_Rng{7};
};

// IDs rather than indices. kX and kY are entered in the parameter table below; kAbsent is left out
// on purpose, so a node that uses it makes the lookup fail.
constexpr uint32_t kX = 1, kY = 2, kAbsent = 3;

// Whole trees (so the parameter lookup and the duration are covered too) over every blend
// kind with degenerate child data.
TEST(FiniteOutputs, BlendTrees) {
    // Two kinds of ownership: whatever comes from a Create function needs its matching Destroy at
    // the end of the test, while objects built in the arena are never released one by one.
    memory::TendrixAllocator allocator{kMemAnimation};
    BlobArena arena;
    auto leaf = [&](uint32_t clip) {
        auto* n = arena.New<BlendTreeNodeConstant>();
        n->m_ClipID = clip;
        n->m_Duration = 1.0f;
        return n;
    };
    // Builds a blend node over leaves that do not exist yet. Only one of positions and thresholds
    // is used, depending on type; callers pass the other empty.
    auto node = [&](uint32_t type, uint32_t xID, const std::vector<Vector2Record>& positions,
                    const std::vector<float>& thresholds) {
        auto* n = arena.New<BlendTreeNodeConstant>();
        n->m_BlendType = type;
        n->m_BlendEventID = xID;
        n->m_BlendEventYID = kY;
        const uint32_t count =
            static_cast<uint32_t>(type == kSimple1D ? thresholds.size() : positions.size());
        std::vector<uint32_t> children;
        // Child indices start at 1 because tree() puts the root at index 0 and leaf i at i + 1.
        // The two lambdas must keep the same numbering.
        for (uint32_t i = 0; i < count; ++i)
            children.push_back(i + 1);
        arena.Array(n->m_ChildCount, n->m_ChildIndices, children);
        if (type == kSimple1D) {
            auto* d = arena.New<Blend1dDataConstant>();
            arena.Array(d->m_ChildThresholdCount, d->m_ChildThresholdArray, thresholds);
            n->m_Blend1dData.Set(d);
            return n;
        }
        // The same precomputed tables are filled for all three 2D kinds, whichever of them a
        // kernel reads.
        auto* d = arena.New<Blend2dDataConstant>();
        arena.Array(d->m_ChildPositionCount, d->m_ChildPositionArray, positions);
        std::vector<Vector2Record> pairs(count * count);
        std::vector<float> inverse(count * count), magnitudes(count);
        for (uint32_t i = 0; i < count; ++i) {
            magnitudes[i] = std::hypot(positions[i].x, positions[i].y);
            for (uint32_t j = 0; j < count; ++j) {
                // Column j, row i: the entry holds the vector from child i to child j. For the
                // children (1, 0) and (-1, 0), i = 0 and j = 1 with count 4 write index 4 with
                // (-2, 0). Coincident children, and each child with itself, give a zero vector.
                pairs[i + j * count] = {positions[j].x - positions[i].x,
                                        positions[j].y - positions[i].y};
                // Bands far too narrow: every child's weight drops to 0.
                inverse[i + j * count] = 100.0f;
            }
        }
        arena.Array(d->m_ChildMagnitudeCount, d->m_ChildMagnitudeArray, magnitudes);
        arena.Array(d->m_ChildPairVectorCount, d->m_ChildPairVectorArray, pairs);
        arena.Array(d->m_ChildPairAvgMagInvCount, d->m_ChildPairAvgMagInvArray, inverse);
        auto* lists = arena.New<MotionNeighborList>(count);
        // Every child lists all children as neighbours, itself included, so no pair is skipped
        // through the neighbour lists.
        for (uint32_t i = 0; i < count; ++i) {
            std::vector<uint32_t> all;
            for (uint32_t j = 0; j < count; ++j)
                all.push_back(j);
            arena.Array(lists[i].m_NeighborCount, lists[i].m_NeighborArray, all);
        }
        d->m_ChildNeighborListCount = count;
        d->m_ChildNeighborListArray.Set(lists);
        n->m_Blend2dData.Set(d);
        return n;
    };
    // One level only: the root, then one leaf per child with clip IDs 10, 11 and so on, each of
    // duration 1.
    auto tree = [&](BlendTreeNodeConstant* root) {
        auto* t = arena.New<BlendTreeConstant>();
        const uint32_t n = root->m_ChildCount;
        t->m_NodeCount = n + 1;
        auto* nodes = arena.New<OffsetPtr<BlendTreeNodeConstant>>(n + 1);
        nodes[0].Set(root);
        for (uint32_t i = 0; i < n; ++i)
            nodes[i + 1].Set(leaf(10 + i));
        t->m_NodeArray.Set(nodes);
        return t;
    };
    // Two children in each direction along x and none at the origin, so angles between children
    // are exactly 0 or half a turn.
    const std::vector<Vector2Record> opposite = {{1, 0}, {-1, 0}, {2, 0}, {-2, 0}};
    // Two children share the origin, with magnitude 0 and no direction at all; the other two lie
    // opposite each other on a diagonal.
    const std::vector<Vector2Record> centred = {{0, 0}, {0, 0}, {1, 1}, {-1, -1}};
    // The 1D cases have intervals of width 0: three thresholds at 0.5, then a doubled 0 between
    // two ordinary intervals. The kAbsent cases run a kernel whose x parameter cannot be found.
    const std::vector<BlendTreeConstant*> trees = {
        tree(node(kSimple1D, kX, {}, {0.5f, 0.5f, 0.5f})),
        tree(node(kSimple1D, kX, {}, {-1.0f, 0.0f, 0.0f, 1.0f})),
        tree(node(kSimple1D, kAbsent, {}, {0.0f, 1.0f})),
        tree(node(kSimpleDirectional2D, kX, opposite, {})),
        tree(node(kSimpleDirectional2D, kX, centred, {})),
        tree(node(kFreeformDirectional2D, kX, opposite, {})),
        tree(node(kFreeformDirectional2D, kX, centred, {})),
        tree(node(kFreeformCartesian2D, kX, opposite, {})),
        tree(node(kFreeformCartesian2D, kX, centred, {})),
        tree(node(kFreeformCartesian2D, kAbsent, opposite, {})),
    };

    ValueArrayConstant* parameters = CreateValueArrayConstant(kFloatType, 2, allocator);
    parameters->m_ValueArray[0].m_ID = kX;
    parameters->m_ValueArray[1].m_ID = kY;
    // Ties kY to m_FloatValues[1], which the loop below writes as y.
    parameters->m_ValueArray[1].m_Index = 1;
    ValueArray* values = CreateValueArray(parameters, allocator);
    BlendTreeInput input;
    input.m_BlendValueConstant = parameters;
    input.m_BlendValueArray = values;
    // Room for 8 results, twice the 4 leaves of the largest tree here. The check on n below uses
    // the same number, so change them together.
    BlendTreeOutput* output = CreateBlendTreeOutput(8, allocator);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(8, allocator);
    animation::ClipMuscleConstant clips[4];
    animation::AnimationSetClip entries[4];
    for (uint32_t i = 0; i < 4; ++i) {
        clips[i].m_StopTime = float(i); // clip 0 has no length
        entries[i].m_Clip = &clips[i];
    }
    animation::AnimationSet set;
    set.m_ClipCount = 4;
    set.m_Clips = entries;

    Random r;
    for (BlendTreeConstant* t : trees) {
        // An assertion that ends the test, so the kernels only ever run on trees that pass
        // validation.
        ASSERT_TRUE(ValidateBlendTree(*t));
        for (int k = 0; k < 200; ++k) {
            // The first five points lie on the x axis and hit thresholds and child positions
            // exactly: 0, 0.5, -1, 1 and 2, with y = 0. The sixth is (0, 1), at a right angle to
            // all the children in opposite. Random points in -3 to 3 follow.
            values->m_FloatValues[0] = r.Pick(k, {0.0f, 0.5f, -1.0f, 1.0f, 2.0f, 0.0f}, -3, 3);
            values->m_FloatValues[1] = r.Pick(k, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, -3, 3);
            const uint32_t n = EvaluateBlendTree(*t, input, *output, *workspace, set, 0);
            EXPECT_TRUE(std::isfinite(output->m_Duration));
            EXPECT_LE(n, 8u);
            for (uint32_t i = 0; i < n; ++i)
                EXPECT_TRUE(std::isfinite(output->m_OutputBlendArray[i].m_BlendValue))
                    << "tree " << (&t - trees.data()) << " x " << values->m_FloatValues[0] << " y "
                    << values->m_FloatValues[1];
        }
    }
    DestroyBlendTreeWorkspace(workspace, allocator);
    DestroyBlendTreeOutput(output, allocator);
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(parameters, allocator);
}

// Value-array blends whose rotation sums cancel or vanish, and layers of opposite rotations.
TEST(FiniteOutputs, ValueArrays) {
    memory::TendrixAllocator allocator{kMemAnimation};
    ValueArrayConstant* c = CreateValueArrayConstant(kQuaternionType, 2, allocator);
    // Turns the second of two quaternion entries into a position, so each array holds one of each
    // kind, both at index 0 of their own storage. This has to happen before the arrays and masks
    // are created from c.
    c->m_ValueArray[1].m_Type = kPositionType;
    c->m_ValueArray[1].m_Index = 0;
    ValueArray* a = CreateValueArray(c, allocator);
    ValueArray* b = CreateValueArray(c, allocator);
    ValueArray* out = CreateValueArray(c, allocator);
    ValueArray* defaults = CreateValueArray(c, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(c, allocator);
    ValueArrayMask* untouched = CreateValueArrayMask(c, allocator);
    SetValueArrayMask(*mask, true);
    Random r;
    for (int k = 0; k < 300; ++k) {
        const float4 q = r.Rotation();
        a->m_QuaternionValues[0] = q;
        // b: the same rotation of the other sign, or a random one.
        b->m_QuaternionValues[0] = k % 2 == 0 ? float4(-q.x, -q.y, -q.z, -q.w) : r.Rotation();
        a->m_PositionValues[0] = float4(r.Uniform(-5, 5), r.Uniform(-5, 5), 0, 0);
        const ValueArray* inputs[] = {a, b};
        // k = 0 gives both weights 0, k = 1 both 0.5, later passes two independent random weights.
        // On even passes b is -q, so a plain weighted sum would be (w0 - w1) q, which shrinks
        // towards zero as the weights come close.
        const float weights[] = {r.Pick(k, {0.0f, 0.5f}, 0, 1), r.Pick(k, {0.0f, 0.5f}, 0, 1)};
        ValueArrayBlend(nullptr, *out, inputs, weights, 2, *mask);
        EXPECT_TRUE(Finite(out->m_QuaternionValues[0])) << k;
        // Finiteness alone would accept a quaternion of four zeros. The squared length must also
        // be 1, even at k = 0 where no input has any weight.
        EXPECT_NEAR(math::Dot(out->m_QuaternionValues[0], out->m_QuaternionValues[0]), 1.0f, 1e-4f);
        ValueArrayBlend(defaults, *out, inputs, weights, 2, *mask);
        EXPECT_TRUE(Finite(out->m_QuaternionValues[0])) << k;
        // Set back to true on every pass, so each layer blend starts from the same mask whatever
        // the last one left in it.
        SetValueArrayMask(*untouched, true);
        // The layer goes onto the out that the blend above has just filled. Its weight is 0.5,
        // then 0, then random, and the flag alternates so that both modes are run.
        ValueArrayBlendLayer(*defaults, *b, *mask, r.Pick(k, {0.5f, 0.0f}, 0, 1), k % 3 == 0, *out,
                             *untouched);
        EXPECT_TRUE(Finite(out->m_QuaternionValues[0])) << k;
        ValueArraySub(*a, *out, *mask);
        ValueArrayAddDifference(*a, *b, *out, r.Uniform(0, 1), *mask);
        EXPECT_TRUE(Finite(out->m_QuaternionValues[0])) << k;
        EXPECT_TRUE(Finite(out->m_PositionValues[0])) << k;
    }
    DestroyValueArrayMask(untouched, allocator);
    DestroyValueArrayMask(mask, allocator);
    // The arrays go before c, the layout they were created from.
    for (ValueArray* v : {a, b, out, defaults})
        DestroyValueArray(v, allocator);
    DestroyValueArrayConstant(c, allocator);
}

// Root-motion records and human poses blended with zero weights and opposite rotations.
TEST(FiniteOutputs, RootMotionAndPoseBlends) {
    Random r;
    const human::HumanPoseMask full = human::FullHumanPoseMask();
    for (int k = 0; k < 200; ++k) {
        animation::ClipRootMotion a, b, out;
        animation::ResetClipRootMotion(a);
        animation::ResetClipRootMotion(b);
        // Set after the reset, which would otherwise overwrite it. b gets the negated quaternion,
        // the same rotation with the other sign, so at k = 1, with weights of 0.5 each, a plain
        // sum is 0.5 q - 0.5 q = 0.
        a.m_DX.q = a.m_TargetX.q = r.Rotation();
        b.m_DX.q = b.m_TargetX.q = float4(-a.m_DX.q.x, -a.m_DX.q.y, -a.m_DX.q.z, -a.m_DX.q.w);
        const animation::ClipRootMotion* records[] = {&a, &b};
        const float weights[] = {r.Pick(k, {0.0f, 0.5f}, 0, 1), r.Pick(k, {0.0f, 0.5f}, 0, 1)};
        for (bool rootBone : {false, true}) {
            animation::BlendClipRootMotions(out, records, weights, 2, rootBone, true, full);
            EXPECT_TRUE(Finite(out)) << k;
            // Override layer, then additive layer, both on top of the blend's own result. The
            // check after them covers the two together, so a failure here with the earlier check
            // passing points to one of these two calls.
            animation::BlendRootMotionLayer(out, b, weights[0], rootBone, true, full);
            animation::AddRootMotionLayer(out, a, weights[1], rootBone, true, full);
            EXPECT_TRUE(Finite(out)) << k;
        }

        human::HumanPose p, q, blended;
        human::HumanPose::Construct(p);
        human::HumanPose::Construct(q);
        // Same pairing as for the records above: q's root is p's with all signs flipped, and
        // Construct has to run first.
        p.m_RootX.q = r.Rotation();
        q.m_RootX.q = float4(-p.m_RootX.q.x, -p.m_RootX.q.y, -p.m_RootX.q.z, -p.m_RootX.q.w);
        const human::HumanPose* poses[] = {&p, &q};
        human::HumanPose::Blend(blended, poses, weights, 2);
        EXPECT_TRUE(Finite(blended)) << k;
        human::HumanPose::BlendLayerOverride(blended, q, weights[0], full);
        human::HumanPose::BlendLayerAdditive(blended, p, weights[1], full);
        human::HumanPose::Subtract(blended, p, q);
        EXPECT_TRUE(Finite(blended)) << k;
    }
}

// Axes of every type: muscles far outside their range, half turns, opposite bone axes.
TEST(FiniteOutputs, SkeletonAxes) {
    BlobArena arena;
    Random r;
    // Smallest skeleton that exercises the axes code: node 1 hangs from node 0 and uses the only
    // axes record, index 0.
    for (uint32_t type = 0; type <= 3; ++type) {
        auto* s = arena.New<skeleton::Skeleton>();
        auto* nodes = arena.New<skeleton::Node>(2);
        auto* ids = arena.New<uint32_t>(2);
        auto* axes = arena.New<skeleton::Axes>();
        axes->m_Type = type;
        axes->m_PreQ = r.Rotation();
        axes->m_PostQ = r.Rotation();
        // The y range is empty, and its minimum is negative zero. Dividing a y angle by either
        // limit would give an infinity or a NaN, so this catches a kernel that converts between
        // angles and muscles without looking at the limit.
        axes->m_Limit.m_Min = float4(-1.5f, -0.0f, -3.0f, 0);
        axes->m_Limit.m_Max = float4(1.5f, 0.0f, 3.0f, 0);
        nodes[1].m_ParentId = 0;
        nodes[1].m_AxesId = 0;
        s->m_Count = 2;
        s->m_Node.Set(nodes);
        s->m_ID.Set(ids);
        s->m_AxesCount = 1;
        s->m_AxesArray.Set(axes);
        // Built in the arena rather than with CreateSkeletonPose, so the count and the array are
        // set by hand and there is nothing to destroy.
        auto* pose = arena.New<skeleton::SkeletonPose>();
        pose->m_Count = 2;
        pose->m_X.Set(arena.New<xform>(2));
        for (int k = 0; k < 200; ++k) {
            // k = 1 and k = 2 push x and z to 10 and -10 with opposite signs, far past the usual
            // -1 to 1; y is random throughout.
            const float4 v(r.Pick(k, {0.0f, 10.0f, -10.0f}, -4, 4), r.Uniform(-4, 4),
                           r.Pick(k, {0.0f, -10.0f, 10.0f}, -4, 4), 0);
            skeleton::DoFToNodeRotation(*s, *pose, v, 1);
            EXPECT_TRUE(Finite(pose->m_X[1].q)) << type << " " << k;
            // Half turns (w = 0) and random rotations back to muscles.
            pose->m_X[1].q = k < 3 ? float4(k == 0, k == 1, k == 2, 0) : r.Rotation();
            float4 back;
            skeleton::NodeRotationToDoF(back, *s, *pose, 1);
            EXPECT_TRUE(Finite(back)) << type << " " << k;
            // The bone axis of p turned onto q's, including exactly opposite axes.
            float4 p = r.Rotation();
            // (0, 0, 1, 0) is a half turn about z. Applied in the frame that PostQ defines, it
            // sends that frame's x and y axes to their negatives; the conjugate of PostQ below
            // leads back to the node's frame. Even passes use this exact reversal, odd ones a
            // random q.
            const float4 flip = math::QuatMul(p, math::QuatMul(axes->m_PostQ, float4(0, 0, 1, 0)));
            const float4 q =
                k % 2 == 0 ? math::QuatMul(flip, math::QuatConj(axes->m_PostQ)) : r.Rotation();
            // p is both input and result, so the checks below read the aligned rotation.
            skeleton::AlignBoneAxis(*s, q, p, 1);
            EXPECT_TRUE(Finite(p)) << type << " " << k;
            EXPECT_NEAR(math::Dot(p, p), 1.0f, 1e-4f);
        }
    }
}

// The humanoid with extreme muscles, goals on the limb's own joints (a straight limb, a
// target at the top node, at the middle and at the end), look-at targets on the head and
// eyes-less origins, then the twist pass.
TEST(FiniteOutputs, HumanRetargetIKAndTwist) {
    memory::TendrixAllocator allocator{kMemAnimation};
    BlobArena arena;
    const Humanoid h = BuildHumanoid(arena);
    ASSERT_TRUE(ValidateHuman(*h.human));
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
    skeleton::SkeletonPose* work = skeleton::CreateSkeletonPose(*h.skeleton, allocator);
    const human::Human& hu = *h.human;
    // Skeleton node of a human bone. A bone without a node is not caught, so the bones asked for
    // below must be mapped in the humanoid.
    auto node = [&](uint32_t bone) { return uint32_t(hu.m_HumanBoneIndex[bone]); };
    Random r;
    for (int k = 0; k < 120; ++k) {
        SCOPED_TRACE(k);
        human::HumanPose pose, out;
        human::HumanPose::Construct(pose);
        human::HumanPose::Construct(out);
        // k 0: every muscle 0 (straight limbs); then ±2, then random.
        for (float& m : pose.m_DoFArray)
            m = k == 0 ? 0.0f : (k == 1 ? 2.0f : (k == 2 ? -2.0f : r.Uniform(-2, 2)));
        // The root stays unrotated for the first three passes, so those poses are shaped by the
        // muscles alone.
        pose.m_RootX.q = k < 3 ? float4(0, 0, 0, 1) : r.Rotation();
        human::HumanPoseToSkeletonPose(hu, pose, nullptr, xform(), out, *local, *global);
        // Rebuilt from local because the goal and head positions below are read from global and
        // must belong to this pass's pose.
        skeleton::LocalToGlobalPose(*h.skeleton, *local, *global);
        ASSERT_TRUE(Finite(*local));

        // k % 4 chooses the goal and (k / 4) % 4 the target, so 16 passes cover every pair. k = 6,
        // for example, gives goal 2 a target on its limb's middle joint, since 6 / 4 = 1.
        const uint32_t goal = uint32_t(k % 4);
        const human::GoalInfo& info = human::GetGoalInfo(goal);
        const float4 on[] = {global->m_X[node(info.top)].t, global->m_X[node(info.middle)].t,
                             global->m_X[node(info.end)].t,
                             float4(r.Uniform(-2, 2), r.Uniform(-1, 3), r.Uniform(-2, 2), 0)};
        out.m_GoalArray[goal].m_X.t = on[(k / 4) % 4];
        out.m_GoalArray[goal].m_X.q = r.Rotation();
        // Weight 1 while k % 8 is below 4, otherwise random up to 2, past full weight. Those first
        // four passes are the ones where k / 4 is even, so full weight goes with targets at the
        // top node and at the end, random weight with the other two.
        out.m_GoalArray[goal].m_WeightT = r.Pick(k % 8, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 2.0f);
        out.m_GoalArray[goal].m_WeightR = r.Pick(k % 8, {1.0f, 0.0f}, 0.0f, 2.0f);
        const float4 head = global->m_X[node(human::kHead)].t;
        // Every third pass looks at the head's own position, where the direction from the head to
        // the target has no length.
        out.m_LookAtPosition =
            k % 3 == 0 ? head : float4(r.Uniform(-3, 3), r.Uniform(-3, 3), r.Uniform(-3, 3), 0);
        out.m_LookAtWeight = float4(r.Uniform(0, 1), r.Uniform(0, 1), r.Uniform(0, 1), 1.0f);
        human::ApplyLookAtAndGoals(hu, out, *local, *global, *work);
        EXPECT_TRUE(Finite(*local));
        // Runs after the goals because it works on the limb rotations they leave. It is not given
        // global, so global is rebuilt below before being checked.
        human::DistributeTwist(hu, *local, *work);
        EXPECT_TRUE(Finite(*local));
        skeleton::LocalToGlobalPose(*h.skeleton, *local, *global);
        EXPECT_TRUE(Finite(*global));
    }
    skeleton::DestroySkeletonPose(work, allocator);
    skeleton::DestroySkeletonPose(global, allocator);
    skeleton::DestroySkeletonPose(local, allocator);
}

// Two-bone limbs folded flat, fully straight, with bones of no length and targets on every
// joint.
TEST(FiniteOutputs, TwoBoneLimbs) {
    memory::TendrixAllocator allocator{kMemAnimation};
    BlobArena arena;
    auto* s = arena.New<skeleton::Skeleton>();
    auto* nodes = arena.New<skeleton::Node>(4);
    auto* ids = arena.New<uint32_t>(4);
    // A single chain, 0 to 3, with parent -1 marking the root. The limb under test is nodes 1, 2
    // and 3.
    for (uint32_t i = 0; i < 4; ++i)
        nodes[i].m_ParentId = int32_t(i) - 1;
    s->m_Count = 4;
    s->m_Node.Set(nodes);
    s->m_ID.Set(ids);
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose(*s, allocator);
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose(*s, allocator);
    Random r;
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE(k);
        // Out of every ten passes, the first has both lengths 1, the second an upper bone of
        // length 0 and the third a lower bone of length 0. The rest draw from 0.1 up, so zero
        // length comes only from the listed cases.
        const float upper = r.Pick(k % 10, {1.0f, 0.0f, 1.0f}, 0.1f, 2.0f);
        const float lower = r.Pick(k % 10, {1.0f, 1.0f, 0.0f}, 0.1f, 2.0f);
        local->m_X[2].t = float4(upper, 0, 0, 0);
        local->m_X[3].t = float4(lower, 0, 0, 0);
        // Angle at the middle joint, turned into a quaternion about z from its half angle. 0 is a
        // straight limb and pi folds it back on itself: at k = 50 both lengths are 1 and the bend
        // is pi, which puts node 3 back on node 1 within rounding.
        const float bend = r.Pick(k % 7, {0.0f, 3.14159265f}, -3, 3);
        local->m_X[2].q = float4(0, 0, std::sin(bend / 2), std::cos(bend / 2));
        local->m_X[1].q = k % 5 == 0 ? float4(0, 0, 0, 1) : r.Rotation();
        skeleton::LocalToGlobalPose(*s, *local, *global);
        // The three joints, then a point as far as the limb can reach but on the side opposite to
        // the bones' local x direction, then a random point.
        const float4 joints[] = {global->m_X[1].t, global->m_X[2].t, global->m_X[3].t,
                                 float4(-upper - lower, 0, 0, 0),
                                 float4(r.Uniform(-3, 3), r.Uniform(-3, 3), r.Uniform(-3, 3), 0)};
        // Each target is held for three passes. It is a copy, so it keeps the position from before
        // the stretch even though global changes below.
        const float4 target = joints[(k / 3) % 5];
        skeleton::StretchLimb(*s, 1, 2, 3, target, float4(0.05f, 0.05f, 0.05f, 0.05f), *local,
                              *global);
        // The solver takes both poses, so global has to match the stretched local first.
        skeleton::LocalToGlobalPose(*s, *local, *global);
        skeleton::SolveTwoBoneLimb(*s, 1, 2, 3, target, r.Pick(k % 4, {1.0f, 0.0f}, 0, 1), *local,
                                   *global);
        skeleton::LocalToGlobalPose(*s, *local, *global);
        EXPECT_TRUE(Finite(*local));
        EXPECT_TRUE(Finite(*global));
    }
    skeleton::DestroySkeletonPose(global, allocator);
    skeleton::DestroySkeletonPose(local, allocator);
}

// Clips of no length, clip times of every kind, and a looping root motion whose delta turns
// exactly half way round (its w is 0).
TEST(FiniteOutputs, ClipTimesAndRootMotion) {
    memory::TendrixAllocator allocator{kMemAnimation};
    BlobArena arena;
    // MotionT.x = t, MotionQ.y = 2 t, MotionQ.w = 1 - 2 t: a half turn about y half way.
    animation::ClipMuscleConstant* clip =
        LineMuscleClip(arena, {{0.0f, 1.0f}, {0.0f, 2.0f}, {1.0f, -2.0f}}, {0, 4, 6});
    clip->m_MotionStopX.t = float4(1, 0, 0, 0);
    clip->m_MotionStopX.q = float4(0, 1, 0, -1);
    ClipMemory* memory = CreateClipMemory(*clip->m_Clip, 3, allocator);
    Random r;
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE(k);
        // One clip in four has no length. Those passes have even k, so they all loop as well.
        clip->m_StopTime = k % 4 == 0 ? clip->m_StartTime : 1.0f;
        clip->m_LoopTime = k % 2 == 0;
        clip->m_OrientationOffsetY = r.Pick(k % 5, {0.0f, 720.0f, -720.0f}, -400, 400);
        float u = 0, whole = 0;
        const float t =
            animation::ComputeClipTime(r.Uniform(-5, 5), clip->m_StartTime, clip->m_StopTime,
                                       r.Uniform(-1, 1), clip->m_LoopTime, k % 3 == 0, u, whole);
        EXPECT_TRUE(std::isfinite(t) && std::isfinite(u) && std::isfinite(whole));
        animation::ClipSampleRequest request;
        // The first pairs of previous and current time are 0 to 0.5, 0.5 back to 0, and 0.25 to
        // 0.75. The second, at k = 1, also has m_Reverse set.
        request.m_PreviousNormalizedTime = r.Pick(k, {0.0f, 0.5f, 0.25f}, -2, 2);
        request.m_CurrentNormalizedTime = r.Pick(k, {0.5f, 0.0f, 0.75f}, -2, 2);
        request.m_Reverse = k % 3 == 1;
        animation::ClipRootMotion motion;
        animation::ResetClipRootMotion(motion);
        animation::GenericMotionFromClip(*clip, request, motion, *memory);
        EXPECT_TRUE(Finite(motion));
    }
    DestroyClipMemory(memory, allocator);
}

// State machines over states of no duration and speed 0, with transitions of no duration.
TEST(FiniteOutputs, StateMachineTimes) {
    memory::TendrixAllocator allocator{kMemAnimation};
    BlobArena arena;
    StateMachineConstant* machine = BuildLocomotion(arena);
    // Edited before the memory, workspace and output are created from the machine.
    machine->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_TransitionDuration = 0.0f;
    ValueArrayConstant* parameters = CreateParameters(allocator);
    ValueArray* values = CreateValueArray(parameters, allocator);
    StateMachineMemory* memory = CreateStateMachineMemory(*machine, allocator);
    StateMachineWorkspace* workspace = CreateStateMachineWorkspace(*machine, 4, allocator);
    StateMachineOutput* output = CreateStateMachineOutput(*machine, 4, allocator);
    // One trigger slot, matching the count given to the workspace, which keeps a pointer to this
    // local. It is cleared on every pass so that a trigger consumed once does not stay consumed.
    uint8_t consumed[1] = {};
    workspace->m_ValuesConstant = parameters;
    workspace->m_ConsumedTriggers = consumed;
    workspace->m_ConsumedTriggerCount = 1;
    animation::ClipMuscleConstant clips[3];
    animation::AnimationSetClip entries[3];
    for (uint32_t i = 0; i < 3; ++i) {
        clips[i].m_StopTime = clips[i].m_StartTime; // no length
        entries[i].m_Clip = &clips[i];
    }
    animation::AnimationSet set;
    set.m_ClipCount = 3;
    set.m_Clips = entries;
    GotoStateInfo go;
    const float weight = 1.0f;
    Random r;
    // Passes are not independent: memory carries the current state, times and transition from one
    // to the next, so a failure at some k may have begun earlier.
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(k);
        // Speeds may be negative, so states also run backwards.
        machine->m_StateConstantArray[0]->m_Speed = k % 3 == 0 ? 0.0f : r.Uniform(-2, 2);
        values->m_FloatValues[0] = r.Uniform(-1, 2);
        values->m_BoolValues[0] = k % 10 == 0;
        consumed[0] = 0;
        // Jumps at k = 0, 25, 50 and so on. Between them the machine moves only by its own
        // transitions.
        if (k % 25 == 0) { // back to the blend by a jump
            go.m_StateID = 501;
            go.m_NormalizedTime = 0.0f;
            memory->m_ActiveGotoState = true;
        }
        StateMachineInput input;
        // Every tenth step has no elapsed time, which tests code that divides by it.
        input.m_DeltaTime = r.Pick(k % 10, {0.0f}, 0, 0.1f);
        input.m_Values = values;
        input.m_MotionSetWeightArray = &weight;
        input.m_GotoStateInfo = &go;
        EvaluateStateMachine(*machine, input, *output, *memory, *workspace, set);
        // A failure prints only the index, so the order here is the key: 0 is the blend factor, 1
        // and 2 the current state's time and previous time, 3 the next state's time, 4 the
        // transition time and 5 the first motion set's automatic weight.
        const float fields[] = {output->m_BlendFactor,
                                output->m_CurrentStateOutput.m_StateTime,
                                output->m_CurrentStateOutput.m_StatePreviousTime,
                                output->m_NextStateOutput.m_StateTime,
                                memory->m_TransitionTime,
                                memory->m_MotionSetAutoWeightArray[0]};
        for (uint32_t i = 0; i < sizeof fields / sizeof fields[0]; ++i)
            EXPECT_TRUE(std::isfinite(fields[i])) << "field " << i;
        // A state at speed 0 lasts forever (its time stands still); never NaN.
        EXPECT_FALSE(std::isnan(memory->m_CurrentStateDuration));
        // Looks at motion set 0 of both states. An output with no leaves passes without any check.
        for (const StateOutput* s : {&output->m_CurrentStateOutput, &output->m_NextStateOutput}) {
            const MotionSetOutput& ms = s->m_MotionSetOutputArray[0];
            for (uint32_t i = 0; i < ms.m_LeafCount; ++i)
                EXPECT_TRUE(std::isfinite(ms.m_Leaves[i].m_Weight));
        }
    }
    DestroyStateMachineOutput(output, allocator);
    DestroyStateMachineWorkspace(workspace, allocator);
    DestroyStateMachineMemory(memory, allocator);
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(parameters, allocator);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

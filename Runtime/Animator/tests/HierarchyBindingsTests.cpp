// Hierarchy bindings: transforms collected with their path hashes, the constant-clip
// optimisation (a constant rotation that matches the scene is not bound and leaves the
// value slots), root indices, writing values back, destroyed targets skipped, and the
// skeleton nodes a human avatar binds.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorModule.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/HierarchyBindings.h"
#include "Animator/SkeletonPathHash.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorldTest.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;

// Binds a hand-made set of four curves to a small scene, root with child a and grandchild b, and
// checks what ends up bound, which value slots remain and what reaches the transforms. Set builds
// the curves and the controller they belong to, and a bind call turns both into bindings whose
// default values the tests overwrite and write back. Writes to transforms are deferred until a
// notification sends them. Sets, skeletons and avatars live in the fixture's arena, while bindings
// come from the heap and are destroyed by the test that made them.
class HierarchyBindingsTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        return options;
    }
    static Transform* Node(const char* name, Transform* parent) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        auto* t = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
        if (parent != nullptr)
            t->SetParent(parent);
        return t;
    }
    void SetUp() override {
        // The base set-up comes first because the nodes below are created as engine objects in its
        // world.
        EngineWorldTest::SetUp();
        m_Root = Node("root", nullptr);
        m_A = Node("a", m_Root);
        m_B = Node("b", m_A);
        // A unit quaternion (0.36 + 0.64 = 1) with the same components as the matching constant
        // curve in Set, so whether the curve matches the scene depends on the table chosen there.
        m_B->SetLocalRotation(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
    }

    // Animated: root position, a's position. Constant: b's rotation (its current one, or
    // not), then a's scale at 1 (a's scale).
    AnimationSetBindings& Set(bool rotationMatches) {
        // Four quaternion components for b's rotation, then three for a's scale, in the order of
        // the constant bindings: 4 + 3 = 7 values.
        static const float kMatching[] = {0.0f, 0.6f, 0.0f, 0.8f, 1.0f, 1.0f, 1.0f};
        // Differs from the scene in w alone, 0.79 against 0.8; the scale still matches.
        static const float kDiffering[] = {0.0f, 0.6f, 0.0f, 0.79f, 1.0f, 1.0f, 1.0f};
        auto* set = memory::Construct<AnimationSetBindings>(m_Chain);
        set->transformBindingCount = 4;
        set->transformBindings = memory::ConstructArray<TransformBinding>(m_Chain, 4);
        // Path 0 is the root itself; the other paths are hashed relative to it.
        set->transformBindings[0] = {0, kBindPosition};
        set->transformBindings[1] = {PathHash("a"), kBindPosition};
        set->transformBindings[2] = {PathHash("a/b"), kBindRotation};
        set->transformBindings[3] = {PathHash("a"), kBindScale};
        // Splits the list: the first two bindings are animated and the rest are constant. Animated
        // ones must therefore come first.
        set->animatedTransformCount = 2;
        set->constantValueCount = 7;
        // The tables are static, so the pointer stays valid after Set returns.
        set->constantValues = const_cast<float*>(rotationMatches ? kMatching : kDiffering);
        // Replaces the controller on each call. Tests must call Set before they dereference
        // m_Controller, which is null until then.
        m_Controller = memory::Construct<animation::ControllerConstant>(m_Chain);
        set->animationSet = animation::CreateAnimationSet(*m_Controller, 0, m_Chain);
        // Creates four position slots, then turns the last two into a quaternion and a scale to
        // line up with the bindings. Each of these is the first of its type, so its index is 0,
        // and the tests find the values at m_QuaternionValues[0] and m_ScaleValues[0].
        ValueArrayConstant* slots = CreateValueArrayConstant(kPositionType, 4, m_Chain);
        slots->m_ValueArray[2] = {PathHash("a/b"), 0, kQuaternionType, 0};
        slots->m_ValueArray[3] = {PathHash("a"), 0, kScaleType, 0};
        set->animationSet->m_ValueConstant = slots;
        return *set;
    }

    memory::ChainedAllocator m_Chain{16384};
    memory::TendrixAllocator m_Heap{kMemAnimation};
    animation::ControllerConstant* m_Controller = nullptr;
    Transform* m_Root = nullptr;
    Transform* m_A = nullptr;
    Transform* m_B = nullptr;
};

TEST_F(HierarchyBindingsTest, TransformsAreCollectedWithTheirPaths) {
    std::vector<TransformPathEntry> entries;
    AnimationBinding::CollectTransformBindings(*m_Root, kEmptyPathState, entries, nullptr, true);
    // The walk goes parent before child, so the order is root, a, b, and the root's path is 0.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, 0u);
    EXPECT_EQ(entries[1].path, PathHash("a"));
    EXPECT_EQ(entries[2].path, PathHash("a/b"));
    EXPECT_EQ(entries[2].transform, m_B);
    EXPECT_EQ(entries[2].skeletonIndex, -1);
}

// Siblings of one name share a path hash: the first in the walk takes the curves, the other is
// left alone.
TEST_F(HierarchyBindingsTest, TheFirstOfTwoEqualPathsIsBound) {
    // Created after m_A under the same parent, so it comes second in the walk and hashes to the
    // same path.
    Transform* twin = Node("a", m_Root);
    const AnimationSetBindings& set = Set(false);
    GenericBindings* b = GenericBindings::BindToTransformHierarchy(set, *m_Root, nullptr,
                                                                   *m_Controller, false, m_Heap);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->transformCount, 4u);
    // Bindings 1 and 3 are the position and scale curves of path "a"; both must resolve to the
    // same transform.
    EXPECT_EQ(b->transforms[1].target, m_A);
    EXPECT_EQ(b->transforms[3].target, m_A);
    ValueArray& values = *b->evaluation.defaultValues;
    // Slot 1 is a's position. The value has to show up on m_A while the twin keeps its 0.
    values.m_PositionValues[1] = math::float4(7, 0, 0, 0);
    b->WriteTransformValues(values, *m_Root);
    EXPECT_EQ(m_A->GetLocalPosition().x, 7.0f);
    EXPECT_EQ(twin->GetLocalPosition().x, 0.0f);
    GenericBindings::Destroy(b, m_Heap);
}

TEST_F(HierarchyBindingsTest, ConstantCurvesMatchingTheSceneAreNotBound) {
    // Curves are dropped from the end of the list. When the rotation at index 2 differs, it and
    // everything before it stay, giving 3, and the matching scale after it is still left out. When
    // both constants match, the two animated curves remain.
    const struct {
        bool matches, optimise;
        uint32_t bound, values;
        bool skipped;
    } cases[] = {
        {true, true, 2, 2, true},   // both constants match: left out
        {false, true, 3, 3, false}, // the rotation differs: bound up to it
        {true, false, 4, 4, false}, // no optimisation: all bound
    };
    for (const auto& c : cases) {
        const AnimationSetBindings& set = Set(c.matches);
        GenericBindings* b = GenericBindings::BindToTransformHierarchy(
            set, *m_Root, nullptr, *m_Controller, c.optimise, m_Heap);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->transformCount, c.bound) << c.matches << c.optimise;
        EXPECT_EQ(b->constantsSkipped, c.skipped);
        ASSERT_NE(b->evaluation.valueConstant, nullptr);
        // The value slots shrink together with the bindings, so the evaluation carries no slot for
        // a curve that was left out.
        EXPECT_EQ(b->evaluation.valueConstant->m_Count, c.values);
        // The root's position curve uses position value 0. No curve rotates the root, hence -1 on
        // the next line.
        EXPECT_EQ(b->rootPositionIndex, 0);
        EXPECT_EQ(b->rootRotationIndex, -1);
        EXPECT_NE(b->changeMask, 0u);
        // Defaults are the scene's current values.
        EXPECT_EQ(b->evaluation.defaultValues->m_PositionValues[1], math::float4(0, 0, 0, 0));
        GenericBindings::Destroy(b, m_Heap);
    }
}

TEST_F(HierarchyBindingsTest, ValuesAreWrittenExceptToTheRootAndToDestroyedTargets) {
    const AnimationSetBindings& set = Set(false);
    GenericBindings* b = GenericBindings::BindToTransformHierarchy(set, *m_Root, nullptr,
                                                                   *m_Controller, false, m_Heap);
    ASSERT_NE(b, nullptr);
    ValueArray& values = *b->evaluation.defaultValues;
    values.m_PositionValues[0] = math::float4(5, 5, 5, 0); // the root's
    values.m_PositionValues[1] = math::float4(1, 2, 3, 0);
    // Length 2 on purpose: the transform must receive w = 1, not 2.
    values.m_QuaternionValues[0] = math::float4(0, 0, 0, 2); // normalised on the way
    values.m_ScaleValues[0] = math::float4(2, 2, 2, 1);
    b->WriteTransformValues(values, *m_Root);
    // Slot 0 held 5, but the general write passes over the root.
    EXPECT_EQ(m_Root->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(m_A->GetLocalPosition().y, 2.0f);
    EXPECT_EQ(m_A->GetLocalScale().z, 2.0f);
    EXPECT_FLOAT_EQ(m_B->GetLocalRotation().w, 1.0f);
    // The writes wait for one notification below the root.
    EXPECT_NE(m_A->GetPendingChangeMask(), 0);
    // Sends the deferred changes and clears the pending mask, which was set by the write above.
    GenericBindings::NotifyTransformsChanged(*m_Root, b, nullptr);
    EXPECT_EQ(m_A->GetPendingChangeMask(), 0);
    // The root's own value is written only on request, then sent.
    EXPECT_TRUE(b->HasRootTransformValues());
    // This call writes and notifies in one step, so the root has nothing pending afterwards.
    b->WriteRootTransformValues(values, *m_Root);
    EXPECT_EQ(m_Root->GetLocalPosition().x, 5.0f);
    EXPECT_EQ(m_Root->GetPendingChangeMask(), 0);
    // A destroyed target is nulled and skipped from then on.
    DestroyObjectHighLevel(m_B->GetGameObjectPtr());
    EXPECT_EQ(b->transforms[2].target, nullptr);
    // Binding 2 was b's rotation and its target is now null, so the write must step over it. m_B
    // itself no longer points to a live object here.
    b->WriteTransformValues(values, *m_Root);
    GenericBindings::Destroy(b, m_Heap);
}

TEST_F(HierarchyBindingsTest, AWriteTellsWhetherAChangeWaitsToBeSent) {
    const AnimationSetBindings& set = Set(false);
    GenericBindings* b = GenericBindings::BindToTransformHierarchy(set, *m_Root, nullptr,
                                                                   *m_Controller, false, m_Heap);
    ASSERT_NE(b, nullptr);
    ValueArray& values = *b->evaluation.defaultValues;
    values.m_PositionValues[1] = math::float4(1, 2, 3, 0);
    // True because a moves from the origin to (1, 2, 3).
    EXPECT_TRUE(b->WriteTransformValues(values, *m_Root));
    // Clears what is pending; without it the next write would still report a change waiting.
    GenericBindings::NotifyTransformsChanged(*m_Root, b, nullptr);
    // The same values again: nothing to send.
    EXPECT_FALSE(b->WriteTransformValues(values, *m_Root));
    // An unsent change of a bound transform counts, even when the write itself changes nothing.
    m_B->SetLocalPositionDeferred(Vector3f(4, 4, 4));
    // b has only a rotation curve, and the deferred change was to its position. The result
    // therefore depends on the transform's pending state and not on which curve was written.
    EXPECT_TRUE(b->WriteTransformValues(values, *m_Root));
    GenericBindings::NotifyTransformsChanged(*m_Root, b, nullptr);
    // One component changes, z from 3 to 4, and that is enough for the write to report a change.
    values.m_PositionValues[1] = math::float4(1, 2, 4, 0);
    EXPECT_TRUE(b->WriteTransformValues(values, *m_Root));
    GenericBindings::Destroy(b, m_Heap);
}

TEST_F(HierarchyBindingsTest, OptimisedRigsTakeTheAvatarPose) {
    // Skeleton root, "a" and "a/b"; b's default rotation is the constant curve's.
    auto* skeleton = memory::Construct<skeleton::Skeleton>(m_Chain);
    skeleton->m_Count = 3;
    skeleton->m_Node.Set(memory::ConstructArray<skeleton::Node>(m_Chain, 3));
    skeleton->m_ID.Set(memory::ConstructArray<uint32_t>(m_Chain, 3));
    const uint32_t ids[] = {0, PathHash("a"), PathHash("a/b")};
    for (uint32_t i = 0; i < 3; ++i) {
        // Gives the parents -1, 0 and 1, a single chain matching root, a, a/b.
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        skeleton->m_ID[i] = ids[i];
    }
    skeleton::SkeletonPose* pose = skeleton::CreateSkeletonPose(*skeleton, m_Chain);
    // a stands at y = 2 in the pose but at the origin in the scene, so the default checked below
    // can only come from the pose.
    pose->m_X[1].t = math::float4(0, 2, 0, 0);
    // Equal to the matching rotation curve. a's scale is left as CreateSkeletonPose made it, and
    // it has to equal the curve's 1 for both constants to be skipped.
    pose->m_X[2].q = math::float4(0.0f, 0.6f, 0.0f, 0.8f);
    animation::AvatarConstant* avatar = animation::BuildAvatarConstant(
        skeleton, pose, nullptr, nullptr, nullptr, -1, math::xform{}, m_Chain);
    for (bool matches : {true, false}) {
        const AnimationSetBindings& set = Set(matches);
        GenericBindings* b = GenericBindings::BindWithoutTransformHierarchy(
            set, *m_Root, avatar, *m_Controller, true, m_Heap);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->transformCount, 0u); // nothing bound to transforms
        EXPECT_EQ(b->constantsSkipped, matches);
        // The same rule as with scene transforms: two slots when both constants match the pose,
        // three when the rotation differs.
        EXPECT_EQ(b->evaluation.valueConstant->m_Count, matches ? 2u : 3u);
        ASSERT_EQ(b->evaluation.nodeCount, 3u);
        // Three entries per node, position first and rotation second, each a slot number within
        // its own type or -1 for none. a is node 1, so its position is entry 3; b is node 2, so
        // its rotation is entry 7.
        EXPECT_EQ(b->evaluation.nodeValueIndices[3 * 1 + 0], 1); // a's position slot
        EXPECT_EQ(b->evaluation.nodeValueIndices[3 * 2 + 1], matches ? -1 : 0);
        EXPECT_EQ(b->evaluation.defaultValues->m_PositionValues[1], math::float4(0, 2, 0, 0));
        if (!matches) // b's rotation has a slot: its default is the pose's
            EXPECT_EQ(b->evaluation.defaultValues->m_QuaternionValues[0],
                      math::float4(0.0f, 0.6f, 0.0f, 0.8f));
        GenericBindings::Destroy(b, m_Heap);
    }
}

TEST_F(HierarchyBindingsTest, OnlyHumanAvatarsBindSkeletonNodes) {
    auto* skeleton = memory::Construct<skeleton::Skeleton>(m_Chain);
    skeleton->m_Count = 3;
    skeleton->m_Node.Set(memory::ConstructArray<skeleton::Node>(m_Chain, 3));
    skeleton->m_ID.Set(memory::ConstructArray<uint32_t>(m_Chain, 3));
    const uint32_t ids[] = {0, PathHash("a"), PathHash("a/b")};
    for (uint32_t i = 0; i < 3; ++i) {
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        skeleton->m_ID[i] = ids[i];
    }
    math::xform identity;
    animation::AvatarConstant* generic = animation::BuildAvatarConstant(
        skeleton, nullptr, nullptr, nullptr, nullptr, -1, identity, m_Chain);
    AvatarBindings* none = AvatarBindings::BindSkeletonTransforms(*m_Root, *generic, m_Heap);
    // The node array still has the skeleton's length for a non-human avatar, but its entries are
    // null and the change mask is 0.
    ASSERT_EQ(none->nodeCount, 3u);
    EXPECT_EQ(none->changeMask, 0u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(none->nodes[i], nullptr);
    AvatarBindings::Destroy(none, m_Heap);

    auto* human = memory::Construct<human::Human>(m_Chain, 16);
    human::Human::Construct(*human);
    auto* humanSkeleton = memory::Construct<skeleton::Skeleton>(m_Chain);
    humanSkeleton->m_Count = 1;
    humanSkeleton->m_Node.Set(memory::ConstructArray<skeleton::Node>(m_Chain, 1));
    humanSkeleton->m_ID.Set(memory::ConstructArray<uint32_t>(m_Chain, 1));
    humanSkeleton->m_Node[0].m_ParentId = -1;
    // The human skeleton names only "a", found by path hash at index 1 of the avatar skeleton.
    humanSkeleton->m_ID[0] = PathHash("a");
    human->m_Skeleton.Set(humanSkeleton);
    animation::AvatarConstant* person = animation::BuildAvatarConstant(
        skeleton, nullptr, nullptr, human, nullptr, -1, identity, m_Chain);
    AvatarBindings* bound = AvatarBindings::BindSkeletonTransforms(*m_Root, *person, m_Heap);
    EXPECT_EQ(bound->changeMask, 3u);
    EXPECT_EQ(bound->nodes[0], m_Root); // the parent chain of the first human node
    EXPECT_EQ(bound->nodes[1], m_A);
    // "a/b" lies below the human node and is not part of the human skeleton, so it stays unbound;
    // binding extends upwards to parents, not down to children.
    EXPECT_EQ(bound->nodes[2], nullptr);
    DestroyObjectHighLevel(m_A->GetGameObjectPtr());
    // The bindings follow the transform's destruction and null the entry, so no stale pointer is
    // left in the array.
    EXPECT_EQ(bound->nodes[1], nullptr);
    AvatarBindings::Destroy(bound, m_Heap);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

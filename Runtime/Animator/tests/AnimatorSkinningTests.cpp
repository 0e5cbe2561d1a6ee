// Skinning of optimised rigs from the animator: bone hashes mapped to avatar skeleton nodes
// (with the mismatch message), skin matrices from the default pose placed at the animator
// before its first evaluation, the pose job's root x node x bind pose, and the exposed
// children of the rig placed from the global pose.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorModule.h"
#include "Animator/AnimatorSkinning.h"
#include "Animator/Avatar.h"
#include "Animator/HierarchyBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Utilities/Crc32.h"
#include "Meshes/SkinningSeams.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;

// Appends the raw bytes of the value in host byte order and adds no padding, so the caller has to
// write fields in stream order and keep the alignment itself. The type must be trivially copyable.
template <class T> void Append(std::vector<uint8_t>& bytes, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

// The stream of avatar "rig": a root (ID 100) with children 200 at (1, 0, 0) and 300 at
// (0, 2, 0) in its default pose.
std::vector<uint8_t> RigAvatarBytes() {
    // The chain owns every constant built below. The returned bytes are a copy, so they stay valid
    // after the chain is gone.
    memory::ChainedAllocator chain(8192);
    auto* c = memory::Construct<animation::AvatarConstant>(chain, 16);
    const uint32_t ids[] = {100, 200, 300};
    auto* s = memory::Construct<skeleton::Skeleton>(chain);
    auto* nodes = memory::ConstructArray<skeleton::Node>(chain, 3);
    auto* idArray = memory::ConstructArray<uint32_t>(chain, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        // Nodes 1 and 2 both hang directly from node 0, so their local offsets are also their
        // offsets from the root.
        nodes[i].m_ParentId = i == 0 ? -1 : 0;
        idArray[i] = ids[i];
    }
    s->m_Count = 3;
    s->m_Node.Set(nodes);
    s->m_ID.Set(idArray);
    // Each call builds a new pose, so the avatar pose and the default pose are separate objects
    // with equal values.
    auto pose = [&chain] {
        auto* p = memory::Construct<skeleton::SkeletonPose>(chain, 16);
        p->m_Count = 3;
        p->m_X.Set(memory::ConstructArray<math::xform>(chain, 3, 16));
        // Entry 0 is left as constructed; the expectations further down rely on that being the
        // identity.
        p->m_X[1].t = math::float4(1.0f, 0.0f, 0.0f, 0.0f);
        p->m_X[2].t = math::float4(0.0f, 2.0f, 0.0f, 0.0f);
        return p;
    };
    // Name IDs: "hips", "hand", "foot".
    auto* names = memory::ConstructArray<uint32_t>(chain, 3);
    names[0] = ComputeCrc32("hips", 4);
    names[1] = ComputeCrc32("hand", 4);
    names[2] = ComputeCrc32("foot", 4);
    c->m_SkeletonNameIDCount = 3;
    c->m_SkeletonNameIDArray.Set(names);
    c->m_AvatarSkeleton.Set(s);
    c->m_AvatarSkeletonPose.Set(pose());
    c->m_DefaultPose.Set(pose());
    std::vector<uint8_t> bytes;
    // The name goes out as its length, its three characters and one zero byte. That makes 4 + 3 +
    // 1 = 8 bytes, so the next number starts on a multiple of four.
    Append<int32_t>(bytes, 3);
    bytes.insert(bytes.end(), {'r', 'i', 'g', 0});
    Append<uint32_t>(bytes, 8192);
    std::vector<uint8_t> blob;
    // The constant goes through a writer of its own that starts at position 0, and the result is
    // appended behind the first 12 bytes of the outer stream.
    MemoryCacheWriter sink(blob);
    StreamedBinaryWrite transfer(0);
    BlobTransferContext context{&chain, 0};
    transfer.SetUserData(&context);
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(*c, "m_Avatar");
    // The cached writer may still hold bytes until it completes, so the blob is copied out only
    // after this call.
    transfer.GetCachedWriter().CompleteWriting();
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    Append<int32_t>(bytes, 0); // empty m_TOS
    return bytes;
}

// World with the animator module only. The tests build an avatar from hand-written bytes, put it
// on an animator without a transform hierarchy, and ask for skinning through the installed slot,
// the way a mesh would reach it.
class AnimatorSkinningTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        return options;
    }
    Avatar* RigAvatar() {
        auto* avatar = CreateObjectOfClass<Avatar>(ClassID_Avatar);
        const std::vector<uint8_t> bytes = RigAvatarBytes();
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        avatar->TransferRead(read);
        // The read must stop exactly at the last byte. A field of the wrong width or a missing pad
        // byte in the hand-written stream shows up here.
        EXPECT_EQ(read.GetCachedReader().End(), bytes.size());
        avatar->AwakeFromLoad(kDidLoadFromDisk);
        // A fatal ASSERT cannot be used in a function that returns a value, so this only records
        // the failure and the caller still gets the avatar.
        EXPECT_NE(avatar->GetConstant(), nullptr);
        return avatar;
    }
    // Returns the animator component of a new game object. With a null avatar it is neither given
    // an avatar nor bound, which the refusal cases use.
    Animator& OptimisedAnimator(Avatar* avatar) {
        GameObject* go = CreateGameObject("rig", "Transform", "Animator", nullptr);
        auto* animator = static_cast<Animator*>(go->QueryComponentExactClass(ClassID_Animator));
        // Cleared before Bind, so that binding already sees an optimised rig whose bones are
        // avatar nodes and not transforms.
        animator->SetHasTransformHierarchy(false);
        if (avatar != nullptr) {
            animator->SetAvatar(avatar->GetInstanceID());
            animator->Bind();
        }
        return *animator;
    }
    SkinnedMeshAnimation& Skinning() { return SkinnedMeshAnimationSlot().Get(); }
};

TEST_F(AnimatorSkinningTest, TheAnimatorAnswersTheSkinningSlot) {
    EXPECT_TRUE(SkinnedMeshAnimationSlot().IsInstalled());
    EXPECT_NE(dynamic_cast<AnimatorSkinning*>(&Skinning()), nullptr);
    EXPECT_EQ(Skinning().GetSkinMatricesJob(), &AnimatorSkinning::SkinPoseJobFunction);
}

// The hashes asked for are the skeleton's node IDs (100, 200, 300), not the name IDs, and the
// answer is the index of each node in the skeleton.
TEST_F(AnimatorSkinningTest, BoneHashesMapToSkeletonNodesOrAreRefused) {
    EngineLogCapture log;
    Avatar* avatar = RigAvatar();
    // 9 is no index of this three-node skeleton, so a slot that was not written cannot pass for a
    // result.
    uint16_t out[3] = {9, 9, 9};
    const uint32_t found[] = {300, 100, 200};

    // With a transform hierarchy the bones are real transforms: refused without a message.
    Animator& hierarchy = OptimisedAnimator(avatar);
    // The same avatar and hashes succeed further down; the flag turned on here is what makes the
    // difference.
    hierarchy.SetHasTransformHierarchy(true);
    EXPECT_FALSE(Skinning().BoneHashesToSkeletonIndices(hierarchy, found, 3, out));
    // Without an avatar: refused.
    EXPECT_FALSE(Skinning().BoneHashesToSkeletonIndices(OptimisedAnimator(nullptr), found, 3, out));
    // Neither refusal so far may log. The message is kept for a hash that the skeleton does not
    // hold.
    EXPECT_EQ(log.Count("do not match"), 0);

    Animator& animator = OptimisedAnimator(avatar);
    // Zero bones succeed, as there is nothing to look up.
    EXPECT_TRUE(Skinning().BoneHashesToSkeletonIndices(animator, found, 0, out));
    ASSERT_TRUE(Skinning().BoneHashesToSkeletonIndices(animator, found, 3, out));
    // The output follows the order of the request: 300 is node 2, 100 is node 0 and 200 is node 1.
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 1);

    // 999 is in no node. One unknown hash fails the whole request, although 200 and 300 on either
    // side of it exist.
    const uint32_t missing[] = {200, 999, 300};
    EXPECT_FALSE(Skinning().BoneHashesToSkeletonIndices(animator, missing, 3, out));
    EXPECT_EQ(log.CountExact("The input bones do not match the skeleton of the Avatar(rig).\n"
                             "Please check if the Avatar is generated in optimized mode, or if "
                             "the Avatar is valid for the attached SkinnedMeshRenderer."),
              1);
    // The looser count rules out a second message with other wording, for instance one per bone.
    EXPECT_EQ(log.Count("do not match"), 1);
}

TEST_F(AnimatorSkinningTest, BeforeItsFirstEvaluationTheDefaultPoseStandsAtTheAnimator) {
    Animator& animator = OptimisedAnimator(RigAvatar());
    auto* t = static_cast<Transform*>(
        animator.GetGameObjectPtr()->QueryComponentOfClass(Transform::kClassID));
    // The transform moves after binding, so the matrices have to use the place where it stands at
    // the time of the call.
    t->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    // No evaluated pose exists yet, which is the case where the skin matrices come from the
    // default pose.
    EXPECT_EQ(Skinning().GetGlobalSkeletonPose(animator), nullptr);
    // Output i belongs to node mapping[i]: world[0] is node 1, world[1] is node 2 and world[2] is
    // the root.
    const uint16_t mapping[] = {1, 2, 0};
    Matrix4x4f world[3];
    ASSERT_TRUE(Skinning().CalculateSkinMatrices(animator, mapping, 3, world));
    // Sending the origin through a matrix reads its translation. For node 1 that is 5 + 1 = 6 on
    // x.
    const Vector3f bone1 = world[0].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
    const Vector3f bone2 = world[1].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
    const Vector3f root = world[2].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(bone1.x, 6.0f);
    EXPECT_FLOAT_EQ(bone1.y, 0.0f);
    EXPECT_FLOAT_EQ(bone2.x, 5.0f);
    EXPECT_FLOAT_EQ(bone2.y, 2.0f);
    EXPECT_FLOAT_EQ(root.x, 5.0f);
    // Unbound, the avatar asset's constant answers the same.
    animator.ClearBindings();
    ASSERT_FALSE(animator.IsBound());
    ASSERT_TRUE(Skinning().CalculateSkinMatrices(animator, mapping, 3, world));
    EXPECT_FLOAT_EQ(world[1].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f)).y, 2.0f);
    // A node the skeleton lacks, or no avatar: nothing written.
    const uint16_t beyond[] = {7};
    // The skeleton has nodes 0 to 2, so node 7 cannot be answered.
    EXPECT_FALSE(Skinning().CalculateSkinMatrices(animator, beyond, 1, world));
    EXPECT_FALSE(Skinning().CalculateSkinMatrices(OptimisedAnimator(nullptr), mapping, 3, world));
}

// Fills a job by hand, without an animator or avatar, and runs it directly on this thread. The job
// holds plain pointers, so the pose, mapping, bind poses and output must outlive the call.
TEST_F(AnimatorSkinningTest, ThePoseJobWritesRootTimesNodeTimesBindPose) {
    memory::ChainedAllocator chain(1024);
    auto* pose = memory::Construct<skeleton::SkeletonPose>(chain, 16);
    pose->m_Count = 2;
    pose->m_X.Set(memory::ConstructArray<math::xform>(chain, 2, 16));
    pose->m_X[1].t = math::float4(3.0f, 0.0f, 0.0f, 0.0f);
    // An unnormalised rotation (a quarter turn about z, doubled) is normalised first.
    pose->m_X[1].q = math::float4(0.0f, 0.0f, 2.0f * 0.70710678f, 2.0f * 0.70710678f);
    // Bind poses are indexed by bone, not by node. The scale in bind[0] therefore applies to bone
    // 0, which the mapping sends to node 1.
    Matrix4x4f bind[3];
    bind[0].SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    bind[1].SetIdentity();
    bind[2].SetIdentity();
    // Bone 0 takes node 1, bone 1 takes node 0, and bone 2 names node 5 of a pose that has only
    // two.
    const uint16_t mapping[] = {1, 0, 5};
    Matrix4x4f out[3];
    SkinPoseJob job;
    job.jobData = pose;
    job.mapping = mapping;
    job.rootMatrix.SetTranslate(Vector3f(-1.0f, 0.0f, 0.0f));
    job.boneCount = 3;
    job.bindPoses = bind;
    job.output = out;
    EXPECT_EQ(AnimatorSkinning::SkinPoseJobFunction(&job), 0);
    // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), moved to (3, 2, 0), rooted.
    const Vector3f p = out[0].MultiplyPoint3(Vector3f(1.0f, 0.0f, 0.0f));
    // The point stands at x = 3 after the node, and the root translation of -1 leaves 2.
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    const Vector3f q = out[1].MultiplyPoint3(Vector3f(1.0f, 1.0f, 0.0f));
    // Node 0 and its bind pose are identities, so only the root acts: (1, 1, 0) becomes (0, 1, 0).
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, 1.0f, 1e-5f);
    // A node past the pose counts as the identity.
    const Vector3f r = out[2].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(r.x, -1.0f, 1e-5f);
    // No pose: nothing written, no fault.
    job.jobData = nullptr;
    EXPECT_EQ(AnimatorSkinning::SkinPoseJobFunction(&job), 0);
}

TEST_F(AnimatorSkinningTest, ExposedChildrenFollowTheirNodesInTheGlobalPose) {
    Avatar* avatar = RigAvatar();
    GameObject* go = CreateGameObject("rig", "Transform", nullptr);
    auto* root = static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID));
    // Creates a game object with a transform directly under the root; only such direct children
    // can be exposed.
    auto child = [root](const char* name) {
        GameObject* c = CreateGameObject(name, "Transform", nullptr);
        auto* t = static_cast<Transform*>(c->QueryComponentOfClass(Transform::kClassID));
        t->SetParent(root);
        return t;
    };
    Transform* hand = child("hand");
    Transform* other = child("prop"); // names no node: left out
    // "foot" below "prop" is no direct child of the root: left out.
    auto* deep = static_cast<Transform*>(
        CreateGameObject("foot", "Transform", nullptr)->QueryComponentOfClass(Transform::kClassID));
    deep->SetParent(other);
    // The bindings and the pose both come from this allocator and must be given back to it before
    // it goes out of scope.
    memory::TendrixAllocator allocator(kMemAnimation);
    AvatarBindings* bindings =
        AvatarBindings::BindSkinnedMeshRoots(*root, *avatar->GetConstant(), allocator);
    ASSERT_NE(bindings, nullptr);
    // Of "hand", "prop" and "foot" one is left. It is matched by the CRC of its name against the
    // avatar's name IDs, where "hand" is entry 1.
    ASSERT_EQ(bindings->exposedCount, 1u);
    EXPECT_EQ(bindings->exposed[0].transform, hand);
    EXPECT_EQ(bindings->exposed[0].skeletonIndex, 1);
    EXPECT_EQ(bindings->exposed[0].poseIndex, 1);

    const skeleton::Skeleton& s = *avatar->GetConstant()->m_AvatarSkeleton;
    skeleton::SkeletonPose* pose = skeleton::CreateSkeletonPose(s, allocator);
    pose->m_X[1].t = math::float4(4.0f, 5.0f, 6.0f, 0.0f);
    pose->m_X[1].q = math::float4(0.0f, 0.0f, 2.0f, 0.0f); // a half turn, not unit length
    bindings->WriteGlobalPoseToTransforms(*pose);
    EXPECT_EQ(hand->GetPosition(), Vector3f(4.0f, 5.0f, 6.0f));
    const Quaternionf q = hand->GetRotation();
    // A quaternion and its negative are the same rotation, so only the size of z counts.
    EXPECT_NEAR(std::fabs(q.z), 1.0f, 1e-5f);
    EXPECT_EQ(other->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    // A destroyed child is skipped afterwards.
    DestroyObjectHighLevel(hand->GetGameObjectPtr());
    // Destroying the transform clears the pointer in the bindings, and that null is what the next
    // write skips.
    EXPECT_EQ(bindings->exposed[0].transform, nullptr);
    bindings->WriteGlobalPoseToTransforms(*pose);
    skeleton::DestroySkeletonPose(pose, allocator);
    AvatarBindings::Destroy(bindings, allocator);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

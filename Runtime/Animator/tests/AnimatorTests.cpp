// The animator component: name hashes, its stream, binding to a hierarchy, a generic
// controller animating a transform through the update (and through the player loop's slots),
// state requests and triggers with their messages, state info, update modes and the
// manager's lists, culling by renderers and the transform-changed mask.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/Avatar.h"
#include "Animator/SkeletonPathHash.h"
#include "AnimatorRigFixture.h"
#include "ControllerStreamFixture.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Jobs/JobScheduler.h"
#include "Core/Math/MatrixKernels.h"
#include "Core/Utilities/Crc32.h"
#include "Meshes/SkinningSeams.h"
#include "Player/PlayerLoop.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;

using namespace animatortest;
// The same ID has to be used by GetClassID, the class registration and the handler registration,
// or the message does not reach the component.
constexpr int kMoverClassID = 1096;
// Global because the handler is a plain function without any state of its own; the fixture sets it
// back to zero.
int g_Moves = 0;

// Takes the root motion over.
class Mover : public Component {
public:
    using Component::Component;
    int GetClassID() const override { return kMoverClassID; }
};

// Counts the messages. While an object has a handler for this message, the animator leaves the
// root motion to it.
void HearMove(Object*, int, MessageData&) {
    ++g_Moves;
}

// Hears "OnAnimatorIK" and keeps the layer indices in the order they came.
constexpr int kLookerClassID = 1097;
// Cleared by the fixture, and again by the test just before the passes it measures.
std::vector<int> g_IKLayers;

// Has no behaviour of its own. It hears the message because HearIK is registered for its class ID.
class Looker : public Component {
public:
    using Component::Component;
    int GetClassID() const override { return kLookerClassID; }
};

// The message carries the layer index as its integer payload.
void HearIK(Object*, int, MessageData& data) {
    g_IKLayers.push_back(data.GetInt());
}

// A renderer that draws nothing: what the culling collects (a free class ID inside the
// registry's range, where every component's ID lies).
constexpr int kQuietRendererClassID = 217;

class QuietRenderer : public Renderer {
public:
    QuietRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(label, mode) {}
    int GetClassID() const override { return kQuietRendererClassID; }
};

// World with the animator and time modules, a time manager and the test components. MakeRig gives
// most tests a walking rig: a root "walker", a child "a" and an animator whose controller plays a
// clip that moves "a" to (1, 2, 3).
class AnimatorTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule(), &TimeModule()};
        // The globals outlive the fixture object, so counts left by an earlier test are dropped
        // here.
        g_Moves = 0;
        g_IKLayers.clear();
        options.registerClasses = [] {
            // The module set may already have registered the base class. It is registered only
            // when it has no record, and before the classes that name it as their base.
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kMoverClassID, ClassID_Component, "Mover", sizeof(Mover),
                            &ProduceObject<Mover>, false);
            ::RegisterClass(kLookerClassID, ClassID_Component, "Looker", sizeof(Looker),
                            &ProduceObject<Looker>, false);
            // The same guard for the renderer base, which must have a record before the quiet
            // renderer derives from it.
            if (FindClassRecord(Renderer::kClassID) == nullptr)
                Renderer::RegisterClass();
            ::RegisterClass(kQuietRendererClassID, Renderer::kClassID, "QuietRenderer",
                            sizeof(QuietRenderer), &ProduceObject<QuietRenderer>, false);
        };
        options.registerMessageHandlers = [] {
            RegisterMessageHandler(kMoverClassID, EngineMessages::kOnAnimatorMove, &HearMove);
            RegisterMessageHandler(kLookerClassID, EngineMessages::kOnAnimatorIK, &HearIK);
        };
        // The player loop tests fetch the time manager from the context, so it has to be installed
        // there before a test runs.
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        options.shutdown = [] {
            // The manager is taken out of the context before it is destroyed, so the context does
            // not keep a pointer to a dead object.
            Object* time = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        };
        return options;
    }

    AnimatorController* Controller(uint32_t layers, AnimationClip* clip) {
        return ControllerPlaying(layers, clip);
    }

    // Plain pointers that own nothing; they are good until the game object is destroyed.
    struct Rig {
        GameObject* go = nullptr;
        Transform* root = nullptr;
        Transform* a = nullptr;
        Animator* animator = nullptr;
    };
    // Builds the hierarchy first, then the clip and controller, then the animator, and awakes it
    // last. Each call replaces m_Clip and m_Controller, so with several rigs these two belong to
    // the latest one.
    Rig MakeRig(uint32_t layers = 1, int32_t updateMode = kAnimatorUpdateNormal,
                AnimationClip* clip = nullptr) {
        Rig rig;
        rig.go = CreateGameObject("walker", "Transform", nullptr);
        rig.root = static_cast<Transform*>(rig.go->QueryComponentExactClass(Transform::kClassID));
        GameObject* child = CreateGameObject("a", "Transform", nullptr);
        rig.a = static_cast<Transform*>(child->QueryComponentExactClass(Transform::kClassID));
        // The clip addresses its target by the path "a" below the animator, so the child must be
        // in place before the animator binds.
        rig.a->SetParent(rig.root);
        m_Clip = clip != nullptr ? clip : PositionClip(Vector3f(1, 2, 3));
        m_Controller = Controller(layers, m_Clip);
        rig.animator =
            static_cast<Animator*>(AddComponent(*rig.go, ClassID_Animator, nullptr, nullptr));
        rig.animator->SetController(m_Controller->GetInstanceID());
        rig.animator->SetUpdateMode(updateMode);
        rig.animator->SetEnabled(true);
        // Comes after every setting because it acts on them: the animator is bound and sits in the
        // list of its update mode when this returns.
        rig.animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        return rig;
    }

    // Clip and controller of the rig made last; a test can reach them to change the controller
    // under a bound animator.
    AnimationClip* m_Clip = nullptr;
    AnimatorController* m_Controller = nullptr;
};

TEST(AnimatorHash, StringToHashIsTheSignedCrc32) {
    const char* text = "abc";
    // The published CRC-32 of "abc" is 0x352441C2, which is 891568578 and still fits a positive
    // signed value.
    EXPECT_EQ(Animator::StringToHash(text), 891568578);
    const char* walk = "Base Layer.Walk";
    // The expected value comes from zlib, apart from the engine's own CRC code. The cast to a
    // signed 32-bit integer turns values with the top bit set negative.
    EXPECT_EQ(Animator::StringToHash(walk),
              int32_t(crc32(0, reinterpret_cast<const Bytef*>(walk), uInt(std::strlen(walk)))));
    // The CRC-32 of no bytes is 0, and a null string is answered the same way.
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_EQ(Animator::StringToHash(nullptr), 0);
}

TEST_F(AnimatorTest, StreamHoldsTheFieldsAfterTheBehaviourAndReadsBack) {
    auto* animator = CreateObjectOfClass<Animator>(ClassID_Animator);
    animator->Reset();
    const std::vector<uint8_t> plain = Write(*animator);
    // The game object reference and enabled (aligned), two references, culling, update,
    // three booleans (the first aligned).
    ASSERT_EQ(plain.size(), 12u + 16u + 8u + 4u + 2u);
    // The last six bytes after Reset: root motion on, its three pad bytes, then the hierarchy and
    // constant clip flags, both on.
    const uint8_t tail[] = {1, 0, 0, 0, 1, 1};
    EXPECT_EQ(std::memcmp(plain.data() + plain.size() - 6, tail, 6), 0);

    animator->SetCullingMode(kAnimatorCullByRenderers);
    animator->SetUpdateMode(kAnimatorUpdateUnscaledTime);
    animator->SetApplyRootMotion(false);
    // Root motion and this flag go off while the hierarchy flag stays on, so two booleans swapped
    // in the stream would be noticed.
    animator->SetAllowConstantClipSamplingOptimization(false);
    const std::vector<uint8_t> changed = Write(*animator);
    auto* copy = CreateObjectOfClass<Animator>(ClassID_Animator);
    // Read returns the position where reading ended, so this also proves that no byte was left
    // over.
    EXPECT_EQ(Read(*copy, changed), changed.size());
    EXPECT_EQ(copy->GetCullingMode(), kAnimatorCullByRenderers);
    EXPECT_EQ(copy->GetUpdateMode(), kAnimatorUpdateUnscaledTime);
    EXPECT_FALSE(copy->GetApplyRootMotion());
    EXPECT_TRUE(copy->GetHasTransformHierarchy());
    EXPECT_FALSE(copy->GetAllowConstantClipSamplingOptimization());
    // Writing the copy again must give the same bytes, which covers the fields that are not asked
    // for one by one above.
    EXPECT_EQ(Write(*copy), changed);

    TypeTree tree;
    TypeTreeBuilder builder(0, tree, animator, sizeof(Animator));
    animator->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "Animator");
    EXPECT_EQ(tree.m_Version, 3);
    const struct {
        // Expected path, type name and one meta bit for each field; 0 means that the bit must be
        // clear.
        const char* path;
        const char* type;
        uint32_t meta;
    } nodes[] = {{"m_Avatar", "PPtr<Avatar>", 0},
                 {"m_Controller", "PPtr<RuntimeAnimatorController>", 0},
                 {"m_CullingMode", "int", 0},
                 {"m_UpdateMode", "int", 0},
                 {"m_ApplyRootMotion", "bool", 0x800000},
                 {"m_HasTransformHierarchy", "bool", 0x800000},
                 {"m_AllowConstantClipSamplingOptimization", "bool", 0}};
    for (const auto& n : nodes) {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, n.path);
        // Fatal, because the node is dereferenced on the next lines.
        ASSERT_NE(node, nullptr) << n.path;
        EXPECT_EQ(node->m_Type, n.type) << n.path;
        // The mask leaves the node's other meta flags out of the comparison.
        EXPECT_EQ(node->m_MetaFlag & 0x800000u, n.meta) << n.path;
    }
}

// Follows one animator from binding to its first written frame, then reads the state it plays.
TEST_F(AnimatorTest, GenericControllerAnimatesTheTransformBelow) {
    Rig rig = MakeRig();
    ASSERT_TRUE(rig.animator->IsBound());
    // Asking again for an animator that is already bound succeeds.
    ASSERT_TRUE(rig.animator->EnsureBound());
    EXPECT_TRUE(rig.animator->IsInManager());
    // It is the only animator in the list of normal ones, so it has the first place.
    EXPECT_EQ(rig.animator->GetNormalListIndex(), 0);
    EXPECT_TRUE(rig.animator->IsVisible());
    // Binding alone writes nothing to the transforms; the child is still where it was created.
    EXPECT_EQ(rig.a->GetLocalPosition(), Vector3f(0, 0, 0));
    // The clip is constant, so the size of the step does not matter for the position reached.
    rig.animator->UpdateWithDelta(0.1f);
    EXPECT_NEAR(rig.a->GetLocalPosition().x, 1.0f, 1e-6f);
    EXPECT_NEAR(rig.a->GetLocalPosition().y, 2.0f, 1e-6f);
    EXPECT_NEAR(rig.a->GetLocalPosition().z, 3.0f, 1e-6f);
    // The first evaluation clears the mark that the record carries from binding.
    EXPECT_FALSE(rig.animator->GetStateRecord()->m_FirstEval);
    AnimatorStateInfo info;
    ASSERT_TRUE(rig.animator->GetCurrentStateInfo(0, true, info));
    // The constants are unsigned hashes from the controller stream, while the state info keeps
    // them signed, hence the casts.
    EXPECT_EQ(info.m_Name, int32_t(kStateName));
    EXPECT_EQ(info.m_Path, int32_t(kStatePath));
    EXPECT_EQ(info.m_Tag, 0x3003);
    EXPECT_EQ(info.m_Loop, 1);
    // Not in a transition: no next state.
    EXPECT_FALSE(rig.animator->GetCurrentStateInfo(0, false, info));
}

// The output sends the transforms' changes once; a frame that leaves every value as it was
// sends nothing, and a transform moved by someone else meanwhile is put back and sent.
TEST_F(AnimatorTest, TransformChangesAreSentOnlyWhenTheWritesChangedSomething) {
    Rig rig = MakeRig();
    rig.animator->UpdateWithDelta(0.1f);
    // The flag stays up until someone clears it, while a pending mask of 0 shows that the change
    // has already been sent.
    EXPECT_TRUE(rig.a->HasChanged());
    EXPECT_EQ(rig.a->GetPendingChangeMask(), 0);
    // Lowered by hand, so that only the next frame could raise it again. That frame writes the
    // same (1, 2, 3) and must leave it down.
    rig.a->SetHasChanged(false);
    rig.animator->UpdateWithDelta(0.1f);
    EXPECT_FALSE(rig.a->HasChanged());
    rig.a->SetLocalPosition(Vector3f(7, 7, 7));
    // The move itself raised the flag. It is cleared here so that the animator putting the
    // transform back is what raises it.
    rig.a->SetHasChanged(false);
    rig.animator->UpdateWithDelta(0.1f);
    EXPECT_NEAR(rig.a->GetLocalPosition().x, 1.0f, 1e-6f);
    EXPECT_TRUE(rig.a->HasChanged());
    EXPECT_EQ(rig.a->GetPendingChangeMask(), 0);
}

// Float curves reach their targets through the binding cache after the transforms.
TEST_F(AnimatorTest, GenericControllerSwitchesAChildThroughItsFloatCurve) {
    Rig rig = MakeRig(1, kAnimatorUpdateNormal, PositionClip(Vector3f(1, 2, 3), true, 0.0f));
    ASSERT_TRUE(rig.animator->EnsureBound());
    // Binding does not apply the curve: the child stays active until the first update.
    EXPECT_TRUE(rig.a->GetGameObjectPtr()->IsSelfActive());
    rig.animator->UpdateWithDelta(0.1f);
    // The position still arrives in the same update that switches the child off.
    EXPECT_NEAR(rig.a->GetLocalPosition().x, 1.0f, 1e-6f);
    // The curve value 0 means inactive.
    EXPECT_FALSE(rig.a->GetGameObjectPtr()->IsSelfActive());
}

// An optimised rig: avatar nodes "" (the root) and "a", no transforms but the root's child
// "a" exposed for its node. The clip's position of "a" reaches the global pose, the exposed
// child and the skinning matrices.
TEST_F(AnimatorTest, OptimisedRigEvaluatesItsSkeletonAndPlacesTheExposedChild) {
    memory::ChainedAllocator chain(8192);
    auto* c = memory::Construct<animation::AvatarConstant>(chain, 16);
    auto* s = memory::Construct<skeleton::Skeleton>(chain);
    auto* nodes = memory::ConstructArray<skeleton::Node>(chain, 2);
    auto* ids = memory::ConstructArray<uint32_t>(chain, 2);
    auto* names = memory::ConstructArray<uint32_t>(chain, 2);
    nodes[0].m_ParentId = -1;
    nodes[1].m_ParentId = 0;
    ids[0] = 0;
    // The node IDs are path hashes and meet the clip's binding, which uses the path "a" too.
    ids[1] = PathHash("a");
    names[0] = ComputeCrc32("walker", 6);
    // The name IDs are hashes of the bare names; they match the exposed child to its node. For a
    // direct child the name and the path are both "a".
    names[1] = ComputeCrc32("a", 1);
    s->m_Count = 2;
    s->m_Node.Set(nodes);
    s->m_ID.Set(ids);
    // Gives each slot its own two-node pose with the transforms left as constructed, so any offset
    // seen later comes from the clip or from the animator's place.
    for (OffsetPtr<skeleton::SkeletonPose>* slot : {&c->m_AvatarSkeletonPose, &c->m_DefaultPose}) {
        auto* pose = memory::Construct<skeleton::SkeletonPose>(chain, 16);
        pose->m_Count = 2;
        pose->m_X.Set(memory::ConstructArray<math::xform>(chain, 2, 16));
        slot->Set(pose);
    }
    c->m_AvatarSkeleton.Set(s);
    c->m_SkeletonNameIDCount = 2;
    c->m_SkeletonNameIDArray.Set(names);
    Avatar* avatar = AvatarFromConstant(*c, chain);
    ASSERT_NE(avatar->GetConstant(), nullptr);

    GameObject* go = CreateGameObject("walker", "Transform", nullptr);
    auto* root = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
    auto* a = static_cast<Transform*>(
        CreateGameObject("a", "Transform", nullptr)->QueryComponentExactClass(Transform::kClassID));
    a->SetParent(root);
    // Away from the origin, so that a pose in world space and one relative to the animator give
    // different numbers.
    root->SetPosition(Vector3f(10, 0, 0));
    m_Clip = PositionClip(Vector3f(1, 2, 3));
    m_Controller = Controller(1, m_Clip);
    auto* animator = static_cast<Animator*>(AddComponent(*go, ClassID_Animator, nullptr, nullptr));
    // The hierarchy flag, avatar and controller all have to be set before the awake call below,
    // which binds with them.
    animator->SetHasTransformHierarchy(false);
    animator->SetAvatar(avatar->GetInstanceID());
    animator->SetController(m_Controller->GetInstanceID());
    animator->SetEnabled(true);
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(animator->EnsureBound());
    // Binding alone gives no global pose; it is there only after the first evaluation.
    EXPECT_EQ(animator->GetGlobalSkeletonPose(), nullptr);

    animator->UpdateWithDelta(0.1f);
    const skeleton::SkeletonPose* pose = animator->GetGlobalSkeletonPose();
    ASSERT_NE(pose, nullptr);
    ASSERT_EQ(pose->m_Count, 2u);
    // The global pose is in world space: the animator's 10 plus the clip's 1 gives 11, while y and
    // z come from the clip alone.
    EXPECT_NEAR(pose->m_X[1].t.x, 11.0f, 1e-5f);
    EXPECT_NEAR(pose->m_X[1].t.y, 2.0f, 1e-5f);
    EXPECT_NEAR(pose->m_X[1].t.z, 3.0f, 1e-5f);
    // The exposed child follows its node in world space.
    EXPECT_NEAR(a->GetPosition().x, 11.0f, 1e-5f);
    EXPECT_NEAR(a->GetPosition().y, 2.0f, 1e-5f);
    // Skinning reads the evaluated pose.
    SkinnedMeshAnimation& skinning = SkinnedMeshAnimationSlot().Get();
    EXPECT_NE(skinning.GetGlobalSkeletonPose(*animator), nullptr);
    const uint16_t mapping[] = {1};
    Matrix4x4f world;
    ASSERT_TRUE(skinning.CalculateSkinMatrices(*animator, mapping, 1, &world));
    EXPECT_NEAR(world.MultiplyPoint3(Vector3f(0, 0, 0)).z, 3.0f, 1e-5f);

    // The renderer's pose job (the cloth pass: root translation only) and its direct path
    // (baking, immediate skinning: root x world x bind pose) give the same skin matrices, so a
    // cloth takes the vertices the renderer draws.
    const uint16_t both[] = {1, 0};
    // The two bind poses differ and mix rotation, offset and uneven scale, so that a wrong order
    // of multiplication or a swapped bone changes the result. Both rotations have unit length:
    // 0.36 + 0.64 and 0.0784 + 0.9216.
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetTRS(Vector3f(-1, 0.5f, 2), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f),
                        Vector3f(1, 2, 1));
    bindPoses[1].SetTR(Vector3f(0, -3, 0), Quaternionf(0.28f, 0.0f, 0.0f, 0.96f));
    Matrix4x4f rootMatrix;
    // Takes the animator's position off again: the 11 of node 1 becomes 1 before the bind pose
    // counts.
    rootMatrix.SetTranslate(-root->GetPosition());
    Matrix4x4f byJob[2];
    SkinPoseJob job;
    // The job borrows the animator's own pose, so it has to run before that pose is evaluated
    // again or released.
    job.jobData = skinning.GetGlobalSkeletonPose(*animator);
    job.mapping = both;
    job.rootMatrix = rootMatrix;
    job.boneCount = 2;
    job.bindPoses = bindPoses;
    job.output = byJob;
    ASSERT_NE(skinning.GetSkinMatricesJob(), nullptr);
    // Called directly on this thread, so the matrices are complete on return.
    skinning.GetSkinMatricesJob()(&job);
    Matrix4x4f worlds[2];
    ASSERT_TRUE(skinning.CalculateSkinMatrices(*animator, both, 2, worlds));
    for (int bone = 0; bone < 2; ++bone) {
        Matrix4x4f rooted, direct;
        // Matrix products do not commute: the root must stand on the left of the world matrix and
        // the bind pose on the right of both. Each product goes to its own matrix, so no input is
        // overwritten.
        MultiplyMatrices4x4(rootMatrix, worlds[bone], rooted);
        MultiplyMatrices4x4(rooted, bindPoses[bone], direct);
        // All sixteen elements are compared, which covers rotation and scale as well as the
        // offset.
        for (int e = 0; e < 16; ++e)
            EXPECT_NEAR(byJob[bone].m_Data[e], direct.m_Data[e], 1e-5f) << bone << " " << e;
    }
}

// A human rig read from its written stream: the controller's generic curve still moves the
// prop below the animator, the human skeleton evaluates every frame without an error, and
// the state info reports the playing state.
// A human avatar over three nodes (root, "hips" and the prop "a"), every human bone on the
// hips.
Avatar* SmallHumanAvatar(memory::ChainedAllocator& chain) {
    // Everything is built in the caller's chain; the avatar handed back is the one read from the
    // stream written for this constant.
    auto* c = memory::Construct<animation::AvatarConstant>(chain, 16);
    // The first ID becomes the root and each later one its direct child, so the list needs at
    // least the root.
    auto skeletonOf = [&chain](std::initializer_list<uint32_t> ids) {
        auto* s = memory::Construct<skeleton::Skeleton>(chain);
        const auto n = static_cast<uint32_t>(ids.size());
        auto* nodes = memory::ConstructArray<skeleton::Node>(chain, n);
        auto* idArray = memory::ConstructArray<uint32_t>(chain, n);
        uint32_t i = 0;
        for (uint32_t id : ids) {
            nodes[i].m_ParentId = i == 0 ? -1 : 0;
            idArray[i++] = id;
        }
        s->m_Count = n;
        s->m_Node.Set(nodes);
        s->m_ID.Set(idArray);
        return s;
    };
    // The count has to equal that of the skeleton the pose belongs to; the transforms stay as
    // constructed.
    auto poseOf = [&chain](uint32_t n) {
        auto* pose = memory::Construct<skeleton::SkeletonPose>(chain, 16);
        pose->m_Count = n;
        pose->m_X.Set(memory::ConstructArray<math::xform>(chain, n, 16));
        return pose;
    };
    // The avatar skeleton holds the prop as node 2, while the human skeleton below stops at the
    // hips. The prop is thus outside the human part and can only be moved by a generic curve.
    c->m_AvatarSkeleton.Set(skeletonOf({0, PathHash("hips"), PathHash("a")}));
    c->m_AvatarSkeletonPose.Set(poseOf(3));
    c->m_DefaultPose.Set(poseOf(3));
    auto* human = memory::Construct<human::Human>(chain, 16);
    human::Human::Construct(*human);
    human->m_Skeleton.Set(skeletonOf({0, PathHash("hips")}));
    human->m_SkeletonPose.Set(poseOf(2));
    // Node 1 of the human skeleton is "hips".
    for (int32_t& index : human->m_HumanBoneIndex)
        index = 1;
    c->m_Human.Set(human);
    Avatar* avatar = AvatarFromConstant(*c, chain);
    EXPECT_NE(avatar->GetConstant(), nullptr);
    avatar->CheckConsistency();
    // Non-fatal, as the function returns a value; the tests that need a human avatar assert it
    // again.
    EXPECT_TRUE(avatar->IsHuman());
    return avatar;
}

TEST_F(AnimatorTest, HumanRigFromAWrittenAvatarAnimatesFrameByFrame) {
    memory::ChainedAllocator chain(8192);
    Avatar* avatar = SmallHumanAvatar(chain);
    ASSERT_NE(avatar->GetConstant(), nullptr);
    ASSERT_TRUE(avatar->IsHuman());

    GameObject* go = CreateGameObject("walker", "Transform", nullptr);
    auto* root = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
    // Both objects become direct children of the root, matching the parents in the avatar
    // skeleton.
    for (const char* name : {"hips", "a"})
        static_cast<Transform*>(CreateGameObject(name, "Transform", nullptr)
                                    ->QueryComponentExactClass(Transform::kClassID))
            ->SetParent(root);
    Transform* prop = root->FindRelativeTransformWithPath("a");
    ASSERT_NE(prop, nullptr);
    m_Clip = PositionClip(Vector3f(1, 2, 3));
    m_Controller = Controller(1, m_Clip);
    // Starts listening only now, so messages from building the avatar and controller are not
    // counted, while those from binding and updating are.
    EngineLogCapture log;
    auto* animator = static_cast<Animator*>(AddComponent(*go, ClassID_Animator, nullptr, nullptr));
    animator->SetAvatar(avatar->GetInstanceID());
    animator->SetController(m_Controller->GetInstanceID());
    animator->SetEnabled(true);
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(animator->EnsureBound());
    // The clip is constant, so three frames give the same position as one; the later frames are
    // there to show a failure that builds up or appears after the first evaluation.
    for (int frame = 0; frame < 3; ++frame)
        animator->UpdateWithDelta(0.1f);
    EXPECT_NEAR(prop->GetLocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(prop->GetLocalPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(prop->GetLocalPosition().z, 3.0f, 1e-5f);
    EXPECT_TRUE(animator->IsHumanAvatar());
    AnimatorStateInfo info;
    ASSERT_TRUE(animator->GetCurrentStateInfo(0, true, info));
    EXPECT_EQ(info.m_Name, int32_t(kStateName));
    // No log entry at all may have come up, of whatever kind.
    EXPECT_EQ(log.Logs().size(), 0u);
}

// Each output pass of a human animator sends "OnAnimatorIK" once for every layer that asks
// for an IK pass, in layer order, with the layer's index; other layers send nothing.
TEST_F(AnimatorTest, HumanAnimatorHearsOnAnimatorIKForEachLayerWithAnIKPass) {
    // The IK flag of the two layers and the indices expected from a single update, in order.
    struct Case {
        bool layer0, layer1;
        std::vector<int> perPass;
    };
    const Case cases[] = {
        {false, true, {1}},
        {true, true, {0, 1}},
        {false, false, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.layer0 << test.layer1);
        // The chain, avatar, controller and animator are made anew for each case, so flags changed
        // in one do not reach the next.
        memory::ChainedAllocator chain(8192);
        Avatar* avatar = SmallHumanAvatar(chain);
        ASSERT_TRUE(avatar->IsHuman());
        GameObject* go = CreateGameObject("walker", "Transform", nullptr);
        auto* root = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
        static_cast<Transform*>(CreateGameObject("hips", "Transform", nullptr)
                                    ->QueryComponentExactClass(Transform::kClassID))
            ->SetParent(root);
        // The message goes to the animator's own game object, so the listener sits there and not
        // on a child.
        go->AddComponentInternal(CreateObjectOfClass<Looker>(kLookerClassID));
        m_Clip = PositionClip(Vector3f(1, 2, 3));
        m_Controller = Controller(2, m_Clip);
        const animation::ControllerConstant* constant = m_Controller->GetControllerConstant();
        ASSERT_EQ(constant->m_LayerCount, 2u);
        // The controller hands its constant out as const, so the cast is needed to set the flag.
        // It is done before the animator binds to this controller.
        const_cast<animation::LayerConstant&>(*constant->m_LayerArray[0]).m_IKPass = test.layer0;
        const_cast<animation::LayerConstant&>(*constant->m_LayerArray[1]).m_IKPass = test.layer1;
        auto* animator =
            static_cast<Animator*>(AddComponent(*go, ClassID_Animator, nullptr, nullptr));
        animator->SetAvatar(avatar->GetInstanceID());
        animator->SetController(m_Controller->GetInstanceID());
        animator->SetEnabled(true);
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_TRUE(animator->EnsureBound());
        // Emptied after binding, so that just the two updates below are counted.
        g_IKLayers.clear();
        std::vector<int> expected;
        for (int pass = 0; pass < 2; ++pass) {
            animator->UpdateWithDelta(0.1f);
            // With both layers asking, two passes are expected to give 0, 1, 0, 1. The comparison
            // checks the order as well as the number.
            expected.insert(expected.end(), test.perPass.begin(), test.perPass.end());
        }
        EXPECT_EQ(g_IKLayers, expected);
        // Removes the animator and its listener before the next case builds its own.
        DestroyObjectHighLevel(go);
    }
}

// The step an animator is evaluated with, by update mode: the batch's delta, or its unscaled
// delta for unscaled-time animators while the world plays. A single update gives the batch
// no unscaled delta, so an unscaled-time animator stands still there; a batch at time scale 0
// (delta 0, unscaled delta above 0) moves only the unscaled-time ones.
TEST_F(AnimatorTest, EachUpdateModeTakesItsOwnStep) {
    // The unscaled step counts only while the world plays, so the table below needs this flag up.
    ASSERT_TRUE(GetPlayStateFlag());
    // One update: the mode, whether it goes through the single call or the batch, the two steps
    // offered and the seconds the state should advance. The single call takes no unscaled step, so
    // that column has no effect there.
    struct Case {
        int32_t mode;
        bool single;
        float delta, unscaled;
        float expectedSeconds;
    };
    // The same unscaled-time mode gives 0 seconds in the third row, where the single call offers
    // 0.1 only as a scaled step, and 0.2 in the fifth, where the batch offers it unscaled.
    const Case cases[] = {
        {kAnimatorUpdateNormal, true, 0.1f, 0.0f, 0.1f},
        {kAnimatorUpdatePhysics, true, 0.1f, 0.0f, 0.1f},
        {kAnimatorUpdateUnscaledTime, true, 0.1f, 0.0f, 0.0f},
        {kAnimatorUpdateNormal, false, 0.0f, 0.2f, 0.0f},
        {kAnimatorUpdateUnscaledTime, false, 0.0f, 0.2f, 0.2f},
        {kAnimatorUpdatePhysics, false, 0.05f, 0.2f, 0.05f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << test.mode << " single " << test.single
                                          << " delta " << test.delta);
        Rig rig = MakeRig(1, test.mode);
        // The state's time is read before and after, so the check does not depend on where the
        // state starts.
        AnimatorStateInfo before;
        ASSERT_TRUE(rig.animator->GetCurrentStateInfo(0, true, before));
        if (test.single) {
            rig.animator->UpdateWithDelta(test.delta);
        } else {
            // The batch takes an array of animators; one entry is enough to offer it an unscaled
            // step.
            Animator* animators[] = {rig.animator};
            Animator::BatchUpdate(animators, 1, test.delta, true, true, test.unscaled);
        }
        AnimatorStateInfo after;
        ASSERT_TRUE(rig.animator->GetCurrentStateInfo(0, true, after));
        // The clip lasts one second at speed 1: normalised time is seconds.
        EXPECT_NEAR(after.m_NormalizedTime - before.m_NormalizedTime, test.expectedSeconds, 1e-5f);
        // Takes the animator out of the world, so the next case starts with its own rig alone.
        DestroyObjectHighLevel(rig.go);
    }
}

// Drives the animators through the callbacks that the module puts into the player loop, in the
// order of a frame: first pass, then second pass.
TEST_F(AnimatorTest, PlayerLoopSlotsRunTheNormalListWhenTimeAdvances) {
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    ASSERT_EQ(loop.slots[kAnimatorFirstPass], &AnimatorManager::Evaluate);
    ASSERT_EQ(loop.slots[kAnimatorSecondPass], &AnimatorManager::Output);
    ASSERT_EQ(loop.slots[kAnimatorFixedFirstPass], &AnimatorManager::EvaluateFixed);
    ASSERT_EQ(loop.slots[kAnimatorFixedSecondPass], &AnimatorManager::OutputFixed);
    Rig rig = MakeRig();
    TimeManager& time = GetTimeManager();
    // Setting the same time twice leaves a delta of 0, whatever the first call made of the time
    // before it.
    time.SetTime(1.0);
    time.SetTime(1.0); // delta 0 at time scale 1: nothing runs
    loop.slots[kAnimatorFirstPass]();
    loop.slots[kAnimatorSecondPass]();
    EXPECT_EQ(rig.a->GetLocalPosition(), Vector3f(0, 0, 0));
    // Time moves on by 0.1, so the same two slots now have something to do.
    time.SetTime(1.1);
    // The first pass only evaluates. The transform is written in the second pass, so both have to
    // run, in this order, for the result to be seen.
    loop.slots[kAnimatorFirstPass]();
    EXPECT_EQ(rig.a->GetLocalPosition(), Vector3f(0, 0, 0)) << "evaluation writes nothing";
    loop.slots[kAnimatorSecondPass]();
    EXPECT_NEAR(rig.a->GetLocalPosition().y, 2.0f, 1e-6f);
    // The fixed slots leave a normal animator alone.
    rig.a->SetLocalPosition(Vector3f(0, 0, 0));
    // A step above 0, so a zero step cannot be the reason why nothing moves.
    time.SetFixedDeltaTime(0.02f);
    loop.slots[kAnimatorFixedFirstPass]();
    loop.slots[kAnimatorFixedSecondPass]();
    EXPECT_EQ(rig.a->GetLocalPosition(), Vector3f(0, 0, 0));
}

// An animator sits in one of the two lists, normal or fixed, and its place there is an index, with
// -1 when it is not in that list.
TEST_F(AnimatorTest, UpdateModeSelectsTheListAndReloadingMovesIt) {
    Rig rig = MakeRig(1, kAnimatorUpdatePhysics);
    EXPECT_EQ(rig.animator->GetFixedListIndex(), 0);
    EXPECT_EQ(rig.animator->GetNormalListIndex(), -1);
    TimeManager& time = GetTimeManager();
    // With a step of 0 the fixed passes do nothing, although the animator is in their list.
    time.SetFixedDeltaTime(0.0f);
    GetPlayerLoopCallbacks().slots[kAnimatorFixedFirstPass]();
    GetPlayerLoopCallbacks().slots[kAnimatorFixedSecondPass]();
    EXPECT_EQ(rig.a->GetLocalPosition(), Vector3f(0, 0, 0)) << "a fixed step of 0";
    time.SetFixedDeltaTime(0.02f);
    GetPlayerLoopCallbacks().slots[kAnimatorFixedFirstPass]();
    GetPlayerLoopCallbacks().slots[kAnimatorFixedSecondPass]();
    EXPECT_NEAR(rig.a->GetLocalPosition().z, 3.0f, 1e-6f);

    // The new mode is followed by an awake call, as after a reload, and the animator is then out
    // of the fixed list and at the front of the normal one.
    rig.animator->SetUpdateMode(kAnimatorUpdateNormal);
    rig.animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(rig.animator->GetFixedListIndex(), -1);
    EXPECT_EQ(rig.animator->GetNormalListIndex(), 0);
    // Disabled: out of the lists.
    rig.animator->SetEnabled(false);
    EXPECT_FALSE(rig.animator->IsInManager());
}

TEST_F(AnimatorTest, TriggersAndBoolsAreSetByIdWithTheirErrors) {
    Rig rig = MakeRig();
    Animator& a = *rig.animator;
    // SetTrigger takes bool parameters as well as triggers. A float is refused as the wrong type,
    // and an ID that the controller does not have is reported as missing.
    const struct {
        int32_t id;
        int expected;
    } cases[] = {{int32_t(kTriggerParameter), kParameterOk},
                 {int32_t(kBoolParameter), kParameterOk},
                 {int32_t(kFloatParameter), kParameterWrongType},
                 {0x4444, kParameterMissing}};
    for (const auto& c : cases)
        EXPECT_EQ(a.SetTrigger(c.id), c.expected) << std::hex << c.id;
    // Both accepted parameters now read as true, since a trigger can be read like a bool.
    EXPECT_TRUE(a.GetBoolParameter(int32_t(kTriggerParameter)));
    EXPECT_TRUE(a.GetBoolParameter(int32_t(kBoolParameter)));
    // Lowers the trigger by hand before any update has used it.
    EXPECT_EQ(a.ResetTrigger(int32_t(kTriggerParameter)), kParameterOk);
    EXPECT_FALSE(a.GetBoolParameter(int32_t(kTriggerParameter)));
    // An unbound animator has no parameter values. SetTrigger reports that and does not bind by
    // itself; EnsureBound does.
    a.ClearBindings();
    EXPECT_EQ(a.SetTrigger(int32_t(kTriggerParameter)), kParameterNotBound);
    // Bound again on next use.
    EXPECT_TRUE(a.EnsureBound());
}

TEST_F(AnimatorTest, GotoStateRequestsAndReportsWhatItCannotDo) {
    // Two layers: layer 0 has its own states, layer 1 is the synchronised one.
    Rig rig = MakeRig(2);
    Animator& a = *rig.animator;
    // The counts below add up over the whole test, so "Invalid Layer Index" goes from 1 to 2 and
    // must then stay there.
    EngineLogCapture log;
    // Layer -1 with an unknown hash: two messages, nothing requested.
    a.GotoState(-1, 0x7777, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(log.CountExact("Animator.GotoState: State could not be found"), 1);
    // With layer -1 the state's hash has to supply the layer. The unknown hash leaves it at -1,
    // which brings the second message.
    EXPECT_EQ(log.CountExact("Invalid Layer Index"), 1);
    // The synchronised layer.
    a.GotoState(1, int32_t(kStatePath), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(log.CountExact("Calling Animator.GotoState on Synchronize layer"), 1);
    // Layer 5 of two.
    AnimatorStateInfo info;
    EXPECT_FALSE(a.GetCurrentStateInfo(5, true, info));
    // Asking for the info of a layer out of range logs the same message as a request for one.
    EXPECT_EQ(log.CountExact("Invalid Layer Index"), 2);
    EXPECT_EQ(info.m_Name, 0);
    // Found by its name on layer 0, at half its length.
    a.GotoState(-1, int32_t(kStateName), 0.5f, 0.0f, 0.0f);
    // A step of 0 carries the request out without moving time on, so the state stands at exactly
    // the 0.5 that was asked for.
    a.UpdateWithDelta(0.0f);
    ASSERT_TRUE(a.GetCurrentStateInfo(0, true, info));
    EXPECT_NEAR(info.m_NormalizedTime, 0.5f, 1e-5f);
    // Minus infinity for the state the layer is in changes nothing.
    a.GotoState(0, int32_t(kStatePath), -std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
    // Had the request restarted the state, its time would no longer be 0.5 after this step.
    a.UpdateWithDelta(0.0f);
    ASSERT_TRUE(a.GetCurrentStateInfo(0, true, info));
    EXPECT_NEAR(info.m_NormalizedTime, 0.5f, 1e-5f);
    // Hash 0 on layer -1 is layer 0.
    a.GotoState(-1, 0, 0.25f, 0.0f, 0.0f);
    // No new message: with hash 0 nothing is looked up, and layer -1 does not count as invalid.
    EXPECT_EQ(log.CountExact("Invalid Layer Index"), 2);
}

// Culling by renderers: a renderer added to the animator's own object is collected at once, one
// added below only when the renderers are collected again; the animator is visible while any
// of them is, and a renderer that goes leaves the list.
TEST_F(AnimatorTest, CullingFollowsTheRenderersBelowAndTheirVisibility) {
    Rig rig = MakeRig();
    Animator& a = *rig.animator;
    a.SetCullingMode(kAnimatorCullByRenderers);
    // The renderers are collected here, after the mode has changed; the rig has none yet.
    a.RebindRenderers();
    EXPECT_TRUE(a.GetRenderers().empty());
    // With no renderer to be seen, nothing can make the animator visible in this mode.
    EXPECT_FALSE(a.IsVisible());
    std::string error;
    // The error text is passed along so that a refused component explains itself in the failure
    // message.
    auto* own =
        static_cast<Renderer*>(AddComponent(*rig.go, kQuietRendererClassID, nullptr, &error));
    ASSERT_NE(own, nullptr) << error;
    // No second collection was asked for: a renderer on the animator's own object joins the list
    // as it is added.
    EXPECT_EQ(a.GetRenderers(), std::vector<Renderer*>{own});
    auto* below = static_cast<Renderer*>(
        AddComponent(*rig.a->GetGameObjectPtr(), kQuietRendererClassID, nullptr, nullptr));
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(a.GetRenderers().size(), 1u) << "a child's renderer waits for the next collection";
    a.RebindRenderers();
    // The animator's own object comes first in the list, its child after it.
    EXPECT_EQ(a.GetRenderers(), (std::vector<Renderer*>{own, below}));
    struct Step {
        Renderer* renderer;
        bool visible;
        bool animatorVisible;
    };
    // The animator stays visible from the first renderer that appears to the last that goes.
    // Hiding the child's one in the third step changes nothing, as the own one is still seen; the
    // fourth step hides that too.
    for (const Step& step : {Step{below, true, true}, Step{own, true, true},
                             Step{below, false, true}, Step{own, false, false}}) {
        if (step.visible)
            step.renderer->BecameVisible();
        else
            step.renderer->BecameInvisible();
        EXPECT_EQ(a.IsVisible(), step.animatorVisible);
    }
    // Only the child's renderer is visible now, so the animator's visibility hangs on the one
    // about to be destroyed.
    below->BecameVisible();
    ASSERT_TRUE(a.IsVisible());
    DestroyObjectHighLevel(below);
    EXPECT_EQ(a.GetRenderers(), std::vector<Renderer*>{own});
    EXPECT_FALSE(a.IsVisible()) << "the one left is not visible";
    // Always animating: visible whatever the renderers.
    a.SetCullingMode(kAnimatorAlwaysAnimate);
    a.RebindRenderers();
    EXPECT_TRUE(a.GetRenderers().empty());
    EXPECT_TRUE(a.IsVisible());
}

// Bound without a controller (the avatar side only), the animator leaves its avatar transform
// where binding put it: "OnTransformChanged" waits for a controller state.
TEST_F(AnimatorTest, TransformChangesWaitForAControllerState) {
    GameObject* go = CreateGameObject("idle", "Transform", nullptr);
    auto* root = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
    auto* a = static_cast<Animator*>(AddComponent(*go, ClassID_Animator, nullptr, nullptr));
    // No controller is set, so the awake call below has only the avatar side to bind.
    a->SetEnabled(true);
    a->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(a->GetStateRecord(), nullptr) << "the avatar side binds without a controller";
    // This null is the missing controller state that the transform change has to wait for.
    EXPECT_TRUE(a->GetStateRecord()->m_ControllerMemory.IsNull());
    // An enabled animator without a controller is in neither update list.
    EXPECT_FALSE(a->IsInManager());
    root->SetPosition(Vector3f(4, 5, 6));
    root->SetLocalScale(Vector3f(2, 2, 2));
    // Told directly that its transform has changed. The mask includes 1 and 8, which in the next
    // test take the position and the scale over.
    a->TransformChanged(1 | 2 | 8);
    // The record still has the origin and scale 1 from binding, although the transform stands at
    // (4, 5, 6) with scale 2.
    EXPECT_EQ(a->GetStateRecord()->m_AvatarX.t, math::float4(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(a->GetStateRecord()->m_AvatarX.s.x, 1.0f);
}

TEST_F(AnimatorTest, TransformChangedTakesOnlyTheMaskedParts) {
    Rig rig = MakeRig();
    rig.root->SetPosition(Vector3f(4, 5, 6));
    rig.root->SetLocalScale(Vector3f(2, 2, 2));
    auto* state = const_cast<animation::AvatarStateRecord*>(rig.animator->GetStateRecord());
    // Setting the position and scale may already have reached the record, so it is put back to the
    // identity. What it holds afterwards comes from the calls below.
    state->m_AvatarX = math::xform();
    // 8 takes the scale alone: it becomes 2 while the position stays at 0.
    rig.animator->TransformChanged(8);
    EXPECT_EQ(state->m_AvatarX.t, math::float4(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(state->m_AvatarX.s.x, 2.0f);
    // 1 takes the position alone, and (4, 5, 6) follows.
    rig.animator->TransformChanged(1);
    EXPECT_EQ(state->m_AvatarX.t, math::float4(4, 5, 6, 0));
}

TEST_F(AnimatorTest, CullingByRenderersWithoutRenderersStaysInvisibleAndWritesNothing) {
    Rig rig = MakeRig();
    rig.animator->SetCullingMode(kAnimatorCullByRenderers);
    // The collection finds no renderer, and the animator turns invisible with it.
    rig.animator->RebindRenderers();
    EXPECT_FALSE(rig.animator->IsVisible());
    rig.animator->UpdateWithDelta(0.1f);
    // A visible animator would have moved the child to (1, 2, 3) in this update.
    EXPECT_EQ(rig.a->GetLocalPosition(), Vector3f(0, 0, 0));
    rig.animator->SetCullingMode(kAnimatorAlwaysAnimate);
    // Visibility is taken up again with the collection under the new mode, so the call follows
    // each change of mode.
    rig.animator->RebindRenderers();
    EXPECT_TRUE(rig.animator->IsVisible());
}

TEST_F(AnimatorTest, ControllerChangeClearsTheBindingsUntilNextUse) {
    Rig rig = MakeRig();
    ASSERT_TRUE(rig.animator->IsBound());
    // The controller tells the animators that use it, and they drop their bindings at once, since
    // those were built from the motion that has changed.
    m_Controller->OnMotionModified();
    EXPECT_FALSE(rig.animator->IsBound());
    // Binds again before it evaluates, so no frame is lost: the child gets its position in this
    // same update.
    rig.animator->UpdateWithDelta(0.1f);
    EXPECT_TRUE(rig.animator->IsBound());
    EXPECT_NEAR(rig.a->GetLocalPosition().x, 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, OnAnimatorMoveTakesOverAndTheAvatarFollowsTheTransform) {
    Rig rig = MakeRig();
    rig.go->AddComponentInternal(CreateObjectOfClass<Mover>(kMoverClassID));
    // Shows that the handler is found through the new component; without it the animator would not
    // hand the motion over.
    ASSERT_TRUE(rig.go->WillHandleMessage(EngineMessages::kOnAnimatorMove));
    rig.root->SetPosition(Vector3f(7, 0, -2));
    auto* state = const_cast<animation::AvatarStateRecord*>(rig.animator->GetStateRecord());
    // Set apart from the transform on purpose, so that the matching value after the update can
    // only have been taken from the transform.
    state->m_AvatarX.t = math::float4(0, 0, 0, 0);
    rig.animator->UpdateWithDelta(0.1f);
    // One update sends the message once.
    EXPECT_EQ(g_Moves, 1);
    EXPECT_EQ(rig.animator->GetStateRecord()->m_AvatarX.t, math::float4(7, 0, -2, 0));
    // The handler moves nothing, so the transform has to stay where the test put it.
    EXPECT_EQ(rig.root->GetPosition(), Vector3f(7, 0, -2));
}

// A generic animator without a root motion bone whose clip animates its own transform: the
// root takes the evaluated values whether root motion is applied or not, and the avatar root
// follows the transform.
TEST_F(AnimatorTest, RootValuesOfAGenericClipMoveTheAnimatorsTransform) {
    for (bool applyRootMotion : {false, true}) {
        SCOPED_TRACE(applyRootMotion);
        // The empty path makes the clip's position curve address the animator's own transform and
        // not the child.
        Rig rig =
            MakeRig(1, kAnimatorUpdateNormal, PositionClip(Vector3f(4, 5, 6), false, 0.0f, ""));
        rig.animator->SetApplyRootMotion(applyRootMotion);
        rig.animator->UpdateWithDelta(0.1f);
        EXPECT_EQ(rig.root->GetLocalPosition(), Vector3f(4, 5, 6));
        // The avatar root takes over the place the transform was given, so the two agree after the
        // frame.
        EXPECT_EQ(rig.animator->GetStateRecord()->m_AvatarX.t, math::float4(4, 5, 6, 0));
        // This clip has no curve for the child, which therefore stays at the origin.
        EXPECT_EQ(rig.a->GetLocalPosition(), Vector3f(0, 0, 0));
        // The rig of the first pass must not stay in the update list while the second one runs.
        DestroyObjectHighLevel(rig.go);
    }
}

// Many animators evaluated and written as jobs on the scheduler's workers, each on its own
// hierarchy: 40 make three slices of animators (an uneven last one). Every fifth runs on
// unscaled time: a batch with a longer unscaled step moves those five times as far.
TEST_F(AnimatorTest, AnimatorsUpdateAsJobsOnTheWorkers) {
    // The scheduler exists before the first update, so the passes have workers to hand their
    // slices to.
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    std::vector<Rig> rigs;
    // Indices 4, 9 and so on up to 39 run on unscaled time: 8 of the 40.
    for (int i = 0; i < 40; ++i)
        rigs.push_back(
            MakeRig(2, i % 5 == 4 ? kAnimatorUpdateUnscaledTime : kAnimatorUpdateNormal));
    TimeManager& time = GetTimeManager();
    // Gives the first frame a known start, so each of the three frames has a step of 0.05.
    time.SetTime(0.0);
    for (int frame = 1; frame <= 3; ++frame) {
        time.SetTime(frame * 0.05);
        GetPlayerLoopCallbacks().slots[kAnimatorFirstPass]();
        GetPlayerLoopCallbacks().slots[kAnimatorSecondPass]();
    }
    // The test's time manager advances game time only: the unscaled animators stand still.
    for (size_t i = 0; i < rigs.size(); ++i) {
        // Holds for the unscaled ones as well: with a step of 0 they are still evaluated and
        // written, and the clip is constant.
        EXPECT_NEAR(rigs[i].a->GetLocalPosition().x, 1.0f, 1e-6f);
        AnimatorStateInfo info;
        ASSERT_TRUE(rigs[i].animator->GetCurrentStateInfo(0, true, info));
        // The unscaled ones are left out, since their time has had no reason to advance.
        if (i % 5 != 4)
            EXPECT_GT(info.m_NormalizedTime, 0.0f);
    }
    std::vector<Animator*> animators;
    std::vector<float> before;
    for (const Rig& rig : rigs) {
        animators.push_back(rig.animator);
        AnimatorStateInfo info;
        ASSERT_TRUE(rig.animator->GetCurrentStateInfo(0, true, info));
        // The animators stand at different times by now, so each one's progress is measured from
        // its own value.
        before.push_back(info.m_NormalizedTime);
    }
    // The steps are 0.05 and 0.25, a ratio of five.
    Animator::BatchUpdate(animators.data(), uint32_t(animators.size()), 0.05f, true, true, 0.25f);
    AnimatorStateInfo first;
    ASSERT_TRUE(rigs[0].animator->GetCurrentStateInfo(0, true, first));
    // Animator 0 runs on normal time and supplies the measure for all the others.
    const float step = first.m_NormalizedTime - before[0];
    // With a step of 0 the comparison below would hold for animators that do not move at all.
    ASSERT_GT(step, 0.0f);
    for (size_t i = 0; i < rigs.size(); ++i) {
        AnimatorStateInfo info;
        ASSERT_TRUE(rigs[i].animator->GetCurrentStateInfo(0, true, info));
        EXPECT_NEAR(info.m_NormalizedTime - before[i], i % 5 == 4 ? 5.0f * step : step, 1e-4f)
            << "animator " << i;
    }
    // Taken down by the test that created it, once the updates are done.
    DestroyJobScheduler();
}

// A generic avatar whose bone "a" is its root motion bone: the clip carries "a" from
// (2, 0, 1) to (2, 0, 3) over its second and its motion from 0 to (0, 0, 2). The animator
// moves by the motion and the bone keeps its place relative to it; without root motion
// applied the animator stays and the bone still keeps that place.
TEST_F(AnimatorTest, RootMotionBoneMovesTheAnimatorOnceNotTheBoneAsWell) {
    // Builds the avatar and the clip by hand, since the shared fixture clip has no motion curves.
    // The chain holds both constants until they have been written and read back.
    memory::ChainedAllocator chain(8192);
    auto* s = memory::Construct<skeleton::Skeleton>(chain);
    auto* nodes = memory::ConstructArray<skeleton::Node>(chain, 2);
    auto* ids = memory::ConstructArray<uint32_t>(chain, 2);
    nodes[0].m_ParentId = -1;
    nodes[1].m_ParentId = 0;
    ids[1] = PathHash("a");
    s->m_Count = 2;
    s->m_Node.Set(nodes);
    s->m_ID.Set(ids);
    auto* pose = memory::Construct<skeleton::SkeletonPose>(chain, 16);
    pose->m_Count = 2;
    pose->m_X.Set(memory::ConstructArray<math::xform>(chain, 2, 16));
    // The one skeleton and the one pose are passed for several roles, there is no human part, and
    // node 1 is named as the root motion bone.
    animation::AvatarConstant* c =
        animation::BuildAvatarConstant(s, pose, pose, nullptr, s, 1, math::xform{}, chain);
    Avatar* avatar = AvatarFromConstant(*c, chain);
    ASSERT_NE(avatar->GetConstant(), nullptr);
    ASSERT_EQ(avatar->GetConstant()->m_RootMotionBoneIndex, 1);

    auto* muscle = memory::Construct<animation::ClipMuscleConstant>(chain, 16);
    auto* clip = memory::Construct<animation::Clip>(chain, 4);
    // Two frames of six curves: the first three are the position of "a", the last three the
    // motion. Frame 0 is (2, 0, 1) with (0, 0, 0), frame 1 is (2, 0, 3) with (0, 0, 2).
    const float frames[12] = {2, 0, 1, 0, 0, 0, 2, 0, 3, 0, 0, 2};
    animation::DenseClip& dense = clip->m_DenseClip;
    dense.m_FrameCount = 2;
    dense.m_CurveCount = 6;
    // One sample a second, so the two frames span exactly the second up to the stop time.
    dense.m_SampleRate = 1.0f;
    // Must equal frames times curves: 2 x 6 = 12.
    dense.m_SampleArraySize = 12;
    dense.m_SampleArray.Set(memory::ConstructArray<float>(chain, 12));
    std::memcpy(dense.m_SampleArray.Get(), frames, sizeof frames);
    muscle->m_Clip.Set(clip);
    muscle->m_StopTime = 1.0f;
    // The first three entries name curves 3, 4 and 5 of the clip.
    for (int32_t k = 0; k < 3; ++k)
        muscle->m_IndexArray[k] = 3 + k; // the motion's translation
    // The motion's value at the stop time, equal to the last three numbers of the second frame.
    muscle->m_MotionStopX.t = math::float4(0, 0, 2, 0);
    // One position binding covers curves 0 to 2. The motion curves have no binding and are reached
    // only through the index array.
    GenericBinding binding;
    binding.path = PathHash("a");
    binding.attribute = kBindPosition;
    binding.classID = 4;
    m_Clip = ClipFromMuscle(*muscle, chain, &binding, 1);

    for (bool apply : {true, false}) {
        Rig rig = MakeRig(1, kAnimatorUpdateNormal, m_Clip);
        // MakeRig has already bound the animator without an avatar, so the avatar and the root
        // motion setting are followed by another awake call.
        rig.animator->SetAvatar(avatar->GetInstanceID());
        rig.animator->SetApplyRootMotion(apply);
        rig.animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_TRUE(rig.animator->EnsureBound());
        for (int frame = 0; frame < 3; ++frame)
            rig.animator->UpdateWithDelta(0.1f);
        // Three steps of 0.1 reach 0.3 seconds, and the motion covers 2 units a second: 0.6 when
        // applied, 0 when not.
        EXPECT_NEAR(rig.root->GetPosition().z, apply ? 0.6f : 0.0f, 1e-5f) << apply;
        const Vector3f bone = rig.a->GetLocalPosition();
        EXPECT_NEAR(bone.x, 2.0f, 1e-5f) << apply;
        // At 0.3 seconds the clip has the bone at z = 1 + 0.6 = 1.6. Taking the motion's 0.6 off
        // leaves 1 in both runs; left in, the bone would move twice with root motion applied.
        EXPECT_NEAR(bone.z, 1.0f, 1e-5f) << apply;
        DestroyObjectHighLevel(rig.go);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

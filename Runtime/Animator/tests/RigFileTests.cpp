// Rigs from serialized files written by the project's writer and loaded by the persistent
// manager, animated through the player loop's animator slots: a generic clip moves its
// transform; a humanoid's avatar binds the humanoid's transforms, and its evaluated pose
// stands every bone at its default place with the body's centre of mass at the root, and a
// muscle curve bends the knee.
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/MuscleClipPose.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/Avatar.h"
#include "Animator/SkeletonPathHash.h"
#include "AnimatorRigFixture.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/LazyPtr.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Files/FileUtilities.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Player/PlayerLoop.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TransferFlags.h"
#include "SerializedFileWriter.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;
using namespace animatortest;

// A small humanoid (no chest, neck, shoulders, toes, eyes or jaw) below the root, and the
// prop "a" the controller's clip holds at (1, 2, 3).
struct HumanoidBone {
    const char* path;
    int32_t parent;
    Vector3f t;
    int32_t bone;
};
const HumanoidBone kBones[] = {
    {"", -1, {0, 0, 0}, -1},
    {"Hips", 0, {0, 1, 0}, human::kHips},
    {"Hips/LeftUpperLeg", 1, {-0.1f, -0.05f, 0}, human::kLeftUpperLeg},
    {"Hips/RightUpperLeg", 1, {0.1f, -0.05f, 0}, human::kRightUpperLeg},
    {"Hips/LeftUpperLeg/LeftLowerLeg", 2, {0, -0.45f, 0}, human::kLeftLowerLeg},
    {"Hips/RightUpperLeg/RightLowerLeg", 3, {0, -0.45f, 0}, human::kRightLowerLeg},
    {"Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", 4, {0, -0.45f, 0}, human::kLeftFoot},
    {"Hips/RightUpperLeg/RightLowerLeg/RightFoot", 5, {0, -0.45f, 0}, human::kRightFoot},
    {"Hips/Spine", 1, {0, 0.2f, 0}, human::kSpine},
    {"Hips/Spine/Head", 8, {0, 0.5f, 0}, human::kHead},
    {"Hips/Spine/LeftUpperArm", 8, {-0.2f, 0.35f, 0}, human::kLeftUpperArm},
    {"Hips/Spine/RightUpperArm", 8, {0.2f, 0.35f, 0}, human::kRightUpperArm},
    {"Hips/Spine/LeftUpperArm/LeftLowerArm", 10, {-0.3f, 0, 0}, human::kLeftLowerArm},
    {"Hips/Spine/RightUpperArm/RightLowerArm", 11, {0.3f, 0, 0}, human::kRightLowerArm},
    {"Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand", 12, {-0.25f, 0, 0}, human::kLeftHand},
    {"Hips/Spine/RightUpperArm/RightLowerArm/RightHand", 13, {0.25f, 0, 0}, human::kRightHand},
};
constexpr uint32_t kHumanCount = sizeof(kBones) / sizeof(kBones[0]);
constexpr uint32_t kNodeCount = kHumanCount + 1; // and "a"

// The centre of mass of the humanoid's bones at positions p (node order of kBones): bone
// centres and masses as the human retargeting takes them (the left forearm's centre is the
// midpoint of the upper arm and the hand).
Vector3f CentreOfMass(const std::vector<Vector3f>& p) {
    auto mid = [&p](uint32_t a, uint32_t b) { return (p[a] + p[b]) * 0.5f; };
    const struct {
        float mass;
        Vector3f centre;
    } parts[] = {
        {12.0f, (p[2] + p[3] + p[8]) / 3.0f},
        {10.0f, mid(2, 4)},
        {10.0f, mid(3, 5)},
        {4.0f, mid(4, 6)},
        {4.0f, mid(5, 7)},
        {0.8f, p[6]},
        {0.8f, p[7]},
        {2.5f, p[8] * 0.1f + (p[10] + p[11]) * 0.45f},
        {4.0f, p[9]},
        {2.0f, mid(10, 12)},
        {2.0f, mid(11, 13)},
        {1.5f, mid(10, 14)},
        {1.5f, mid(13, 15)},
        {0.5f, p[14]},
        {0.5f, p[15]},
    };
    Vector3f centre(0, 0, 0);
    float mass = 0.0f;
    for (const auto& part : parts) {
        centre = centre + part.centre * part.mass;
        mass += part.mass;
    }
    return centre / mass;
}

class RigFileTest : public EngineWorldTest {
protected:
    static constexpr const char* kFile = "rig.assets";

    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule(), &TimeModule()};
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        options.shutdown = [] {
            Object* time = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        };
        return options;
    }
    void SetUp() override {
        EngineWorldTest::SetUp();
        if (GetPersistentManager() == nullptr) {
            CreatePersistentManager();
            m_OwnsManager = true;
        }
        char pattern[] = "/tmp/animator-rig-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_PreviousDirectory = GetCurrentDirectory();
        SetCurrentDirectory(m_Folder);
    }
    void TearDown() override {
        if (m_Rig != nullptr)
            DestroyObjectHighLevel(m_Rig);
        if (Object* loaded = FindObjectByInstanceIDNoLock(IDInFile(1)))
            DestroySingleObject(loaded);
        SetCurrentDirectory(m_PreviousDirectory);
        const std::string remove = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(std::system(remove.c_str()), 0);
        if (m_OwnsManager)
            DestroyPersistentManager();
        EngineWorldTest::TearDown();
    }
    PersistentManager& Manager() { return *GetPersistentManager(); }
    int IDInFile(int pathID) { return Manager().InstanceIDFromPathAndLocalID(kFile, pathID); }
    // The object's bytes as a file of that name holds them.
    std::vector<uint8_t> Encode(Object& object) {
        serialized_file_writer::SerializedFileWriter empty;
        std::vector<uint8_t> header = empty.Build();
        Manager().LoadMemoryStream(kFile, {header.data()}, 0, header.size());
        Manager().PushActiveFile(Manager().InsertPathName(kFile, false));
        std::vector<uint8_t> bytes;
        WriteObjectToBytes(object, bytes, kTransferReadWriteFromSerializedFile);
        Manager().PopActiveFile();
        Manager().UnloadStream(kFile);
        return bytes;
    }

    // The humanoid's avatar: its skeleton is also the human skeleton; "a" is not human.
    Avatar* HumanoidAvatar() {
        auto skeletonOf = [this](uint32_t n) {
            auto* s = memory::Construct<skeleton::Skeleton>(m_Chain);
            auto* nodes = memory::ConstructArray<skeleton::Node>(m_Chain, n);
            auto* ids = memory::ConstructArray<uint32_t>(m_Chain, n);
            for (uint32_t i = 0; i < n; ++i) {
                nodes[i].m_ParentId = i < kHumanCount ? kBones[i].parent : 0;
                ids[i] = i < kHumanCount ? PathHash(kBones[i].path) : PathHash("a");
            }
            s->m_Count = n;
            s->m_Node.Set(nodes);
            s->m_ID.Set(ids);
            return s;
        };
        auto poseOf = [this](uint32_t n) {
            auto* pose = memory::Construct<skeleton::SkeletonPose>(m_Chain, 16);
            pose->m_Count = n;
            pose->m_X.Set(memory::ConstructArray<math::xform>(m_Chain, n, 16));
            for (uint32_t i = 0; i < n && i < kHumanCount; ++i)
                pose->m_X[i].t = math::float4(kBones[i].t.x, kBones[i].t.y, kBones[i].t.z, 0);
            return pose;
        };
        auto* h = memory::Construct<human::Human>(m_Chain, 16);
        human::Human::Construct(*h);
        h->m_Skeleton.Set(skeletonOf(kHumanCount));
        h->m_SkeletonPose.Set(poseOf(kHumanCount));
        for (uint32_t i = 0; i < kHumanCount; ++i)
            if (kBones[i].bone >= 0)
                h->m_HumanBoneIndex[kBones[i].bone] = int32_t(i);
        // With the index arrays between the two skeletons, as a stored avatar holds them.
        animation::AvatarConstant* c = animation::BuildAvatarConstant(
            skeletonOf(kNodeCount), poseOf(kNodeCount), poseOf(kNodeCount), h, nullptr, -1,
            math::xform{}, m_Chain);
        return AvatarFromConstant(*c, m_Chain);
    }

    // The rig's transforms, named as the avatar's paths, each at the origin of its parent.
    std::vector<Transform*> Transforms() {
        std::vector<Transform*> out;
        for (uint32_t i = 0; i < kNodeCount; ++i) {
            std::string path = i < kHumanCount ? kBones[i].path : "a";
            const std::string name = i == 0 ? "walker" : path.substr(path.rfind('/') + 1);
            GameObject* go = CreateGameObject(name.c_str(), "Transform", nullptr);
            auto* t = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
            if (i > 0)
                t->SetParent(out[i < kHumanCount ? uint32_t(kBones[i].parent) : 0]);
            out.push_back(t);
        }
        m_Rig = out[0]->GetGameObjectPtr();
        return out;
    }

    memory::ChainedAllocator m_Chain{16384};
    GameObject* m_Rig = nullptr;
    std::string m_Folder;
    std::string m_PreviousDirectory;
    bool m_OwnsManager = false;
};

TEST_F(RigFileTest, AvatarFromAFileStandsTheHumanoidInItsDefaultPose) {
    Avatar* source = HumanoidAvatar();
    ASSERT_TRUE(source->IsHuman());
    serialized_file_writer::SerializedFileWriter writer;
    writer.AddObject(1, ClassID_Avatar, Encode(*source));
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + kFile));
    auto* avatar = dynamic_cast<Avatar*>(ResolveInstanceID(IDInFile(1)));
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(avatar, source);
    EXPECT_TRUE(avatar->IsPersistent());
    EXPECT_STREQ(avatar->GetName(), "rig");
    ASSERT_TRUE(avatar->IsHuman());

    std::vector<Transform*> t = Transforms();
    AnimatorController* controller = ControllerPlaying(1, PositionClip(Vector3f(1, 2, 3)));
    EngineLogCapture log;
    auto* animator =
        static_cast<Animator*>(AddComponent(*m_Rig, ClassID_Animator, nullptr, nullptr));
    animator->SetAvatar(avatar->GetInstanceID());
    animator->SetController(controller->GetInstanceID());
    animator->SetEnabled(true);
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(animator->EnsureBound());
    // Three frames through the player loop's animator slots.
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    TimeManager& time = GetTimeManager();
    time.SetTime(1.0);
    for (int frame = 1; frame <= 3; ++frame) {
        time.SetTime(1.0 + 0.1 * frame);
        loop.slots[kAnimatorFirstPass]();
        loop.slots[kAnimatorSecondPass]();
    }
    EXPECT_EQ(log.Logs().size(), 0u);

    const Vector3f prop = t[kHumanCount]->GetLocalPosition();
    EXPECT_NEAR(prop.x, 1.0f, 1e-5f);
    EXPECT_NEAR(prop.y, 2.0f, 1e-5f);
    EXPECT_NEAR(prop.z, 3.0f, 1e-5f);
    // Zero muscles: every bone below the hips keeps its default place and turns not at all.
    for (uint32_t i = 2; i < kHumanCount; ++i) {
        const Vector3f p = t[i]->GetLocalPosition();
        EXPECT_NEAR(p.x, kBones[i].t.x, 1e-5f) << kBones[i].path;
        EXPECT_NEAR(p.y, kBones[i].t.y, 1e-5f) << kBones[i].path;
        EXPECT_NEAR(p.z, kBones[i].t.z, 1e-5f) << kBones[i].path;
        EXPECT_NEAR(std::fabs(t[i]->GetLocalRotation().w), 1.0f, 1e-5f) << kBones[i].path;
    }
    // The body's centre of mass stands at the root: the hips sit at their default place less
    // the default pose's centre of mass, which lies 0.225 / 56.1 to the right (the left
    // forearm's centre rule).
    std::vector<Vector3f> defaults(kHumanCount, Vector3f(0, 0, 0));
    for (uint32_t i = 1; i < kHumanCount; ++i)
        defaults[i] = defaults[uint32_t(kBones[i].parent)] + kBones[i].t;
    const Vector3f centre = CentreOfMass(defaults);
    const Vector3f hips = t[1]->GetPosition();
    EXPECT_NEAR(hips.x, -centre.x, 1e-5f);
    EXPECT_NEAR(hips.x, -0.225f / 56.1f, 1e-5f);
    EXPECT_NEAR(hips.y, 1.0f - centre.y, 1e-5f);
    EXPECT_NEAR(hips.z, 0.0f, 1e-5f);
    // The feet stand where the legs put them.
    EXPECT_NEAR(t[6]->GetPosition().y, hips.y - 0.95f, 1e-5f);
    EXPECT_NEAR(t[7]->GetPosition().x, hips.x + 0.1f, 1e-5f);
}

TEST_F(RigFileTest, GenericClipFromAFileMovesItsTransform) {
    AnimationClip* source = PositionClip(Vector3f(1, 2, 3));
    serialized_file_writer::SerializedFileWriter writer;
    writer.AddObject(1, ClassID_AnimationClip, Encode(*source));
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + kFile));
    auto* clip = dynamic_cast<AnimationClip*>(ResolveInstanceID(IDInFile(1)));
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip, source);
    EXPECT_TRUE(clip->IsPersistent());

    GameObject* go = CreateGameObject("walker", "Transform", nullptr);
    m_Rig = go;
    auto* root = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
    auto* a = static_cast<Transform*>(
        CreateGameObject("a", "Transform", nullptr)->QueryComponentExactClass(Transform::kClassID));
    a->SetParent(root);
    AnimatorController* controller = ControllerPlaying(1, clip);
    EngineLogCapture log;
    auto* animator = static_cast<Animator*>(AddComponent(*go, ClassID_Animator, nullptr, nullptr));
    animator->SetController(controller->GetInstanceID());
    animator->SetEnabled(true);
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    TimeManager& time = GetTimeManager();
    time.SetTime(1.0);
    time.SetTime(1.1);
    loop.slots[kAnimatorFirstPass]();
    loop.slots[kAnimatorSecondPass]();
    EXPECT_NEAR(a->GetLocalPosition().x, 1.0f, 1e-6f);
    EXPECT_NEAR(a->GetLocalPosition().y, 2.0f, 1e-6f);
    EXPECT_NEAR(a->GetLocalPosition().z, 3.0f, 1e-6f);
    EXPECT_EQ(log.Logs().size(), 0u);
}

// The same humanoid animated by a muscle: "Left Lower Leg Stretch" (muscle 21, on the lower
// leg's z) at 1. The lower leg has no axes, so its rotation is normalise(0, 0, 1, 1), a quarter
// turn about z: the foot comes to lie 0.45 beside the knee instead of below it.
TEST_F(RigFileTest, AMuscleCurveBendsTheKneeOfTheHumanoidFromAFile) {
    Avatar* source = HumanoidAvatar();
    serialized_file_writer::SerializedFileWriter writer;
    writer.AddObject(1, ClassID_Avatar, Encode(*source));
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + kFile));
    auto* avatar = dynamic_cast<Avatar*>(ResolveInstanceID(IDInFile(1)));
    ASSERT_NE(avatar, nullptr);

    memory::ChainedAllocator chain(8192);
    auto* muscle = memory::Construct<animation::ClipMuscleConstant>(chain, 16);
    auto* clip = memory::Construct<animation::Clip>(chain, 4);
    const float values[4] = {1, 2, 3, 1};
    clip->m_ConstantClip.dataSize = 4;
    clip->m_ConstantClip.data.Set(memory::ConstructArray<float>(chain, 4));
    for (uint32_t k = 0; k < 4; ++k)
        clip->m_ConstantClip.data[k] = values[k];
    muscle->m_Clip.Set(clip);
    muscle->m_StopTime = 1.0f;
    muscle->m_IndexArray[animation::kMuscleChannel + 21] = 3;
    GenericBinding binding;
    binding.path = PathHash("a");
    binding.attribute = kBindPosition;
    binding.classID = 4;
    AnimationClip* bend = ClipFromMuscle(*muscle, chain, &binding, 1);

    std::vector<Transform*> t = Transforms();
    AnimatorController* controller = ControllerPlaying(1, bend, true);
    EngineLogCapture log;
    auto* animator =
        static_cast<Animator*>(AddComponent(*m_Rig, ClassID_Animator, nullptr, nullptr));
    animator->SetAvatar(avatar->GetInstanceID());
    animator->SetController(controller->GetInstanceID());
    animator->SetEnabled(true);
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(animator->EnsureBound());
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    TimeManager& time = GetTimeManager();
    time.SetTime(1.0);
    for (int frame = 1; frame <= 3; ++frame) {
        time.SetTime(1.0 + 0.1 * frame);
        loop.slots[kAnimatorFirstPass]();
        loop.slots[kAnimatorSecondPass]();
    }
    EXPECT_EQ(log.Logs().size(), 0u);
    const Quaternionf knee = t[4]->GetLocalRotation();
    EXPECT_NEAR(knee.x, 0.0f, 1e-5f);
    EXPECT_NEAR(knee.y, 0.0f, 1e-5f);
    EXPECT_NEAR(knee.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(knee.w, std::sqrt(0.5f), 1e-5f);
    const Vector3f footFromKnee = t[6]->GetPosition() - t[4]->GetPosition();
    EXPECT_NEAR(footFromKnee.x, 0.45f, 1e-5f);
    EXPECT_NEAR(footFromKnee.y, 0.0f, 1e-5f);
    // The other leg stays straight.
    const Vector3f rightFoot = t[7]->GetPosition() - t[5]->GetPosition();
    EXPECT_NEAR(rightFoot.x, 0.0f, 1e-5f);
    EXPECT_NEAR(rightFoot.y, -0.45f, 1e-5f);
    // The body moved so that its centre of mass, bent knee and all, stands at the root again.
    std::vector<Vector3f> now;
    for (uint32_t i = 0; i < kHumanCount; ++i)
        now.push_back(t[i]->GetPosition());
    const Vector3f centre = CentreOfMass(now);
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-5f);
    EXPECT_LT(t[1]->GetPosition().x, -0.225f / 56.1f - 0.01f) << "the hips moved left";
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// Skinned cloth with real Bullet cloth in the cloth scenes and the skinned mesh renderer's own
// CPU skinning: the written-back vertices stay within their distances of the skinned ones
// (rotated into the root's frame) and reach the renderer's buffer, the fade from 0 after
// enabling, a swapped mesh rebuilt at the next input, the coefficients' growth and byte form,
// the root's drag and inertia, and the frame's cloth step running one job per cloth scene on
// the job scheduler's workers.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Jobs/JobScheduler.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/VertexBuffer.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/SkinnedCloth.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

RecordingGfxDevice* g_Device = nullptr;

// Two processors: eight cloth-scene slots.
class TwoProcessors final : public NullGfxPlatformServices {
public:
    int GetProcessorCount() override { return 2; }
};
TwoProcessors g_Platform;

float Distance(const Vector3f& a, const Vector3f& b) {
    const Vector3f d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class SkinnedClothTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&MeshesModule(), &PhysicsModule()};
        options.installServices = [] {
            GfxPlatformServicesSlot().Install(&g_Platform);
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
            GfxPlatformServicesSlot().Reset();
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        CreateJobScheduler();
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        SetManagerInContext(kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        SetManagerInContext(kPhysicsManager, nullptr);
        DestroyJobScheduler();
        m_World.reset();
    }

    // An n x n grid 0.1 apart in the xz plane, normals (0, normalY, 0), every vertex on bone 0.
    // Facing down, the default collision sphere (above) lets gravity pull the cloth away.
    static Mesh* SkinnedSheet(int n, float normalY = -1.0f) {
        std::vector<Vector3f> p, up;
        std::vector<std::uint32_t> idx;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                p.push_back(Vector3f(float(c) * 0.1f, 0, float(r) * 0.1f));
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c) {
                const auto i = std::uint32_t(r * n + c);
                const auto right = i + 1, down = i + std::uint32_t(n);
                idx.insert(idx.end(), {i, down, right, right, down, down + 1});
            }
        up.assign(p.size(), Vector3f(0, normalY, 0));
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        EXPECT_TRUE(mesh->SetVertices(p.data(), int(p.size())));
        EXPECT_TRUE(mesh->SetNormals(up.data(), int(up.size())));
        EXPECT_TRUE(mesh->SetTriangles(idx.data(), int(idx.size()), 0, kMeshTopologyTriangles));
        mesh->GetBindPose().assign(1, Matrix4x4f().SetIdentity());
        mesh->GetBoneNameHashes().assign(1, 0);
        std::vector<BoneInfluence> skin(p.size(), BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
        EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), int(skin.size())));
        mesh->RecalculateBounds();
        return mesh;
    }

    struct Rig {
        GameObject* go = nullptr;
        SkinnedMeshRenderer* renderer = nullptr;
        SkinnedCloth* cloth = nullptr;
        Transform* root = nullptr;
        Transform* bone = nullptr;
    };
    // A renderer whose own transform is the root (at `rootAt`, turned `rootTurn`), its one
    // bone at `boneAt`, and the skinned cloth it brings.
    static Rig MakeRig(Mesh* mesh, const Vector3f& rootAt, const Quaternionf& rootTurn,
                       const Vector3f& boneAt) {
        Rig rig;
        rig.go = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        rig.root = static_cast<Transform*>(rig.go->GetTransformComponent());
        rig.root->SetPosition(rootAt);
        rig.root->SetRotation(rootTurn);
        rig.renderer = static_cast<SkinnedMeshRenderer*>(
            rig.go->QueryComponentExactClass(SkinnedMeshRenderer::kClassID));
        GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
        rig.bone = static_cast<Transform*>(bone->GetTransformComponent());
        rig.bone->SetPosition(boneAt);
        rig.renderer->SetBones({rig.bone->GetInstanceID()});
        rig.renderer->SetQuality(1);
        rig.renderer->SetMesh(mesh->GetInstanceID());
        rig.cloth =
            static_cast<SkinnedCloth*>(AddComponentByName(*rig.go, "SkinnedCloth", nullptr));
        if (rig.cloth != nullptr)
            rig.cloth->AwakeFromLoad(kDefaultAwakeFromLoad);
        rig.renderer->OnBecameVisible();
        return rig;
    }

    // One frame: the late update, then the loop's cloth step.
    void Frame(Rig& rig, float dt) {
        rig.cloth->LateUpdateAt(dt, 1.0f / dt);
        m_Manager->UpdateClothAt(dt);
    }

    // The renderer's skinned positions and normals (CPU copy).
    static std::vector<Vector3f> Channel(const Rig& rig, int channel) {
        const VertexData& data = rig.renderer->GetMesh()->GetVertexData();
        const std::size_t stride = data.GetStream(0).stride;
        const std::size_t offset = data.GetChannel(channel).offset;
        const std::vector<std::uint8_t>& bytes = rig.renderer->GetCPUVertices();
        std::vector<Vector3f> out(bytes.size() / stride);
        for (std::size_t i = 0; i < out.size(); ++i)
            std::memcpy(&out[i], bytes.data() + i * stride + offset, sizeof(Vector3f));
        return out;
    }
    // Where the skinning puts mesh vertex i for the cloth: the bone's offset, relative to the
    // root, turned into the root's frame.
    static Vector3f Skinned(Mesh& mesh, int i, const Vector3f& rootAt, const Quaternionf& turn,
                            const Vector3f& boneAt) {
        std::vector<Vector3f> p(std::size_t(mesh.GetVertexCount()));
        mesh.GetVertexPositions(p.data());
        Matrix3x3f back;
        QuaternionToMatrix(Conjugate(turn), back);
        return back.MultiplyVector3(p[std::size_t(i)] + boneAt - rootAt);
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

const Vector3f kRootAt(1, 2, 3);
const Vector3f kBoneAt(1, 2.5f, 3);
// A quarter turn about y: written-back vertices that were not turned back land metres away.
const Quaternionf kTurn(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));

TEST_F(SkinnedClothTest, TheSkinnedMeshDrivesTheClothWithinItsDistances) {
    // Facing up: the default collision sphere lies below the surface, against gravity.
    Mesh* mesh = SkinnedSheet(8, 1.0f);
    Rig rig = MakeRig(mesh, kRootAt, kTurn, kBoneAt);
    ASSERT_NE(rig.cloth, nullptr);
    ASSERT_NE(rig.cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(rig.renderer->GetCloth(), static_cast<void*>(rig.cloth));
    ASSERT_EQ(rig.cloth->GetSimulatedVertexCount(), 64u);
    const DynamicArray<std::uint16_t>& map = rig.cloth->GetVertexMap();
    ASSERT_EQ(map.size(), 64u);
    // By mesh row: row 0 may not move, rows 1-3 keep the defaults (0.05 and the sphere behind
    // the surface), rows 4-7 have no sphere.
    std::vector<ClothConstrainCoefficients> c(64);
    auto rowOf = [](int meshVertex) { return meshVertex / 8; };
    for (int i = 0; i < 64; ++i) {
        ClothConstrainCoefficients& k = c[map[std::uint32_t(i)]];
        if (rowOf(i) == 0)
            k.maxDistance = 0.0f;
        else if (rowOf(i) >= 4)
            k.collisionSphereRadius = 0.0f;
    }
    rig.cloth->SetCoefficients(c);

    for (int f = 0; f < 60; ++f)
        Frame(rig, 0.02f);
    EXPECT_EQ(rig.cloth->GetFadeValue(), 1.0f);

    const std::vector<Vector3f> out = Channel(rig, kShaderChannelVertex);
    const std::vector<Vector3f> normals = Channel(rig, kShaderChannelNormal);
    ASSERT_EQ(out.size(), 64u);
    float largestFree = 0.0f;
    for (int i = 0; i < 64; ++i) {
        const Vector3f skinned = Skinned(*mesh, i, kRootAt, kTurn, kBoneAt);
        const float d = Distance(out[std::size_t(i)], skinned);
        EXPECT_LE(d, 0.05f + 1e-4f) << "vertex " << i;
        if (rowOf(i) == 0)
            EXPECT_LE(d, 1e-4f) << "pinned " << i;
        else if (rowOf(i) < 4)
            EXPECT_GE(out[std::size_t(i)].y, skinned.y - 1e-3f) << "behind the surface " << i;
        else
            largestFree = std::max(largestFree, d);
        EXPECT_NEAR(Distance(normals[std::size_t(i)], Vector3f(0, 0, 0)), 1.0f, 1e-3f);
    }
    // Gravity pulled the free rows out to their distance.
    EXPECT_GT(largestFree, 0.045f);

    // The uploaded buffer holds the written-back vertices.
    VBO* vbo = rig.renderer->GetSkinnedVBO();
    ASSERT_NE(vbo, nullptr);
    VertexStreamData mapped;
    ASSERT_TRUE(vbo->MapVertexStream(mapped, 0));
    EXPECT_EQ(std::memcmp(mapped.buffer, rig.renderer->GetCPUVertices().data(),
                          rig.renderer->GetCPUVertices().size()),
              0);
    vbo->UnmapVertexStream(0);
}

TEST_F(SkinnedClothTest, EnablingStartsPinnedAndOpensOverATenthOfASecond) {
    Mesh* mesh = SkinnedSheet(6);
    Rig rig = MakeRig(mesh, kRootAt, Quaternionf::identity(), kBoneAt);
    ASSERT_NE(rig.cloth->GetKitCloth(), nullptr);
    for (int f = 0; f < 30; ++f)
        Frame(rig, 0.02f);
    rig.cloth->SetEnabled(false);
    EXPECT_EQ(rig.renderer->GetCloth(), nullptr);
    rig.cloth->SetEnabled(true);
    EXPECT_EQ(rig.renderer->GetCloth(), static_cast<void*>(rig.cloth));
    EXPECT_EQ(rig.cloth->GetFadeValue(), 0.0f);
    EXPECT_EQ(rig.cloth->GetFadeTarget(), 1.0f);

    auto deviation = [&] {
        const std::vector<Vector3f> out = Channel(rig, kShaderChannelVertex);
        float largest = 0.0f;
        for (int i = 0; i < 36; ++i)
            largest = std::max(
                largest, Distance(out[std::size_t(i)],
                                  Skinned(*mesh, i, kRootAt, Quaternionf::identity(), kBoneAt)));
        return largest;
    };
    // Fade 0: every vertex on its skinned position.
    m_Manager->UpdateClothAt(0.02f);
    EXPECT_LE(deviation(), 1e-4f);
    // Half the fade time: half the distance.
    rig.cloth->LateUpdateAt(0.05f, 20.0f);
    EXPECT_FLOAT_EQ(rig.cloth->GetFadeValue(), 0.5f);
    for (int f = 0; f < 20; ++f)
        m_Manager->UpdateClothAt(0.02f);
    EXPECT_LE(deviation(), 0.025f + 1e-4f);
    EXPECT_GT(deviation(), 0.02f);
    rig.cloth->LateUpdateAt(0.06f, 1.0f / 0.06f);
    EXPECT_EQ(rig.cloth->GetFadeValue(), 1.0f);
    for (int f = 0; f < 20; ++f)
        m_Manager->UpdateClothAt(0.02f);
    EXPECT_GT(deviation(), 0.045f);
    EXPECT_LE(deviation(), 0.05f + 1e-4f);
}

TEST_F(SkinnedClothTest, ASwappedMeshIsRebuiltAtTheNextInput) {
    Rig rig = MakeRig(SkinnedSheet(4), kRootAt, Quaternionf::identity(), kBoneAt);
    ASSERT_EQ(rig.cloth->GetSimulatedVertexCount(), 16u);
    Frame(rig, 0.02f);
    Mesh* bigger = SkinnedSheet(5);
    rig.renderer->SetMesh(bigger->GetInstanceID());
    EXPECT_EQ(rig.cloth->GetSimulatedVertexCount(), 16u);
    Frame(rig, 0.02f);
    EXPECT_EQ(rig.cloth->GetSimulatedVertexCount(), 25u);
    EXPECT_EQ(rig.cloth->GetVertexMap().size(), 25u);
    EXPECT_EQ(rig.cloth->GetCoefficients().size(), 25u);
    EXPECT_EQ(Channel(rig, kShaderChannelVertex).size(), 25u);
}

TEST_F(SkinnedClothTest, CoefficientsGrowWithDefaultsAndKeepTheirEntries) {
    Rig rig = MakeRig(SkinnedSheet(3), kRootAt, Quaternionf::identity(), kBoneAt);
    EXPECT_EQ(rig.cloth->GetCoefficients().size(), 9u);
    rig.cloth->SetCoefficients({ClothConstrainCoefficients{0.3f, 0.1f, 0.2f, 0.4f}});
    const std::vector<ClothConstrainCoefficients>& c = rig.cloth->GetCoefficients();
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].maxDistance, 0.3f);
    EXPECT_EQ(c[0].maxDistanceBias, 0.1f);
    EXPECT_EQ(c[0].collisionSphereRadius, 0.2f);
    EXPECT_EQ(c[0].collisionSphereDistance, 0.4f);
    for (std::size_t i = 1; i < 9; ++i) {
        EXPECT_EQ(c[i].maxDistance, 0.05f);
        EXPECT_EQ(c[i].maxDistanceBias, 0.0f);
        EXPECT_EQ(c[i].collisionSphereRadius, 0.5f);
        EXPECT_EQ(c[i].collisionSphereDistance, 0.0f);
    }
}

TEST_F(SkinnedClothTest, TheByteFormEndsWithTheScalesAndTheCoefficients) {
    Rig rig = MakeRig(SkinnedSheet(2), kRootAt, Quaternionf::identity(), kBoneAt);
    rig.cloth->SetWorldVelocityScale(3.0f);
    rig.cloth->SetWorldAccelerationScale(4.0f);
    rig.cloth->SetCoefficients({ClothConstrainCoefficients{0.25f, 0.5f, 0.75f, 2.0f}});
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    rig.cloth->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // 2 scales, the count, 4 coefficients of 4 floats.
    const std::size_t tail = 4 * (2 + 1 + 16);
    ASSERT_GE(bytes.size(), tail);
    float f[2];
    std::int32_t count = 0;
    std::memcpy(f, bytes.data() + bytes.size() - tail, sizeof f);
    std::memcpy(&count, bytes.data() + bytes.size() - tail + 8, 4);
    EXPECT_EQ(f[0], 3.0f);
    EXPECT_EQ(f[1], 4.0f);
    EXPECT_EQ(count, 4);
    float first[4], second[4];
    std::memcpy(first, bytes.data() + bytes.size() - tail + 12, sizeof first);
    std::memcpy(second, bytes.data() + bytes.size() - tail + 28, sizeof second);
    EXPECT_EQ(first[0], 0.25f);
    EXPECT_EQ(first[1], 0.5f);
    EXPECT_EQ(first[2], 0.75f);
    EXPECT_EQ(first[3], 2.0f);
    EXPECT_EQ(second[0], 0.05f);
    EXPECT_EQ(second[2], 0.5f);
    rig.cloth->Reset();
    EXPECT_EQ(rig.cloth->GetWorldVelocityScale(), 0.5f);
    EXPECT_EQ(rig.cloth->GetWorldAccelerationScale(), 1.0f);
}

TEST_F(SkinnedClothTest, AMovingRootAddsDragAndAStartingOneInertiaForOneFrame) {
    Rig rig = MakeRig(SkinnedSheet(3), Vector3f(0, 0, 0), Quaternionf::identity(), kBoneAt);
    const float dt = 0.02f, k = 1.0f / dt;
    // At rest: nothing.
    rig.cloth->LateUpdateAt(dt, k);
    EXPECT_EQ(rig.cloth->GetLastAcceleration().x, 0.0f);
    // Root at 1 m/s along x from now on: n = -1 (previous - current) x k.
    struct Row {
        float expectedX;
    };
    const Row rows[] = {
        {-0.5f * 1.0f - (0.0f - -1.0f) * k}, // drag n|n| x 0.5 and the inertia of starting
        {-0.5f},                             // constant speed: drag only
        {-0.5f},
    };
    for (std::size_t f = 0; f < 3; ++f) {
        rig.root->SetPosition(Vector3f(dt * float(f + 1), 0, 0));
        rig.cloth->LateUpdateAt(dt, k);
        EXPECT_NEAR(rig.cloth->GetLastAcceleration().x, rows[f].expectedX, 1e-3f) << "frame " << f;
        EXPECT_NEAR(rig.cloth->GetRootVelocityTerm().x, -1.0f, 1e-4f);
        EXPECT_EQ(rig.cloth->GetLastAcceleration().y, 0.0f);
    }
}

TEST_F(SkinnedClothTest, EachClothSceneIsOneJobAndEmptyScenesGo) {
    EXPECT_EQ(GetClothSceneSlotCount(), 8);
    Rig a = MakeRig(SkinnedSheet(6), kRootAt, kTurn, kBoneAt);
    Rig b = MakeRig(SkinnedSheet(6), kRootAt + Vector3f(5, 0, 0), Quaternionf::identity(),
                    kBoneAt + Vector3f(5, 0, 0));
    ASSERT_NE(GetClothScene(0), nullptr);
    ASSERT_NE(GetClothScene(1), nullptr);
    EXPECT_EQ(GetClothScene(0)->GetClothCount(), 1);
    EXPECT_EQ(GetClothScene(1)->GetClothCount(), 1);
    ASSERT_NE(GetJobScheduler(), nullptr);
    for (int f = 0; f < 40; ++f) {
        a.cloth->LateUpdateAt(0.02f, 50.0f);
        b.cloth->LateUpdateAt(0.02f, 50.0f);
        m_Manager->UpdateClothAt(0.02f);
    }
    // Both were stepped and written back (gravity pulled them to their distance).
    for (Rig* rig : {&a, &b}) {
        const std::vector<Vector3f> out = Channel(*rig, kShaderChannelVertex);
        const Quaternionf turn = rig == &a ? kTurn : Quaternionf::identity();
        const Vector3f shift = rig == &a ? Vector3f(0, 0, 0) : Vector3f(5, 0, 0);
        float largest = 0.0f;
        for (int i = 0; i < 36; ++i)
            largest = std::max(largest, Distance(out[std::size_t(i)],
                                                 Skinned(*rig->renderer->GetMesh(), i,
                                                         kRootAt + shift, turn, kBoneAt + shift)));
        EXPECT_GT(largest, 0.04f);
        EXPECT_LE(largest, 0.05f + 1e-4f);
    }
    // The scene's gravity for its step: the manager's, times fixed step / smoothed frame time.
    m_Manager->UpdateClothAt(4.02f); // smoothed 0.02 -> 0.06
    const float smoothed = m_Manager->GetSmoothedClothDeltaTime();
    EXPECT_NEAR(GetClothScene(0)->GetGravity().y, -9.81f * 0.02f / smoothed, 1e-4f);

    DestroyObjectHighLevel(a.cloth);
    EXPECT_EQ(a.renderer->GetCloth(), nullptr);
    EXPECT_EQ(GetClothScene(0)->GetClothCount(), 0);
    m_Manager->UpdateClothAt(0.02f);
    EXPECT_EQ(GetClothScene(0), nullptr);
    EXPECT_NE(GetClothScene(1), nullptr);
    // The next cloth takes the first slot again.
    Rig c = MakeRig(SkinnedSheet(3), kRootAt, Quaternionf::identity(), kBoneAt);
    ASSERT_NE(GetClothScene(0), nullptr);
    EXPECT_EQ(GetClothScene(0)->GetClothCount(), 1);
    DestroyObjectHighLevel(b.go);
    DestroyObjectHighLevel(c.go);
    m_Manager->UpdateClothAt(0.02f);
    for (int i = 0; i < GetClothSceneSlotCount(); ++i)
        EXPECT_EQ(GetClothScene(i), nullptr);
}

TEST_F(SkinnedClothTest, DeactivatingReleasesTheClothAndLetsTheRendererGo) {
    Rig rig = MakeRig(SkinnedSheet(3), kRootAt, Quaternionf::identity(), kBoneAt);
    ASSERT_NE(rig.cloth->GetKitCloth(), nullptr);
    rig.go->SetActive(false);
    EXPECT_EQ(rig.cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(rig.renderer->GetCloth(), nullptr);
    EXPECT_EQ(GetClothScene(0)->GetClothCount(), 0);
}

TEST_F(SkinnedClothTest, AMeshThatMakesNoClothLeavesTheRendererItsOwnSkin) {
    Mesh* locked = SkinnedSheet(3);
    locked->SetIsReadable(false);
    EngineLogCapture log;
    Rig rig = MakeRig(locked, kRootAt, Quaternionf::identity(), kBoneAt);
    EXPECT_GE(log.Count("marked as non-accessible"), 1);
    EXPECT_EQ(rig.cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(rig.renderer->GetCloth(), nullptr);
    // The frame's cloth step has no scene to run; the renderer is skinned by the main pass.
    Frame(rig, 0.02f);
    std::vector<SkinnedMeshRenderer*> skinned;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &skinned);
    EXPECT_EQ(skinned.size(), 1u);
    // A readable mesh later: enabling again builds the cloth and links the renderer.
    locked->SetIsReadable(true);
    rig.cloth->SetEnabled(false);
    rig.cloth->SetEnabled(true);
    EXPECT_NE(rig.cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(rig.renderer->GetCloth(), static_cast<void*>(rig.cloth));
}

} // namespace

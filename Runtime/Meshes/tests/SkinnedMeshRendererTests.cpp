// Skinned mesh renderers: weights, bones and their matrices, bounds from the root, the skin
// list, immediate and per-frame skinning into the renderer's buffer, baking, and the
// serialized fields.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Rotation.h"
#include "Core/Utilities/Crc32.h"
#include "GfxDevice/GPUSkinningInfo.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/VertexBuffer.h"
#include "Meshes/BlendShapeBinding.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Player/PlayerSettings.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/AnimationBinding.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Exercises a skinned mesh renderer on small meshes whose posed vertices can be worked out by
// hand. The fixture installs a recording graphics device, builds a mesh and hangs it on a rig;
// tests then move bones or set blend weights and read the result from a baked mesh, the skinned
// vertex buffer, the bounds or the log. This pointer is shared state: the install callback fills
// it and the uninstall callback clears it, so one world at a time can use it. A second fixture
// swaps in a device that accepts GPU skinning, to check which tasks are sent there.
RecordingGfxDevice* g_Device = nullptr;

class SkinnedMeshRendererTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&MeshesModule()};
        // The callbacks capture nothing, so the device travels between them through g_Device. One
        // object serves as both the current and the real device.
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        // Both global device pointers are cleared before the delete, so neither is left pointing
        // at a destroyed device.
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }

    // Vertices along x at 0..n-1 with normals (0, 1, 0); vertex i follows bone 0 when x < n/2,
    // else bone 1 (one bone each); two bind poses (identity).
    Mesh* MakeSkinnedStrip(int n) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        std::vector<Vector3f> p, normals;
        for (int i = 0; i < n; ++i) {
            p.push_back(Vector3f(float(i), 0, 0));
            normals.push_back(Vector3f(0, 1, 0));
        }
        mesh->SetVertices(p.data(), n);
        mesh->SetNormals(normals.data(), n);
        std::vector<uint32_t> indices;
        // Neighbouring triangles share two vertices, so n vertices give n - 2 triangles: n = 4
        // gives (0,1,2) and (1,2,3), n = 6 gives 12 indices. With fewer than three vertices the
        // loop adds nothing.
        for (int i = 0; i + 2 < n; ++i)
            indices.insert(indices.end(), {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)});
        mesh->SetTriangles(indices.data(), int(indices.size()), 0, kMeshTopologyTriangles);
        // With identity bind poses a bone's movement reaches its vertices unchanged, which keeps
        // the expected positions simple. There must be as many name hashes as bind poses, or
        // binding to an Animator is refused.
        mesh->GetBindPose().assign(2, Matrix4x4f().SetIdentity());
        mesh->GetBoneNameHashes().assign(2, 0);
        // Each vertex has its whole weight in the first slot. For n = 4, vertices 0 and 1 follow
        // bone 0 and vertices 2 and 3 follow bone 1.
        std::vector<BoneInfluence> skin(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            skin[size_t(i)] = BoneInfluence{{1, 0, 0, 0}, {i < n / 2 ? 0 : 1, 0, 0, 0}};
        EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), n));
        mesh->RecalculateBounds();
        return mesh;
    }
    // A blend-shape-only mesh of three vertices and `channels` one-frame channels, each
    // moving vertex 0 by (0, 0, 1) at full weight 100.
    Mesh* MakeBlendMesh(int channels) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->SetVertices(p, 3);
        const uint32_t tri[3] = {0, 1, 2};
        mesh->SetTriangles(tri, 3, 0, kMeshTopologyTriangles);
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        for (int c = 0; c < channels; ++c) {
            // The last member is the index of the vertex being moved, here 0. The normal and
            // tangent deltas are zero, and the two false flags on the shape below match that.
            shapes.vertices.push_back(BlendShapeVertex{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0});
            shapes.shapes.push_back(MeshBlendShape{uint32_t(c), 1, false, false});
            const std::string name = "shape" + std::to_string(c);
            // Channel c uses a single frame, number c, which in turn uses the single delta number
            // c. The CRC of the name is stored with it, since animation curves look a channel up
            // by that hash.
            shapes.channels.push_back(
                MeshBlendShapeChannel{name, ComputeCrc32(name.data(), name.size()), c, 1});
            // A frame is applied in full at this weight, so a weight of 50 moves vertex 0 by half
            // its delta, to z = 0.5.
            shapes.fullWeights.push_back(100.0f);
        }
        mesh->RefreshVertexLayout();
        // This box does not enclose the three vertices, so bounds copied from this mesh can be
        // told from bounds that were computed or left alone.
        mesh->SetBounds(AABB{Vector3f(7, 7, 7), Vector3f(1, 1, 1)});
        return mesh;
    }
    // Plain pointers to scene objects; the rig does not delete them. Both bones are null when
    // MakeRig is called without bones, so such tests must not touch them.
    struct Rig {
        GameObject* go;
        SkinnedMeshRenderer* renderer;
        Transform* bones[2];
    };
    // The bone objects are created without a parent, so moving the renderer's own transform leaves
    // them where they are. Without bones an empty list is set, which leaves the renderer to look
    // for a skeleton elsewhere.
    Rig MakeRig(Mesh* mesh, bool withBones = true) {
        Rig rig{};
        rig.go = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        rig.renderer = static_cast<SkinnedMeshRenderer*>(
            rig.go->QueryComponentExactClass(SkinnedMeshRenderer::kClassID));
        std::vector<int32_t> ids;
        for (int b = 0; b < 2 && withBones; ++b) {
            GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
            rig.bones[b] = static_cast<Transform*>(bone->GetTransformComponent());
            ids.push_back(rig.bones[b]->GetInstanceID());
        }
        rig.renderer->SetBones(ids);
        rig.renderer->SetQuality(1);
        rig.renderer->SetMesh(mesh->GetInstanceID());
        return rig;
    }
    // Returns a copy, so a result taken before an operation can be compared with one taken after
    // it. The vector is sized first because the mesh writes straight into it.
    static std::vector<Vector3f> Positions(Mesh& mesh) {
        std::vector<Vector3f> p(static_cast<size_t>(mesh.GetVertexCount()));
        mesh.GetVertexPositions(p.data());
        return p;
    }
};

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsGrowAndReportBadIndices) {
    Rig rig = MakeRig(MakeBlendMesh(5), false);
    SkinnedMeshRenderer& r = *rig.renderer;
    EXPECT_EQ(r.GetBlendShapeChannelCount(), 5);
    // Emptied weights: setting entry 3 grows the array to the channel count.
    r.AwakeFromLoad(kDefaultAwakeFromLoad);
    r.SetBlendShapeWeight(3, 40.0f);
    // The size is 5, the channel count, and not 4, which would be just enough to hold entry 3.
    ASSERT_EQ(r.GetBlendShapeWeights().size(), 5u);
    EXPECT_EQ(r.GetBlendShapeWeight(3), 40.0f);
    // Reading past the five channels gives 0 and is no failure; writing past them, below, is
    // reported.
    EXPECT_EQ(r.GetBlendShapeWeight(7), 0.0f);
    EngineLogCapture log;
    // Index 5 is the first one outside the range 0..4, so this catches a bounds test that is off
    // by one.
    r.SetBlendShapeWeight(5, 1.0f);
    EXPECT_EQ(log.CountExact("Array index (5) is out of bounds (size=5)"), 1);
}

// Traces one vertex through the pose: vertex 3 at (3, 0, 0) turns to (0, 3, 0) and is lifted to
// (0, 5, 0), which is 2 + i. Its normal turns from (0, 1, 0) to (-1, 0, 0), unaffected by the
// lift.
TEST_F(SkinnedMeshRendererTest, BakedPoseFollowsTheBones) {
    Mesh* mesh = MakeSkinnedStrip(6);
    Rig rig = MakeRig(mesh);
    // Bone 1 rotated 90 degrees about z and moved up by 2: vertices 3..5 turn onto the y axis.
    rig.bones[1]->SetPosition(Vector3f(0, 2, 0));
    Quaternionf quarterTurn;
    // The angles are in radians, hence pi / 2 for the quarter turn.
    EulerToQuaternion(Vector3f(0, 0, float(M_PI / 2)), quarterTurn);
    rig.bones[1]->SetRotation(quarterTurn);
    auto* target = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    rig.renderer->BakeMesh(*target);
    const std::vector<Vector3f> p = Positions(*target);
    ASSERT_EQ(p.size(), 6u);
    // Bone 0 was not moved, so the first half of the strip must come out as it went in.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p[size_t(i)].x, float(i), 1e-5f);
    for (int i = 3; i < 6; ++i) {
        EXPECT_NEAR(p[size_t(i)].x, 0.0f, 1e-5f) << i;
        EXPECT_NEAR(p[size_t(i)].y, 2.0f + float(i), 1e-5f) << i;
    }
    std::vector<Vector3f> n(6);
    target->GetNormals(n.data());
    EXPECT_NEAR(n[4].x, -1.0f, 1e-5f);
    EXPECT_EQ(target->GetIndexCount(), mesh->GetIndexCount());
    // The baked vertices are already posed. Influences left on the target would let them be
    // skinned a second time.
    EXPECT_TRUE(target->GetSkin().empty());
    EXPECT_NEAR(target->GetBounds().center.y, 3.5f, 1e-4f); // y from 0 to 7
}

TEST_F(SkinnedMeshRendererTest, BakingIntoItsOwnMeshChangesNothing) {
    // Baking clears the target's influences, which the skinning reads: the renderer's own mesh
    // is refused as a target.
    Mesh* mesh = MakeSkinnedStrip(6);
    Rig rig = MakeRig(mesh);
    rig.bones[1]->SetPosition(Vector3f(0, 2, 0));
    const std::vector<Vector3f> before = Positions(*mesh);
    rig.renderer->BakeMesh(*mesh);
    EXPECT_EQ(mesh->GetSkin().size(), 6u);
    const std::vector<Vector3f> after = Positions(*mesh);
    ASSERT_EQ(after.size(), before.size());
    // Bone 1 stands 2 higher, so a bake that went ahead would have lifted vertices 3..5 to y = 2.
    // Unchanged heights show that the positions were left alone as well as the influences.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].y, before[i].y) << i;
}

// Two kinds of missing bone are kept apart: an entry that finds no transform counts as identity,
// while a list shorter than the bind poses makes skinning fail as a whole.
TEST_F(SkinnedMeshRendererTest, MissingBoneIsIdentityTooFewBonesFail) {
    Mesh* mesh = MakeSkinnedStrip(4);
    Rig rig = MakeRig(mesh);
    rig.bones[0]->SetPosition(Vector3f(0, 5, 0));
    // Bone 1 goes away: identity, bone 0 still skins.
    std::vector<int32_t> bones = rig.renderer->GetBones();
    // The list keeps its length of two; just the ID in the second entry no longer leads to a bone.
    bones[1] = 123456;
    rig.renderer->SetBones(bones);
    auto* target = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    rig.renderer->BakeMesh(*target);
    std::vector<Vector3f> p = Positions(*target);
    // Vertex 0 rises with bone 0 to y = 5. Vertex 3 hangs on the missing bone and stays at y = 0,
    // where identity leaves it.
    EXPECT_NEAR(p[0].y, 5.0f, 1e-5f);
    EXPECT_NEAR(p[3].y, 0.0f, 1e-5f);

    // One bone now faces two bind poses. The matrices are refused, and skinning, which needs them,
    // reports failure too.
    rig.renderer->SetBones({bones[0]});
    Matrix4x4f root, out[2];
    root.SetIdentity();
    EXPECT_FALSE(rig.renderer->CalculateSkinMatrices(root, out, 2));
    EXPECT_FALSE(rig.renderer->SkinImmediately(kVertexChannelMaskPosition));
}

// Without bone transforms the skeleton comes from an Animator above the renderer: bind poses
// that do not match the bone name hashes refuse the binding with its error, and no Animator
// leaves the renderer unskinned without one.
TEST_F(SkinnedMeshRendererTest, AnimatorBindingNeedsMatchingHashesAndAnAnimator) {
    struct Case {
        const char* what;
        size_t hashCount;
        int errors;
    } cases[] = {
        {"hashes fewer than bind poses", 1, 1},
        {"hashes match, no Animator", 2, 0},
    };
    for (const Case& c : cases) {
        Mesh* mesh = MakeSkinnedStrip(4);
        // The mesh has two bind poses. One hash is a mismatch and stops the binding with the
        // error; two hashes pass that check, and the binding then fails quietly for want of an
        // Animator.
        mesh->GetBoneNameHashes().assign(c.hashCount, 7u);
        Rig rig = MakeRig(mesh, false);
        {
            // The capture lives in its own block so that it covers the binding alone, not the
            // calls that follow.
            EngineLogCapture log;
            EXPECT_FALSE(rig.renderer->BindToAnimator()) << c.what;
            EXPECT_EQ(log.CountExact("Bones do not match bindpose."), c.errors) << c.what;
        }
        Matrix4x4f out[2];
        // Both refusals must leave the renderer without a skeleton, so asking for matrices and
        // skinning fail in the same way whether or not an error was logged.
        EXPECT_FALSE(rig.renderer->GetBoneWorldMatrices(out, 2)) << c.what;
        EXPECT_FALSE(rig.renderer->SkinImmediately(kVertexChannelMaskPosition)) << c.what;
    }
}

TEST_F(SkinnedMeshRendererTest, QualityAndRootGiveTheTransformType) {
    Rig rig = MakeRig(MakeSkinnedStrip(4));
    rig.renderer->SetQuality(2);
    // The type is read after UpdateTransformInfo in both halves, so that it reflects the quality
    // just set. The first check masks out one flag, while the second wants the whole value to be
    // zero.
    rig.renderer->UpdateTransformInfo();
    EXPECT_EQ(rig.renderer->GetTransformType() & kNonUniformScaleTransform,
              kNonUniformScaleTransform);
    rig.renderer->SetQuality(1);
    rig.renderer->UpdateTransformInfo();
    EXPECT_EQ(rig.renderer->GetTransformType(), 0);
}

// Checks which movement reaches the bounds. By default the box is carried by the root, so
// animating bones does not change it; with offscreen updating on, it is rebuilt from the bones.
TEST_F(SkinnedMeshRendererTest, BoundsFollowTheRootNotTheBonesUnlessUpdatedOffscreen) {
    Rig rig = MakeRig(MakeSkinnedStrip(4));
    SkinnedMeshRenderer& r = *rig.renderer;
    r.UpdateTransformInfo();
    EXPECT_FALSE(r.IsSkinAABBDirty());
    const AABB before = r.GetBaseData().worldAABB;
    // The strip runs from x = 0 to x = 3, so the middle of its box is 1.5.
    EXPECT_NEAR(before.center.x, 1.5f, 1e-5f);
    rig.bones[1]->SetPosition(Vector3f(0, 10, 0));
    r.UpdateTransformInfo();
    // Moving a bone up by 10 must leave the centre exactly as it was, hence the comparison without
    // a tolerance.
    EXPECT_EQ(r.GetBaseData().worldAABB.center.y, before.center.y);
    // The root (the renderer's own transform) moves the box.
    static_cast<Transform*>(rig.go->GetTransformComponent())->SetPosition(Vector3f(0, 0, 3));
    r.UpdateTransformInfo();
    EXPECT_NEAR(r.GetBaseData().worldAABB.center.z, 3.0f, 1e-5f);
    // Updated offscreen: the bones' boxes.
    r.SetUpdateWhenOffscreen(true);
    r.UpdateTransformInfo();
    // Bone 0's vertices lie at y = 0 and bone 1's at y = 10, so the box around both is centred at
    // 5.
    EXPECT_NEAR(r.GetBaseData().worldAABB.center.y, 5.0f, 1e-4f);
}

TEST_F(SkinnedMeshRendererTest, RootBoundsWithoutWeightedBonesStayZeroAndPending) {
    Mesh* mesh = MakeSkinnedStrip(4);
    // All four weights are zero for every vertex, so although the indices name bone 0, no bone has
    // a vertex to put in its box.
    std::vector<BoneInfluence> skin(4, BoneInfluence{{0, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), 4));
    Rig rig = MakeRig(mesh);
    SkinnedMeshRenderer& r = *rig.renderer;
    r.UpdateTransformInfo();
    // No bone box holds a vertex: a zero box, still to be computed, never the inverted one.
    EXPECT_TRUE(r.IsSkinAABBDirty());
    // This refers to the renderer's box, while the later checks fetch the box again after the
    // update has filled it in.
    const AABB& local = r.GetLocalSkinAABB();
    for (float v : {local.center.x, local.center.y, local.center.z, local.extent.x, local.extent.y,
                    local.extent.z})
        EXPECT_EQ(v, 0.0f);
    const AABB& world = r.GetBaseData().worldAABB;
    EXPECT_TRUE(std::isfinite(world.extent.x) && std::isfinite(world.center.x));
    // Once a bone carries weight, the next update computes the box and clears the mark.
    for (int i = 0; i < 4; ++i)
        skin[size_t(i)] = BoneInfluence{{1, 0, 0, 0}, {i < 2 ? 0 : 1, 0, 0, 0}};
    // The weights change on the mesh alone and nothing is set on the renderer. The next update
    // picks them up because the box was still marked as to be computed.
    ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), 4));
    r.UpdateTransformInfo();
    EXPECT_FALSE(r.IsSkinAABBDirty());
    // Bone 0 covers x from 0 to 1 and bone 1 from 2 to 3. Together they span 0 to 3, so centre and
    // extent are both 1.5.
    EXPECT_NEAR(r.GetLocalSkinAABB().center.x, 1.5f, 1e-5f);
    EXPECT_NEAR(r.GetLocalSkinAABB().extent.x, 1.5f, 1e-5f);
}

// Bones that carry no weight give no box: the renderer updated offscreen falls back to its root
// bounds and a bake keeps the target's bounds, rather than taking NaN from the inverted box.
TEST_F(SkinnedMeshRendererTest, UnweightedBonesNeverGiveNaNBounds) {
    Mesh* mesh = MakeSkinnedStrip(4);
    std::vector<BoneInfluence> skin(4, BoneInfluence{{0, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), 4));
    Rig rig = MakeRig(mesh);
    SkinnedMeshRenderer& r = *rig.renderer;
    // Offscreen updating is what asks for the bones' boxes, and here there are none to join.
    r.SetUpdateWhenOffscreen(true);
    r.UpdateTransformInfo();
    const AABB& world = r.GetBaseData().worldAABB;
    const AABB& local = r.GetBaseData().localAABB;
    for (float v : {world.center.x, world.center.y, world.center.z, world.extent.x, world.extent.y,
                    world.extent.z, local.center.x, local.extent.x})
        EXPECT_TRUE(std::isfinite(v)) << v;

    auto* target = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    // A box around 7 lies well away from the strip, so a recomputed box could not pass for the one
    // that was kept.
    target->SetBounds(AABB{Vector3f(7, 7, 7), Vector3f(1, 1, 1)});
    r.BakeMesh(*target);
    EXPECT_EQ(target->GetBounds().center.x, 7.0f);
    EXPECT_EQ(target->GetBounds().extent.x, 1.0f);
}

TEST_F(SkinnedMeshRendererTest, SkinListFollowsVisibility) {
    Rig rig = MakeRig(MakeSkinnedStrip(4));
    // The list is static and shared by all renderers, so this count is right only if earlier tests
    // left no renderer in it.
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinListCount(), 0);
    rig.renderer->OnBecameVisible();
    EXPECT_TRUE(rig.renderer->IsInSkinList());
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinListCount(), 1);
    rig.renderer->SetEnabled(false);
    // The renderer is disabled but still counts as visible from the call above; being disabled is
    // enough to take it off the list, even with true passed here.
    rig.renderer->UpdateSkinListMembership(true);
    EXPECT_FALSE(rig.renderer->IsInSkinList());
    rig.renderer->SetEnabled(true);
    rig.renderer->OnBecameVisible();
    rig.renderer->OnBecameInvisible();
    // Back to zero after the second round: becoming invisible removes an enabled renderer too, and
    // no double entry stays behind.
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinListCount(), 0);
}

TEST_F(SkinnedMeshRendererTest, PerFramePassSkinsIntoTheRenderersBuffer) {
    Mesh* mesh = MakeSkinnedStrip(4);
    Rig rig = MakeRig(mesh);
    rig.bones[1]->SetPosition(Vector3f(0, 0, 4));
    // Becoming visible is what puts a renderer on the skin list, so this comes before the
    // per-frame pass.
    rig.renderer->OnBecameVisible();
    std::vector<SkinnedMeshRenderer*> done;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &done);
    ASSERT_EQ(done.size(), 1u);
    VBO* vbo = rig.renderer->GetSkinnedVBO();
    ASSERT_NE(vbo, nullptr);
    VertexStreamData mapped;
    // The buffer must be mapped before it can be read and unmapped afterwards. The mapped pointer
    // is used just between the two calls.
    ASSERT_TRUE(vbo->MapVertexStream(mapped, 0));
    Vector3f p3;
    // The position sits at the start of each vertex, so vertex 3 begins three strides in. Copying
    // the bytes out keeps the value past the unmap and makes no demand on alignment.
    std::memcpy(&p3, mapped.buffer + size_t(mapped.stride) * 3, sizeof(p3));
    vbo->UnmapVertexStream(0);
    // Vertex 3 follows bone 1, which moved by 4 along z, so (3, 0, 0) becomes (3, 0, 4).
    EXPECT_NEAR(p3.z, 4.0f, 1e-5f);
    EXPECT_NEAR(p3.x, 3.0f, 1e-5f);

    // The cloth pass skips renderers without cloth.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false, &done);
    EXPECT_TRUE(done.empty());
}

TEST_F(SkinnedMeshRendererTest, DrawingNeedsSkinOrBlendShapes) {
    // This mesh has positions but neither influences nor blend shapes, so there is nothing for the
    // renderer to deform. Render must then give the error once and return.
    auto* plain = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    const Vector3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    plain->SetVertices(p, 3);
    Rig rig = MakeRig(plain, false);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    EngineLogCapture log;
    rig.renderer->Render(0, channels);
    EXPECT_EQ(log.Count("SkinnedMeshRenderer requires a mesh with skinning or blendshape"), 1);
}

TEST_F(SkinnedMeshRendererTest, BlendShapesOnlyBakeKeepsTargetBounds) {
    Rig rig = MakeRig(MakeBlendMesh(2), false);
    // Both channels move the same vertex, but channel 0 stays at weight 0. Channel 1 at 50 of 100
    // adds half of its delta, so vertex 0 ends at z = 0.5.
    rig.renderer->SetBlendShapeWeight(1, 50.0f);
    auto* target = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    target->SetBounds(AABB{Vector3f(1, 2, 3), Vector3f(4, 5, 6)});
    rig.renderer->BakeMesh(*target);
    // The source mesh's box is centred at 7 and the target's at (1, 2, 3). With no bones to give a
    // new box, the target's own must survive.
    EXPECT_EQ(target->GetBounds().center, Vector3f(1, 2, 3));
    const std::vector<Vector3f> p = Positions(*target);
    EXPECT_NEAR(p[0].z, 0.5f, 1e-6f);
    EXPECT_EQ(p[1], Vector3f(1, 0, 0));
}

// Bind poses without bone weights: the task carries no bones, so the blended vertices are the
// output (a bone count with no influences would leave the output unwritten).
TEST_F(SkinnedMeshRendererTest, BindPosesWithoutWeightsStillBlend) {
    Mesh* mesh = MakeBlendMesh(1);
    mesh->GetBindPose().assign(2, Matrix4x4f().SetIdentity());
    Rig rig = MakeRig(mesh, false);
    rig.renderer->SetBlendShapeWeight(0, 50.0f);
    SkinMeshTask task;
    ASSERT_TRUE(
        rig.renderer->PrepareSkinning(kVertexChannelMaskPosition, kSkinBake, task, nullptr));
    // The two bind poses alone must not count as bones. With zero bones and one blend weight, the
    // task runs the blend step by itself.
    EXPECT_EQ(task.boneCount, 0);
    EXPECT_EQ(task.blendWeightCount, 1);
    // A task that was prepared successfully owns a block, and the caller has to release it. The
    // bake below prepares its own.
    task.Release();
    auto* target = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    rig.renderer->BakeMesh(*target);
    const std::vector<Vector3f> p = Positions(*target);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].z, 0.5f, 1e-6f);
}

TEST_F(SkinnedMeshRendererTest, SerializedFieldsRoundTrip) {
    Mesh* mesh = MakeSkinnedStrip(4);
    Rig rig = MakeRig(mesh);
    rig.renderer->SetQuality(4);
    rig.renderer->SetRootBone(rig.bones[0]->GetInstanceID());
    rig.renderer->SetBlendShapeWeight(0, 1.0f); // no channels: logged, nothing stored
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter writer(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(writer);
        rig.renderer->TransferWrite(write);
        // The cached writer has to be completed before the byte vector is used, so that data still
        // held in its cache reaches the vector.
        write.GetCachedWriter().CompleteWriting();
    }
    // The copy starts with none of the values set above, so what it holds after the read has come
    // from the bytes.
    auto* copy = CreateObjectOfClass<SkinnedMeshRenderer>(SkinnedMeshRenderer::kClassID);
    {
        MemoryCacheReader reader(bytes);
        StreamedBinaryRead read(0);
        // The reader is given the range from 0 to the full size, the same bytes the writer
        // produced.
        read.GetCachedReader().InitRead(reader, 0, bytes.size());
        copy->TransferRead(read);
        read.GetCachedReader().End();
    }
    EXPECT_EQ(copy->GetQuality(), 4);
    EXPECT_EQ(copy->GetBones(), rig.renderer->GetBones());
    EXPECT_EQ(copy->GetRootBone(), rig.bones[0]->GetInstanceID());
    // The reference is stored, not the mesh itself. Both renderers live in one world, so the copy
    // finds the same mesh object again.
    EXPECT_TRUE(copy->GetMesh() == mesh);
    // The data must end on a four-byte boundary, so that whatever is written after it starts
    // aligned.
    EXPECT_EQ(bytes.size() % 4, 0u);
}

TEST_F(SkinnedMeshRendererTest, BlendShapeCurvesBindByChannelName) {
    Rig rig = MakeRig(MakeBlendMesh(5), false);
    // The binding goes through three steps: the attribute text becomes a name hash, the hash
    // becomes a runtime value for one renderer, and curves then read and write by that value. A
    // failure in an early step must not reach a channel later.
    IAnimationBinding* binding = GenericAnimationBindingCache::GetBinding(
        SkinnedMeshRenderer::kClassID, kBlendShapeBindingIndex);
    ASSERT_NE(binding, nullptr);
    uint32_t attribute = 0;
    EXPECT_EQ(binding->ParseAttribute("material._Color.r", false, attribute), 0);
    // The same text is refused when the second argument is true, so the text alone does not
    // decide.
    EXPECT_EQ(binding->ParseAttribute("blendShape.shape2", true, attribute), 0);
    ASSERT_EQ(binding->ParseAttribute("blendShape.shape2", false, attribute), 1);
    EXPECT_EQ(attribute, ComputeCrc32("shape2", 6));
    uint32_t runtime = 0;
    EXPECT_EQ(binding->BindValue(*rig.renderer, attribute, runtime), 100002);
    BoundCurve curve;
    curve.targetObject = rig.renderer;
    // The curve carries the bound value, not the name hash, so no name has to be looked up when a
    // weight is read or written.
    curve.customAttribute = runtime;
    binding->SetFloatValue(curve, 30.0f);
    EXPECT_EQ(rig.renderer->GetBlendShapeWeight(2), 30.0f);
    EXPECT_EQ(binding->GetFloatValue(curve), 30.0f);
    // The bare prefix hashes the empty name: no channel has it.
    ASSERT_EQ(binding->ParseAttribute("blendShape.", false, attribute), 1);
    EXPECT_EQ(binding->BindValue(*rig.renderer, attribute, runtime), -1);
    BoundCurve none = curve;
    // An attribute that failed to bind is used as if it were a bound value: the write is ignored
    // and the read gives 0.
    none.customAttribute = attribute;
    binding->SetFloatValue(none, 1.0f);
    EXPECT_EQ(binding->GetFloatValue(none), 0.0f);

    // This is the way back, from a serialized array element to the attribute text. The mesh has
    // five channels, so element 4 has a name while element 7 gives an empty text.
    EXPECT_EQ(
        binding->PropertyPathToAttributeText(*rig.renderer, "m_BlendShapeWeights.Array.data[4]"),
        "blendShape.shape4");
    EXPECT_EQ(
        binding->PropertyPathToAttributeText(*rig.renderer, "m_BlendShapeWeights.Array.data[7]"),
        "");
    EXPECT_EQ(binding->PropertyPathToAttributeText(*rig.renderer, "m_Enabled"), "");
    // Only leading digits count; a run too long for an int names no channel rather than
    // wrapping round to one.
    const struct {
        const char* path;
        const char* attribute;
    } paths[] = {
        {"m_BlendShapeWeights.Array.data[3]", "blendShape.shape3"},
        {"m_BlendShapeWeights.Array.data[1x]", "blendShape.shape1"},
        {"m_BlendShapeWeights.Array.data[-1]", ""},
        {"m_BlendShapeWeights.Array.data[]", ""},
        {"m_BlendShapeWeights.Array.data[ 2]", ""},
        {"m_BlendShapeWeights.Array.data[4294967298]", ""},
        {"m_BlendShapeWeights.Array.data[99999999999999999999999]", ""},
    };
    // Among the refused paths, 4294967298 is 2^32 + 2, which would wrap to channel 2 in 32 bits.
    // "1x" stops at the x and names channel 1, while "-1" and " 2" do not begin with a digit.
    for (const auto& c : paths)
        EXPECT_EQ(binding->PropertyPathToAttributeText(*rig.renderer, c.path), c.attribute)
            << c.path;

    const BlendShapeData& data = rig.renderer->GetMesh()->GetBlendShapeData();
    EXPECT_EQ(BlendShapeChannels::FindByName(data, "shape3"), 3);
    // "shape" begins every channel name here and still finds nothing, so the whole name has to
    // match.
    EXPECT_EQ(BlendShapeChannels::FindByName(data, "shape"), -1);
    // The index -1 is what a failed search returns. Asking for its name gives an empty text, as
    // does 5, the first index past the end.
    EXPECT_EQ(BlendShapeChannels::GetName(data, -1), "");
    EXPECT_EQ(BlendShapeChannels::GetName(data, 5), "");
}

// Influences naming a bone past the bind poses refuse the task with the error, the renderer
// as its context.
TEST_F(SkinnedMeshRendererTest, InfluencesBeyondTheBindPosesAreRefused) {
    Mesh* mesh = MakeSkinnedStrip(4);
    // Vertices 2 and 3 still name bone 1, but one bind pose is left, so index 1 is out of range.
    // The hashes shrink too, so their count still agrees with the bind poses.
    mesh->GetBindPose().resize(1);
    mesh->GetBoneNameHashes().resize(1);
    Rig rig = MakeRig(mesh);
    EngineLogCapture log;
    SkinMeshTask task;
    EXPECT_FALSE(rig.renderer->PrepareSkinning(kVertexChannelMaskPosition, 0, task, nullptr));
    const std::vector<CapturedLog> logs = log.Logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].message, "Bone influences do not match bones.");
    EXPECT_EQ(logs[0].instanceID, rig.renderer->GetInstanceID());
    // A refused task holds no block, which is why this test has nothing to release.
    EXPECT_EQ(task.allocation, nullptr);
}

// A device state that takes every task.
struct TakingGPUSkinning final : GPUSkinningInfo {
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateBonePoses(int, const float*) override {}
    bool SkinOnGPU(bool) override { return true; }
};
// Each state handed out by this device comes back to it for deletion, so the matching new and
// delete stand side by side.
struct GPUSkinningDevice final : RecordingGfxDevice {
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return new TakingGPUSkinning(); }
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override { delete info; }
};

// Replaces just the install callback. The uninstall callback is inherited and works unchanged,
// because the device is again kept in g_Device.
class GPUSkinningChoiceTest : public SkinnedMeshRendererTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options = SkinnedMeshRendererTest::WorldOptions();
        options.installServices = [] {
            g_Device = new GPUSkinningDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        return options;
    }
};

// The GPU takes a task only from the main pass's flag, with the player setting on, bones and
// no blend weight above 1e-4, and no cloth; every other task is skinned on the CPU.
TEST_F(GPUSkinningChoiceTest, GPUSkinningOnlyForBonesAloneWithTheSettingOn) {
    // The player setting is read from the manager context, so the test has to put a settings
    // object there before it prepares a task.
    auto* settings =
        static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::kClassID));
    SetManagerInContext(kPlayerSettings, settings);
    struct Case {
        const char* name;
        bool setting;
        int flags;
        float blendWeight;
        bool cloth;
        bool gpu;
    };
    const Case cases[] = {
        {"bones alone", true, kSkinAllowGPU, 0.0f, false, true},
        {"weight at 1e-4", true, kSkinAllowGPU, 1e-4f, false, true},
        {"setting off", false, kSkinAllowGPU, 0.0f, false, false},
        {"not the main pass", true, 0, 0.0f, false, false},
        {"a blend weight", true, kSkinAllowGPU, 0.5f, false, false},
        {"a cloth", true, kSkinAllowGPU, 0.0f, true, false},
    };
    // Its address serves as a cloth pointer that is not null; the number itself has no meaning.
    int cloth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->gpuSkinning = c.setting;
        Mesh* mesh = MakeSkinnedStrip(4);
        // Each mesh has both bones and a blend shape, so the cases differ in the weight, the
        // setting, the flag and the cloth, not in the mesh.
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        shapes.vertices.push_back(BlendShapeVertex{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0});
        shapes.shapes.push_back(MeshBlendShape{0, 1, false, false});
        shapes.channels.push_back(MeshBlendShapeChannel{"lift", ComputeCrc32("lift", 4), 0, 1});
        shapes.fullWeights.push_back(1.0f);
        Rig rig = MakeRig(mesh);
        rig.renderer->SetBlendShapeWeight(0, c.blendWeight);
        rig.renderer->SetCloth(c.cloth ? &cloth : nullptr);
        SkinMeshTask task;
        ASSERT_TRUE(
            rig.renderer->PrepareSkinning(kVertexChannelMaskPosition, c.flags, task, nullptr));
        EXPECT_EQ(task.useGPU, c.gpu);
        // The state and the flag must agree: a task left to the CPU carries no GPU state.
        EXPECT_EQ(task.gpuState != nullptr, c.gpu);
        task.Release();
        // The cloth is a local variable, so the renderer must not keep its address after the test
        // returns.
        rig.renderer->SetCloth(nullptr);
    }
    // The settings leave the context before they are destroyed, so the context does not point at a
    // dead object.
    SetManagerInContext(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT

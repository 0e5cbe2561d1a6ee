// An optimised rig drawn on Mesa's software rasteriser through the OpenGL ES 2.0 device: a
// skinned mesh below an animator without transform hierarchy takes its bone matrices from
// the animator's evaluated skeleton, and its picture equals that of the same geometry placed
// by hand (within 1 per channel).
#include "../../GfxDevice/GLES/tests/GLESTestSupport.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "Animator/Avatar.h"
#include "Animator/SkeletonPathHash.h"
#include "AnimatorRigFixture.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Utilities/Crc32.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;
using namespace animatortest;

// Boots an engine world with a real OpenGL ES 2.0 device and draws two pictures of the same two
// quads, one skinned and one from a mesh whose vertices are already placed. SetUp builds context,
// world, device and display in that order and leaves a frame open; TearDown closes that frame and
// takes the display, device and world down again. Both draws share the material and the projection
// and view set once in SetUp, so that only the vertex positions can make them differ. Each picture
// must be read back before the next Clear.
constexpr int kSize = 32;

// One flat colour without lighting or textures: the picture depends only on where the vertices
// land. Cull Off keeps the winding of the triangles from mattering.
const char* kSolidShader = R"(Shader "Test/Solid" {
Properties { _Color ("c", Color) = (1, 1, 1, 1) }
SubShader { Pass { Cull Off Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
" } } } } })";

class OptimisedRigPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves m_World null. TearDown still runs after a skip and takes the null
        // pointer as its sign to do nothing.
        if (!HeadlessEGLContext::Get().Create(2, true))
            GTEST_SKIP() << "no OpenGL ES 2 context";
        // Errors left in the context by earlier work are dropped here, so that the check at the
        // end of TearDown speaks for this test alone.
        DrainGLErrors();
        EngineWorldOptions options;
        options.modules = {&GfxDeviceGLES20Module(), &ShadersModule(), &MeshesModule(),
                           &AnimatorModule(), &TimeModule()};
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        // The slot is emptied before the object is destroyed, so that the context never holds a
        // pointer to a dead time manager.
        options.shutdown = [] {
            Object* time = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        ASSERT_TRUE(m_Display.Create(kSize, kSize, true));
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.SetViewport(0, 0, kSize, kSize);
        // Pixels are world units: x and y in [0, 32] map onto the target.
        const float s = 2.0f / kSize;
        // Column by column: scale by 2 / 32 = 0.0625, then shift by -1. For example x = 10 gives
        // 10 * 0.0625 - 1 = -0.375, which the 32-pixel viewport takes back to 10. World z = 0
        // lands in the middle of the depth range.
        const float projection[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
    }
    void TearDown() override {
        if (m_World == nullptr)
            return;
        // Closes the frame opened by SetUp or reopened by the last Read.
        GetGfxDevice().EndFrame();
        m_Display.Destroy();
        GlobalShaderKeywords().Reset();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_World.reset();
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    }

    Ondra::Material* Yellow() {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(kSolidShader));
        auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        material->SetShader(shader);
        FastPropertyName name;
        name.Init("_Color");
        // Full red is what the test counts: the cleared background has red 0, so one channel tells
        // covered pixels from empty ones.
        material->SetColor(name.index, ColorRGBAf(1, 1, 0, 1));
        return material;
    }
    void Clear() {
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(7, black, 1.0f, 0);
    }
    // The frame has to be ended and presented before its pixels are read. A new one is begun at
    // once, so that the caller can go on drawing and TearDown finds a frame to end.
    std::vector<uint8_t> Read() {
        GfxDevice& device = GetGfxDevice();
        device.EndFrame();
        // The cast holds because SetUp registers the OpenGL ES 2.0 device module and no other
        // device module.
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        std::vector<uint8_t> pixels = m_Display.ReadPixels();
        device.BeginFrame();
        return pixels;
    }

    // Avatar nodes: the root (ID 0) and "a" below it, both at the origin by default.
    Avatar* RigAvatar() {
        auto* c = memory::Construct<animation::AvatarConstant>(m_Chain, 16);
        auto* s = memory::Construct<skeleton::Skeleton>(m_Chain);
        auto* nodes = memory::ConstructArray<skeleton::Node>(m_Chain, 2);
        auto* ids = memory::ConstructArray<uint32_t>(m_Chain, 2);
        auto* names = memory::ConstructArray<uint32_t>(m_Chain, 2);
        // Nodes, ids and names run in parallel, one index per node. A parent of -1 marks the root.
        nodes[0].m_ParentId = -1;
        nodes[1].m_ParentId = 0;
        ids[0] = 0;
        // An ID hashes the path from the root, a name entry only the node's own name. The root's
        // ID is 0 although its name is "walker".
        ids[1] = PathHash("a");
        names[0] = ComputeCrc32("walker", 6);
        names[1] = ComputeCrc32("a", 1);
        s->m_Count = 2;
        s->m_Node.Set(nodes);
        s->m_ID.Set(ids);
        for (OffsetPtr<skeleton::SkeletonPose>* slot :
             {&c->m_AvatarSkeletonPose, &c->m_DefaultPose}) {
            auto* pose = memory::Construct<skeleton::SkeletonPose>(m_Chain, 16);
            pose->m_Count = 2;
            pose->m_X.Set(memory::ConstructArray<math::xform>(m_Chain, 2, 16));
            slot->Set(pose);
        }
        c->m_AvatarSkeleton.Set(s);
        c->m_SkeletonNameIDCount = 2;
        c->m_SkeletonNameIDArray.Set(names);
        return AvatarFromConstant(*c, m_Chain);
    }

    // Declared before the world, and so destroyed after it: the avatar's blocks outlive the
    // objects made from them.
    memory::ChainedAllocator m_Chain{8192};
    std::unique_ptr<EngineWorld> m_World;
    HeadlessDisplayGLES20 m_Display;
};

// Two quads of 6 x 4: the first skinned to node "a", the second to the root node.
const Vector3f kQuads[8] = {{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {0, 4, 0},
                            {0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {0, 4, 0}};
const uint32_t kIndices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};

TEST_F(OptimisedRigPictureTest, SkinnedMeshFollowsTheEvaluatedSkeleton) {
    Avatar* avatar = RigAvatar();
    ASSERT_NE(avatar->GetConstant(), nullptr);
    AnimationClip* clip = PositionClip(Vector3f(12, 10, 0)); // "a" at (12, 10) from the root
    AnimatorController* controller = ControllerPlaying(1, clip);

    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    mesh->SetVertices(kQuads, 8);
    const Vector3f normal(0, 0, 1);
    const Vector3f normals[8] = {normal, normal, normal, normal, normal, normal, normal, normal};
    mesh->SetNormals(normals, 8);
    mesh->SetTriangles(kIndices, 12, 0, kMeshTopologyTriangles);
    // With identity bind poses the mesh's coordinates are already bone coordinates: a vertex lands
    // at its bone's matrix times its position.
    mesh->GetBindPose().assign(2, Matrix4x4f().SetIdentity());
    // Bone 0 of the mesh is "a" and bone 1 the root, the reverse of the avatar's node order. The
    // hashes, equal to the avatar's IDs, join the two.
    mesh->GetBoneNameHashes() = {PathHash("a"), 0};
    std::vector<BoneInfluence> skin(8);
    // Vertices 0 to 3 hang wholly on bone 0 and 4 to 7 on bone 1. The other three influences weigh
    // nothing, so their index 0 has no effect.
    for (int v = 0; v < 8; ++v)
        skin[size_t(v)] = BoneInfluence{{1, 0, 0, 0}, {v < 4 ? 0 : 1, 0, 0, 0}};
    ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), 8));

    // The walker stands at (20, 4), turned a quarter about z: (x, y) -> (20 - y, 4 + x).
    GameObject* go = CreateGameObject("walker", "Transform", "SkinnedMeshRenderer", nullptr);
    auto* root = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
    root->SetPosition(Vector3f(20, 4, 0));
    // A quaternion holds the half angle: for 90 degrees both sin 45 and cos 45 are the square root
    // of 0.5.
    const float half = float(std::sqrt(0.5));
    Quaternionf quarter;
    quarter.x = 0;
    quarter.y = 0;
    quarter.z = half;
    quarter.w = half;
    root->SetRotation(quarter);
    auto* skinned = static_cast<SkinnedMeshRenderer*>(
        go->QueryComponentExactClass(SkinnedMeshRenderer::kClassID));
    skinned->SetQuality(1);
    skinned->SetMesh(mesh->GetInstanceID());
    auto* animator = static_cast<Animator*>(AddComponent(*go, ClassID_Animator, nullptr, nullptr));
    // The walker has no child transform "a", so the bone's place exists only in the evaluated
    // skeleton.
    animator->SetHasTransformHierarchy(false);
    animator->SetAvatar(avatar->GetInstanceID());
    animator->SetController(controller->GetInstanceID());
    animator->SetEnabled(true);
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(animator->EnsureBound());
    // The pose must be evaluated before the draw, as the skinned quads take their places from it.
    animator->UpdateWithDelta(0.1f);
    ASSERT_NE(animator->GetGlobalSkeletonPose(), nullptr);

    Ondra::Material* material = Yellow();
    Clear();
    const ChannelAssigns* channels = material->SetPass(0);
    ASSERT_NE(channels, nullptr);
    // Captures from here on, so that the check for silence covers the skinned draw and not the
    // set-up before it.
    EngineLogCapture log;
    skinned->UpdateTransformInfo();
    BatchRenderServicesSlot().Get().SetupObjectMatrix(skinned->GetWorldMatrix().m_Data,
                                                      skinned->GetTransformType());
    skinned->Render(0, *channels);
    ASSERT_NE(skinned->GetSkinnedVBO(), nullptr);
    EXPECT_EQ(log.Logs().size(), 0u);
    const std::vector<uint8_t> drawn = Read();

    // The reference: node "a" stands at (20, 4) + quarter(12, 10) = (10, 16), turned too.
    Vector3f expected[8];
    for (int v = 0; v < 8; ++v) {
        const Vector3f& p = kQuads[v];
        // The corner (6, 4) goes to (6, 22) with "a" and to (16, 10) with the root. The quads thus
        // fill x 6 to 10, y 16 to 22 and x 16 to 20, y 4 to 10, and do not overlap.
        expected[v] = v < 4 ? Vector3f(10 - p.y, 16 + p.x, 0) : Vector3f(20 - p.y, 4 + p.x, 0);
    }
    auto* placed = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    // No normals are needed here, as the shader reads positions only.
    placed->SetVertices(expected, 8);
    placed->SetTriangles(kIndices, 12, 0, kMeshTopologyTriangles);
    GameObject* plain =
        CreateGameObject("Reference", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    static_cast<MeshFilter*>(plain->QueryComponentExactClass(MeshFilter::kClassID))
        ->SetSharedMesh(placed->GetInstanceID());
    auto* reference =
        static_cast<MeshRenderer*>(plain->QueryComponentExactClass(MeshRenderer::kClassID));
    Clear();
    channels = material->SetPass(0);
    reference->GetWorldAABB();
    BatchRenderServicesSlot().Get().SetupObjectMatrix(reference->GetWorldMatrix().m_Data,
                                                      reference->GetTransformType());
    reference->Render(0, *channels);
    const std::vector<uint8_t> wanted = Read();

    ASSERT_EQ(drawn.size(), wanted.size());
    int covered = 0;
    // Four bytes a pixel, rows of kSize pixels: byte 2464 is pixel 616, which is (8, 19).
    for (size_t i = 0; i < drawn.size(); i += 4) {
        for (size_t c = 0; c < 4; ++c)
            ASSERT_LE(std::abs(int(drawn[i + c]) - int(wanted[i + c])), 1)
                << (i / 4) % kSize << "," << (i / 4) / kSize;
        covered += drawn[i] > 128;
    }
    // Two empty pictures would also be equal, so the area is checked too. The edges lie on whole
    // pixels and the quarter turn only swaps width and height, which leaves exactly 24 pixels a
    // quad.
    EXPECT_EQ(covered, 2 * 6 * 4);
    // A pixel inside each quad: "a"'s at (8, 19), the root's at (18, 7).
    auto at = [&drawn](int x, int y) { return drawn[(size_t(y) * kSize + size_t(x)) * 4]; };
    // These also fix the direction of the rows: read upside down, row 19 would show y = 12, which
    // lies outside both quads.
    EXPECT_GT(at(8, 19), 128);
    EXPECT_GT(at(18, 7), 128);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

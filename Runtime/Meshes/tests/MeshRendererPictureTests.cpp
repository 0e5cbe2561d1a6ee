// Mesh renderers drawn on Mesa's software rasteriser through the OpenGL ES 2.0 and 3.0
// devices: materials set their pass (Material::SetPass), renderers draw into the headless
// display, the pixels are read back and compared with what the geometry covers.
#include "../../GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/GLES30/VBOGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Player/PlayerSettings.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Serves both as the side of the target in pixels and as the extent of the world in the
// projection, so box coordinates in the tests can be read as pixel indices.
constexpr int kSize = 32;

// A solid colour from the material's _Color, for both device generations, both faces.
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
" }
SubProgram "gles3 " { Bind "vertex" Vertex
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
out mediump vec4 _glesFragData;
void main() { _glesFragData = _Color; }
#endif
" } } } } })";

// Reports API 3 in place of the null services' answer. It is installed for the 3.0 runs only,
// before the world boots and the device is created.
class ES3Platform : public NullGfxPlatformServices {
public:
    int GetRenderingAPI() override { return 3; }
};

using Pixel = std::array<int, 4>;

// The parameter is the major OpenGL ES version. SetUp builds platform services, world, device and
// display in that order and leaves a frame open; a test clears, sets a pass, draws and calls Read,
// which closes that frame and opens the next. TearDown ends the last frame and takes the parts
// down, with the world going before the platform services.
class MeshRendererPictureTest : public ::testing::TestWithParam<int> {
protected:
    // Skins a strip on the GPU through the installed set-up (`configured` counts its calls)
    // and compares the picture with the CPU reference.
    void SkinStripOnTheGPU(const std::function<int()>& configured);
    void SetUp() override {
        const int version = GetParam();
        // The skip happens before the world exists; TearDown recognises this by the null m_World
        // and returns at once.
        if (!HeadlessEGLContext::Get().Create(version, true))
            GTEST_SKIP() << "no OpenGL ES " << version << " context";
        // Discards errors left in the context from before, so that the check at the end of
        // TearDown speaks for this test alone.
        DrainGLErrors();
        EngineWorldOptions options;
        if (version == 3) {
            options.modules = {&GfxDeviceGLES30Module(), &ShadersModule(), &MeshesModule()};
            m_Platform = std::make_unique<ScopedServiceInstall<GfxPlatformServices>>(
                GfxPlatformServicesSlot(), m_ES3);
        } else {
            options.modules = {&GfxDeviceGLES20Module(), &ShadersModule(), &MeshesModule()};
        }
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            // Keeps what device creation logs inside this capture; the result is judged by the
            // return value.
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        if (version == 3)
            ASSERT_TRUE(m_Display3.Create(kSize, kSize, true));
        else
            ASSERT_TRUE(m_Display2.Create(kSize, kSize, true));
        GfxDevice& device = GetGfxDevice();
        // This frame stays open after SetUp. Read ends it and begins another, so TearDown again
        // finds one open frame to end.
        device.BeginFrame();
        device.SetViewport(0, 0, kSize, kSize);
        // Pixels are world units: x and y in [0, 32] map onto the target.
        const float s = 2.0f / kSize;
        // Stored by columns: clip x is 2x / 32 - 1 and y likewise, so 0 goes to -1 and 32 to 1.
        // World x = 4 lands at -0.75, the left edge of pixel column 4.
        const float projection[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
        // Comes after the world has booted, because the mesh is an engine object.
        m_Quad = MakeQuad();
    }
    void TearDown() override {
        if (m_World == nullptr)
            return;
        // Closes the frame left open by SetUp or by the last Read, while device and display still
        // exist.
        GetGfxDevice().EndFrame();
        m_Display2.Destroy();
        m_Display3.Destroy();
        // The keywords are global, so any set here would otherwise carry over into the next test.
        GlobalShaderKeywords().Reset();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        // The world goes first: it was booted with the platform services installed, and they are
        // withdrawn only when it is gone.
        m_World.reset();
        m_Platform.reset();
        // Comes last, so it covers errors from the drawing and from the shutdown.
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    }

    // The unit square [0, 1] x [0, 1], two triangles.
    Mesh* MakeQuad() {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh->SetVertices(v, 4);
        // Both triangles share the diagonal from corner 0 to corner 2, which leaves neither a gap
        // nor an overlap.
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTriangles(indices, 6, 0, kMeshTopologyTriangles);
        return mesh;
    }
    Ondra::Material* MakeMaterial(const ColorRGBAf& color) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function,
        // having a result, does not allow.
        EXPECT_TRUE(shader->SetScript(kSolidShader));
        auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        material->SetShader(shader);
        // Material properties are addressed by the index of their name, so the text has to be
        // turned into one first.
        FastPropertyName name;
        name.Init("_Color");
        material->SetColor(name.index, color);
        return material;
    }
    // A renderer of the unit quad placed at (x, y) and scaled by (w, h); a square box is
    // scaled uniformly.
    MeshRenderer* MakeBox(float x, float y, float w, float h) {
        // The null pointer ends the variable list of component names.
        GameObject* go =
            CreateGameObject("Box", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        auto* filter = static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID));
        // The filter refers to the mesh by instance ID. The boxes share m_Quad and differ only in
        // their transforms.
        filter->SetSharedMesh(m_Quad->GetInstanceID());
        auto& t = *static_cast<Transform*>(go->GetTransformComponent());
        t.SetPosition(Vector3f(x, y, 0));
        // Equal sides also scale z, so a 6 by 6 box has scale (6, 6, 6) and counts as uniform. An
        // 8 by 6 box has (8, 6, 1), which is not uniform and takes the path with the scaled mesh
        // copy.
        t.SetLocalScale(Vector3f(w, h, w == h ? w : 1.0f));
        return static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
    }
    void Clear() {
        // Alpha is 1 because the tests expect uncovered pixels to read back as (0, 0, 0, 255).
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(7, black, 1.0f, 0);
    }
    // Draws a renderer singly as the render loop does: object matrix, then the sub-mesh.
    void DrawSingly(MeshRenderer& renderer, const ChannelAssigns& channels) {
        renderer.GetWorldAABB(); // refreshes the transform information
        // Render takes no matrix, so the object matrix has to be set up before it. The pass whose
        // channels are given must already be set by the caller.
        BatchRenderServicesSlot().Get().SetupObjectMatrix(renderer.GetWorldMatrix().m_Data,
                                                          renderer.GetTransformType());
        renderer.Render(0, channels);
    }
    // Copies the 16 matrix elements but keeps a bare pointer to the renderer, which must therefore
    // live until the batch has been drawn. A later move of the box does not reach an item already
    // made.
    BatchItem ItemOf(MeshRenderer& renderer) {
        // Called for its side effect, as in DrawSingly: without the refresh, the matrix and type
        // read below could be out of date.
        renderer.GetWorldAABB();
        BatchItem item{};
        std::copy(renderer.GetWorldMatrix().m_Data, renderer.GetWorldMatrix().m_Data + 16,
                  item.matrix);
        item.renderer = &renderer;
        item.transformType = renderer.GetTransformType();
        return item;
    }
    // Ends the frame, presents it, and reads the pixels from the display of the version under
    // test. The new frame at the end lets the caller draw on; the tests clear and set their pass
    // again after it.
    std::vector<uint8_t> Read() {
        GfxDevice& device = GetGfxDevice();
        device.EndFrame();
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        std::vector<uint8_t> pixels =
            GetParam() == 3 ? m_Display3.ReadPixels() : m_Display2.ReadPixels();
        device.BeginFrame();
        return pixels;
    }
    // Four bytes per pixel, rows of kSize: (5, 2) starts at byte (2 * 32 + 5) * 4 = 276. Row 0 is
    // world y = 0. The coordinates are not checked and must lie in 0 to 31.
    static Pixel At(const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // Declared before m_Platform, which installs it, so it is destroyed after the installation has
    // ended.
    ES3Platform m_ES3;
    std::unique_ptr<ScopedServiceInstall<GfxPlatformServices>> m_Platform;
    std::unique_ptr<EngineWorld> m_World;
    HeadlessDisplayGLES20 m_Display2;
    HeadlessDisplayGLES30 m_Display3;
    // A plain pointer to an engine object made in SetUp; the fixture does not delete it.
    Mesh* m_Quad = nullptr;
};

TEST_P(MeshRendererPictureTest, FlatColouredBoxesCoverExactlyTheirPixels) {
    Ondra::Material* red = MakeMaterial(ColorRGBAf(1, 0, 0, 1));
    Ondra::Material* green = MakeMaterial(ColorRGBAf(0, 1, 0, 1));
    // A non-uniformly scaled box (drawn from the renderer's scaled copy) and a uniform one.
    MeshRenderer* a = MakeBox(4, 4, 8, 6);
    MeshRenderer* b = MakeBox(20, 16, 6, 6);
    Clear();
    const ChannelAssigns* channels = red->SetPass(0);
    ASSERT_NE(channels, nullptr);
    DrawSingly(*a, *channels);
    // Asked after DrawSingly, which has refreshed the transform and drawn by then. The uniform box
    // below must not get such a copy.
    EXPECT_TRUE(a->HasScaledMesh());
    channels = green->SetPass(0);
    ASSERT_NE(channels, nullptr);
    DrawSingly(*b, *channels);
    EXPECT_FALSE(b->HasScaledMesh());
    const std::vector<uint8_t> pixels = Read();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Pixel expected{0, 0, 0, 255};
            // A pixel counts as covered when its centre lies inside: a box from 4 to 12 holds the
            // centres 4.5 to 11.5, hence columns 4 to 11 and a strict upper bound.
            if (x >= 4 && x < 12 && y >= 4 && y < 10)
                expected = {255, 0, 0, 255};
            else if (x >= 20 && x < 26 && y >= 16 && y < 22)
                expected = {0, 255, 0, 255};
            // Stops at the first wrong pixel, where EXPECT could print up to 1024 messages.
            ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
        }
}

TEST_P(MeshRendererPictureTest, BatchedRunEqualsTheSameRunUnbatched) {
    Ondra::Material* material = MakeMaterial(ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    std::vector<MeshRenderer*> boxes;
    // Four columns 8 apart and three rows 10 apart: box 5 stands at (9, 12). The 3 by 3 boxes do
    // not overlap and stay inside the target, so their pixels can simply be added up at the end.
    for (int i = 0; i < 12; ++i)
        boxes.push_back(MakeBox(float(1 + (i % 4) * 8), float(2 + (i / 4) * 10), 3, 3));
    Clear();
    const ChannelAssigns* channels = material->SetPass(0);
    ASSERT_NE(channels, nullptr);
    for (MeshRenderer* box : boxes)
        DrawSingly(*box, *channels);
    const std::vector<uint8_t> unbatched = Read();

    Clear();
    channels = material->SetPass(0);
    std::vector<BatchItem> items;
    for (MeshRenderer* box : boxes)
        items.push_back(ItemOf(*box));
    GfxDevice& device = GetGfxDevice();
    // The counters are read before and after and only the difference is used, so earlier draws in
    // the frame do not matter.
    const int batchesBefore = device.GetFrameStats().batches;
    const int callsBefore = device.GetFrameStats().drawCalls;
    MeshRenderer::Render(items.data(), int(items.size()), *channels);
    // All twelve boxes must go out as one batch and in no more than one draw call; equal pictures
    // alone would not show that batching took place.
    EXPECT_EQ(device.GetFrameStats().batches - batchesBefore, 1);
    EXPECT_LE(device.GetFrameStats().drawCalls - callsBefore, 1);
    const std::vector<uint8_t> batched = Read();
    // Sizes first, since both pictures are indexed with the same coordinates.
    ASSERT_EQ(batched.size(), unbatched.size());
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            ASSERT_EQ(At(batched, x, y), At(unbatched, x, y)) << x << "," << y;
            // The blue of the material is 0.6 and that of the background 0, so a non-zero blue
            // byte marks a covered pixel. The total of 108 rules out two pictures that agree
            // because both are empty.
            covered += At(batched, x, y)[2] != 0;
        }
    EXPECT_EQ(covered, 12 * 9);
}

// Two quads of one strip, each following its own bone: bone 0 stays, bone 1 turns a quarter
// about z and moves right, so (x, y) -> (24 - y, x) for the second quad.
struct SkinnedStrip {
    SkinnedMeshRenderer* skinned = nullptr;
    MeshRenderer* reference = nullptr;
};

// Builds the skinned renderer and gives `plain` a mesh with the positions skinning should produce.
// These are world positions, so `plain` must sit at the origin with scale 1, as MakeBox(0, 0, 1,
// 1) leaves it.
SkinnedStrip MakeSkinnedStrip(MeshRenderer* plain) {
    SkinnedStrip strip;
    // The edge at x = 8 appears twice, once for each quad. With shared vertices the quads could
    // not follow different bones without stretching.
    const Vector3f p[8] = {{2, 2, 0}, {8, 2, 0},  {8, 6, 0},  {2, 6, 0},
                           {8, 2, 0}, {14, 2, 0}, {14, 6, 0}, {8, 6, 0}};
    const uint32_t indices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    mesh->SetVertices(p, 8);
    const Vector3f normals[8] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1},
                                 {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->SetNormals(normals, 8);
    mesh->SetTriangles(indices, 12, 0, kMeshTopologyTriangles);
    // Identity bind poses leave the bones' own transforms to decide where the vertices go. There
    // must be one per bone.
    mesh->GetBindPose().assign(2, Matrix4x4f().SetIdentity());
    mesh->GetBoneNameHashes().assign(2, 0);
    std::vector<BoneInfluence> skin(8);
    // One full weight per vertex: 0 to 3 follow bone 0 and 4 to 7 follow bone 1. Nothing is
    // blended, so the result can be written down exactly.
    for (int v = 0; v < 8; ++v)
        skin[size_t(v)] = BoneInfluence{{1, 0, 0, 0}, {v < 4 ? 0 : 1, 0, 0, 0}};
    EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), 8));

    GameObject* go = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
    strip.skinned = static_cast<SkinnedMeshRenderer*>(
        go->QueryComponentExactClass(SkinnedMeshRenderer::kClassID));
    std::vector<int32_t> bones;
    Transform* boneTransforms[2];
    for (int b = 0; b < 2; ++b) {
        GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
        boneTransforms[b] = static_cast<Transform*>(bone->GetTransformComponent());
        // The order matters: the bone indices in the weights count into this list.
        bones.push_back(boneTransforms[b]->GetInstanceID());
    }
    // Sine and cosine of 45 degrees, the half angle, which as z and w give a quarter turn about z.
    const float half = float(std::sqrt(0.5));
    Quaternionf quarter;
    quarter.x = 0;
    quarter.y = 0;
    quarter.z = half;
    quarter.w = half;
    boneTransforms[1]->SetRotation(quarter);
    // The turn applies before the move: (14, 2) turns to (-2, 14) and moves to (22, 14).
    boneTransforms[1]->SetPosition(Vector3f(24, 0, 0));
    strip.skinned->SetBones(bones);
    strip.skinned->SetQuality(1);
    strip.skinned->SetMesh(mesh->GetInstanceID());

    // The reference geometry, skinned here in double precision.
    Vector3f expected[8];
    // The second quad ends up over x from 18 to 22 and y from 8 to 14, 4 by 6 pixels, clear of the
    // first quad at x from 2 to 8 and y from 2 to 6.
    for (int v = 0; v < 8; ++v)
        expected[v] =
            v < 4 ? p[v] : Vector3f(float(24.0 - double(p[v].y)), float(double(p[v].x)), 0);
    auto* reference = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    reference->SetVertices(expected, 8);
    reference->SetTriangles(indices, 12, 0, kMeshTopologyTriangles);
    // Takes the place of the unit quad that MakeBox gave this filter; the other boxes' filters are
    // untouched.
    static_cast<MeshFilter*>(
        plain->GetGameObjectPtr()->QueryComponentExactClass(MeshFilter::kClassID))
        ->SetSharedMesh(reference->GetInstanceID());
    strip.reference = plain;
    return strip;
}

// The skinned picture equals the reference picture within 1 per channel, 48 pixels covered.
void ExpectSamePicture(const std::vector<uint8_t>& skinned, const std::vector<uint8_t>& reference,
                       int size) {
    // Counting the covered pixels keeps two blank pictures from passing as equal. The loop runs
    // over the size of `skinned`, so `reference` must hold at least as many bytes.
    int covered = 0;
    for (size_t i = 0; i < skinned.size(); i += 4) {
        for (size_t c = 0; c < 4; ++c)
            ASSERT_LE(std::abs(int(skinned[i + c]) - int(reference[i + c])), 1)
                << (i / 4) % size_t(size) << "," << (i / 4) / size_t(size);
        // The strips are drawn in yellow on black, so red is near 255 where covered and near 0
        // elsewhere; a difference of 1 cannot move a pixel across 128.
        covered += skinned[i] > 128;
    }
    EXPECT_EQ(covered, 6 * 4 + 4 * 6);
}

// Drawn from the skinned renderer's own buffer after CPU skinning into the device buffer.
TEST_P(MeshRendererPictureTest, SkinnedStripMatchesTheReferenceGeometry) {
    Ondra::Material* material = MakeMaterial(ColorRGBAf(1, 1, 0, 1));
    SkinnedStrip strip = MakeSkinnedStrip(MakeBox(0, 0, 1, 1));
    Clear();
    const ChannelAssigns* channels = material->SetPass(0);
    ASSERT_NE(channels, nullptr);
    // Refreshes the matrix and type that the next call hands to the device.
    strip.skinned->UpdateTransformInfo();
    BatchRenderServicesSlot().Get().SetupObjectMatrix(strip.skinned->GetWorldMatrix().m_Data,
                                                      strip.skinned->GetTransformType());
    strip.skinned->Render(0, *channels);
    // The renderer must own a skinned vertex buffer after drawing; the picture alone would not
    // tell where the vertices came from.
    ASSERT_NE(strip.skinned->GetSkinnedVBO(), nullptr);
    const std::vector<uint8_t> skinnedPixels = Read();

    Clear();
    channels = material->SetPass(0);
    DrawSingly(*strip.reference, *channels);
    ExpectSamePicture(skinnedPixels, Read(), kSize);
}

// What the OpenGL ES 3.0 device would give a GPU skinning state: its source layout and the
// transform-feedback buffer of the renderer's vertex buffer as destination.
class GLES30SkinningSetup final : public GPUSkinningSetup {
public:
    bool Configure(GPUSkinningInfo* state, int vertexCount, uint32_t channelMask, int stride,
                   VBO* destination, int bonesPerVertex) override {
        // The cast is unchecked and holds only while the state comes from the OpenGL ES 3.0
        // device, which is why the test using this class skips on version 2.
        auto* info = static_cast<TransformFeedbackSkinningInfo*>(state);
        info->SetVertexCount(vertexCount);
        info->SetChannelMask(channelMask);
        info->SetStride(stride);
        auto* vbo = static_cast<GLES3VBO*>(destination);
        if (vbo != nullptr) {
            // Called before the stream buffer is fetched, and its result is dropped: the
            // destination is whatever stream 0 holds after this call.
            vbo->GetTransformFeedbackBuffer();
            // CurrentStreamBuffer gives a const pointer, but skinning writes into this buffer, so
            // the const has to be cast away.
            info->SetDestination(const_cast<DataBufferGLES30*>(vbo->CurrentStreamBuffer(0)),
                                 stride);
        } else {
            // Without a vertex buffer the state is still configured, with an explicit null
            // destination in place of one kept from an earlier call.
            info->SetDestination(nullptr, 0);
        }
        info->SetBonesPerVertex(bonesPerVertex);
        // Counts the calls without a destination too.
        ++configured;
        return true;
    }
    int configured = 0;
};

// The per-frame pass skins the strip by transform feedback on the OpenGL ES 3.0 device; the
// picture equals the CPU reference. Once with a data buffer named at set-up, once through the
// meshes module's own set-up, where each pass asks the renderer's vertex buffer for its
// transform-feedback buffer.
TEST_P(MeshRendererPictureTest, GPUSkinnedStripMatchesTheReferenceGeometry) {
    if (GetParam() != 3)
        GTEST_SKIP() << "GPU skinning is the OpenGL ES 3.0 device's";
    GLES30SkinningSetup setup;
    // Declared after `setup`, so it is withdrawn from the slot before the object it points to is
    // destroyed.
    ScopedServiceInstall<GPUSkinningSetup> installed(GPUSkinningSetupSlot(), setup);
    SkinStripOnTheGPU([&setup] { return setup.configured; });
}

TEST_P(MeshRendererPictureTest, TheModulesSkinningSetupDrawsIntoTheRenderersVertexBuffer) {
    if (GetParam() != 3)
        GTEST_SKIP() << "GPU skinning is the OpenGL ES 3.0 device's";
    // Forwards the arguments unchanged to the module's own set-up and adds only the count, so the
    // shared helper can tell that this path was really taken.
    struct Counting final : GPUSkinningSetup {
        bool Configure(GPUSkinningInfo* state, int vertexCount, uint32_t channelMask, int stride,
                       VBO* destination, int bonesPerVertex) override {
            ++configured;
            return device.Configure(state, vertexCount, channelMask, stride, destination,
                                    bonesPerVertex);
        }
        DeviceGPUSkinningSetup device;
        int configured = 0;
    } setup;
    ScopedServiceInstall<GPUSkinningSetup> installed(GPUSkinningSetupSlot(), setup);
    SkinStripOnTheGPU([&setup] { return setup.configured; });
}

// `configured` is a function because the two callers keep their counters in unrelated types; it is
// read after the skinning pass. The order below is fixed: settings, renderer, GPU state, skinning
// pass, drawing.
void MeshRendererPictureTest::SkinStripOnTheGPU(const std::function<int()>& configured) {
    auto* settings =
        static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::kClassID));
    settings->gpuSkinning = true;
    // The settings must be in the context before AwakeFromLoad below, or the renderer would ask
    // for its GPU state with gpuSkinning not yet in force.
    SetManagerInContext(kPlayerSettings, settings);
    SkinnedStrip strip = MakeSkinnedStrip(MakeBox(0, 0, 1, 1));
    strip.skinned->AwakeFromLoad(kDefaultAwakeFromLoad); // asks the device for a GPU state
    // Called by hand, since no culling runs in this test to report the renderer as visible.
    strip.skinned->OnBecameVisible();
    std::vector<SkinnedMeshRenderer*> done;
    {
        // The device takes the task: no fallback to the CPU.
        EngineLogCapture log;
        // Skins before anything is drawn. The renderers handled are collected in `done`, which
        // must hold the strip alone.
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &done);
        EXPECT_EQ(log.Count("skinning on the CPU"), 0);
    }
    EXPECT_EQ(done.size(), 1u);
    // Exactly one call for one renderer and one pass. This shows that the installed set-up was
    // used, which the log check alone does not prove.
    EXPECT_EQ(configured(), 1);
    Ondra::Material* material = MakeMaterial(ColorRGBAf(1, 1, 0, 1));

    Clear();
    const ChannelAssigns* channels = material->SetPass(0);
    ASSERT_NE(channels, nullptr);
    strip.skinned->UpdateTransformInfo();
    BatchRenderServicesSlot().Get().SetupObjectMatrix(strip.skinned->GetWorldMatrix().m_Data,
                                                      strip.skinned->GetTransformType());
    strip.skinned->Render(0, *channels);
    // Taken before the reference is drawn, because both use the same target and the next Clear
    // wipes it.
    const std::vector<uint8_t> skinnedPixels = Read();

    Clear();
    channels = material->SetPass(0);
    DrawSingly(*strip.reference, *channels);
    ExpectSamePicture(skinnedPixels, Read(), kSize);
    // Taken out of the context before it is destroyed, so that the context does not keep a pointer
    // to a dead object through TearDown.
    SetManagerInContext(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
}

// The parameter is the major version given to the context, and the generator adds a zero for the
// name: 2 becomes GLES20 and 3 becomes GLES30.
INSTANTIATE_TEST_SUITE_P(Devices, MeshRendererPictureTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "GLES" + std::to_string(info.param) + "0";
                         });

} // namespace

} // namespace TARNWICK_TEST_UNIT

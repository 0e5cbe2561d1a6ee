// Overlay canvases drawn on Mesa's software rasteriser through the OpenGL ES 2.0 device: the
// canvas collects its renderers, batches them and draws the batches over the frame; the pixels
// read back are compared, within 1 per channel, with the reference picture the quads make.
#include "../../GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/ShaderProperties.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerSeams.h"
#include "Scene/AddComponent.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "UI/Canvas.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasRenderer.h"
#include "UI/RectTransform.h"
#include "UI/UIModule.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

constexpr int kSize = 32;

// Vertex colours, blended by their alpha; transparent, as UI shaders are (the cameras keep
// transparent renderers in their distance-sorting order).
const char* kVertexColorShader = R"(Shader "Test/UIVertexColor" {
SubShader { Tags { "Queue"="Transparent" } Pass { Cull Off ZTest Always ZWrite Off Blend SrcAlpha OneMinusSrcAlpha
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Bind "color" Color
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 c;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; c = _glesColor; }
#endif
#ifdef FRAGMENT
varying lowp vec4 c;
void main() { gl_FragColor = c; }
#endif
" } } } } })";

class Screen32 : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return kSize; }
    int GetScreenHeight() override { return kSize; }
};

using Pixel = std::array<int, 4>;

// A quad in canvas space (the canvas's centre is the screen's centre) and its colour.
struct Quad {
    float x0, y0, x1, y1;
    Pixel color;
};

class CanvasPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HeadlessEGLContext::Get().Create(2, true))
            GTEST_SKIP() << "no OpenGL ES 2 context";
        DrainGLErrors();
        EngineWorldOptions options;
        options.modules = {&GfxDeviceGLES20Module(), &ShadersModule(), &TexturesModule(),
                           &UIModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        ASSERT_TRUE(m_Display.Create(kSize, kSize, true));
        m_ScreenInstall = std::make_unique<ScopedServiceInstall<PlayerScreenModule>>(
            PlayerScreenModuleSlot(), m_Screen);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        device.SetViewport(0, 0, kSize, kSize);
        device.Clear(7, black, 1.0f, 0);
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        ASSERT_TRUE(shader->SetScript(kVertexColorShader));
        for (auto*& material : m_Materials) {
            material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
            material->SetShader(shader);
        }
    }
    void TearDown() override {
        if (m_World == nullptr)
            return;
        GetGfxDevice().EndFrame();
        m_Display.Destroy();
        GlobalShaderKeywords().Reset();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_ScreenInstall.reset();
        m_World.reset();
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    }

    RectTransform* Make(const char* name, RectTransform* parent) {
        GameObject* go = CreateGameObject(name, "RectTransform", nullptr);
        auto* rect = static_cast<RectTransform*>(go->QueryComponentExactClass(224));
        if (parent != nullptr)
            rect->SetParent(parent, 0);
        return rect;
    }
    Canvas* MakeCanvas(RectTransform* t) {
        auto* canvas = static_cast<Canvas*>(
            AddComponent(*t->GetGameObjectPtr(), Canvas::kClassID, nullptr, nullptr));
        canvas->SetRenderMode(Canvas::kScreenSpaceOverlay);
        return canvas;
    }
    // One renderer drawing the quad with material `material`.
    CanvasRenderer* AddQuad(RectTransform* t, const Quad& q, int material) {
        auto* renderer = static_cast<CanvasRenderer*>(
            AddComponent(*t->GetGameObjectPtr(), CanvasRenderer::kClassID, nullptr, nullptr));
        CanvasVertex v[4] = {};
        const Vector3f corners[4] = {
            {q.x0, q.y0, 0}, {q.x0, q.y1, 0}, {q.x1, q.y1, 0}, {q.x1, q.y0, 0}};
        for (int i = 0; i < 4; ++i) {
            v[i].position = corners[i];
            for (int c = 0; c < 4; ++c)
                v[i].color[c] = static_cast<std::uint8_t>(q.color[c]);
        }
        renderer->SetVertices(v, 4);
        renderer->SetMaterial(m_Materials[material]->GetInstanceID(), 0);
        return renderer;
    }

    std::vector<std::uint8_t> DrawOverlaysAndRead() {
        GetPlayerLoopCallbacks().slots[kCanvasPass17]();
        GetPlayerLoopCallbacks().slots[kCanvasRenderOverlays]();
        GfxDevice& device = GetGfxDevice();
        device.EndFrame();
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        std::vector<std::uint8_t> pixels = m_Display.ReadPixels();
        device.BeginFrame();
        return pixels;
    }

    // The reference picture: black, then each quad in order over it (source-alpha blending),
    // sampled at the pixel centres.
    static std::vector<std::uint8_t> Reference(const std::vector<Quad>& quads) {
        std::vector<std::uint8_t> out(std::size_t(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                double rgb[3] = {0, 0, 0};
                const double px = x + 0.5 - kSize / 2, py = y + 0.5 - kSize / 2;
                for (const Quad& q : quads) {
                    if (px < q.x0 || px > q.x1 || py < q.y0 || py > q.y1)
                        continue;
                    const double a = q.color[3] / 255.0;
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = q.color[c] * a + rgb[c] * (1.0 - a);
                }
                std::uint8_t* p = &out[(std::size_t(y) * kSize + x) * 4];
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(rgb[c] + 0.5);
                p[3] = 255;
            }
        return out;
    }
    static void ExpectSamePicture(const std::vector<std::uint8_t>& got,
                                  const std::vector<std::uint8_t>& reference) {
        ASSERT_EQ(got.size(), reference.size());
        int wrong = 0;
        for (std::size_t i = 0; i < got.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(got[i + c]) - int(reference[i + c])) > 1 && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << (i / 4) % kSize << "," << (i / 4) / kSize
                                  << " channel " << c << ": " << int(got[i + c]) << " for "
                                  << int(reference[i + c]);
        EXPECT_EQ(wrong, 0);
    }

    std::unique_ptr<EngineWorld> m_World;
    HeadlessDisplayGLES20 m_Display;
    Screen32 m_Screen;
    std::unique_ptr<ScopedServiceInstall<PlayerScreenModule>> m_ScreenInstall;
    Ondra::Material* m_Materials[2] = {};
};

// A (material 0) under B (material 1) and C (material 0) apart: C joins A's batch, B stays
// on top of A where they overlap; a quad under a group at alpha 0.5 is half blended.
TEST_F(CanvasPictureTest, OverlappingQuadsAndAHalfTransparentGroup) {
    const Quad a{-12, -12, 4, 4, {255, 0, 0, 255}};
    const Quad b{-4, -4, 12, 12, {0, 255, 0, 255}};
    const Quad c{8, -14, 14, -8, {255, 0, 0, 255}};
    const Quad d{-14, 8, -8, 14, {0, 0, 255, 255}};
    RectTransform* root = Make("Root", nullptr);
    Canvas* canvas = MakeCanvas(root);
    AddQuad(Make("A", root), a, 0);
    AddQuad(Make("B", root), b, 1);
    AddQuad(Make("C", root), c, 0);
    RectTransform* faded = Make("Faded", root);
    auto* group = static_cast<CanvasGroup*>(
        AddComponent(*faded->GetGameObjectPtr(), CanvasGroup::kClassID, nullptr, nullptr));
    group->SetAlpha(0.5f);
    AddQuad(Make("D", faded), d, 0);

    const std::vector<std::uint8_t> pixels = DrawOverlaysAndRead();
    Quad halfD = d;
    halfD.color[3] = 128;
    ExpectSamePicture(pixels, Reference({a, b, c, halfD}));
    // A, C and D share material 0 and do not overlap B: two runs in one mesh.
    EXPECT_EQ(canvas->GetBatchSets().at(0).GetSubMeshCount(), 2);
}

// Two overlay canvases: the one with the lower sorting order is drawn first, whatever the
// order they were made in.
TEST_F(CanvasPictureTest, OverlayCanvasesDrawInSortingOrder) {
    const Quad top{-10, -10, 10, 10, {255, 255, 0, 255}};
    const Quad under{-6, -6, 14, 14, {0, 255, 255, 255}};
    RectTransform* first = Make("First", nullptr);
    Canvas* firstCanvas = MakeCanvas(first);
    firstCanvas->SetSortingOrder(5);
    AddQuad(Make("Top", first), top, 0);
    RectTransform* second = Make("Second", nullptr);
    Canvas* secondCanvas = MakeCanvas(second);
    secondCanvas->SetSortingOrder(3);
    AddQuad(Make("Under", second), under, 1);
    ExpectSamePicture(DrawOverlaysAndRead(), Reference({under, top}));
}

// A camera canvas: placed before its orthographic camera (16 units up from the centre to the top
// edge of a 32-pixel view, so one canvas unit is one pixel), queued for the camera and drawn by
// its render loop.
TEST_F(CanvasPictureTest, ACameraCanvasIsDrawnByItsCamera) {
    GameObject* cameraObject = CreateGameObject("Cam", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->QueryComponentExactClass(Camera::kClassID));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(16.0f);
    camera->SetClearFlags(kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera->SetNear(0.3f);
    camera->SetFar(100.0f);
    const Quad a{-12, -12, 4, 4, {255, 0, 0, 255}};
    const Quad b{-4, -4, 12, 12, {0, 255, 0, 255}};
    RectTransform* root = Make("Root", nullptr);
    Canvas* canvas = MakeCanvas(root);
    canvas->SetPlaneDistance(10.0f);
    canvas->SetRenderMode(Canvas::kScreenSpaceCamera);
    canvas->SetCamera(PPtr<Camera>(camera->GetInstanceID()));
    AddQuad(Make("A", root), a, 0);
    AddQuad(Make("B", root), b, 1);

    PlayerLoopCallbacks& slots = GetPlayerLoopCallbacks();
    slots.slots[kCanvasPass17]();
    slots.slots[kCanvasPass18]();
    slots.slots[kCanvasPass14]();
    slots.slots[kCanvasPass15]();
    GetRenderManager().RenderCameras();
    slots.slots[kCanvasRenderOverlays](); // nothing: the canvas is not an overlay
    GfxDevice& device = GetGfxDevice();
    device.EndFrame();
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
    const std::vector<std::uint8_t> pixels = m_Display.ReadPixels();
    device.BeginFrame();
    EXPECT_NEAR(root->GetPosition().z, 10.0f, 1e-4f);
    ExpectSamePicture(pixels, Reference({a, b}));
}

// World canvases: drawn by every camera that sees them, through the camera's transparent
// renderers (far before near, whatever order the canvases were made in). One is moved and
// halved in size by its rect transform, so canvas units reach the picture through it.
TEST_F(CanvasPictureTest, WorldCanvasesAreDrawnByTheCameraFarthestFirst) {
    GameObject* cameraObject = CreateGameObject("Cam", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->QueryComponentExactClass(Camera::kClassID));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(16.0f);
    camera->SetClearFlags(kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera->SetNear(0.3f);
    camera->SetFar(100.0f);
    auto worldCanvas = [&](const char* name, const Vector3f& position, float scale) {
        RectTransform* root = Make(name, nullptr);
        Canvas* canvas = MakeCanvas(root);
        canvas->SetRenderMode(Canvas::kWorldSpace);
        root->SetPosition(position);
        root->SetLocalScale(Vector3f(scale, scale, scale));
        return root;
    };
    // Made first, nearer: drawn last, over the far one.
    RectTransform* nearRoot = worldCanvas("Near", Vector3f(4, -2, 10), 0.5f);
    AddQuad(Make("N", nearRoot), Quad{-16, -16, 8, 8, {0, 255, 0, 255}}, 0);
    RectTransform* farRoot = worldCanvas("Far", Vector3f(0, 0, 30), 1.0f);
    AddQuad(Make("F", farRoot), Quad{-12, -6, 6, 12, {255, 0, 0, 255}}, 1);

    PlayerLoopCallbacks& slots = GetPlayerLoopCallbacks();
    slots.slots[kCanvasPass17]();
    slots.slots[kCanvasPass18]();
    slots.slots[kCanvasPass14]();
    slots.slots[kCanvasPass15]();
    GetRenderManager().RenderCameras();
    slots.slots[kCanvasRenderOverlays]();
    GfxDevice& device = GetGfxDevice();
    device.EndFrame();
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
    const std::vector<std::uint8_t> pixels = m_Display.ReadPixels();
    device.BeginFrame();
    // The near quad in world units: 4 + 0.5 x and -2 + 0.5 y.
    const Quad nearInWorld{4 - 8, -2 - 8, 4 + 4, -2 + 4, {0, 255, 0, 255}};
    ExpectSamePicture(pixels, Reference({Quad{-12, -6, 6, 12, {255, 0, 0, 255}}, nearInWorld}));
}

// A world canvas's camera is the camera its events come from, not the only one that draws it:
// the frame's world-canvas pass queues it for every camera all the same.
TEST_F(CanvasPictureTest, AWorldCanvasWithItsOwnCameraIsDrawnInTheFrame) {
    GameObject* cameraObject = CreateGameObject("Cam", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->QueryComponentExactClass(Camera::kClassID));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(16.0f);
    camera->SetClearFlags(kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera->SetNear(0.3f);
    camera->SetFar(100.0f);
    RectTransform* root = Make("World", nullptr);
    Canvas* canvas = MakeCanvas(root);
    canvas->SetRenderMode(Canvas::kWorldSpace);
    canvas->SetCamera(PPtr<Camera>(camera->GetInstanceID()));
    root->SetPosition(Vector3f(0, 0, 20));
    const Quad quad{-10, -8, 6, 4, {0, 0, 255, 255}};
    AddQuad(Make("Q", root), quad, 0);

    PlayerLoopCallbacks& slots = GetPlayerLoopCallbacks();
    slots.slots[kCanvasPass17]();
    slots.slots[kCanvasPass18]();
    slots.slots[kCanvasPass14]();
    slots.slots[kCanvasPass15]();
    GetRenderManager().RenderCameras();
    slots.slots[kCanvasRenderOverlays]();
    GfxDevice& device = GetGfxDevice();
    device.EndFrame();
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
    const std::vector<std::uint8_t> pixels = m_Display.ReadPixels();
    device.BeginFrame();
    ExpectSamePicture(pixels, Reference({quad}));
}

// The stencil copies a mask makes of its material: the mask writes s | (s + 1) with write mask
// s + 1 where s is the material's own reference, the unmask clears it and writes no colour.
TEST_F(CanvasPictureTest, MaskMaterialsWriteAndClearTheNextStencilBit) {
    const char* stencilShader = R"(Shader "Test/Stencil" {
Properties { _Stencil ("s", Float) = 0 _StencilOp ("o", Float) = 0 _StencilReadMask ("r", Float) = 255
_StencilWriteMask ("w", Float) = 255 _ColorMask ("c", Float) = 15 }
SubShader { Pass { } } })";
    const char* opOnlyShader = R"(Shader "Test/StencilOpOnly" {
Properties { _StencilOp ("o", Float) = 0 _ColorMask ("c", Float) = 15 }
SubShader { Pass { } } })";
    auto id = [](const char* name) {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    };
    auto makeMaterial = [](const char* source) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(source));
        auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        material->SetShader(shader);
        return material;
    };
    RectTransform* root = Make("Root", nullptr);
    MakeCanvas(root);
    CanvasRenderer* renderer =
        AddQuad(Make("Mask", root), Quad{0, 0, 1, 1, {255, 255, 255, 255}}, 0);

    struct Case {
        float stencil;
        float maskRef, maskRead, maskWrite, unmaskRef, unmaskRead;
    };
    const Case cases[] = {
        {0, 1, 0, 1, 1, 1}, {1, 3, 1, 2, 3, 3}, {3, 7, 3, 4, 7, 7}, {127, 255, 127, 128, 255, 255}};
    for (const Case& c : cases) {
        Ondra::Material* material = makeMaterial(stencilShader);
        material->SetFloat(id("_Stencil"), c.stencil);
        renderer->SetIsMask(false);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        renderer->SetIsMask(true);
        auto* mask = dynamic_cast<Ondra::Material*>(ResolveInstanceID(renderer->GetMaskMaterial()));
        auto* unmask =
            dynamic_cast<Ondra::Material*>(ResolveInstanceID(renderer->GetUnmaskMaterial()));
        ASSERT_NE(mask, nullptr);
        ASSERT_NE(unmask, nullptr);
        EXPECT_EQ(mask->GetFloat(id("_Stencil")), c.maskRef) << c.stencil;
        EXPECT_EQ(mask->GetFloat(id("_StencilReadMask")), c.maskRead) << c.stencil;
        EXPECT_EQ(mask->GetFloat(id("_StencilWriteMask")), c.maskWrite) << c.stencil;
        EXPECT_EQ(mask->GetFloat(id("_StencilOp")), 2.0f);
        EXPECT_EQ(unmask->GetFloat(id("_Stencil")), c.unmaskRef) << c.stencil;
        EXPECT_EQ(unmask->GetFloat(id("_StencilReadMask")), c.unmaskRead) << c.stencil;
        EXPECT_EQ(unmask->GetFloat(id("_StencilOp")), 1.0f);
        EXPECT_EQ(unmask->GetFloat(id("_ColorMask")), 0.0f);
        EXPECT_EQ(material->GetFloat(id("_Stencil")), c.stencil) << "the source stays";
    }

    // Without "_Stencil" only the operation (and the unmask's colour mask) change.
    Ondra::Material* opOnly = makeMaterial(opOnlyShader);
    renderer->SetMaterial(opOnly->GetInstanceID(), 0);
    auto* mask = dynamic_cast<Ondra::Material*>(ResolveInstanceID(renderer->GetMaskMaterial()));
    auto* unmask = dynamic_cast<Ondra::Material*>(ResolveInstanceID(renderer->GetUnmaskMaterial()));
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(unmask, nullptr);
    EXPECT_EQ(mask->GetFloat(id("_StencilOp")), 2.0f);
    EXPECT_EQ(mask->GetFloat(id("_ColorMask")), 15.0f);
    EXPECT_EQ(unmask->GetFloat(id("_StencilOp")), 1.0f);
    EXPECT_EQ(unmask->GetFloat(id("_ColorMask")), 0.0f);
    EXPECT_FALSE(mask->HasProperty(id("_Stencil")));

    // Leaving the mask role destroys both copies.
    const int maskID = renderer->GetMaskMaterial();
    renderer->SetIsMask(false);
    EXPECT_EQ(ResolveInstanceID(maskID), nullptr);
    EXPECT_EQ(renderer->GetMaskMaterial(), 0);
}

} // namespace

// Nested masks drawn with our "UI/Default" shader: the outer mask's children are cut to it, the
// inner mask's child to both; the materials are the stencil copies the UI library makes (the
// graphic's material with "_Stencil" 2^depth - 1 and "_StencilComp" 3, equal).
TEST_F(CanvasPictureTest, NestedMasksClipWithTheDefaultShader) {
    std::ifstream file(std::string(ONDRA_UI_SHADERS_DIR) + "/UI-Default.shader");
    std::stringstream text;
    text << file.rdbuf();
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(shader->SetScript(text.str()));
    auto id = [](const char* name) {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    };
    // The sprite texture every graphic without one draws with.
    auto* white = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(white->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    std::fill_n(white->GetRawImageData(), 16, std::uint8_t(255));
    white->UpdateImageData();
    auto material = [&](float stencil) {
        auto* m = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        m->SetShader(shader);
        m->SetTexture(id("_MainTex"), white);
        if (stencil > 0) {
            m->SetFloat(id("_Stencil"), stencil);
            m->SetFloat(id("_StencilComp"), 3.0f);
        }
        return m;
    };
    m_Materials[0] = material(0);
    m_Materials[1] = material(1);
    Ondra::Material* depth2 = material(3);

    const Quad outer{-10, -10, 6, 6, {255, 0, 0, 255}};
    const Quad wide{-16, -4, 16, 2, {0, 255, 0, 255}};          // under the outer mask
    const Quad inner{-2, -14, 14, 2, {0, 0, 255, 255}};         // a mask under the outer one
    const Quad deepest{-16, -16, 16, 16, {255, 255, 255, 128}}; // under both
    RectTransform* root = Make("Root", nullptr);
    MakeCanvas(root);
    RectTransform* outerT = Make("Outer", root);
    AddQuad(outerT, outer, 0)->SetIsMask(true);
    AddQuad(Make("Wide", outerT), wide, 1);
    RectTransform* innerT = Make("Inner", outerT);
    AddQuad(innerT, inner, 1)->SetIsMask(true);
    CanvasRenderer* last = AddQuad(Make("Deepest", innerT), deepest, 1);
    last->SetMaterial(depth2->GetInstanceID(), 0);

    auto cut = [](Quad q, const Quad& by) {
        q.x0 = std::max(q.x0, by.x0);
        q.y0 = std::max(q.y0, by.y0);
        q.x1 = std::min(q.x1, by.x1);
        q.y1 = std::min(q.y1, by.y1);
        return q;
    };
    const Quad innerCut = cut(inner, outer);
    const std::vector<std::uint8_t> got = DrawOverlaysAndRead();
    ExpectSamePicture(got, Reference({outer, cut(wide, outer), innerCut, cut(deepest, innerCut)}));
}

} // namespace TARNWICK_TEST_UNIT

// Cameras drawing real pictures through the OpenGL ES 2.0 device on Mesa's software
// rasteriser: two cameras clearing their own viewports, and culled boxes drawn by a render
// path of the test's own, read back and compared byte for byte.

#include "../../../GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/CullingScene.h"
#include "Camera/GUITexture.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderManager.h"
#include "Camera/RenderObjects.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/VertexBuffer.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/Lexer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Side of the square back buffer in pixels. It is small enough for the tests to compare every
// pixel, and the expected pictures rely on it: half is 8, and a 4-texel source gives 4 pixels per
// texel.
constexpr int kSize = 16;

int NameID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// A file that cannot be opened gives an empty string here, not an error, so the failure shows up
// later, when the text is used as a shader.
std::string ReadCameraShader(const char* file) {
    std::ifstream in(std::string(ONDRA_CAMERA_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using Pixel = std::array<int, 4>;

// Each test gets a freshly booted engine world, a GLES20 device and a headless display. SetUp
// builds them in that order because the device is initialised from a module of the world and the
// window rectangle is set last, on a world that is running. TearDown goes the opposite way.
class CameraPictureTest : public GLESTest {
protected:
    void SetUp() override {
        GLESTest::SetUp();
        EngineWorldOptions options;
        options.modules = {&CameraModule(), &TexturesModule(), &GfxDeviceGLES20Module()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            // Captures what device start-up logs, so it does not mix with the test output. The
            // inner scope ends the capture as soon as the device is ready.
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererGLES20);
        gGraphicsCaps.hasProgramBinaryCache = false;
        ASSERT_TRUE(m_Display.Create(kSize, kSize, true));
        // Normalised camera viewports are scaled by this rectangle, so it has to match the
        // display's size; a width of 0.5 then means 8 pixels.
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
    }
    void TearDown() override {
        // The display goes before the device, and the device before the world whose module
        // supplied it. Objects that own device resources, such as a test's vertex buffers, are
        // locals of the test body and are gone by now.
        m_Display.Destroy();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_World.reset();
        GLESTest::TearDown();
    }
    // Makes a game object with a Transform and a Camera that clears its viewport to one solid
    // colour. The viewport is in fractions of the target, and cameras with a lower depth render
    // earlier, whatever order they were created in.
    Camera* MakeCamera(const char* name, const Rectf& viewport, const ColorRGBAf& color,
                       float depth) {
        GameObject* go = CreateGameObject(name, "Transform", "Camera", nullptr);
        auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(color);
        camera->SetNormalizedViewportRect(viewport);
        camera->SetDepth(depth);
        return camera;
    }
    // Rows are packed without padding, four bytes per pixel, and row 0 is the bottom of the
    // picture. Pixel (3, 2) starts at byte (2 * 16 + 3) * 4 = 140.
    Pixel At(const std::vector<uint8_t>& pixels, int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Draws one frame as the player would: offscreen cameras first, then those on the screen. The
    // frame has to be ended and presented before the display is read. PresentFrame belongs to the
    // GLES20 class, hence the cast of the real device.
    std::vector<uint8_t> RenderFrame() {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        GetRenderManager().RenderOffscreenCameras();
        GetRenderManager().RenderCameras();
        device.EndFrame();
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        return m_Display.ReadPixels();
    }

    std::unique_ptr<EngineWorld> m_World;
    HeadlessDisplayGLES20 m_Display;
};

TEST_F(CameraPictureTest, TwoCamerasClearTheirViewports) {
    MakeCamera("Left", Rectf(0, 0, 0.5f, 1), ColorRGBAf(1, 0, 0, 1), 0);
    // The right camera covers the top right quarter only and renders later (depth 1).
    MakeCamera("Right", Rectf(0.5f, 0.5f, 0.5f, 0.5f), ColorRGBAf(0, 0, 1, 1), 1);
    // Created last but drawn first because its depth is the lowest. If creation order decided, its
    // full-window green would wipe out the other two.
    MakeCamera("Back", Rectf(0, 0, 1, 1), ColorRGBAf(0, 1, 0, 1), -1);
    const std::vector<uint8_t> pixels = RenderFrame();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Only the bottom right quarter keeps this green: x of 8 or more with y below 8 lies
            // in neither of the other viewports.
            Pixel expected{0, 255, 0, 255}; // the back camera (depth -1) first
            if (x < kSize / 2)
                expected = {255, 0, 0, 255};
            else if (y >= kSize / 2)
                expected = {0, 0, 255, 255};
            ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
        }
    }
}

// Surfaces of the test with their sizes.
class SurfaceSizes final : public NullRenderTargetState {
public:
    // Keyed by surface handle. A surface that is not listed returns false and leaves width and
    // height untouched.
    std::map<const void*, std::pair<int, int>> sizes;
    bool GetSurfaceSize(const void* surface, int& width, int& height) override {
        auto found = sizes.find(surface);
        if (found == sizes.end())
            return false;
        width = found->second.first;
        height = found->second.second;
        return true;
    }
};

TEST_F(CameraPictureTest, CameraClearsItsOwnTargetBuffers) {
    GfxDevice& device = GetGfxDevice();
    const TextureID colorTexture = device.CreateTextureID();
    const TextureID depthTexture = device.CreateTextureID();
    RenderSurfaceHandle color =
        device.CreateRenderColorSurface(colorTexture, 8, 8, 1, 0, 2, 0 /* ARGB32 */, 0);
    RenderSurfaceHandle depth =
        device.CreateRenderDepthSurface(depthTexture, 8, 8, 1, 2, 1 /* 16-bit */, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    SurfaceSizes sizes;
    // The camera asks this service for the size of its target, so both surfaces must be listed
    // before SetTargetBuffers and the viewport calculation run.
    sizes.sizes = {{color, {8, 8}}, {depth, {8, 8}}};
    ScopedServiceInstall<RenderTargetState> installed(RenderTargetStateSlot(), sizes);
    // The target starts black; the camera clears the left half of it.
    device.SetRenderTargets(1, &color, depth, 0, -1);
    device.SetViewport(0, 0, 8, 8);
    const float black[4] = {0, 0, 0, 1};
    // Gives the right half a known colour. The camera's clear must leave it alone, so any spill
    // past its viewport shows up in the comparison.
    device.Clear(7, black, 1.0f, 0);
    Camera* camera = MakeCamera("Target", Rectf(0, 0, 0.5f, 1), ColorRGBAf(1, 0.5f, 0, 1), 0);
    ASSERT_TRUE(camera->SetTargetBuffers(&color, 1, depth));
    // A null handle stands for the screen, so this pair mixes a texture surface with the screen.
    // The call must fail with exactly one message.
    RenderSurfaceHandle mixed[2] = {color, nullptr};
    {
        EngineLogCapture log;
        EXPECT_FALSE(camera->SetTargetBuffers(mixed, 2, depth));
        EXPECT_EQ(log.Count("You're trying to mix color buffers from RenderTexture and from "
                            "screen."),
                  1);
    }
    // Half of the 8-pixel target. The value also shows that the rejected call above left the
    // earlier buffers in place, as half of the 16-pixel window would be 8.
    EXPECT_FLOAT_EQ(camera->GetCameraTargetRect(false).width, 4.0f);
    device.BeginFrame();
    GetRenderManager().RenderCameras();
    device.EndFrame();
    // Rendering the cameras may leave another target bound, and glReadPixels reads whatever is
    // bound, so the test's surface is bound again first.
    device.SetRenderTargets(1, &color, depth, 0, -1);
    std::vector<uint8_t> pixels(8 * 8 * 4);
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.glReadPixels(0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * 8 + size_t(x)) * 4];
            // The background's green of 0.5 is 127.5 out of 255 and is stored as 128. The camera
            // covers x 0..3, and the black clear remains in 4..7.
            const Pixel expected = x < 4 ? Pixel{255, 128, 0, 255} : Pixel{0, 0, 0, 255};
            ASSERT_EQ((Pixel{p[0], p[1], p[2], p[3]}), expected) << x << "," << y;
        }
    }
    // The back buffer is bound and the camera is detached before the surfaces are destroyed, so
    // neither the device nor the camera still points at them.
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
    RenderSurfaceHandle none = nullptr;
    EXPECT_TRUE(camera->SetTargetBuffers(&none, 1, nullptr)); // back to the screen
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
}

// The GUI material of the test: the fixed-function "texture x vertex colour" on unit 0.
class FixedFunctionGUIMaterial final : public NullGUITextureMaterialServices {
public:
    // Must hold an uploaded texture before SetPass runs. The material and pass numbers are
    // ignored, so each pass draws with this texture.
    TextureID deviceTexture = 0;
    ChannelAssigns channels;
    FixedFunctionGUIMaterial() {
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelColor, 2);
        channels.Bind(kShaderChannelTexCoord0, 5); // the first texture-coordinate input
    }
    int GetDefaultMaterial() override { return 1; }
    int GetPassCount(int) override { return 1; }
    // Binds the texture straight on the GLES20 device and returns a pointer to the member
    // channels, so this object has to outlive the draw that uses them.
    const ChannelAssigns* SetPass(int, int) override {
        TexEnvData data{};
        data.textureID = deviceTexture;
        data.flags = 2 | 0x100; // 2D, identity matrix
        const Vector4f constant(0, 0, 0, 0);
        // Modulate: texture x previous colour.
        const uint32_t modulate = (1u << 24) | (1u << 16) | (1u << 8);
        const uint32_t combiners[2] = {modulate, modulate};
        TextureUnitList units;
        units.count = 1;
        units.combinerData = combiners;
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice())
            .SetTexturesThreadable(units, &data, &constant);
        return &channels;
    }
};

// A 4 x 4 texture drawn as a nine-patch with one-texel borders into whole-pixel rectangles;
// the expected picture is computed here from the grid and nearest-texel sampling.
TEST_F(CameraPictureTest, NinePatchAtIntegerRectangles) {
    GfxDevice& device = GetGfxDevice();
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(texture, nullptr);
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0);
    uint8_t texels[64];
    // Every texel gets its own colour, so a wrong column, row or flip cannot go unnoticed. Texel 6
    // is column 2 of row 1 and becomes (42, 36, 48, 255).
    for (int i = 0; i < 16; ++i) {
        texels[i * 4 + 0] = uint8_t(16 * (i % 4) + 10); // column in red
        texels[i * 4 + 1] = uint8_t(16 * (i / 4) + 20); // row in green
        texels[i * 4 + 2] = uint8_t(i * 8);
        texels[i * 4 + 3] = 255;
    }
    FixedFunctionGUIMaterial material;
    material.deviceTexture = device.CreateTextureID();
    device.UploadTexture2D(material.deviceTexture, 2, texels, 64, 4, 4, 4 /* RGBA32 */, 1, 0, 0, 0,
                           0);
    device.SetTextureParams(material.deviceTexture, 2, 0 /* point */, 1 /* clamp */, 1, false, 0);
    ScopedServiceInstall<GUITextureMaterialServices> installed(GUITextureMaterialServicesSlot(),
                                                               material);
    device.BeginFrame();
    device.SetViewport(0, 0, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device.Clear(7, black, 1.0f, 0);
    LoadPixelMatrix(Rectf(0, 0, kSize, kSize), device, true, false);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity.m_Data);
    // The rectangle covers pixels 2..13 on both axes. The four ones are the borders in texels, and
    // the white tint leaves the texture's colours as they are.
    DrawGUITextureDefaultSourceRect(Rectf(2, 2, 12, 12), texture, 1, 1, 1, 1, 0xFFFFFFFFu, 0);
    device.EndFrame();
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
    const std::vector<uint8_t> pixels = m_Display.ReadPixels();

    // Texture coordinate of a pixel centre along one axis of the grid (edges e, coordinates t).
    auto along = [](float c, const float e[4], const float t[4]) {
        for (int k = 0; k < 3; ++k)
            if ((c - e[k]) * (c - e[k + 1]) < 0)
                return t[k] + (c - e[k]) / (e[k + 1] - e[k]) * (t[k + 1] - t[k]);
        return -1.0f;
    };
    const float xs[4] = {2, 3, 13, 14}, us[4] = {0, 0.25f, 0.75f, 1};
    // The y edges fall while the coordinates rise, because texel row 0 belongs at the top of the
    // rectangle and pixel row 0 is at the bottom of the picture. Pixel row 13 gives v = 0.125 and
    // texel row 0; pixel row 2 gives 0.875 and texel row 3.
    const float ys[4] = {14, 13, 3, 2}, vs[4] = {0, 0.25f, 0.75f, 1};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = along(x + 0.5f, xs, us), v = along(y + 0.5f, ys, vs);
            Pixel expected{0, 0, 0, 255};
            if (u >= 0 && v >= 0) {
                // Truncation picks the nearest texel. Border cells are one pixel wide and show one
                // texel, while the ten pixels of the middle cell are shared by texels 1 and 2,
                // five each.
                const int texel = int(v * 4) * 4 + int(u * 4);
                expected = {texels[texel * 4], texels[texel * 4 + 1], texels[texel * 4 + 2], 255};
            }
            ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
        }
    }
    // Unbinds the texture before it is deleted, so the device's texture state does not keep an ID
    // that is gone.
    TextureUnitList none;
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).SetTexturesThreadable(none, nullptr, nullptr);
    device.DeleteTexture(material.deviceTexture);
    DestroySingleObject(texture);
}

// The blit material of the test: the same fixed-function texturing, one pass.
class FixedFunctionBlit final : public NullBlitServices {
public:
    FixedFunctionGUIMaterial texturing;
    // The answer for whichever texture is asked about; the test changes it before each blit.
    bool flipped = false;
    int GetBlitMaterial() override { return 1; }
    int GetPassCount(int) override { return 1; }
    const ChannelAssigns* SetPass(int material, int pass) override {
        return texturing.SetPass(material, pass);
    }
    bool IsFlipped(Texture&) override { return flipped; }
};

TEST_F(CameraPictureTest, BlitsWithPassesAndFlippedSources) {
    GfxDevice& device = GetGfxDevice();
    auto* source = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    source->InitTexture(4, 4, kTexFormatRGBA32, 0);
    uint8_t texels[64];
    // Red and green reach at most 125 and 127 and blue is 99, so no texel can be mistaken for the
    // grey (128) background that marks an undrawn pixel.
    for (int i = 0; i < 16; ++i) {
        texels[i * 4 + 0] = uint8_t(40 * (i % 4) + 5);
        texels[i * 4 + 1] = uint8_t(40 * (i / 4) + 7);
        texels[i * 4 + 2] = 99;
        texels[i * 4 + 3] = 255;
    }
    FixedFunctionBlit blit;
    blit.texturing.deviceTexture = device.CreateTextureID();
    device.UploadTexture2D(blit.texturing.deviceTexture, 2, texels, 64, 4, 4, 4, 1, 0, 0, 0, 0);
    device.SetTextureParams(blit.texturing.deviceTexture, 2, 0, 1, 1, false, 0);
    ScopedServiceInstall<BlitServices> installed(BlitServicesSlot(), blit);

    // The material has one pass, number 0. Asking for pass 1 must log one error and draw nothing,
    // while -1 asks for all passes and draws. The flipped source is tried with -1.
    struct Case {
        int pass;
        bool flipped;
        bool drawn;
        int errors;
    };
    for (const Case c : {Case{0, false, true, 0}, Case{1, false, false, 1},
                         Case{-1, false, true, 0}, Case{-1, true, true, 0}}) {
        blit.flipped = c.flipped;
        device.BeginFrame();
        device.SetViewport(0, 0, kSize, kSize);
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        // Cleared again for each case; otherwise the picture of the case before could pass for a
        // blit that did not draw.
        device.Clear(7, grey, 1.0f, 0);
        EngineLogCapture log;
        // A null destination is the back buffer, which the display reads back below.
        BlitWithMaterial(source, nullptr, blit.GetBlitMaterial(), c.pass, true);
        EXPECT_EQ(log.Count("Invalid pass number for Graphics.Blit"), c.errors);
        device.EndFrame();
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        const std::vector<uint8_t> pixels = m_Display.ReadPixels();
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                Pixel expected{128, 128, 128, 255};
                if (c.drawn) {
                    // Each texel covers 4 x 4 pixels. Pixel row 5 shows texel row 1 normally and
                    // row 3 - 1 = 2 when the source is flipped.
                    const int row = c.flipped ? 3 - y / 4 : y / 4;
                    const int texel = row * 4 + x / 4;
                    expected = {texels[texel * 4], texels[texel * 4 + 1], 99, 255};
                }
                ASSERT_EQ(At(pixels, x, y), expected) << c.pass << " " << x << "," << y;
            }
        }
    }
    TextureUnitList none;
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).SetTexturesThreadable(none, nullptr, nullptr);
    device.DeleteTexture(blit.texturing.deviceTexture);
    DestroySingleObject(source);
}

// A renderer of the test: an axis-aligned box drawn as one immediate quad of its bounds'
// front face in a fixed colour.
class BoxRenderer final : public BaseRenderer {
public:
    // World and local bounds are the same box, since the renderer has no transform. Both dirty
    // flags are cleared so that the bounds given here count as up to date.
    BoxRenderer(const AABB& box, const float color[4]) : BaseRenderer(1) {
        m_Base.worldAABB = box;
        m_Base.localAABB = box;
        m_Base.transformDirty = m_Base.boundsDirty = 0;
        std::copy(color, color + 4, m_Color);
    }
    void Render(int, const ChannelAssigns&) override {
        GfxDevice& device = GetGfxDevice();
        const AABB& b = m_Base.worldAABB;
        // The face with the smallest z, which is the nearest one for a camera looking along +z.
        // The vertices are already in world space, so the caller has to set an identity world
        // matrix.
        const float z = b.center.z - b.extent.z;
        device.ImmediateColor(m_Color[0], m_Color[1], m_Color[2], m_Color[3]);
        device.ImmediateBegin(2);
        device.ImmediateVertex(b.center.x - b.extent.x, b.center.y - b.extent.y, z);
        device.ImmediateVertex(b.center.x + b.extent.x, b.center.y - b.extent.y, z);
        device.ImmediateVertex(b.center.x + b.extent.x, b.center.y + b.extent.y, z);
        device.ImmediateVertex(b.center.x - b.extent.x, b.center.y + b.extent.y, z);
        device.ImmediateEnd();
        ++draws;
    }
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
    int draws = 0;

private:
    float m_Color[4];
};

// The forward path of the test: clear, then every visible node with an identity world matrix.
class BoxLoops final : public NullRenderPathLoops {
public:
    void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>&, bool opaque) override {
        // The path is entered for opaque and for other objects. Acting on the opaque call alone
        // keeps the draw counts at one per frame and the clear from wiping the boxes.
        if (!opaque)
            return;
        loop.GetCamera().ClearRenderTarget(false);
        GfxDevice& device = GetGfxDevice();
        TextureUnitList none;
        // The boxes use plain immediate colour, so a texture left bound by earlier drawing would
        // tint them.
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice())
            .SetTexturesThreadable(none, nullptr, nullptr);
        Matrix4x4f identity;
        identity.SetIdentity();
        ChannelAssigns channels;
        // These are the nodes that survived culling, so a box outside the frustum never gets its
        // Render call and its draw count stays 0.
        for (const VisibleNode& node : loop.GetCullResults()->nodes) {
            device.SetWorldMatrix(identity.m_Data);
            node.renderer->Render(0, channels);
        }
    }
};

TEST_F(CameraPictureTest, CulledBoxesDrawInsideTheFrustumOnly) {
    BoxLoops loops;
    ScopedServiceInstall<RenderPathLoops> installed(RenderPathLoopsSlot(), loops);
    Camera* camera = MakeCamera("Main", Rectf(0, 0, 1, 1), ColorRGBAf(0, 0, 0, 1), 0);
    camera->SetOrthographic(true);
    // The size is half the visible height, so 8 gives 16 units over 16 pixels.
    camera->SetOrthographicSize(8.0f); // one world unit per pixel, origin at the centre
    const float white[4] = {1, 1, 1, 1};
    // In front of the camera (it looks along +z): x 0..4, y 0..4 in pixels 8..11.
    BoxRenderer inside(AABB{Vector3f(2, 2, 5), Vector3f(2, 2, 1)}, white);
    // Its x and y ranges, -6..-2, lie well within the view. Only its z range, -6..-4 behind the
    // camera, can cull it, so the test really exercises the depth side of the frustum.
    BoxRenderer behind(AABB{Vector3f(-4, -4, -5), Vector3f(2, 2, 1)}, white);
    CullingRendererScene& scene = *GetRendererScene();
    // The scene refers to renderers that live on this stack frame, so their nodes must be removed
    // again before the test returns.
    scene.AddBaseRenderer(inside, inside.GetBaseData().worldAABB, 0);
    scene.AddBaseRenderer(behind, behind.GetBaseData().worldAABB, 0);
    const std::vector<uint8_t> pixels = RenderFrame();
    EXPECT_EQ(inside.draws, 1);
    EXPECT_EQ(behind.draws, 0);
    EXPECT_TRUE(inside.IsVisibleInScene());
    // The camera-space x axis points to the left of the picture (the view flips z):
    // world x 0..4 lands in pixels 4..7, world y 0..4 in pixels 8..11.
    int covered = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Pixel p = At(pixels, x, y);
            const bool white = p == Pixel{255, 255, 255, 255};
            ASSERT_TRUE(white || p == (Pixel{0, 0, 0, 255})) << x << "," << y;
            covered += white ? 1 : 0;
        }
    }
    // Four by four world units at one unit per pixel.
    EXPECT_EQ(covered, 16);
    // Removed in the reverse of the order they were added, so node 0 still has its index when its
    // turn comes.
    scene.RemoveNode(1);
    scene.RemoveNode(0);
}

// The GLSL programs of the engine's depth shaders compile and link on the device.
TEST_F(CameraPictureTest, DepthShaderProgramsCompile) {
    for (const char* file : {"Camera-DepthTexture.shader", "Camera-DepthNormalTexture.shader"}) {
        std::ifstream in(std::string(ONDRA_CAMERA_SHADERS_DIR) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        ShaderErrors errors;
        Glazework::GlazeworkLexer lexer(errors);
        lexer.BeginText(source.c_str(), source.size());
        std::string program;
        // Walks all tokens and keeps the text of the one that begins with "!!GLES"; rfind with
        // position 0 is a prefix test. If several match, the last one is kept.
        for (int token = lexer.NextToken(); token != Glazework::kTokEnd; token = lexer.NextToken())
            if (lexer.Value().text.rfind("!!GLES", 0) == 0)
                program = lexer.Value().text;
        lexer.EndText();
        // Also catches a shader file that could not be read, as its empty text yields no program.
        ASSERT_FALSE(program.empty()) << file;
        GpuProgramCreationOutput output;
        std::unique_ptr<GpuProgram> gpu(CreateGpuProgramFromText(program.c_str(), output));
        ASSERT_NE(gpu, nullptr) << file;
        EXPECT_TRUE(gpu->IsSupported()) << file;
    }
}

// The engine's built-in GUI shader, as the built-in resource file would give it.
class GUITextureBuiltin final : public BuiltinShaderSource {
public:
    Shader* shader = nullptr;
    // Counts only requests for the GUI shader, including those answered with the shader already
    // made, so the test can tell whether the material is built once or each time.
    int requests = 0;
    Shader* GetBuiltinShader(const char* fileName) override {
        if (std::string(fileName) != "Internal-GUITexture.shader")
            return nullptr;
        ++requests;
        // Built on first use and handed out again afterwards, so each caller gets the same object
        // and the test can compare pointers.
        if (shader == nullptr) {
            shader = CreateObjectOfClass<Shader>(Shader::kClassID);
            shader->SetScript(ReadCameraShader(fileName));
        }
        return shader;
    }
};

// The texture answers of material texture environments (the texture module does not install
// them yet): the texture's device ID and UV scale.
class TextureIDs final : public NullTexEnvTextureServices {
public:
    int GetTextureID(const Texture& texture) override { return texture.GetTextureID(); }
    void GetUVScale(const Texture& texture, float out[2]) override {
        out[0] = texture.GetUVScaleX();
        out[1] = texture.GetUVScaleY();
    }
};

// The same nine-patch, drawn by the camera module's own GUI material services with the
// material made from the built-in GUI shader: texture x vertex colour, blended by alpha.
TEST_F(CameraPictureTest, NinePatchWithTheDefaultGUIMaterial) {
    // Both services must be in their slots before the default material is first asked for: making
    // it requests the shader, and drawing with it asks for the texture's ID and scale.
    GUITextureBuiltin builtin;
    ScopedServiceInstall<BuiltinShaderSource> source(BuiltinShaderSourceSlot(), builtin);
    TextureIDs ids;
    ScopedServiceInstall<TexEnvTextureServices> textureIDs(TexEnvTextureServicesSlot(), ids);
    GfxDevice& device = GetGfxDevice();
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
    // Points into the texture's own image data. It is filled here and read again for the expected
    // colours, so the texture may be destroyed only after the comparison.
    uint8_t* texels = texture->GetRawImageData();
    ASSERT_NE(texels, nullptr);
    for (int i = 0; i < 16; ++i) {
        texels[i * 4 + 0] = uint8_t(16 * (i % 4) + 10);
        texels[i * 4 + 1] = uint8_t(16 * (i / 4) + 20);
        texels[i * 4 + 2] = uint8_t(i * 8);
        texels[i * 4 + 3] = 255;
    }
    texture->SetFilterMode(0); // point
    texture->SetWrapMode(1);   // clamp
    // Sends the texels written above to the device; until then they exist only in the image data.
    texture->Apply(false, false);

    const int material = GUITextureMaterialServicesSlot().Get().GetDefaultMaterial();
    ASSERT_NE(material, 0);
    // Asking twice gives the same ID, and the single shader request below shows that the second
    // call did not build another material.
    EXPECT_EQ(GUITextureMaterialServicesSlot().Get().GetDefaultMaterial(), material); // kept
    EXPECT_EQ(builtin.requests, 1);
    auto* made = dynamic_cast<Ondra::Material*>(ResolveInstanceID(material));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetShader(), builtin.shader);

    device.BeginFrame();
    device.SetViewport(0, 0, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device.Clear(7, black, 1.0f, 0);
    LoadPixelMatrix(Rectf(0, 0, kSize, kSize), device, true, false);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity.m_Data);
    DrawGUITextureDefaultSourceRect(Rectf(2, 2, 12, 12), texture, 1, 1, 1, 1, 0xFFFFFFFFu, 0);
    device.EndFrame();
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
    const std::vector<uint8_t> pixels = m_Display.ReadPixels();
    // Looked up after the draw, because drawing the GUI texture is what puts it into the
    // material's _MainTex with its device ID.
    const TexEnv* env = made->GetProperties()->FindTexEnv(NameID("_MainTex"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->texture, texture);
    EXPECT_EQ(env->textureID, texture->GetTextureID());
    EXPECT_NE(env->textureID, 0);
    EXPECT_EQ(made->GetPassCount(), 1);
    EXPECT_TRUE(builtin.shader->IsSupported());

    auto along = [](float c, const float e[4], const float t[4]) {
        for (int k = 0; k < 3; ++k)
            if ((c - e[k]) * (c - e[k + 1]) < 0)
                return t[k] + (c - e[k]) / (e[k + 1] - e[k]) * (t[k + 1] - t[k]);
        return -1.0f;
    };
    const float xs[4] = {2, 3, 13, 14}, us[4] = {0, 0.25f, 0.75f, 1};
    const float ys[4] = {14, 13, 3, 2}, vs[4] = {0, 0.25f, 0.75f, 1};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = along(x + 0.5f, xs, us), v = along(y + 0.5f, ys, vs);
            Pixel expected{0, 0, 0, 255};
            if (u >= 0 && v >= 0) {
                const int texel = int(v * 4) * 4 + int(u * 4);
                // The texels' own colours are expected despite the blending: the tint is white,
                // and an alpha of 255 lets nothing of the black background through.
                expected = {texels[texel * 4], texels[texel * 4 + 1], texels[texel * 4 + 2], 255};
            }
            ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
        }
    }
    DestroySingleObject(texture);
}

// A GLSL pass for OpenGL ES 2.0 writing the material's `_Color`.
std::string SolidPass(const char* tags) {
    return std::string("SubShader { Tags { ") + tags +
           " } Pass { Cull Off ZTest Always ZWrite Off Program \"vp\" { SubProgram \"gles \" { "
           "Bind \"vertex\" Vertex \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
           "uniform mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * "
           "_glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { "
           "gl_FragColor = _Color; }\n#endif\n\" } } } }";
}

// A renderer drawing a rectangle in the xy plane through a vertex buffer with the channels
// of the pass that is set.
class RectRenderer final : public BaseRenderer {
public:
    // Needs a live device for its vertex buffer and gives the buffer back in the destructor, so it
    // must go out of scope before the device is shut down. The corners run around the rectangle,
    // starting at (x0, y0).
    RectRenderer(float x0, float y0, float x1, float y1, int material)
        : BaseRenderer(1), m_Material(material) {
        const float v[12] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
        std::copy(v, v + 12, m_Vertices);
        m_VBO = GetGfxDevice().CreateVBO();
    }
    ~RectRenderer() override { GetGfxDevice().DeleteVBO(m_VBO); }
    void Render(int, const ChannelAssigns& channels) override {
        VertexBufferData data;
        // One stream holding nothing but positions: three floats per vertex, hence the stride of
        // 12 bytes and 48 bytes for the four corners.
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(m_Vertices);
        data.bufferSize = int(sizeof(m_Vertices));
        data.vertexCount = 4;
        m_VBO->UpdateVertexData(data);
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        m_VBO->UpdateIndexData(IndexBufferData{indices, 6});
        // The channels come from the pass in use, so the same buffer works with a replacement
        // shader's pass as well as with the object's own.
        m_VBO->DrawVBO(channels, 0, 6, 0, 0, 4);
        ++draws;
    }
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
    int GetMaterialCount() const override { return 1; }
    // An instance ID. Replacement rendering gets from it to the material, whose shader supplies
    // the RenderType and whose values colour the replacement pass.
    int GetMaterial(int) const override { return m_Material; }
    int draws = 0;

private:
    float m_Vertices[12];
    int m_Material;
    VBO* m_VBO = nullptr;
};

// Replacement rendering through the real materials: each object is drawn with the sub-shader
// of the replacement shader whose "RenderType" matches its own shader's, with the object's
// own material values; an object whose type the replacement lacks is not drawn.
TEST_F(CameraPictureTest, ReplacementShaderDrawsByRenderType) {
    auto makeShader = [](const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and would
        // not compile in a lambda that returns a shader.
        EXPECT_TRUE(shader->SetScript(text)) << text;
        return shader;
    };
    // The default colour is white, which none of the materials use, so a white rectangle would
    // mean the object's own value had not reached the replacement pass.
    const std::string properties = "Properties { _Color (\"c\", Color) = (1, 1, 1, 1) } ";
    Shader* opaque = makeShader("Shader \"Test/Opaque\" { " + properties +
                                SolidPass("\"RenderType\" = \"Opaque\"") + " }");
    Shader* cutout = makeShader("Shader \"Test/Cutout\" { " + properties +
                                SolidPass("\"RenderType\" = \"TransparentCutout\"") + " }");
    Shader* other = makeShader("Shader \"Test/Other\" { " + properties +
                               SolidPass("\"RenderType\" = \"Sky\"") + " }");
    // The replacement: Opaque draws the material's colour, TransparentCutout a fixed one.
    Shader* replacement = makeShader(
        "Shader \"Test/Replacement\" { " + properties + SolidPass("\"RenderType\" = \"Opaque\"") +
        " SubShader { Tags { \"RenderType\" = \"TransparentCutout\" } Pass { Cull Off ZTest "
        "Always ZWrite Off Color (1, 0, 1, 1) } } }");
    auto makeMaterial = [](Shader* shader, const ColorRGBAf& color) {
        Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, 0);
        material->SetColor(NameID("_Color"), color);
        return material;
    };
    Ondra::Material* green = makeMaterial(opaque, ColorRGBAf(0, 1, 0, 1));
    Ondra::Material* cut = makeMaterial(cutout, ColorRGBAf(0, 0, 1, 1));
    Ondra::Material* sky = makeMaterial(other, ColorRGBAf(1, 1, 0, 1));

    // Clip-space rectangles: left half, top right quarter, bottom right quarter.
    RectRenderer left(-1, -1, 0, 1, green->GetInstanceID());
    RectRenderer topRight(0, 0, 1, 1, cut->GetInstanceID());
    RectRenderer bottomRight(0, -1, 1, 0, sky->GetInstanceID());
    std::vector<VisibleNode> nodes(3);
    RectRenderer* renderers[3] = {&left, &topRight, &bottomRight};
    // With identity world, view and projection matrices, the rectangles' coordinates are
    // clip-space positions: x from -1 to 0 covers pixels 0..7.
    for (int i = 0; i < 3; ++i) {
        nodes[size_t(i)].worldMatrix.SetIdentity();
        nodes[size_t(i)].renderer = renderers[i];
    }

    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    device.SetViewport(0, 0, kSize, kSize);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity.m_Data);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    device.Clear(7, grey, 1.0f, 0);
    TextureUnitList none;
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).SetTexturesThreadable(none, nullptr, nullptr);
    RenderVisibleNodesWithReplacement(nodes, identity, replacement->GetInstanceID(), "RenderType");
    device.EndFrame();
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
    const std::vector<uint8_t> pixels = m_Display.ReadPixels();
    EXPECT_EQ(left.draws, 1);
    EXPECT_EQ(topRight.draws, 1);
    // The object is skipped before its Render call, not merely drawn without effect.
    EXPECT_EQ(bottomRight.draws, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Pixel expected{128, 128, 128, 255}; // the untouched clear
            if (x < kSize / 2)
                expected = {0, 255, 0, 255};
            else if (y >= kSize / 2)
                expected = {255, 0, 255, 255};
            ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
        }
    }
}

// Image filters' blit with the camera module's blit material, made from the engine's
// "Hidden/BlitCopy": the source fills the back buffer texel for texel.
TEST_F(CameraPictureTest, BlitCopiesWithTheBuiltinBlitMaterial) {
    // Made before the blit, because the blit material looks for this shader and no built-in source
    // is installed here. The pointer comparison below confirms that this object is the one it
    // found.
    auto* copy = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(copy->SetScript(ReadCameraShader("BlitCopy.shader")));
    TextureIDs ids;
    ScopedServiceInstall<TexEnvTextureServices> textureIDs(TexEnvTextureServicesSlot(), ids);
    auto* source = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(source->InitTexture(4, 4, kTexFormatRGBA32, 0));
    uint8_t* texels = source->GetRawImageData();
    for (int i = 0; i < 16; ++i) {
        texels[i * 4 + 0] = uint8_t(40 * (i % 4) + 5);
        texels[i * 4 + 1] = uint8_t(40 * (i / 4) + 7);
        texels[i * 4 + 2] = 99;
        texels[i * 4 + 3] = 255;
    }
    source->SetFilterMode(0);
    source->SetWrapMode(1);
    source->Apply(false, false);
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    device.SetViewport(0, 0, kSize, kSize);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    device.Clear(7, grey, 1.0f, 0);
    ImageFilters::Blit(source, nullptr);
    device.EndFrame();
    static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
    const std::vector<uint8_t> pixels = m_Display.ReadPixels();
    // Asked for after the blit, so this is the material the blit has just used.
    const int material = BlitServicesSlot().Get().GetBlitMaterial();
    ASSERT_NE(material, 0);
    auto* made = dynamic_cast<Ondra::Material*>(ResolveInstanceID(material));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetShader(), copy);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Texel row 0 lies at the bottom here, unlike in the nine-patch. Pixel (9, 5) shows
            // texel 1 * 4 + 2 = 6, whose colour is (85, 47, 99, 255).
            const int texel = (y / 4) * 4 + x / 4;
            const Pixel expected{texels[texel * 4], texels[texel * 4 + 1], 99, 255};
            ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
        }
    }
    DestroySingleObject(source);
}

} // namespace

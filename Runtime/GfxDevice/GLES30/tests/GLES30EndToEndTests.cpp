// The OpenGL ES 2.0 device's first frame on the OpenGL ES 3.0 device: the engine boots with
// the OpenGL ES 3.0 module,
// start-up creates the device through its creator on the headless display, and a GLSL
// mesh draw, its fogged variant and an immediate fixed-function quad are read back and
// compared pixel by pixel with coverage (edge functions at pixel centres) and colours
// computed here.

#include "GLES30TestSupport.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/LogCapture.h"
#include "Textures/Image.h"

#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "GfxDevice/GpuProgram.h"
#include "Testing/EngineWorld.h"

#include <cmath>
#include <cstring>

namespace {

// Boots an engine, creates the real device, draws two meshes and a quad, and checks the frame
// against a reference computed on the CPU. The test body runs as one long sequence: services and
// device first, then render targets, state, draws, read-back, comparison and teardown. Each
// expected shape is a second, hand-computed copy of the geometry sent to the GPU, so vertices,
// matrices and reference triangles must be changed together. One boolean parameter selects the
// single-sample or the multisampled route through the same draws. Coordinates run from -1 to 1
// across kSize pixels, with row 0 at the bottom.
constexpr int kSize = 16;

// Corners are in normalised device coordinates, after the world translation. Either winding works,
// because only agreement between the three edge signs matters.
struct Triangle {
    float x[3], y[3];
    // Inside when the pixel centre lies strictly inside (no test pixel sits on an edge).
    bool Covers(int px, int py) const { return CoversPoint(px + 0.5f, py + 0.5f); }
    // A point in pixel units.
    bool CoversPoint(float fx, float fy) const {
        // Maps pixel units to -1..1: the centre of pixel 1 is 1.5 / 16 * 2 - 1 = -0.8125, just
        // inside a left edge at -0.9, while pixel 0 at -0.9375 is outside.
        const float cx = fx / kSize * 2 - 1, cy = fy / kSize * 2 - 1;
        float sign = 0;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const float e = (x[j] - x[i]) * (cy - y[i]) - (y[j] - y[i]) * (cx - x[i]);
            if (e == 0)
                return false;
            // The first edge fixes the sign that the other two must share. A zero edge value has
            // already returned false, so zero can only mean that no sign has been taken yet.
            if (sign == 0)
                sign = e;
            else if ((e > 0) != (sign > 0))
                return false;
        }
        return true;
    }
};

int ToByte(float value) {
    // Clamping comes first so that a sum outside 0..1 saturates instead of leaving the byte range.
    return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// The application layer reporting an OpenGL ES 3.0 context.
class GLES30PlatformServices : public NullGfxPlatformServices {
public:
    int GetRenderingAPI() override { return 3; }
};

// Single-sample into the display, or 4x multisampled into a render target that the read-back
// resolves.
class EndToEndGLES30Test : public GLES30Test, public ::testing::WithParamInterface<bool> {};

TEST_P(EndToEndGLES30Test, FirstFrameReadsBackAsComputed) {
    const bool multisampled = GetParam();
    EngineWorldOptions options;
    options.modules = {&GfxDeviceGLES30Module()};
    EngineWorld world(options);
    GLES30PlatformServices platform;
    // The platform services must be in place before InitializeGfxDevice runs, so that start-up can
    // find the reported rendering API.
    ScopedServiceInstall<GfxPlatformServices> install(GfxPlatformServicesSlot(), platform);
    ASSERT_TRUE(world.IsBooted());
    {
        EngineLogCapture quiet;
        ASSERT_TRUE(InitializeGfxDevice());
    }
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererGLES30);
    // static_cast checks nothing at run time; the renderer assertion just above is what justifies
    // it.
    auto& device = static_cast<GfxDeviceGLES30&>(GetRealGfxDevice());
    // Cleared before the program below is created, so whatever consults the flag from here on
    // finds it off.
    gGraphicsCaps.hasProgramBinaryCache = false;
    HeadlessDisplayGLES30 display;
    ASSERT_TRUE(display.Create(kSize, kSize, true));

    device.BeginFrame();
    RenderSurfaceHandle msaaColor = nullptr, msaaDepth = nullptr;
    if (multisampled) {
        ASSERT_GE(gGraphicsCaps.maxSamples, 4);
        msaaColor = device.CreateRenderColorSurface(0, kSize, kSize, 4, 0, 2, 0, 0);
        msaaDepth = device.CreateRenderDepthSurface(0, kSize, kSize, 4, 2, 2, 0);
        device.SetRenderTargets(1, &msaaColor, msaaDepth, 0, -1);
        GLint samples = 0;
        // GL_SAMPLES describes the framebuffer bound at this moment, so the query shows both that
        // SetRenderTargets has bound the surfaces and that they really hold 4 samples.
        gGL.glGetIntegerv(GL_SAMPLES, &samples);
        ASSERT_EQ(samples, 4);
    }
    device.SetViewport(0, 0, kSize, kSize);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    const float background[4] = {0.1f, 0.1f, 0.1f, 1};
    device.Clear(7, background, 1.0f, 0);

    // A GLSL program with a tint, drawn as a mesh moved by the world matrix.
    const char* text = "!!GLES3\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 "
                       "glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * "
                       "_glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform vec4 _Tint;\nvoid main() "
                       "{ gl_FragColor = _Tint; }\n#endif\n";
    GpuProgramCreationOutput output;
    std::unique_ptr<GpuProgram> program(CreateGpuProgramFromText(text, output));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    // The parameters have to be made ready before their size is read. The 16 bytes are the four
    // floats of _Tint; the 64-byte matrix is not among them, as it comes from the device's own
    // matrices.
    output.params->MakeReady();
    ASSERT_EQ(output.params->GetValuesSize(), 16);
    const float tint[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    // The arrays are indexed by shader type, and the unused slots stay null. One program holds
    // both stages, so even the fragment stage's _Tint travels through the vertex slot.
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const uint8_t* values[kShaderTypeCount] = {};
    programs[kShaderVertex] = program.get();
    params[kShaderVertex] = output.params;
    values[kShaderVertex] = reinterpret_cast<const uint8_t*>(tint);
    device.SetShadersThreadable(*output.channelAssigns, programs, params, values);

    // These are the mesh vertices below plus the translation of 0.05: -0.95 becomes -0.9 and 0.05
    // becomes 0.1.
    const Triangle meshTriangle{{-0.9f, 0.1f, -0.9f}, {-0.9f, -0.9f, 0.1f}};
    // Column-major, so the translation sits in elements 12 to 14.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.05f, 0.05f, 0, 1};
    std::vector<float> vertices = {-0.95f, -0.95f, 0, 0.05f, -0.95f, 0, -0.95f, 0.05f, 0};
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    data.streams[0].channelMask = 1u << kShaderChannelVertex;
    // Three 4-byte floats per position; three vertices make the 36 bytes given as bufferSize.
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
    data.bufferSize = int(vertices.size() * 4);
    data.vertexCount = 3;
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(data);
    const uint16_t indices[3] = {0, 1, 2};
    vbo->UpdateIndexData(IndexBufferData{indices, 3});
    device.SetWorldMatrix(translate);
    vbo->DrawVBO(*output.channelAssigns, 0, 3, 0, 0, 3);

    // The same mesh moved right, with linear fog from 0 to 1 at depth 0.5.
    GfxFogParams fog;
    fog.mode = 1;
    fog.start = 0;
    fog.end = 1;
    fog.color[0] = 1;
    fog.color[1] = 1;
    fog.color[2] = 0;
    fog.color[3] = 1;
    device.EnableFog(fog);
    // Asserted before the draw, so a program without the fog variant is reported here and not as a
    // set of wrong colours later.
    ASSERT_EQ(device.GetFogProgramVariant(program.get(), 1), 1);
    const float translateFogged[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.0f, 0.05f, 0.5f, 1};
    // The translation of 1.0 in x gives corners at 0.05 and 1.05; the part beyond 1 is clipped at
    // the right border. No pixel centre falls in both triangles.
    const Triangle foggedTriangle{{0.05f, 1.05f, 0.05f}, {-0.9f, -0.9f, 0.1f}};
    device.SetWorldMatrix(translateFogged);
    vbo->DrawVBO(*output.channelAssigns, 0, 3, 0, 0, 3);
    // Fog is device state, so it has to be off before the quad, whose expected colour has no fog
    // in it.
    device.DisableFog();

    // An immediate fixed-function quad in the top half.
    TextureUnitList none;
    // Empties the texture units, leaving the vertex colour as the quad's only colour source.
    device.SetTexturesThreadable(none, nullptr, nullptr);
    device.SetWorldMatrix(identity);
    device.ImmediateColor(0.0f, 1.0f, 0.5f, 1.0f);
    device.ImmediateBegin(2);
    device.ImmediateVertex(-0.55f, 0.3f, 0);
    device.ImmediateVertex(0.55f, 0.3f, 0);
    device.ImmediateVertex(0.55f, 0.8f, 0);
    device.ImmediateVertex(-0.55f, 0.8f, 0);
    device.ImmediateEnd();
    device.EndFrame();
    device.PresentFrame();
    // Mesh, fogged mesh and immediate quad count one each; the clear is not counted.
    EXPECT_EQ(device.GetFrameStats().drawCalls, 3);

    Image frame(kSize, kSize, kTexFormatRGBA32);
    ASSERT_TRUE(device.ReadbackImage(frame, 0, 0, kSize, kSize, 0, 0));
    const uint8_t* pixels = frame.GetImageData();
    if (!multisampled) {
        // The read-back equals what the display holds.
        const std::vector<uint8_t> shown = display.ReadPixels();
        EXPECT_EQ(std::memcmp(shown.data(), pixels, shown.size()), 0);
    }
    // Linear fog at depth 0.5 between 0 and 1 gives (1 - 0.5) / (1 - 0) = 0.5.
    const float fogFactor = std::clamp(-1.0f * 0.5f + 1.0f, 0.0f, 1.0f);
    const std::array<int, 4> meshColor = {ToByte(0.2f), ToByte(0.4f), ToByte(0.6f), 255};
    // Half tint, half fog colour (1, 1, 0): red is 0.2 * 0.5 + 0.5 = 0.6, or 153. Blue gets
    // nothing from the fog and drops to 0.3.
    const std::array<int, 4> foggedColor = {ToByte(0.2f * fogFactor + 1 - fogFactor),
                                            ToByte(0.4f * fogFactor + 1 - fogFactor),
                                            ToByte(0.6f * fogFactor), 255};
    const std::array<int, 4> quadColor = {0, 255, 127, 255};
    const std::array<int, 4> clearColor = {ToByte(0.1f), ToByte(0.1f), ToByte(0.1f), 255};
    const auto expectedAt = [&](float fx, float fy) {
        const float cx = fx / kSize * 2 - 1, cy = fy / kSize * 2 - 1;
        std::array<int, 4> expected = clearColor;
        if (meshTriangle.CoversPoint(fx, fy))
            expected = meshColor;
        if (foggedTriangle.CoversPoint(fx, fy))
            expected = foggedColor;
        // At pixel centres this covers columns 4 to 11 and rows 10 to 13, clear of both triangles,
        // whose tops are at 0.1.
        if (cx > -0.55f && cx < 0.55f && cy > 0.3f && cy < 0.8f)
            expected = quadColor;
        return expected;
    };
    int mismatches = 0, edges = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::array<int, 4> expected = expectedAt(x + 0.5f, y + 0.5f);
            if (multisampled) {
                // Pixels an edge crosses resolve to a blend of coverage; the others are exact.
                bool uniform = true;
                // Four points near the pixel's corners are compared with its centre. In column 0
                // the right-hand points lie at about -0.88, inside the mesh's left edge at -0.9,
                // while the centre is outside, so such a pixel counts as an edge and is skipped.
                for (const float dx : {0.05f, 0.95f})
                    for (const float dy : {0.05f, 0.95f})
                        uniform = uniform && expectedAt(x + dx, y + dy) == expected;
                if (!uniform) {
                    ++edges;
                    continue;
                }
            }
            const uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
            // A difference of 1 is tolerated because values such as 0.5 * 255 = 127.5 may round
            // either way. The break makes mismatches count pixels, not components.
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(p[c]) - expected[size_t(c)]) > 1) {
                    ++mismatches;
                    ADD_FAILURE() << "pixel " << x << "," << y << " component " << c << ": "
                                  << int(p[c]) << " expected " << expected[size_t(c)];
                    break;
                }
        }
    EXPECT_EQ(mismatches, 0);
    if (multisampled) {
        // Confirms that the skipping branch was really taken at least once.
        EXPECT_GT(edges, 0);
        device.DestroyRenderSurface(msaaColor);
        device.DestroyRenderSurface(msaaDepth);
    }

    // The buffer, the program and the display are all released while the device still exists;
    // ShutdownGfxDevice has to come last.
    device.DeleteVBO(vbo);
    device.SetShadersThreadable(*output.channelAssigns, programs, params, values);
    program.reset();
    display.Destroy();
    ShutdownGfxDevice();
}

// Bool() yields false and then true, so the single-sample display case and the 4x render target
// case each run once.
INSTANTIATE_TEST_SUITE_P(SingleAndMultisampled, EndToEndGLES30Test, ::testing::Bool());

} // namespace

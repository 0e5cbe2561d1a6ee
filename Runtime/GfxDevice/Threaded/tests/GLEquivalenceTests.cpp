// The threaded device on Mesa's software GLES: the same scene drawn through the direct
// OpenGL ES 2.0 / 3.0 device and through the client with its worker (flags 1: a worker
// thread that takes the EGL context; flags 17: no thread, the worker steps on the client's
// thread) reads back identically, with the same GL calls.

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/GLESDeviceTypes.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"
#include "GfxDevice/VertexBuffer.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Clip space is 2 wide, so a pixel covers 0.125 of it and the centre of pixel i lies at (i + 0.5)
// / 8 - 1.
constexpr int kSize = 16;

// GL calls counted on whichever thread makes them (buffer uploads are left out: the ES 3
// buffer pool is process-wide, so their number depends on the runs before).
struct GLCalls {
    // GL entry points are plain function pointers with no room for an object, so the static
    // wrappers find the counters and the real table through this single instance.
    static GLCalls& Get() {
        static GLCalls calls;
        return calls;
    }
    // Atomic because the worker thread counts while the test's thread resets and reads.
    std::atomic<int> drawElements{0}, drawArrays{0}, clear{0}, useProgram{0}, bufferData{0};
    GLESDispatch real;
    // Keyed by name so that two frames compare with a plain ==, and a failure prints which call
    // differs.
    std::map<std::string, int> Snapshot() const {
        return {{"glDrawElements", drawElements.load()},
                {"glDrawArrays", drawArrays.load()},
                {"glClear", clear.load()},
                {"glUseProgram", useProgram.load()}};
    }
    void Reset() { drawElements = drawArrays = clear = useProgram = bufferData = 0; }
    static void GL_APIENTRY DrawElements(GLenum m, GLsizei c, GLenum t, const void* i) {
        ++Get().drawElements;
        Get().real.glDrawElements(m, c, t, i);
    }
    static void GL_APIENTRY DrawArrays(GLenum m, GLint f, GLsizei c) {
        ++Get().drawArrays;
        Get().real.glDrawArrays(m, f, c);
    }
    static void GL_APIENTRY Clear(GLbitfield mask) {
        ++Get().clear;
        Get().real.glClear(mask);
    }
    static void GL_APIENTRY UseProgram(GLuint program) {
        ++Get().useProgram;
        Get().real.glUseProgram(program);
    }
    static void GL_APIENTRY BufferData(GLenum t, GLsizeiptr s, const void* d, GLenum u) {
        ++Get().bufferData;
        Get().real.glBufferData(t, s, d, u);
    }
    // The table is copied before it is patched, because the wrappers forward through that copy. A
    // second Install() without restoring gGL first would save the wrappers as the real functions,
    // and each would then call itself without end.
    void Install() {
        real = gGL;
        gGL.glDrawElements = &DrawElements;
        gGL.glDrawArrays = &DrawArrays;
        gGL.glClear = &Clear;
        gGL.glUseProgram = &UseProgram;
        gGL.glBufferData = &BufferData;
    }
};

struct Param {
    int renderer;
    uint32_t flags;
};

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique.
// Renderer and worker kind together tell the four parameters apart, as in GLES30_WorkerThread.
std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
    return std::string(info.param.renderer == kGfxRendererGLES30 ? "GLES30" : "GLES20") +
           (info.param.flags == 1 ? "_WorkerThread" : "_SteppedWorker");
}

struct Frame {
    std::vector<uint8_t> pixels;
    std::map<std::string, int> calls;
};

class GLEquivalenceTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        const bool es3 = GetParam().renderer == kGfxRendererGLES30;
        ASSERT_TRUE(HeadlessEGLContext::Get().Create(es3 ? 3 : 2, false))
            << HeadlessEGLContext::Get().LastError();
        BuiltinShaderParams::Initialize();
        gGraphicsCaps.ResetToDefaults();
        SetGfxDeviceCreator(kGfxRendererGLES20, &CreateGfxDeviceGLES20);
        SetGfxDeviceCreator(kGfxRendererGLES30, &CreateGfxDeviceGLES30);
        // Saved before the test installs its counting wrappers, so that TearDown can put the plain
        // table back for the next test.
        m_Saved = gGL;
    }
    void TearDown() override {
        gGL = m_Saved;
        SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
        SetGfxDeviceCreator(kGfxRendererGLES30, nullptr);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        gGraphicsCaps.ResetToDefaults();
        // A worker thread may have taken the context during the test, so it is made current on
        // this thread again.
        HeadlessEGLContext::Get().MakeCurrent();
    }

    // Draws the scene on `device`; `client` says whether it is the threaded client.
    Frame DrawScene(GfxDevice& device, bool client) {
        const bool es3 = GetParam().renderer == kGfxRendererGLES30;
        // Both displays are declared, but only the one that matches the renderer is created and
        // later destroyed.
        HeadlessDisplayGLES20 display20;
        HeadlessDisplayGLES30 display30;
        GpuProgramCreationOutput output;
        std::unique_ptr<GpuProgram> program;
        const char* text =
            es3 ? "!!GLES3\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 "
                  "glstate_matrix_mvp;\nvoid main() { gl_Position = "
                  "glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef "
                  "FRAGMENT\nuniform vec4 _Tint;\nvoid main() { gl_FragColor = "
                  "_Tint; }\n#endif\n"
                : "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 "
                  "glstate_matrix_mvp;\nvoid main() { gl_Position = "
                  "glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef "
                  "FRAGMENT\nuniform vec4 _Tint;\nvoid main() { gl_FragColor = "
                  "_Tint; }\n#endif\n";
        // The display and the program are made on the thread that holds the context: the
        // client takes it from its worker for that.
        if (client)
            device.AcquireThreadOwnership();
        EXPECT_TRUE(es3 ? display30.Create(kSize, kSize, true)
                        : display20.Create(kSize, kSize, true));
        program.reset(CreateGpuProgramFromText(text, output));
        if (client)
            device.ReleaseThreadOwnership();
        // The ASSERT macros return without a value and can not be used in a function that returns
        // a Frame, hence the EXPECT followed by an explicit return.
        EXPECT_NE(program, nullptr);
        if (program == nullptr)
            return {};
        output.params->MakeReady();

        // Reset after the display and the program are made, so their GL calls stay out of the
        // comparison.
        GLCalls::Get().Reset();
        // With identity view and projection, vertex positions are clip-space positions once the
        // world matrix is applied, which lets the test work out the expected pixels by hand.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.BeginFrame();
        device.SetViewport(0, 0, kSize, kSize);
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        const float background[4] = {0.1f, 0.1f, 0.1f, 1};
        device.Clear(7, background, 1.0f, 0);
        GfxDepthState depthState;
        device.SetDepthState(device.CreateDepthState(depthState));
        GfxBlendState blendState;
        device.SetBlendState(device.CreateBlendState(blendState), 0.0f);

        // A GLSL mesh with a tint from the property sheet.
        const float tint[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        FastPropertyName tintName;
        tintName.Init("_Tint");
        PropertySheet sheet;
        sheet.SetVector(tintName.index, tint);
        GpuProgramSet set;
        set.programs[kShaderVertex] = program.get();
        set.params[kShaderVertex] = output.params;
        // The two devices take the tint in different ways. The client gets the property sheet and
        // looks the value up itself; the direct device is handed a pointer to the values, here the
        // four floats of the one uniform that is not built in.
        if (client) {
            device.SetShadersMainThread(set, &sheet);
        } else {
            const uint8_t* values[kShaderTypeCount] = {};
            values[kShaderVertex] = reinterpret_cast<const uint8_t*>(tint);
            static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(
                ChannelAssigns(), set.programs, set.params, values);
        }
        std::vector<float> vertices = {-0.95f, -0.95f, 0, 0.05f, -0.95f, 0, -0.95f, 0.05f, 0};
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
        // Nine floats make 36 bytes, which is three vertices at the stride of 12.
        data.bufferSize = int(vertices.size() * 4);
        data.vertexCount = 3;
        VBO* vbo = device.CreateVBO();
        vbo->UpdateVertexData(data);
        const uint16_t indices[3] = {0, 1, 2};
        vbo->UpdateIndexData(IndexBufferData{indices, 3});
        // Column-major, so the translation is in the last four elements. It moves the triangle's
        // left and lower edges from -0.95 to -0.9, past the first pixel centres at -0.9375, so a
        // lost world matrix would colour column 0 and row 0 as well.
        const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.05f, 0.05f, 0, 1};
        device.SetWorldMatrix(translate);
        vbo->DrawVBO(*output.channelAssigns, 0, 3, 0, 0, 3);

        // An immediate fixed-function quad.
        TextureCombinersHandle combiners =
            device.CreateTextureCombiners(0, nullptr, nullptr, false, false);
        device.SetTextureCombiners(combiners, nullptr);
        // The world matrix stays set between draws; without this the quad would be shifted by the
        // mesh's translation.
        device.SetWorldMatrix(identity);
        // Set ahead of the vertices, so that all four of them have this colour.
        device.ImmediateColor(0.0f, 1.0f, 0.5f, 1.0f);
        device.ImmediateBegin(2);
        device.ImmediateVertex(-0.55f, 0.3f, 0);
        device.ImmediateVertex(0.55f, 0.3f, 0);
        device.ImmediateVertex(0.55f, 0.8f, 0);
        device.ImmediateVertex(-0.55f, 0.8f, 0);
        device.ImmediateEnd();
        Frame frame;
        frame.pixels.resize(size_t(kSize) * kSize * 4);
        // Read before PresentFrame, since the content of an EGL back buffer is undefined after a
        // swap.
        EXPECT_TRUE(device.CaptureScreenshot(0, 0, kSize, kSize, frame.pixels.data()));
        device.EndFrame();
        device.PresentFrame();
        device.BeginFrame(); // waits for the present
        device.EndFrame();
        // The worker may lag behind the client. Waiting for it here means that the calls of the
        // frame have been counted when the snapshot is taken.
        device.FinishRendering();
        frame.calls = GLCalls::Get().Snapshot();

        device.DeleteTextureCombiners(combiners);
        device.DeleteVBO(vbo);
        // Lets the worker carry out the two deletions while it still holds the context, before the
        // client takes it back.
        device.FinishRendering();
        if (client)
            device.AcquireThreadOwnership();
        // Deleting the program needs the GL context, so it is done by hand while this thread holds
        // it; the unique_ptr would otherwise do it on return, after the ownership has been
        // released.
        program.reset();
        if (es3)
            display30.Destroy();
        else
            display20.Destroy();
        if (client)
            device.ReleaseThreadOwnership();
        return frame;
    }
    GLESDispatch m_Saved;
};

TEST_P(GLEquivalenceTest, ClientFrameEqualsTheDirectDevicesFrame) {
    const Param param = GetParam();
    // Installed once for both runs, so the direct device and the worker go through the same
    // wrappers.
    GLCalls::Get().Install();
    Frame direct;
    {
        EngineLogCapture quiet;
        GfxDevice* device = CreateClientGfxDevice(param.renderer, kGfxClientDirect);
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device);
        gGraphicsCaps.hasProgramBinaryCache = false;
        direct = DrawScene(*device, false);
        SetGfxDevice(nullptr);
        // The direct device is gone before the client is created, because both renderings use the
        // same EGL context.
        delete device;
        SetRealGfxDevice(nullptr);
    }
    Frame threaded;
    {
        EngineLogCapture quiet;
        GfxDevice* device = CreateClientGfxDevice(param.renderer, param.flags, 0, nullptr, true);
        ASSERT_NE(device, nullptr);
        auto* client = dynamic_cast<GfxDeviceClient*>(device);
        ASSERT_NE(client, nullptr);
        // Only the plain threaded flag gives the worker a thread; with kGfxClientNoThread added
        // the worker exists but HasThread() is false.
        EXPECT_EQ(client->GetWorker()->HasThread(), param.flags == kGfxClientThreaded);
        EXPECT_EQ(client->GetRenderer(), param.renderer);
        SetGfxDevice(client);
        gGraphicsCaps.hasProgramBinaryCache = false;
        threaded = DrawScene(*client, true);
        SetGfxDevice(nullptr);
        delete client;
    }
    // Stops here if the direct run returned no pixels: two empty frames would compare equal, and
    // the pixel lookups below would read past the end of the vector.
    ASSERT_EQ(direct.pixels.size(), size_t(kSize) * kSize * 4);
    EXPECT_EQ(threaded.pixels, direct.pixels);
    EXPECT_EQ(threaded.calls, direct.calls);
    // Whether a device draws the quad with or without indices is left open; only the sum is fixed,
    // one draw for the mesh and one for the quad.
    EXPECT_EQ(direct.calls.at("glDrawElements") + direct.calls.at("glDrawArrays"), 2);
    // The frame holds what was drawn: the quad's colour at its centre, the mesh's tint, the
    // background elsewhere.
    auto pixel = [&](int x, int y) {
        // Four bytes per pixel with the bottom row first: pixel (8, 12) starts at byte (12 * 16 +
        // 8) * 4 = 800.
        const uint8_t* p = &direct.pixels[(size_t(y) * kSize + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // The centre of this pixel is at (0.0625, 0.5625), inside the quad that spans -0.55 to 0.55
    // across and 0.3 to 0.8 up.
    EXPECT_EQ(pixel(8, 12), (std::vector<int>{0, 255, 127, 255}));
    // The centre is at (-0.8125, -0.8125), inside the moved triangle. The tint times 255 gives 0.2
    // -> 51, 0.4 -> 102 and 0.6 -> 153.
    EXPECT_EQ(pixel(1, 1), (std::vector<int>{51, 102, 153, 255}));
    // The centre is at (0.8125, -0.6875), outside both shapes. The background is 0.1 * 255 = 25.5,
    // which rounds to 26.
    EXPECT_EQ(pixel(14, 2), (std::vector<int>{26, 26, 26, 255}));
}

// The client's default render-texture formats follow its first colour target on the OpenGL
// ES 2.0 device, with the surface's format known to the client before the worker made it.
TEST(ClientDefaultFormatTest, FollowsTheFirstColourTargetOnTheOpenGLES20Device) {
    ASSERT_TRUE(HeadlessEGLContext::Get().Create(2, false))
        << HeadlessEGLContext::Get().LastError();
    BuiltinShaderParams::Initialize();
    SetGfxDeviceCreator(kGfxRendererGLES20, &CreateGfxDeviceGLES20);
    for (uint32_t flags : {0u, uint32_t(kGfxClientThreaded | kGfxClientNoThread)}) {
        gGraphicsCaps.ResetToDefaults();
        GfxDevice* device = CreateClientGfxDevice(kGfxRendererGLES20, flags, 0, nullptr, true);
        auto* client = dynamic_cast<GfxDeviceClient*>(device);
        ASSERT_NE(client, nullptr) << flags;
        SetGfxDevice(client);
        auto* real = dynamic_cast<GfxDeviceGLES20*>(client->GetRealDevice());
        ASSERT_NE(real, nullptr);
        // A null surface stands for the screen here; its format is the expected answer whenever
        // the back buffer is the target.
        const int screen = real->GetRenderSurfaceFormatGLES(nullptr);
        EXPECT_EQ(client->GetDefaultRTFormat(), screen) << flags;
        RenderSurfaceHandle back = client->GetBackBufferColorSurface();
        RenderSurfaceHandle backDepth = client->GetBackBufferDepthSurface();
        int tested = 0;
        for (int format : {5 /* ARGB4444 */, 4 /* RGB565 */}) {
            if (!gGraphicsCaps.supportsRenderTextureFormat[format])
                continue;
            // Counts the formats that were not skipped, so that the check after the loop fails if
            // neither was supported and nothing was tested.
            ++tested;
            RenderSurfaceHandle color =
                client->CreateRenderColorSurface(real->CreateTextureID(), 8, 8, 1, 0, 2, format, 0);
            client->SetRenderTargets(1, &color, nullptr, 0, -1);
            EXPECT_EQ(client->GetDefaultRTFormat(), format) << flags;
            // The HDR default is format 2 where that is supported and the current target's format
            // otherwise. The capability is switched off and on again to see both answers.
            gGraphicsCaps.supportsRenderTextureFormat[2] = false;
            EXPECT_EQ(client->GetDefaultHDRRTFormat(), format) << flags;
            gGraphicsCaps.supportsRenderTextureFormat[2] = true;
            EXPECT_EQ(client->GetDefaultHDRRTFormat(), 2) << flags;
            // Going back to the back buffer must bring the screen's format back, and it also means
            // that the colour surface is no longer the target when it is destroyed.
            client->SetRenderTargets(1, &back, backDepth, 0, -1);
            EXPECT_EQ(client->GetDefaultRTFormat(), screen) << flags;
            client->DestroyRenderSurface(color);
        }
        EXPECT_GT(tested, 0);
        // Without a worker thread the queued commands wait until they are run here, which must
        // happen before the client is deleted.
        if (client->IsThreaded())
            client->GetWorker()->RunPendingCommands();
        SetGfxDevice(nullptr);
        delete client;
        SetRealGfxDevice(nullptr);
    }
    SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
    gGraphicsCaps.ResetToDefaults();
}

// The direct device is not a parameter, because each instance draws its own reference frame with
// it first. The four values pair both renderers with a worker on its own thread and one stepped on
// the client's.
INSTANTIATE_TEST_SUITE_P(
    Devices, GLEquivalenceTest,
    ::testing::Values(Param{kGfxRendererGLES20, kGfxClientThreaded},
                      Param{kGfxRendererGLES20, kGfxClientThreaded | kGfxClientNoThread},
                      Param{kGfxRendererGLES30, kGfxClientThreaded},
                      Param{kGfxRendererGLES30, kGfxClientThreaded | kGfxClientNoThread}),
    ParamName);

} // namespace
